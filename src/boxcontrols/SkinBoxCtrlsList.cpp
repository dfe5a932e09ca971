// The skinned list box: the inner list's painting and forwarding, the
// container's layout, bars, frame, caption and caption buttons.
#include "boxcontrols/SkinBoxCtrlsList.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "boxcontrols/SkinBoxCtrlsEvents.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Menus.h"
#include "platform/gdi/Text.h"
#include "system/KXMessages.h"

namespace kx {

namespace {

// StartTimer and StopTimer share this one id, so a start with a new interval replaces the one that
// was running.
constexpr UINT_PTR kRepeatTimer = 1;
// Milliseconds: the pause after a button is pressed, the pace of the steps that follow, and the
// shorter interval used when the pointer comes back to a button that is still held.
constexpr UINT kRepeatWait = 500, kRepeatStep = 100, kRepeatBack = 50;

// A rectangle turned inside out counts as empty too. The skin code relies on this to tell a part
// that the record leaves out, and the drawing code to skip items and buttons with no area.
bool IsNull(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

// A tab stop line: decimal digits only, within the integer range; anything
// else counts 0.
Integer TabStopOf(const String& S) {
    if (S.empty()) return 0;
    long long v = 0;
    for (char c : S) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v stays far inside the range of long long however long the
        // line is. "2147483647" is accepted, while "2147483648" gives 0.
        if (v > INT_MAX) return 0;
    }
    return static_cast<Integer>(v);
}

} // namespace

// Measures on the screen DC, so no window is needed yet. The old font is selected back before the
// DC is released. The result is at least 1, because callers use it as an item height, and item
// heights are divided by.
Integer FontTextHeight(TFont* F) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, F->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return std::max<Integer>(1, tm.tmHeight);
}

// ---------------------------------------------------------------------------
// The inner list

KX_BEGIN_MESSAGE_MAP(TkxListBox)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_ENTER, CMEnter)
KX_MESSAGE(CM_EXIT, CMExit)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_END_MESSAGE_MAP

TkxListBox::TkxListBox(TComponent* AOwner) : TListBox(AOwner) {
    // This set is built from nothing and replaces what the base constructor chose, whereas the
    // state set below is read first and only gains a flag.
    TControlStyle style;
    style.Include(csCaptureMouse);
    style.Include(csOpaque);
    style.Include(csDoubleClicks);
    SetControlStyle(style);
    TControlState state = ControlState();
    state.Include(csCustomPaint);
    SetControlState(state);
    SetCtl3D(false);
    SetBorderStyle(bsNone);
}

void TkxListBox::CreateParams(TCreateParams& Params) {
    TListBox::CreateParams(Params);
    // The container draws the frame, so both kinds of system border are taken off after the base
    // class has filled in its styles.
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style |= WS_TABSTOP;
    // A plain assignment drops the other class styles, among them the ones that repaint the whole
    // window on a resize. CS_DBLCLKS has to stay, since without it Windows sends no
    // WM_LBUTTONDBLCLK and WndProc could not report double clicks.
    Params.WindowClass.style = CS_DBLCLKS;
}

void TkxListBox::CreateWnd() {
    TListBox::CreateWnd();
    // The container sets SkinListBox only after construction and SetParent, so a window made
    // before that moment has nobody to tell.
    if (SkinListBox) SkinListBox->ListBoxCreateWnd();
}

// The system bars keep the range and the position; they never take room.
void TkxListBox::WMNCCalcSize(TMessage&) {}

// The whole window answers as client area. The system bars still exist for their range and
// position, but the mouse can't take hold of them.
void TkxListBox::WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TkxListBox::WMEraseBkgnd(TMessage& Message) {
    if (Width() > 0 && Height() > 0) PaintBG(reinterpret_cast<HDC>(Message.WParam));
    // A result of 1 tells Windows that the background is done, so it doesn't fill it with the
    // class brush. This holds for a window of no size as well, where nothing is painted.
    Message.Result = 1;
}

void TkxListBox::CMEnter(TMessage& Message) {
    // The container hears of the focus change before the default handling runs. CMExit keeps the
    // same order.
    if (SkinListBox) SkinListBox->ListBoxEnter();
    InheritedMessage<TkxListBox>(Message);
}

void TkxListBox::CMExit(TMessage& Message) {
    if (SkinListBox) SkinListBox->ListBoxExit();
    InheritedMessage<TkxListBox>(Message);
}

void TkxListBox::CMSENCPaint(TMessage& Message) { Message.Result = KX_PAINTREQUEST_REPLY; }

// Messages pass through in a fixed order: the container's hook, which can stop them, then the
// wheel, then the paint request of an empty list, then the default handling. The switch at the end
// runs after the default, because it needs the item count and scroll range that the default has
// just changed.
void TkxListBox::WndProc(TMessage& Message) {
    if (SkinListBox) {
        bool runDefault = true;
        SkinListBox->ListBoxWProc(Message, runDefault);
        if (!runDefault) return;
    }
    // The wheel is taken over only while a skinned bar exists. With both bars present the vertical
    // one gets it, and with none the message goes on to the default handling.
    if (SkinListBox && Message.Msg == WM_MOUSEWHEEL && (SkinListBox->ScrollBar || SkinListBox->HScrollBar)) {
        // One line a message, whatever the delta: the bars set the pace.
        const bool up = static_cast<SHORT>(HIWORD(Message.WParam)) > 0;
        if (SkinListBox->ScrollBar) {
            // The list scrolls itself and keeps its own position. UpDateScrollBar then copies that
            // position to the skinned bar, so the two can't drift apart.
            SendMessage(Handle(), WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN, 0);
            SkinListBox->UpDateScrollBar();
        } else {
            TkxSkinScrollBar* h = SkinListBox->HScrollBar;
            // There is no system position behind this bar. Moving it raises its OnChange, and
            // HSBChange hands the new offset to the list.
            h->SetPosition(h->Position() + (up ? -h->SmallChange() : h->SmallChange()));
        }
        Message.Result = 0;
        return;
    }
    // An empty list has no items to paint, so the request is met with the background alone, drawn
    // into the DC that came in WParam. The reply is the same tag that marked the request.
    if (Message.Msg == CM_BEPAINT && Count() == 0 && Message.LParam == KX_PAINTREQUEST_TAG) {
        if (Message.WParam) PaintBG(reinterpret_cast<HDC>(Message.WParam));
        Message.Result = KX_PAINTREQUEST_TAG;
        return;
    }
    TListBox::WndProc(Message);
    if (!SkinListBox) return;
    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
        SkinListBox->UpDateScrollBar();
        break;
    case WM_SETREDRAW:
        // Items added between BeginUpdate and EndUpdate reach the scroll
        // range only now.
        if (Message.WParam) SkinListBox->UpDateScrollBar();
        break;
    case WM_LBUTTONDBLCLK:
        SkinListBox->ListBoxDblClick();
        break;
    default:
        break;
    }
}

void TkxListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The container's event comes before the base handling, so a handler still sees the list as it
    // was before the click. The other input methods below keep this order.
    if (SkinListBox) SkinListBox->ListBoxMouseDown(Button, Shift, X, Y);
    TListBox::MouseDown(Button, Shift, X, Y);
}

void TkxListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (SkinListBox) SkinListBox->ListBoxMouseMove(Shift, X, Y);
    TListBox::MouseMove(Shift, X, Y);
}

void TkxListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (SkinListBox) SkinListBox->ListBoxMouseUp(Button, Shift, X, Y);
    TListBox::MouseUp(Button, Shift, X, Y);
}

void TkxListBox::KeyDown(Word& Key, TShiftState Shift) {
    if (SkinListBox) {
        SkinListBox->ListBoxKeyDown(Key, Shift);
        // Key goes to the container's handler by reference, so this test sees what the handler
        // left in it. If the handler set it to 0, the bar stays where it is.
        if (TkxSkinScrollBar* h = SkinListBox->HScrollBar; h && (Key == VK_LEFT || Key == VK_RIGHT)) {
            h->SetPosition(h->Position() + (Key == VK_LEFT ? -h->SmallChange() : h->SmallChange()));
            // With the key cleared the base class no longer acts on it. Otherwise Left and Right
            // would also move the selection while they scroll the text.
            Key = 0;
        }
    }
    TListBox::KeyDown(Key, Shift);
}

void TkxListBox::KeyUp(Word& Key, TShiftState Shift) {
    if (SkinListBox) SkinListBox->ListBoxKeyUp(Key, Shift);
    TListBox::KeyUp(Key, Shift);
}

void TkxListBox::KeyPress(char& Key) {
    if (SkinListBox) SkinListBox->ListBoxKeyPress(Key);
    TListBox::KeyPress(Key);
}

void TkxListBox::Click() {
    if (SkinListBox) SkinListBox->ListBoxClick();
    TListBox::Click();
}

void TkxListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    const Integer oldW = Width();
    TListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // When the list gets wider, more of the text fits and the sideways offset shrinks by the same
    // amount, down to 0. An offset of 30 becomes 10 when the width goes from 100 to 120, and 0
    // when it goes to 140. Width() is read again after the base call, which may have settled on
    // another value than AWidth.
    if (Width() != oldW && FHorizontalExtentValue > 0) {
        FHorizontalExtentValue = std::max(0, FHorizontalExtentValue + oldW - Width());
        Invalidate();
    }
}

// Works out the state for PaintList and PaintColumnsList, which paint without a draw request from
// Windows. The item at ItemIndex counts as selected, and only that one can be focused. Others are
// asked for when SelCount() is above 0, which a single-selection list doesn't report. So odFocused
// comes from here only together with odSelected.
TOwnerDrawState TkxListBox::GetState(Integer Index) const {
    TOwnerDrawState s;
    if (Index == ItemIndex()) {
        s.Include(odSelected);
        if (Focused()) s.Include(odFocused);
    } else if (SelCount() > 0 && Selected(Index)) {
        s.Include(odSelected);
    }
    return s;
}

