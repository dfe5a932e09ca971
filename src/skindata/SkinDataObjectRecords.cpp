/*
 * Maps the form-object records of a skin to the keys of an ini section, and cuts the buttons'
 * alpha images out of the skin's pictures. A table returned by Fields() pairs keys with members
 * and defaults; it is built on the first call and shared by the objects of its class. AfterRead
 * steps then settle values that depend on other keys. Once a record is read, InitAlphaImages turns
 * its rectangles and picture indexes into bitmaps. The key strings are the file format: respelling
 * one makes existing skins fall back to its default.
 */
#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "platform/gdi/Gdi.h"
#include "skindata/SkinDataFixedRecords.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// One list serves both the standard button and the animation tables, so the two accept the same
// command words. Being a function static, it lives to the end of the program, which keeps the
// returned reference valid.
const SkinIni::TEnumWords& StdCommandWords() {
    static const SkinIni::TEnumWords w{
        {"cmclose", "cmmaximize", "cmminimize", "cmsysmenu", "cmdefault", "cmrollup", "cmminimizetotray"},
        cmDefault,
        cmMinimizeToTray};
    return w;
}

// Finds the hint for the restored state of a button. A hint given by the skin wins; otherwise the
// hint text and the command have to agree. With RestoreHint empty, "Maximize" and cmMaximize give
// "Restore", while "Maximize" with cmClose, or a hint in another language, gives an empty string.
String DeriveRestoreHint(const String& RestoreHint, const String& Hint, TStdCommand Command) {
    if (!RestoreHint.empty()) return RestoreHint;
    if ((Hint == "Maximize" && Command == cmMaximize) || (Hint == "Minimize" && Command == cmMinimize) ||
        ((Hint == "RollUp" || Hint == "Roll Up") && Command == cmRollUp))
        return "Restore";
    // RestoreHint is known to be empty here, so the caller gets no hint rather than a guessed one.
    return RestoreHint;
}

namespace {

// A zero or negative extent in either direction counts as empty, inverted rectangles included:
// {10, 10, 10, 30} is 20 high but 0 wide, so it is empty. Image building and the menu item
// fallbacks both rely on this.
bool isEmptyRect(const TRect& R) {
    return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0;
}

const SkinIni::TEnumWords& gaugeKindWords() {
    static const SkinIni::TEnumWords w{{"gkhorizontal", "gkvertical"}, gkHorizontal, gkVertical};
    return w;
}

} // namespace

// ---------------------------------------------------------------------------
// Buttons and their alpha images.

const TkxRecordFields<TkxDataSkinButton>& TkxDataSkinButton::Fields() {
    using R = TkxDataSkinButton;
    // The mask indexes default to -1, which InitAlphaImage takes as a request for no mask, so a
    // record without these keys still gets images, fully opaque ones.
    static const auto f = TkxRecordFields<R>()
                              .Rect("downrect", &R::DownRect)
                              .Rect("disableskinrsect", &R::DisableSkinRect)
                              .Int("groupindex", &R::GroupIndex, -1)
                              .Index("alphamaskpictureindex", &R::AlphaMaskPictureIndex, -1)
                              .Index("alphamaskactivepictureindex", &R::AlphaMaskActivePictureIndex, -1)
                              .Index("alphamaskinactivepictureindex", &R::AlphaMaskInActivePictureIndex, -1);
    return f;
}

