#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/gdi/FontEngine.h"
#include "platform/rtl/Encoding.h"

using namespace kx;
using namespace kx::gdi;

namespace {

TFontRequest Req(const String& face, Integer height, Integer weight = 400, bool italic = false) {
    TFontRequest r;
    r.Face = face;
    r.Height = height;
    r.Weight = weight;
    r.Italic = italic;
    return r;
}

Integer Measure(TFontInstance& f, const String& text) {
    Integer w = 0;
    for (char32_t c : DecodeUtf8(text, 0, text.size())) w += f.Advance(c);
    return w;
}

} // namespace

TEST(FontEngine, MissingFacesResolveToInstalledFaces) {
    auto& engine = TFontEngine::Instance();
    auto sans = engine.Resolve(Req("DejaVu Sans", -12));
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->Family(), "DejaVu Sans");
    EXPECT_TRUE(std::filesystem::exists(sans->FilePath()));
    for (const char* face : {"Tahoma", "MS Sans Serif", "Arial", "Segoe UI", "Verdana", "No Such Face 123", ""}) {
        auto f = engine.Resolve(Req(face, -12));
        ASSERT_TRUE(f) << face;
        EXPECT_FALSE(f->Metrics().FixedPitch) << face;
        EXPECT_TRUE(std::filesystem::exists(f->FilePath())) << face;
        EXPECT_EQ(f->Family(), sans->Family()) << face;
    }
    for (const char* face : {"Courier New", "Courier"}) {
        auto f = engine.Resolve(Req(face, -12));
        EXPECT_TRUE(f->Metrics().FixedPitch) << face;
        EXPECT_EQ(f->Advance('i'), f->Advance('W')) << face;
    }
    // A character set picks a substitute suited to it; every one still resolves.
    for (Byte cs : {128, 129, 134, 136, 161, 177, 178, 204, 222, 238}) {
        TFontRequest r = Req("Tahoma", -12);
        r.CharSet = cs;
        auto f = engine.Resolve(r);
        EXPECT_TRUE(std::filesystem::exists(f->FilePath())) << int(cs);
        EXPECT_FALSE(f->Metrics().FixedPitch) << int(cs);
    }
    // A fixed-pitch request for a missing face gets a monospace face too.
    TFontRequest fixed = Req("Unknown Face", -12);
    fixed.PitchAndFamily = 1; // FIXED_PITCH
    EXPECT_TRUE(engine.Resolve(fixed)->Metrics().FixedPitch);
}

TEST(FontEngine, ResolutionIsCachedAndShared) {
    auto& engine = TFontEngine::Instance();
    auto a = engine.Resolve(Req("Tahoma", -11));
    EXPECT_EQ(engine.Resolve(Req("tahoma", -11)), a);
    // Two names for the same face at the same size share one instance and its glyphs.
    EXPECT_EQ(engine.Resolve(Req("Arial", -11)), a);
    EXPECT_NE(engine.Resolve(Req("Tahoma", -12)), a);
    const TGlyph& g1 = a->Glyph('A');
    const TGlyph& g2 = a->Glyph('A');
    EXPECT_EQ(&g1, &g2);
    EXPECT_GT(g1.Width, 0);
    EXPECT_EQ(g1.Bits.size(), size_t(g1.Width) * g1.Height);
}

TEST(FontEngine, HeightConvention) {
    auto& engine = TFontEngine::Instance();
    for (Integer h : {8, 11, 13, 16, 20, 33, 72}) {
        const TFontMetrics& neg = engine.Resolve(Req("Tahoma", -h))->Metrics();
        EXPECT_EQ(neg.Height, neg.Ascent + neg.Descent) << h;
        EXPECT_NEAR(neg.Height - neg.InternalLeading, h, 1) << h;
        EXPECT_GT(neg.Height, h) << h; // DejaVu's cell is taller than its em
        const TFontMetrics& pos = engine.Resolve(Req("Tahoma", h))->Metrics();
        EXPECT_EQ(pos.Height, h) << h;
        EXPECT_EQ(pos.Height, pos.Ascent + pos.Descent) << h;
        EXPECT_LT(pos.Height - pos.InternalLeading, h) << h;
    }
    // Zero is a default size, neither tiny nor huge.
    const TFontMetrics& def = engine.Resolve(Req("Tahoma", 0))->Metrics();
    EXPECT_GE(def.Height, 12);
    EXPECT_LE(def.Height, 24);
}

