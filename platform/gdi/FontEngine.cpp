/*
 * Finds the font file that suits a request, opens it at the asked size and hands out pixel metrics
 * and rendered glyphs. Resolve is the way in: it looks in its cache of requests, then has
 * ResolveFace choose a file through fontconfig or the listed bitmap sizes, and MakeInstance open
 * it with FreeType and work out the metrics. Glyphs are rendered on first use and kept in the
 * instance, and a character the face lacks is borrowed from another instance found by Fallback.
 * One engine mutex guards the caches and font lists, and each instance has a mutex of its own for
 * its face and glyphs. AddFontFile drops the cached requests and the family list, so later calls
 * see the new fonts.
 */
#include "platform/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace kx::gdi {

// ---------------------------------------------------------------------------
// UTF-8

std::vector<char32_t> DecodeUtf8(const String& s, size_t begin, size_t end) {
    std::vector<char32_t> out;
    end = std::min(end, s.size());
    if (begin >= end) return out;
    // The byte count is an upper bound on the number of code points, so the vector does not grow
    // during the loop.
    out.reserve(end - begin);
    const char* p = s.data() + begin;
    const char* e = s.data() + end;
    while (p < e) out.push_back(DecodeUTF8(p, e));
    return out;
}

size_t ClampUtf8Count(const String& s, Integer count) {
    // A negative count stands for the whole string, as does one at or past its end. Below this
    // line n is a valid index, so s[start] can be read.
    if (count < 0 || static_cast<size_t>(count) >= s.size()) return s.size();
    // s[n] is the first byte left out. In "aé" (61 C3 A9) a count of 2 lands on the continuation
    // byte A9 and steps back to 1, dropping the half character; a count of 1 lands on C3 and
    // stays.
    size_t n = static_cast<size_t>(count);
    // Step back over continuation bytes to the start of the cut code point,
    // unless the code point ends exactly at n.
    size_t start = n;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return start;
}

// ---------------------------------------------------------------------------
// FreeType library shared by every face; kept alive by the faces themselves so
// that an instance outliving the engine still closes cleanly.

