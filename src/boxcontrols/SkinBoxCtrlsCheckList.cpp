// The check list: item states kept in wrappers across window re-creation,
// toggling by mouse and space key, and the items' check boxes in each look.
#include "boxcontrols/SkinBoxCtrlsCheckList.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Lists.h"

namespace kx {

namespace {

// Gives each list row a check state, an enabled flag and a data value by keeping a pointer to a
// wrapper in the window's item data. FWrappers is the set of live wrappers; a row without one
// reads as default, and the first change creates it. Mouse, space key and the container's caption
// button change states, and the row is repainted. Around window re-creation DestroyWnd packs the
// states and SetItemData hands them back in row order. In the skinned look CheckHitRect serves
// both painting and the mouse test, so the two agree.
bool IsNull(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

// The part of R inside a picture of W x H; a damaged skin's rectangle that
// runs past the picture is cut back to it.
TRect ClipTo(const TRect& R, const TBitmap* Picture) {
    // With no picture there are no bounds to cut to, so R passes through unchanged.
    if (!Picture) return R;
    // In a picture of 100 x 50, a rectangle from (90, 40) to (120, 60) is cut to end at (100, 50).
    TRect c = Rect(std::max(R.Left, 0), std::max(R.Top, 0), std::min(R.Right, Picture->Width()),
                   std::min(R.Bottom, Picture->Height()));
    // A rectangle wholly outside comes out inverted, for instance left 120 and right 100, and is
    // turned into an empty one that IsNull recognises.
    return IsNull(c) ? TRect{} : c;
}

// Width in pixels of the strip left of the text that holds the check box in the unskinned look.
// The mouse test, the text's start and the focus frame all depend on it.
constexpr Integer kDefaultCheckStrip = 20;

} // namespace

// ---------------------------------------------------------------------------
// The inner list

KX_BEGIN_MESSAGE_MAP(TkxCheckListBox)
KX_END_MESSAGE_MAP

TkxCheckListBox::TkxCheckListBox(TComponent* AOwner) : TkxListBox(AOwner) {}

// Goes by the set and not by the rows, since the window and its item data may be gone by now.
// Wrappers freed earlier have left the set, so none is deleted twice.
TkxCheckListBox::~TkxCheckListBox() {
    for (TkxCheckListBoxDataWrapper* w : FWrappers) delete w;
    FWrappers.clear();
}

// An Index of -1 raises too, so a caller passing ItemIndex has to rule out the case of no
// selection first.
void TkxCheckListBox::checkIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TkxCheckListBoxDataWrapper* TkxCheckListBox::ExtractWrapper(Integer Index) const {
    checkIndex(Index);
    // The base version is named on purpose: this class's own GetItemData returns the wrapper's
    // FData and calls ExtractWrapper, so an unqualified call would recurse.
    const LRESULT word = TkxListBox::GetItemData(Index);
    if (word == LB_ERR) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    auto* w = reinterpret_cast<TkxCheckListBoxDataWrapper*>(word);
    // Item data that is not in the set, such as the 0 of a fresh row, counts as no wrapper and is
    // never dereferenced.
    return FWrappers.count(w) ? w : nullptr;
}

// For changes only: it creates the wrapper a row lacks. The readers use ExtractWrapper, so looking
// at a row allocates nothing.
TkxCheckListBoxDataWrapper* TkxCheckListBox::GetWrapper(Integer Index) {
    if (TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index)) return w;
    auto* w = new TkxCheckListBoxDataWrapper;
    FWrappers.insert(w);
    TkxListBox::SetItemData(Index, reinterpret_cast<LRESULT>(w));
    return w;
}

void TkxCheckListBox::freeWrapper(Integer Index) {
    // A bad index is passed over quietly here, unlike in checkIndex, which leaves DeleteString's
    // answer to it to the base class.
    if (Index < 0 || Index >= Count()) return;
    if (TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index)) {
        // The row lets go of the pointer before the wrapper is deleted, so it never holds a
        // dangling one.
        TkxListBox::SetItemData(Index, 0);
        FWrappers.erase(w);
        delete w;
    }
}