TEST(FontEngine, MetricsAreSensible) {
    auto f = TFontEngine::Instance().Resolve(Req("Tahoma", -20));
    const TFontMetrics& m = f->Metrics();
    EXPECT_GT(m.Ascent, m.Descent);
    EXPECT_GT(m.AveCharWidth, 0);
    EXPECT_GE(m.MaxCharWidth, m.AveCharWidth);
    EXPECT_EQ(m.Weight, 400);
    // Underline lies below the baseline within the descent; strike-out above it.
    EXPECT_GE(m.UnderlineOffset, 0);
    EXPECT_LE(m.UnderlineOffset + m.UnderlineThickness, m.Descent);
    EXPECT_GT(m.StrikeOutOffset, 0);
    EXPECT_LT(m.StrikeOutOffset, m.Ascent);
    // Glyph boxes sit inside the cell: capitals on the baseline, descenders below it.
    const TGlyph& h = f->Glyph('H');
    EXPECT_LE(h.Top, m.Ascent);
    EXPECT_EQ(h.Top - h.Height, 0);
    const TGlyph& p = f->Glyph('p');
    EXPECT_LT(p.Top - p.Height, 0);
    EXPECT_GE(p.Top - p.Height, -m.Descent);
    // Control characters have neither width nor pixels.
    EXPECT_EQ(f->Glyph('\t').Advance, 0);
    EXPECT_TRUE(f->Glyph('\r').Bits.empty());
}

TEST(FontEngine, BoldItalicAndWidth) {
    auto& engine = TFontEngine::Instance();
    auto regular = engine.Resolve(Req("Tahoma", -13));
    auto bold = engine.Resolve(Req("Tahoma", -13, 700));
    auto semibold = engine.Resolve(Req("Tahoma", -13, 600));
    auto italic = engine.Resolve(Req("Tahoma", -13, 400, true));
    const String text = "Hello World";
    EXPECT_GT(Measure(*bold, text), Measure(*regular, text));
    EXPECT_EQ(Measure(*semibold, text), Measure(*regular, text)); // bold starts at FW_BOLD
    EXPECT_EQ(bold->Metrics().Weight, 700);
    EXPECT_TRUE(italic->Metrics().Italic);
    EXPECT_NE(italic->Glyph('l').Bits, regular->Glyph('l').Bits);
    EXPECT_EQ(bold->Metrics().Height, regular->Metrics().Height);
    // lfWidth scales the average character width.
    TFontRequest wide = Req("Tahoma", -13);
    wide.Width = regular->Metrics().AveCharWidth * 2;
    auto w = engine.Resolve(wide);
    EXPECT_NEAR(w->Metrics().AveCharWidth, wide.Width, 1);
    EXPECT_GT(Measure(*w, text), Measure(*regular, text) * 3 / 2);
    EXPECT_EQ(w->Metrics().Height, regular->Metrics().Height);
}

TEST(FontEngine, SyntheticBoldAndObliqueWhereTheFaceHasNone) {
    // DejaVu's ExtraLight face has no bold or italic companion in its family.
    auto& engine = TFontEngine::Instance();
    auto light = engine.Resolve(Req("DejaVu Sans Light", -16));
    if (light->Family() != "DejaVu Sans Light") GTEST_SKIP() << "no face without styles installed";
    EXPECT_FALSE(light->SyntheticBold());
    auto bold = engine.Resolve(Req("DejaVu Sans Light", -16, 700));
    ASSERT_EQ(bold->FilePath(), light->FilePath());
    EXPECT_TRUE(bold->SyntheticBold());
    // Emboldening widens every advance by whole pixels and thickens the strokes.
    Integer extra = bold->Advance('a') - light->Advance('a');
    EXPECT_GE(extra, 1);
    EXPECT_EQ(bold->Advance('W') - light->Advance('W'), extra);
    auto ink = [](const TGlyph& g) { long s = 0; for (auto b : g.Bits) s += b; return s; };
    EXPECT_GT(ink(bold->Glyph('l')), ink(light->Glyph('l')) * 3 / 2);
    auto italic = engine.Resolve(Req("DejaVu Sans Light", -16, 400, true));
    EXPECT_TRUE(italic->SyntheticItalic());
    // The shear leans the stem: its top row lies right of its bottom row.
    const TGlyph& l = italic->Glyph('l');
    auto centre = [&](Integer row) {
        long s = 0, w = 0;
        for (Integer x = 0; x < l.Width; ++x) { s += long(l.Bits[row * l.Width + x]) * x; w += l.Bits[row * l.Width + x]; }
        return w ? double(s) / w : 0.0;
    };
    EXPECT_GT(centre(1) - centre(l.Height - 2), 1.0);
    EXPECT_EQ(italic->Advance('l'), light->Advance('l'));
}

