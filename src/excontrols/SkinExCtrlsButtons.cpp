// The button ex and the shaped button.
#include "excontrols/SkinExCtrlsButtons.h"

#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"

namespace kx {

// Adds two looks to the plain push button: a titled one whose content can glow while the mouse is
// over it, and one drawn from pictures of its own. In the first, both image methods draw the
// title, which cuts the content rectangle down, then offer the rest to OnPaint, then draw the
// usual content. In the second, OwnLook decides between the button's own pictures and the
// inherited behaviour for size, region and drawing. OwnLook depends on FIndex, so the skin data
// must be current before it is asked.
KX_PUBLISHED(TkxSkinButtonEx,
             Prop("Title", &TkxSkinButtonEx::Title, &TkxSkinButtonEx::SetTitle),
             Prop("TitleAlignment", &TkxSkinButtonEx::TitleAlignment, &TkxSkinButtonEx::SetTitleAlignment),
             Prop("GlowEffect", &TkxSkinButtonEx::GlowEffect, &TkxSkinButtonEx::SetGlowEffect),
             Prop("GlowSize", &TkxSkinButtonEx::GlowSize, &TkxSkinButtonEx::SetGlowSize));
KX_PUBLISHED(TkxSkinXFormButton,
             Prop("DefImage", &TkxSkinXFormButton::DefImage, &TkxSkinXFormButton::SetDefImage),
             Prop("DefActiveImage", &TkxSkinXFormButton::DefActiveImage, &TkxSkinXFormButton::SetDefActiveImage),
             Prop("DefDownImage", &TkxSkinXFormButton::DefDownImage, &TkxSkinXFormButton::SetDefDownImage),
             Prop("DefMask", &TkxSkinXFormButton::DefMask, &TkxSkinXFormButton::SetDefMask),
             Prop("DefActiveFontColor", &TkxSkinXFormButton::DefActiveFontColor,
                  &TkxSkinXFormButton::SetDefActiveFontColor),
             Prop("DefDownFontColor", &TkxSkinXFormButton::DefDownFontColor, &TkxSkinXFormButton::SetDefDownFontColor));
KX_REGISTER_CLASSES(TkxSkinButtonEx, TkxSkinXFormButton)

// ---------------------------------------------------------------------------
// TkxSkinButtonEx

KX_BEGIN_MESSAGE_MAP(TkxSkinButtonEx)
KX_END_MESSAGE_MAP

TkxSkinButtonEx::TkxSkinButtonEx(TComponent* AOwner) : TkxSkinButton(AOwner) {
    FSD.Name = "resizebutton";
    SetBounds(Left(), Top(), 100, 50);
}

void TkxSkinButtonEx::SetTitle(const String& Value) {
    if (Value == FTitle) return;
    FTitle = Value;
    Repaint();
}

void TkxSkinButtonEx::SetTitleAlignment(TAlignment Value) {
    if (Value == FTitleAlignment) return;
    FTitleAlignment = Value;
    Repaint();
}

// Content is both input and output: its top moves down by the title's height so that the caller's
// next drawing starts lower. Shift moves only the title, and Content comes back unshifted. An
// empty title leaves Content as it was.
void TkxSkinButtonEx::DrawTitle(TCanvas* C, TRect& Content, Integer Shift) {
    if (FTitle.empty()) return;
    TFontStyles style = C->Font()->Style();
    C->Font()->SetStyle(style + TFontStyles{fsBold});
    TRect r = Content;
    UINT align = DT_CENTER;
    if (FTitleAlignment == taLeftJustify) {
        r.Top += 2;
        r.Left += 2;
        align = DT_LEFT;
    } else if (FTitleAlignment == taRightJustify) {
        r.Top += 2;
        r.Right -= 2;
        align = DT_RIGHT;
    }
    const Integer h = C->TextHeight(FTitle);
    r.Bottom = r.Top + h;
    r = r.Offset(Shift, Shift);
    C->Brush()->SetStyle(bsClear);
    // DrawText works on the raw handle, so the canvas has to select its font and brush into it
    // first; otherwise the bold style and clear background set above might not be in force.
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    String t = FTitle;
    DrawText(C->Handle(), t, -1, &r, align | DT_EXPANDTABS);
    Content.Top += h;
    C->Font()->SetStyle(style - TFontStyles{fsBold});
}

void TkxSkinButtonEx::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    // A face that neither keeps the skin's size nor is drawn in nine parts is left wholly to the
    // base class; this method adds no title or glow to it.
    if (!FUseSkinSize && ResizeMode != rmNinePart) {
        TkxSkinButton::CreateButtonImage(B, R, ADown, AMouseIn);
        return;
    }
    CreateSkinControlImage(B, Picture, R);
    TCanvas* C = B->Canvas();
    SetButtonFont(C, ADown, AMouseIn, true);
    TRect content = NewClRect;
    DrawFocusFrame(C, content);
    DrawTitle(C, content, 0);
    bool drawDefault = true;
    // The handler gets the rectangle already reduced by the title. If it clears drawDefault it has
    // taken over the content, while the title drawn before stays.
    if (OnPaint) OnPaint(this, C, content, ADown, AMouseIn, drawDefault);
    if (!drawDefault) return;
    if (AMouseIn && FGlowEffect) {
        const TContentGlow glow{FSD && FSD->FSkinColors ? FSD->FSkinColors->FcHighLight : clHighlight, FGlowSize};
        DrawContent(C, content, ADown, AMouseIn, &glow);
    } else {
        DrawContent(C, content, ADown, AMouseIn);
    }
}

