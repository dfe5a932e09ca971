// The skin-data component and what a loaded skin holds: the INI value forms,
// the descriptor engine every record reads and writes through, the record
// bases, the fixed records, the skin colours and the resource strings.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataCompressed.h"

namespace kx {

class TkxBitmap;
class TkxSkinData;
class TkxDataSkinLayerFrame;

// ---------------------------------------------------------------------------
// Shared enumerations.

enum TkxStretchType { kxstFull, kxstHorz, kxstVert };
enum TMorphKind { mkDefault, mkGradient, mkLeftGradient, mkRightGradient, mkLeftSlide, mkRightSlide, mkPush };
enum TkxInActiveEffect { ieBrightness, ieDarkness, ieGrayScale, ieNoise, ieSplitBlur, ieInvert };

// The skin-change messages (sent with WParam = the skin data, LParam = 1000).
constexpr UINT WM_BEFORECHANGESKINDATA = 1225;
constexpr UINT WM_CHANGESKINDATA = 1226;
constexpr UINT WM_AFTERCHANGESKINDATA = 1227;
constexpr UINT WM_CHANGERESSTRDATA = 1274;
constexpr UINT WM_CHANGEFORMSKINNABLE = 1294;
constexpr UINT WM_CHANGELAYEREDBORDERS = 1427;
constexpr UINT WM_CHANGEAEROBLUR = 1428;

// ---------------------------------------------------------------------------
// INI value forms of skin files. Word comparisons are case-sensitive.

namespace SkinIni {

// "l,t,r,b" / "x,y": each part keeps only its digits; an empty part or too few
// parts raise EConvertError. A value with too many parts gives 0,0,0,0 / 0,0.
TRect GetRect(const String& S);
TPoint GetPoint(const String& S);
String SetRect(const TRect& R);
String SetPoint(const TPoint& P);

TRect ReadRect(TCustomIniFile& F, const String& Section, const String& Ident);
TPoint ReadPoint(TCustomIniFile& F, const String& Section, const String& Ident);
bool ReadBoolean(TCustomIniFile& F, const String& Section, const String& Ident);
TFontStyles ReadFontStyles(TCustomIniFile& F, const String& Section, const String& Ident);
TAlignment ReadAlignment(TCustomIniFile& F, const String& Section, const String& Ident);
TkxStretchType ReadStretchType(TCustomIniFile& F, const String& Section, const String& Ident);
TMorphKind ReadMorphKind(TCustomIniFile& F, const String& Section, const String& Ident);
TkxInActiveEffect ReadInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident);
// Counted form: K+"count", then "0", "1", ...
void ReadStrings1(TCustomIniFile& F, const String& Section, const String& K, TStrings& List);
// Line form: K+"linecount", then K+"line"+i.
void ReadStrings(TCustomIniFile& F, const String& Section, const String& K, TStrings& List);

void WriteRect(TCustomIniFile& F, const String& Section, const String& Ident, const TRect& R);
void WritePoint(TCustomIniFile& F, const String& Section, const String& Ident, const TPoint& P);
void WriteBoolean(TCustomIniFile& F, const String& Section, const String& Ident, bool Value);
void WriteFontStyles(TCustomIniFile& F, const String& Section, const String& Ident, TFontStyles Value);
void WriteAlignment(TCustomIniFile& F, const String& Section, const String& Ident, TAlignment Value);
void WriteStretchType(TCustomIniFile& F, const String& Section, const String& Ident, TkxStretchType Value);
void WriteMorphKind(TCustomIniFile& F, const String& Section, const String& Ident, TMorphKind Value);
void WriteInActiveEffect(TCustomIniFile& F, const String& Section, const String& Ident, TkxInActiveEffect Value);
void WriteStrings1(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List);
void WriteStrings(TCustomIniFile& F, const String& Section, const String& K, const TStrings& List);

// A word table for an enumeration that one record class uses: Words[i] is
// the word of value i; a missing key reads Default, an unknown word Fallback.
struct TEnumWords {
    std::vector<String> Words;
    Integer Default = 0;
    Integer Fallback = 0;
};
Integer ReadEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W);
void WriteEnum(TCustomIniFile& F, const String& Section, const String& Ident, const TEnumWords& W, Integer Value);

} // namespace SkinIni