void TkxListBox::PaintWindow(HDC DC) {
    if (Width() <= 0 || Height() <= 0 || !SkinListBox) return;
    // The temporary canvases change the font, brush and other settings of a DC that belongs to the
    // caller, so its state is saved here and put back after painting.
    const int saved = SaveDC(DC);
    if (Columns() > 0) PaintColumnsList(DC);
    else PaintList(DC);
    RestoreDC(DC, saved);
}

void TkxListBox::PaintList(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    const Integer ih = std::max<Integer>(1, ItemHeight());
    // One row more than the whole rows that fit, so a row cut off at the bottom is painted too.
    // With a height of 100 and items of 30 that is TopIndex plus 3, four rows in total. For an
    // empty list the limit is -1 and the loop doesn't run.
    const Integer last = std::min(TopIndex() + Height() / ih, Count() - 1);
    Integer bottom = 0;
    for (Integer i = TopIndex(); i <= last; ++i) {
        const TRect r = ItemRect(i);
        drawItemLooked(&c, i, GetState(i), r);
        bottom = r.Bottom;
    }
    // The strip below the last item belongs to no item and is filled here. In an empty list bottom
    // is still 0, so this covers the whole window.
    if (bottom < Height()) {
        SkinListBox->GetSkinData();
        if (!SkinListBox->hasRecord()) {
            c.Brush()->SetColor(clWindow);
            c.Brush()->SetStyle(bsSolid);
            c.FillRect(Rect(0, bottom, Width(), Height()));
        } else {
            PaintBGWH(&c, Width(), Height() - bottom, 0, bottom);
        }
    }
    // The DC is only lent to the canvas. It is taken away before the canvas is destroyed, because
    // PaintWindow still has to restore it.
    c.SetHandle(nullptr);
}

void TkxListBox::PaintColumnsList(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    const Integer ih = std::max<Integer>(1, ItemHeight());
    // Whole rows in a column times the number of columns, plus one item. A height of 100 with
    // items of 30 and 3 columns gives TopIndex plus 9. Unlike PaintList, nothing beyond the items
    // is filled here.
    const Integer last = std::min(TopIndex() + (Height() / ih) * Columns(), Count() - 1);
    for (Integer i = TopIndex(); i <= last; ++i) drawItemLooked(&c, i, GetState(i), ItemRect(i));
    c.SetHandle(nullptr);
}

void TkxListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    // Draw requests from Windows take the same route as the list's own painting, so an item looks
    // the same whichever way it is drawn.
    if (SkinListBox) drawItemLooked(Canvas(), Index, State, Rect);
}

// Picks one of three looks. Without skinned items the system colours are used; with the skin's own
// item height the picture only changes in width; with any other height it is stretched both ways.
void TkxListBox::drawItemLooked(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    if (IsNull(R)) return;
    if (!SkinListBox->skinnedItems()) DrawDefaultItem(Cnvs, Index, State, R);
    else if (SkinListBox->UseSkinItemHeight()) DrawSkinItem(Cnvs, Index, State, R);
    else DrawStretchSkinItem(Cnvs, Index, State, R);
}

void TkxListBox::PaintBG(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    SkinListBox->GetSkinData();
    if (!SkinListBox->hasRecord()) {
        c.Brush()->SetColor(clWindow);
        c.Brush()->SetStyle(bsSolid);
        c.FillRect(Rect(0, 0, Width(), Height()));
    } else {
        PaintBGWH(&c, Width(), Height(), 0, 0);
    }
    c.SetHandle(nullptr);
}

// Fills a W by H area with tiles cut from the client part of the skin picture and puts it at X, Y.
// The tiles are joined in a bitmap first, so the target gets one finished image.
void TkxListBox::PaintBGWH(TCanvas* Cnvs, Integer W, Integer H, Integer X, Integer Y) {
    if (W <= 0 || H <= 0) return;
    const TkxSkinCustomListBox* L = SkinListBox;
    const Integer w = RectWidth(L->ClRect), h = RectHeight(L->ClRect);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(W, H);
    // A client part of no size has nothing to tile: the window colour shows.
    if (w <= 0 || h <= 0 || !L->Picture) {
        b.Canvas()->Brush()->SetColor(clWindow);
        b.Canvas()->FillRect(Rect(0, 0, W, H));
    } else {
        const TRect& S = L->SkinRect;
        const TRect& C = L->ClRect;
        for (Integer i = 0; i <= W / w; ++i)
            for (Integer j = 0; j <= H / h; ++j) {
                // The last tile in a row or column is cut to what is left. With tiles 50 wide and
                // W = 120, the third would end at 150, so dx is 30 and 20 pixels are copied. With
                // W = 100 the loop still reaches a third tile, but dx is 50, nothing is left, and
                // it is skipped.
                const Integer dx = std::max(0, w * (i + 1) - W), dy = std::max(0, h * (j + 1) - H);
                if (w - dx <= 0 || h - dy <= 0) continue;
                // ClRect is measured from the corner of SkinRect, not from that of the whole
                // picture, so both origins are added to find the source. The source shrinks by dx
                // and dy as the target does, which keeps the copy at its original scale.
                b.Canvas()->CopyRect(Rect(w * i, h * j, w * (i + 1) - dx, h * (j + 1) - dy), L->Picture->Canvas(),
                                     Rect(S.Left + C.Left, S.Top + C.Top, S.Left + C.Right - dx, S.Top + C.Bottom - dy));
            }
    }
    Cnvs->Draw(X, Y, &b);
}

// Sets up the font, either from the values of the skin record or as a full copy of DefaultFont. In
// the second case the character set follows the skin only if CharSetAlways is given. Callers set
// the colour afterwards, since the copy would overwrite it.
void TkxListBox::setItemFont(TFont* F, bool SkinFont, bool CharSetAlways) {
    TkxSkinCustomListBox* L = SkinListBox;
    if (SkinFont) {
        F->SetName(L->FontName);
        F->SetStyle(L->FontStyle);
        F->SetHeight(L->FontHeight);
        ApplyCharSet(F, L->SkinData(), L->DefaultFont());
    } else {
        F->Assign(L->DefaultFont());
        if (CharSetAlways) ApplyCharSet(F, L->SkinData());
    }
}

void TkxListBox::drawImageAndText(TCanvas* Cnvs, Integer Index, const TRect& TextRect) {
    TkxSkinCustomListBox* L = SkinListBox;
    Integer offset = 0;
    if (TCustomImageList* images = L->Images()) {
        // A negative ImageIndex means that each item shows the image with its own number. Any
        // other value is one image shared by the items.
        const Integer img = L->ImageIndex() < 0 ? Index : L->ImageIndex();
        if (img < images->Count())
            images->Draw(Cnvs, TextRect.Left - FHorizontalExtentValue,
                         TextRect.Top + RectHeight(TextRect) / 2 - images->Height() / 2, img, true);
        // The room for the image is kept even if the list has no image with that number, so the
        // texts of neighbouring items still line up. With 16 pixel images the text moves 18 to the
        // right.
        offset = images->Width() + 2;
    }
    Cnvs->Brush()->SetStyle(bsClear);
    const String text = Items()->Strings(Index);
    // Tab stops are used only in a single column. In several columns the text is drawn as plain
    // text, whatever TabWidths holds.
    if (L->TabWidths()->Count() > 0 && Columns() == 0)
        DrawTabbedString(text, L->TabWidths(), offset, TextRect, Cnvs);
    else KXDrawText3(Cnvs, text, TextRect, offset - FHorizontalExtentValue);
}

void TkxListBox::DrawDefaultItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    // The item may be gone by the time it is drawn, and an index outside the list would make the
    // string lookup further on fail.
    if (Index < 0 || Index > Count() - 1) return;
    TkxSkinCustomListBox* L = SkinListBox;
    // The item is put together in a bitmap of its own and copied over at the end. Everything in
    // between, including the rectangle a handler gets, is therefore measured from the item's
    // corner and not from the list's.
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    TCanvas* C = b.Canvas();
    TFont* f = C->Font();
    f->SetName(L->Font()->Name());
    f->SetStyle(L->Font()->Style());
    f->SetHeight(L->Font()->Height());
    ApplyCharSet(f, L->SkinData(), L->DefaultFont());
    if (State.Contains(odSelected)) {
        C->Brush()->SetColor(clHighlight);
        f->SetColor(clHighlightText);
    } else {
        C->Brush()->SetColor(clWindow);
        f->SetColor(L->Font()->Color());
    }
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(Rect(0, 0, b.Width(), b.Height()));
    const TRect tr = Rect(2, 0, b.Width() - 2, b.Height());
    // A handler takes the place of the image and the text only. The background is already filled,
    // and the focus frame is still drawn after it. This differs from endSkinItem, where the
    // handler takes the place of the frame as well.
    if (L->OnDrawItem) {
        L->OnDrawItem(L, C, Index, b.Width(), b.Height(), tr, State);
    } else {
        drawImageAndText(C, Index, tr);
    }
    if (State.Contains(odFocused)) DrawSkinFocusRect(C, Rect(0, 0, b.Width(), b.Height()));
    Cnvs->Draw(R.Left, R.Top, &b);
}