void TkxCheckListBox::freeAllWrappers() {
    // The rows can be walked only while the window exists; wrappers left over without one are
    // freed by the destructor.
    if (HandleAllocated())
        for (Integer i = 0; i < Count(); ++i) freeWrapper(i);
}

bool TkxCheckListBox::Checked(Integer Index) const {
    const TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index);
    return w && w->GetChecked();
}

void TkxCheckListBox::SetChecked(Integer Index, bool Value) {
    // Reading first means a bad index raises before anything changes, and unchecking a row that
    // was never checked creates no wrapper.
    if (Value == Checked(Index)) return;
    GetWrapper(Index)->SetChecked(Value);
    InvalidateCheck(Index);
}

TCheckBoxState TkxCheckListBox::State(Integer Index) const {
    const TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index);
    return w ? w->FState : TkxCheckListBoxDataWrapper::GetDefaultState();
}

// Repaints the row but raises no event; OnClickCheck comes from ToggleClickCheck, so states set by
// code stay silent.
void TkxCheckListBox::SetState(Integer Index, TCheckBoxState Value) {
    if (Value == State(Index)) return;
    GetWrapper(Index)->FState = Value;
    InvalidateCheck(Index);
}

bool TkxCheckListBox::ItemEnabled(Integer Index) const {
    const TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index);
    // The wrapper stores the flag inverted, as disabled, so a row without a wrapper counts as
    // enabled.
    return !w || !w->FDisabled;
}

void TkxCheckListBox::SetItemEnabled(Integer Index, bool Value) {
    if (Value == ItemEnabled(Index)) return;
    GetWrapper(Index)->FDisabled = !Value;
    InvalidateCheck(Index);
}

// With FAllowGrayed the states run unchecked, grayed, checked and back to unchecked; without it,
// unchecked and checked alternate. A row that is already grayed goes to checked in either case.
// Disabled rows and indexes out of range are ignored without an event.
void TkxCheckListBox::ToggleClickCheck(Integer Index) {
    if (Index < 0 || Index >= Count() || !ItemEnabled(Index)) return;
    TCheckBoxState next = cbChecked;
    switch (State(Index)) {
    case cbUnchecked:
        next = FAllowGrayed ? cbGrayed : cbChecked;
        break;
    case cbChecked:
        next = cbUnchecked;
        break;
    case cbGrayed:
        next = cbChecked;
        break;
    }
    // Set before the handler is called, so that it reads the new state.
    SetState(Index, next);
    // The container's handler unless the list was given one of its own.
    if (OnClickCheck) OnClickCheck(this);
    else if (auto* c = dynamic_cast<TkxSkinCheckListBox*>(SkinListBox); c && c->OnClickCheck) c->OnClickCheck(this);
}

// Invalidates the whole row, not just the box, and UpdateWindow paints it at once instead of with
// the next paint message. After a toggle the new mark is therefore on screen before OnClickCheck
// runs.
void TkxCheckListBox::InvalidateCheck(Integer Index) {
    if (!HandleAllocated()) return;
    const TRect r = ItemRect(Index);
    InvalidateRect(Handle(), &r, !ControlStyle().Contains(csOpaque));
    UpdateWindow(Handle());
}

// Returns the caller's value and hides the wrapper pointer that really fills the slot. A bad index
// gives LB_ERR instead of an exception, and a row without a wrapper gives 0.
LRESULT TkxCheckListBox::GetItemData(Integer Index) const {
    if (Index < 0 || Index >= Count()) return LB_ERR;
    const TkxCheckListBoxDataWrapper* w = ExtractWrapper(Index);
    return w ? w->FData : 0;
}

