// The windowless menu speed button: the menu buttons' shared part over the
// speed button, its new style and its flat look.
#include "platform/classes/Properties.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsInternal.h"
#include "menus/SkinMenus.h"
#include "menus/SkinPopupMenu.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/SkinRenderer.h"

namespace kx {

namespace {
// Thickness of the arrow strip: its width at the right edge or its height at the bottom. It must
// match the shared part's constant, which lays out the plain records of this button too.
constexpr Integer kStrip = 15;

bool nonEmpty(const TRect& R) { return RectWidth(R) > 0 && RectHeight(R) > 0; }
} // namespace

KX_PUBLISHED(TkxSkinMenuSpeedButton,
             Prop("NewStyle", &TkxSkinMenuSpeedButton::NewStyle, &TkxSkinMenuSpeedButton::SetNewStyle),
             Prop("TrackPosition", &TkxSkinMenuSpeedButton::TrackPosition, &TkxSkinMenuSpeedButton::SetTrackPosition),
             Prop("SkinImagesMenu", &TkxSkinMenuSpeedButton::SkinImagesMenu,
                  &TkxSkinMenuSpeedButton::SetSkinImagesMenu),
             Prop("UseImagesMenuImage", &TkxSkinMenuSpeedButton::UseImagesMenuImage,
                  &TkxSkinMenuSpeedButton::SetUseImagesMenuImage),
             Prop("UseImagesMenuCaption", &TkxSkinMenuSpeedButton::UseImagesMenuCaption,
                  &TkxSkinMenuSpeedButton::SetUseImagesMenuCaption),
             Prop("SkinPopupMenu", &TkxSkinMenuSpeedButton::SkinPopupMenu, &TkxSkinMenuSpeedButton::SetSkinPopupMenu),
             Prop("TrackButtonMode", &TkxSkinMenuSpeedButton::TrackButtonMode,
                  &TkxSkinMenuSpeedButton::SetTrackButtonMode),
             Event("OnShowTrackMenu", &TkxSkinMenuSpeedButton::OnShowTrackMenu),
             Event("OnHideTrackMenu", &TkxSkinMenuSpeedButton::OnHideTrackMenu));

KX_REGISTER_CLASSES(TkxSkinMenuSpeedButton)

KX_BEGIN_MESSAGE_MAP(TkxSkinMenuSpeedButton)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(WM_CLOSESKINMENU, WMCloseSkinMenuRedraw)
KX_END_MESSAGE_MAP

TkxSkinMenuSpeedButton::TkxSkinMenuSpeedButton(TComponent* AOwner) : TkxMenuButtonCore(AOwner) {
    FSD.Name = "toolmenubutton";
}

TkxSkinMenuSpeedButton::~TkxSkinMenuSpeedButton() = default;

// Turning the style off keeps the record name, so the button is then drawn through the shared
// plain record path.
void TkxSkinMenuSpeedButton::SetNewStyle(bool Value) {
    FNewStyle = Value;
    if (Value) FSD.Name = "resizetoolbutton";
    Repaint();
}

void TkxSkinMenuSpeedButton::SetTrackPosition(TkxTrackPosition Value) {
    FTrackPosition = Value;
    Repaint();
}

// The bottom position counts only in the new style. On a 60 by 40 button the strip is (0, 25, 60,
// 40) at the bottom and (45, 0, 60, 40) at the right.
TRect TkxSkinMenuSpeedButton::TrackStrip() const {
    if (FNewStyle && FTrackPosition == TkxTrackPosition::kxtpBottom) return Rect(0, Height() - kStrip, Width(), Height());
    return Rect(Width() - kStrip, 0, Width(), Height());
}

// TrackMenu calls this before OnShowTrackMenu for each menu it is about to open, so it can run
// twice in one press.
void TkxSkinMenuSpeedButton::BeforeOpen() {
    if (FFlat && !IsTransparent()) SetTempTransparent(true);
}

void TkxSkinMenuSpeedButton::WMCloseSkinMenuRedraw(TMessage& Message) { WMCloseSkinMenu(Message); }

// ---- looks ----

void TkxSkinMenuSpeedButton::DrawResizeButton(TkxDataSkinButtonControl* Control, TCanvas* Cnvs, const TRect& R,
                                              bool AMouseIn, bool ADown) {
    const Integer w = RectWidth(R), h = RectHeight(R);
    // A button lower than the strip ends up here too: at height 10 the part above a bottom strip
    // is -5 high and is skipped.
    if (!Control || w <= 0 || h <= 0 || !FSD) return;
    // A record without its picture (a damaged skin) draws nothing.
    SkinRenderer().SkinFace(Cnvs, FSD, Control, FaceState(ADown && AMouseIn, AMouseIn), R);
}

// Draws the new style: one face over the whole button when idle, and separate main and drop parts
// once the pointer is over it in track button mode.
void TkxSkinMenuSpeedButton::CreateNewStyleControlSkinResizeImage(TBitmap* B, bool ADown, bool AMouseIn) {
    const Integer W = Width(), H = Height();
    TCanvas* C = B->Canvas();
    const bool bottom = FTrackPosition == TkxTrackPosition::kxtpBottom;
    const TRect strip = TrackStrip();
    const bool split = AMouseIn && FTrackButtonMode;
    TRect main = Rect(0, 0, W, H);
    if (split) main = bottom ? Rect(0, 0, W, H - kStrip) : Rect(0, 0, W - kStrip, H);
    TkxDataSkinButtonControl* mainRec = FSD.Record<TkxDataSkinButtonControl>("resizetoolbutton");
    if (!mainRec) mainRec = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
    // With neither record present nothing is drawn at all, not even the caption.
    if (!mainRec) return;
    TkxDataSkinButtonControl* stripRec = mainRec;
    if (split) {
        // If the skin has a record for the strip, the main face covers the whole button and the
        // strip is laid over it. On a 60 wide button with the strip at the right, the main face is
        // then 0 to 60 instead of 0 to 45.
        if (TkxDataSkinButtonControl* r = FSD.Record<TkxDataSkinButtonControl>(bottom ? "htracktoolbutton" : "vtracktoolbutton")) {
            stripRec = r;
            main = Rect(0, 0, W, H);
        }
    }
    // While the menu is open in track button mode the strip alone looks pressed, so the main part
    // is kept hot.
    const bool mainDown = ADown && AMouseIn && !(FMenuTracked && FTrackButtonMode);
    DrawResizeButton(mainRec, C, main, AMouseIn, mainDown);
    // Must follow the main face, which may lie under the strip.
    if (split) DrawResizeButton(stripRec, C, strip, AMouseIn, FMenuTracked);
    TFont* f = C->Font();
    // Font and colours come from the record found above, which may be the resizebutton one.
    if (FUseSkinFont) {
        f->SetName(mainRec->FontName);
        f->SetHeight(mainRec->FontHeight);
        f->SetStyle(mainRec->FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    ApplyCharSet(f, FSD, FDefaultFont.get());
    if (Enabled() && !FUseSkinFontColor) f->SetColor(FDefaultFont->Color());
    else if (!Enabled()) f->SetColor(mainRec->DisabledFontColor);
    else if (mainDown) f->SetColor(mainRec->DownFontColor);
    else if (AMouseIn) f->SetColor(mainRec->ActiveFontColor);
    else f->SetColor(mainRec->FontColor);
    // The strip is left out even when the face isn't split, so the caption doesn't jump when the
    // pointer enters.
    const TRect content = bottom ? Rect(0, 0, W, H - kStrip) : Rect(0, 0, W - kStrip, H);
    DrawContent(C, content, ADown, AMouseIn);
    if (nonEmpty(mainRec->MenuMarkerRect)) DrawMenuMarker(C, strip, AMouseIn, FMenuTracked);
    else DrawTrackArrowImage(C, strip, FMenuTracked ? mainRec->DownFontColor : f->Color());
}

// Unlike the shared version, the pressed colour applies while the button is down even if the
// pointer has left it.
TColor TkxSkinMenuSpeedButton::PlainFontColor(bool ADown, bool AMouseIn) {
    if (Enabled() && !FUseSkinFontColor) return FDefaultFont->Color();
    if (!Enabled()) return DisabledFontColor;
    if (ADown) return DownFontColor;
    if (!AMouseIn) return FontColor;
    return ActiveFontColor;
}

// An open menu gives a hot main part and a pressed drop part in both modes. Without track button
// mode only Main is drawn, so the whole face is then hot. The flat idle button returns false and
// gets no face.
bool TkxSkinMenuSpeedButton::PlainStates(bool ADown, bool AMouseIn, TRect& Main, TRect& Drop) {
    if (FMenuTracked) Main = HotRect(), Drop = PressedRect();
    else if (ADown && AMouseIn) Main = Drop = PressedRect();
    else if (AMouseIn) Main = Drop = HotRect();
    else if (FFlat) return false;
    else Main = Drop = NormalRect();
    return true;
}

void TkxSkinMenuSpeedButton::DrawMark(TCanvas* C, const TRect& S, bool ADown, bool AMouseIn) {
    // The standard arrow takes precedence over the record's marker, and this version doesn't shift
    // the mark when pressed.
    if (FDrawStandardArrow) DrawArrowImage(C, S, C->Font()->Color(), FArrowType);
    else if (nonEmpty(MenuMarkerRect)) DrawMenuMarker(C, S, AMouseIn, (ADown && AMouseIn) || FMenuTracked);
    else DrawTrackArrowImage(C, S, FMenuTracked ? DownFontColor : C->Font()->Color());
}

void TkxSkinMenuSpeedButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    // The name is tested as well, so a new style button given another record name is drawn by the
    // shared code.
    if (FNewStyle && FSD.Name == "resizetoolbutton") {
        CreateNewStyleControlSkinResizeImage(B, ADown, AMouseIn);
        return;
    }
    TkxMenuButtonCore::CreateButtonImage(B, R, ADown, AMouseIn);
}

// The look without a skin record. The new style splits the face only under the pointer, while the
// old style splits it whenever track button mode is on, even when flat and idle.
void TkxSkinMenuSpeedButton::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const Integer W = Width(), H = Height();
    const bool pressedOver = FDown && FMouseIn;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, W, H));
    const TRect strip = TrackStrip();
    TRect content = Rect(0, 0, W - kStrip, H);
    bool moveArrow = false;
    if (FNewStyle) {
        const bool bottom = FTrackPosition == TkxTrackPosition::kxtpBottom;
        if (bottom) content = Rect(0, 0, W, H - kStrip);
        if (FTrackButtonMode && FMouseIn) {
            const TRect main = content;
            TkxFaceState m = kxfsIdle, s = kxfsIdle;
            if (FMenuTracked) m = kxfsHot, s = kxfsPressed;
            else if (pressedOver) m = kxfsPressed, s = kxfsHot;
            else m = s = kxfsHot;
            DrawBuiltInFace(C, main, m);
            DrawBuiltInFace(C, strip, s);
        } else if (pressedOver) {
            DrawBuiltInFace(C, Rect(0, 0, W, H), kxfsPressed);
        } else if (FMouseIn) {
            DrawBuiltInFace(C, Rect(0, 0, W, H), kxfsHot);
        } else if (!FFlat) {
            // A flat idle button gets no face here, just the background fill from above.
            DrawBuiltInFace(C, Rect(0, 0, W, H), kxfsIdle);
        }
    } else {
        const TColor idleFrame = Darker(clBtnFace, 15);
        TkxFaceState m = kxfsIdle, s = kxfsIdle;
        if (FMenuTracked && FTrackButtonMode) m = kxfsHot, s = kxfsPressed;
        else if (pressedOver) m = s = kxfsPressed;
        else if (FMouseIn) m = s = kxfsHot;
        if (FTrackButtonMode) {
            DrawBuiltInFace(C, content, m, idleFrame);
            DrawBuiltInFace(C, strip, s, idleFrame);
        } else if (m != kxfsIdle || !FFlat) {
            DrawBuiltInFace(C, Rect(0, 0, W, H), m, idleFrame);
        }
        // Only the old style moves the arrow by 2 pixels while pressed or while the menu is open.
        moveArrow = pressedOver || FMenuTracked;
    }
    SetButtonFont(C, FDown, FMouseIn, false);
    DrawContent(C, content, FDown, FMouseIn);
    TRect a = strip;
    if (moveArrow) OffsetRect(a, 2, 2);
    DrawTrackArrowImage(C, a, clBtnText);
}