// Prepares picture, font and text area for an item drawn at the skin's own height. False means
// there is nothing to draw, and the caller must then leave B alone. On true, endSkinItem adds the
// content and copies the bitmap to the list.
bool TkxListBox::beginSkinItem(TBitmap& B, Integer Index, TOwnerDrawState State, Integer Width, TRect& TextRect) {
    TkxSkinCustomListBox* L = SkinListBox;
    if (!L || !L->Picture || Index < 0 || Index > Count() - 1) return false;
    const bool focused = State.Contains(odFocused), selected = State.Contains(odSelected);
    const TRect* from = &L->SItemRect;
    bool stretch = L->StretchEffect;
    // Focused and selected takes the focus picture, selected alone the active one. Focused alone
    // keeps the normal picture and gets a focus frame below. An item that is neither also turns
    // the stretch effect off.
    if (focused && selected) from = &L->FocusItemRect;
    else if (selected) from = &L->ActiveItemRect;
    else if (!focused) stretch = false;
    // The height comes from the normal item even when another picture is the source, so rows keep
    // one height in every state.
    CreateHSkinImage(L->ItemLeftOffset, L->ItemRightOffset, &B, L->Picture, *from, Width, RectHeight(L->SItemRect),
                     stretch);
    TCanvas* C = B.Canvas();
    if (focused && !selected) DrawSkinFocusRect(C, Rect(0, 0, B.Width(), B.Height()));
    TextRect = L->ItemTextRect;
    // The right margin of the text stays as wide as in the skin. If the skin's item is 100 wide
    // with the text ending at 95, an item drawn 180 wide has its text end at 175.
    TextRect.Right += Width - RectWidth(L->SItemRect);
    setItemFont(C->Font(), L->UseSkinFont(), false);
    // The colour goes with the picture chosen above, and it has to be set after setItemFont, which
    // may copy a whole font over this one.
    C->Font()->SetColor(focused && selected ? L->FocusFontColor : selected ? L->ActiveFontColor : L->FontColor);
    C->Brush()->SetStyle(bsClear);
    return true;
}

void TkxListBox::DrawSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    TBitmap b;
    TRect tr;
    if (!beginSkinItem(b, Index, State, RectWidth(R), tr)) return;
    endSkinItem(Cnvs, b, Index, State, R, tr, b.Height());
}

void TkxListBox::endSkinItem(TCanvas* Cnvs, TBitmap& B, Integer Index, TOwnerDrawState State, const TRect& R,
                             const TRect& TextRect, Integer EventHeight) {
    TkxSkinCustomListBox* L = SkinListBox;
    TCanvas* C = B.Canvas();
    // With a handler assigned, drawing the focus frame, the image and the text is left to it. It
    // gets the bitmap's canvas with the background picture, the font and the colour already set.
    if (L->OnDrawItem) {
        L->OnDrawItem(L, C, Index, B.Width(), EventHeight, TextRect, State);
    } else {
        if (State.Contains(odFocused) && L->ShowFocus)
            DrawSkinFocusRect(C, Rect(0, 0, B.Width(), B.Height()));
        drawImageAndText(C, Index, TextRect);
    }
    Cnvs->Draw(R.Left, R.Top, &B);
}

// Counterpart of beginSkinItem for item heights that differ from the skin's. The rules for false
// and for B are the same, but here the focus alone is enough for the focus picture and its font
// colour, without a selection.
bool TkxListBox::beginStretchSkinItem(TBitmap& B, Integer Index, TOwnerDrawState State, const TRect& R,
                                      TRect& TextRect) {
    TkxSkinCustomListBox* L = SkinListBox;
    if (!L || !L->Picture || Index < 0 || Index > Count() - 1) return false;
    const bool focused = State.Contains(odFocused), selected = State.Contains(odSelected);
    B.SetSize(RectWidth(R), RectHeight(R));
    const TRect& from = focused ? L->FocusItemRect : selected ? L->ActiveItemRect : L->SItemRect;
    TRect inner = L->ItemTextRect;
    // The inner area handed to the stretching is one pixel smaller on each side than the text
    // area. A text area of 4, 2, 96, 18 gives 5, 3, 95, 17.
    inner = Rect(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
    CreateStretchImage(&B, L->Picture, from, inner, true);
    TextRect = L->ItemTextRect;
    TextRect.Right += B.Width() - RectWidth(L->SItemRect);
    // The text area grows downwards too, so the lower margin stays as in the skin. An item of 20
    // drawn 32 high moves the bottom of the text area down by 12.
    TextRect.Bottom += B.Height() - RectHeight(L->SItemRect);
    TCanvas* C = B.Canvas();
    setItemFont(C->Font(), L->UseSkinFont(), true);
    C->Font()->SetColor(focused ? L->FocusFontColor : selected ? L->ActiveFontColor : L->FontColor);
    C->Brush()->SetStyle(bsClear);
    return true;
}

void TkxListBox::DrawStretchSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    TBitmap b;
    TRect tr;
    if (!beginStretchSkinItem(b, Index, State, R, tr)) return;
    // The handler hears the record's item height, not the drawn one.
    endSkinItem(Cnvs, b, Index, State, R, tr, RectHeight(SkinListBox->SItemRect));
}

void TkxListBox::DrawTabbedString(const String& Text, TStrings* TabWidths, Integer Offset, const TRect& R,
                                  TCanvas* Cnvs) {
    // The array below holds ten stops, so further lines of TabWidths are ignored.
    const Integer n = std::min<Integer>(TabWidths->Count(), 10);
    int stops[10] = {};
    for (Integer i = 0; i < n; ++i) stops[i] = TabStopOf(TabWidths->Strings(i));
    const Integer th = Cnvs->TextHeight(Text);
    Integer y = R.Top + RectHeight(R) / 2 - th / 2;
    // The text is centred by halves rounded down, and an odd font height moves it up one pixel
    // more. In a row of 20 a text 13 high starts at 10 - 6 = 4, or at 3 if the font height is odd.
    // The test against 0 also works for negative heights.
    if (Cnvs->Font()->Height() % 2 != 0) --y;
    // The last argument makes the tab stops count from the left edge of the item's bitmap and not
    // from the start of the text, so an image in front of the text doesn't shift the columns.
    TabbedTextOutW(Cnvs->Handle(), R.Left + Offset + 2, y, Text, static_cast<int>(Text.size()), n, stops, 0);
}

// ---------------------------------------------------------------------------
// The container

KX_PUBLISHED(TkxSkinListBox,
             Prop("ShowCaptionButtons", &TkxSkinListBox::ShowCaptionButtons, &TkxSkinListBox::SetShowCaptionButtons),
             Prop("TabWidths", &TkxSkinListBox::TabWidths, &TkxSkinListBox::SetTabWidths),
             Prop("UseSkinItemHeight", &TkxSkinListBox::UseSkinItemHeight, &TkxSkinListBox::SetUseSkinItemHeight),
             Prop("HorizontalExtent", &TkxSkinListBox::HorizontalExtent, &TkxSkinListBox::SetHorizontalExtent),
             Prop("Columns", &TkxSkinListBox::Columns, &TkxSkinListBox::SetColumns),
             Prop("RowCount", &TkxSkinListBox::RowCount, &TkxSkinListBox::SetRowCount),
             Prop("Images", &TkxSkinListBox::Images, &TkxSkinListBox::SetImages),
             Prop("ImageIndex", &TkxSkinListBox::ImageIndex, &TkxSkinListBox::SetImageIndex),
             Prop("Glyph", &TkxSkinListBox::Glyph, &TkxSkinListBox::SetGlyph),
             Prop("NumGlyphs", &TkxSkinListBox::NumGlyphs, &TkxSkinListBox::SetNumGlyphs),
             Prop("Spacing", &TkxSkinListBox::Spacing, &TkxSkinListBox::SetSpacing),
             Prop("CaptionMode", &TkxSkinListBox::CaptionMode, &TkxSkinListBox::SetCaptionMode),
             Prop("DefaultCaptionHeight", &TkxSkinListBox::DefaultCaptionHeight,
                  &TkxSkinListBox::SetDefaultCaptionHeight),
             Prop("DefaultCaptionFont", &TkxSkinListBox::DefaultCaptionFont, &TkxSkinListBox::SetDefaultCaptionFont),
             Prop("Alignment", &TkxSkinListBox::Alignment, &TkxSkinListBox::SetAlignment).Default(taLeftJustify),
             Prop("Caption", &TkxSkinListBox::Caption, &TkxSkinListBox::SetCaption),
             Prop("DefaultItemHeight", &TkxSkinListBox::DefaultItemHeight, &TkxSkinListBox::SetDefaultItemHeight),
             Prop("Items", &TkxSkinListBox::Items, &TkxSkinListBox::SetItems),
             Prop("ItemIndex", &TkxSkinListBox::ItemIndex, &TkxSkinListBox::SetItemIndex),
             Prop("MultiSelect", &TkxSkinListBox::MultiSelect, &TkxSkinListBox::SetMultiSelect),
             Prop("ExtandedSelect", &TkxSkinListBox::ExtandedSelect, &TkxSkinListBox::SetExtandedSelect),
             Prop("Sorted", &TkxSkinListBox::Sorted, &TkxSkinListBox::SetSorted),
             Prop("ListBoxFont", &TkxSkinListBox::ListBoxFont, &TkxSkinListBox::SetListBoxFont),
             Prop("ListBoxTabOrder", &TkxSkinListBox::ListBoxTabOrder, &TkxSkinListBox::SetListBoxTabOrder),
             Prop("ListBoxTabStop", &TkxSkinListBox::ListBoxTabStop, &TkxSkinListBox::SetListBoxTabStop),
             Prop("ListBoxPopupMenu", &TkxSkinListBox::ListBoxPopupMenu, &TkxSkinListBox::SetListBoxPopupMenu),
             Prop("ListBoxDragMode", &TkxSkinListBox::ListBoxDragMode, &TkxSkinListBox::SetListBoxDragMode)
                 .Default(dmManual),
             Prop("ListBoxDragKind", &TkxSkinListBox::ListBoxDragKind, &TkxSkinListBox::SetListBoxDragKind)
                 .Default(dkDrag),
             Prop("ListBoxDragCursor", &TkxSkinListBox::ListBoxDragCursor, &TkxSkinListBox::SetListBoxDragCursor)
                 .Default(crDrag),
             Prop("Font", &TkxSkinListBox::Font, &TkxSkinListBox::SetFont),
             Prop("Align", &TkxSkinListBox::Align, &TkxSkinListBox::SetAlign).Default(alNone),
             Prop("Enabled", &TkxSkinListBox::Enabled, &TkxSkinListBox::SetEnabled),
             Prop("SkinData", &TkxSkinListBox::SkinData, &TkxSkinListBox::SetSkinData),
             Prop("SkinDataName", &TkxSkinListBox::SkinDataName, &TkxSkinListBox::SetSkinDataName),
             Event("OnDrawItem", &TkxSkinListBox::OnDrawItem),
             Event("OnUpButtonClick", &TkxSkinListBox::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxSkinListBox::OnDownButtonClick),
             Event("OnCheckButtonClick", &TkxSkinListBox::OnCheckButtonClick),
             Event("OnListBoxClick", &TkxSkinListBox::OnListBoxClick),
             Event("OnListBoxDblClick", &TkxSkinListBox::OnListBoxDblClick),
             Event("OnListBoxMouseDown", &TkxSkinListBox::OnListBoxMouseDown),
             Event("OnListBoxMouseMove", &TkxSkinListBox::OnListBoxMouseMove),
             Event("OnListBoxMouseUp", &TkxSkinListBox::OnListBoxMouseUp),
             Event("OnListBoxKeyDown", &TkxSkinListBox::OnListBoxKeyDown),
             Event("OnListBoxKeyPress", &TkxSkinListBox::OnListBoxKeyPress),
             Event("OnListBoxKeyUp", &TkxSkinListBox::OnListBoxKeyUp),
             // The inner list is the sender of its own drag events.
             EventThrough<TkxSkinListBox>(
                 "OnListBoxDragDrop", [](const TkxSkinListBox& L) { return L.ListBox->OnDragDrop; },
                 [](TkxSkinListBox& L, TDragDropEvent E) { L.ListBox->OnDragDrop = std::move(E); }),
             EventThrough<TkxSkinListBox>(
                 "OnListBoxDragOver", [](const TkxSkinListBox& L) { return L.ListBox->OnDragOver; },
                 [](TkxSkinListBox& L, TDragOverEvent E) { L.ListBox->OnDragOver = std::move(E); }),
             EventThrough<TkxSkinListBox>(
                 "OnListBoxStartDrag", [](const TkxSkinListBox& L) { return L.ListBox->OnStartDrag; },
                 [](TkxSkinListBox& L, TStartDragEvent E) { L.ListBox->OnStartDrag = std::move(E); }),
             EventThrough<TkxSkinListBox>(
                 "OnListBoxEndDrag", [](const TkxSkinListBox& L) { return L.ListBox->OnEndDrag; },
                 [](TkxSkinListBox& L, TEndDragEvent E) { L.ListBox->OnEndDrag = std::move(E); }));

