// The class library's combo box over the "COMBOBOX" window class.
#include "platform/controls/StdCtrlsLists.h"

#include "platform/controls/EditControl.h"
#include "platform/controls/Forms.h"

namespace kx {

// ---------------------------------------------------------------------------
// The items.

Integer TComboBoxStrings::Add(const String& S) {
    // The result is where the item landed, which in a list with CBS_SORT need not be the end. Both
    // CB_ERR and CB_ERRSPACE are negative, so one test covers them.
    const auto r = static_cast<Integer>(FCombo->Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str())));
    if (r < 0) throw EOutOfResources("Not enough room for the combo box's items");
    return r;
}

void TComboBoxStrings::Insert(Integer Index, const String& S) {
    if (FCombo->Send(CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
        Error("List index out of bounds (%d)", Index);
}

void TComboBoxStrings::Delete(Integer Index) {
    if (FCombo->Send(CB_DELETESTRING, static_cast<WPARAM>(Index), 0) < 0) Error("List index out of bounds (%d)", Index);
}

// The field's text is read before the reset because CB_RESETCONTENT empties the field together
// with the list. In the list styles the text belongs to the selected item, so it is not put back
// there.
void TComboBoxStrings::Clear() {
    const String text = FCombo->Text();
    FCombo->Send(CB_RESETCONTENT, 0, 0);
    // The edit keeps what was typed.
    if (FCombo->Style() == csDropDown || FCombo->Style() == csSimple) FCombo->SetText(text);
}

// Starting from -1 searches the list from its first item. CB_ERR is itself -1, so a miss needs no
// translation for the caller. The comparison ignores case.
Integer TComboBoxStrings::IndexOf(const String& S) const {
    return static_cast<Integer>(FCombo->Send(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str())));
}

String TComboBoxStrings::Get(Integer Index) const {
    const LRESULT n = FCombo->Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(Index), 0);
    // The lines below depend on Error not returning: a length of -1 turned into size_t would ask
    // for an enormous string.
    if (n < 0) Error("List index out of bounds (%d)", Index);
    // Sized for the text alone. The message also writes a terminating zero, which lands on the
    // string's own terminator: for "Red" n is 3 and four bytes are written.
    String t(static_cast<size_t>(n), '\0');
    FCombo->Send(CB_GETLBTEXT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(t.data()));
    return t;
}

Integer TComboBoxStrings::GetCount() const { return static_cast<Integer>(FCombo->Send(CB_GETCOUNT, 0, 0)); }

TObject* TComboBoxStrings::GetObject(Integer Index) const {
    const LRESULT d = FCombo->Send(CB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
    // Compared with CB_ERR and not with "< 0", because the value is a pointer, and on a 32-bit
    // build one in the upper half of memory is negative as an LRESULT.
    if (d == CB_ERR) Error("List index out of bounds (%d)", Index);
    return reinterpret_cast<TObject*>(d);
}

void TComboBoxStrings::PutObject(Integer Index, TObject* AObject) {
    if (FCombo->Send(CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject)) < 0)
        Error("List index out of bounds (%d)", Index);
}

void TComboBoxStrings::SetUpdateState(bool Updating) {
    // The list is what grows; its redraw switch keeps the adds cheap.
    const HWND list = FCombo->ListHandle();
    if (list) SendMessage(list, WM_SETREDRAW, Updating ? 0 : 1, 0);
    // The list was switched back on above; the box itself is repainted once here, when the batch
    // ends, instead of after each change.
    if (!Updating) FCombo->Invalidate();
}

// ---------------------------------------------------------------------------
// The combo box.