void TkxSkinButtonEx::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect all = Rect(0, 0, Width(), Height());
    const bool pressed = ShowsPressed(), hot = FMouseIn || IsFocused();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(pressed ? RGB(162, 188, 228) : hot ? RGB(243, 212, 193) : clBtnFace);
    C->FillRect(all);
    C->Brush()->SetColor(pressed || hot ? RGB(59, 107, 183) : clBtnShadow);
    C->FrameRect(all);
    SetButtonFont(C, FDown, FMouseIn, false);
    // The content moves only while the button is pressed with the mouse over it. Pressed without
    // the mouse it changes colour but stays in place.
    const Integer shift = pressed && FMouseIn ? 1 : 0;
    TRect content = all;
    DrawTitle(C, content, shift);
    bool drawDefault = true;
    if (OnPaint) OnPaint(this, C, content, FDown, FMouseIn, drawDefault);
    // DrawTitle has shifted the title itself, and OnPaint was given the unshifted rectangle, so
    // the shift is applied to the content here.
    if (drawDefault) DrawContent(C, content.Offset(shift, shift), FDown, FMouseIn);
}

// ---------------------------------------------------------------------------
// TkxSkinXFormButton

KX_BEGIN_MESSAGE_MAP(TkxSkinXFormButton)
KX_END_MESSAGE_MAP

namespace {
// Null becomes an empty bitmap, so the owned pointers are never null and callers can ask Empty()
// straight away. Assigning copies into the existing object; passing null replaces that object, and
// a pointer taken earlier from a getter is then no longer valid.
void copyPicture(std::unique_ptr<TBitmap>& Own, TBitmap* Value) {
    if (Value) Own->Assign(Value);
    else Own = std::make_unique<TBitmap>();
}
} // namespace

TkxSkinXFormButton::TkxSkinXFormButton(TComponent* AOwner)
    : TkxSkinButton(AOwner), FDefImage(std::make_unique<TBitmap>()), FDefActiveImage(std::make_unique<TBitmap>()),
      FDefDownImage(std::make_unique<TBitmap>()), FDefMask(std::make_unique<TBitmap>()) {
    SetCanFocused(false);
}

void TkxSkinXFormButton::SetDefImage(TBitmap* Value) {
    copyPicture(FDefImage, Value);
    if (FDefImage->Empty()) return;
    SetDefaultHeight(FDefImage->Height());
    SetDefaultWidth(FDefImage->Width());
}