KX_REGISTER_CLASSES(TkxSkinListBox)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomListBox)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_END_MESSAGE_MAP

TkxSkinCustomListBox::TkxSkinCustomListBox(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    TControlStyle style;
    for (auto s : {csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csReplicatable})
        style.Include(s);
    SetControlStyle(style);
    FForceBackground = true;
    FDrawbackground = false;
    FTabWidths = std::make_unique<TStringList>();
    FGlyph = std::make_unique<TBitmap>();
    FDefaultCaptionFont = std::make_unique<TFont>();
    FDefaultCaptionFont->SetName("Tahoma");
    FDefaultCaptionFont->SetHeight(13);
    // Set after the first name and height, so those two don't raise it. With a skin record the
    // caption takes its font from the record, so a redraw is needed only for the default look.
    FDefaultCaptionFont->OnChange = [this](TObject*) {
        if (!hasRecord() && FCaptionMode) Invalidate();
    };
    Font()->SetName("Tahoma");
    Font()->SetHeight(13);
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});
    ListBox = new TkxListBox(this);
    ListBox->SetParent(this);
    // From here on the inner list forwards its messages and input to the container. Its methods
    // test this pointer because it is still null during the steps before.
    ListBox->SkinListBox = this;
    ListBox->SetStyle(lbOwnerDrawFixed);
    ListBox->SetItemHeight(FDefaultItemHeight);
    ListBox->SetVisible(true);
    // Comes after the list is made, so that the layout that follows a change of size finds a list
    // to place.
    SetBounds(Left(), Top(), 120, 120);
    FSD.Name = "listbox";
}

TkxSkinCustomListBox::~TkxSkinCustomListBox() {
    // The timer dies with the window, whose messages still reach us here.
    DestroyHandle();
    delete ScrollBar;
    ScrollBar = nullptr;
    delete HScrollBar;
    HScrollBar = nullptr;
    TkxListBox* l = ListBox;
    // Cleared before the delete. CalcRects, UpDateScrollBar and Notification test ListBox and do
    // nothing if they are reached while the list is being destroyed.
    ListBox = nullptr;
    delete l;
}

void TkxSkinCustomListBox::CreateParams(TCreateParams& Params) {
    TkxSkinCustomControl::CreateParams(Params);
    // Windows no longer repaints the whole control when its size changes. SetBounds asks for that
    // itself when the default look needs it.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

TkxDataSkinListBox* TkxSkinCustomListBox::listRecord() const { return SkinRecord<TkxDataSkinListBox>(); }

void TkxSkinCustomListBox::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    TkxDataSkinListBox* r = FIndex != -1 ? listRecord() : nullptr;
    // Without a record the fields keep their last values, so code that uses them has to ask
    // hasRecord() first.
    if (!r) return;
    FontName = r->FontName;
    FontStyle = r->FontStyle;
    FontHeight = r->FontHeight;
    SItemRect = r->SItemRect;
    // A skin may leave out the pictures for the selected and the focused item. The normal item
    // stands in for them, so the drawing code always has a source to copy from.
    ActiveItemRect = IsNull(r->ActiveItemRect) ? r->SItemRect : r->ActiveItemRect;
    FocusItemRect = IsNull(r->FocusItemRect) ? r->SItemRect : r->FocusItemRect;
    ItemLeftOffset = r->ItemLeftOffset;
    ItemRightOffset = r->ItemRightOffset;
    ItemTextRect = r->ItemTextRect;
    FontColor = r->FontColor;
    ActiveFontColor = r->ActiveFontColor;
    FocusFontColor = r->FocusFontColor;
    CaptionRect = r->CaptionRect;
    CaptionFontName = r->CaptionFontName;
    CaptionFontStyle = r->CaptionFontStyle;
    CaptionFontHeight = r->CaptionFontHeight;
    CaptionFontColor = r->CaptionFontColor;
    UpButtonRect = r->UpButtonRect;
    ActiveUpButtonRect = r->ActiveUpButtonRect;
    // A missing picture for the pressed state falls back to the active one. If that is missing as
    // well, the rectangle stays empty and DrawButton uses the normal picture.
    DownUpButtonRect = IsNull(r->DownUpButtonRect) ? r->ActiveUpButtonRect : r->DownUpButtonRect;
    DownButtonRect = r->DownButtonRect;
    ActiveDownButtonRect = r->ActiveDownButtonRect;
    DownDownButtonRect = IsNull(r->DownDownButtonRect) ? r->ActiveDownButtonRect : r->DownDownButtonRect;
    CheckButtonRect = r->CheckButtonRect;
    ActiveCheckButtonRect = r->ActiveCheckButtonRect;
    DownCheckButtonRect = IsNull(r->DownCheckButtonRect) ? r->ActiveCheckButtonRect : r->DownCheckButtonRect;
    VScrollBarName = r->VScrollBarName;
    HScrollBarName = r->HScrollBarName;
    BothScrollBarName = r->BothScrollBarName;
    ShowFocus = r->ShowFocus;
    ButtonsArea = r->ButtonsArea;
    DisabledButtonsRect = r->DisabledButtonsRect;
}

void TkxSkinCustomListBox::skinBar(TkxSkinScrollBar* Bar, bool Horizontal) {
    const bool columns = Columns() > 0;
    if (!Horizontal) {
        // In column mode the main bar lies along the bottom, so it takes the skin's horizontal
        // bar. An empty name gives the bar its default look.
        Bar->SetSkinDataName(!hasRecord() ? String() : columns ? HScrollBarName : VScrollBarName);
    } else if (!hasRecord()) {
        Bar->SetSkinDataName(String());
        if (ScrollBar) {
            // Room for the corner where the two bars meet. It equals the default thickness that
            // ShowScrollBar gives the vertical bar.
            Bar->SetBothMarkerWidth(19);
            Bar->SetBoth(true);
        }
    } else if (ScrollBar) {
        // Two bars at once use a skin entry of their own for the horizontal one. For that reason
        // ShowScrollBar calls this again for a horizontal bar that is already there.
        Bar->SetBothSkinDataName(BothScrollBarName);
        Bar->SetSkinDataName(BothScrollBarName);
        Bar->SetBoth(true);
    } else {
        Bar->SetBoth(false);
        Bar->SetSkinDataName(HScrollBarName);
    }
    // Comes last, so the bar meets the skin with its names already in place.
    Bar->SetSkinData(FSD);
}

