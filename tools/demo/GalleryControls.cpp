/*
 * Small controls that paint themselves with a TCanvas and keep their own interaction state. Input
 * handlers change a flag, the text or the focus, call Invalidate and pass the event to the base
 * class; Paint later reads that state and picks its colours from look. The button, text box and
 * pop-up descend from TCustomControl, while the check box and paint box are windowless and draw on
 * their parent. The pop-up differs in that its behaviour comes from window styles chosen when its
 * window is created.
 */
#include "tools/demo/GalleryControls.h"

namespace kx::demo {
namespace {

// Works on its own copy of r, so the caller's rectangle is unchanged. Negated amounts make
// InflateRect shrink: {0, 0, 100, 30} with 4, 4 becomes {4, 4, 96, 26}.
TRect Inset(TRect r, Integer dx, Integer dy) {
    InflateRect(r, -dx, -dy);
    return r;
}

// RoundRect outlines with the pen and fills with the brush in one call; both keep these colours
// afterwards.
void Frame(TCanvas* c, const TRect& r, TColor face, TColor border) {
    c->Pen()->SetColor(border);
    c->Brush()->SetColor(face);
    c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 6, 6);
}

// The clear brush keeps the text from painting a box over the face, and it is still clear on
// return.
void CenteredText(TCanvas* c, TRect r, const String& text, TColor color) {
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(color);
    c->TextRect(r, text, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
}

} // namespace

// ---------------------------------------------------------------------------

TDemoButton::TDemoButton(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& ACaption,
                         TShowState AShow)
    : TCustomControl(AOwner), FShow(AShow) {
    // A quick second click is one more click, as on a push button.
    SetControlStyle(ControlStyle() - csDoubleClicks);
    SetBoundsRect(Bounds);
    SetCaption(ACaption);
    SetTabStop(true);
    SetParent(AParent);
}

void TDemoButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    // RoundRect leaves the corners untouched, so they are filled with the parent's colour first.
    c->Brush()->SetColor(Parent() ? Parent()->Color() : look::Panel);
    c->FillRect(r);
    TColor face = look::Face, border = look::Border, text = look::Text;
    // The order decides which state wins: disabled, then pressed, then hot, then focused. A
    // focused button under the pointer therefore gets the hot face, yet still its focus ring
    // below.
    if (!Enabled()) {
        face = look::DisabledFace;
        border = look::DisabledBorder;
        text = look::DisabledText;
    } else if (Pressed()) {
        face = look::PressedFace;
        border = look::PressedBorder;
    } else if (Hot()) {
        face = look::HotFace;
        border = look::Accent;
    } else if (ShowsFocus()) {
        border = look::Accent;
    }
    Frame(c, r, face, border);
    // The second outline, one pixel inside the first, thickens the border. Its brush must be clear
    // or it would fill over the face.
    if (Enabled() && ShowsFocus()) {
        c->Brush()->SetStyle(bsClear);
        c->Pen()->SetColor(border);
        c->RoundRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, 5, 5);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(face);
        c->DrawFocusRect(Inset(r, 4, 4));
    }
    // The frame is already drawn, so only the caption moves, one pixel right and down.
    if (Pressed()) OffsetRect(r, 1, 1);
    CenteredText(c, r, Caption(), text);
}

void TDemoButton::MouseEnter() {
    FHot = true;
    Invalidate();
    TCustomControl::MouseEnter();
}

// FPressed stays set here. Pressed() also asks for FHot, so the button looks released outside and
// pressed again if the pointer returns with the mouse button held.
void TDemoButton::MouseLeave() {
    FHot = false;
    Invalidate();
    TCustomControl::MouseLeave();
}

void TDemoButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft) {
        if (CanFocus() && !Focused()) SetFocus();
        FPressed = true;
        Invalidate();
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDemoButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The release ends the pressed look wherever the pointer is, but only if the press began on
    // this button.
    if (Button == mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TDemoButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // While captured the pointer may leave without a leave notice.
    bool inside = PtInRect(ClientRect(), TPoint{X, Y});
    // Without capture, MouseEnter and MouseLeave look after FHot. Pressing at (10, 10) in a 90 by
    // 26 button and dragging to (100, 10) makes inside false, so the button is drawn released.
    if (inside != FHot && MouseCapture()) {
        FHot = inside;
        Invalidate();
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TDemoButton::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_SPACE || Key == VK_RETURN) {
        // A zeroed key counts as handled, and the early return keeps it from the base class as
        // well.
        Key = 0;
        Click();
        return;
    }
    TCustomControl::KeyDown(Key, Shift);
}

// Focus has no flag of its own: Paint asks ShowsFocus(), so a repaint is enough.
void TDemoButton::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TDemoButton::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

// ---------------------------------------------------------------------------

TDemoCheckBox::TDemoCheckBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& ACaption,
                             bool AChecked)
    : TGraphicControl(AOwner), FChecked(AChecked) {
    SetControlStyle(ControlStyle() - csDoubleClicks);
    SetBoundsRect(Bounds);
    SetCaption(ACaption);
    SetParent(AParent);
}

void TDemoCheckBox::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    Invalidate();
}

// The state flips before the base class runs, so a click handler already sees the new Checked().
void TDemoCheckBox::Click() {
    SetChecked(!FChecked);
    TGraphicControl::Click();
}

