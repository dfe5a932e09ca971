// The class library's list box over the "LISTBOX" window class.
#include "platform/controls/StdCtrlsLists.h"

#include "platform/gdi/Text.h"

namespace kx {

// ---------------------------------------------------------------------------
// The items.

Integer TListBoxStrings::Add(const String& S) {
    // On a sorted list the window picks the place, so the index returned need not be the last one.
    // LB_ERR and LB_ERRSPACE are both negative.
    const auto r = static_cast<Integer>(FListBox->Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str())));
    if (r < 0) throw EOutOfResources("Not enough room for the list box's items");
    return r;
}

// Unlike Add, this puts the item exactly at Index, even in a sorted list.
void TListBoxStrings::Insert(Integer Index, const String& S) {
    if (FListBox->Send(LB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        Error("List index out of bounds (%d)", Index);
}

void TListBoxStrings::Delete(Integer Index) { FListBox->DeleteString(Index); }

void TListBoxStrings::Clear() { FListBox->ResetContent(); }

// A start of -1 searches from the top. The window's LB_ERR is -1, which is also the answer for a
// string not found.
Integer TListBoxStrings::IndexOf(const String& S) const {
    return static_cast<Integer>(FListBox->Send(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

String TListBoxStrings::Get(Integer Index) const {
    // The length comes first, both to size the buffer for LB_GETTEXT and to catch a bad index
    // before anything is copied.
    const LRESULT n = FListBox->Send(LB_GETTEXTLEN, static_cast<WPARAM>(Index), 0);
    if (n < 0) Error("List index out of bounds (%d)", Index);
    String t(static_cast<size_t>(n), '\0');
    FListBox->Send(LB_GETTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(t.data()));
    return t;
}

Integer TListBoxStrings::GetCount() const { return static_cast<Integer>(FListBox->Send(LB_GETCOUNT, 0, 0)); }

TObject* TListBoxStrings::GetObject(Integer Index) const {
    const LRESULT d = FListBox->GetItemData(Index);
    if (d == LB_ERR) Error("List index out of bounds (%d)", Index);
    return reinterpret_cast<TObject*>(d);
}

void TListBoxStrings::PutObject(Integer Index, TObject* AObject) {
    // SetItemData hands back no result, so a bad index has to be caught here.
    if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
    FListBox->SetItemData(Index, reinterpret_cast<LRESULT>(AObject));
}

// Replaces the text by deleting the item and inserting a new one at the same index. The deletion
// loses item data and selection, so both are read first. With item 3 current, Put(3, ...) leaves
// the list without a current item until SetItemIndex(3) at the end.
void TListBoxStrings::Put(Integer Index, const String& S) {
    const Integer sel = FListBox->ItemIndex();
    // GetObject also checks the index, so a bad one throws while the list is still whole.
    TObject* data = GetObject(Index);
    const bool selected = FListBox->MultiSelect() && FListBox->Selected(Index);
    Delete(Index);
    InsertObject(Index, S, data);
    if (selected) FListBox->SetSelected(Index, true);
    FListBox->SetItemIndex(sel);
}

void TListBoxStrings::SetUpdateState(bool Updating) {
    FListBox->Send(WM_SETREDRAW, Updating ? 0 : 1, 0);
    // Changes made while redrawing was off were not painted, so the whole control is painted
    // again.
    if (!Updating) FListBox->Invalidate();
}

// ---------------------------------------------------------------------------
// The list box.

KX_BEGIN_MESSAGE_MAP(TCustomListBox)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(CN_DRAWITEM, CNDrawItem)
KX_MESSAGE(CN_MEASUREITEM, CNMeasureItem)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_MESSAGE(WM_SIZE, WMSize)
KX_END_MESSAGE_MAP

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks});
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomListBox::~TCustomListBox() {
    // Nothing to keep from a window that goes with its control.
    Destroying();
    // The window has to go here, while FItems and FCanvas still exist. The base destructor runs
    // only after the members are gone.
    if (HandleAllocated()) DestroyHandle();
}

// Through the control's own window procedure (its WindowProc hooks see
// every item message), without the window table's round trip.
LRESULT TCustomListBox::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
    // Even a const read such as Count() may make the window, and CreateWnd then refills it from
    // FSaved. That changes the object, hence the cast.
    auto* self = const_cast<TCustomListBox*>(this);
    self->HandleNeeded();
    return self->Perform(Msg, WParam, LParam);
}

// Translates the fields into window styles. The window takes these at creation, which is why most
// of the setters below end in RecreateWnd.
void TCustomListBox::CreateParams(TCreateParams& Params) {
    // The class must be registered before CreateSubClass refers to it by name.
    RegisterListBoxClasses();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_LISTBOX);
    // LBS_HASSTRINGS makes an owner-drawn list keep its texts too, which Get and the prefix search
    // depend on. LBS_NOTIFY brings the notifications that CNCommand turns into Click and DblClick.
    Params.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
    if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FStyle == lbOwnerDrawFixed || FStyle == lbVirtualOwnerDraw) Params.Style |= LBS_OWNERDRAWFIXED;
    if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
    if (FSorted) Params.Style |= LBS_SORT;
    // ExtendedSelect has an effect only together with MultiSelect.
    if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (FColumns > 0) Params.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
    if (FTabWidth != 0) Params.Style |= LBS_USETABSTOPS;
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    if (FTabWidth != 0) {
        const int tab = FTabWidth;
        // A single value sets evenly spaced stops, in dialog units: a TabWidth of 32 gives stops
        // at 32, 64, 96 and so on.
        SendMessage(FHandle, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    }
    SetColumnWidth();
    // A standard list takes its row height from the font and a variable one asks for each item, so
    // FItemHeight is sent for the other styles only.
    if (FStyle != lbStandard && FStyle != lbOwnerDrawVariable)
        SendMessage(FHandle, LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(FItemHeight), 0));
    // Taking the saved items out of FSaved means they are restored once; the window is their only
    // keeper from here on.
    std::unique_ptr<TSaved> saved = std::move(FSaved);
    if (!saved) return;
    SendMessage(FHandle, WM_SETREDRAW, 0, 0);
    for (size_t i = 0; i < saved->Text.size(); ++i) {
        // A sorted window may place the item elsewhere than i, so data and selection go to the
        // index it returns. After SetSorted(true) on "b", "a", both adds return 0, and each item
        // still gets its own data.
        const auto at = static_cast<Integer>(
            SendMessage(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(saved->Text[i].c_str())));
        if (at < 0) break;
        SetItemData(at, saved->Data[i]);
        if (FMultiSelect && saved->Selected[i]) SendMessage(FHandle, LB_SETSEL, TRUE, at);
    }
    // The top index needs the items in place. The item index follows it, since selecting may
    // scroll the item into view.
    SendMessage(FHandle, LB_SETTOPINDEX, static_cast<WPARAM>(saved->TopIndex), 0);
    if (saved->ItemIndex >= 0) SetItemIndex(saved->ItemIndex);
    SendMessage(FHandle, WM_SETREDRAW, 1, 0);
}