KX_BEGIN_MESSAGE_MAP(TCustomComboBox)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(CN_DRAWITEM, CNDrawItem)
KX_MESSAGE(CN_MEASUREITEM, CNMeasureItem)
KX_MESSAGE(CM_CANCELMODE, CMCancelMode)
KX_END_MESSAGE_MAP

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    // No csCaptureMouse: the dropped-down list holds the capture itself.
    SetControlStyle({csOpaque, csDoubleClicks});
    SetBounds(Left(), Top(), 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomComboBox::~TCustomComboBox() {
    // Destroying comes first because DestroyWnd looks for csDestroying and then skips saving the
    // items. The window has to go here, while FItems and FCanvas still exist and the overrides of
    // this class still answer its messages.
    Destroying();
    if (HandleAllocated()) DestroyHandle();
}

// Through the control's own window procedure (its WindowProc hooks see
// every item message), without the window table's round trip.
LRESULT TCustomComboBox::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
    // The const getters come through here, and a first message may have to create the window,
    // hence the cast. Code that must not create one, such as ItemIndex and DroppedDown, asks
    // HandleAllocated before calling.
    auto* self = const_cast<TCustomComboBox*>(this);
    self->HandleNeeded();
    return self->Perform(Msg, WParam, LParam);
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    RegisterListBoxClasses();
    // The window makes its field's edit only when the edit class exists, as
    // the system's always does; a program's first edit may come later.
    RegisterEditClass();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_COMBOBOX);
    // CBS_HASSTRINGS matters for the owner-drawn styles: without it their list would hold only the
    // data values, and CB_GETLBTEXT could not give Get its text.
    Params.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL;
    // Both owner-drawn styles are built on CBS_DROPDOWNLIST, so they have no edit field. That is
    // why the code elsewhere treats csDropDown and csSimple alone as the styles with typed text.
    switch (FStyle) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
    }
    if (FSorted) Params.Style |= CBS_SORT;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomComboBox::CreateWnd() {
    // Taken before the list is filled, since selecting the saved item below replaces the field's
    // text. It is written back as the last piece of content.
    const String text = Text();
    TWinControl::CreateWnd();
    SendMessage(FHandle, CB_SETMINVISIBLE, static_cast<WPARAM>(FDropDownCount), 0);
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) {
        // Index -1 addresses the selection field and index 0 the rows of the list. With
        // csOwnerDrawVariable the rows are left out, because each is measured through
        // CNMeasureItem.
        SendMessage(FHandle, CB_SETITEMHEIGHT, WPARAM(-1), MAKELPARAM(static_cast<WORD>(FItemHeight), 0));
        if (FStyle == csOwnerDrawFixed)
            SendMessage(FHandle, CB_SETITEMHEIGHT, 0, MAKELPARAM(static_cast<WORD>(FItemHeight), 0));
    }
    // Moving FSaved into a local leaves the member empty, so the snapshot is used once and freed
    // at the end of this block.
    if (std::unique_ptr<TSaved> saved = std::move(FSaved)) {
        if (HWND list = ListHandle()) SendMessage(list, WM_SETREDRAW, 0, 0);
        for (size_t i = 0; i < saved->Text.size(); ++i) {
            const LRESULT at = SendMessage(FHandle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(saved->Text[i].c_str()));
            if (at < 0) break;
            // The data goes to the index the add returned, not to i, because a sorted list may
            // place the item elsewhere. Saved "b", "a" both come back with index 0, and using i
            // would give the data of "a" to "b".
            SendMessage(FHandle, CB_SETITEMDATA, static_cast<WPARAM>(at), saved->Data[i]);
        }
        if (HWND list = ListHandle()) SendMessage(list, WM_SETREDRAW, 1, 0);
        if (saved->ItemIndex >= 0) SendMessage(FHandle, CB_SETCURSEL, static_cast<WPARAM>(saved->ItemIndex), 0);
    }
    if ((FStyle == csDropDown || FStyle == csSimple) && !text.empty())
        SendMessage(FHandle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The edit is a window of its own and receives the keys and the focus itself. The subclass
    // passes them to this object, whose address travels as the reference data.
    if (HWND edit = EditHandle()) SetWindowSubclass(edit, EditSubclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Runs for the messages of the inner edit. Key messages go first to the control's own handlers;
// when one reports the key as used, 0 is returned and the edit never sees it. Everything else ends
// in DefSubclassProc.
LRESULT TCustomComboBox::EditSubclass(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR Ref) {
    auto* combo = reinterpret_cast<TCustomComboBox*>(Ref);
    TMessage m{Msg, WParam, LParam, 0};
    TWMKey key{{m}};
    switch (Msg) {
    case WM_SETFOCUS:
        // The form's active control is the combo box, not its edit.
        if (TCustomForm* form = GetParentForm(combo)) form->SetFocusedControl(combo);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (combo->DoKeyDown(key)) return 0;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (combo->DoKeyUp(key)) return 0;
        break;
    case WM_CHAR: {
        if (combo->DoKeyPress(key)) return 0;
        // The edit has to insert the character before completion, because CompleteEdit reads the
        // typed text back from the window.
        const LRESULT r = DefSubclassProc(Wnd, Msg, m.WParam, LParam);
        // Control characters are left out. Backspace arrives as character 8, and completing after
        // it would put back the text just deleted.
        if (combo->FAutoComplete && m.WParam >= 32 && m.WParam < 0x7F) combo->CompleteEdit(Wnd);
        return r;
    }
    default: break;
    }
    return DefSubclassProc(Wnd, Msg, m.WParam, LParam);
}

void TCustomComboBox::CompleteEdit(HWND Edit) {
    // What was typed is the start of an item: the rest follows, selected,
    // so that the next character types over it.
    const String typed = GetWindowTextString(Edit);
    if (typed.empty()) return;
    const auto found = static_cast<Integer>(Send(CB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(typed.c_str())));
    if (found < 0) return;
    const String item = FItems->Get(found);
    // Sent straight to the list and not as CB_SETCURSEL, which would also replace the text of the
    // edit while the user is typing.
    if (HWND list = ListHandle()) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
    if (item.size() <= typed.size()) return;
    // The search ignores case, so the typed letters are kept and only the missing tail comes from
    // the item: "re" with the item "Red" becomes "red".
    SetWindowText(Edit, (typed + item.substr(typed.size())).c_str());
    // For "re" completed to "red" the selection runs from 2 to 3, so the next key replaces just
    // the "d".
    SendMessage(Edit, EM_SETSEL, typed.size(), static_cast<LPARAM>(item.size()));
}

// Saves texts, data values and selection so that CreateWnd can rebuild them; SetStyle, SetSorted
// and SetItemHeight rely on this when they recreate the window. It must read before the base call,
// while the window still answers.
void TCustomComboBox::DestroyWnd() {
    if (FHandle && !ComponentState().Contains(csDestroying)) {
        auto saved = std::make_unique<TSaved>();
        const auto n = static_cast<Integer>(SendMessage(FHandle, CB_GETCOUNT, 0, 0));
        for (Integer i = 0; i < n; ++i) {
            saved->Text.push_back(FItems->Get(i));
            saved->Data.push_back(SendMessage(FHandle, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        }
        saved->ItemIndex = static_cast<Integer>(SendMessage(FHandle, CB_GETCURSEL, 0, 0));
        // An empty list leaves no snapshot, and ItemIndex then answers -1 until there is a window
        // again.
        FSaved = n > 0 ? std::move(saved) : nullptr;
    }
    TWinControl::DestroyWnd();
}

Integer TCustomComboBox::ItemIndex() const {
    // Answers from the snapshot so that asking for the index between two windows does not create
    // one.
    if (!HandleAllocated()) return FSaved ? FSaved->ItemIndex : -1;
    return static_cast<Integer>(Send(CB_GETCURSEL, 0, 0));
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so a change made by the program raises neither Click nor
// Select. KeyPress calls both itself for that reason.
void TCustomComboBox::SetItemIndex(Integer Value) {
    if (ItemIndex() != Value) Send(CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) {
    if (FSorted == Value) return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(Integer Value) {
    // Values below 1 are ignored. An accepted value is kept for CreateWnd, which sends it to each
    // new window.
    if (Value < 1) return;
    FDropDownCount = Value;
    if (HandleAllocated()) Send(CB_SETMINVISIBLE, static_cast<WPARAM>(Value), 0);
}

Integer TCustomComboBox::ItemHeight() const {
    // In the plain styles the window decides the row height, so it is asked when it exists. The
    // owner-drawn styles, and a control without a window, answer the stored value.
    if (HandleAllocated() && FStyle != csOwnerDrawFixed && FStyle != csOwnerDrawVariable)
        return static_cast<Integer>(Send(CB_GETITEMHEIGHT, 0, 0));
    return FItemHeight;
}

void TCustomComboBox::SetItemHeight(Integer Value) {
    // Accepts 1 to 255. The plain styles store the value without rebuilding, since their window
    // does not use it.
    if (Value <= 0 || Value > 255 || Value == FItemHeight) return;
    FItemHeight = Value;
    if (HandleAllocated() && (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)) RecreateWnd();
}

bool TCustomComboBox::DroppedDown() const { return HandleAllocated() && Send(CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TCustomComboBox::SetDroppedDown(bool Value) { Send(CB_SHOWDROPDOWN, Value ? 1 : 0, 0); }

Integer TCustomComboBox::SelStart() const {
    const LRESULT r = Send(CB_GETEDITSEL, 0, 0);
    return r < 0 ? 0 : static_cast<Integer>(LOWORD(r));
}

Integer TCustomComboBox::SelLength() const {
    const LRESULT r = Send(CB_GETEDITSEL, 0, 0);
    // The low word is the start and the high word the end: 2 and 5 give a length of 3. A negative
    // answer means there is no edit, and counts as no selection.
    return r < 0 ? 0 : static_cast<Integer>(HIWORD(r)) - static_cast<Integer>(LOWORD(r));
}

HWND TCustomComboBox::EditHandle() const {
    COMBOBOXINFO info;
    auto* self = const_cast<TCustomComboBox*>(this);
    return GetComboBoxInfo(self->Handle(), &info) ? info.hwndItem : nullptr;
}

HWND TCustomComboBox::ListHandle() const {
    COMBOBOXINFO info;
    auto* self = const_cast<TCustomComboBox*>(this);
    return GetComboBoxInfo(self->Handle(), &info) ? info.hwndList : nullptr;
}

void TCustomComboBox::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    // The edit styles type into their edit; the list styles search.
    if (!FAutoComplete || static_cast<unsigned char>(Key) < 32 || FStyle == csDropDown || FStyle == csSimple) return;
    // Add must run before Prefix, because it takes the new character into the search text; its
    // result is the index the search starts from.
    const WPARAM from = FTypeAhead.Add(Key, ItemIndex());
    // Marks the key as used, even when nothing matches, so that the window does not run a search
    // of its own on it.
    Key = 0;
    const LPARAM prefix = reinterpret_cast<LPARAM>(FTypeAhead.Prefix().c_str());
    const auto found = static_cast<Integer>(Send(CB_FINDSTRING, from, prefix));
    if (found < 0 || found == ItemIndex()) return;
    SetItemIndex(found);
    // Click, then Select: the same order as CNCommand uses for CBN_SELCHANGE, so handlers see no
    // difference between mouse and keyboard.
    Click();
    Select();
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

// OnChange is only the fallback here: once OnSelect is assigned, a choice from the list no longer
// raises OnChange, while typing in the edit still does.
void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
    else Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::CNCommand(TWMCommand& Message) {
    switch (Message.NotifyCode()) {
    case CBN_SELCHANGE:
        Click();
        Select();
        break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    default: break;
    }
}

void TCustomComboBox::CMCancelMode(TMessage& Message) {
    // Another control takes over: the list goes.
    if (reinterpret_cast<TControl*>(Message.LParam) != this && HandleAllocated()) Send(CB_SHOWDROPDOWN, 0, 0);
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    DrawOwnerItem(this, FCanvas.get(), ODT_COMBOBOX, Message,
                  [this](Integer I, const TRect& R, TOwnerDrawState S) { DrawItem(I, R, S); });
}

// An OnDrawItem handler replaces the drawing completely, background included; the fill and the
// text below serve only when there is none.
void TCustomComboBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index < FItems->Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Get(Index));
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
    auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!mi || mi->CtlType != ODT_COMBOBOX) return;
    Integer h = FItemHeight;
    // The selection field is measured with itemID -1, which as an unsigned number would look like
    // a huge index. The cast brings the sign back, and the field keeps FItemHeight.
    if (FStyle == csOwnerDrawVariable && static_cast<int>(mi->itemID) >= 0) MeasureItem(static_cast<Integer>(mi->itemID), h);
    mi->itemHeight = static_cast<UINT>(h);
    Message.Result = 1;
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

KX_PUBLISHED(TComboBox, Prop("Items", &TComboBox::Items, &TComboBox::SetItems),
             Prop("AutoComplete", &TComboBox::AutoComplete, &TComboBox::SetAutoComplete).Default(true),
             Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8),
             Prop("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight).Default(16),
             Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false),
             Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown));

KX_REGISTER_CLASSES(TComboBox)

} // namespace kx