// ---------------------------------------------------------------------------
// Descriptor engine. A record class lists its own keys once, in reader order,
// with the value form, the field and the default a missing key reads:
//
//   const TkxRecordFields<TkxDataSkinPanelControl>& TkxDataSkinPanelControl::Fields() {
//       using R = TkxDataSkinPanelControl;
//       static const auto f = TkxRecordFields<R>()
//           .Int("bgpictureindex", &R::BGPictureIndex, -1)
//           .Rect("captionrect", &R::CaptionRect)
//           .Align("alignment", &R::Alignment)
//           .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
//           .WriteOrder({...})                 // only where the writer differs
//           .AfterRead([](R& r) { ... });      // values derived after reading
//       return f;
//   }
//
// and derives from TkxRecord<Self, Base>, which reads and writes the base's
// keys first. Fields() is found by name in the class itself.

template <class R>
class TkxRecordFields {
public:
    using TReader = std::function<void(R&, TCustomIniFile&, const String&)>;
    using TWriter = std::function<void(const R&, TCustomIniFile&, const String&)>;
    using THook = std::function<void(R&)>;

    TkxRecordFields& Int(const String& Key, Integer R::*M, Integer Default = 0) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = f.ReadInteger(s, Key, Default); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { f.WriteInteger(s, Key, r.*M); });
    }
    // Colours are integers: 0x00BBGGRR or a system colour.
    TkxRecordFields& Color(const String& Key, TColor R::*M, TColor Default = 0) { return Int(Key, M, Default); }
    TkxRecordFields& Bool(const String& Key, bool R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadBoolean(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WriteBoolean(f, s, Key, r.*M); });
    }
    TkxRecordFields& Str(const String& Key, String R::*M, const char* Default = "") {
        String def = Default;
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = f.ReadString(s, Key, def); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { f.WriteString(s, Key, r.*M); });
    }
    TkxRecordFields& Rect(const String& Key, TRect R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadRect(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WriteRect(f, s, Key, r.*M); });
    }
    TkxRecordFields& Point(const String& Key, TPoint R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadPoint(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) { SkinIni::WritePoint(f, s, Key, r.*M); });
    }
    TkxRecordFields& Styles(const String& Key, TFontStyles R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadFontStyles(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteFontStyles(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Align(const String& Key, TAlignment R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadAlignment(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteAlignment(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Stretch(const String& Key, TkxStretchType R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadStretchType(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteStretchType(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& Morph(const String& Key, TMorphKind R::*M) {
        return add(Key, [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadMorphKind(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteMorphKind(f, s, Key, r.*M);
                   });
    }
    TkxRecordFields& InActiveEffect(const String& Key, TkxInActiveEffect R::*M) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) { r.*M = SkinIni::ReadInActiveEffect(f, s, Key); },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteInActiveEffect(f, s, Key, r.*M);
                   });
    }
    // The four keys of a record's font, in this order: "fontname" (default
    // Tahoma), "fontheight" (13), "fontstyle" and "fontcolor" (0).
    TkxRecordFields& Font(String R::*Name, Integer R::*Height, TFontStyles R::*Style, TColor R::*Color) {
        return Str("fontname", Name, "Tahoma")
            .Int("fontheight", Height, 13)
            .Styles("fontstyle", Style)
            .Color("fontcolor", Color);
    }
    // An enumeration of one record class, by its own word table.
    template <class E>
    TkxRecordFields& Enum(const String& Key, E R::*M, SkinIni::TEnumWords Words) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) {
                       r.*M = static_cast<E>(SkinIni::ReadEnum(f, s, Key, Words));
                   },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       SkinIni::WriteEnum(f, s, Key, Words, static_cast<Integer>(r.*M));
                   });
    }
    // A string list the record owns (line form); read lines are appended.
    TkxRecordFields& Lines(const String& Key, std::unique_ptr<TStringList> R::*M) {
        return add(Key,
                   [=](R& r, TCustomIniFile& f, const String& s) {
                       if (!(r.*M)) r.*M = std::make_unique<TStringList>();
                       SkinIni::ReadStrings(f, s, Key, *(r.*M));
                   },
                   [=](const R& r, TCustomIniFile& f, const String& s) {
                       TStringList none;
                       SkinIni::WriteStrings(f, s, Key, r.*M ? static_cast<const TStrings&>(*(r.*M)) : none);
                   });
    }
    // Anything else: a reader and a writer of its own under one key.
    TkxRecordFields& Custom(const String& Key, TReader Read, TWriter Write) { return add(Key, std::move(Read), std::move(Write)); }

    // Keys in the order the writer writes them; keys not named follow in reader order.
    TkxRecordFields& WriteOrder(std::initializer_list<const char*> Keys) {
        writeOrder_.clear();
        for (const char* k : Keys) {
            Integer i = indexOf(k);
            if (i < 0) throw EListError(String("unknown key in write order: ") + k);
            writeOrder_.push_back(i);
        }
        return *this;
    }
    // Runs once this class's keys are read (before a derived class reads its own).
    TkxRecordFields& AfterRead(THook Hook) {
        afterRead_ = std::move(Hook);
        return *this;
    }

    void Read(R& Rec, TCustomIniFile& F, const String& Section) const {
        for (const auto& e : entries_) e.Read(Rec, F, Section);
        if (afterRead_) afterRead_(Rec);
    }
    void Write(const R& Rec, TCustomIniFile& F, const String& Section) const {
        std::vector<bool> done(entries_.size(), false);
        for (Integer i : writeOrder_) {
            entries_[static_cast<size_t>(i)].Write(Rec, F, Section);
            done[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!done[i]) entries_[i].Write(Rec, F, Section);
    }

    Integer Count() const { return static_cast<Integer>(entries_.size()); }
    const String& Key(Integer Index) const { return entries_.at(static_cast<size_t>(Index)).Key; }
    // The keys in the order Write writes them.
    std::vector<String> WriteKeys() const {
        std::vector<String> keys;
        std::vector<bool> done(entries_.size(), false);
        for (Integer i : writeOrder_) {
            keys.push_back(entries_[static_cast<size_t>(i)].Key);
            done[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!done[i]) keys.push_back(entries_[i].Key);
        return keys;
    }

private:
    struct Entry {
        String Key;
        TReader Read;
        TWriter Write;
    };
    TkxRecordFields& add(const String& Key, TReader Read, TWriter Write) {
        entries_.push_back(Entry{Key, std::move(Read), std::move(Write)});
        return *this;
    }
    Integer indexOf(const char* Key) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].Key == Key) return static_cast<Integer>(i);
        return -1;
    }
    std::vector<Entry> entries_;
    std::vector<Integer> writeOrder_;
    THook afterRead_;
};

