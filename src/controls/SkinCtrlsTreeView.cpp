// The skinned tree view: colours and font from its record, the items drawn
// by the control on the skin's list-box item picture when DrawSkin is on,
// and two external skinned scroll bars in place of the native ones.
#include "platform/classes/Properties.h"
#include "platform/rtl/Numbers.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "controls/SkinCtrlsViews.h"

namespace kx {

using namespace skinctrls;

// None declares a default: every value is stored. The tree view's own
// properties and events come from the platform's tree view.
KX_PUBLISHED(TkxSkinTreeView,
             Prop("SkinData", &TkxSkinTreeView::SkinData, &TkxSkinTreeView::SetSkinData),
             Prop("SkinDataName", &TkxSkinTreeView::SkinDataName, &TkxSkinTreeView::SetSkinDataName),
             Prop("ItemSkinDataName", &TkxSkinTreeView::ItemSkinDataName, &TkxSkinTreeView::SetItemSkinDataName),
             Prop("CheckSkinDataName", &TkxSkinTreeView::CheckSkinDataName, &TkxSkinTreeView::SetCheckSkinDataName),
             Prop("DrawSkin", &TkxSkinTreeView::DrawSkin, &TkxSkinTreeView::SetDrawSkin),
             Prop("DefaultFont", &TkxSkinTreeView::DefaultFont, &TkxSkinTreeView::SetDefaultFont),
             Prop("DefaultColor", &TkxSkinTreeView::DefaultColor, &TkxSkinTreeView::SetDefaultColor),
             Prop("UseSkinFont", &TkxSkinTreeView::UseSkinFont, &TkxSkinTreeView::SetUseSkinFont),
             Prop("ButtonImageList", &TkxSkinTreeView::ButtonImageList, &TkxSkinTreeView::SetButtonImageList),
             Prop("ButtonExpandImageIndex", &TkxSkinTreeView::ButtonExpandImageIndex,
                  &TkxSkinTreeView::SetButtonExpandImageIndex),
             Prop("ButtonNoExpandImageIndex", &TkxSkinTreeView::ButtonNoExpandImageIndex,
                  &TkxSkinTreeView::SetButtonNoExpandImageIndex),
             Prop("VScrollBar", &TkxSkinTreeView::VScrollBar, &TkxSkinTreeView::SetVScrollBar),
             Prop("HScrollBar", &TkxSkinTreeView::HScrollBar, &TkxSkinTreeView::SetHScrollBar));

KX_REGISTER_CLASSES(TkxSkinTreeView)

TkxSkinCustomTreeView::TkxSkinCustomTreeView(TComponent* AOwner) : TkxSkinViewCore(AOwner, "treeview") {}

// There is nothing to release by hand: the two cut bitmaps belong to unique_ptrs, the button image
// list is not owned, and the base destructor unlinks the scroll bars.
TkxSkinCustomTreeView::~TkxSkinCustomTreeView() = default;

void TkxSkinCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinViewCore::Notification(AComponent, Operation);
    // The list is only referenced, so the pointer is dropped when its owner frees it; DrawButton
    // would otherwise measure and draw from a dead object. The base call above does the same for
    // the skin link and both scroll bars.
    if (Operation == opRemove && AComponent == FButtonImageList) FButtonImageList = nullptr;
}

// Turning the skin on hooks the item-drawing event, which hands each call to
// NewAdvancedCustomDrawItem. At design time the handler is not installed, so the control keeps its
// own drawing there.
void TkxSkinCustomTreeView::SetDrawSkin(bool Value) {
    FDrawSkin = Value;
    if (Value && !ComponentState().Contains(csDesigning))
        OnAdvancedCustomDrawItem = [this](TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                                          TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw) {
            NewAdvancedCustomDrawItem(Sender, Node, State, Stage, PaintImages, DefaultDraw);
        };
    Invalidate();
}

void TkxSkinCustomTreeView::Loaded() {
    TCustomTreeView::Loaded();
    // ChangeSkinData returns early while the component is loading, so the values read from the
    // stream take effect here, once the inherited Loaded has ended that state.
    ChangeSkinData();
}