// The flat idle button is drawn straight onto the canvas with no face, so what lies behind it
// stays visible. In any other state the speed button's own painting takes over.
void TkxSkinMenuSpeedButton::Paint() {
    if (Width() <= 0 || Height() <= 0) return;
    if (!FFlat || FMouseIn || FDown || FMenuTracked) {
        TkxSkinSpeedButton::Paint();
        return;
    }
    // Loads the record first, since FIndex, NewClRect and the fonts below depend on it.
    GetSkinData();
    Integer w = Width(), h = Height();
    CalcSize(w, h);
    TCanvas* C = Canvas();
    const bool bottom = FNewStyle && FTrackPosition == TkxTrackPosition::kxtpBottom;
    TRect content = bottom ? Rect(0, 0, Width(), Height() - kStrip) : Rect(0, 0, Width() - kStrip, Height());
    TRect strip = TrackStrip();
    const bool ownRect = FIndex != -1 && !PlainRecord();
    if (ownRect) {
        content = NewClRect;
        // The strip fills the space between the record's content area and the right edge: with
        // NewClRect (4, 3, 62, 19) on an 80 wide button it is (62, 3, 80, 19).
        strip = Rect(NewClRect.Right, NewClRect.Top, Width(), NewClRect.Bottom);
    }
    TFont* f = C->Font();
    if (FIndex != -1 && FUseSkinFont) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(FDefaultFont.get());
    }
    // Without a skin or its colour table, the system colours stand in below.
    const TkxSkinColors* colors = FSD ? FSD->FSkinColors.get() : nullptr;
    // Without a face behind it, the caption uses the skin's general button colours instead of the
    // record's font colours. With no record, an enabled button keeps the colour that came with the
    // default font.
    if (FIndex != -1) {
        if (!Enabled()) f->SetColor(colors ? colors->FcBtnShadow : clBtnShadow);
        else if (FUseSkinFontColor) f->SetColor(colors ? colors->FcBtnText : clBtnText);
        else f->SetColor(FDefaultFont->Color());
    } else if (!Enabled()) {
        f->SetColor(clBtnShadow);
    }
    ApplyCharSet(f, FSD);
    DrawContent(C, content, FDown, FMouseIn);
    // The flat look has its own marker rectangle; a record without it gets the built-in arrow in
    // the skin's text colour.
    if (FIndex != -1 && nonEmpty(MenuMarkerFlatRect)) DrawMenuMarker(C, strip, false, false, true);
    else if (FIndex == -1) DrawTrackArrowImage(C, strip, clBtnText);
    else DrawTrackArrowImage(C, strip, colors ? colors->FcBtnText : clBtnText);
}

} // namespace kx