namespace {

struct TLibrary {
    FT_Library Lib = nullptr;
    TLibrary() {
        // A null Lib marks a failed start. Code that opens faces tests for it, and the destructor
        // then has nothing to close.
        if (FT_Init_FreeType(&Lib) != 0) Lib = nullptr;
    }
    ~TLibrary() {
        if (Lib) FT_Done_FreeType(Lib);
    }
};

constexpr Integer kDefaultCellHeight = 16;
// Embedded bitmaps are refused because Render emboldens and slants outlines, and for a scalable
// face it draws nothing but an outline.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
constexpr FT_Int32 kAliasedLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;

// Halves go up for negative values too: 2.5 gives 3, -2.5 gives -2.
Integer RoundHalfUp(double v) { return static_cast<Integer>(std::floor(v + 0.5)); }

String Lower(const String& s) {
    String r = s;
    // tolower is undefined for negative values other than EOF, so bytes above 0x7F must go through
    // unsigned char first.
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

// Expects a name already passed through Lower and compares it whole, so "courier new bold" is not
// recognised.
bool IsMonospaceName(const String& lower) {
    static const char* const names[] = {"courier new", "courier", "consolas", "lucida console", "fixedsys",
                                        "terminal", "lucida sans typewriter", "andale mono", "monaco",
                                        "courier 10 pitch", "fixed", "monospace", "mono"};
    for (const char* n : names)
        if (lower == n) return true;
    return false;
}

// fontconfig answers these names with a concrete family whose own name differs, so ResolveFace
// accepts the match without the name check it makes for other families.
bool IsGenericName(const String& lower) {
    return lower == "sans-serif" || lower == "sans" || lower == "serif" || lower == "monospace" || lower == "mono";
}

// An empty File means that nothing was found; MakeInstance then builds an instance with metrics
// and no face. Strike stays -1 for a scalable face.
struct TResolved {
    String File;
    int Index = 0;
    String Family;
    bool Mono = false;
    int Strike = -1; // of a bitmap face: which of its sizes
};

// One size of a family of bitmaps.
struct TStrike {
    String Family;
    String File;
    int Index = 0;
    int Strike = 0;
    Integer Cell = 0; // ascent + descent
    Integer Em = 0;   // character height: the cell less the internal leading
    bool Mono = false;
};

// The sizes of the bitmap faces of a file (none for a scalable one).
std::vector<TStrike> StrikesOf(FT_Library lib, const String& file, int index) {
    std::vector<TStrike> out;
    FT_Face ft = nullptr;
    if (!lib || FT_New_Face(lib, file.c_str(), index, &ft) != 0) return out;
    if (!FT_IS_SCALABLE(ft) && ft->family_name) {
        for (int i = 0; i < ft->num_fixed_sizes; ++i) {
            const FT_Bitmap_Size& b = ft->available_sizes[i];
            // y_ppem is in 26.6 fixed point and is rounded to whole pixels: 832 gives (832 + 32)
            // >> 6 = 13. Capping it at the height below keeps the internal leading from going
            // negative.
            const Integer em = static_cast<Integer>((b.y_ppem + 32) >> 6);
            if (b.height <= 0 || em <= 0) continue;
            out.push_back({ft->family_name, file, index, i, b.height, std::min<Integer>(em, b.height),
                           FT_IS_FIXED_WIDTH(ft) != 0});
        }
    }
    FT_Done_Face(ft);
    return out;
}

// One fontconfig match. Returns false when fontconfig has no font at all.
// The language a character set asks for, so that a substitute face suits it.
const char* LanguageOf(Byte charSet) {
    // A null result leaves the language out of the fontconfig pattern, so the match follows family
    // and style alone.
    switch (charSet) {
    case 128: return "ja";                 // SHIFTJIS_CHARSET
    case 129: case 130: return "ko";       // HANGUL_CHARSET, JOHAB_CHARSET
    case 134: return "zh-cn";              // GB2312_CHARSET
    case 136: return "zh-tw";              // CHINESEBIG5_CHARSET
    case 161: return "el";                 // GREEK_CHARSET
    case 162: return "tr";                 // TURKISH_CHARSET
    case 163: return "vi";                 // VIETNAMESE_CHARSET
    case 177: return "he";                 // HEBREW_CHARSET
    case 178: return "ar";                 // ARABIC_CHARSET
    case 186: return "lt";                 // BALTIC_CHARSET
    case 204: return "ru";                 // RUSSIAN_CHARSET
    case 222: return "th";                 // THAI_CHARSET
    case 238: return "pl";                 // EASTEUROPE_CHARSET
    default: return nullptr;
    }
}

// fontconfig returns its nearest font even when the family is not installed, so success alone does
// not mean that the asked family was found; familyMatched tells that. Both out parameters keep
// their old values when the call fails.
bool MatchFamily(const String& family, bool bold, Integer weight, bool italic, TResolved& out,
                 bool& familyMatched, const char* language = nullptr) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (language) {
        if (FcLangSet* langs = FcLangSetCreate()) {
            FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language));
            FcPatternAddLangSet(pat, FC_LANG, langs);
            FcLangSetDestroy(langs);
        }
    }
    // Weights from 350 up to the bold threshold ask for the regular face, as does a weight of 0.
    // Only 1 to 349 is converted, so 300 asks for a light face and 500 for a regular one.
    int fcWeight = FC_WEIGHT_REGULAR;
    if (bold) fcWeight = FC_WEIGHT_BOLD;
    else if (weight > 0 && weight < 350) fcWeight = FcWeightFromOpenType(weight);
    FcPatternAddInteger(pat, FC_WEIGHT, fcWeight);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // The configuration's substitutions and the defaults must be in the pattern before
    // FcFontMatch, which does not apply them itself.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    // The string belongs to the match, so file and family names are copied out before the match is
    // destroyed.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        out.File = reinterpret_cast<const char*>(file);
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out.Index = index;
        FcChar8* fam = nullptr;
        out.Family.clear();
        familyMatched = false;
        String want = Lower(family);
        // A font can carry several family names, for example in different languages. The first is
        // kept unless a later one equals the request, ignoring case, so that the reported family
        // is the one asked for.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            String f = reinterpret_cast<const char*>(fam);
            if (i == 0) out.Family = f;
            if (Lower(f) == want) {
                familyMatched = true;
                out.Family = f;
            }
        }
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
        // Character-cell fonts rank above FC_MONO and count as monospaced too; dual-width fonts
        // rank below it and do not.
        out.Mono = spacing >= FC_MONO;
    }
    FcPatternDestroy(match);
    return ok;
}

// Hashes the face name as it stands. Resolve lowers the name in its key first, so requests that
// differ only in its case reach the same entry.
struct TRequestHash {
    size_t operator()(const TFontRequest& r) const {
        size_t h = std::hash<String>()(r.Face);
        auto mix = [&](uint64_t v) { h ^= std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
        mix(static_cast<uint32_t>(r.Height));
        mix(static_cast<uint32_t>(r.Width));
        mix(static_cast<uint32_t>(r.Weight));
        // The two flags take bits 0 and 1, the character set starts at bit 8 and the pitch and
        // family at bit 16, so none overlaps another.
        mix((r.Italic ? 1u : 0u) | (r.Aliased ? 2u : 0u) | (uint32_t(r.CharSet) << 8) |
            (uint32_t(r.PitchAndFamily) << 16));
        return h;
    }
};

} // namespace