// What a record may use of the skin that reads it: the additional pictures
// (every picture index of a record is a position among them) and the
// layer-frame record. TkxSkinData is one; tests may offer another.
class TkxSkinPictureSource {
public:
    virtual ~TkxSkinPictureSource() = default;
    virtual Integer ActivePictureCount() const = 0;
    // Null for an index outside 0 .. count - 1.
    virtual TBitmap* ActivePicture(Integer Index) const = 0;
    virtual const TkxDataSkinLayerFrame& LayerFrameRecord() const = 0;
};

struct TkxBitmapDeleter {
    void operator()(TkxBitmap* B) const;
};
using TkxAlphaImage = std::unique_ptr<TkxBitmap, TkxBitmapDeleter>;

// A 32-bit image of a picture whose alpha is the grey level of a mask (white
// opaque), alpha blending switched on when some alpha lies strictly between
// 0 and 255. Null when either index lies outside the source's pictures.
TkxAlphaImage CreateAlphaImage(const TkxSkinPictureSource& ASkinData, Integer PictureIndex, Integer MaskIndex);

// ---------------------------------------------------------------------------
// Record bases.

// Base of the control records (SKINCONTROLS).
class TkxDataSkinControl : public TObject {
public:
    explicit TkxDataSkinControl(const String& AIDName) : IDName(AIDName) {}
    // Reads the section IDName; a missing key gives the reader default.
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    // Erases the section IDName and writes every key of the class.
    virtual void SaveToFile(TCustomIniFile* IniFile);
    static const TkxRecordFields<TkxDataSkinControl>& Fields();