// Takes over a new skin, or the loss of one, in steps that build on each other: the item height,
// then the bars, then the control's height, which depends on the item height, then the layout, and
// at the end the bars' ranges, which depend on the layout.
void TkxSkinCustomListBox::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    // While this is set, UpDateScrollBar removes the horizontal bar instead of measuring texts for
    // it. A resize in the middle of the change would otherwise measure with values that are half
    // old and half new.
    FStopUpDateHScrollBar = true;
    // An item height of 0 from the skin or the property would divide
    // below: the font's item height is taken then.
    if (!hasRecord()) {
        Font()->Assign(DefaultFont());
        ListBox->SetItemHeight(FDefaultItemHeight > 0 ? FDefaultItemHeight : FontTextHeight(ListBox->Font()));
    } else if (!skinnedItems()) {
        ListBox->SetItemHeight(FontTextHeight(ListBox->Font()));
    } else if (FUseSkinItemHeight) {
        ListBox->SetItemHeight(RectHeight(SItemRect));
    } else {
        ListBox->SetItemHeight(FDefaultItemHeight > 0 ? FDefaultItemHeight : FontTextHeight(ListBox->Font()));
    }
    if (ScrollBar) skinBar(ScrollBar, false);
    if (HScrollBar) skinBar(HScrollBar, true);
    if (FRowCount != 0) SetHeight(CalcHeight(FRowCount));
    CalcRects();
    // Has to be cleared before the call below, which brings the horizontal bar back if the texts
    // still need one.
    FStopUpDateHScrollBar = false;
    UpDateScrollBar();
    ListBox->Invalidate();
}

void TkxSkinCustomListBox::DefaultFontChange() {
    if (!hasRecord()) Font()->Assign(DefaultFont());
}

void TkxSkinCustomListBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The default frame and caption are drawn to the current size, so a new size makes the old
    // image useless.
    if (!hasRecord()) Invalidate();
}

void TkxSkinCustomListBox::Notification(TComponent* AComponent, TOperation Operation) {
    // Read before the base call, which may drop the link. Comparing before and after shows whether
    // it was the skin that went away or some other component.
    const bool linked = FSD.SkinData() != nullptr;
    TkxSkinCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    // The item height, the layout and the bars came from the skin that is
    // going: they are taken again without it.
    if (linked && !FSD.SkinData() && ListBox && !ComponentState().Contains(csDestroying)) ChangeSkinData();
}

void TkxSkinCustomListBox::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    // The list is placed first, because the number of rows in view, and with it the need for a
    // bar, follows from its new height.
    CalcRects();
    UpDateScrollBar();
    if (ScrollBar) ScrollBar->Invalidate();
}

// Places the bars and gives the list what is left. It uses bars that exist and are visible, and
// never creates or removes one. With a record the room is the skin's client area; without one it
// lies inside a frame of two pixels, below the caption if there is one.
void TkxSkinCustomListBox::CalcRects() {
    if (!ListBox) return;
    GetSkinData();
    Integer t = 1;
    if (!hasRecord()) {
        if (FCaptionMode) t = FDefaultCaptionHeight;
    } else {
        NewClRect = ClRect;
        // The client area grows by as much as the control is larger than the skin picture, so the
        // frame keeps its thickness. With a picture 100 wide, a client area ending at 95 and a
        // control 150 wide, it ends at 145.
        NewClRect.Right += Width() - RectWidth(SkinRect);
        NewClRect.Bottom += Height() - RectHeight(SkinRect);
    }
    const bool columns = Columns() > 0;
    Integer h = 0;
    if (HScrollBar && HScrollBar->Visible() && !columns) {
        if (!hasRecord()) {
            HScrollBar->SetBounds(1, Height() - 20, Width() - 2, 19);
            // The bar is 19 high but counts as 18, because the list's bottom below already leaves
            // out 2 pixels. In a control 120 high the bar starts at 100, and the list ends at 120
            // - 2 - 18 = 100.
            h = 18;
        } else {
            h = HScrollBar->Height();
            HScrollBar->SetBounds(NewClRect.Left, NewClRect.Bottom - h, RectWidth(NewClRect), h);
        }
    }
    if (ScrollBar && ScrollBar->Visible()) {
        TkxSkinScrollBar* b = ScrollBar;
        // Four cases, by look and by direction. In column mode the main bar runs along the bottom
        // and takes height from the list, otherwise it stands at the right and takes width. In a
        // default control 120 wide the bar covers 100 to 119 and the list 2 to 100.
        if (!hasRecord() && !columns) {
            b->SetBounds(Width() - 20, t, 19, Height() - t - h - 1);
            ListRect = Rect(2, t + 1, b->Left(), Height() - 2 - h);
        } else if (!hasRecord()) {
            b->SetBounds(1, Height() - 20, Width() - 2, 19);
            ListRect = Rect(2, t + 1, Width() - 2, b->Top());
        } else if (!columns) {
            const Integer bw = b->Width();
            b->SetBounds(NewClRect.Right - bw, NewClRect.Top, bw, RectHeight(NewClRect) - h);
            ListRect = Rect(NewClRect.Left, NewClRect.Top, NewClRect.Right - bw, NewClRect.Bottom - h);
        } else {
            const Integer bh = b->Height();
            b->SetBounds(NewClRect.Left, NewClRect.Bottom - bh, RectWidth(NewClRect), bh);
            ListRect = Rect(NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom - bh);
        }
    } else if (!hasRecord()) {
        ListRect = Rect(2, t + 1, Width() - 2, Height() - 2 - h);
    } else {
        ListRect = Rect(NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom - h);
    }
    // In a very small control the frame and bars can need more than there is, so negative sizes
    // are raised to 0.
    ListBox->SetBounds(ListRect.Left, ListRect.Top, std::max(0, RectWidth(ListRect)),
                       std::max(0, RectHeight(ListRect)));
    // In columns a new height moves every item to another column: the
    // chosen one stays in view, wherever the list's layout came from.
    if (columns) showChosenItem();
}

void TkxSkinCustomListBox::showChosenItem() {
    const Integer chosen = ListBox->ItemIndex();
    if (chosen < 0 || !ListBox->HandleAllocated()) return;
    // Selecting the chosen item again makes Windows scroll it into view. LB_SETCURSEL works only
    // in single-selection lists, so with multiple selection the caret is set instead, which
    // scrolls as well and leaves the selection alone.
    SendMessage(ListBox->Handle(), ListBox->MultiSelect() ? LB_SETCARETINDEX : LB_SETCURSEL, WPARAM(chosen), 0);
}

// The reverse of CalcRects: how high the control must be to show that many items. Without a skin
// or a caption, 5 items of 16 need 80 + 4 = 84, and the list then runs from 2 to 82.
Integer TkxSkinCustomListBox::CalcHeight(Integer AItemsCount) {
    Integer h;
    if (!hasRecord()) {
        h = AItemsCount * ListBox->ItemHeight() + 4;
        if (FCaptionMode) h += FDefaultCaptionHeight;
    } else {
        // The skin's height without its client area is the frame, and the items are added to it. A
        // picture 60 high with a client area of 40 needs 20 + 80 = 100 for 5 items of 16.
        h = RectHeight(SkinRect) + AItemsCount * ListBox->ItemHeight() + ClRect.Top - ClRect.Bottom;
    }
    if (HScrollBar) h += HScrollBar->Height();
    return h;
}

Integer TkxSkinCustomListBox::GetFullItemWidth(Integer Index, TCanvas* ACanvas) {
    return ACanvas->TextWidth(Items()->Strings(Index));
}

// Brings the skinned bars in line with the list. For the main bar the range and position are read
// from the system bars of the list window, which are kept up though they can't be seen. The
// horizontal text bar has no such source, so its range is measured here. Bars are created and
// deleted as needed, and without a window there is nothing to read.
void TkxSkinCustomListBox::UpDateScrollBar() {
    if (!ListBox || !ListBox->HandleAllocated()) return;
    const Integer count = ListBox->Count();
    const Integer ih = std::max<Integer>(1, ListBox->ItemHeight());
    if (Columns() == 0) {
        if (!FHorizontalExtent || FStopUpDateHScrollBar) {
            if (HScrollBar && HScrollBar->Visible()) HideHScrollBar();
        } else {
            TCanvas* c = ListBox->Canvas();
            if (hasRecord() && FUseSkinFont) {
                c->Font()->SetName(FontName);
                c->Font()->SetStyle(FontStyle);
                c->Font()->SetHeight(FontHeight);
            } else {
                c->Font()->Assign(ListBox->Font());
            }
            Integer widest = 0;
            // Every text is measured on each call, so the cost grows with the number of items.
            // Switching HorizontalExtent off avoids it.
            for (Integer i = 0; i < count; ++i) widest = std::max(widest, GetFullItemWidth(i, c));
            // The width left for text. With a skin the item's margins are taken off: a list of 200
            // with an item of 100 and a text area of 90 leaves 190. Without one, the 4 are the two
            // margins of 2 in DrawDefaultItem.
            Integer page = hasRecord() ? ListBox->Width() + RectWidth(ItemTextRect) - RectWidth(SItemRect)
                                       : ListBox->Width() - 4;
            if (FImages) page -= FImages->Width() + 4;
            if (page < widest) {
                if (!HScrollBar) ShowHScrollBar();
                HScrollBar->SetRange(0, widest, HScrollBar->Position(), page);
                // One step of the bar, also used by the wheel and the arrow keys, is the width of
                // one digit in the font the texts were measured with.
                const Integer step = c->TextWidth("0");
                HScrollBar->SetSmallChange(step);
                HScrollBar->SetLargeChange(step);
            } else if (HScrollBar && HScrollBar->Visible()) {
                HideHScrollBar();
            }
        }
        // A control sized by RowCount for exactly this many items shows them all, so no vertical
        // bar is needed, whatever range the system reports.
        if (FRowCount >= 1 && FRowCount == count) {
            if (ScrollBar) HideScrollBar();
            return;
        }
        int mn = 0, mx = 0;
        GetScrollRange(ListBox->Handle(), SB_VERT, &mn, &mx);
        const Integer pos = GetScrollPos(ListBox->Handle(), SB_VERT);
        const Integer page = ListBox->Height() / ih;
        // A bar needs a real range, a position inside it, and fewer whole rows than items. A list
        // 80 high with items of 16 has a page of 5, so it gets a bar from the sixth item on.
        if (mn < mx && mx >= pos && page < count) {
            if (!ScrollBar) ShowScrollBar();
            ScrollBar->SetRange(mn, mx, pos, page);
            ScrollBar->SetLargeChange(page);
        } else if (ScrollBar) {
            HideScrollBar();
        }
    } else {
        int mn = 0, mx = 0;
        GetScrollRange(ListBox->Handle(), SB_HORZ, &mn, &mx);
        const Integer pos = GetScrollPos(ListBox->Handle(), SB_HORZ);
        // In column mode the range counts columns, not items, and a page is the number of columns.
        // With 5 rows and 3 columns there are 15 places, so 16 items need the bar.
        if (mn < mx && mx >= pos && mx >= Columns() && (ListBox->Height() / ih) * Columns() < count) {
            if (!ScrollBar) ShowScrollBar();
            ScrollBar->SetRange(mn, mx, pos, Columns());
        } else if (ScrollBar) {
            HideScrollBar();
        }
    }
}

