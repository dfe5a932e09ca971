/*
 * Checks text and stream helpers, mask alpha, blurring, bitmap links and lists, the blurred marker
 * and the PCX reader, mostly by comparing exact pixels or bytes with small tables. Where a table
 * would be too large, the expected pixels are computed a second way: referenceBlur sums the
 * weights directly and serves both the blur test and the marker test. The PCX tests assemble whole
 * files in memory from a header, data bytes and a palette, then load them through loadPcx. The
 * tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/classes/Properties.h"
#include "bitmap/kxeffbmp.h"
#include "tests/graphics/GraphicsTestSupport.h"

namespace kx {
namespace {

using namespace test;

// GetToken cuts the token off the front of its argument, so repeated calls walk through the text.
// The results fit a rest whose leading blanks are dropped after each cut: the first blank yields
// an empty token and leaves "abc = 5", then "abc" leaves "= 5", the equals sign yields another
// empty token, and "5" is last.
TEST(TextHelpers, GetTokenSteps) {
    String s = "  abc = 5";
    const char* tokens[] = {"", "abc", "", "5"};
    for (const char* t : tokens) EXPECT_EQ(GetToken(s), t);
    EXPECT_EQ(s, "");

    // Delimiters passed in replace the default ones: the semicolon stays inside the first token
    // here, and the blank stays inside "y z" below. When no delimiter is left, the whole rest is
    // returned and the source becomes empty.
    String t = "a;b|c";
    EXPECT_EQ(GetToken(t, String("|")), "a;b");
    EXPECT_EQ(t, "c");
    String u = "x-y z";
    EXPECT_EQ(GetToken(u, TkxCharSet{'-'}), "x");
    EXPECT_EQ(GetToken(u, TkxCharSet{'-'}), "y z");
    EXPECT_EQ(u, "");
    // Texts beyond 255 characters are taken whole.
    String longText(300, 'q');
    longText += ",tail";
    EXPECT_EQ(GetToken(longText), String(300, 'q'));
    EXPECT_EQ(longText, "tail");
}

// The stored form is a 4-byte count of UTF-16 units followed by 2 bytes per unit. The last text
// has 8 units, since its final character needs a surrogate pair, so it takes 4 + 16 = 20 bytes.
TEST(TextHelpers, StringsInStreams) {
    for (String text : {String(""), String("abc"), String("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")}) {
        TMemoryStream s;
        WriteString(s, text);
        const WideString w = UTF8ToUTF16(text);
        EXPECT_EQ(s.Size(), Int64(4 + 2 * w.size()));
        s.SetPosition(0);
        EXPECT_EQ(ReadString(s), text);
    }
    TMemoryStream s;
    // A count of 3 promises 6 bytes but only 4 follow, so the read has to fail rather than return
    // a shortened text.
    Integer count = 3;
    s.WriteBuffer(&count, 4);
    s.WriteBuffer("a\0b\0", 4);
    s.SetPosition(0);
    EXPECT_THROW(ReadString(s), EReadError);
    TMemoryStream neg;
    count = -1;
    neg.WriteBuffer(&count, 4);
    neg.SetPosition(0);
    EXPECT_THROW(ReadString(neg), EReadError);
}

// The alpha is the mean of the mask's red, green and blue, rounded down, and the mask's own alpha
// plays no part: 10 + 20 + 31 = 61 gives 20, and 1 + 1 + 0 gives 0. CreateAlphaByMask replaces the
// alpha and keeps the colour; CreateAlphaByMask2 also multiplies the colour by the new alpha.
TEST(AlphaMasks, AlphaFromMaskTable) {
    struct Case {
        TkxColor Mask;
        TkxColor Alpha;
    } cases[] = {
        {Argb(0, 255, 255, 255), 255}, {Argb(255, 128, 128, 128), 128}, {Argb(255, 1, 1, 0), 0},
        {Argb(7, 0, 0, 0), 0},         {Argb(0, 10, 20, 31), 20},       {Argb(0, 255, 0, 1), 85},
    };
    for (const Case& c : cases) {
        TkxBitmap b, m;
        b.SetSize(1, 1);
        b.SetPixel(0, 0, Argb(9, 200, 100, 50));
        m.SetSize(1, 1);
        m.SetPixel(0, 0, c.Mask);
        CreateAlphaByMask(&b, &m);
        EXPECT_EQ(b.GetPixel(0, 0), Argb(c.Alpha, 200, 100, 50)) << std::hex << c.Mask;
        // The first call has already changed the pixel, so the second function needs the original
        // value again.
        b.SetPixel(0, 0, Argb(9, 200, 100, 50));
        CreateAlphaByMask2(&b, &m);
        // Rounds to the nearest value: 200 at alpha 128 is 100.39 and becomes 100.
        auto pre = [&](uint32_t v) { return uint32_t(std::lround(double(c.Alpha) * v / 255.0)); };
        EXPECT_EQ(b.GetPixel(0, 0), Argb(c.Alpha, pre(200), pre(100), pre(50))) << std::hex << c.Mask;
    }
    // A mask smaller than the bitmap: outside it the alpha is 0.
    TkxBitmap b, m;
    b.SetSize(3, 2);
    b.Clear(0xFF112233);
    m.SetSize(2, 1);
    m.Clear(0xFFFFFFFF);
    CreateAlphaByMask(&b, &m);
    for (Integer y = 0; y < 2; ++y)
        for (Integer x = 0; x < 3; ++x) EXPECT_EQ(b.GetPixel(x, y), (x < 2 && y < 1) ? 0xFF112233u : 0x00112233u);
}

// Radius 1 weighs neighbours 1, 2, 1 and divides by 4, rounding down in each pass. The row pass
// turns 255 into 63, 127, 63; the column pass turns 127 into 31, 63, 31 and 63 into 15, 31, 15.
// The alpha ends at 255 although it started at 0.
TEST(Blur, ThreeByThree) {
    TkxBitmap b;
    b.SetSize(3, 3);
    b.Clear(Argb(0, 0, 0, 0));
    b.SetPixel(1, 1, Argb(0, 255, 255, 255));
    Blur(&b, 1);
    const uint32_t expect[3][3] = {{15, 31, 15}, {31, 63, 31}, {15, 31, 15}};
    for (Integer y = 0; y < 3; ++y)
        for (Integer x = 0; x < 3; ++x) {
            uint32_t v = expect[y][x];
            EXPECT_EQ(b.GetPixel(x, y), Argb(255, v, v, v)) << x << "," << y;
        }
}

// Each pass computed directly from the triangle of weights, edge pixels repeated.
std::vector<int> referenceBlur(const std::vector<int>& in, Integer w, Integer h, Integer r) {
    auto pass = [&](const std::vector<int>& src, bool rows) {
        std::vector<int> out(src.size());
        for (Integer y = 0; y < h; ++y)
            for (Integer x = 0; x < w; ++x) {
                long sum = 0;
                for (Integer k = -r; k <= r; ++k) {
                    Integer xx = rows ? std::clamp(x + k, 0, w - 1) : x;
                    Integer yy = rows ? y : std::clamp(y + k, 0, h - 1);
                    sum += long(r + 1 - std::abs(k)) * src[yy * w + xx];
                }
                out[y * w + x] = int(sum / ((r + 1) * (r + 1)));
            }
        return out;
    };
    return pass(pass(in, true), false);
}

TEST(Blur, MatchesTheDirectSumsAndClampsTheRadius) {
    const Integer w = 7, h = 5;
    // Radius 6 already reaches past the edges of the 7 x 5 image from every pixel, and 1000 has to
    // behave like 256.
    for (Integer radius : {2, 3, 6, 1000}) {
        TkxBitmap b;
        b.SetSize(w, h);
        std::vector<int> red(w * h), green(w * h), blue(w * h);
        for (Integer i = 0; i < w * h; ++i) {
            red[i] = (i * 37) % 256;
            green[i] = (i * 91 + 13) % 256;
            blue[i] = i % 3 == 0 ? 255 : 0;
            // The varying alpha shows that the blur ignores what was there and writes 255.
            b.Bits()[i] = Argb(i % 7, red[i], green[i], blue[i]);
        }
        Blur(&b, radius);
        Integer r = std::min(radius, 256);
        auto er = referenceBlur(red, w, h, r), eg = referenceBlur(green, w, h, r), eb = referenceBlur(blue, w, h, r);
        for (Integer i = 0; i < w * h; ++i)
            ASSERT_EQ(b.Bits()[i], Argb(255, er[i], eg[i], eb[i])) << "radius " << radius << " at " << i;
    }
    TkxBitmap b;
    b.SetSize(2, 2);
    // A radius of 0 or less must leave the bitmap alone, including its alpha of 1, which a real
    // blur would set to 255.
    b.Clear(0x01020304);
    Blur(&b, 0);
    Blur(&b, -3);
    EXPECT_EQ(b.GetPixel(1, 1), 0x01020304u);
}

TEST(BitmapLinks, LinksAndTheirStreams) {
    TkxBitmap b;
    b.SetSize(4, 4);
    b.FName = "Button";
    auto link = b.GetBitmapLink(TRect{1, 1, 3, 4});
    EXPECT_EQ(link->FImage, &b);
    EXPECT_EQ(link->FName, "Button");
    EXPECT_TRUE(link->GetAssigned());
    auto fromText = b.GetBitmapLink(String("1, 2, 3, 4"));
    EXPECT_EQ(fromText->FRect, (TRect{1, 2, 3, 4}));
    // Left equals right, so the rectangle is empty and the link counts as unassigned even though
    // it has an image.
    EXPECT_FALSE(b.GetBitmapLink(TRect{2, 2, 2, 9})->GetAssigned());
    TkxBitmapLink none;
    EXPECT_FALSE(none.GetAssigned());

    TMemoryStream s;
    link->SaveToStream(s);
    // A count of 6, six UTF-16 units, then left, top, right and bottom as 4-byte integers, low
    // byte first: 4 + 12 + 16 = 32 bytes. The edges are stored as they are, not as a width and
    // height.
    const Byte expect[] = {6, 0, 0, 0, 'B', 0, 'u', 0, 't', 0, 't', 0, 'o', 0, 'n', 0,
                           1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    ASSERT_EQ(s.Size(), Int64(sizeof expect));
    EXPECT_EQ(std::memcmp(s.Memory(), expect, sizeof expect), 0);
    s.SetPosition(0);
    TkxBitmapLink back;
    back.LoadFromStream(s);
    EXPECT_EQ(back.FName, "Button");
    EXPECT_EQ(back.FRect, (TRect{1, 1, 3, 4}));
    // The stream carries the name but no image, so a loaded link cannot draw until FImage is set
    // by other means.
    EXPECT_EQ(back.FImage, nullptr);

    TkxBitmapLink copy;
    link->FMaskedAngles = true;
    copy.Assign(link.get());
    EXPECT_EQ(copy.FImage, &b);
    EXPECT_TRUE(copy.FMaskedAngles);
    // Assign accepts another link; a bitmap as the source raises.
    EXPECT_THROW(copy.Assign(&b), EConvertError);
}

TEST(BitmapLinks, PublishedProperties) {
    TkxBitmapLink link;
    link.FName = "caption";
    link.FRect = TRect{1, 2, 3, 4};
    EXPECT_EQ(GetStrProp(&link, "Name"), "caption");
    const char* sides[] = {"Left", "Top", "Right", "Bottom"};
    // The four sides are read straight out of FRect, whose edges 1 to 4 match the order of the
    // names.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetOrdProp(&link, sides[i]), i + 1) << sides[i];
    EXPECT_EQ(GetPropList(&link).size(), 5u);
}

TEST(BitmapLinks, DrawTheLinkedPart) {
    TkxBitmap b;
    b.SetSize(4, 1);
    // Red holds the column number, so a drawn pixel tells which source column it came from.
    for (Integer x = 0; x < 4; ++x) b.SetPixel(x, 0, Argb(255, x, 0, 0));
    auto link = b.GetBitmapLink(TRect{2, 0, 4, 1});
    TkxBitmap dst;
    dst.SetSize(3, 1);
    // Source columns 2 and 3 land on columns 1 and 2; column 0 lies before the target position and
    // stays untouched.
    link->Draw(&dst, 1, 0);
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
    EXPECT_EQ(dst.GetPixel(1, 0), Argb(255, 2, 0, 0));
    EXPECT_EQ(dst.GetPixel(2, 0), Argb(255, 3, 0, 0));
    TkxBitmap viaCanvas;
    viaCanvas.SetSize(3, 1);
    link->Draw(viaCanvas.GetCanvas(), 0, 0);
    EXPECT_EQ(viaCanvas.GetPixel(1, 0), Argb(255, 3, 0, 0));
    // An empty rectangle draws nothing, even with the image still attached.
    link->FRect = TRect{2, 0, 2, 1};
    dst.Clear(0);
    link->Draw(&dst, 0, 0);
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
}

// With margins, the place of the masked pixel decides which flag is set: both coordinates within a
// margin give Angles, just one gives Border, none gives Centre. On 6 pixels with margins of 2 the
// centre is columns and rows 2 and 3. Alpha 254 is enough to count as masked, and 0xFF7F007F
// counts even though it is opaque.
TEST(BitmapLinks, CheckingMaskedTable) {
    // A 6 x 6 opaque image; one masked pixel per case, margins 2 on every side.
    struct Case {
        TPoint At;
        TkxColor Value;
        bool Angles, Border, Centre;
    } cases[] = {
        {{0, 0}, Argb(254, 1, 1, 1), true, false, false},
        {{5, 5}, 0x007F007F, true, false, false},
        {{5, 5}, 0xFF7F007F, true, false, false},
        {{3, 0}, Argb(0, 0, 0, 0), false, true, false},
        {{0, 3}, Argb(0, 0, 0, 0), false, true, false},
        {{2, 2}, Argb(0, 0, 0, 0), false, false, true},
        {{3, 3}, 0x33333333, false, false, false}, // the "no colour" value is not masked
        {{3, 3}, Argb(255, 1, 2, 3), false, false, false},
    };
    for (const Case& c : cases) {
        TkxBitmap b;
        b.SetSize(6, 6);
        b.Clear(0xFF000000);
        b.SetPixel(c.At.X, c.At.Y, c.Value);
        auto link = b.GetBitmapLink(TRect{0, 0, 6, 6});
        link->CheckingMasked(TRect{2, 2, 2, 2});
        EXPECT_EQ(link->FMaskedAngles, c.Angles) << c.At.X << "," << c.At.Y;
        EXPECT_EQ(link->FMaskedBorder, c.Border) << c.At.X << "," << c.At.Y;
        EXPECT_EQ(link->FMasked, c.Centre) << c.At.X << "," << c.At.Y;
        // Without margins the whole rectangle is one area: a masked pixel anywhere sets FMasked,
        // and the angle flag left by the previous call is cleared.
        link->CheckingMasked();
        EXPECT_EQ(link->FMasked, c.Angles || c.Border || c.Centre);
        EXPECT_FALSE(link->FMaskedAngles);
    }
    // A rectangle reaching outside the image reads 0 there: masked.
    TkxBitmap b;
    b.SetSize(2, 2);
    b.Clear(0xFF000000);
    auto link = b.GetBitmapLink(TRect{0, 0, 3, 2});
    link->CheckingMasked();
    EXPECT_TRUE(link->FMasked);
}

// Names match without regard to case. Nothing here deletes a or b, because Add hands them over to
// the list, so a bitmap on the stack must not be added.
TEST(BitmapLists, LookupByNameAndOwnership) {
    TkxBitmapList list;
    auto* a = new TkxBitmap;
    a->FName = "Button";
    a->SetSize(2, 2);
    auto* b = new TkxBitmap;
    b->FName = "edit";
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.GetBitmapByName("BUTTON"), a);
    EXPECT_EQ(list.GetBitmapByName("Edit"), b);
    EXPECT_EQ(list.GetBitmapByName("none"), nullptr);
    EXPECT_EQ(list.GetImage(1), b);
    EXPECT_EQ(list.GetImage(2), nullptr);
    EXPECT_EQ(list.GetImage(-1), nullptr);
    auto link = list.GetBitmapLink("button", String("0, 0, 1, 1"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->FImage, a);
    EXPECT_EQ(link->FRect, (TRect{0, 0, 1, 1}));
    EXPECT_EQ(list.GetBitmapLink("missing", TRect{0, 0, 1, 1}), nullptr);
    EXPECT_NE(list.GetBitmapLink(b, TRect{0, 0, 1, 1}), nullptr);
    // A bitmap outside the list gets no link, the same answer as for an unknown name.
    TkxBitmap stranger;
    EXPECT_EQ(list.GetBitmapLink(&stranger, TRect{0, 0, 1, 1}), nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    list.Add(new TkxBitmap); // freed by the list's destructor
}

TEST(BlurMarker, SoftLineInTheColour) {
    TkxBitmap target;
    target.SetSize(40, 21);
    target.Clear(0xFF000000);
    DrawBlurMarker(target.GetCanvas(), TRect{10, 0, 30, 21}, clWhite);
    // The marker image: 40 x 41 with a red band 2 rows high across x 10 .. 29,
    // blurred with radius 10; its blurred red is the alpha of a white image
    // drawn twice at (0, -10).
    const Integer W = 40, H = 41;
    // H / 2 is 20, so the band fills rows 19 and 20. Drawn 10 rows higher, it lies on rows 9 and
    // 10 of the target, which is why the loop below reads row y + 10.
    std::vector<int> band(W * H, 0);
    for (Integer y = H / 2 - 1; y < H / 2 + 1; ++y)
        for (Integer x = 10; x < W - 10; ++x) band[y * W + x] = 255;
    const std::vector<int> alpha = referenceBlur(band, W, H, 10);
    for (Integer y = 0; y < 21; ++y)
        for (Integer x = 0; x < 40; ++x) {
            TkxColor marker = 0x00FFFFFFu | (TkxColor(alpha[(y + 10) * W + x]) << 24);
            TkxColor expect = ReferenceBlend(marker, ReferenceBlend(marker, 0xFF000000));
            if ((marker >> 24) == 255) expect = marker;
            ASSERT_EQ(target.GetPixel(x, y), expect) << x << "," << y;
        }
    // Holds apart from the reference: at x 20 the row pass gives 252, which the column pass turns
    // into 43 for target row 10 (weights 11 + 10 of 121) and 22 for row 4 (weights 6 + 5).
    EXPECT_GT(target.GetPixel(20, 10) & 0xFF, target.GetPixel(20, 4) & 0xFF);
}

// ---------------------------------------------------------------------------
// PCX

std::vector<Byte> pcxHeader(Byte manufacturer, Byte version, Byte encoding, Word w, Word h, Byte planes,
                            Word bytesPerLine) {
    std::vector<Byte> hdr(128, 0);
    hdr[0] = manufacturer;
    hdr[1] = version;
    hdr[2] = encoding;
    hdr[3] = 8;
    hdr[4] = 3; // Xmin 3, Ymin 1: the size is the difference
    hdr[6] = 1;
    // Both ends are inclusive: a width of 3 runs from 3 to 5, and a reader that forgets Xmin would
    // see 6 columns.
    Word xmax = Word(3 + w - 1), ymax = Word(1 + h - 1);
    hdr[8] = Byte(xmax);
    hdr[9] = Byte(xmax >> 8);
    hdr[10] = Byte(ymax);
    hdr[11] = Byte(ymax >> 8);
    hdr[65] = planes;
    hdr[66] = Byte(bytesPerLine);
    hdr[67] = Byte(bytesPerLine >> 8);
    return hdr;
}

// A marker byte of 12 followed by 256 triples of red, green and blue, 769 bytes in all. The
// formula has to stay in step with palColour, which states the same colours as pixels.
std::vector<Byte> palette256() {
    std::vector<Byte> p(769);
    p[0] = 12;
    for (int i = 0; i < 256; ++i) {
        p[1 + 3 * i] = Byte(i);
        p[2 + 3 * i] = Byte(255 - i);
        p[3 + 3 * i] = Byte(i / 2);
    }
    return p;
}

TkxColor palColour(int i) { return Argb(255, i, 255 - i, i / 2); }

void loadPcx(TkxBitmap& b, const std::vector<Byte>& bytes) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), Integer(bytes.size()));
    // Writing leaves the position at the end, so it must go back to the header before loading.
    s.SetPosition(0);
    b.LoadFromPcxStream(s);
}

std::vector<Byte> concat(std::initializer_list<std::vector<Byte>> parts) {
    std::vector<Byte> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Pcx, CasesOfTheReader) {
    struct Case {
        const char* What;
        std::vector<Byte> File;
        Integer W, H;
        std::vector<TkxColor> Pixels;
    };
    const std::vector<Byte> pal = palette256();
    // In run-length data a byte with its top two bits set holds a count in the low six: 0xC3, 7
    // means three sevens. In the first case a row takes 4 bytes for 3 pixels, so the 9 and the
    // last 200 are padding. 0xFF asks for 63 bytes, of which the 2 needed are kept. When data runs
    // out, as after the 6 bytes of 0xC6, 9, or when a row has fewer bytes than pixels, the rest
    // takes index 0.
    std::vector<Case> cases = {
        {"run-length rows with padding", concat({pcxHeader(10, 5, 1, 3, 2, 1, 4), {0xC3, 7, 9, 0xC4, 200}, pal}),
         3, 2, {palColour(7), palColour(7), palColour(7), palColour(200), palColour(200), palColour(200)}},
        {"raw bytes", concat({pcxHeader(205, 5, 0, 2, 2, 1, 2), {1, 2, 3, 4}, pal}), 2, 2,
         {palColour(1), palColour(2), palColour(3), palColour(4)}},
        {"a run cut to the bytes needed", concat({pcxHeader(10, 5, 1, 2, 1, 1, 2), {0xFF, 5}, pal}), 2, 1,
         {palColour(5), palColour(5)}},
        {"version 3 uses the system colours", concat({pcxHeader(10, 3, 0, 3, 1, 1, 3), {9, 15, 0}}), 3, 1,
         {Argb(255, 255, 0, 0), Argb(255, 255, 255, 255), Argb(255, 0, 0, 0)}},
        // 20 bytes are needed; the run-length data stops after 6 (the palette follows as data).
        {"short data leaves index 0", concat({pcxHeader(10, 3, 1, 4, 5, 1, 4), {0xC6, 9}}), 4, 5,
         {Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 255, 0, 0),
          Argb(255, 255, 0, 0), Argb(255, 255, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0),
          Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0),
          Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0),
          Argb(255, 0, 0, 0)}},
        {"rows shorter than the width", concat({pcxHeader(10, 3, 0, 3, 1, 1, 1), {12}}), 3, 1,
         {Argb(255, 0, 0, 255), Argb(255, 0, 0, 0), Argb(255, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        TkxBitmap b;
        loadPcx(b, c.File);
        ASSERT_EQ(b.Width(), c.W) << c.What;
        ASSERT_EQ(b.Height(), c.H) << c.What;
        for (Integer i = 0; i < c.W * c.H; ++i)
            EXPECT_EQ(b.GetPixel(i % c.W, i / c.W), c.Pixels[i]) << c.What << " pixel " << i;
    }
}

TEST(Pcx, DamagedFilesRaiseOrChangeNothing) {
    // The same bitmap serves all the cases, so a load that changed it before failing would show up
    // at once.
    TkxBitmap b;
    b.SetSize(1, 1);
    b.Clear(0x12345678);
    // An unknown first byte, here 11, is not an error: the load returns quietly and keeps the old
    // image.
    loadPcx(b, concat({pcxHeader(11, 5, 1, 2, 2, 1, 2), palette256()}));
    EXPECT_EQ(b.GetPixel(0, 0), 0x12345678u);

    struct Case {
        const char* What;
        std::vector<Byte> File;
    } cases[] = {
        {"short header", std::vector<Byte>(100, 10)},
        {"no palette", concat({pcxHeader(10, 5, 0, 2, 2, 1, 2), {1, 2, 3, 4}})},
        {"inverted size", [] {
             auto h = pcxHeader(10, 3, 0, 1, 1, 1, 1);
             h[8] = 0;
             h[4] = 9;
             h.push_back(0);
             return h;
         }()},
        {"huge size, little data", concat({pcxHeader(10, 3, 1, 30000, 30000, 1, 30000), {0xFF, 1}})},
        {"wider than 32768", concat({pcxHeader(10, 3, 0, 40000, 1, 1, 1), {1}})},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(loadPcx(b, c.File), EReadError) << c.What;
        EXPECT_EQ(b.Width(), 1) << c.What;
        EXPECT_EQ(b.GetPixel(0, 0), 0x12345678u) << c.What;
    }
}

} // namespace
} // namespace kx
