// Font resolution and rasterisation behind the GDI text calls: a LOGFONT-like
// request becomes a sized FreeType face found through fontconfig, with the
// platform's metrics and a glyph cache.
//
// Rendering is fixed so that the same request gives the same pixels on every
// run: outlines only (embedded bitmaps ignored; a face made only of bitmaps
// draws them as they are, at one of its own sizes), light hinting (vertical only),
// grey anti-aliasing, advances rounded to whole pixels. A request for
// non-antialiased text gets full hinting and bilevel glyphs instead. Text is measured with
// exactly the advances it is drawn with, and no kerning is applied, as GDI does.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Types.h"

namespace kx::gdi {

// The LOGFONT fields that choose a face and its size.
struct TFontRequest {
    String Face;               // as asked; empty = the default face
    Integer Height = 0;        // < 0: em height in pixels; > 0: cell height; 0: the default size
    Integer Width = 0;         // average character width; 0 = natural
    Integer Weight = 0;        // FW_*; 0 = normal
    bool Italic = false;
    Byte CharSet = 1;          // DEFAULT_CHARSET
    Byte PitchAndFamily = 0;
    bool Aliased = false;      // NONANTIALIASED_QUALITY: glyphs of full and empty pixels only
    friend bool operator==(const TFontRequest&, const TFontRequest&) = default;
};

// One coverage bitmap, 8 bits per pixel, rows of Width bytes. Left/Top place the
// top-left pixel relative to the pen position on the baseline (Top grows upward).
struct TGlyph {
    Integer Advance = 0;
    Integer Left = 0;
    Integer Top = 0;
    Integer Width = 0;
    Integer Height = 0;
    std::vector<uint8_t> Bits;
};

struct TFontMetrics {
    Integer Height = 0;            // Ascent + Descent
    Integer Ascent = 0;
    Integer Descent = 0;
    Integer InternalLeading = 0;
    Integer ExternalLeading = 0;
    Integer AveCharWidth = 0;
    Integer MaxCharWidth = 0;
    Integer Weight = 400;          // the weight asked for (FW_NORMAL when unspecified)
    bool Italic = false;
    bool FixedPitch = false;
    Integer UnderlineOffset = 0;   // top of the underline, pixels below the baseline
    Integer UnderlineThickness = 1;
    Integer StrikeOutOffset = 0;   // top of the strike-out line, pixels above the baseline
    Integer StrikeOutThickness = 1;
};

// A face at one size and style. Glyphs stay valid as long as the instance lives.
class TFontInstance {
public:
    ~TFontInstance();
    TFontInstance(const TFontInstance&) = delete;
    TFontInstance& operator=(const TFontInstance&) = delete;

    const TFontMetrics& Metrics() const { return metrics_; }
    const String& Family() const { return family_; }   // the installed family that is used
    const String& FilePath() const { return file_; }
    bool SyntheticBold() const { return synthBold_; }
    bool SyntheticItalic() const { return synthItalic_; }
    bool HasGlyph(char32_t cp);

    // Control characters have no glyph and no width. A character the face
    // lacks comes from another installed face that has it, at the same size.
    const TGlyph& Glyph(char32_t cp);
    Integer Advance(char32_t cp) { return Glyph(cp).Advance; }

private:
    friend class TFontEngine;
    TFontInstance() = default;
    void Render(char32_t cp, TGlyph& g);

    struct FaceRec;
    FaceRec* face_ = nullptr;
    String family_;
    String file_;
    bool synthBold_ = false;
    bool synthItalic_ = false;
    bool aliased_ = false;
    bool bitmap_ = false; // a face of bitmaps at one of its sizes
    double em_ = 0;
    TFontMetrics metrics_;
    std::mutex mutex_;
    std::unordered_map<char32_t, TGlyph> glyphs_;
};

using TFontInstancePtr = std::shared_ptr<TFontInstance>;

struct TFontFamilyInfo {
    String Family;
    bool FixedPitch = false;
    bool Serif = false;
    // A family of bitmaps at fixed sizes: the cell height of each, smallest
    // first. Empty for a family whose outlines scale to any size.
    std::vector<Integer> CellHeights;
};

// The process-wide engine. Resolution of a request is cached, so fontconfig is
// asked once per distinct request.
class TFontEngine {
public:
    static TFontEngine& Instance();
    ~TFontEngine();

    // Never null: a face that cannot be found falls back to the default sans face.
    TFontInstancePtr Resolve(const TFontRequest& request);

    // The installed families, sorted, without duplicates: the scalable ones,
    // and those of bitmaps at fixed sizes that fontconfig lists or that were
    // added by AddFontFile. A request for a bitmap family gets the size
    // nearest to the one asked for (the smaller of two as near).
    std::vector<TFontFamilyInfo> Families();
    // Families that are not installed but that requests commonly name; they
    // resolve to an installed face.
    static const std::vector<String>& AliasedFamilies();

    // Makes a font file known to later resolutions (for tests and applications
    // that ship their fonts). Returns the number of faces added.
    Integer AddFontFile(const String& path);

private:
    friend class TFontInstance;
    TFontEngine();
    TFontInstancePtr Fallback(const TFontInstance& base, char32_t cp);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// UTF-8 helpers shared by the text calls. The code points of s[begin, end),
// decoded as DecodeUTF8 does (never past `end`; U+FFFD a malformed byte).
std::vector<char32_t> DecodeUtf8(const String& s, size_t begin, size_t end);
// The byte length of `count` bytes of `s` (-1 = all), shortened so that it
// never ends inside a code point.
size_t ClampUtf8Count(const String& s, Integer count);

} // namespace kx::gdi