void TkxSkinXFormButton::SetDefActiveImage(TBitmap* Value) { copyPicture(FDefActiveImage, Value); }

void TkxSkinXFormButton::SetDefDownImage(TBitmap* Value) { copyPicture(FDefDownImage, Value); }

void TkxSkinXFormButton::SetDefMask(TBitmap* Value) {
    copyPicture(FDefMask, Value);
    if (!FDefImage->Empty()) SetControlRegion();
}

void TkxSkinXFormButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // With its own look the button has the picture's size whatever was asked: with an 80 by 30
    // picture, a request for 200 by 50 moves the button but leaves it 80 by 30.
    if (OwnLook()) {
        AWidth = FDefImage->Width();
        AHeight = FDefImage->Height();
    }
    TkxSkinButton::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkxSkinXFormButton::ChangeSkinData() {
    // OwnLook reads FIndex, so the record is looked up before the choice is made.
    GetSkinData();
    if (!OwnLook()) {
        TkxSkinButton::ChangeSkinData();
        return;
    }
    SetBounds(Left(), Top(), FDefImage->Width(), FDefImage->Height());
    SetControlRegion();
    Repaint();
}

void TkxSkinXFormButton::SetControlRegion() {
    if (!OwnLook()) {
        TkxSkinButton::SetControlRegion();
        return;
    }
    if (!HandleAllocated()) return;
    HRGN rgn = nullptr;
    // With an empty mask rgn stays null, and handing null to SetWindowRgn takes away the shape the
    // window had.
    if (!FDefMask->Empty()) CreateSkinSimplyRegion(rgn, FDefMask.get());
    if (!rgn && !FRgn) return;
    // The window owns the region it is given, and frees the one it held.
    SetWindowRgn(WindowHandle(), rgn, TRUE);
    // Kept to tell whether the window has a shape, for HasRegion and the early return above. The
    // handle belongs to the window and must not be deleted here.
    FRgn = rgn;
}

void TkxSkinXFormButton::Loaded() {
    TkxSkinButton::Loaded();
    // While properties load, the mask can arrive before the image, and SetDefMask then sets no
    // region. By now both have been read.
    if (FIndex == -1 && !FDefMask->Empty()) SetControlRegion();
}

void TkxSkinXFormButton::CreateControlDefaultImage(TBitmap* B) {
    if (OwnLook()) DrawDefaultButton(B);
    else TkxSkinButton::CreateControlDefaultImage(B);
}

void TkxSkinXFormButton::DrawDefaultButton(TBitmap* B) {
    TCanvas* C = B->Canvas();
    C->Font()->Assign(FDefaultFont.get());
    ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
    const bool pressed = ShowsPressed(), hot = FMouseIn || IsFocused();
    TBitmap* picture = FDefImage.get();
    // A missing state picture falls back to DefImage. A pressed button without a down picture
    // therefore shows the plain picture, not the active one, even under the mouse.
    if (pressed && !FDefDownImage->Empty()) picture = FDefDownImage.get();
    else if (!pressed && hot && !FDefActiveImage->Empty()) picture = FDefActiveImage.get();
    C->Draw(0, 0, picture);
    // The text colour follows the state itself, so it changes even where the picture fell back to
    // DefImage.
    C->Font()->SetColor(pressed ? FDefDownFontColor : hot ? FDefActiveFontColor : FDefaultFont->Color());
    C->Brush()->SetStyle(bsClear);
    // An empty client rectangle would leave no room for the glyph and caption, so the whole
    // control is used in its place.
    DrawGlyphAndText(C, NewClRect.Right > NewClRect.Left ? NewClRect : Rect(0, 0, Width(), Height()), FMargin,
                     FSpacing, FLayout, Caption(), FGlyph.get(), FNumGlyphs, GetGlyphNum(FDown, FMouseIn), pressed,
                     false, 0);
}

} // namespace kx