// Owns an open face with all that it depends on. The destructor body runs before the members are
// released, so the face closes while its bytes and library still exist; FreeType reads a memory
// face from that buffer until it is closed.
struct TFontInstance::FaceRec {
    std::shared_ptr<TLibrary> Library;
    std::shared_ptr<const std::vector<uint8_t>> Data; // the file, shared by every size of it
    FT_Face Face = nullptr;
    // Extra stroke width for synthetic bold, where 64 is one pixel.
    Integer BoldStrength = 0; // 26.6
    ~FaceRec() {
        if (Face) FT_Done_Face(Face);
    }
};

// FaceRec must be complete here, or its destructor would not run and the face would stay open.
TFontInstance::~TFontInstance() { delete face_; }

// Index 0 is the face's "missing" glyph. The lock is needed because a FreeType face must not be
// used by two threads at once.
bool TFontInstance::HasGlyph(char32_t cp) {
    if (!face_) return false;
    std::lock_guard lock(mutex_);
    return FT_Get_Char_Index(face_->Face, cp) != 0;
}

const TGlyph& TFontInstance::Glyph(char32_t cp) {
    std::unique_lock lock(mutex_);
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    // Only characters from 0x80 up are borrowed. A missing ASCII character shows the face's own
    // missing glyph, and this also keeps MakeInstance's call for 'x' out of Fallback.
    if (face_ && cp >= 0x80 && FT_Get_Char_Index(face_->Face, cp) == 0) {
        // Not under our lock: the engine may create instances meanwhile.
        lock.unlock();
        // Resolve holds the engine mutex while MakeInstance may take an instance mutex. Calling
        // Fallback with our mutex held would take the two in the opposite order, and two threads
        // could block each other.
        TFontInstancePtr other = TFontEngine::Instance().Fallback(*this, cp);
        TGlyph borrowed;
        if (other) borrowed = other->Glyph(cp);
        lock.lock();
        // Another thread may have stored the same character while the lock was open. Its entry
        // then stays and ours is dropped, so a glyph already handed out is not overwritten.
        auto [at, inserted] = glyphs_.emplace(cp, std::move(borrowed));
        if (inserted && !other) Render(cp, at->second); // the face's own "missing" glyph
        return at->second;
    }
    TGlyph& g = glyphs_[cp];
    Render(cp, g);
    return g;
}