// Copies ARect from the picture at ActivePictureIndex into a new bitmap and gives it alpha, from a
// mask picture or as a constant. The work is done on a local bitmap that moves into AImage only
// when complete, so AImage ends up either finished or empty. The looks of a button share that one
// picture; only the rectangle and the mask differ between calls.
void TkxDataSkinButton::InitAlphaImage(const TkxSkinPictureSource* ASkinData, TkxAlphaImage& AImage,
                                       const TRect& ARect, Integer AMaskPictureIndex) {
    // Reset ahead of the tests, so that an early return cannot leave the image of an earlier skin
    // in place.
    AImage.reset();
    if (!ASkinData || isEmptyRect(ARect)) return;
    TBitmap* picture = ASkinData->ActivePicture(ActivePictureIndex);
    if (!picture || picture->Empty()) return;
    // A mask index below -1 names no picture at all: no image rather than a read before the list.
    if (AMaskPictureIndex < -1) return;
    // An index for which no picture comes back ends like -1 does, in the opaque branch further
    // down.
    TBitmap* mask = AMaskPictureIndex == -1 ? nullptr : ASkinData->ActivePicture(AMaskPictureIndex);
    // The image keeps the rectangle's size where it runs past its picture:
    // the part the picture holds is copied, the rest stays as a new bitmap
    // is. Only a size no bitmap can have is refused.
    const Integer w = ARect.Right - ARect.Left, h = ARect.Bottom - ARect.Top;
    TkxAlphaImage image(new TkxBitmap);
    try {
        image->SetSize(w, h);
    } catch (const Exception&) {
        // A refused size leaves AImage empty instead of passing the exception on to the code that
        // initialises the record.
        return;
    }
    // The part of ARect that lies inside the picture. For a picture 100 x 50 and ARect {90, 0,
    // 110, 20}, held is {90, 0, 100, 20}, so 10 x 20 pixels go to the left half of a 20 x 20
    // image. With ARect.Left at -5, held starts at 0 and the copy lands at x = 5, which keeps the
    // pixels in position.
    const TRect held{std::max(ARect.Left, 0), std::max(ARect.Top, 0), std::min(ARect.Right, picture->Width()),
                     std::min(ARect.Bottom, picture->Height())};
    // A rectangle wholly beside the picture gives a negative extent: Left 120 against a picture
    // 100 wide makes -20. Nothing is copied then, but the image is still kept at its full size.
    if (!isEmptyRect(held))
        BitBlt(image->DC(), held.Left - ARect.Left, held.Top - ARect.Top, held.Right - held.Left,
               held.Bottom - held.Top, picture->Canvas()->Handle(), held.Left, held.Top, SRCCOPY);
    if (!mask || mask->Empty()) {
        // 255 is full opacity. Blending is switched on all the same, so that an unmasked look
        // carries alpha settings as a constant.
        image->SetAlphaBlend(true);
        image->SetAlpha(255);
        AImage = std::move(image);
        return;
    }
    // A working copy of the mask at the image's own size, so that image and mask pixels correspond
    // one to one. It is needed only until the alpha has been made and goes away with this call.
    TkxBitmap maskImage;
    try {
        maskImage.SetSize(w, h);
    } catch (const Exception&) {
        return;
    }
    // The mask is read from its own top left corner, not from ARect's position, so a mask picture
    // has to hold just the one look. The smaller of the two sizes limits the copy: a 16 x 16 mask
    // for a 20 x 20 image covers the top left 16 x 16 and leaves the rest of maskImage as created.
    BitBlt(maskImage.DC(), 0, 0, std::min(w, mask->Width()), std::min(h, mask->Height()), mask->Canvas()->Handle(), 0,
           0, SRCCOPY);
    CreateAlphaByMask2(image.get(), &maskImage);
    AImage = std::move(image);
}

// Decides for the plain and the standard button whether alpha images are kept at all. No skin data
// counts as no full border, which sends the callers to their freeing branch.
bool TkxDataSkinButton::LayerFrameFullBorder(const TkxSkinPictureSource* ASkinData) {
    if (!ASkinData) return false;
    const TkxDataSkinLayerFrame& lf = ASkinData->LayerFrameRecord();
    // The -1 test comes along because FullBorder says nothing when the layer frame has no picture.
    return lf.PictureIndex != -1 && lf.FullBorder;
}

// Rebuilds the four looks from scratch. InitAlphaImage drops the old image first, so this may be
// called again after a skin change; a look with an empty rectangle ends up without an image, and a
// null ASkinData empties all four.
void TkxDataSkinButton::InitButtonImages(const TkxSkinPictureSource* ASkinData) {
    InitAlphaImage(ASkinData, FAlphaNormalImage, SkinRect, AlphaMaskPictureIndex);
    InitAlphaImage(ASkinData, FAlphaActiveImage, ActiveSkinRect, AlphaMaskActivePictureIndex);
    // There is no mask of the pressed look: it shares the active one.
    InitAlphaImage(ASkinData, FAlphaDownImage, DownRect, AlphaMaskActivePictureIndex);
    InitAlphaImage(ASkinData, FAlphaInActiveImage, InActiveSkinRect, AlphaMaskInActivePictureIndex);
}