// Creates the main bar, hidden until its skin, parent and position are ready. Its direction comes
// from Columns(), so SetColumns removes the bar first and has it built again afterwards.
void TkxSkinCustomListBox::ShowScrollBar() {
    auto* b = new TkxSkinScrollBar(this);
    b->SetVisible(false);
    b->SetKind(Columns() > 0 ? sbHorizontal : sbVertical);
    // Its thickness across it without a skin, whatever a skin gave it.
    b->SetDefaultWidth(Columns() > 0 ? 0 : 19);
    b->SetDefaultHeight(Columns() > 0 ? 19 : 0);
    b->SetBounds(0, 0, 20, 100);
    b->SetPageSize(0);
    b->SetMin(0);
    b->SetPosition(0);
    // Connected after the start values are set, so that these don't send scroll messages to the
    // list.
    b->OnChange = [this](TObject* S) { SBChange(S); };
    // The member is set before skinBar and CalcRects run, since both look at it. It also keeps a
    // nested UpDateScrollBar from making a second bar.
    ScrollBar = b;
    skinBar(b, false);
    b->SetParent(this);
    if (HScrollBar) skinBar(HScrollBar, true);
    // CalcRects leaves out bars that are not visible, so the bar is shown before the layout and
    // not after it.
    b->SetVisible(true);
    CalcRects();
    Invalidate();
}

void TkxSkinCustomListBox::HideScrollBar() {
    TkxSkinScrollBar* b = ScrollBar;
    // Cleared before the delete, so nothing that runs meanwhile can reach the dying bar. CalcRects
    // then finds no bar and gives its room back to the list.
    ScrollBar = nullptr;
    delete b;
    CalcRects();
}

void TkxSkinCustomListBox::ShowHScrollBar() {
    auto* b = new TkxSkinScrollBar(this);
    b->SetVisible(false);
    b->SetKind(sbHorizontal);
    b->SetDefaultWidth(0);
    b->SetDefaultHeight(19);
    b->SetBounds(0, 0, 100, 20);
    b->SetPageSize(0);
    b->SetMin(0);
    b->SetPosition(0);
    b->OnChange = [this](TObject* S) { HSBChange(S); };
    HScrollBar = b;
    // Looks at ScrollBar to decide between the skin for a single bar and the one for two bars
    // together.
    skinBar(b, true);
    b->SetParent(this);
    b->SetVisible(true);
    CalcRects();
    Invalidate();
}

void TkxSkinCustomListBox::HideHScrollBar() {
    // Without the bar the text could not be scrolled back, so it returns to its left edge.
    ListBox->FHorizontalExtentValue = 0;
    TkxSkinScrollBar* b = HScrollBar;
    HScrollBar = nullptr;
    delete b;
    CalcRects();
    ListBox->Invalidate();
}

// Passes a move of the skinned bar to the list as if its system bar had been dragged there. The
// list scrolls and stores the position, and UpDateScrollBar reads it from there next time. The
// message carries the position in its upper 16 bits.
void TkxSkinCustomListBox::SBChange(TObject*) {
    if (!ListBox) return;
    SendMessage(ListBox->Handle(), Columns() > 0 ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(ScrollBar->Position())), 0);
}

void TkxSkinCustomListBox::HSBChange(TObject*) {
    if (!ListBox) return;
    // No scrolling by the system is involved: the drawing code subtracts this value from the text
    // position, so a repaint is enough.
    ListBox->FHorizontalExtentValue = HScrollBar->Position();
    ListBox->Invalidate();
}

void TkxSkinCustomListBox::Clear() {
    ListBox->Clear();
    UpDateScrollBar();
}

// ---- setters ----

void TkxSkinCustomListBox::SetShowCaptionButtons(bool Value) {
    if (FShowCaptionButtons == Value) return;
    FShowCaptionButtons = Value;
    Invalidate();
}

void TkxSkinCustomListBox::SetTabWidths(TStrings* Value) {
    // The lines are copied, so the caller keeps its own list. A null leaves the present stops as
    // they are.
    if (Value) FTabWidths->Assign(*Value);
    if (FTabWidths->Count() > 0) ListBox->Invalidate();
}

void TkxSkinCustomListBox::SetHorizontalExtent(bool Value) {
    FHorizontalExtent = Value;
    UpDateScrollBar();
}

void TkxSkinCustomListBox::SetColumns(Integer Value) {
    if (Value == Columns()) return;
    // The bar changes direction with the mode: it is built again.
    if (ScrollBar) HideScrollBar();
    // The first item shown in one layout means another place in the other:
    // the list shows its chosen item as one chosen in the new layout does,
    // so that it looks the same whether the item or the columns came first.
    // (A window made again for the new layout shows the chosen item from
    // the top index the old one left.)
    if (ListBox->ItemIndex() >= 0 && ListBox->HandleAllocated()) ListBox->SetTopIndex(0);
    ListBox->SetColumns(Value);
    showChosenItem();
    // Builds the bar again, now in the direction of the new layout, if the items don't fit.
    UpDateScrollBar();
}

void TkxSkinCustomListBox::SetRowCount(Integer Value) {
    FRowCount = Value;
    // 0 means that no row count is fixed and the height is left alone. Any other value sizes the
    // control now, and ChangeSkinData does it again when the item height may have changed.
    if (FRowCount != 0) SetHeight(CalcHeight(FRowCount));
    UpDateScrollBar();
}

void TkxSkinCustomListBox::SetImages(TCustomImageList* Value) {
    // The image list belongs to someone else. The notification lets Notification clear the pointer
    // when the list is destroyed. Removing it before adding it also works when the same list is
    // set again.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    ListBox->Invalidate();
}

void TkxSkinCustomListBox::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    ListBox->Invalidate();
}

void TkxSkinCustomListBox::SetGlyph(TBitmap* Value) {
    if (Value) FGlyph->Assign(Value);
    else {
        // The bitmap object itself stays, because the drawing code tests Empty() and not a null
        // pointer. A null therefore becomes a copy of an empty bitmap.
        TBitmap empty;
        FGlyph->Assign(&empty);
    }
    Invalidate();
}

void TkxSkinCustomListBox::SetNumGlyphs(TkxSkinPanelNumGlyphs Value) {
    FNumGlyphs = Value;
    Invalidate();
}

void TkxSkinCustomListBox::SetSpacing(Integer Value) {
    FSpacing = Value;
    Invalidate();
}

void TkxSkinCustomListBox::SetCaptionMode(bool Value) {
    FCaptionMode = Value;
    if (!hasRecord()) {
        CalcRects();
        Invalidate();
    }
}

void TkxSkinCustomListBox::SetDefaultCaptionHeight(Integer Value) {
    FDefaultCaptionHeight = Value;
    if (!hasRecord() && FCaptionMode) {
        CalcRects();
        Invalidate();
    }
}

void TkxSkinCustomListBox::SetDefaultCaptionFont(TFont* Value) {
    // No redraw is asked for here; that is left to the font's OnChange, set in the constructor.
    if (Value) FDefaultCaptionFont->Assign(Value);
}

void TkxSkinCustomListBox::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    if (FCaptionMode) Invalidate();
}

void TkxSkinCustomListBox::SetDefaultItemHeight(Integer Value) {
    FDefaultItemHeight = Value;
    // While the skin dictates the item height, the value is only remembered. ChangeSkinData uses
    // it as soon as the skin no longer does.
    if (hasRecord() && FUseSkinItemHeight && skinnedItems()) return;
    ListBox->SetItemHeight(Value > 0 ? Value : FontTextHeight(ListBox->Font()));
}

void TkxSkinCustomListBox::SetItems(TStrings* Value) {
    ListBox->SetItems(Value);
    UpDateScrollBar();
}

void TkxSkinCustomListBox::SetSorted(bool Value) {
    // The bar is removed first and made again at the end, so that it starts from the range and
    // position the list has after the change.
    if (ScrollBar) HideScrollBar();
    ListBox->SetSorted(Value);
    UpDateScrollBar();
}