// Call with mutex_ held. Each early return leaves in g what has been filled in so far, and the
// caller caches that result, so a failed load is not tried again.
void TFontInstance::Render(char32_t cp, TGlyph& g) {
    if (IsControl(cp)) return;
    // Without a face there is nothing to draw, but text still needs to move the pen, by at least
    // one pixel.
    if (!face_) {
        g.Advance = std::max(1, metrics_.AveCharWidth);
        return;
    }
    FT_Face face = face_->Face;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (FT_Load_Glyph(face, index, bitmap_ ? FT_LOAD_DEFAULT : aliased_ ? kAliasedLoadFlags : kLoadFlags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    // The advance is set before the checks below, so a glyph with no image, such as a space, still
    // takes up its width. It rounds from 26.6: 608 is 9.5 pixels and gives 10.
    g.Advance = static_cast<Integer>((slot->advance.x + 32) >> 6);
    if (slot->format != (bitmap_ ? FT_GLYPH_FORMAT_BITMAP : FT_GLYPH_FORMAT_OUTLINE)) return;
    if (synthBold_) {
        FT_Outline_EmboldenXY(&slot->outline, face_->BoldStrength, 0);
        FT_Outline_Translate(&slot->outline, face_->BoldStrength / 2, 0);
        // The strength is a whole number of pixels times 64, so the shift loses nothing. At 64 the
        // glyph advances one pixel further, to make room for the thicker stems.
        g.Advance += face_->BoldStrength >> 6;
    }
    if (synthItalic_) {
        // x grows by about 0.21 of y: a point 10 pixels above the baseline moves about 2 pixels
        // right, while the baseline itself stays put. The advance does not change.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // tan(12 degrees)
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, aliased_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((bm.pixel_mode != FT_PIXEL_MODE_GRAY && !mono) || bm.width == 0 || bm.rows == 0) return;
    g.Left = slot->bitmap_left;
    g.Top = slot->bitmap_top;
    g.Width = static_cast<Integer>(bm.width);
    g.Height = static_cast<Integer>(bm.rows);
    // One byte of coverage per pixel, rows packed from the top down with no padding, whatever
    // layout FreeType used.
    g.Bits.resize(static_cast<size_t>(g.Width) * g.Height);
    for (Integer y = 0; y < g.Height; ++y) {
        // With a negative pitch the buffer starts at the bottom row, so the order is turned round:
        // of 10 rows, y = 0 reads the one stored last.
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch
                                                 : bm.buffer + static_cast<ptrdiff_t>(g.Height - 1 - y) * -bm.pitch;
        uint8_t* out = g.Bits.data() + static_cast<size_t>(y) * g.Width;
        // Grey rows are copied as they are. Mono rows hold eight pixels to a byte with the
        // leftmost in the high bit, so x = 10 tests 0x20 in row[1], and each pixel becomes 0 or
        // 255.
        if (!mono) std::memcpy(out, row, g.Width);
        else
            for (Integer x = 0; x < g.Width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
}

// ---------------------------------------------------------------------------
// The engine

struct TFontEngine::Impl {
    std::mutex Mutex;
    std::shared_ptr<TLibrary> Library = std::make_shared<TLibrary>();
    bool FcReady = false;
    // Keyed by what was asked, with the face name in lower case.
    std::unordered_map<TFontRequest, TFontInstancePtr, TRequestHash> Requests;
    // Keyed by what the request resolved to, so two names that end at the same file with the same
    // size and style share one instance.
    std::map<std::tuple<String, int, Integer, Integer, bool, bool, Integer, bool, bool>, TFontInstancePtr> Instances;
    std::vector<TFontFamilyInfo> FamilyList;
    // Covers Strikes as well as FamilyList; AddFontFile clears it to have both rebuilt.
    bool FamiliesListed = false;
    // The sizes of bitmap families, those fontconfig lists and those added.
    std::vector<TStrike> Strikes, AddedStrikes;
    // Faces are opened from memory so that sizes of one file share its bytes
    // and hold no file descriptors.
    std::map<String, std::shared_ptr<const std::vector<uint8_t>>> Files;

    std::shared_ptr<const std::vector<uint8_t>> FileData(const String& path);

    TResolved ResolveFace(const TFontRequest& r, bool bold);
    void ListFamilies();
    bool NearestStrike(const TFontRequest& r, TResolved& out);
    TFontInstancePtr MakeInstance(const TFontRequest& r, const TResolved& face, bool bold);
};

// Returns null for a file that is unreadable, empty or over 256 MiB. Only successful reads are
// stored, so a failed path is tried again on the next request, while a stored one is not read from
// disk again.
std::shared_ptr<const std::vector<uint8_t>> TFontEngine::Impl::FileData(const String& path) {
    if (auto it = Files.find(path); it != Files.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    constexpr std::streamoff kMaxFontFile = 256 << 20;
    if (size <= 0 || size > kMaxFontFile) return nullptr;
    auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data->data()), size)) return nullptr;
    Files.emplace(path, data);
    return data;
}

TFontEngine& TFontEngine::Instance() {
    static TFontEngine engine;
    return engine;
}

// If fontconfig fails to start, the engine still answers requests, with instances that have
// metrics but no face.
TFontEngine::TFontEngine() : impl_(std::make_unique<Impl>()) { impl_->FcReady = FcInit() == FcTrue; }

TFontEngine::~TFontEngine() {
    impl_.reset();
    FcFini();
}

const std::vector<String>& TFontEngine::AliasedFamilies() {
    static const std::vector<String> names = {"Arial", "MS Sans Serif", "Tahoma"};
    return names;
}

// Tries an outline font of the asked name, then a bitmap family of that name, then a substitute.
// The final return gives whatever the first attempt found under another name, or an empty result
// if it found nothing.
TResolved TFontEngine::Impl::ResolveFace(const TFontRequest& r, bool bold) {
    TResolved res;
    if (!FcReady) return res;
    String lower = Lower(r.Face);
    bool matched = false;
    // Without the name check, fontconfig's nearest guess for an absent family would be taken here,
    // and neither the bitmap sizes nor the choice of a monospace substitute would be reached.
    if (!r.Face.empty() && MatchFamily(r.Face, bold, r.Weight, r.Italic, res, matched) &&
        (matched || IsGenericName(lower)))
        return res;
    if (!r.Face.empty() && NearestStrike(r, res)) return res;
    // A face that is not installed: the platform's substitutes are a sans face,
    // or a monospace one for the typewriter faces and fixed-pitch requests.
    bool mono = IsMonospaceName(lower) || (r.PitchAndFamily & 0x03) == 1 || (r.PitchAndFamily & 0xF0) == 0x30;
    TResolved fallback;
    if (MatchFamily(mono ? "monospace" : "sans-serif", bold, r.Weight, r.Italic, fallback, matched,
                    LanguageOf(r.CharSet)))
        return fallback;
    return res;
}

// The size of a bitmap family nearest to the request: a negative height is
// the character height, a positive one the cell's; of two as near, the smaller.
bool TFontEngine::Impl::NearestStrike(const TFontRequest& r, TResolved& out) {
    // Fills Strikes if the list is stale; the pointer kept in best stays good because nothing
    // changes either list during the search.
    ListFamilies();
    const String want = Lower(r.Face);
    const TStrike* best = nullptr;
    Integer bestOff = 0;
    for (const std::vector<TStrike>* list : {&Strikes, &AddedStrikes})
        for (const TStrike& s : *list) {
            if (Lower(s.Family) != want) continue;
            const Integer have = r.Height < 0 ? s.Em : s.Cell;
            // A height of 0 asks for a cell of kDefaultCellHeight. For a request of 15 with cells
            // of 14 and 16, both are 1 off and the 14 wins. No distance is too great: a family
            // with any size gives an answer.
            const Integer asked = r.Height < 0 ? -r.Height : r.Height > 0 ? r.Height : kDefaultCellHeight;
            const Integer off = std::abs(have - asked);
            if (!best || off < bestOff || (off == bestOff && s.Cell < best->Cell)) {
                best = &s;
                bestOff = off;
            }
        }
    if (!best) return false;
    out.File = best->File;
    out.Index = best->Index;
    out.Family = best->Family;
    out.Mono = best->Mono;
    out.Strike = best->Strike;
    return true;
}

// Always returns an instance. When the file cannot be used, its face_ stays null and the metrics
// are estimates from the asked height. Call with the engine's mutex held, since it uses the file
// cache.
TFontInstancePtr TFontEngine::Impl::MakeInstance(const TFontRequest& r, const TResolved& face, bool bold) {
    auto inst = std::shared_ptr<TFontInstance>(new TFontInstance());
    inst->family_ = face.Family;
    inst->file_ = face.File;
    TFontMetrics& m = inst->metrics_;
    m.Weight = r.Weight > 0 ? r.Weight : 400;
    m.Italic = r.Italic;
    m.FixedPitch = face.Mono;

    FT_Face ft = nullptr;
    auto data = face.File.empty() ? nullptr : FileData(face.File);
    if (Library->Lib && data &&
        FT_New_Memory_Face(Library->Lib, data->data(), static_cast<FT_Long>(data->size()), face.Index, &ft) == 0) {
        const bool bitmap = face.Strike >= 0 && face.Strike < ft->num_fixed_sizes && !FT_IS_SCALABLE(ft);
        // A bitmap face is usable if its strike can be selected. Any other must be scalable with a
        // nonzero em, because the scale below divides by units_per_EM.
        if (bitmap ? FT_Select_Size(ft, face.Strike) != 0 : !FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
            FT_Done_Face(ft);
            ft = nullptr;
        }
    }
    if (!ft) {
        // No usable face: keep sane metrics so that layout still works.
        double cell = r.Height > 0 ? r.Height : r.Height < 0 ? -1.2 * r.Height : kDefaultCellHeight;
        // A height of -10 gives a cell of 12, split into an ascent of 10 and a descent of 2, with
        // an average width of 6. The clamp keeps every later figure finite and positive in height.
        m.Height = RoundHalfUp(std::clamp(cell, 1.0, 4096.0));
        m.Ascent = RoundHalfUp(m.Height * 0.8);
        m.Descent = m.Height - m.Ascent;
        m.AveCharWidth = std::max(1, m.Height / 2);
        m.MaxCharWidth = m.Height;
        m.UnderlineOffset = 1;
        m.StrikeOutOffset = m.Ascent / 3;
        return inst;
    }
    // From here the instance owns ft, and its destructor closes it.
    inst->face_ = new TFontInstance::FaceRec();
    inst->face_->Library = Library;
    inst->face_->Face = ft;
    inst->face_->Data = data;
    if (!FT_IS_SCALABLE(ft)) {
        // A bitmap face at one of its own sizes: its metrics are the size's,
        // whatever was asked; its glyphs are drawn as they are.
        const FT_Size_Metrics& sm = ft->size->metrics;
        // The strike is in range here: a face that does not scale gets this far only after
        // FT_Select_Size accepted it.
        const FT_Bitmap_Size& b = ft->available_sizes[face.Strike];
        // Must be set before Glyph('x') below, because Render picks its load flags and the
        // expected glyph format by it.
        inst->bitmap_ = true;
        m.Ascent = std::max<Integer>(static_cast<Integer>(sm.ascender >> 6), 0);
        // Taken as the remainder, so that the two parts add up to the bitmap's height: 16 with an
        // ascent of 13 leaves 3.
        m.Descent = std::max<Integer>(static_cast<Integer>(b.height) - m.Ascent, 0);
        m.Height = m.Ascent + m.Descent;
        inst->em_ = std::max<Integer>(1, static_cast<Integer>((b.y_ppem + 32) >> 6));
        m.InternalLeading = std::max<Integer>(0, m.Height - static_cast<Integer>(inst->em_));
        m.AveCharWidth = std::max<Integer>(1, b.width > 0 ? b.width : inst->Glyph('x').Advance);
        m.MaxCharWidth = std::max<Integer>(m.AveCharWidth, static_cast<Integer>((sm.max_advance + 32) >> 6));
        m.UnderlineOffset = m.Descent > 1 ? 1 : 0;
        m.UnderlineThickness = 1;
        m.StrikeOutOffset = std::max<Integer>(1, m.Ascent / 3);
        m.StrikeOutThickness = 1;
        return inst;
    }

    const double upem = ft->units_per_EM;
    // FreeType marks an absent OS/2 table with version 0xFFFF, so each use below tests the version
    // as well as the pointer.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // The face's own style, not fontconfig's merged pattern (which echoes the request).
    bool faceBold = (ft->style_flags & FT_STYLE_FLAG_BOLD) || (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600);
    // In fsSelection bit 0 marks italic and bit 9 oblique; either one makes a synthetic slant
    // unnecessary.
    bool faceItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) ||
                      (os2 && os2->version != 0xFFFF && (os2->fsSelection & ((1 << 0) | (1 << 9))));
    if (FT_IS_FIXED_WIDTH(ft)) m.FixedPitch = true;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    // FreeType's descender is negative below the baseline, hence the sign. The OS/2 Windows
    // metrics take precedence when they are filled in, and an 80/20 split of the em serves when
    // neither source gives a height, so cellUnits is above zero for the division below.
    double winAscent = ft->ascender, winDescent = -ft->descender;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    if (winAscent + winDescent <= 0) {
        winAscent = upem * 0.8;
        winDescent = upem * 0.2;
    }
    const double cellUnits = winAscent + winDescent;

    double em;
    // A negative height is the em itself, a positive one the whole cell. With 1000 units per em
    // and a cell of 950 + 250 units, 24 gives an em of 20, and -24 an em of 24 with a cell of 29.
    if (r.Height < 0) em = -static_cast<double>(r.Height);
    else em = (r.Height > 0 ? r.Height : kDefaultCellHeight) * upem / cellUnits;
    em = std::clamp(em, 1.0, 2048.0);
    inst->em_ = em;
    double scale = em / upem;
    if (r.Height < 0) {
        m.Ascent = RoundHalfUp(winAscent * scale);
        m.Descent = RoundHalfUp(winDescent * scale);
    } else {
        // Rounding both parts could miss the asked cell by one: 19.5 and 4.5 would become 20 and 5
        // for a cell of 24. The descent therefore takes what the ascent leaves. The minimum
        // matters once em has been cut to 2048, when the real cell is smaller than the one asked
        // for.
        Integer cell = std::min(r.Height > 0 ? r.Height : kDefaultCellHeight, RoundHalfUp(cellUnits * scale));
        m.Ascent = RoundHalfUp(winAscent * scale);
        m.Descent = std::max(0, cell - m.Ascent);
    }
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = std::max(0, m.Height - RoundHalfUp(em));
    if (hhea) {
        // The Windows cell may already contain part of the line gap, so only the rest counts. With
        // a gap of 200, a cell of 1200 and hhea heights of 900 and -200, 200 - (1200 - 1100) = 100
        // units remain.
        double gap = hhea->Line_Gap - (cellUnits - (hhea->Ascender - hhea->Descender));
        m.ExternalLeading = std::max(0, RoundHalfUp(gap * scale));
    }

    // 0 means that the face gives no average width. A requested Width then has nothing to be
    // measured against and leaves xscale at 1.
    double naturalAvg = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * scale : 0;
    double xscale = 1.0;
    if (r.Width > 0 && naturalAvg > 0) xscale = std::clamp(r.Width / naturalAvg, 0.05, 20.0);
    FT_F26Dot6 emY = static_cast<FT_F26Dot6>(std::lround(em * 64));
    FT_F26Dot6 emX = static_cast<FT_F26Dot6>(std::lround(em * xscale * 64));
    // At 72 dpi a point is a pixel, so the sizes are pixels in 26.6. Only the horizontal size
    // carries xscale: a Width of twice the natural average makes glyphs twice as wide at the same
    // height.
    FT_Set_Char_Size(ft, std::max<FT_F26Dot6>(emX, 1), std::max<FT_F26Dot6>(emY, 1), 72, 72);

    // Styles are imitated only where the face lacks them; otherwise a bold face would be thickened
    // a second time.
    inst->synthBold_ = bold && !faceBold;
    inst->synthItalic_ = r.Italic && !faceItalic;
    inst->aliased_ = r.Aliased;
    // One pixel up to an em just under 36, then two, and so on with size. Render reads this for
    // synthetic bold, so it has to be set before the first glyph is drawn.
    inst->face_->BoldStrength = 64 * std::max(1, RoundHalfUp(em / 24.0));

    if (naturalAvg > 0) m.AveCharWidth = std::max(1, RoundHalfUp(naturalAvg * xscale));
    else m.AveCharWidth = std::max(1, inst->Glyph('x').Advance);
    m.MaxCharWidth = std::max(m.AveCharWidth, RoundHalfUp(ft->max_advance_width * scale * xscale));
    if (inst->synthBold_) {
        Integer extra = inst->face_->BoldStrength >> 6;
        m.AveCharWidth += extra;
        m.MaxCharWidth += extra;
    }

    Integer ulThick = std::max(1, RoundHalfUp(ft->underline_thickness * scale));
    // underline_position is the centre of the stroke and negative below the baseline; the offset
    // is its top edge, counted downwards. At -100 units, a scale of 0.02 and one pixel of
    // thickness, 2 - 0.5 = 1.5 rounds to 2.
    Integer ulOff = RoundHalfUp(-ft->underline_position * scale - ulThick / 2.0);
    if (ft->underline_position == 0) ulOff = std::max(1, m.Descent / 2);
    ulOff = std::max(1, ulOff);
    // Keeps the underline inside the cell where it fits: with a descent of 2 and a thickness of 1,
    // an offset of 2 moves up to 1.
    if (ulOff + ulThick > m.Descent) ulOff = std::max(0, m.Descent - ulThick);
    m.UnderlineOffset = ulOff;
    m.UnderlineThickness = ulThick;
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        m.StrikeOutThickness = std::max(1, RoundHalfUp(os2->yStrikeoutSize * scale));
        // Unlike the underline's offset, this one counts upwards from the baseline.
        m.StrikeOutOffset = RoundHalfUp(os2->yStrikeoutPosition * scale);
    } else {
        m.StrikeOutThickness = ulThick;
        m.StrikeOutOffset = RoundHalfUp(m.Ascent * 0.3) + ulThick;
    }
    return inst;
}

// Looks for another family that has cp and returns an instance of it at the base's size and style,
// or null if there is none. The inner block ends the lock before Resolve, which takes the same
// mutex and would otherwise block for ever.
TFontInstancePtr TFontEngine::Fallback(const TFontInstance& base, char32_t cp) {
    String family;
    {
        std::lock_guard lock(impl_->Mutex);
        if (!impl_->FcReady || base.em_ <= 0) return nullptr;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        if (!pat || !cs) {
            if (pat) FcPatternDestroy(pat);
            if (cs) FcCharSetDestroy(cs);
            return nullptr;
        }
        FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcCharSetDestroy(cs);
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(base.family_.c_str()));
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pat, &result);
        FcPatternDestroy(pat);
        if (!match) return nullptr;
        FcChar8* fam = nullptr;
        FcCharSet* has = nullptr;
        // The match is only the nearest font and may lack the character too, so its character set
        // is checked before its name is used.
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp) &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            family = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(match);
    }
    if (family.empty() || family == base.family_) return nullptr;
    TFontRequest r;
    r.Face = family;
    // Negative, so that the em of both faces agrees; a positive height would match cells, and the
    // borrowed letters could differ in size from their neighbours.
    r.Height = -std::max(1, RoundHalfUp(base.em_));
    r.Weight = base.metrics_.Weight;
    r.Italic = base.metrics_.Italic;
    r.Aliased = base.aliased_;
    TFontInstancePtr other = Resolve(r);
    // Resolve may settle on a face other than the one matched above. Requiring the glyph here also
    // means that other->Glyph draws it itself and does not start a further search.
    if (!other || other.get() == &base || !other->HasGlyph(cp)) return nullptr;
    return other;
}