void TDemoCheckBox::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Parent() ? Parent()->Color() : look::Panel);
    c->FillRect(r);
    // Centres the 14 pixel box: a height of 20 gives top 3, and the tick then runs (3, 10), (6,
    // 13), (11, 7).
    Integer top = (r.Height() - 14) / 2;
    TRect box = Bounds(0, top, 14, 14);
    TColor border = !Enabled() ? look::DisabledBorder : FHot ? look::Accent : look::Border;
    TColor face = !Enabled() ? look::DisabledFace : FChecked ? look::Accent : look::Panel;
    c->Pen()->SetColor(FChecked && Enabled() ? look::Accent : border);
    c->Brush()->SetColor(face);
    c->Rectangle(box);
    if (FChecked) {
        c->Pen()->SetColor(Enabled() ? clWhite : look::DisabledText);
        c->Pen()->SetWidth(2);
        c->Polyline({{box.Left + 3, box.Top + 7}, {box.Left + 6, box.Top + 10}, {box.Left + 11, box.Top + 4}});
        // The canvas keeps its pen, so the width goes back to 1 for later outlines.
        c->Pen()->SetWidth(1);
    }
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(Enabled() ? look::Text : look::DisabledText);
    TRect t{20, 0, r.Right, r.Bottom};
    c->TextRect(t, Caption(), TTextFormat{tfVerticalCenter, tfSingleLine});
}

void TDemoCheckBox::MouseEnter() {
    FHot = true;
    Invalidate();
    TGraphicControl::MouseEnter();
}

void TDemoCheckBox::MouseLeave() {
    FHot = false;
    Invalidate();
    TGraphicControl::MouseLeave();
}

// ---------------------------------------------------------------------------

TDemoTextBox::TDemoTextBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& APrompt)
    : TCustomControl(AOwner), FPrompt(APrompt) {
    SetBoundsRect(Bounds);
    SetTabStop(true);
    SetParent(AParent);
}

void TDemoTextBox::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Pen()->SetColor(Focused() ? look::Accent : look::Border);
    c->Brush()->SetColor(look::Panel);
    c->Rectangle(r);
    TRect t = Inset(r, 6, 0);
    c->Brush()->SetStyle(bsClear);
    bool empty = Text().empty();
    c->Font()->SetColor(empty ? look::DisabledText : look::Text);
    // The caret is just a bar added to the end of the text, and an empty box shows the prompt even
    // when focused.
    String shown = empty ? FPrompt : Text() + (Focused() ? "|" : "");
    c->TextRect(t, shown, TTextFormat{tfVerticalCenter, tfSingleLine, tfEndEllipsis, tfNoPrefix});
}

void TDemoTextBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft && CanFocus()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDemoTextBox::KeyDown(Word& Key, TShiftState Shift) {
    // The scan starts at the last byte and steps back over continuation bytes. For a final "é",
    // bytes C3 A9, it moves from A9 to C3 and both are cut. Empty text is excluded because size()
    // - 1 would wrap around.
    if (Key == VK_BACK && !Text().empty()) {
        String s = Text();
        // Whole UTF-8 characters go.
        size_t n = s.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
        SetText(s.substr(0, n));
        Invalidate();
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TDemoTextBox::KeyPress(char& Key) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be dropped.
    // Control codes such as backspace and Enter add nothing.
    if (static_cast<unsigned char>(Key) >= 0x20) {
        SetText(Text() + Key);
        Invalidate();
    }
    TCustomControl::KeyPress(Key);
}

void TDemoTextBox::DoEnter() {
    Invalidate();
    TCustomControl::DoEnter();
}

void TDemoTextBox::DoExit() {
    Invalidate();
    TCustomControl::DoExit();
}

// ---------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, TPaintProc APaint)
    : TGraphicControl(AOwner), FPaint(std::move(APaint)) {
    SetBoundsRect(Bounds);
    SetParent(AParent);
}

// Runs at each repaint, so whatever the function captured must live as long as the control. An
// empty function draws nothing.
void TPaintBox::Paint() {
    if (FPaint) FPaint(Canvas(), ClientRect());
}

// ---------------------------------------------------------------------------

TLayeredPopup::TLayeredPopup(TComponent* AOwner, const String& AText, Byte AAlpha)
    : TCustomControl(AOwner), FAlpha(AAlpha) {
    SetCaption(AText);
    SetVisible(false);
    SetColor(0x00603820);
    Font()->SetColor(clWhite);
    Font()->SetSize(10);
}

void TLayeredPopup::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Assigned, not combined, so the child style from the base class is gone, and a null parent
    // makes the window top-level. Layered and transparent together let mouse input through to what
    // lies below.
    Params.Style = WS_POPUP;
    Params.WndParent = nullptr;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT;
}

void TLayeredPopup::CreateWnd() {
    TCustomControl::CreateWnd();
    // The alpha belongs to the window, not the control, so it is set again whenever the window is
    // created. A layered window stays unseen until this call.
    SetLayeredWindowAttributes(WindowHandle(), 0, FAlpha, LWA_ALPHA);
}

void TLayeredPopup::Popup(const TRect& ScreenRect) {
    SetBoundsRect(ScreenRect);
    SetWindowPos(Handle(), HWND_TOPMOST, ScreenRect.Left, ScreenRect.Top, ScreenRect.Width(), ScreenRect.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void TLayeredPopup::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    c->Pen()->SetColor(look::Accent);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(r);
    TRect t = Inset(r, 10, 8);
    c->Font()->Assign(Font());
    c->TextRect(t, Caption(), TTextFormat{tfWordBreak, tfVerticalCenter, tfCenter});
}

} // namespace kx::demo
