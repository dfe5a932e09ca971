// The skinned header control: every section and the room right of them
// painted from a button-like record in its normal, hot and pressed looks
// (or in the built-in look), over the platform's header, whose mouse
// handling (clicks, divider drags, drag reorder) stays its own.
#include "platform/classes/Properties.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "controls/SkinCtrlsViews.h"

namespace kx {

using namespace skinctrls;

// None declares a default: every value is stored. The sections, style and
// the rest come from the platform's header control.
KX_PUBLISHED(TkxSkinHeaderControl,
             Prop("SkinData", &TkxSkinHeaderControl::SkinData, &TkxSkinHeaderControl::SetSkinData),
             Prop("SkinDataName", &TkxSkinHeaderControl::SkinDataName, &TkxSkinHeaderControl::SetSkinDataName),
             Prop("DefaultFont", &TkxSkinHeaderControl::DefaultFont, &TkxSkinHeaderControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinHeaderControl::UseSkinFont, &TkxSkinHeaderControl::SetUseSkinFont),
             Prop("DefaultHeight", &TkxSkinHeaderControl::DefaultHeight, &TkxSkinHeaderControl::SetDefaultHeight),
             Event("OnSkinSectionClick", &TkxSkinHeaderControl::OnSkinSectionClick),
             Event("OnDrawSkinSection", &TkxSkinHeaderControl::OnDrawSkinSection));

KX_REGISTER_CLASSES(TkxSkinHeaderControl)

KX_BEGIN_MESSAGE_MAP(TkxSkinHeaderControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_END_MESSAGE_MAP

TkxSkinHeaderControl::TkxSkinHeaderControl(TComponent* AOwner)
    : THeaderControl(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({});
}

TkxSkinHeaderControl::~TkxSkinHeaderControl() = default;

void TkxSkinHeaderControl::SetSkinData(TkxSkinData* Value) {
    // The new look is taken only when Set reports that there is something to do.
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinHeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
    THeaderControl::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
}

void TkxSkinHeaderControl::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    // The control's own font follows the default font only in the built-in look; with a record the
    // font is chosen for each section as it is drawn.
    if (FIndex < 0) Font()->Assign(Value);
}

void TkxSkinHeaderControl::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    // The default is handed to FAsked as well, which HeightTaken consults later, also after a skin
    // has come and gone.
    FAsked.GiveDefaultHeight(Value);
    if (FIndex < 0 && Value > 0) SetHeight(Value);
}

void TkxSkinHeaderControl::GetSkinData() {
    // FIndex and Look go together: the look is filled from the record found, and the other methods
    // test FIndex below 0 for the built-in look.
    FIndex = HeaderRecordIndex(FSD, FSD.Name);
    Look.Take(FSD, FIndex);
    // A record of another class draws nothing of its own.
    if (!Look.Present) FIndex = -1;
}

// A three-part record's height, else the default height given without a
// record, else the height asked: never one a skin before gave it.
Integer TkxSkinHeaderControl::HeightTaken() const {
    // With a three-part record 24 high and a default height of 20 the header is 24 high; without a
    // record it is 20. A nine-part record stretches both ways and so sets no height.
    const bool threePart = FIndex >= 0 && !Look.NinePart();
    return FAsked.Height(threePart ? std::optional<Integer>(RectHeight(Look.SkinRect)) : std::nullopt,
                         FIndex < 0 ? FDefaultHeight : 0, Height());
}

void TkxSkinHeaderControl::ChangeSkinData() {
    GetSkinData();
    const Integer h = HeightTaken();
    // The resize runs inside BySkin, which keeps a height that came from the skin apart from one
    // that the user of the control asked for.
    FAsked.BySkin(this, [&] { SetHeight(h); });
    Invalidate();
}

void TkxSkinHeaderControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // The size is noted before anything below replaces it, so that it can come back when a later
    // skin no longer fixes the height.
    FAsked.Ask(this, AWidth, AHeight, FAnchorMove);
    GetSkinData();
    // A new height is the one asked unless the record or a default given
    // holds it; the re-skin's own resizing hands the one it took.
    if (AHeight != Height()) AHeight = HeightTaken();
    THeaderControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkxSkinHeaderControl::CreateWnd() {
    THeaderControl::CreateWnd();
    // Owner-drawn sections make the platform's header call DrawSection instead of drawing their
    // text itself.
    for (Integer i = 0; i < Sections()->Count(); ++i) Sections()->Items(i)->SetStyle(hsOwnerDraw);
}

void TkxSkinHeaderControl::WndProc(TMessage& Message) {
    // The inherited call must come first, since it fills in the flags that are read next. The
    // mouse methods rely on InDivider to tell a divider drag from a press on a section.
    THeaderControl::WndProc(Message);
    if (Message.Msg == HDM_HITTEST && Message.LParam)
        InDivider = reinterpret_cast<const HDHITTESTINFO*>(Message.LParam)->flags == HHT_ONDIVIDER;
}