    String IDName;
    Integer PictureIndex = -1;
    Integer MaskPictureIndex = -1;
    Integer CursorIndex = -1;
    TRect SkinRect{};
};

// Base of the form-object records (SKINOBJECTS).
class TkxDataSkinObject : public TObject {
public:
    explicit TkxDataSkinObject(const String& AIDName) : IDName(AIDName) {}
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    virtual void SaveToFile(TCustomIniFile* IniFile);
    // Images built from the skin's pictures once the record is read.
    virtual void InitAlphaImages(const TkxSkinPictureSource* ASkinData) { (void)ASkinData; }
    static const TkxRecordFields<TkxDataSkinObject>& Fields();

    String IDName;
    String Hint;
    bool RollUp = false;
    Integer ActivePictureIndex = -1;
    Integer ActiveMaskPictureIndex = -1;
    bool SkinRectInAPicture = false;
    Integer CursorIndex = -1;
    TRect SkinRect{};
    TRect ActiveSkinRect{};
    TRect InActiveSkinRect{};
    bool Morphing = false;
    TMorphKind MorphKind = mkDefault;
    Integer GlowLayerPictureIndex = -1;
    Integer GlowLayerMaskPictureIndex = -1;
    Integer GlowLayerOffsetX = 0;
    Integer GlowLayerOffsetY = 0;
    Integer GlowLayerAlphaBlendValue = 255;
};

// A record class whose reader and writer run its base's first, then its own
// table (Self::Fields()).
template <class Self, class Base>
class TkxRecord : public Base {
public:
    using Base::Base;
    ~TkxRecord() override {
        // A class that forgets its own table would read its base's twice.
        static_assert(std::is_same_v<decltype(Self::Fields()), const TkxRecordFields<Self>&>,
                      "a record class declares static const TkxRecordFields<Self>& Fields()");
    }
    void LoadFromFile(TCustomIniFile* IniFile) override {
        Base::LoadFromFile(IniFile);
        Self::Fields().Read(static_cast<Self&>(*this), *IniFile, this->IDName);
    }
    void SaveToFile(TCustomIniFile* IniFile) override {
        Base::SaveToFile(IniFile);
        Self::Fields().Write(static_cast<const Self&>(*this), *IniFile, this->IDName);
    }
};

// Base of the control records with a nine-part frame.
class TkxDataSkinCustomControl : public TkxRecord<TkxDataSkinCustomControl, TkxDataSkinControl> {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCustomControl>& Fields();

    TPoint LTPoint{};
    TPoint RTPoint{};
    TPoint LBPoint{};
    TPoint RBPoint{};
    TRect ClRect{};
    bool LeftStretch = false;
    bool TopStretch = false;
    bool RightStretch = false;
    bool BottomStretch = false;
    bool StretchEffect = false;
    TkxStretchType StretchType = kxstFull;
};

// A named rectangle of the form skin (section SKINAREAS).
class TkxDataSkinArea : public TObject {
public:
    TkxDataSkinArea(const String& AIDName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft, bool AAnchorTop,
                    bool AAnchorRight, bool AAnchorBottom)
        : IDName(AIDName), AreaRect(ARect), UseAnchors(AUseAnchors), AnchorLeft(AAnchorLeft), AnchorTop(AAnchorTop),
          AnchorRight(AAnchorRight), AnchorBottom(AAnchorBottom) {}

    String IDName;
    TRect AreaRect{};
    bool UseAnchors = false;
    bool AnchorLeft = false;
    bool AnchorTop = false;
    bool AnchorRight = false;
    bool AnchorBottom = false;
};

// ---------------------------------------------------------------------------
// Type words of SKINCONTROLS and SKINOBJECTS.

template <class Base>
class TkxRecordRegistry {
public:
    using TFactory = std::function<std::unique_ptr<Base>(const String& IDName)>;
    using TFontChanger = std::function<void(Base&, const String& FontName, Integer HeightCorrection)>;