// ---- forwarded input ----

void TkxSkinCustomListBox::ListBoxMouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Handlers get the container as the sender, not the inner list. This goes for the other
    // forwarded events below as well.
    if (OnListBoxMouseDown) OnListBoxMouseDown(this, Button, Shift, X, Y);
}

void TkxSkinCustomListBox::ListBoxMouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (OnListBoxMouseMove) OnListBoxMouseMove(this, Shift, X, Y);
}

void TkxSkinCustomListBox::ListBoxMouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (OnListBoxMouseUp) OnListBoxMouseUp(this, Button, Shift, X, Y);
}

void TkxSkinCustomListBox::ListBoxClick() {
    if (OnListBoxClick) OnListBoxClick(this);
}

void TkxSkinCustomListBox::ListBoxDblClick() {
    if (OnListBoxDblClick) OnListBoxDblClick(this);
}

void TkxSkinCustomListBox::ListBoxKeyDown(Word& Key, TShiftState Shift) {
    // Key is a reference that goes on to TkxListBox::KeyDown, so a handler can change it, or set
    // it to 0 to stop the key there.
    if (OnListBoxKeyDown) OnListBoxKeyDown(this, Key, Shift);
}

void TkxSkinCustomListBox::ListBoxKeyUp(Word& Key, TShiftState Shift) {
    if (OnListBoxKeyUp) OnListBoxKeyUp(this, Key, Shift);
}

void TkxSkinCustomListBox::ListBoxKeyPress(char& Key) {
    if (OnListBoxKeyPress) OnListBoxKeyPress(this, Key);
}

// ---- frame, caption and caption buttons ----

TRect TkxSkinCustomListBox::placeRecordRect(const TRect& R) const {
    // Moves a button rectangle from its place in the skin picture to its place in the control,
    // without changing its size. Parts at the right edge move by the extra width and parts below
    // the top band by the extra height. With a picture 100 wide, a control 150 wide and RTPt.X =
    // 80, a button in the top band at 85 ends up at 135.
    const Integer dw = Width() - RectWidth(SkinRect), dh = Height() - RectHeight(SkinRect);
    TRect n = R;
    if (R.Top > LTPt.Y) {
        n = Rect(n.Left, n.Top + dh, n.Right, n.Bottom + dh);
        if (R.Left > RBPt.X) n = Rect(n.Left + dw, n.Top, n.Right + dw, n.Bottom);
    } else if (R.Left > RTPt.X) {
        n = Rect(n.Left + dw, n.Top, n.Right + dw, n.Bottom);
    }
    return n;
}

void TkxSkinCustomListBox::drawCaptionText(TCanvas* C, const TRect& R, Integer Y, Integer X0, TFont* F) {
    (void)F;
    const String caption = Caption();
    Integer x = X0;
    // The property may hold 0, and the glyph's width is divided by this.
    const Integer numGlyphs = std::max<Integer>(1, FNumGlyphs);
    if (!FGlyph->Empty()) {
        const Integer gw = FGlyph->Width() / numGlyphs;
        const Integer gy = R.Top + RectHeight(R) / 2 - FGlyph->Height() / 2 - (hasRecord() ? 0 : 1);
        // The glyph bitmap holds its pictures side by side. The second is used only when the
        // control is disabled and there are exactly two, otherwise the first. A bitmap 32 wide
        // with two pictures takes 16, and the text starts FSpacing after that.
        DrawGlyph(C, x, gy, FGlyph.get(), numGlyphs, !Enabled() && numGlyphs == 2 ? 2 : 1);
        x += gw + FSpacing;
    }
    HDC dc = C->Handle();
    const int saved = SaveDC(dc);
    // A caption that is too long is cut at the edge of its area and doesn't run over the buttons
    // or the frame. The clip is undone at once, because the buttons are drawn on the same canvas
    // afterwards.
    IntersectClipRect(dc, R.Left, R.Top, R.Right, R.Bottom);
    C->TextOut(x, Y, caption);
    RestoreDC(dc, saved);
}

void TkxSkinCustomListBox::CreateControlSkinImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture) return;
    const Integer dw = Width() - RectWidth(SkinRect), dh = Height() - RectHeight(SkinRect);
    TCanvas* C = B->Canvas();
    // The buttons are part of the skin picture that the base class has just drawn, so hiding them
    // means painting over them. If the record has a picture for that, it is used.
    if (!FShowCaptionButtons && !IsNull(UpButtonRect)) {
        if (!IsNull(DisabledButtonsRect)) {
            C->CopyRect(Rect(ButtonsArea.Left + dw, ButtonsArea.Top, ButtonsArea.Right + dw, ButtonsArea.Bottom),
                        Picture->Canvas(), DisabledButtonsRect);
        } else if (NewRTPoint.X > NewLTPoint.X && ClRect.Top > 1) {
            // Otherwise a piece of the top frame, taken from between the left and right corner
            // parts, is stretched over the buttons. It goes through a bitmap of its own, because
            // source and target overlap on the same canvas.
            TBitmap strip;
            strip.SetSize(NewRTPoint.X - NewLTPoint.X, ClRect.Top - 1);
            strip.Canvas()->CopyRect(Rect(0, 0, strip.Width(), strip.Height()), C,
                                     Rect(NewLTPoint.X, 0, NewRTPoint.X, ClRect.Top - 1));
            C->StretchDraw(Rect(NewLTPoint.X, 0, Width() - RectWidth(SkinRect) + UpButtonRect.Right, ClRect.Top - 1),
                           &strip);
        }
    }
    NewClRect = ClRect;
    NewClRect.Right += dw;
    NewClRect.Bottom += dh;
    if (!FCaptionMode) return;
    NewCaptionRect = CaptionRect;
    if (FShowCaptionButtons) {
        // The caption's right edge follows the control's width only if it lies in the part of the
        // skin that moves with the right edge.
        if (CaptionRect.Right >= RTPt.X) NewCaptionRect.Right += dw;
        Buttons[0].R = placeRecordRect(UpButtonRect);
        Buttons[1].R = placeRecordRect(DownButtonRect);
        Buttons[2].R = placeRecordRect(CheckButtonRect);
    } else {
        // Without buttons the caption may use the whole width, with the left margin repeated on
        // the right. A left edge of 10 in a control 200 wide gives a right edge of 190.
        NewCaptionRect.Right = Width() - CaptionRect.Left;
        // An empty rectangle contains no point, so TestActive can't find a button that isn't
        // shown.
        for (auto& b : Buttons) b.R = TRect{};
    }
    if (!IsNull(CaptionRect)) {
        TFont* f = C->Font();
        f->SetName(CaptionFontName);
        f->SetHeight(CaptionFontHeight);
        f->SetColor(CaptionFontColor);
        f->SetStyle(CaptionFontStyle);
        ApplyCharSet(f, SkinData(), FDefaultCaptionFont.get());
        C->Brush()->SetStyle(bsClear);
        const String caption = Caption();
        const Integer y = NewCaptionRect.Top + RectHeight(NewCaptionRect) / 2 - C->TextHeight(caption) / 2;
        Integer w = C->TextWidth(caption);
        // Glyph and text are aligned as one block, so the width includes one picture of the glyph
        // and the gap after it.
        if (!FGlyph->Empty()) w += FGlyph->Width() / std::max<Integer>(1, FNumGlyphs) + FSpacing;
        Integer x = NewCaptionRect.Left + 2;
        if (FAlignment == taRightJustify) x = NewCaptionRect.Right - w - 2;
        else if (FAlignment == taCenter) x = NewCaptionRect.Left + 2 + RectWidth(NewCaptionRect) / 2 - w / 2;
        drawCaptionText(C, NewCaptionRect, y, x, f);
    }
    if (FShowCaptionButtons)
        for (Integer i = 0; i < 3; ++i) DrawButton(C, i);
}

void TkxSkinCustomListBox::CreateControlDefaultImage(TBitmap* B) {
    TkxSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    // The buttons' width follows the caption's height but stops at 17. A caption 15 high gives 12,
    // one of 30 gives 17.
    const Integer a = std::min<Integer>(FDefaultCaptionHeight - 3, 17);
    if (FCaptionMode && FShowCaptionButtons) {
        // The buttons are lined up from the right edge without gaps: up, then down, then check. In
        // a control 120 wide with a width of 17 they start at 101, 84 and 67.
        Buttons[0].R = Rect(Width() - a - 2, 2, Width() - 2, a + 1);
        Buttons[1].R = Rect(Buttons[0].R.Left - a, 2, Buttons[0].R.Left, a + 1);
        Buttons[2].R = Rect(Buttons[1].R.Left - a, 2, Buttons[1].R.Left, a + 1);
    } else {
        for (auto& b : Buttons) b.R = TRect{};
    }
    const Integer top = FCaptionMode ? FDefaultCaptionHeight : 0;
    TRect r = Rect(0, top, Width(), Height());
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    // The inner line takes the list's own colour, so it looks like a margin of the list, which
    // starts two pixels in.
    C->Brush()->SetColor(ListBox->Color());
    C->FrameRect(r);
    if (!FCaptionMode) return;
    C->Brush()->SetColor(clBtnShadow);
    C->FillRect(Rect(0, 0, Width(), FDefaultCaptionHeight));
    // With buttons the caption's area ends one pixel before the leftmost one. In the example of
    // 120 and 17 that is 120 - 51 - 3 = 66.
    const TRect tr = FShowCaptionButtons ? Rect(3, 2, Width() - 3 * a - 3, FDefaultCaptionHeight - 2)
                                         : Rect(3, 2, Width() - 2, FDefaultCaptionHeight - 2);
    TFont* f = C->Font();
    f->Assign(FDefaultCaptionFont.get());
    ApplyCharSet(f, SkinData());
    C->Brush()->SetStyle(bsClear);
    const String caption = Caption();
    Integer w = C->TextWidth(caption);
    if (!FGlyph->Empty()) w += FGlyph->Width() / std::max<Integer>(1, FNumGlyphs) + FSpacing;
    Integer x = tr.Left;
    if (FAlignment == taRightJustify) x = tr.Right - w;
    else if (FAlignment == taCenter) x = tr.Left + RectWidth(tr) / 2 - w / 2;
    const Integer y = (FDefaultCaptionHeight - 2) / 2 - C->TextHeight(caption) / 2;
    drawCaptionText(C, tr, y, x, f);
    if (FShowCaptionButtons)
        for (Integer i = 0; i < 3; ++i) DrawButton(C, i);
}