void TkxCheckListBox::SetItemData(Integer Index, LRESULT AData) {
    TkxCheckListBoxDataWrapper* w = GetWrapper(Index);
    w->FData = AData;
    // While saved states remain, each call takes the front one, so the rows must be refilled in
    // their old order with one call per row.
    if (FSaveStates && !FSaveStates->empty()) {
        const Integer packed = FSaveStates->front();
        FSaveStates->erase(FSaveStates->begin());
        // The state sits in bits 16 to 23 and the disabled flag in the low byte: 0x00010001 gives
        // state 1 and a disabled row. A state that is neither checked nor grayed falls back to
        // unchecked.
        const Integer s = (packed >> 16) & 0xFF;
        w->FState = s == cbChecked ? cbChecked : s == cbGrayed ? cbGrayed : cbUnchecked;
        w->FDisabled = (packed & 0xFF) != 0;
    }
}

void TkxCheckListBox::DeleteString(Integer Index) {
    // Must come before the deletion: afterwards Index names the row that moved up, and the wrapper
    // of the deleted row could no longer be found through it.
    freeWrapper(Index);
    TkxListBox::DeleteString(Index);
}

void TkxCheckListBox::ResetContent() {
    // The wrappers are reached through the rows, so they are freed while the rows still exist.
    freeAllWrappers();
    TkxListBox::ResetContent();
}

void TkxCheckListBox::CreateWnd() {
    TkxListBox::CreateWnd();
    // Dropped once the base has created the window, so that a later SetItemData call by the
    // program does not pick up an old state.
    FSaveStates.reset();
}

// The states live in wrappers that are freed along with the window, so they are copied out before
// the base destroys it. An empty list saves nothing.
void TkxCheckListBox::DestroyWnd() {
    if (HandleAllocated() && Count() > 0) {
        FSaveStates = std::make_unique<std::vector<Integer>>();
        for (Integer i = 0; i < Count(); ++i)
            FSaveStates->push_back((static_cast<Integer>(State(i)) << 16) | (ItemEnabled(i) ? 0 : 1));
    }
    TkxListBox::DestroyWnd();
}

void TkxCheckListBox::WndProc(TMessage& Message) {
    // Frees the wrappers before the base handles the message, while the item data can still be
    // read. This also covers a window destroyed along with its parent.
    if (Message.Msg == WM_DESTROY) freeAllWrappers();
    TkxListBox::WndProc(Message);
}

// Deletes the container's present list and puts a check list in its place. Apart from the item
// height, which comes from the container, nothing is carried over from the old list, so the swap
// belongs in the container's constructor, before items or settings are given.
TkxCheckListBox* TkxCheckListBox::ReplaceInnerList(TkxSkinCustomListBox* Container) {
    delete Container->ListBox;
    auto* l = new TkxCheckListBox(Container);
    Container->ListBox = l;
    l->SetParent(Container);
    l->SkinListBox = Container;
    // Owner drawing is what brings the rows to this class's own painting, where the check boxes
    // are drawn.
    l->SetStyle(lbOwnerDrawFixed);
    l->SetItemHeight(Container->DefaultItemHeight() > 0 ? Container->DefaultItemHeight() : 20);
    l->SetVisible(true);
    return l;
}

// Copies the check rectangles from the record, or empties them when there is none. The container's
// own item rectangles are then cut to the picture in place, so this has to run after the container
// has read its skin data.
void TkxCheckListBox::TakeRecord(const TkxDataSkinCheckListBox* Record) {
    if (Record) {
        CheckImageRect = Record->CheckImageRect;
        UnCheckImageRect = Record->UnCheckImageRect;
        ItemCheckRect = Record->ItemCheckRect;
    } else {
        CheckImageRect = UnCheckImageRect = ItemCheckRect = TRect{};
    }
    if (!SkinListBox || !SkinListBox->hasRecord()) return;
    // What the items are cut from stays inside the picture whatever the
    // skin says.
    TkxSkinCustomListBox* L = SkinListBox;
    // ItemCheckRect is left out because it is a place within the row, not a part of the picture.
    for (TRect* r : {&L->SItemRect, &L->ActiveItemRect, &L->FocusItemRect, &CheckImageRect, &UnCheckImageRect})
        *r = ClipTo(*r, L->Picture);
}