// Drops only the bitmaps. The rectangles and picture indexes stay in the record, so
// InitButtonImages can build the images again later.
void TkxDataSkinButton::FreeButtonImages() {
    FAlphaNormalImage.reset();
    FAlphaActiveImage.reset();
    FAlphaDownImage.reset();
    FAlphaInActiveImage.reset();
}

// Keeps the images in step with the layer frame: without the else branch, images built under a
// full border would survive a later call for a skin that has none.
void TkxDataSkinButton::InitAlphaImages(const TkxSkinPictureSource* ASkinData) {
    if (LayerFrameFullBorder(ASkinData))
        InitButtonImages(ASkinData);
    else
        FreeButtonImages();
}

const TkxRecordFields<TkxDataSkinStdButton>& TkxDataSkinStdButton::Fields() {
    using R = TkxDataSkinStdButton;
    // AfterRead is the place for the restore hint because it needs Hint and Command as well. Hint
    // is not in this table; it belongs to the common part of the record, which the base reader has
    // to fill first. The result replaces the field, so nothing marks a derived hint as different
    // from one in the skin.
    static const auto f =
        TkxRecordFields<R>()
            .Enum("command", &R::Command, StdCommandWords())
            .Rect("restorerect", &R::RestoreRect)
            .Rect("restoreactiverect", &R::RestoreActiveRect)
            .Rect("restoredownrect", &R::RestoreDownRect)
            .Rect("restoreinactiverect", &R::RestoreInActiveRect)
            .Str("restorehint", &R::RestoreHint)
            .AfterRead([](R& r) { r.RestoreHint = DeriveRestoreHint(r.RestoreHint, r.Hint, r.Command); });
    return f;
}

// The base call handles the four common looks, then the same test decides on the restore looks, so
// both sets appear and vanish together. Since the restore looks borrow the ordinary masks and a
// mask is laid from the top left corner, a restore rectangle of another size than its ordinary one
// is only partly matched by the mask.
void TkxDataSkinStdButton::InitAlphaImages(const TkxSkinPictureSource* ASkinData) {
    TkxDataSkinButton::InitAlphaImages(ASkinData);
    if (LayerFrameFullBorder(ASkinData)) {
        InitAlphaImage(ASkinData, FAlphaRestoreNormalImage, RestoreRect, AlphaMaskPictureIndex);
        InitAlphaImage(ASkinData, FAlphaRestoreActiveImage, RestoreActiveRect, AlphaMaskActivePictureIndex);
        InitAlphaImage(ASkinData, FAlphaRestoreDownImage, RestoreDownRect, AlphaMaskActivePictureIndex);
        InitAlphaImage(ASkinData, FAlphaInActiveRestoreImage, RestoreInActiveRect,
                       AlphaMaskInActivePictureIndex);
    } else {
        // Mirrors FreeButtonImages for the restore looks, which that method does not touch.
        FAlphaRestoreNormalImage.reset();
        FAlphaRestoreActiveImage.reset();
        FAlphaRestoreDownImage.reset();
        FAlphaInActiveRestoreImage.reset();
    }
}