    template <class T>
    void Register(const String& Word) {
        Entry e;
        e.Word = Word;
        e.Type = &typeid(T);
        e.Create = [](const String& n) -> std::unique_ptr<Base> { return std::make_unique<T>(n); };
        e.IsA = [](const Base* r) { return dynamic_cast<const T*>(r) != nullptr; };
        entries_.push_back(std::move(e));
        rank();
    }
    // GlobalChangeFont sets FontName and adds to FontHeight (each pair given)
    // of records of class T and its descendants.
    template <class T>
    void ChangesFont(std::initializer_list<std::pair<String T::*, Integer T::*>> Pairs) {
        std::vector<std::pair<String T::*, Integer T::*>> pairs(Pairs);
        fonts_.push_back(Font{[](const Base* r) { return dynamic_cast<const T*>(r) != nullptr; },
                              [pairs](Base& r, const String& name, Integer dh) {
                                  T& t = dynamic_cast<T&>(r);
                                  for (auto [n, h] : pairs) {
                                      t.*n = name;
                                      t.*h += dh;
                                  }
                              }});
    }
    // Null for a word not in the table (exact, case-sensitive).
    std::unique_ptr<Base> Create(const String& Word, const String& IDName) const {
        for (const auto& e : entries_)
            if (e.Word == Word) return e.Create(IDName);
        return nullptr;
    }
    // The word of the most derived registered class the record belongs to;
    // empty when it belongs to none.
    String WordOf(const Base& Rec) const {
        const Entry* best = nullptr;
        for (const auto& e : entries_)
            if (e.IsA(&Rec) && (!best || e.Rank > best->Rank)) best = &e;
        return best ? best->Word : String();
    }
    // The first kind in ChangesFont order that the record belongs to decides.
    bool ChangeFont(Base& Rec, const String& FontName, Integer HeightCorrection) const {
        for (const auto& f : fonts_)
            if (f.IsA(&Rec)) {
                f.Change(Rec, FontName, HeightCorrection);
                return true;
            }
        return false;
    }
    bool Contains(const String& Word) const {
        for (const auto& e : entries_)
            if (e.Word == Word) return true;
        return false;
    }

private:
    struct Entry {
        String Word;
        const std::type_info* Type = nullptr;
        std::function<std::unique_ptr<Base>(const String&)> Create;
        std::function<bool(const Base*)> IsA;
        Integer Rank = 0;
    };
    struct Font {
        std::function<bool(const Base*)> IsA;
        TFontChanger Change;
    };
    // Rank = how many registered classes a class belongs to, so that a
    // derived class always outranks its bases.
    void rank() {
        for (auto& e : entries_) {
            std::unique_ptr<Base> probe = e.Create(String());
            e.Rank = 0;
            for (const auto& o : entries_)
                if (o.IsA(probe.get())) ++e.Rank;
        }
    }
    std::vector<Entry> entries_;
    std::vector<Font> fonts_;
};

// The tables the INI reader and writer use; record classes are added in
// SkinDataRegistry.cpp (one line each).
TkxRecordRegistry<TkxDataSkinControl>& ControlRecordClasses();
TkxRecordRegistry<TkxDataSkinObject>& ObjectRecordClasses();

// ---------------------------------------------------------------------------
// Fixed records and skin colours.

class TkxDataSkinPopupWindow : public TObject {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    static const TkxRecordFields<TkxDataSkinPopupWindow>& Fields();

    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    TRect ItemsRect{};
    Integer CursorIndex = -1;
    TColor ScrollMarkerColor = 0;
    TColor ScrollMarkerActiveColor = 0;
    bool LeftStretch = false, RightStretch = false, TopStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TkxStretchType StretchType = kxstFull;
};

class TkxDataSkinHintWindow : public TObject {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    static const TkxRecordFields<TkxDataSkinHintWindow>& Fields();

    Integer WindowPictureIndex = -1;
    Integer MaskPictureIndex = -1;
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    TRect ClRect{};
    String FontName = "Tahoma";
    Integer FontHeight = 12;
    TFontStyles FontStyle;
    TColor FontColor = 0;
    bool LeftStretch = false, RightStretch = false, TopStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TkxStretchType StretchType = kxstFull;
};