void TkxSkinCustomListBox::DrawButton(TCanvas* Cnvs, Integer I) {
    const TkxControlButton& b = Buttons[I];
    if (!hasRecord()) {
        if (IsNull(b.R)) return;
        Cnvs->Brush()->SetStyle(bsSolid);
        // Only the button under the pointer gets a raised or pressed face. The others are filled
        // with the caption's colour, so just their symbol shows.
        if (b.MouseIn) {
            DrawBuiltInFace(Cnvs, b.R, FaceState(b.Down, true));
        } else {
            Cnvs->Brush()->SetColor(clBtnShadow);
            Cnvs->FillRect(b.R);
        }
        if (I == 0) DrawArrowImage(Cnvs, b.R, clBlack, 3);
        else if (I == 1) DrawArrowImage(Cnvs, b.R, clBlack, 4);
        else DrawCheckImage(Cnvs, b.R.Left + 4, b.R.Top + 4, clBlack);
        return;
    }
    if (IsNull(b.R) || !Picture) return;
    const TRect* normal[3] = {&UpButtonRect, &DownButtonRect, &CheckButtonRect};
    const TRect* active[3] = {&ActiveUpButtonRect, &ActiveDownButtonRect, &ActiveCheckButtonRect};
    const TRect* down[3] = {&DownUpButtonRect, &DownDownButtonRect, &DownCheckButtonRect};
    TRect from{};
    // The pressed picture needs both flags: a held button looks released while the pointer is off
    // it, and pressed again when it returns.
    if (b.Down && b.MouseIn) from = *down[I];
    else if (b.MouseIn) from = *active[I];
    // Covers the normal state as well as a record without pictures for the others. The normal
    // rectangles are measured from the corner of SkinRect and have to be moved to it, while the
    // active and pressed ones are used as they stand.
    if (IsNull(from)) from = normal[I]->Offset(SkinRect.Left, SkinRect.Top);
    Cnvs->CopyRect(b.R, Picture->Canvas(), from);
}

bool TkxSkinCustomListBox::inCaptionButtons() const {
    if (!FCaptionMode || !FShowCaptionButtons) return false;
    return !hasRecord() || !IsNull(UpButtonRect) || !IsNull(DownButtonRect);
}

// Finds the button under the point and reports the change, leaving the old button before entering
// the new one. Nothing happens while the pointer stays on the same button or stays off them. A
// point such as -1, -1 lies on no button and so clears the active one.
void TkxSkinCustomListBox::TestActive(Integer X, Integer Y) {
    if (!inCaptionButtons()) return;
    OldActiveButton = ActiveButton;
    Integer found = -1;
    for (Integer i = 0; i < 3; ++i)
        if (X >= Buttons[i].R.Left && X < Buttons[i].R.Right && Y >= Buttons[i].R.Top && Y < Buttons[i].R.Bottom) {
            found = i;
            break;
        }
    // While a button is held no other one lights up.
    if (CaptureButton != -1 && found != CaptureButton) found = -1;
    ActiveButton = found;
    if (ActiveButton == OldActiveButton) return;
    if (OldActiveButton != -1) ButtonLeave(OldActiveButton);
    if (ActiveButton != -1) ButtonEnter(ActiveButton);
}

void TkxSkinCustomListBox::StartTimer(UINT Interval) {
    // The timer is tied to the window and its messages arrive in WMTimer, so without a window
    // there is no timer to start.
    if (!HandleAllocated()) return;
    KillTimer(Handle(), kRepeatTimer);
    SetTimer(Handle(), kRepeatTimer, Interval, nullptr);
}

void TkxSkinCustomListBox::StopTimer() {
    if (HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
    // 0 means that no repeat is going on. It is reset even without a window, so a later
    // ButtonEnter can't start an old repeat again.
    TimerMode = 0;
}

void TkxSkinCustomListBox::ButtonDown(Integer I, Integer, Integer) {
    Buttons[I].MouseIn = true;
    Buttons[I].Down = true;
    Invalidate();
    // Paints the pressed look at once, without waiting for the message queue to run empty.
    Update();
    const TNotifyEvent* ev[3] = {&OnUpButtonClick, &OnDownButtonClick, &OnCheckButtonClick};
    // With a click handler assigned there is no repeat: the handler is called when the button is
    // released. The check button doesn't repeat in any case.
    if (*ev[I]) return;
    if (I == 2) return;
    // 1 stands for steps up and 2 for steps down; WMTimer reads it. WaitMode marks the first,
    // longer interval.
    TimerMode = I == 0 ? 1 : 2;
    WaitMode = true;
    StartTimer(kRepeatWait);
}

// Moves the chosen item by one and stops at both ends. With nothing chosen the index is -1, so a
// step down picks the first item and a step up does nothing. In an empty list neither test holds.
void TkxSkinCustomListBox::stepItem(Integer Delta) {
    const Integer i = ItemIndex();
    if (Delta < 0 && i > 0) SetItemIndex(i - 1);
    else if (Delta > 0 && i < ListBox->Count() - 1) SetItemIndex(i + 1);
}

void TkxSkinCustomListBox::ButtonUp(Integer I, Integer, Integer) {
    Buttons[I].Down = false;
    // MouseUp may come after the pointer has left the button, which then must not stay lit.
    if (I != ActiveButton) Buttons[I].MouseIn = false;
    Invalidate();
    const TNotifyEvent* ev[3] = {&OnUpButtonClick, &OnDownButtonClick, &OnCheckButtonClick};
    if (I == ActiveButton && *ev[I]) {
        (*ev[I])(this);
    } else if (I == 0) {
        stepItem(-1);
    } else if (I == 1) {
        stepItem(1);
    } else {
        // Without a handler the check button acts as a click on the list, which also raises
        // OnListBoxClick.
        ListBox->Click();
    }
    if (TimerMode != 0) StopTimer();
}

void TkxSkinCustomListBox::ButtonEnter(Integer I) {
    Buttons[I].MouseIn = true;
    Invalidate();
    // Goes on with a repeat that ButtonLeave has paused. The short interval makes the list move
    // again soon after the pointer is back.
    if (TimerMode != 0 && I == CaptureButton) StartTimer(kRepeatBack);
}

void TkxSkinCustomListBox::ButtonLeave(Integer I) {
    Buttons[I].MouseIn = false;
    Invalidate();
    // Stops the ticks but keeps TimerMode, so that ButtonEnter knows there is a repeat to go on
    // with. StopTimer would end it for good.
    if (TimerMode != 0 && I == CaptureButton && HandleAllocated()) KillTimer(Handle(), kRepeatTimer);
}

void TkxSkinCustomListBox::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    if (Message.WParam != kRepeatTimer) return;
    // The first tick after the press only ends the waiting time and switches to the faster pace. A
    // button held from time 0 switches at about 500 ms, makes its first step at about 600 ms, and
    // one more every 100 ms.
    if (WaitMode) {
        WaitMode = false;
        StartTimer(kRepeatStep);
        return;
    }
    if (TimerMode == 1) stepItem(-1);
    else if (TimerMode == 2) stepItem(1);
}

void TkxSkinCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Checked again at the place of the click, since ActiveButton still reflects the last move of
    // the mouse.
    TestActive(X, Y);
    if (ActiveButton != -1) {
        // Remembers which button is held. Until MouseUp clears it, TestActive lights no other
        // button.
        CaptureButton = ActiveButton;
        ButtonDown(ActiveButton, X, Y);
    }
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
}

void TkxSkinCustomListBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
}

void TkxSkinCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (CaptureButton != -1) {
        const Integer i = CaptureButton;
        // Cleared before ButtonUp, so that code run from a click handler doesn't find the button
        // still held.
        CaptureButton = -1;
        ButtonUp(i, X, Y);
    }
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

void TkxSkinCustomListBox::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    // CMMouseLeave turns the lights off but leaves ActiveButton as it was. Clearing it here lets
    // the next mouse move count as a change. Otherwise a pointer that comes back straight onto the
    // same button would not light it.
    TestActive(-1, -1);
}

void TkxSkinCustomListBox::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    bool changed = false;
    for (auto& b : Buttons)
        if (b.MouseIn) {
            b.MouseIn = false;
            changed = true;
        }
    // Leaving a control in which no button was lit changes nothing to be seen, so no redraw is
    // asked for.
    if (changed) Invalidate();
}

void TkxSkinCustomListBox::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    if (FCaptionMode) Invalidate();
}

void TkxSkinCustomListBox::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomListBox>(Message);
    // The inner list is a window of its own and has to be switched along with the container. The
    // container is redrawn because the caption's glyph may have a second picture for the disabled
    // state.
    if (ListBox) ListBox->SetEnabled(Enabled());
    Invalidate();
}

} // namespace kx
