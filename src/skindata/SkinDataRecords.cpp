/*
 * Maps the basic skin records to ini sections, key by key. Each record class has one table that
 * pairs key names with fields, and loading and saving both go through it, so a key is spelled once
 * for the two directions. Control and object records use the section named by their IDName, while
 * the popup window, hint window, layer frame and colours each have a fixed section, reached
 * through two shared templates. Saving erases the section before writing it. The layer frame also
 * builds alpha images from its picture indexes, so those must be set before the images are made.
 */
#include "skindata/SkinData.h"

namespace kx {

// ---------------------------------------------------------------------------
// Record bases.

const TkxRecordFields<TkxDataSkinControl>& TkxDataSkinControl::Fields() {
    using R = TkxDataSkinControl;
    // A function-local static: the table is built on the first call, under the language's
    // thread-safe initialisation, and later calls return the same object. It holds pointers to
    // members, not values, so one table serves every instance. The index keys pass -1 as their
    // default because 0 can be a real list position.
    static const auto f = TkxRecordFields<R>()
                              .Index("pictureindex", &R::PictureIndex, -1)
                              .Index("maskpictureindex", &R::MaskPictureIndex, -1)
                              .Index("cursorindex", &R::CursorIndex, -1)
                              .Rect("skinrect", &R::SkinRect);
    return f;
}

// Fields() is static, so this call means the table above even when the object is of a derived
// class. A derived record with keys of its own therefore needs its own override to have them read.
// IniFile is dereferenced and must not be null, and IDName must already hold the section name.
void TkxDataSkinControl::LoadFromFile(TCustomIniFile* IniFile) { Fields().Read(*this, *IniFile, IDName); }

void TkxDataSkinControl::SaveToFile(TCustomIniFile* IniFile) {
    // Erasing has to come first: after the write it would delete the keys just stored. It also
    // removes keys left by an earlier save that this one does not write again. Two records with
    // the same IDName share a section, so the one saved last wipes what the other wrote.
    IniFile->EraseSection(IDName);
    Fields().Write(*this, *IniFile, IDName);
}

const TkxRecordFields<TkxDataSkinCustomControl>& TkxDataSkinCustomControl::Fields() {
    using R = TkxDataSkinCustomControl;
    // WriteOrder names six of the eleven keys: the four corner points, clientrect and
    // stretcheffect. The four side stretch flags and stretchtype are not in it. The list repeats
    // the key names as text, so a key renamed in the table must be renamed there as well.
    static const auto f = TkxRecordFields<R>()
                              .Point("lefttoppoint", &R::LTPoint)
                              .Point("righttoppoint", &R::RTPoint)
                              .Point("leftbottompoint", &R::LBPoint)
                              .Point("rightbottompoint", &R::RBPoint)
                              .Rect("clientrect", &R::ClRect)
                              .Bool("leftstretch", &R::LeftStretch)
                              .Bool("topstretch", &R::TopStretch)
                              .Bool("rightstretch", &R::RightStretch)
                              .Bool("bottomstretch", &R::BottomStretch)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Stretch("stretchtype", &R::StretchType)
                              .WriteOrder({"lefttoppoint", "righttoppoint", "leftbottompoint", "rightbottompoint",
                                           "clientrect", "stretcheffect"});
    return f;
}

const TkxRecordFields<TkxDataSkinObject>& TkxDataSkinObject::Fields() {
    using R = TkxDataSkinObject;
    // Object records start a table of their own and share nothing with the control table above,
    // though cursorindex and skinrect occur in both. A change to one of those keys for controls
    // does not reach objects. Picture and mask indexes pass -1 as default, glow offsets 0 and the
    // glow alpha 255.
    static const auto f = TkxRecordFields<R>()
                              .Str("hint", &R::Hint)
                              .Bool("rollup", &R::RollUp)
                              .Index("activepictureindex", &R::ActivePictureIndex, -1)
                              .Index("activemaskpictureindex", &R::ActiveMaskPictureIndex, -1)
                              .Bool("skinrectinapicture", &R::SkinRectInAPicture)
                              .Index("cursorindex", &R::CursorIndex, -1)
                              .Rect("skinrect", &R::SkinRect)
                              .Rect("activeskinrect", &R::ActiveSkinRect)
                              .Rect("inactiveskinrect", &R::InActiveSkinRect)
                              .Bool("morphing", &R::Morphing)
                              .Morph("morphkind", &R::MorphKind)
                              .Index("glowlayerpictureindex", &R::GlowLayerPictureIndex, -1)
                              .Index("glowlayermaskpictureindex", &R::GlowLayerMaskPictureIndex, -1)
                              .Int("glowlayeroffsetx", &R::GlowLayerOffsetX, 0)
                              .Int("glowlayeroffsety", &R::GlowLayerOffsetY, 0)
                              .Alpha("glowlayeralphablendvalue", &R::GlowLayerAlphaBlendValue, 255);
    return f;
}

void TkxDataSkinObject::LoadFromFile(TCustomIniFile* IniFile) { Fields().Read(*this, *IniFile, IDName); }

// Follows the same erase-then-write order as the control record. A derived class whose key set
// differs overrides both this and LoadFromFile, as TkxDataUserObject does.
void TkxDataSkinObject::SaveToFile(TCustomIniFile* IniFile) {
    IniFile->EraseSection(IDName);
    Fields().Write(*this, *IniFile, IDName);
}

// ---------------------------------------------------------------------------
// Fixed records and colours: each erases its section before writing.

namespace {
// R is deduced from the argument's static type, and that type's Fields() picks the table. Passing
// *this from a member function therefore selects the table of the class that defines the function.
template <class R>
void loadFixed(R& Rec, TCustomIniFile* F, const char* Section) {
    R::Fields().Read(Rec, *F, Section);
}
// Touches only the named section, so the fixed records can be saved to one ini file in any order.
// Saving a second record of the same type replaces the first, since both go to the same section.
template <class R>
void saveFixed(const R& Rec, TCustomIniFile* F, const char* Section) {
    F->EraseSection(Section);
    R::Fields().Write(Rec, *F, Section);
}
} // namespace

const TkxRecordFields<TkxDataSkinPopupWindow>& TkxDataSkinPopupWindow::Fields() {
    using R = TkxDataSkinPopupWindow;
    // The corner points and stretch keys are spelled as in the custom control table but listed
    // again here, so a key added there does not appear here. The inner area is itemsrect, not
    // clientrect, and no WriteOrder is given.
    static const auto f = TkxRecordFields<R>()
                              .Index("windowpictureindex", &R::WindowPictureIndex, -1)
                              .Index("maskpictureindex", &R::MaskPictureIndex, -1)
                              .Point("lefttoppoint", &R::LTPoint)
                              .Point("righttoppoint", &R::RTPoint)
                              .Point("leftbottompoint", &R::LBPoint)
                              .Point("rightbottompoint", &R::RBPoint)
                              .Rect("itemsrect", &R::ItemsRect)
                              .Index("cursorindex", &R::CursorIndex, -1)
                              .Color("scrollmarkercolor", &R::ScrollMarkerColor)
                              .Color("scrollmarkeractivecolor", &R::ScrollMarkerActiveColor)
                              .Bool("leftstretch", &R::LeftStretch)
                              .Bool("rightstretch", &R::RightStretch)
                              .Bool("topstretch", &R::TopStretch)
                              .Bool("bottomstretch", &R::BottomStretch)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Stretch("stretchtype", &R::StretchType);
    return f;
}

void TkxDataSkinPopupWindow::LoadFromFile(TCustomIniFile* IniFile) { loadFixed(*this, IniFile, "POPUPWINDOW"); }
void TkxDataSkinPopupWindow::SaveToFile(TCustomIniFile* IniFile) { saveFixed(*this, IniFile, "POPUPWINDOW"); }

const TkxRecordFields<TkxDataSkinHintWindow>& TkxDataSkinHintWindow::Fields() {
    using R = TkxDataSkinHintWindow;
    // Font takes four fields in one call and no key name, so the font key names are set by the
    // table class and not here.
    static const auto f = TkxRecordFields<R>()
                              .Index("windowpictureindex", &R::WindowPictureIndex, -1)
                              .Index("maskpictureindex", &R::MaskPictureIndex, -1)
                              .Point("lefttoppoint", &R::LTPoint)
                              .Point("righttoppoint", &R::RTPoint)
                              .Point("leftbottompoint", &R::LBPoint)
                              .Point("rightbottompoint", &R::RBPoint)
                              .Rect("clientrect", &R::ClRect)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Bool("leftstretch", &R::LeftStretch)
                              .Bool("rightstretch", &R::RightStretch)
                              .Bool("topstretch", &R::TopStretch)
                              .Bool("bottomstretch", &R::BottomStretch)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Stretch("stretchtype", &R::StretchType);
    return f;
}

void TkxDataSkinHintWindow::LoadFromFile(TCustomIniFile* IniFile) { loadFixed(*this, IniFile, "HINTWINDOW"); }
void TkxDataSkinHintWindow::SaveToFile(TCustomIniFile* IniFile) { saveFixed(*this, IniFile, "HINTWINDOW"); }

// Defaulted here and not in the class body, so the code that builds and destroys the members, the
// two alpha images among them, is generated in this file.
TkxDataSkinLayerFrame::TkxDataSkinLayerFrame() = default;
TkxDataSkinLayerFrame::~TkxDataSkinLayerFrame() = default;

const TkxRecordFields<TkxDataSkinLayerFrame>& TkxDataSkinLayerFrame::Fields() {
    using R = TkxDataSkinLayerFrame;
    // Holds two picture and mask pairs, normal and inactive, each with its own alpha value that
    // defaults to 255. The hittest corner points are separate from the plain corner points, so
    // changing one set leaves the other as it was.
    static const auto f = TkxRecordFields<R>()
                              .Index("pictureindex", &R::PictureIndex, -1)
                              .Index("maskpictureindex", &R::MaskPictureIndex, -1)
                              .Index("inactivepictureindex", &R::InActivePictureIndex, -1)
                              .Index("inactivemaskpictureindex", &R::InActiveMaskPictureIndex, -1)
                              .Point("lefttoppoint", &R::LTPoint)
                              .Point("righttoppoint", &R::RTPoint)
                              .Point("leftbottompoint", &R::LBPoint)
                              .Point("rightbottompoint", &R::RBPoint)
                              .Rect("clientrect", &R::ClRect)
                              .Alpha("alphablendvalue", &R::AlphaBlendValue, 255)
                              .Alpha("inactivealphablendvalue", &R::InActiveAlphaBlendValue, 255)
                              .Rect("borderrect", &R::BorderRect)
                              .Bool("hittestenable", &R::HitTestEnable)
                              .Bool("fullborder", &R::FullBorder)
                              .Size("hittestsize", &R::HitTestSize, 0)
                              .Rect("captionrect", &R::CaptionRect)
                              .Point("hittestlefttoppoint", &R::HitTestLTPoint)
                              .Point("hittestrighttoppoint", &R::HitTestRTPoint)
                              .Point("hittestleftbottompoint", &R::HitTestLBPoint)
                              .Point("hittestrightbottompoint", &R::HitTestRBPoint)
                              .Rect("buttonsrect", &R::ButtonsRect)
                              .Rect("sysmenubuttonrect", &R::SysMenuButtonRect)
                              .Bool("fullstretch", &R::FullStretch)
                              .Size("rollupformheight", &R::RollUpFormHeight, 0)
                              .Int("buttonstopoffset", &R::ButtonsTopOffset, 0)
                              .Int("sysbuttontopoffset", &R::SysButtonTopOffset, 0)
                              .Index("blurmaskpictureindex", &R::BlurMaskPictureIndex, -1)
                              .Rect("intersectblurmaskrect", &R::IntersectBlurMaskRect)
                              .Rect("excludeblurmaskrect", &R::ExcludeBlurMaskRect)
                              .Int("leftoffset", &R::LeftOffset, 0)
                              .Int("topoffset", &R::TopOffset, 0)
                              .Int("widthoffset", &R::WidthOffset, 0)
                              .Int("heightoffset", &R::HeightOffset, 0);
    return f;
}

void TkxDataSkinLayerFrame::LoadFromFile(TCustomIniFile* IniFile) { loadFixed(*this, IniFile, "LAYERFRAME"); }
void TkxDataSkinLayerFrame::SaveToFile(TCustomIniFile* IniFile) { saveFixed(*this, IniFile, "LAYERFRAME"); }

// Can be called again after the indexes change: each image is dropped and rebuilt from the current
// values. LoadFromFile does not call this, so images made before a reload still show the old
// indexes.
void TkxDataSkinLayerFrame::InitAlphaImages(const TkxSkinPictureSource* ASkinData) {
    // Dropping the old image before the null test means that a null ASkinData leaves both images
    // empty, not stale. It also means the old and new bitmaps are not held at the same time.
    FSourceBitmap.reset();
    if (ASkinData) FSourceBitmap = CreateAlphaImage(*ASkinData, PictureIndex, MaskPictureIndex);
    FSourceInActiveBitMap.reset();
    if (ASkinData)
        FSourceInActiveBitMap = CreateAlphaImage(*ASkinData, InActivePictureIndex, InActiveMaskPictureIndex);
}

const TkxRecordFields<TkxSkinColors>& TkxSkinColors::Fields() {
    using R = TkxSkinColors;
    // These ten keys match the ten assignments in SetColorsToDefault. A colour added here needs a
    // line there too, or a reset leaves its previous value in place.
    static const auto f = TkxRecordFields<R>()
                              .Color("cbtnface", &R::FcBtnFace)
                              .Color("cbtntext", &R::FcBtnText)
                              .Color("cwindow", &R::FcWindow)
                              .Color("cwindowtext", &R::FcWindowText)
                              .Color("chighlight", &R::FcHighLight)
                              .Color("chighlighttext", &R::FcHighLightText)
                              .Color("cbtnhighlight", &R::FcBtnHighLight)
                              .Color("cbtnshadow", &R::FcBtnShadow)
                              .Color("c3dlight", &R::Fc3DLight)
                              .Color("c3ddkshadow", &R::Fc3DDkShadow);
    return f;
}

void TkxSkinColors::LoadFromFile(TCustomIniFile* IniFile) { loadFixed(*this, IniFile, "SKINCOLORS"); }
void TkxSkinColors::SaveToFile(TCustomIniFile* IniFile) { saveFixed(*this, IniFile, "SKINCOLORS"); }

// Changes only the fields in memory; the SKINCOLORS section keeps its old content until SaveToFile
// is called. Calling it after LoadFromFile discards all the colours that were read.
void TkxSkinColors::SetColorsToDefault() {
    FcBtnFace = clBtnFace;
    FcBtnText = clBtnText;
    FcWindow = clWindow;
    FcWindowText = clWindowText;
    FcHighLight = clHighlight;
    FcHighLightText = clHighlightText;
    FcBtnHighLight = clBtnHighlight;
    FcBtnShadow = clBtnShadow;
    Fc3DLight = cl3DLight;
    Fc3DDkShadow = cl3DDkShadow;
}

} // namespace kx