class TkxDataSkinLayerFrame : public TObject {
public:
    TkxDataSkinLayerFrame();
    ~TkxDataSkinLayerFrame() override;
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    // Rebuilds both images from the source's pictures (none without a mask).
    void InitAlphaImages(const TkxSkinPictureSource* ASkinData);
    static const TkxRecordFields<TkxDataSkinLayerFrame>& Fields();

    Integer PictureIndex = -1;
    Integer MaskPictureIndex = -1;
    Integer InActivePictureIndex = -1;
    Integer InActiveMaskPictureIndex = -1;
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    TRect ClRect{};
    Integer AlphaBlendValue = 255;
    Integer InActiveAlphaBlendValue = 255;
    TRect BorderRect{};
    bool HitTestEnable = false;
    bool FullBorder = false;
    Integer HitTestSize = 0;
    TRect CaptionRect{};
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    TRect ButtonsRect{};
    TRect SysMenuButtonRect{};
    bool FullStretch = false;
    Integer RollUpFormHeight = 0;
    Integer ButtonsTopOffset = 0;
    Integer SysButtonTopOffset = 0;
    Integer BlurMaskPictureIndex = -1;
    TRect IntersectBlurMaskRect{};
    TRect ExcludeBlurMaskRect{};
    Integer LeftOffset = 0, TopOffset = 0, WidthOffset = 0, HeightOffset = 0;
    TkxAlphaImage FSourceBitmap;
    TkxAlphaImage FSourceInActiveBitMap;
};

class TkxSkinColors : public TObject {
public:
    void LoadFromFile(TCustomIniFile* IniFile);
    void SaveToFile(TCustomIniFile* IniFile);
    void SetColorsToDefault();
    static const TkxRecordFields<TkxSkinColors>& Fields();

    TColor FcBtnFace = 0;
    TColor FcBtnText = 0;
    TColor FcWindow = 0;
    TColor FcWindowText = 0;
    TColor FcHighLight = 0;
    TColor FcHighLightText = 0;
    TColor FcBtnHighLight = 0;
    TColor FcBtnShadow = 0;
    TColor Fc3DLight = 0;
    TColor Fc3DDkShadow = 0;
};

// ---------------------------------------------------------------------------
// Resource strings.

class TkxResourceStrData : public TComponent {
public:
    explicit TkxResourceStrData(TComponent* AOwner);
    ~TkxResourceStrData() override;

    // Appends the default lines.
    void Init();
    // The text after the first "=" of the first line whose name matches
    // without regard to case; empty when none does.
    String GetResStr(const String& ResName) const;

    TStrings* ResStrings() const { return FResStrs.get(); }
    void SetResStrings(TStrings* Value);
    TFontCharset CharSet() const { return FCharSet; }
    void SetCharSet(TFontCharset Value) { FCharSet = Value; }

    std::unique_ptr<TStringList> FResStrs;

private:
    TFontCharset FCharSet = 1;
};

// The default lines, in order (131 of them).
const std::vector<String>& DefaultResStrLines();

// ---------------------------------------------------------------------------
// The skin-data component.

class TkxSkinData : public TComponent, public TkxSkinPictureSource {
public:
    explicit TkxSkinData(TComponent* AOwner);
    ~TkxSkinData() override;

    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    void SaveToCustomIniFile(TCustomIniFile* F);
    void StoreToDisk(const String& AFileName);
    void ClearSkin();
    void ClearAll();
    void ClearObjects();

    // Applies the decompressed layout of a compressed skin (its version,
    // main pictures, additional pictures and INI text, from the stream's
    // start) as a load does. The stored-skin classes call it.
    void LoadFromDecompressedStream(TStream& Stream);

    // Compressed skins (a stored skin, a compressed file, an item of a skin list).
    void LoadCompressedStoredSkin(TkxCompressedStoredSkin* AStoredSkin);
    void LoadFromCompressedFile(const String& FileName);
    void SaveToCompressedFile(const String& FileName);

