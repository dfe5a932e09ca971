// The bases of the skin records: control records, form-object records, the
// nine-part control record and the named areas of the form skin.
#pragma once

#include <type_traits>

#include "platform/rtl/Object.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataAlpha.h"
#include "skindata/SkinDataFields.h"
#include "skindata/SkinDataNinePart.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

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

// What every form object takes from its record as it stands: the record
// and the frame object both hold it, so the object takes it in one
// assignment. The pictures are looked up by index, so they stay outside.
struct TkxSkinObjectLook {
    String IDName;
    String Hint;
    bool RollUp = false;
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

// Base of the form-object records (SKINOBJECTS).
class TkxDataSkinObject : public TObject, public TkxSkinObjectLook {
public:
    explicit TkxDataSkinObject(const String& AIDName) { IDName = AIDName; }
    virtual void LoadFromFile(TCustomIniFile* IniFile);
    virtual void SaveToFile(TCustomIniFile* IniFile);
    // Images built from the skin's pictures once the record is read.
    virtual void InitAlphaImages(const TkxSkinPictureSource* ASkinData) { (void)ASkinData; }
    static const TkxRecordFields<TkxDataSkinObject>& Fields();

    Integer ActivePictureIndex = -1;
    Integer ActiveMaskPictureIndex = -1;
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

// Base of the control records with a nine-part frame: its geometry and
// stretch rules, read and written under their keys.
class TkxDataSkinCustomControl : public TkxRecord<TkxDataSkinCustomControl, TkxDataSkinControl>,
                                 public TkxNinePartGeometry,
                                 public TkxStretchRules {
public:
    using TkxRecord::TkxRecord;
    static const TkxRecordFields<TkxDataSkinCustomControl>& Fields();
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

} // namespace kx