// The result is relative to the row's top left corner, so callers add the row's position where
// they need it.
TRect TkxCheckListBox::CheckHitRect(Integer Width, Integer Height) const {
    const TkxSkinCustomListBox* L = SkinListBox;
    if (!L || !L->skinnedItems()) return Rect(0, 0, kDefaultCheckStrip, Height);
    TRect r = ItemCheckRect;
    // With a skin item 100 wide, text ending at 80 and a check box from 82 to 98, a row of 250
    // gives dW = 150 and moves the box to 232 to 248. A box left of the text stays where it is.
    const Integer dW = Width - RectWidth(L->SItemRect);
    // A check box right of the text follows the item's right edge.
    if (r.Left >= L->ItemTextRect.Right) OffsetRect(r, dW, 0);
    // Only the bottom edge moves, so the mark, which is centred in this rectangle, shifts by half
    // the extra height: 5 pixels for a row of 30 over a skin item of 20.
    if (!L->UseSkinItemHeight()) r.Bottom += Height - RectHeight(L->SItemRect);
    return r;
}

// Calls TListBox directly, passing over TkxListBox, and tells the container itself at the end, so
// the container's handler runs when any toggle is already done.
void TkxCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TListBox::MouseDown(Button, Shift, X, Y);
    // The true argument limits the result to existing rows, so a press below the last one gives -1
    // and toggles nothing.
    const Integer i = ItemAtPos(Point(X, Y), true);
    if (i != -1 && ItemEnabled(i)) {
        const TRect item = ItemRect(i);
        TRect hit = CheckHitRect(RectWidth(item), RectHeight(item));
        OffsetRect(hit, item.Left, item.Top);
        // The right and bottom edges are outside: a box from 0 to 20 takes the columns 0 to 19.
        if (X >= hit.Left && X < hit.Right && Y >= hit.Top && Y < hit.Bottom) ToggleClickCheck(i);
    }
    if (SkinListBox) SkinListBox->ListBoxMouseDown(Button, Shift, X, Y);
}

void TkxCheckListBox::KeyUp(Word& Key, TShiftState Shift) {
    TkxListBox::KeyUp(Key, Shift);
    // On release, so that a held key toggles once.
    if (Key == VK_SPACE && ItemIndex() != -1) ToggleClickCheck(ItemIndex());
}

// Builds the row in a bitmap of its own and copies it over in one step, so no half-drawn row shows
// on screen.
void TkxCheckListBox::DrawDefaultItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    if (Index < 0 || Index > Count() - 1 || !SkinListBox) return;
    TkxSkinCustomListBox* L = SkinListBox;
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    TCanvas* C = b.Canvas();
    const Integer W = b.Width(), H = b.Height();
    TFont* f = C->Font();
    f->SetName(L->Font()->Name());
    f->SetStyle(L->Font()->Style());
    f->SetHeight(L->Font()->Height());
    ApplyCharSet(f, L->SkinData(), L->DefaultFont());
    const bool enabled = ItemEnabled(Index);
    if (State.Contains(odSelected)) {
        C->Brush()->SetColor(clHighlight);
        f->SetColor(clHighlightText);
    } else {
        C->Brush()->SetColor(clWindow);
        f->SetColor(L->Font()->Color());
    }
    // Comes after the selection colours so that a disabled row stays gray even when selected.
    if (!enabled) f->SetColor(clGrayText);
    C->Brush()->SetStyle(bsSolid);
    // The strip of the check box takes the item's brush too: a fresh bitmap
    // holds nothing worth showing.
    C->FillRect(Rect(0, 0, W, H));
    const TRect tr = Rect(kDefaultCheckStrip + 2, 0, W - 2, H);
    TkxSkinRenderer& r = SkinRenderer();
    C->Brush()->SetColor(clBtnShadow);
    // A box of 13 x 13 centred on the height: for H = 20 it runs from 4 to 17, and the mark starts
    // at (6, 6) inside it.
    C->FrameRect(Rect(3, H / 2 - 6, 16, H / 2 + 7));
    const TCheckBoxState s = this->State(Index);
    if (s == cbGrayed) r.Mark(C, kxmkCheck, 6, H / 2 - 4, clGrayText);
    else if (s == cbChecked) r.Mark(C, kxmkCheck, 6, H / 2 - 4, enabled ? clWindowText : clGrayText);
    // The frame left the brush in the shadow colour, so the row's background is put back for the
    // handler or the text drawing that follows.
    C->Brush()->SetColor(State.Contains(odSelected) ? clHighlight : clWindow);
    // A handler replaces only the image and text; the background, the check box and the focus
    // frame are still drawn here.
    if (L->OnDrawItem) L->OnDrawItem(L, C, Index, W, H, tr, State);
    else drawImageAndText(C, Index, tr);
    if (State.Contains(odFocused)) DrawSkinFocusRect(C, Rect(kDefaultCheckStrip, 0, W, H));
    Cnvs->Draw(R.Left, R.Top, &b);
}