TFontInstancePtr TFontEngine::Resolve(const TFontRequest& request) {
    TFontRequest key = request;
    key.Face = Lower(key.Face);
    std::lock_guard lock(impl_->Mutex);
    auto it = impl_->Requests.find(key);
    if (it != impl_->Requests.end()) return it->second;
    bool bold = request.Weight >= 700;
    TResolved face = impl_->ResolveFace(request, bold);
    TFontRequest norm = request;
    // Weights of 0 and 400 share an instance. Character set and pitch are left out, as they only
    // steer the choice of file, which is already part of the key.
    auto ikey = std::make_tuple(face.File, face.Index, norm.Height, norm.Width, bold, norm.Italic,
                                norm.Weight > 0 ? norm.Weight : 400, face.Mono, norm.Aliased);
    TFontInstancePtr inst;
    if (auto f = impl_->Instances.find(ikey); f != impl_->Instances.end()) inst = f->second;
    else {
        inst = impl_->MakeInstance(norm, face, bold);
        if (impl_->Instances.size() >= 512) impl_->Instances.clear(); // instances in use live on in their owners
        impl_->Instances.emplace(ikey, inst);
    }
    // Requests are bounded by what callers create; the cap only guards a caller
    // that sweeps through sizes.
    if (impl_->Requests.size() > 4096) impl_->Requests.clear();
    impl_->Requests.emplace(key, inst);
    return inst;
}