// Looks the record up again and rebuilds what depends on it: font, colours and button pictures,
// then the image list backgrounds and the scroll bars. FIndex stays negative without a record,
// which is what lets SetDefaultFont and SetDefaultColor act at once.
void TkxSkinCustomTreeView::ChangeSkinData() {
    if (ComponentState().Contains(csLoading)) return;
    FIndex = FSD.Index();
    if (FIndex < 0) {
        SetColor(FDefaultColor);
        Font()->Assign(FDefaultFont.get());
        FLineColor = clGray;
        // The expand buttons go back to the built-in ones, as a tree never
        // skinned draws them.
        FButtonColor = clGray;
        FExpandImage.reset();
        FNoExpandImage.reset();
    } else if (auto* r = SkinRecordAs<TkxDataSkinTreeView>(FSD, FIndex)) {
        if (FUseSkinFont) SetRecordFont(Font(), *r);
        else Font()->Assign(FDefaultFont.get());
        // The colour comes after the font, because either assignment above brings a colour of its
        // own. With UseSkinFont off the default font's face is kept, but the record's colour still
        // applies.
        Font()->SetColor(r->FontColor);
        SetColor(r->BGColor);
        FButtonColor = MiddleColor(r->FontColor, r->BGColor);
        // Derived from FButtonColor, so the button colour has to be computed first.
        FLineColor = MiddleColor(FButtonColor, r->BGColor);
        TBitmap* picture = FSD.StoredPicture(r->PictureIndex);
        // Both pictures are needed: DrawButton uses them only as a pair, so one empty rectangle
        // sends both back to the drawn box.
        if (picture && !IsRectEmpty(r->ExpandImageRect) && !IsRectEmpty(r->NoExpandImageRect)) {
            auto cut = [picture](const TRect& R) {
                auto b = std::make_unique<TBitmap>();
                // The cut is a square with the rectangle's width as its side; the height is
                // ignored. A 12 x 20 rectangle gives its top 12 x 12 pixels.
                const Integer w = RectWidth(R);
                b->SetSize(w, w);
                b->Canvas()->CopyRect(Rect(0, 0, w, w), picture->Canvas(), Rect(R.Left, R.Top, R.Left + w, R.Top + w));
                b->SetTransparentColor(picture->TransparentColor());
                b->SetTransparent(true);
                return b;
            };
            FExpandImage = cut(r->ExpandImageRect);
            FNoExpandImage = cut(r->NoExpandImageRect);
        } else {
            // Drops the pictures cut from an earlier record, which would otherwise stay in use
            // with the new colours.
            FExpandImage.reset();
            FNoExpandImage.reset();
        }
    }
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    // Must follow SetColor, since the image lists take the view's current colour as their
    // background.
    if (Images()) Images()->SetBkColor(Color());
    if (StateImages()) StateImages()->SetBkColor(Color());
    UpDateScrollBars();
    // A skin change can alter the size of an aligned bar, so its parent lays out its children
    // again. Bars with alNone keep the place they were given.
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
    Invalidate();
}

void TkxSkinCustomTreeView::CreateParams(TCreateParams& Params) {
    TCustomTreeView::CreateParams(Params);
    // The inherited call fills in the style first; the native bar bits are then cleared, because
    // the external bars take their place.
    Params.Style &= ~(WS_HSCROLL | WS_VSCROLL);
}

void TkxSkinCustomTreeView::Change(TTreeNode* Node) {
    TCustomTreeView::Change(Node);
    // Selecting a node can scroll it into view, so the bars are read again afterwards.
    UpDateScrollBars();
}