void TkxCheckListBox::drawSkinCheck(TCanvas* C, Integer Index, const TRect& Check) {
    TBitmap* pic = SkinListBox->Picture;
    // The size of the checked image places both marks, so the top left corner does not jump
    // between states when the two images differ in size.
    const Integer w = RectWidth(CheckImageRect), h = RectHeight(CheckImageRect);
    const Integer cx = Check.Left + RectWidth(Check) / 2, cy = Check.Top + RectHeight(Check) / 2;
    const Integer x = cx - w / 2, y = cy - h / 2;
    const TCheckBoxState s = State(Index);
    // A grayed state counts as unchecked here, which shows when graying is not allowed and the
    // branch below is passed over.
    const TRect& mark = s == cbChecked ? CheckImageRect : UnCheckImageRect;
    if (s == cbGrayed && FAllowGrayed) {
        skinctrls::SkinDrawGrayedCheckImage(x, y, C, CheckImageRect, pic);
    } else if (ItemEnabled(Index)) {
        skinctrls::SkinDrawCheckImage(x, y, C, mark, pic);
    } else if (!IsNull(mark)) {
        // 60 % of what lies under the mark shows through a disabled one.
        TBitmap m, under;
        for (TBitmap* bm : {&m, &under}) {
            // 32 bits per pixel let the loop below read and write each pixel as one uint32_t.
            bm->SetPixelFormat(pf32bit);
            bm->SetSize(RectWidth(mark), RectHeight(mark));
        }
        const Integer mw = m.Width(), mh = m.Height();
        m.Canvas()->CopyRect(Rect(0, 0, mw, mh), pic->Canvas(), mark);
        under.Canvas()->CopyRect(Rect(0, 0, mw, mh), C, Bounds(x, y, mw, mh));
        // The bottom left pixel is the colour that tmAuto treats as transparent, so the loop must
        // use the same one. Its pixels are skipped and stay see-through.
        const uint32_t key = static_cast<const uint32_t*>(m.ScanLine(mh - 1))[0] & 0xFFFFFF;
        for (Integer yy = 0; yy < mh; ++yy) {
            auto* row = static_cast<uint32_t*>(m.ScanLine(yy));
            const auto* back = static_cast<const uint32_t*>(under.ScanLine(yy));
            for (Integer xx = 0; xx < mw; ++xx) {
                const uint32_t c = row[xx] & 0xFFFFFF;
                if (c == key) continue;
                uint32_t out = 0;
                for (int sh = 0; sh < 24; sh += 8) {
                    const uint32_t p = (back[xx] >> sh) & 0xFF, q = (c >> sh) & 0xFF;
                    // Six parts background to four parts mark, with 5 added to round: 200 under
                    // 100 gives (1200 + 400 + 5) / 10 = 160.
                    out |= ((p * 6 + q * 4 + 5) / 10) << sh;
                }
                // A mix that lands on the key colour would vanish.
                if (out == key) out ^= 1;
                row[xx] = out | (row[xx] & 0xFF000000u);
            }
        }
        m.SetTransparentMode(tmAuto);
        m.SetTransparent(true);
        C->Draw(x, y, &m);
    }
}