std::vector<TFontFamilyInfo> TFontEngine::Families() {
    std::lock_guard lock(impl_->Mutex);
    impl_->ListFamilies();
    // A copy made under the lock, since AddFontFile may clear the list afterwards.
    return impl_->FamilyList;
}

// Under the engine's lock.
void TFontEngine::Impl::ListFamilies() {
    if (FamiliesListed) return;
    // Set before the fontconfig check, so a failed start leaves an empty list and is not looked at
    // again on each call. AddedStrikes is not cleared here, because nothing could fill it again.
    FamiliesListed = true;
    FamilyList.clear();
    Strikes.clear();
    if (!FcReady) return;
    std::map<String, TFontFamilyInfo> byName;
    // Finds or creates the entry for a name regardless of case. The first spelling met is the one
    // shown, and one monospaced font is enough to mark the family. By name alone, "MS Serif"
    // counts as serif and "MS Sans Serif" does not.
    auto note = [&](const String& name, bool mono) -> TFontFamilyInfo& {
        String lower = Lower(name);
        auto& info = byName[lower];
        if (info.Family.empty()) {
            info.Family = name;
            info.Serif = lower.find("serif") != String::npos && lower.find("sans") == String::npos;
        }
        if (mono) info.FixedPitch = true;
        return info;
    };
    for (bool scalable : {true, false}) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_SCALABLE, scalable ? FcTrue : FcFalse);
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FILE, FC_INDEX, nullptr);
        FcFontSet* set = FcFontList(nullptr, pat, os);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* p = set->fonts[i];
            int spacing = FC_PROPORTIONAL;
            FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
            if (scalable) {
                FcChar8* fam = nullptr;
                // Each of a font's names gets its own entry, so a family can be found under any of
                // them.
                for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &fam) == FcResultMatch; ++k)
                    note(reinterpret_cast<const char*>(fam), spacing >= FC_MONO);
                continue;
            }
            FcChar8* file = nullptr;
            int index = 0;
            FcPatternGetInteger(p, FC_INDEX, 0, &index);
            if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            for (TStrike& st : StrikesOf(Library->Lib, reinterpret_cast<const char*>(file), index))
                Strikes.push_back(std::move(st));
        }
        if (set) FcFontSetDestroy(set);
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    // A family that scales needs none of its bitmaps; a size met twice
    // (fontconfig's and added) counts once.
    std::set<std::tuple<String, int, int>> seen;
    for (const std::vector<TStrike>* list : {&Strikes, &AddedStrikes})
        for (const TStrike& st : *list) {
            auto found = byName.find(Lower(st.Family));
            // An entry without cell heights can only come from the scalable fonts, because a
            // bitmap family gets its first height in the same step that creates it.
            if (found != byName.end() && found->second.CellHeights.empty()) continue;
            if (!seen.insert({st.File, st.Index, st.Strike}).second) continue;
            TFontFamilyInfo& info = note(st.Family, st.Mono);
            info.CellHeights.push_back(st.Cell);
        }
    for (auto& [k, v] : byName) {
        // Several faces of a family, such as regular and bold, can share a height: 16, 13, 16
        // becomes 13, 16.
        std::sort(v.CellHeights.begin(), v.CellHeights.end());
        v.CellHeights.erase(std::unique(v.CellHeights.begin(), v.CellHeights.end()), v.CellHeights.end());
        FamilyList.push_back(v);
    }
}