void TCustomListBox::DestroyWnd() {
    // Saves the items only when the window is to be made again, and before the base call, while
    // the window can still answer.
    if (FHandle && !ComponentState().Contains(csDestroying)) {
        // The window's items live on here until the next window has them.
        auto saved = std::make_unique<TSaved>();
        const auto n = static_cast<Integer>(SendMessage(FHandle, LB_GETCOUNT, 0, 0));
        saved->Text.reserve(size_t(n));
        saved->Data.reserve(size_t(n));
        for (Integer i = 0; i < n; ++i) {
            saved->Text.push_back(FItems->Get(i));
            saved->Data.push_back(GetItemData(i));
            saved->Selected.push_back(FMultiSelect && SendMessage(FHandle, LB_GETSEL, WPARAM(i), 0) > 0);
        }
        saved->TopIndex = TopIndex();
        saved->ItemIndex = ItemIndex();
        // An empty list saves nothing, so CreateWnd returns early and ItemIndex() answers -1 while
        // there is no window.
        FSaved = n > 0 ? std::move(saved) : nullptr;
    }
    TWinControl::DestroyWnd();
}

Integer TCustomListBox::ItemIndex() const {
    // Without a window the answer comes from the saved state, so asking does not create one.
    if (!HandleAllocated()) return FSaved ? FSaved->ItemIndex : -1;
    return static_cast<Integer>(Send(FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

// The window sends no LBN_SELCHANGE for a selection set by message, so Click does not run from
// here. A Value of -1 clears the selection of a single-selection list.
void TCustomListBox::SetItemIndex(Integer Value) {
    if (ItemIndex() == Value) return;
    if (FMultiSelect) Send(LB_SETCARETINDEX, static_cast<WPARAM>(Value), 0);
    else Send(LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

Integer TCustomListBox::TopIndex() const { return static_cast<Integer>(Send(LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(Integer Value) {
    if (TopIndex() != Value) Send(LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

Integer TCustomListBox::ItemHeight() const {
    // Only the window knows the font-based height of a standard list; the other styles answer with
    // the field.
    if (HandleAllocated() && FStyle == lbStandard) return static_cast<Integer>(Send(LB_GETITEMHEIGHT, 0, 0));
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(Integer Value) {
    // A height of 0 or below would divide by nothing or never end a row.
    if (Value <= 0 || Value > 255 || Value == FItemHeight) return;
    // The field is kept even when the window is not told: CreateWnd sends it after a change of
    // style, and CNMeasureItem starts from it.
    FItemHeight = Value;
    if (HandleAllocated() && FStyle != lbStandard && FStyle != lbOwnerDrawVariable)
        Send(LB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(Value), 0));
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (FMultiSelect == Value) return;
    // DestroyWnd reads the old window under the new mode. On turning MultiSelect on, LB_GETSEL
    // still reports the one selected item, and CreateWnd selects it in the new window.
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (FExtendedSelect == Value) return;
    FExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomListBox::SetColumns(Integer Value) {
    if (Value < 0 || FColumns == Value) return;
    // Multiple columns are a window style, so only crossing between 0 and above needs a new
    // window. Going from 0 to 2 recreates it; from 2 to 3 only changes the column width.
    const bool mode = (FColumns > 0) != (Value > 0);
    FColumns = Value;
    if (mode) RecreateWnd();
    else SetColumnWidth();
}

void TCustomListBox::SetColumnWidth() {
    if (!FHandle || FColumns <= 0) return;
    // Divides the width less 2 by the columns, rounded up: 121 wide with 3 columns gives (121 + 3
    // - 3) / 3 = 40. The lower bound of 1 covers a control too narrow for its columns.
    const Integer w = std::max<Integer>(1, (Width() + FColumns - 3) / FColumns);
    SendMessage(FHandle, LB_SETCOLUMNWIDTH, static_cast<WPARAM>(w), 0);
}

void TCustomListBox::SetTabWidth(Integer Value) {
    if (Value < 0 || FTabWidth == Value) return;
    FTabWidth = Value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (FIntegralHeight == Value) return;
    FIntegralHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

// The window counts only for a multiple-selection list; a single-selection one answers LB_ERR,
// which is -1.
Integer TCustomListBox::SelCount() const { return static_cast<Integer>(Send(LB_GETSELCOUNT, 0, 0)); }

bool TCustomListBox::Selected(Integer Index) const {
    const LRESULT r = Send(LB_GETSEL, static_cast<WPARAM>(Index), 0);
    if (r < 0) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return r != 0;
}

void TCustomListBox::SetSelected(Integer Index, bool Value) {
    if (FMultiSelect) {
        if (Send(LB_SETSEL, Value ? 1 : 0, Index) < 0)
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
        return;
    }
    if (Value) SetItemIndex(Index);
    else if (ItemIndex() == Index) SetItemIndex(-1);
}

void TCustomListBox::ClearSelection() {
    // An index of -1 addresses all items at once in LB_SETSEL.
    if (FMultiSelect) Send(LB_SETSEL, 0, -1);
    else SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
    if (FMultiSelect) Send(LB_SETSEL, 1, -1);
}

Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    const TRect client = ClientRect();
    const Integer n = Count();
    if (client.Contains(Pos)) {
        // From the top item on, as far as the items show.
        for (Integer i = std::max<Integer>(0, TopIndex()); i < n; ++i) {
            RECT r{};
            if (Send(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) < 0) break;
            if (TRect(r).Contains(Pos)) return i;
            // Items from here on start below or to the right of the visible area, so the search
            // can end. The test on the right side serves lists with several columns.
            if (r.Top >= client.Bottom || r.Left >= client.Right) break;
        }
    }
    return Existing ? -1 : n;
}

TRect TCustomListBox::ItemRect(Integer Index) const {
    const Integer n = Count();
    RECT r{};
    // Index 0 of an empty list is asked of the window as well, so the branch below has at least
    // one item and n - 1 is never negative.
    if (Index >= 0 && (Index < n || (Index == 0 && n == 0))) {
        Send(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    } else if (Index == n) {
        // The place of a next item, under the last.
        Send(LB_GETITEMRECT, static_cast<WPARAM>(n - 1), reinterpret_cast<LPARAM>(&r));
        // With three items of height 16 shown from the top, the last spans 32 to 48, so
        // ItemRect(3) spans 48 to 64.
        const LONG h = r.Bottom - r.Top;
        r.Top += h;
        r.Bottom += h;
    }
    return r;
}

LRESULT TCustomListBox::GetItemData(Integer Index) const {
    return Send(LB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
}

void TCustomListBox::SetItemData(Integer Index, LRESULT AData) {
    Send(LB_SETITEMDATA, static_cast<WPARAM>(Index), AData);
}

void TCustomListBox::DeleteString(Integer Index) {
    if (Send(LB_DELETESTRING, static_cast<WPARAM>(Index), 0) < 0)
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

void TCustomListBox::ResetContent() { Send(LB_RESETCONTENT, 0, 0); }

// Runs the type-ahead search. The base call comes first so that a key handler can change the key
// or set it to 0, which ends the search here. The unsigned cast keeps bytes from 128 up, negative
// as a signed char, from counting as control characters.
void TCustomListBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    if (!FAutoComplete || static_cast<unsigned char>(Key) < 32 || !HandleAllocated()) return;
    // A new one-letter prefix searches after the current item: with "Bert" and "Ben" in the list
    // and Bert current, "b" finds Ben. Typing "be" quickly searches from the top and finds Bert.
    const WPARAM from = FTypeAhead.Add(Key, ItemIndex());
    // The key is used up, so the window does not run a search of its own on it.
    Key = 0;
    const LPARAM prefix = reinterpret_cast<LPARAM>(FTypeAhead.Prefix().c_str());
    const auto found = static_cast<Integer>(Send(LB_FINDSTRING, from, prefix));
    if (found < 0) return;
    if (FMultiSelect) {
        ClearSelection();
        Send(LB_SETSEL, 1, found);
    }
    SetItemIndex(found);
    // The selection was set by message, which brings no LBN_SELCHANGE, so Click is called by hand.
    Click();
}

void TCustomListBox::CNCommand(TWMCommand& Message) {
    switch (Message.NotifyCode()) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

void DrawOwnerItem(TWinControl* Control, TControlCanvas* Canvas, UINT CtlType, TMessage& Message,
                   const std::function<void(Integer Index, const TRect& Rect, TOwnerDrawState State)>& Draw) {
    const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    if (!di || di->CtlType != CtlType) return;
    // Each flag's place in the enumeration is its bit number: ODS_FOCUS, 0x0010, is bit 4 and
    // odFocused has the value 4. The two reserved flags keep odComboBoxEdit at bit 12, 0x1000.
    const TOwnerDrawState state = TOwnerDrawState::FromBits(LOWORD(di->itemState));
    Canvas->Lock();
    Canvas->SetPaintDC(di->hDC);
    // Font and brush are set afresh for each item, so the highlight colours of a selected item do
    // not carry over to the next.
    Canvas->SetFont(Control->Font());
    Canvas->Brush()->Assign(Control->Brush());
    // An itemID of UINT(-1) stands for no item; going through int turns it into -1, which takes
    // the clearing branch.
    const auto index = static_cast<Integer>(static_cast<int>(di->itemID));
    if (index >= 0 && state.Contains(odSelected)) {
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->Font()->SetColor(clHighlightText);
    }
    if (index >= 0) Draw(index, di->rcItem, state);
    else Canvas->FillRect(di->rcItem);
    if (state.Contains(odFocused)) Canvas->DrawFocusRect(di->rcItem);
    // The device context belongs to this message, so the canvas lets go of it before it is
    // unlocked.
    Canvas->SetPaintDC(nullptr);
    Canvas->Unlock();
    Message.Result = 1;
}

void TCustomListBox::CNDrawItem(TMessage& Message) {
    DrawOwnerItem(this, FCanvas.get(), ODT_LISTBOX, Message,
                  [this](Integer I, const TRect& R, TOwnerDrawState S) { DrawItem(I, R, S); });
}

void TCustomListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    // A handler replaces the default drawing completely, background included.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!mi || mi->CtlType != ODT_LISTBOX) return;
    // FItemHeight is the starting value, so a variable list without a handler, or with one that
    // leaves Height alone, gets rows of that height.
    Integer h = FItemHeight;
    if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<Integer>(mi->itemID), h);
    mi->itemHeight = static_cast<UINT>(h);
    Message.Result = 1;
}

void TCustomListBox::MeasureItem(Integer Index, Integer& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::WndProc(TMessage& Message) {
    // For automatic dragging the press bypasses TWinControl::WndProc and goes straight to the
    // message handlers, so that WMLButtonDown can select before it drags. The offer to child
    // controls and the button flag are therefore handled here.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && DragMode() == dmAutomatic &&
        !ComponentState().Contains(csDesigning) && !Dragging()) {
        TWMMouse m{{Message}};
        if (IsControlMouseMsg(m)) return;
        FControlState.Include(csLButtonDown);
        Dispatch(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomListBox::WMLButtonDown(TWMMouse& Message) {
    const TShiftState shift = MouseKeysToShiftState(Message.Keys());
    const bool automatic = DragMode() == dmAutomatic;
    // A press on a selected item of a multiple-selection list drags the
    // selection as it stands, without selecting anew.
    if (automatic && FMultiSelect && (!shift.Contains(ssShift) || shift.Contains(ssCtrl))) {
        const Integer item = ItemAtPos(Message.Pos(), true);
        if (item >= 0 && Selected(item)) {
            BeginDrag(false);
            return;
        }
    }
    InheritedMessage<TCustomListBox>(Message);
    // The inherited handler has selected by now. BeginDrag(false) waits for the pointer to move,
    // so a plain click stays a click. In a multiple-selection list, Ctrl or Shift at this point
    // means changing the selection, so no drag starts.
    if (automatic && !(FMultiSelect && (shift.Contains(ssCtrl) || shift.Contains(ssShift)))) BeginDrag(false);
}

void TCustomListBox::WMSize(TWMSize& Message) {
    InheritedMessage<TCustomListBox>(Message);
    // The column width is derived from the control's width and has to follow it.
    SetColumnWidth();
}

// The defaults repeat the initial values of the fields in the class; a change to one needs the
// same change to the other.
KX_PUBLISHED(TListBox, Prop("Items", &TListBox::Items, &TListBox::SetItems),
             Prop("Columns", &TListBox::Columns, &TListBox::SetColumns).Default(0),
             Prop("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect).Default(true),
             Prop("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight).Default(false),
             Prop("ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight).Default(16),
             Prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false),
             Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false),
             Prop("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard),
             Prop("TabWidth", &TListBox::TabWidth, &TListBox::SetTabWidth).Default(0),
             Prop("AutoComplete", &TListBox::AutoComplete, &TListBox::SetAutoComplete).Default(true));

KX_REGISTER_CLASSES(TListBox)

} // namespace kx