void TkxCheckListBox::DrawSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State, const TRect& R) {
    TBitmap b;
    TRect tr;
    // When the row cannot be prepared, nothing at all is drawn.
    if (!beginSkinItem(b, Index, State, RectWidth(R), tr)) return;
    TkxSkinCustomListBox* L = SkinListBox;
    const bool focused = State.Contains(odFocused);
    TCanvas* C = b.Canvas();
    drawSkinCheck(C, Index, CheckHitRect(RectWidth(R), b.Height()));
    // Set before the handler or the text drawing, so both start with the disabled colour.
    if (!ItemEnabled(Index)) C->Font()->SetColor(GetSkinDisabledColor());
    C->Brush()->SetStyle(bsClear);
    // Unlike in DrawDefaultItem, a handler here replaces the focus frame as well as the image and
    // text.
    if (L->OnDrawItem) {
        L->OnDrawItem(L, C, Index, b.Width(), b.Height(), tr, State);
    } else {
        if (focused && L->ShowFocus) {
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(skinctrls::SkinBtnFace(L->SkinData()));
            DrawSkinFocusRect(C, Rect(0, 0, b.Width(), b.Height()));
            // The frame needed a solid brush; it is cleared again so that the text does not paint
            // over the skin's background.
            C->Brush()->SetStyle(bsClear);
        }
        drawImageAndText(C, Index, tr);
    }
    Cnvs->Draw(R.Left, R.Top, &b);
}

void TkxCheckListBox::DrawStretchSkinItem(TCanvas* Cnvs, Integer Index, TOwnerDrawState State,
                                          const TRect& R) {
    TBitmap b;
    TRect tr;
    if (!beginStretchSkinItem(b, Index, State, R, tr)) return;
    TCanvas* C = b.Canvas();
    drawSkinCheck(C, Index, CheckHitRect(RectWidth(R), b.Height()));
    if (!ItemEnabled(Index)) C->Font()->SetColor(GetSkinDisabledColor());
    C->Brush()->SetStyle(bsClear);
    // The mark and the font colour must be in place by now, since the bitmap is handed over here
    // together with the target canvas to be finished.
    endSkinItem(Cnvs, b, Index, State, R, tr, b.Height());
}

// ---------------------------------------------------------------------------
// The container