// Returns the number of faces in the file, or 0 if it cannot be used.
Integer TFontEngine::AddFontFile(const String& path) {
    std::lock_guard lock(impl_->Mutex);
    if (!impl_->FcReady || !impl_->Library->Lib) return 0;
    FT_Face probe = nullptr;
    // Index -1 only asks FreeType what the file holds; num_faces is read and the probe closed.
    if (FT_New_Face(impl_->Library->Lib, path.c_str(), -1, &probe) != 0) return 0;
    Integer faces = static_cast<Integer>(probe->num_faces);
    FT_Done_Face(probe);
    if (faces <= 0) return 0;
    // Bitmap faces are kept here too: the system's fontconfig may be set to
    // reject them, and a program that ships one means to use it.
    std::vector<TStrike> strikes;
    for (int i = 0; i < faces; ++i)
        for (TStrike& st : StrikesOf(impl_->Library->Lib, path, i)) strikes.push_back(std::move(st));
    const bool known = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str()));
    // Fails only when fontconfig refused the file and it has no bitmap sizes either.
    if (!known && strikes.empty()) return 0;
    for (TStrike& st : strikes) impl_->AddedStrikes.push_back(std::move(st));
    // A name that was given a substitute earlier may now be installed, so requests are resolved
    // afresh. Instances can stay, because their key names the file and not the request.
    impl_->Requests.clear();
    impl_->FamiliesListed = false;
    impl_->FamilyList.clear();
    return faces;
}

} // namespace kx::gdi