// Copies the native scroll state to the external bars: range and position come from the window,
// and each bar is shown only when there is something to scroll. VScrollChange and HScrollChange
// carry movement the other way.
void TkxSkinCustomTreeView::UpDateScrollBars() {
    // Without a window there is no scroll state to read, and FInCheckScrollBars keeps an update
    // from starting inside another one.
    if (ComponentState().Contains(csLoading) || FInCheckScrollBars || !HandleAllocated()) return;
    bool changed = false;
    auto show = [&](TkxSkinScrollBar* bar, bool visible) { showScrollBar(bar, visible, changed); };
    if (FVScrollBar) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_POS;
        GetScrollInfo(Handle(), SB_VERT, &si);
        const Integer page = static_cast<Integer>(SendMessage(Handle(), TVM_GETVISIBLECOUNT, 0, 0));
        // The range counts rows. With a range of 0 to 99, 100 items and 20 visible rows, 20 <= 99
        // < 100 shows the bar; with 10 items and a range end of 9, 20 <= 9 fails and it hides.
        const bool visible = si.nMax > 0 && page <= si.nMax && si.nMax < Items()->Count() && Visible();
        show(FVScrollBar, visible);
        if (visible) FVScrollBar->SetRange(si.nMin, si.nMax, si.nPos, page);
    }
    if (FHScrollBar) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_POS;
        GetScrollInfo(Handle(), SB_HORZ, &si);
        // The horizontal range is compared with the view's width in pixels, which also serves as
        // the page: an end of 300 in a view 200 wide shows the bar.
        const bool visible = si.nMax > Width() && Visible();
        show(FHScrollBar, visible);
        if (visible) FHScrollBar->SetRange(si.nMin, si.nMax, si.nPos, Width());
    }
    endScrollBarsUpdate(changed);
}

void TkxSkinCustomTreeView::VScrollChange(TObject*) {
    if (!HandleAllocated() || !FVScrollBar) return;
    const Integer pos = FVScrollBar->Position();
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    // Setting the position does not move the content; the message below does. FALSE skips
    // repainting the native bar, which is not on show.
    SetScrollInfo(Handle(), SB_VERT, &si, FALSE);
    SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), 0);
}

// The horizontal twin of VScrollChange: stores the position, then sends the message that makes the
// view scroll.
void TkxSkinCustomTreeView::HScrollChange(TObject*) {
    if (!HandleAllocated() || !FHScrollBar) return;
    const Integer pos = FHScrollBar->Position();
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(Handle(), SB_HORZ, &si, FALSE);
    SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), 0);
}

void TkxSkinCustomTreeView::WndProc(TMessage& Message) {
    // The control handles the message first, so the scroll state read below is already the new
    // one.
    TCustomTreeView::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_PAINT:
        // Painting also follows changes that have no case of their own here, such as a node
        // expanding or the wheel turning, so the bars catch up then.
        if (!FInCheckScrollBars) UpDateScrollBars();
        break;
    case WM_KEYDOWN:
    case WM_LBUTTONUP: UpDateScrollBars(); break;
    default: break;
    }
}


// ---------------------------------------------------------------------------
// Drawing the items.