KX_PUBLISHED(TkxSkinCheckListBox,
             Prop("ShowCaptionButtons", &TkxSkinCheckListBox::ShowCaptionButtons,
                  &TkxSkinCheckListBox::SetShowCaptionButtons),
             Prop("AllowGrayed", &TkxSkinCheckListBox::AllowGrayed, &TkxSkinCheckListBox::SetAllowGrayed),
             Prop("TabWidths", &TkxSkinCheckListBox::TabWidths, &TkxSkinCheckListBox::SetTabWidths),
             Prop("UseSkinItemHeight", &TkxSkinCheckListBox::UseSkinItemHeight,
                  &TkxSkinCheckListBox::SetUseSkinItemHeight),
             Prop("Columns", &TkxSkinCheckListBox::Columns, &TkxSkinCheckListBox::SetColumns),
             Prop("CaptionMode", &TkxSkinCheckListBox::CaptionMode, &TkxSkinCheckListBox::SetCaptionMode),
             Prop("DefaultCaptionHeight", &TkxSkinCheckListBox::DefaultCaptionHeight,
                  &TkxSkinCheckListBox::SetDefaultCaptionHeight),
             Prop("DefaultCaptionFont", &TkxSkinCheckListBox::DefaultCaptionFont,
                  &TkxSkinCheckListBox::SetDefaultCaptionFont),
             Prop("Alignment", &TkxSkinCheckListBox::Alignment, &TkxSkinCheckListBox::SetAlignment)
                 .Default(taLeftJustify),
             Prop("DefaultItemHeight", &TkxSkinCheckListBox::DefaultItemHeight,
                  &TkxSkinCheckListBox::SetDefaultItemHeight),
             Prop("Items", &TkxSkinCheckListBox::Items, &TkxSkinCheckListBox::SetItems),
             Prop("ItemIndex", &TkxSkinCheckListBox::CheckedItemIndex, &TkxSkinCheckListBox::SetCheckedItemIndex),
             Prop("MultiSelect", &TkxSkinCheckListBox::MultiSelect, &TkxSkinCheckListBox::SetMultiSelect),
             Prop("ListBoxFont", &TkxSkinCheckListBox::ListBoxFont, &TkxSkinCheckListBox::SetListBoxFont),
             Prop("ListBoxTabOrder", &TkxSkinCheckListBox::ListBoxTabOrder,
                  &TkxSkinCheckListBox::SetListBoxTabOrder),
             Prop("ListBoxTabStop", &TkxSkinCheckListBox::ListBoxTabStop, &TkxSkinCheckListBox::SetListBoxTabStop),
             Prop("ExtandedSelect", &TkxSkinCheckListBox::ExtandedSelect,
                  &TkxSkinCheckListBox::SetExtandedSelect),
             Prop("Sorted", &TkxSkinCheckListBox::Sorted, &TkxSkinCheckListBox::SetSorted),
             Prop("AutoComplete", &TkxSkinCheckListBox::GetAutoComplete, &TkxSkinCheckListBox::SetAutoComplete),
             Prop("Caption", &TkxSkinCheckListBox::Caption, &TkxSkinCheckListBox::SetCaption),
             Prop("Font", &TkxSkinCheckListBox::Font, &TkxSkinCheckListBox::SetFont),
             Prop("Images", &TkxSkinCheckListBox::Images, &TkxSkinCheckListBox::SetImages),
             Prop("ImageIndex", &TkxSkinCheckListBox::ImageIndex, &TkxSkinCheckListBox::SetImageIndex),
             Prop("Glyph", &TkxSkinCheckListBox::Glyph, &TkxSkinCheckListBox::SetGlyph),
             Prop("NumGlyphs", &TkxSkinCheckListBox::NumGlyphs, &TkxSkinCheckListBox::SetNumGlyphs),
             Prop("Spacing", &TkxSkinCheckListBox::Spacing, &TkxSkinCheckListBox::SetSpacing),
             Prop("RowCount", &TkxSkinCheckListBox::RowCount, &TkxSkinCheckListBox::SetRowCount),
             Prop("Align", &TkxSkinCheckListBox::Align, &TkxSkinCheckListBox::SetAlign),
             Prop("Enabled", &TkxSkinCheckListBox::Enabled, &TkxSkinCheckListBox::SetEnabled),
             Prop("ShowHint", &TkxSkinCheckListBox::ShowHint, &TkxSkinCheckListBox::SetShowHint),
             Prop("TabOrder", &TkxSkinCheckListBox::TabOrder, &TkxSkinCheckListBox::SetTabOrder),
             Prop("TabStop", &TkxSkinCheckListBox::TabStop, &TkxSkinCheckListBox::SetTabStop),
             Prop("Visible", &TkxSkinCheckListBox::Visible, &TkxSkinCheckListBox::SetVisible),
             Prop("SkinData", &TkxSkinCheckListBox::SkinData, &TkxSkinCheckListBox::SetSkinData),
             Prop("SkinDataName", &TkxSkinCheckListBox::SkinDataName, &TkxSkinCheckListBox::SetSkinDataName),
             Event("OnClick", &TkxSkinCheckListBox::OnClick),
             Event("OnUpButtonClick", &TkxSkinCheckListBox::OnUpButtonClick),
             Event("OnDownButtonClick", &TkxSkinCheckListBox::OnDownButtonClick),
             Event("OnCheckButtonClick", &TkxSkinCheckListBox::OnCheckButtonClick),
             Event("OnListBoxClick", &TkxSkinCheckListBox::OnListBoxClick),
             Event("OnListBoxDblClick", &TkxSkinCheckListBox::OnListBoxDblClick),
             Event("OnListBoxMouseDown", &TkxSkinCheckListBox::OnListBoxMouseDown),
             Event("OnListBoxMouseMove", &TkxSkinCheckListBox::OnListBoxMouseMove),
             Event("OnListBoxMouseUp", &TkxSkinCheckListBox::OnListBoxMouseUp),
             Event("OnListBoxKeyDown", &TkxSkinCheckListBox::OnListBoxKeyDown),
             Event("OnListBoxKeyPress", &TkxSkinCheckListBox::OnListBoxKeyPress),
             Event("OnListBoxKeyUp", &TkxSkinCheckListBox::OnListBoxKeyUp),
             Event("OnClickCheck", &TkxSkinCheckListBox::OnClickCheck),
             Event("OnDrawItem", &TkxSkinCheckListBox::OnDrawItem));