    Integer GetControlIndex(const String& AIDName) const;
    Integer GetIndex(const String& AIDName) const;
    Integer GetAreaIndex(const String& AIDName) const;
    void GlobalChangeFont(const String& ANewFontName, Integer AFontHeightCorrection);
    void SendSkinDataMessage(UINT M);
    void AddBitMap(const String& FileName);
    // Raises EListError for an index out of range.
    void DeleteBitMap(Integer Index);
    void AddSkinArea(const String& AName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft, bool AAnchorTop,
                     bool AAnchorRight, bool AAnchorBottom);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // TkxSkinPictureSource
    Integer ActivePictureCount() const override { return static_cast<Integer>(FActivePictures.size()); }
    TBitmap* ActivePicture(Integer Index) const override;
    const TkxDataSkinLayerFrame& LayerFrameRecord() const override { return *LayerFrame; }

    // Published.
    bool DlgTreeViewDrawSkin() const { return FDlgTreeViewDrawSkin; }
    void SetDlgTreeViewDrawSkin(bool Value) { FDlgTreeViewDrawSkin = Value; }
    String DlgTreeViewItemSkinDataName() const { return FDlgTreeViewItemSkinDataName; }
    void SetDlgTreeViewItemSkinDataName(String Value) { FDlgTreeViewItemSkinDataName = std::move(Value); }
    bool DlgListViewDrawSkin() const { return FDlgListViewDrawSkin; }
    void SetDlgListViewDrawSkin(bool Value) { FDlgListViewDrawSkin = Value; }
    String DlgListViewItemSkinDataName() const { return FDlgListViewItemSkinDataName; }
    void SetDlgListViewItemSkinDataName(String Value) { FDlgListViewItemSkinDataName = std::move(Value); }
    bool AnimationForAllWindows() const { return FAnimationForAllWindows; }
    void SetAnimationForAllWindows(bool Value) { FAnimationForAllWindows = Value; }
    bool ShowLayeredBorders() const { return FShowLayeredBorders; }
    void SetShowLayeredBorders(bool Value);
    bool SkinnableForm() const { return FSkinnableForm; }
    void SetSkinnableForm(bool Value);
    bool EnableSkinEffects() const { return FEnableSkinEffects; }
    void SetEnableSkinEffects(bool Value) { FEnableSkinEffects = Value; }
    bool AeroBlurEnabled() const { return FAeroBlurEnabled; }
    void SetAeroBlurEnabled(bool Value);
    bool ShowButtonGlowFrames() const { return FShowButtonGlowFrames; }
    void SetShowButtonGlowFrames(bool Value) { FShowButtonGlowFrames = Value; }
    bool ShowCaptionButtonGlowFrames() const { return FShowCaptionButtonGlowFrames; }
    void SetShowCaptionButtonGlowFrames(bool Value) { FShowCaptionButtonGlowFrames = Value; }
    TkxResourceStrData* ResourceStrData() const { return FResourceStrData; }
    void SetResourceStrData(TkxResourceStrData* Value);
    TkxCompressedStoredSkin* CompressedStoredSkin() const { return FCompressedStoredSkin; }
    void SetCompressedStoredSkin(TkxCompressedStoredSkin* Value);
    TkxCompressedSkinList* SkinList() const { return FCompressedSkinList; }
    void SetSkinList(TkxCompressedSkinList* Value);
    Integer SkinIndex() const { return FCompressedSkinIndex; }
    void SetSkinIndex(Integer Value);
    TNotifyEvent OnLoadData;

    // Public state.
    bool Empty = true;
    bool ChangeSkinDataProcess = false;
    bool BuildMode = false;
    std::vector<std::unique_ptr<TkxDataSkinControl>> CtrlList;
    std::vector<std::unique_ptr<TkxDataSkinObject>> ObjectList;
    std::vector<std::unique_ptr<TkxDataSkinArea>> AreaList;
    std::unique_ptr<TkxDataSkinPopupWindow> PopupWindow;
    std::unique_ptr<TkxDataSkinLayerFrame> LayerFrame;
    std::unique_ptr<TkxDataSkinHintWindow> HintWindow;
    std::unique_ptr<TkxSkinColors> FSkinColors;