void TkxSkinCustomTreeView::FadedLine(Integer X1, Integer X2, Integer Y) {
    TCanvas* C = Canvas();
    const Integer length = X2 - X1;
    if (length <= 0) return;
    const COLORREF line = ColorToRGB(FLineColor);
    // One pixel is drawn opaque: half would be 0 below and the step would divide by it.
    if (length < 2) {
        for (Integer x = X1; x < X2; ++x) C->SetPixels(x, Y, line);
        return;
    }
    // The first half opaque, the second fading by a fixed step a pixel over
    // what is beneath.
    const Integer half = length / 2;
    // Over 10 pixels, half is 5 and the step 51: pixels 0 to 4 are opaque, then alpha runs 204,
    // 153, 102, 51, 0. An odd length gives its extra pixel to the opaque part.
    const Integer step = static_cast<Integer>(Round(255.0 / half));
    for (Integer i = 0; i < length; ++i) {
        const Integer k = i - (length - half);
        // Rounding the step up can overshoot, hence the floor of 0: with half 4 the step is 64,
        // and the last pixel would get 255 - 256 = -1.
        const Integer alpha = k < 0 ? 255 : std::max<Integer>(0, 255 - step * (k + 1));
        const COLORREF under = ColorToRGB(C->Pixels(X1 + i, Y));
        // Weighted mean of line and background; adding 127 rounds to the nearest value. At alpha
        // 204, 100 over 200 gives 120.
        auto mix = [alpha](Integer a, Integer b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
        C->SetPixels(X1 + i, Y,
                     RGB(mix(GetRValue(line), GetRValue(under)), mix(GetGValue(line), GetGValue(under)),
                         mix(GetBValue(line), GetBValue(under))));
    }
}

// Draws one node's connecting lines and expand button in the indent column starting at R.Left. It
// also sets FButtonSize, which DrawImage and NewAdvancedCustomDrawItem read, so it has to run
// before them.
void TkxSkinCustomTreeView::DrawButton(TRect R, TTreeNode* Node) {
    TCanvas* C = Canvas();
    // FButtonSize is half the button's side: a 16-pixel image list gives 8, an 18-pixel cut
    // picture 7, and the drawn box uses 5.
    if (FButtonImageList) FButtonSize = std::max(FButtonImageList->Width(), FButtonImageList->Height()) / 2;
    else if (FExpandImage && FNoExpandImage) FButtonSize = FExpandImage->Width() / 2 - 2;
    else FButtonSize = 5;
    const Integer size = FButtonSize;
    const Integer indent = Indent();
    Integer x = R.Left + indent / 2;
    const Integer mid = R.Top + (R.Bottom - R.Top) / 2;
    C->Pen()->SetColor(FLineColor);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetWidth(1);
    if (ShowLines()) {
        // With children the line starts at the button's right edge; a leaf's line starts on the
        // vertical axis, x - 1.
        if (Node->HasChildren()) FadedLine(x + size - 1, R.Left + indent + size - 5, mid - 1);
        else FadedLine(x - 1, R.Left + indent, mid - 1);
        if (!Node->IsFirstNode()) {
            C->MoveTo(x - 1, mid - 1);
            // LineTo leaves out its end point, so R.Top - 1 makes the line reach the row's top
            // pixel.
            C->LineTo(x - 1, R.Top - 1);
        }
        TTreeNode* next = Node->GetNextVisible();
        // The line goes on downwards if a sibling follows, even when this node's expanded children
        // lie between them.
        if ((next && next->Level() == Node->Level()) || Node->GetNextSibling()) {
            C->MoveTo(x - 1, mid);
            C->LineTo(x - 1, R.Bottom);
        }
    }
    if (Node->HasChildren() && ShowButtons()) {
        const bool expanded = Node->Expanded();
        if (!FButtonImageList) {
            const TRect box = Rect(x - size, mid - size, x + size, mid + size);
            C->Brush()->SetColor(FButtonColor);
            C->FrameRect(box);
            C->Pen()->SetColor(Font()->Color());
            C->MoveTo(x - size + 2, mid - 1);
            C->LineTo(x + size - 2, mid - 1);
            // The vertical stroke turns the minus of an expanded node into a plus.
            if (!expanded) {
                C->MoveTo(x - 1, mid - size + 2);
                C->LineTo(x - 1, mid + size - 2);
            }
            if (FExpandImage && FNoExpandImage) {
                C->Brush()->SetColor(Color());
                C->FillRect(box.Offset(-2, -2));
                // The offset centres the picture on the line axis: at 18 pixels wide, size is 7,
                // so it spans x - 10 to x + 8, with its middle at x - 1.
                C->Draw(x - size - 3, mid - size - 3, expanded ? FExpandImage.get() : FNoExpandImage.get());
            }
        } else {
            C->Brush()->SetColor(Color());
            C->FillRect(Rect(x - size, mid - size, x + size, mid + size));
            const Integer index = expanded ? FButtonExpandImageIndex : FButtonNoExpandImageIndex;
            // An index outside the list draws nothing and leaves the cleared square.
            if (index >= 0 && index < FButtonImageList->Count()) FButtonImageList->Draw(C, x - size, mid - size, index);
        }
        C->Brush()->SetStyle(bsClear);
    }
    if (ShowLines()) {
        C->Pen()->SetColor(FLineColor);
        // Walks up the ancestors, one indent to the left for each. An ancestor with a later
        // sibling gets a line through the full row, joining it to that sibling further down.
        for (TTreeNode* p = Node->Parent(); p; p = p->Parent()) {
            x -= indent;
            if (p->GetNextSibling()) {
                C->MoveTo(x - 1, R.Top);
                C->LineTo(x - 1, R.Bottom);
            }
        }
    }
}

// Draws the node's image centred vertically in R. The caller has moved R.Left past the button by
// FButtonSize, which is taken off again here, so the image starts one indent after the node's
// column.
void TkxSkinCustomTreeView::DrawImage(const TRect& R, Integer Index) {
    TCanvas* C = Canvas();
    const Integer midY = R.Top + RectHeight(R) / 2;
    if (TCustomImageList* images = Images()) {
        if (Index >= 0 && Index < images->Count()) images->Draw(C, R.Left - FButtonSize, midY - images->Height() / 2, Index);
        return;
    }
    // Without an Images list, the one attached to the native control itself is used, if there is
    // one. It is asked for again at each draw, so the stored handle, size and count follow a
    // replacement.
    FThirdImages = reinterpret_cast<HIMAGELIST>(SendMessage(Handle(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    if (!FThirdImages) return;
    int w = 0, h = 0;
    ImageList_GetIconSize(FThirdImages, &w, &h);
    FThirdImageWidth = w;
    FThirdImageHeight = h;
    FThirdImagesCount = ImageList_GetImageCount(FThirdImages);
    if (Index >= 0 && Index < FThirdImagesCount)
        ImageList_Draw(FThirdImages, Index, C->Handle(), R.Left - FButtonSize, midY - h / 2, ILD_NORMAL);
}

void TkxSkinCustomTreeView::NewAdvancedCustomDrawItem(TCustomTreeView*, TTreeNode* Node, TCustomDrawState State,
                                                      TCustomDrawStage, bool&, bool& DefaultDraw) {
    // Each early return leaves DefaultDraw as it came, so the control draws the item itself when
    // there is no skin, node or list-box record.
    if (!FSD || FSD->Empty || !Node) return;
    const Integer itemIndex = FSD->GetControlIndex(FItemSkinDataName);
    auto* lb = SkinRecordAs<TkxDataSkinListBox>(FSD, itemIndex);
    if (!lb) return;
    // From here on the whole row is drawn below: background, lines, button, image and caption.
    DefaultDraw = false;
    TCanvas* C = Canvas();
    SCROLLINFO si;
    si.fMask = SIF_POS;
    GetScrollInfo(Handle(), SB_HORZ, &si);
    TRect R = Node->DisplayRect(false).Offset(-si.nPos, 0);
    const TRect text = Node->DisplayRect(true);
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
    C->FillRect(text);
    C->Brush()->SetStyle(bsClear);
    // Without root lines, level 1 sits at the left edge and level 0 one indent outside it. With an
    // indent of 19, a level 2 node starts at 38 with root lines and at 19 without.
    R.Left += (ShowRoot() ? Node->Level() : Node->Level() - 1) * Indent();
    DrawButton(R, Node);
    R.Left += Indent() + FButtonSize;
    DrawImage(R, Node->ImageIndex());
    R.Left += Images() ? Images()->Width() : FThirdImageWidth;
    const bool selected = State.Contains(cdsSelected) || Node->Selected();
    C->SetFont(Font());
    C->Brush()->SetStyle(bsClear);
    if (!selected) {
        // The caption is inset by 2 and 1 pixels, as in the selected image below, so it does not
        // shift when the selection changes.
        KXDrawText(C, Node->Text(), Rect(text.Left + 2, text.Top + 1, text.Right, text.Bottom));
        return;
    }
    // An empty caption can leave no width, and then there is no image to build.
    if (RectWidth(text) < 1) return;
    TBitmap image;
    image.SetSize(RectWidth(text), RectHeight(text));
    const bool focused = Focused();
    TBitmap* picture = FSD.StoredPicture(lb->PictureIndex);
    // The selection is composed off-screen and copied in one go; the record has separate pictures
    // for a focused and an unfocused view.
    if (picture) CreateStretchImage(&image, picture, focused ? lb->FocusItemRect : lb->ActiveItemRect, lb->ItemTextRect, true);
    TCanvas* IC = image.Canvas();
    IC->SetFont(Font());
    // Set after the font, whose own colour would otherwise replace the record's selection colour.
    IC->Font()->SetColor(focused ? lb->FocusFontColor : lb->ActiveFontColor);
    IC->Brush()->SetStyle(bsClear);
    KXDrawText(IC, Node->Text(), Rect(2, 1, image.Width(), image.Height()));
    C->Draw(text.Left, text.Top, &image);
}

} // namespace kx
