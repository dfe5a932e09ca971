/*
 * Draws on a Windows device context with a pen, brush and font that are selected only when a call
 * needs them. state_ records whether the handle and each tool are current, and RequiredState
 * brings the missing ones up to date. Painting methods raise Changing, call RequiredState, paint
 * and then raise Changed, while queries and plain moves raise neither. When a tool changes, its
 * flag is cleared and a stock object takes its place, so the next painting call selects the new
 * one.
 */
#include "platform/graphics/Graphics.h"
#include "platform/rtl/Exceptions.h"

namespace kx {

namespace {

// The table is indexed by the value of the pen mode, so its order must follow TPenMode. There is
// no range check.
int rop2(TPenMode m) {
    static constexpr int table[] = {R2_BLACK,      R2_WHITE,       R2_NOP,        R2_NOT,
                                    R2_COPYPEN,    R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                    R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,   R2_NOTMERGEPEN,
                                    R2_MASKPEN,    R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
    return table[m];
}

} // namespace

UINT TextFormatFlags(TTextFormat Format) {
    // Entry f belongs to the TTextFormats value f, so the order must follow that enum. The final 0
    // is for a format that has no DrawText flag.
    static constexpr UINT table[] = {
        DT_BOTTOM,        DT_CALCRECT,   DT_CENTER,    DT_EDITCONTROL, DT_END_ELLIPSIS,        DT_PATH_ELLIPSIS,
        DT_EXPANDTABS,    DT_EXTERNALLEADING, DT_LEFT, DT_MODIFYSTRING, DT_NOCLIP,             DT_NOPREFIX,
        DT_RIGHT,         DT_RTLREADING, DT_SINGLELINE, DT_TOP,        DT_VCENTER,             DT_WORDBREAK,
        DT_HIDEPREFIX,    DT_NOFULLWIDTHCHARBREAK, DT_PREFIXONLY, DT_TABSTOP, DT_WORD_ELLIPSIS, 0,
    };
    UINT flags = 0;
    for (int f = tfBottom; f <= tfComposited; ++f)
        if (Format.Contains(static_cast<TTextFormats>(f))) flags |= table[f];
    // The flags of all contained formats are combined: tfCenter with tfSingleLine gives DT_CENTER
    // | DT_SINGLELINE, or 0x21.
    return flags;
}

// The canvas owns its three tools and listens to their internal change event. The handlers capture
// this, so the tools must not call them once the canvas is gone.
TCanvas::TCanvas() : pen_(new TPen), brush_(new TBrush), font_(new TFont) {
    pen_->OnInternalChange = [this](TObject*) { penChanged(); };
    brush_->OnInternalChange = [this](TObject*) { brushChanged(); };
    font_->OnInternalChange = [this](TObject*) { fontChanged(); };
}

// The tools have to leave the device context before they are destroyed, because GDI does not
// delete a pen while it is selected.
TCanvas::~TCanvas() { DeselectHandles(); }

// Does nothing while the pen is not selected, so several changes in a row cost one reselection at
// the next drawing call. The stock pen frees the old pen object from the device context.
void TCanvas::penChanged() {
    if (state_.Contains(csPenValid)) {
        state_.Exclude(csPenValid);
        SelectObject(handle_, GetStockObject(BLACK_PEN));
    }
}

void TCanvas::brushChanged() {
    if (state_.Contains(csBrushValid)) {
        state_.Exclude(csBrushValid);
        SelectObject(handle_, GetStockObject(NULL_BRUSH));
    }
}

void TCanvas::fontChanged() {
    if (state_.Contains(csFontValid)) {
        state_.Exclude(csFontValid);
        SelectObject(handle_, GetStockObject(SYSTEM_FONT));
    }
}

// Puts stock objects in all three places even if only one tool was selected. csHandleValid is
// kept, so the handle stays in use and only the tools are selected again.
void TCanvas::DeselectHandles() {
    if (handle_ && !(state_ * TCanvasStates{csPenValid, csBrushValid, csFontValid}).Empty()) {
        SelectObject(handle_, GetStockObject(BLACK_PEN));
        SelectObject(handle_, GetStockObject(NULL_BRUSH));
        SelectObject(handle_, GetStockObject(SYSTEM_FONT));
    }
    state_ -= TCanvasStates{csPenValid, csBrushValid, csFontValid};
}

// Guarantees a handle but no tools: a caller that draws with it directly gets whatever objects are
// selected at that moment.
HDC TCanvas::Handle() {
    RequiredState({csHandleValid});
    return handle_;
}

void TCanvas::SetHandle(HDC Value) {
    if (Value == handle_) return;
    // The old context must be cleared before handle_ is replaced, as DeselectHandles works on
    // handle_. It also drops the tool flags, so the tools are selected into the new context on
    // demand.
    if (handle_) DeselectHandles();
    handle_ = Value;
    if (handle_) state_ += csHandleValid;
    else state_ -= csHandleValid;
}

// Handles only the flags not yet in state_, so repeated calls are cheap. The handle comes first
// because the tool steps use it, which is why the callers here ask for csHandleValid along with
// any tool.
void TCanvas::RequiredState(TCanvasStates ReqState) {
    TCanvasStates needed = ReqState - state_;
    if (needed.Empty()) return;
    if (needed.Contains(csHandleValid)) {
        CreateHandle();
        // A handle still null after CreateHandle means there is nothing to draw on; no flag has
        // been set by then, so a later call tries again.
        if (!handle_) throw EInvalidOperation("Canvas does not allow drawing");
        state_ += csHandleValid;
    }
    if (needed.Contains(csPenValid)) {
        SelectObject(handle_, pen_->Handle());
        // The pen mode is an attribute of the device context and not of the pen object, so it has
        // to be set each time the pen is selected.
        SetROP2(handle_, rop2(pen_->Mode()));
        state_ += csPenValid;
    }
    if (needed.Contains(csBrushValid)) {
        SelectObject(handle_, brush_->Handle());
        // The background colour and mode serve text and hatch backgrounds.
        if (brush_->Style() == bsSolid) {
            SetBkColor(handle_, ColorToRGB(brush_->Color()));
            SetBkMode(handle_, OPAQUE);
        } else {
            // The inverted colour is masked to 24 bits to remain a valid RGB value: 0x0000FF
            // becomes 0xFFFF00.
            SetBkColor(handle_, ~ColorToRGB(brush_->Color()) & 0xFFFFFF);
            SetBkMode(handle_, TRANSPARENT);
        }
        state_ += csBrushValid;
    }
    if (needed.Contains(csFontValid)) {
        SelectObject(handle_, font_->Handle());
        SetTextColor(handle_, ColorToRGB(font_->Color()));
        state_ += csFontValid;
    }
}

// Drawing methods raise this before RequiredState, so a handler that changes a tool or the handle
// still affects the drawing about to happen.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

void TCanvas::Refresh() { DeselectHandles(); }

// The position lives in the device context, so after SetHandle it is that of the new context.
TPoint TCanvas::PenPos() {
    RequiredState({csHandleValid});
    TPoint p;
    GetCurrentPositionEx(handle_, &p);
    return p;
}

// GetPixel gives CLR_INVALID for a point outside the clipping region, and that value is passed on
// as the colour.
TColor TCanvas::Pixels(Integer X, Integer Y) {
    RequiredState({csHandleValid});
    return static_cast<TColor>(GetPixel(handle_, X, Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value) {
    Changing();
    RequiredState({csHandleValid, csPenValid});
    // ColorToRGB is applied first because GDI takes plain RGB values.
    SetPixel(handle_, X, Y, ColorToRGB(Value));
    Changed();
}

TRect TCanvas::ClipRect() {
    RequiredState({csHandleValid});
    TRect r;
    GetClipBox(handle_, &r);
    return r;
}

// Nothing is painted, so no change events are raised.
void TCanvas::MoveTo(Integer X, Integer Y) {
    RequiredState({csHandleValid});
    MoveToEx(handle_, X, Y, nullptr);
}

// The brush is needed as well because it sets the background colour and mode, which decide how the
// gaps of a dashed pen look. The qualified name calls the free function and not this method again.
void TCanvas::LineTo(Integer X, Integer Y) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::LineTo(handle_, X, Y);
    Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::Rectangle(handle_, X1, Y1, X2, Y2);
    Changed();
}

// X3 and Y3 are the width and height of the ellipse that rounds the corners, not a third point.
void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::RoundRect(handle_, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::Ellipse(handle_, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Polygon(const TPoint* Points, Integer Count) {
    // Leaving before Changing means that an empty call raises no events.
    if (!Points || Count <= 0) return;
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::Polygon(handle_, Points, Count);
    Changed();
}

// Unlike Polygon, the figure is neither closed nor filled; the brush matters only for its
// background settings.
void TCanvas::Polyline(const TPoint* Points, Integer Count) {
    if (!Points || Count <= 0) return;
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::kx::Polyline(handle_, Points, Count);
    Changed();
}

// The brush is passed by handle, yet it is also made current so that the background colour and
// mode suit a hatched brush.
void TCanvas::FillRect(const TRect& Rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::kx::FillRect(handle_, &Rect, brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::kx::FrameRect(handle_, &Rect, brush_->Handle());
    Changed();
}

// The rectangle is drawn by XOR, so a second call with the same Rect removes it.
void TCanvas::DrawFocusRect(const TRect& Rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::kx::DrawFocusRect(handle_, &Rect);
    Changed();
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    // Only the handle is prepared, since the graphic paints itself through this canvas and asks
    // for what it needs.
    RequiredState({csHandleValid});
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    if (!Canvas) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    // Both canvases must be ready, and either one can throw if it gets no handle. The brush counts
    // because a copy mode may combine it with the pixels. Only the destination raises change
    // events.
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->handle_, Source.Left, Source.Top,
               Source.Width(), Source.Height(), copyMode_);
    Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return;
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::kx::FillRect(handle_, &Dest, brush_->Handle());
    HDC src = Bitmap->Canvas()->Handle();
    TransparentBlt(handle_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), src, Source.Left, Source.Top,
                   Source.Width(), Source.Height(), ColorToRGB(Color));
    Changed();
}

void TCanvas::TextOut(Integer X, Integer Y, const String& Text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The background mode set with the brush decides whether the cells are filled.
    ExtTextOut(handle_, X, Y, 0, nullptr, Text, static_cast<UINT>(Text.size()), nullptr);
    // Leaves the pen at the right end of the text on the same Y, so text 35 wide drawn at 10 ends
    // with the pen at 45.
    MoveToEx(handle_, X + TextWidth(Text), Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& Rect, Integer X, Integer Y, const String& Text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // Text is always clipped to Rect. Unless the brush is clear, the whole of Rect is filled with
    // the background colour, not just the part behind the letters.
    UINT options = ETO_CLIPPED | (brush_->Style() == bsClear ? 0 : ETO_OPAQUE);
    ExtTextOut(handle_, X, Y, options, &Rect, Text, static_cast<UINT>(Text.size()), nullptr);
    Changed();
}

void TCanvas::TextRect(TRect& Rect, String& Text, TTextFormat TextFormat) {
    UINT flags = TextFormatFlags(TextFormat);
    // With tfCalcRect the call only adjusts Rect and paints nothing, so the change events are left
    // out.
    const bool measure = TextFormat.Contains(tfCalcRect);
    if (!measure) Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The length of -1 makes the text end at its first null character.
    DrawTextEx(handle_, Text, -1, &Rect, flags, nullptr);
    if (!measure) Changed();
}

void TCanvas::TextRect(TRect& Rect, const String& Text, TTextFormat TextFormat) {
    String copy = Text;
    // Text is const, so the other overload gets a copy, and tfModifyString is removed because a
    // changed copy would be lost. Rect is still updated when measuring.
    TextRect(Rect, copy, TextFormat - tfModifyString);
}

// Needs the font selected, as the result depends on it, but no brush, because nothing is painted.
TSize TCanvas::TextExtent(const String& Text) {
    RequiredState({csHandleValid, csFontValid});
    TSize size;
    GetTextExtentPoint32(handle_, Text, static_cast<int>(Text.size()), &size);
    return size;
}

} // namespace kx