KX_REGISTER_CLASSES(TkxSkinCheckListBox)

TkxSkinCheckListBox::TkxSkinCheckListBox(TComponent* AOwner) : TkxSkinCustomListBox(AOwner) {
    // GetSkinData and ButtonUp reach the inner list through CheckList(), so it has to be a check
    // list from construction on.
    TkxCheckListBox::ReplaceInnerList(this);
    FSD.Name = "checklistbox";
}

void TkxSkinCheckListBox::SetCheckedItemIndex(Integer Value) {
    const Integer n = Items()->Count();
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
        // A stored index may not fit the items present while loading, so it is clamped instead of
        // refused: 5 with three items becomes 2, and with no items anything becomes -1. Outside
        // loading the same value raises EListError.
        SetItemIndex(std::clamp<Integer>(Value, -1, n - 1));
        return;
    }
    if (Value < -1 || Value >= n) throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
    SetItemIndex(Value);
}

void TkxSkinCheckListBox::GetSkinData() {
    TkxSkinCustomListBox::GetSkinData();
    // Follows the base call because TakeRecord cuts the container's item rectangles, which have to
    // be read from the skin first.
    if (ListBox) CheckList()->TakeRecord(FIndex != -1 ? SkinRecord<TkxDataSkinCheckListBox>() : nullptr);
}

void TkxSkinCheckListBox::ButtonUp(Integer I, Integer X, Integer Y) {
    // Button 2 is the check button. When it is the active one and has an OnCheckButtonClick
    // handler, the base takes the release and the built-in toggle below is left out.
    if (I != 2 || (I == ActiveButton && OnCheckButtonClick)) {
        TkxSkinCustomListBox::ButtonUp(I, X, Y);
        return;
    }
    Buttons[I].Down = false;
    if (I != ActiveButton) Buttons[I].MouseIn = false;
    Invalidate();
    TkxCheckListBox* l = CheckList();
    const Integer i = ItemIndex();
    if (i >= 0 && i < l->Count() && l->ItemEnabled(i)) {
        // ToggleClickCheck steps through the grayed state and raises OnClickCheck itself.
        // SetChecked raises nothing, so the other branch has to call the handler on its own.
        if (l->AllowGrayed()) {
            l->ToggleClickCheck(i);
        } else {
            l->SetChecked(i, !l->Checked(i));
            if (OnClickCheck) OnClickCheck(this);
        }
    }
    // This path does not go through the base ButtonUp, so a running timer is stopped here.
    if (TimerMode != 0) StopTimer();
}

} // namespace kx