// Index is the position on screen from left to right. Once sections can be dragged, it may differ
// from the item number: if the third section was moved to the front, position 0 gives item 2.
// GetSkinItemRect translates in the same way, so the two agree on what an index means.
THeaderSection* TkxSkinHeaderControl::SectionAt(Integer Index) const {
    if (DragReorder() && WindowHandle()) {
        const Integer item = static_cast<Integer>(SendMessage(WindowHandle(), HDM_ORDERTOINDEX, WPARAM(Index), 0));
        return Sections()->Items(item);
    }
    return Sections()->Items(Index);
}

TRect TkxSkinHeaderControl::GetSkinItemRect(Integer Index) const {
    TRect r{};
    // Without a window the rectangle stays empty, and DrawSkinSectionR then draws nothing.
    if (!WindowHandle()) return r;
    Integer item = Index;
    if (DragReorder()) item = static_cast<Integer>(SendMessage(WindowHandle(), HDM_ORDERTOINDEX, WPARAM(Index), 0));
    SendMessage(WindowHandle(), HDM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r));
    return r;
}

Integer TkxSkinHeaderControl::FontHeightOf(TCanvas* C) const { return C->Font()->Height(); }

// Hands back the section's rectangle even if nothing was drawn, as PaintWindow needs its right
// edge.
TRect TkxSkinHeaderControl::DrawSkinSection(TCanvas* Cnvs, Integer Index, bool Active, bool Pressed) {
    const TRect r = GetSkinItemRect(Index);
    if (THeaderSection* s = SectionAt(Index)) DrawSkinSectionR(Cnvs, s, r, Active, Pressed);
    return r;
}

void TkxSkinHeaderControl::DrawSkinSectionR(TCanvas* Cnvs, THeaderSection* Section, const TRect& R, bool Active,
                                            bool Pressed) {
    if (IsRectEmpty(R) || !Section) return;
    const Integer w = RectWidth(R);
    // A three-part picture has a fixed height, so the image takes that of the record rather than
    // that of the section.
    const Integer h = FIndex >= 0 && !Look.NinePart() ? RectHeight(Look.SkinRect) : RectHeight(R);
    TBitmap image;
    image.SetSize(w, h);
    TCanvas* C = image.Canvas();
    if (FIndex < 0) {
        DrawBuiltInFace(C, Rect(0, 0, w, h), FaceState(Pressed, Active));
        C->SetFont(FDefaultFont.get());
    } else {
        if (FUseSkinFont) SetRecordFont(C->Font(), Look);
        else C->SetFont(FDefaultFont.get());
        // Pressed wins over Active for both the picture and the font colour, as it does in the
        // built-in look.
        const TRect& part = Pressed ? Look.DownSkinRect : Active ? Look.ActiveSkinRect : Look.SkinRect;
        C->Font()->SetColor(Pressed ? Look.DownFontColor : Active ? Look.ActiveFontColor : Look.FontColor);
        Look.Render(part, &image, w, h);
    }
    // Comes after the font has been chosen, because either branch above replaces it and the
    // character set with it.
    ApplyCharSet(C->Font(), FSD, FDefaultFont.get());
    const TRect content = Look.Content(w, h);
    // The background is already painted, so a handler only has to supply the content. It takes the
    // place of the clipped text and image below.
    if (OnDrawSkinSection) {
        OnDrawSkinSection(this, Section, content, Active, Pressed, C);
    } else {
        C->Brush()->SetStyle(bsClear);
        // Keeps long texts and images off the borders of the section. Windows copies a region when
        // it is selected, so this one still has to be deleted here.
        const HRGN clip = CreateRectRgn(content.Left, content.Top, content.Right, content.Bottom);
        SelectClipRgn(C->Handle(), clip);
        DrawSectionContent(C, content, Section->Text(), Section->Alignment(), Images(), Section->ImageIndex(),
                           C->Font()->Height(), 10);
        SelectClipRgn(C->Handle(), nullptr);
        DeleteObject(clip);
    }
    Cnvs->Draw(R.Left, R.Top, &image);
}

void TkxSkinHeaderControl::PaintWindow(HDC DC) {
    if (!HandleAllocated() || Width() <= 0 || Height() <= 0) return;
    // The canvas is lent the DC for this paint. The guard gives everything back at the end of the
    // scope, also when a drawing handler throws, and detaches the canvas before the DC is
    // restored.
    const int saved = SaveDC(DC);
    auto* C = static_cast<TControlCanvas*>(Canvas());
    C->Lock();
    C->SetPaintDC(DC);
    TScopeExit restore([&] {
        C->SetPaintDC(nullptr);
        C->Unlock();
        RestoreDC(DC, saved);
    });
    // The lambda lets the drawing stop early.
    [&] {
        GetSkinData();
        Integer right = 0;
        for (Integer i = 0; i < Sections()->Count(); ++i) {
            // FActiveSection is the one under the mouse; FDown decides whether it appears pressed
            // or hot, so it is never both.
            const bool pressed = i == FActiveSection && FDown;
            const bool hot = i == FActiveSection && !FDown;
            // The furthest right edge of the sections, in whatever order they come, marks where
            // the empty strip begins. Without sections it stays 0 and the strip covers the whole
            // width.
            right = std::max(right, DrawSkinSection(C, i, hot, pressed).Right);
        }
        // The strip reaches one pixel past the control: with a width of 300 and sections up to 240
        // it is 61 wide, and its last column falls outside.
        const Integer restW = Width() + 1 - right;
        if (restW <= 0) return;
        if (FIndex < 0) {
            DrawBuiltInFace(C, Rect(right, 0, Width() + 1, Height()), kxfsIdle);
            return;
        }
        TBitmap rest;
        const Integer h = Look.NinePart() ? Height() : RectHeight(Look.SkinRect);
        rest.SetSize(restW, h);
        Look.Render(Look.SkinRect, &rest, restW, h);
        C->Draw(right, 0, &rest);
    }();
}

void TkxSkinHeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
    THeaderControl::DrawSection(Section, Rect, Pressed);
    // The window may ask in the middle of a skin load, when the picture the
    // look last took is freed: the look is taken afresh, as every paint does.
    GetSkinData();
    // The window hands over an item with its own rectangle, reordered or
    // not: the section itself belongs there.
    DrawSkinSectionR(Canvas(), Section, Rect, false, Pressed);
}

void TkxSkinHeaderControl::WMPaint(TWMPaint& Message) { PaintHandler(Message); }

// Reports the background as erased, which avoids a flash before the sections are drawn.
void TkxSkinHeaderControl::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TkxSkinHeaderControl::CMSENCPaint(TMessage& Message) {
    // The control has no frame to paint; a request with a real DC is answered.
    Message.Result = IsDeviceContext(Message.WParam) ? KX_PAINTREQUEST_REPLY : 0;
}

void TkxSkinHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Only sections that act as buttons go down, and a press on a divider starts a resize instead.
    if (Button == mbLeft && !InDivider && Style() == hsButtons) {
        FDown = true;
        Invalidate();
    }
    if (Button == mbLeft && InDivider) FDownInDivider = true;
    THeaderControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinHeaderControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    THeaderControl::MouseMove(Shift, X, Y);
    // Moving with a section held down counts as a reorder drag from the first move on. Until
    // MouseUp it stops the tracking of the section under the mouse, and it suppresses the click.
    if (FDown && DragReorder()) FInTracking = true;
    if (!FInTracking) TestActive(X, Y);
    // The sections change their width while a divider is dragged, so the whole header is painted
    // anew.
    if (FDownInDivider) Invalidate();
}

void TkxSkinHeaderControl::TestActive(Integer X, Integer Y) {
    if (ComponentState().Contains(csDesigning)) return;
    FOldActiveSection = FActiveSection;
    // -1 stands for no section, which is the result over the empty strip on the right.
    FActiveSection = -1;
    for (Integer i = 0; i < Sections()->Count(); ++i)
        if (GetSkinItemRect(i).Contains(TPoint{X, Y})) {
            FActiveSection = i;
            break;
        }
    if (FActiveSection == FOldActiveSection || FInTracking || !HandleAllocated()) return;
    // Only the two sections that changed are drawn, at once.
    TCanvas* C = Canvas();
    // The section left goes back to its normal look first. The one entered is drawn pressed if the
    // button is still held, otherwise hot.
    if (FOldActiveSection >= 0) DrawSkinSection(C, FOldActiveSection, false, false);
    if (FActiveSection >= 0) DrawSkinSection(C, FActiveSection, !FDown, FDown);
}

void TkxSkinHeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    THeaderControl::MouseUp(Button, Shift, X, Y);
    // Kept for the click test at the end, since the flag itself must be cleared before TestActive,
    // which draws nothing while it is set.
    const bool reordered = FInTracking;
    FInTracking = false;
    FDownInDivider = false;
    // With both at -1 TestActive starts afresh and finds the section now under the mouse, whatever
    // was active during the drag.
    FActiveSection = FOldActiveSection = -1;
    if (Button != mbLeft || ComponentState().Contains(csDesigning) || Style() != hsButtons) return;
    TestActive(X, Y);
    Invalidate();
    // Invalidate only marks the window, so the paint that follows already sees the button as
    // released. The flag is also cleared before the click handler runs, which may show a window
    // and let messages through.
    FDown = false;
    THeaderSection* s = SectionAt(FActiveSection);
    // A click counts only over a section, away from the dividers and when the press did not turn
    // into a reorder.
    if (FActiveSection >= 0 && !InDivider && !reordered && OnSkinSectionClick && s) OnSkinSectionClick(this, s);
}

void TkxSkinHeaderControl::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinHeaderControl>(Message);
    if (!FDown) Invalidate();
}

void TkxSkinHeaderControl::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinHeaderControl>(Message);
    if (ComponentState().Contains(csDesigning)) return;
    // No section is under the mouse any more, so the next paint shows neither a hot nor a pressed
    // one. While the button is held the repaint is left to the later mouse messages.
    FActiveSection = FOldActiveSection = -1;
    if (!FDown) Invalidate();
}

} // namespace kx