    std::unique_ptr<TBitmap> FPicture, FInActivePicture, FMask, FRollUpPicture, FRollUpMask;
    String FPictureName, FInActivePictureName, FMaskName, FRollUpPictureName, FRollUpMaskName;
    std::vector<std::unique_ptr<TBitmap>> FActivePictures;
    std::unique_ptr<TStringList> FActivePicturesNames;
    std::unique_ptr<TStringList> FCursorsNames;
    Integer StartCursorIndex = 1;
    Integer CursorIndex = -1;
    String SkinName, SkinAuthor, AuthorURL, AuthorEmail, SkinComments;

    // Frame geometry (FORMINFO).
    TPoint LTPoint{}, RTPoint{}, LBPoint{}, RBPoint{};
    TRect ClRect{};
    Integer BGPictureIndex = -1;
    Integer MDIBGPictureIndex = -1;
    TRect MaskRectArea{};
    bool LeftStretch = false, RightStretch = false, TopStretch = false, BottomStretch = false;
    bool StretchEffect = false;
    TkxStretchType StretchType = kxstFull;
    bool MDIBGStretchEffect = false;
    TkxStretchType MDIBGStretchType = kxstFull;
    TRect ButtonsRect{};
    TRect CaptionRect{};
    Integer ButtonsOffset = 0;
    bool CapButtonsInLeft = false;
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    TPoint RollUpLeftPoint{}, RollUpRightPoint{};
    TRect MainMenuRect{};
    TRect IconRect{};
    bool MainMenuPopupUp = false;
    Integer BorderW = 0;
    bool AutoRenderingInActiveImage = false;
    TkxInActiveEffect InActiveEffect = ieBrightness;
    Integer FormMinWidth = 0;
    Integer FormMinHeight = 0;
    TRect SizeGripArea{};
    String StatusBarName;
    bool MDITabsTransparent = false;
    bool MainMenuBarTransparent = false;

    // The FORMINFO keys in write order, with the clamps applied after reading.
    static const TkxRecordFields<TkxSkinData>& FormInfoFields();

protected:
    void ReadFormInfo(TCustomIniFile& F);
    void ReadAreas(TCustomIniFile& F);
    void ReadObjects(TCustomIniFile& F);
    void ReadCtrls(TCustomIniFile& F);
    void WriteAreas(TCustomIniFile& F);
    void WriteObjects(TCustomIniFile& F);
    void WriteCtrls(TCustomIniFile& F);

private:
    void readVersion(TCustomIniFile& F);
    void readPictureNames(TCustomIniFile& F);
    void readRecords(TCustomIniFile& F);
    void readCursors(TCustomIniFile& F, const String& Folder);
    void loadPicture(TBitmap& B, const String& Folder, const String& Name);
    void finishLoad(bool Loaded);
    void setLayeredBordersLike(bool& Field, bool Value, UINT Msg);

    bool FDlgTreeViewDrawSkin = true;
    String FDlgTreeViewItemSkinDataName = "listbox";
    bool FDlgListViewDrawSkin = true;
    String FDlgListViewItemSkinDataName = "listbox";
    bool FAnimationForAllWindows = false;
    bool FShowLayeredBorders = true;
    bool FSkinnableForm = true;
    bool FEnableSkinEffects = true;
    bool FAeroBlurEnabled = true;
    bool FShowButtonGlowFrames = true;
    bool FShowCaptionButtonGlowFrames = true;
    TkxResourceStrData* FResourceStrData = nullptr;
    TkxCompressedStoredSkin* FCompressedStoredSkin = nullptr;
    TkxCompressedSkinList* FCompressedSkinList = nullptr;
    Integer FCompressedSkinIndex = 0;
    TkxCompressedSkinLinks FCompressedLinks{this};
    friend class TkxCompressedSkinLinks;
};

// The skin test: all of VERSION, PICTURES, FORMINFO, SKINOBJECTS and
// SKINCONTROLS hold at least one key.
bool IsSkinIniFile(TCustomIniFile& F);

// True when a picture or cursor name stays inside the skin's folder: not
// absolute and without a ".." component.
bool IsSafeSkinFileName(const String& Name);

} // namespace kx

#include "skindata/SkinDataRecordsAll.h"