TEST(FontEngine, MissingCharactersComeFromAnotherFace) {
    auto sans = TFontEngine::Instance().Resolve(Req("Tahoma", -20));
    const char32_t boldA = 0x1D400; // MATHEMATICAL BOLD CAPITAL A: not in DejaVu Sans
    if (sans->HasGlyph(boldA)) GTEST_SKIP() << "the sans face has the character";
    const TGlyph& g = sans->Glyph(boldA);
    const TGlyph& missing = sans->Glyph(0x10FFFD); // a private-use character no face has
    EXPECT_GT(g.Width, 0);
    if (g.Width > 0) {
        EXPECT_NE(g.Bits, missing.Bits);
        // Drawn at the same size: a capital, about as tall as the face's own.
        EXPECT_NEAR(g.Top, sans->Glyph('A').Top, 2);
    }
    EXPECT_FALSE(sans->HasGlyph(boldA)); // coverage questions still answer for the face itself
}

TEST(FontEngine, NonAntialiasedGlyphsAreBilevel) {
    TFontRequest r = Req("Tahoma", -13);
    auto grey = TFontEngine::Instance().Resolve(r);
    r.Aliased = true;
    auto aliased = TFontEngine::Instance().Resolve(r);
    ASSERT_NE(grey, aliased);
    auto levels = [](const TGlyph& g) { return std::set<uint8_t>(g.Bits.begin(), g.Bits.end()); };
    for (char32_t c : {U'a', U'W', U'g', U'\u00E9'}) {
        EXPECT_EQ(levels(aliased->Glyph(c)), (std::set<uint8_t>{0, 255})) << uint32_t(c);
        EXPECT_GT(levels(grey->Glyph(c)).size(), 2u) << uint32_t(c);
    }
}

TEST(FontEngine, Utf8Helpers) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0, 10),
              (std::vector<char32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
    // Broken sequences give U+FFFD and never read past the end.
    EXPECT_EQ(DecodeUtf8("\xC3", 0, 1), (std::vector<char32_t>{0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82", 0, 2), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xC0\x80x", 0, 3), (std::vector<char32_t>{0xFFFD, 0xFFFD, 'x'}));
    String s;
    for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) AppendUTF8(s, c);
    EXPECT_EQ(s, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    // Counts never split a code point.
    struct Case {
        Integer count;
        size_t bytes;
    } cases[] = {{-1, 10}, {0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {9, 6}, {10, 10}, {99, 10}};
    for (auto c : cases) EXPECT_EQ(ClampUtf8Count(s, c.count), c.bytes) << c.count;
}

TEST(FontEngine, RegisteringBadFilesAddsNothing) {
    auto dir = std::filesystem::temp_directory_path() / ("kx-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto garbage = dir / "garbage.ttf";
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(i * 7));
    }
    EXPECT_EQ(TFontEngine::Instance().AddFontFile(garbage.string()), 0);
    EXPECT_EQ(TFontEngine::Instance().AddFontFile((dir / "missing.ttf").string()), 0);
    std::filesystem::remove_all(dir);
    // Resolution still works afterwards.
    EXPECT_EQ(TFontEngine::Instance().Resolve(Req("Tahoma", -11))->Family(),
              TFontEngine::Instance().Resolve(Req("sans-serif", -11))->Family());
}