const TkxRecordFields<TkxDataSkinCaptionMenuButton>& TkxDataSkinCaptionMenuButton::Fields() {
    using R = TkxDataSkinCaptionMenuButton;
    // "fontName" is the skins' own spelling; keys match without regard to case.
    static const auto f = TkxRecordFields<R>()
                              .Custom(
                                  "fontname",
                                  [](R& r, TCustomIniFile& ini, const String& s) {
                                      // Tahoma is used when the key is absent. This table spells
                                      // out the four font keys one by one, where the caption and
                                      // menu item tables take them through Font.
                                      r.FontName = ini.ReadString(s, "fontName", "Tahoma");
                                  },
                                  [](const R& r, TCustomIniFile& ini, const String& s) {
                                      // The writer uses the lower-case spelling. The reader still
                                      // finds it, as the case of a key does not matter.
                                      ini.WriteString(s, "fontname", r.FontName);
                                  })
                              .Int("fontheight", &R::FontHeight, 13, SkinRange::FontHeight)
                              .Styles("fontstyle", &R::FontStyle)
                              .Color("fontcolor", &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("downfontcolor", &R::DownFontColor)
                              .Color("inactivefontcolor", &R::InActiveFontColor)
                              .Int("leftoffset", &R::LeftOffset, 10)
                              .Int("rightoffset", &R::RightOffset, 10)
                              .Int("topposition", &R::TopPosition, 0)
                              .Rect("clientrect", &R::ClRect);
    return f;
}

// Builds the images whatever the layer frame says, unlike the base button. No freeing branch is
// needed, because InitAlphaImage empties its target before it looks at ASkinData.
void TkxDataSkinCaptionMenuButton::InitAlphaImages(const TkxSkinPictureSource* ASkinData) {
    InitButtonImages(ASkinData);
}

const TkxRecordFields<TkxDataSkinCaptionTab>& TkxDataSkinCaptionTab::Fields() {
    using R = TkxDataSkinCaptionTab;
    // Follows the caption menu button's keys except that a tab has no inactive font colour; a
    // change to the shared keys or their defaults has to be made in both tables.
    static const auto f = TkxRecordFields<R>()
                              .Custom(
                                  "fontname",
                                  [](R& r, TCustomIniFile& ini, const String& s) {
                                      r.FontName = ini.ReadString(s, "fontName", "Tahoma");
                                  },
                                  [](const R& r, TCustomIniFile& ini, const String& s) {
                                      ini.WriteString(s, "fontname", r.FontName);
                                  })
                              .Int("fontheight", &R::FontHeight, 13, SkinRange::FontHeight)
                              .Styles("fontstyle", &R::FontStyle)
                              .Color("fontcolor", &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("downfontcolor", &R::DownFontColor)
                              .Int("leftoffset", &R::LeftOffset, 10)
                              .Int("rightoffset", &R::RightOffset, 10)
                              .Int("topposition", &R::TopPosition, 0)
                              .Rect("clientrect", &R::ClRect);
    return f;
}

void TkxDataSkinCaptionTab::InitAlphaImages(const TkxSkinPictureSource* ASkinData) {
    // The tab row's skins pair the normal look with the inactive mask and the
    // pressed look with the normal one.
    InitAlphaImage(ASkinData, FAlphaNormalImage, SkinRect, AlphaMaskInActivePictureIndex);
    // The active look is the only one paired as in InitButtonImages. Calling that method here
    // instead would put the wrong masks on the normal and pressed looks.
    InitAlphaImage(ASkinData, FAlphaActiveImage, ActiveSkinRect, AlphaMaskActivePictureIndex);
    InitAlphaImage(ASkinData, FAlphaDownImage, DownRect, AlphaMaskPictureIndex);
    // A tab keeps no inactive image: InActiveSkinRect is not cut out, and the mask that would go
    // with it already serves the normal look.
    FAlphaInActiveImage.reset();
}

// ---------------------------------------------------------------------------
// Caption, menu items, labels, gauges and the other objects.

const TkxRecordFields<TkxDataSkinCaption>& TkxDataSkinCaption::Fields() {
    using R = TkxDataSkinCaption;
    // WriteOrder concerns saving only. The fourteen keys it names are those declared first above,
    // but with light, lightcolor and activelightcolor ahead of the shadow keys, while the table
    // declares shadow and shadowcolor before them. Moving a line in the table therefore does not
    // by itself move its key in that list.
    static const auto f =
        TkxRecordFields<R>()
            .Bool("defaultcaption", &R::DefaultCaption)
            .Rect("textrect", &R::TextRct)
            .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
            .Color("activefontcolor", &R::ActiveFontColor)
            .Align("alignment", &R::Alignment)
            .Bool("shadow", &R::Shadow)
            .Color("shadowcolor", &R::ShadowColor)
            .Bool("light", &R::Light)
            .Color("lightcolor", &R::LightColor)
            .Color("activelightcolor", &R::ActiveLightColor)
            .Color("activeshadowcolor", &R::ActiveShadowColor)
            .Rect("framerect", &R::FrameRect)
            .Rect("activeframerect", &R::ActiveFrameRect)
            .Rect("frametextrect", &R::FrameTextRect)
            .Int("frameleftoffset", &R::FrameLeftOffset, 0)
            .Int("framerightoffset", &R::FrameRightOffset, 0)
            .Bool("stretcheffect", &R::StretchEffect)
            .Rect("animateskinrect", &R::AnimateSkinRect)
            .Count("framecount", &R::FrameCount, 0)
            .Interval("animateinterval", &R::AnimateInterval, 25)
            .Bool("inactiveanimation", &R::InActiveAnimation)
            .Bool("fullframe", &R::FullFrame)
            .Bool("vistagloweffect", &R::VistaGlowEffect)
            .Bool("vistaglowinactiveeffect", &R::VistaGlowInActiveEffect)
            .Bool("gloweffect", &R::GlowEffect)
            .Bool("glowinactiveeffect", &R::GlowInActiveEffect)
            .Size("glowsize", &R::GlowSize, 3)
            .Color("glowcolor", &R::GlowColor)
            .Color("glowactivecolor", &R::GlowActiveColor)
            .Int("glowoffset", &R::GlowOffset, 0)
            .Bool("reflectioneffect", &R::ReflectionEffect)
            .Color("reflactioncolor", &R::ReflectionColor)
            .Color("reflactionactivecolor", &R::ReflectionActiveColor)
            .Int("reflectionoffset", &R::ReflectionOffset, 0)
            .Rect("dividerrect", &R::DividerRect)
            .Rect("inactivedividerrect", &R::InActiveDividerRect)
            .Bool("dividertransparent", &R::DividerTransparent)
            .Color("dividertransparentcolor", &R::DividerTransparentColor)
            .Index("quickbuttonalphamaskpictureindex", &R::QuickButtonAlphaMaskPictureIndex, -1)
            .WriteOrder({"defaultcaption", "textrect", "fontname", "fontheight", "fontstyle", "fontcolor",
                         "activefontcolor", "alignment", "light", "lightcolor", "activelightcolor", "shadow",
                         "shadowcolor", "activeshadowcolor"});
    return f;
}

const TkxRecordFields<TkxDataSkinMenuItem>& TkxDataSkinMenuItem::Fields() {
    using R = TkxDataSkinMenuItem;
    // The active check, radio and arrow rectangles are optional in a skin. They are completed in
    // AfterRead, when both rectangles of a pair are known, so the order of the keys in the table
    // does not matter for it.
    static const auto f = TkxRecordFields<R>()
                              .Int("itemleftoffset", &R::ItemLO, 0)
                              .Int("itemrightoffset", &R::ItemRO, 0)
                              .Rect("dividerrect", &R::DividerRect)
                              .Int("dividerleftoffset", &R::DividerLO, 0)
                              .Int("dividerrightoffset", &R::DividerRO, 0)
                              .Rect("textrect", &R::TextRct)
                              .Rect("imagerect", &R::ImageRct)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("unenabledfontcolor", &R::UnEnabledFontColor)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Bool("inactivestretcheffect", &R::InActiveStretchEffect)
                              .Bool("dividerstretcheffect", &R::DividerStretchEffect)
                              .Rect("animateskinrect", &R::AnimateSkinRect)
                              .Count("framecount", &R::FrameCount, 0)
                              .Interval("animateinterval", &R::AnimateInterval, 25)
                              .Bool("inactiveanimation", &R::InActiveAnimation)
                              .Bool("useimagecolor", &R::UseImageColor)
                              .Color("imagecolor", &R::ImageColor)
                              .Color("activeimagecolor", &R::ActiveImageColor)
                              .Bool("inactivetransparent", &R::InActiveTransparent)
                              .Rect("checkimagerect", &R::CheckImageRect)
                              .Rect("activecheckimagerect", &R::ActiveCheckImageRect)
                              .Rect("radioimagerect", &R::RadioImageRect)
                              .Rect("activeradioimagerect", &R::ActiveRadioImageRect)
                              .Rect("arrowimagerect", &R::ArrowImageRect)
                              .Rect("activearrowimagerect", &R::ActiveArrowImageRect)
                              .AfterRead([](R& r) {
                                  // The fallback goes one way. With CheckImageRect {0, 0, 16, 16}
                                  // and no active rectangle, both become {0, 0, 16, 16}; an empty
                                  // normal rectangle is not filled from the active one, and if
                                  // both are empty they stay so.
                                  if (isEmptyRect(r.ActiveCheckImageRect))
                                      r.ActiveCheckImageRect = r.CheckImageRect;
                                  // Each pair is tested by itself, so a skin may give an active
                                  // radio image and still leave the active check mark to the
                                  // fallback.
                                  if (isEmptyRect(r.ActiveRadioImageRect))
                                      r.ActiveRadioImageRect = r.RadioImageRect;
                                  // An active rectangle of zero width or height is replaced as
                                  // well, so a skin cannot use one to hide the arrow on the active
                                  // item.
                                  if (isEmptyRect(r.ActiveArrowImageRect))
                                      r.ActiveArrowImageRect = r.ArrowImageRect;
                              });
    return f;
}

const TkxRecordFields<TkxDataSkinMainMenuItem>& TkxDataSkinMainMenuItem::Fields() {
    using R = TkxDataSkinMainMenuItem;
    // Has a pressed look, with DownRect and its own font colour, which the menu item table lacks.
    // In return there are no divider, check, radio or arrow keys, and so no AfterRead fallbacks.
    static const auto f = TkxRecordFields<R>()
                              .Int("itemleftoffset", &R::ItemLO, 0)
                              .Int("itemrightoffset", &R::ItemRO, 0)
                              .Rect("downrect", &R::DownRect)
                              .Rect("textrect", &R::TextRct)
                              .Font(&R::FontName, &R::FontHeight, &R::FontStyle, &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Color("downfontcolor", &R::DownFontColor)
                              .Color("unenabledfontColor", &R::UnEnabledFontColor)
                              .Bool("stretcheffect", &R::StretchEffect)
                              .Rect("animateskinrect", &R::AnimateSkinRect)
                              .Count("framecount", &R::FrameCount, 0)
                              .Interval("animateinterval", &R::AnimateInterval, 25)
                              .Bool("inactiveanimation", &R::InActiveAnimation);
    return f;
}

const TkxRecordFields<TkxDataSkinLabel>& TkxDataSkinLabel::Fields() {
    using R = TkxDataSkinLabel;
    // Font height takes the same default of 13 and the same SkinRange::FontHeight limits as the
    // caption buttons. TextValue is the label's text as the skin gives it.
    static const auto f = TkxRecordFields<R>()
                              .Custom(
                                  "fontname",
                                  [](R& r, TCustomIniFile& ini, const String& s) {
                                      r.FontName = ini.ReadString(s, "fontName", "Tahoma");
                                  },
                                  [](const R& r, TCustomIniFile& ini, const String& s) {
                                      ini.WriteString(s, "fontname", r.FontName);
                                  })
                              .Int("fontheight", &R::FontHeight, 13, SkinRange::FontHeight)
                              .Styles("fontstyle", &R::FontStyle)
                              .Color("fontcolor", &R::FontColor)
                              .Color("activefontcolor", &R::ActiveFontColor)
                              .Align("alignment", &R::Alignment)
                              .Str("textvalue", &R::TextValue);
    return f;
}

const TkxRecordFields<TkxDataSkinBitLabel>& TkxDataSkinBitLabel::Fields() {
    using R = TkxDataSkinBitLabel;
    // The transparent colour defaults to magenta, 0xFF00FF, which has equal red and blue parts and
    // so reads the same in RGB and BGR order. AfterRead clears Morphing last, so a value the
    // common part of the record set does not survive loading.
    static const auto f = TkxRecordFields<R>()
                              .Str("textvalue", &R::TextValue)
                              .Size("symbolwidth", &R::SymbolWidth, 0)
                              .Size("symbolheight", &R::SymbolHeight, 0)
                              .Lines("symbols", &R::Symbols)
                              .Bool("transparent", &R::Transparent)
                              .Color("transparentcolor", &R::TransparentColor, 0xFF00FF)
                              .AfterRead([](R& r) { r.Morphing = false; });
    return f;
}

const TkxRecordFields<TkxDataSkinGauge>& TkxDataSkinGauge::Fields() {
    using R = TkxDataSkinGauge;
    // Both limits default to 0, so a record without them has an empty range. Code that scales a
    // position by MaxValue - MinValue has to allow for 0, and for limits in the wrong order, since
    // the table does not compare them.
    static const auto f = TkxRecordFields<R>()
                              .Int("minvalue", &R::MinValue, 0)
                              .Int("maxvalue", &R::MaxValue, 0)
                              .Enum("kind", &R::Kind, gaugeKindWords());
    return f;
}

const TkxRecordFields<TkxDataSkinTrackBar>& TkxDataSkinTrackBar::Fields() {
    using R = TkxDataSkinTrackBar;
    // BeginPoint and EndPoint are read as plain points, without a check that they differ or lie
    // inside the skin rectangle. As with the bit label, Morphing is forced off after reading,
    // whatever the record says.
    static const auto f = TkxRecordFields<R>()
                              .Rect("buttonrect", &R::ButtonRect)
                              .Rect("activebuttonrect", &R::ActiveButtonRect)
                              .Point("beginpoint", &R::BeginPoint)
                              .Point("endpoint", &R::EndPoint)
                              .Int("minvalue", &R::MinValue, 0)
                              .Int("maxvalue", &R::MaxValue, 0)
                              .Bool("mousedownchangevalue", &R::MouseDownChangeValue)
                              .Bool("buttontransparent", &R::ButtonTransparent)
                              .Color("buttontransparentcolor", &R::ButtonTransparentColor)
                              .AfterRead([](R& r) { r.Morphing = false; });
    return f;
}

const TkxRecordFields<TkxDataSkinFrameGaugeObject>& TkxDataSkinFrameGaugeObject::Fields() {
    using R = TkxDataSkinFrameGaugeObject;
    // CountFrames defaults to 0 here, not to 1 as in the animation table, so code that divides by
    // the number of frames must expect a record that has none.
    static const auto f = TkxRecordFields<R>()
                              .Int("minvalue", &R::MinValue, 0)
                              .Int("maxvalue", &R::MaxValue, 0)
                              .Count("countframes", &R::CountFrames, 0)
                              .Enum("framesplacement", &R::FramesPlacement, FramesPlacementWords());
    return f;
}

const TkxRecordFields<TkxDataSkinFrameRegulatorObject>& TkxDataSkinFrameRegulatorObject::Fields() {
    using R = TkxDataSkinFrameRegulatorObject;
    // Repeats the frame gauge's five keys and adds the kind of regulator. Both tables take their
    // placement words from FramesPlacementWords, so a new word becomes known to both at once.
    static const auto f = TkxRecordFields<R>()
                              .Int("minvalue", &R::MinValue, 0)
                              .Int("maxvalue", &R::MaxValue, 0)
                              .Count("countframes", &R::CountFrames, 0)
                              .Enum("framesplacement", &R::FramesPlacement, FramesPlacementWords())
                              .Enum("kind", &R::Kind, RegulatorKindWords());
    return f;
}

const TkxRecordFields<TkxDataSkinAnimate>& TkxDataSkinAnimate::Fields() {
    using R = TkxDataSkinAnimate;
    // A record without countframes is a single frame, and without timerinterval it gets 50. The
    // command and restore keys match those of the standard button, so an animation can stand in
    // for a caption button with the same hints.
    static const auto f = TkxRecordFields<R>()
                              .Count("countframes", &R::CountFrames, 1)
                              .Bool("cycle", &R::Cycle)
                              .Bool("buttonstyle", &R::ButtonStyle)
                              .Interval("timerinterval", &R::TimerInterval, 50)
                              .Enum("command", &R::Command, StdCommandWords())
                              .Rect("downskinrect", &R::DownSkinRect)
                              .Rect("restorerect", &R::RestoreRect)
                              .Rect("restoreactiverect", &R::RestoreActiveRect)
                              .Rect("restoredownrect", &R::RestoreDownRect)
                              .Rect("restoreinactiverect", &R::RestoreInActiveRect)
                              .Str("restorehint", &R::RestoreHint)
                              .AfterRead([](R& r) {
                                  r.Morphing = false;
                                  // Runs after the whole table is read, because Command decides
                                  // together with Hint: Hint "Minimize" with cmMinimize and no
                                  // restorehint gives "Restore".
                                  r.RestoreHint = DeriveRestoreHint(r.RestoreHint, r.Hint, r.Command);
                              });
    return f;
}

const TkxRecordFields<TkxDataUserObject>& TkxDataUserObject::Fields() {
    using R = TkxDataUserObject;
    // Covers just three of the members that form objects have in common. The loader below reads
    // nothing else, so the others, such as Hint and Morphing, keep the values they had at
    // construction.
    static const auto f = TkxRecordFields<R>()
                              .Bool("rollup", &R::RollUp)
                              .Rect("skinrect", &R::SkinRect)
                              .Index("cursorindex", &R::CursorIndex, -1);
    return f;
}

// Reads this table alone and does not call a base reader, which is why the table has to list
// rollup, skinrect and cursorindex itself. IniFile is dereferenced without a test and must not be
// null.
void TkxDataUserObject::LoadFromFile(TCustomIniFile* IniFile) {
    Fields().Read(*this, *IniFile, IDName);
}

void TkxDataUserObject::SaveToFile(TCustomIniFile* IniFile) {
    // Erasing comes first, and has to be done here because no base writer is called. It removes
    // keys left from an earlier save, for instance when the section belonged to an object of
    // another type; done after Write, it would remove the new values.
    IniFile->EraseSection(IDName);
    Fields().Write(*this, *IniFile, IDName);
}

// ---------------------------------------------------------------------------
// Type words.

namespace {
// Spares the list below from naming the two member pointers for each class. T must have members
// called FontName and FontHeight, or the call does not compile. Font style and colours are not
// passed on.
template <class T> void changesFont(TkxRecordRegistry<TkxDataSkinObject>& r) {
    r.ChangesFont<T>({{&T::FontName, &T::FontHeight}});
}
} // namespace

// Ties each type word of the skin file to its record class. The words are part of the file format
// like the keys, so an existing one has to keep its spelling, and a new record class needs a line
// here to get a word.
void RegisterObjectRecordClasses(TkxRecordRegistry<TkxDataSkinObject>& r) {
    r.Register<TkxDataSkinButton>("button");
    r.Register<TkxDataSkinStdButton>("stdbutton");
    r.Register<TkxDataSkinMainMenuBarButton>("mainmenubarbutton");
    r.Register<TkxDataSkinCaptionMenuButton>("captionmenubutton");
    r.Register<TkxDataSkinCaptionTab>("captiontab");
    r.Register<TkxDataSkinCaption>("caption");
    r.Register<TkxDataSkinMenuItem>("menuitem");
    r.Register<TkxDataSkinMainMenuItem>("mainmenuitem");
    r.Register<TkxDataSkinMainMenuBarItem>("mainmenubaritem");
    r.Register<TkxDataSkinLabel>("label");
    r.Register<TkxDataSkinBitLabel>("bitlabel");
    r.Register<TkxDataSkinGauge>("gauge");
    r.Register<TkxDataSkinTrackBar>("trackbar");
    r.Register<TkxDataSkinFrameGaugeObject>("framegauge");
    r.Register<TkxDataSkinFrameRegulatorObject>("frameregulator");
    r.Register<TkxDataSkinSwitch>("switch");
    r.Register<TkxDataSkinAnimate>("animate");
    r.Register<TkxDataUserObject>("userobject");

    // A separate list, because only some records carry a font name and height. A class named here
    // also needs its Register line above; the font entry gives it no type word.
    changesFont<TkxDataSkinCaptionMenuButton>(r);
    changesFont<TkxDataSkinCaptionTab>(r);
    changesFont<TkxDataSkinLabel>(r);
    changesFont<TkxDataSkinMenuItem>(r);
    changesFont<TkxDataSkinMainMenuBarItem>(r);
    changesFont<TkxDataSkinCaption>(r);
}

} // namespace kx
