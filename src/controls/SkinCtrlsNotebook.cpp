// The notebook, its pages, the string view of the pages and the page buttons.
#include "controls/SkinCtrlsNotebook.h"

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {
// Keeps a notebook's pages in one vector, FPageList, which the notebook and its string view share,
// with FPageIndex naming the page on show and -1 meaning none. A change made through the string
// view alters the list first and then goes to SetPageIndex or PagesChanged, so that the shown page
// and the index agree again. The page buttons hold plain indexes, so UpdateButtons throws them
// away and rebuilds them when the list changes in buttons mode. While a form loads, pages add
// themselves to the list and SetPageIndex only stores its value; ReadState and Loaded then bring
// the display in step.
[[noreturn]] void indexError(Integer Index) { throw EStringListError(Format("List index out of bounds (%d)", Index)); }
} // namespace

// ---- TkxSkinPage ----

KX_PUBLISHED(TkxSkinPage, Prop("ImageIndex", &TkxSkinPage::ImageIndex, &TkxSkinPage::SetImageIndex),
             Prop("Caption", &TkxSkinPage::Caption, &TkxSkinPage::SetCaption),
             Prop("Height", &TkxSkinPage::Height, &TkxSkinPage::SetHeight),
             Prop("TabOrder", &TkxSkinPage::TabOrder, &TkxSkinPage::SetTabOrder).Default(-1),
             Prop("Visible", &TkxSkinPage::Visible, &TkxSkinPage::SetVisible).Default(true),
             Prop("Width", &TkxSkinPage::Width, &TkxSkinPage::SetWidth));

KX_BEGIN_MESSAGE_MAP(TkxSkinPage)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_END_MESSAGE_MAP

TkxSkinPage::TkxSkinPage(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    // A page starts hidden; ShowPage is what makes it visible, so adding pages does not stack
    // several visible ones.
    SetVisible(false);
    TControlStyle style = ControlStyle();
    style.Include(csNoDesignVisible);
    SetControlStyle(style);
    SetAlign(alClient);
    SetBorderStyle(bvNone);
}

TkxSkinPage::~TkxSkinPage() {
    // A page freed by its owner (the form file's reader, the application)
    // leaves the notebook's list.
    if (auto* nb = dynamic_cast<TkxSkinNotebook*>(Owner())) {
        auto& list = nb->FPageList;
        auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end() && !nb->ComponentState().Contains(csDestroying)) {
            // The active page is remembered by pointer because the erase shifts indexes: with page
            // 2 active and page 0 freed, the active page is then at 1. Delete and Clear take a
            // page out of the list before freeing it, so for them the search above finds nothing
            // and this branch is skipped.
            TkxSkinPage* active = nb->Page(nb->FPageIndex);
            list.erase(it);
            nb->PagesChanged(active == this ? nullptr : active);
        } else if (it != list.end()) {
            list.erase(it);
        }
    }
}

void TkxSkinPage::SetImageIndex(Integer Value) { FImageIndex = Value; }

void TkxSkinPage::ReadState(TReader& Reader) {
    // A page read from a form does not pass through the string view, so it enters the list here,
    // in reading order. The search keeps a page that is read twice from being listed twice.
    if (auto* nb = dynamic_cast<TkxSkinNotebook*>(Reader.Parent());
        nb && std::find(nb->FPageList.begin(), nb->FPageList.end(), this) == nb->FPageList.end())
        nb->FPageList.push_back(this);
    TkxSkinPanel::ReadState(Reader);
}

// The page's own surface lets the mouse through to what lies below.
void TkxSkinPage::WMNCHitTest(TMessage& Message) {
    if (Designing()) InheritedMessage<TkxSkinPage>(Message);
    else Message.Result = HTTRANSPARENT;
}

// ---- TkxPageAccess ----

TkxSkinPage* TkxPageAccess::Page(Integer Index) const {
    if (Index < 0 || Index >= GetCount()) indexError(Index);
    return (*PageList)[size_t(Index)];
}

String TkxPageAccess::Get(Integer Index) const { return Page(Index)->Caption(); }

void TkxPageAccess::Put(Integer Index, const String& S) {
    Page(Index)->SetCaption(S);
    // The number of pages is unchanged, so the one button is updated in place instead of
    // rebuilding them all.
    if (Notebook->ButtonsMode()) Notebook->UpdateButton(Index, S);
}

TObject* TkxPageAccess::GetObject(Integer Index) const { return Page(Index); }

Integer TkxPageAccess::Add(const String& S) {
    Insert(GetCount(), S);
    return GetCount() - 1;
}

void TkxPageAccess::Insert(Integer Index, const String& S) {
    // Index may equal the count, which appends; Add relies on this.
    if (Index < 0 || Index > GetCount()) indexError(Index);
    TkxSkinPage* page = Notebook->NewPage(S);
    PageList->insert(PageList->begin() + Index, page);
    // The page that was active moved up by one; the new one becomes active.
    if (Notebook->FPageIndex >= Index) ++Notebook->FPageIndex;
    // With pages A and B, B active at 1, an insert at 1 has just raised FPageIndex to 2. This call
    // therefore sees a different value, shows the new page and hides B at 2. Without the raise it
    // would take page 1 as already shown and return.
    Notebook->SetPageIndex(Index);
    if (Notebook->ButtonsMode()) Notebook->UpdateButtons();
}

void TkxPageAccess::Clear() {
    std::vector<TkxSkinPage*> pages;
    // The list is emptied before the pages are freed, so their destructors do not find themselves
    // in it and do not make another page active halfway through.
    pages.swap(*PageList);
    Notebook->FPageIndex = -1;
    Notebook->ClearButtons();
    for (TkxSkinPage* p : pages) delete p;
    if (Notebook->ButtonsMode()) Notebook->UpdateButtons();
}

void TkxPageAccess::Delete(Integer Index) {
    // A bad index throws here, before anything has changed.
    TkxSkinPage* page = Page(Index);
    TkxSkinPage* active = Notebook->Page(Notebook->FPageIndex);
    // The page leaves the list before it is freed; otherwise its destructor would erase it and
    // call PagesChanged itself.
    PageList->erase(PageList->begin() + Index);
    Notebook->ClearButtons();
    delete page;
    Notebook->PagesChanged(active == page ? nullptr : active);
}

void TkxPageAccess::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    // These two calls only check the range; they throw before the swap.
    Page(CurIndex);
    Page(NewIndex);
    TkxSkinPage* active = Notebook->Page(Notebook->FPageIndex);
    // The two pages trade places and those between stay put: A B C with Move(0, 2) becomes C B A.
    // The index is then looked up again so that the same page stays active.
    std::swap((*PageList)[size_t(CurIndex)], (*PageList)[size_t(NewIndex)]);
    if (active) {
        Notebook->FPageIndex =
            static_cast<Integer>(std::find(PageList->begin(), PageList->end(), active) - PageList->begin());
    }
    if (Notebook->ButtonsMode()) Notebook->UpdateButtons();
}

// ---- TkxPageButton ----

KX_BEGIN_MESSAGE_MAP(TkxPageButton)
KX_END_MESSAGE_MAP

TkxPageButton::TkxPageButton(TComponent* AOwner, TkxSkinNotebook* ANoteBook, Integer APageIndex)
    : TkxSkinSpeedButton(AOwner), FPageIndex(APageIndex), FNoteBook(ANoteBook) {
    SetNumGlyphs(1);
    SetSpacing(5);
    // The name is read once, so a later change of ButtonSkinDataName reaches only buttons built
    // after it.
    FSD.Name = ANoteBook->ButtonSkinDataName();
}

void TkxPageButton::ButtonClick() {
    // The page changes first, so the inherited click runs with the new page active.
    FNoteBook->SetPageIndex(FPageIndex);
    TkxSkinSpeedButton::ButtonClick();
}

// ---- TkxSkinNotebook ----

KX_PUBLISHED(TkxSkinNotebook,
             Prop("ActivePage", &TkxSkinNotebook::ActivePage, &TkxSkinNotebook::SetActivePage).Stored(false),
             Prop("ButtonsMode", &TkxSkinNotebook::ButtonsMode, &TkxSkinNotebook::SetButtonsMode),
             Prop("ButtonSkinDataName", &TkxSkinNotebook::ButtonSkinDataName,
                  &TkxSkinNotebook::SetButtonSkinDataName),
             Prop("Images", &TkxSkinNotebook::Images, &TkxSkinNotebook::SetImages),
             Prop("PageIndex", &TkxSkinNotebook::PageIndex, &TkxSkinNotebook::SetPageIndex).Default(0),
             Prop("Pages", &TkxSkinNotebook::Pages, &TkxSkinNotebook::SetPages).Stored(false),
             Prop("TabStop", &TkxSkinNotebook::TabStop, &TkxSkinNotebook::SetTabStop).Default(false),
             Event("OnPageChanged", &TkxSkinNotebook::OnPageChanged));

KX_REGISTER_CLASSES(TkxSkinPage, TkxSkinNotebook)

KX_BEGIN_MESSAGE_MAP(TkxSkinNotebook)
KX_END_MESSAGE_MAP

TkxSkinNotebook::TkxSkinNotebook(TComponent* AOwner) : TkxSkinPanel(AOwner) {
    TControlStyle style = ControlStyle();
    style.Exclude(csAcceptsControls);
    style.Exclude(csCaptureMouse);
    style.Exclude(csClickEvents);
    SetControlStyle(style);
    SetBorderStyle(bvFrame);
    SetBounds(Left(), Top(), 150, 150);
    FAccess = std::make_unique<TkxPageAccess>(&FPageList, this);
    // A new notebook has one page from the start. FAccess must exist before this call, and
    // ReadState removes the page again before a form's own pages are read.
    FAccess->Add("Default");
}

TkxSkinNotebook::~TkxSkinNotebook() {
    // The buttons are created without an owner, so the notebook deletes them itself.
    ClearButtons();
    // The pages are components of the notebook; they leave the list as the
    // owner frees them.
}

TkxSkinPage* TkxSkinNotebook::Page(Integer Index) const {
    // Unlike the string view's Page, this returns null for an index out of range, -1 included, and
    // callers use that as their test for "no such page".
    return Index >= 0 && Index < PageCount() ? FPageList[size_t(Index)] : nullptr;
}

void TkxSkinNotebook::CreateParams(TCreateParams& Params) {
    TkxSkinPanel::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

TkxSkinPage* TkxSkinNotebook::NewPage(const String& Caption) {
    auto* page = new TkxSkinPage(this);
    page->SetParent(this);
    page->SetCaption(Caption);
    return page;
}

String TkxSkinNotebook::GetActivePage() const {
    if (!Page(FPageIndex)) indexError(FPageIndex);
    return FPageList[size_t(FPageIndex)]->Caption();
}

void TkxSkinNotebook::SetActivePage(const String& Value) {
    // The first page with this caption wins, and an unknown caption changes nothing.
    for (Integer i = 0; i < PageCount(); ++i)
        if (FPageList[size_t(i)]->Caption() == Value) {
            SetPageIndex(i);
            return;
        }
}

void TkxSkinNotebook::ShowPage(Integer Index) {
    // Index must be valid, as it is not checked here. FPageIndex is left alone; the caller sets
    // it.
    TkxSkinPage* page = FPageList[size_t(Index)];
    page->BringToFront();
    page->SetSkinData(FSD);
    page->SetVisible(true);
    page->SetAlign(alClient);
}

void TkxSkinNotebook::SetPageIndex(Integer Value) {
    // The pages may not have been read yet, so the value is stored unchecked and ReadState tests
    // it later.
    if (ComponentState().Contains(csLoading)) {
        FPageIndex = Value;
        return;
    }
    if (Value == FPageIndex || !Page(Value)) return;
    TCustomForm* form = GetParentForm(this);
    // Focus inside the old page is parked on the notebook before that page is hidden; SelectFirst
    // below moves it on to the new page.
    if (form && form->ActiveControl() && ContainsControl(form->ActiveControl())) form->SetActiveControl(this);
    // The new page is shown before the old one is hidden, so the bare notebook does not show
    // between them.
    ShowPage(Value);
    if (TkxSkinPage* old = Page(FPageIndex)) old->SetVisible(false);
    FPageIndex = Value;
    if (form && form->ActiveControl() == this) SelectFirst();
    if (FButtonsMode) {
        // Buttons past the active page go to the bottom from the last backwards, the others to the
        // top from the first onwards. With four pages, going from 3 to 1 moves button 3 and then 2
        // to the bottom; going back moves 2 and then 3 to the top.
        for (Integer i = ButtonCount() - 1; i >= 0; --i)
            if (FButtons[size_t(i)]->FPageIndex > FPageIndex && FButtons[size_t(i)]->Align() != alBottom)
                FButtons[size_t(i)]->SetAlign(alBottom);
        for (Integer i = 0; i < ButtonCount(); ++i)
            if (FButtons[size_t(i)]->FPageIndex <= FPageIndex && FButtons[size_t(i)]->Align() != alTop)
                FButtons[size_t(i)]->SetAlign(alTop);
    }
    if (OnPageChanged) OnPageChanged(this);
}

// After a page left the list: the active page keeps its new index, or,
// when it was the one that left, page 0 shows. The Pages view then points
// at the first page, as a deletion does.
void TkxSkinNotebook::PagesChanged(TkxSkinPage* Active) {
    auto it = std::find(FPageList.begin(), FPageList.end(), Active);
    // The index must be right before SetPageIndex(0), which hides whatever page it names. If the
    // active page moved from 2 to 1, page 1 is hidden and page 0 shown; if it left the list, -1
    // makes page 0 count as not yet shown.
    FPageIndex = Active && it != FPageList.end() ? static_cast<Integer>(it - FPageList.begin()) : -1;
    if (!FPageList.empty()) SetPageIndex(0);
    if (FButtonsMode) UpdateButtons();
}

void TkxSkinNotebook::SetPages(TStrings* Value) {
    FAccess->Assign(*Value);
    UpdateButtons();
}

void TkxSkinNotebook::SetButtonsMode(bool Value) {
    FButtonsMode = Value;
    if (Value) UpdateButtons();
    else ClearButtons();
}

void TkxSkinNotebook::SetImages(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    if (FButtonsMode) UpdateButtons();
}

void TkxSkinNotebook::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
    if (Operation == opRemove) {
        auto it = std::find(FButtons.begin(), FButtons.end(), AComponent);
        if (it != FButtons.end()) FButtons.erase(it);
    }
}

void TkxSkinNotebook::ClearButtons() {
    std::vector<TkxPageButton*> buttons;
    // Each deleted button reports back through Notification, which erases it from FButtons.
    // Swapping first keeps that from altering the vector being walked.
    buttons.swap(FButtons);
    for (TkxPageButton* b : buttons) delete b;
}

void TkxSkinNotebook::UpdateButtons() {
    ClearButtons();
    if (FPageList.empty() || !FButtonsMode) return;
    for (Integer i = 0; i < PageCount(); ++i) {
        auto* b = new TkxPageButton(nullptr, this, i);
        b->FreeNotification(this);
        FButtons.push_back(b);
        // The button starts at the notebook's lower edge and gets its parent last, when its
        // alignment, size, skin and caption are already set.
        b->SetBounds(0, Height(), b->Width(), b->Height());
        b->SetAlign(i > FPageIndex ? alBottom : alTop);
        b->SetDefaultHeight(25);
        b->SetHeight(25);
        b->SetSkinData(FSD);
        b->SetCaption(FPageList[size_t(i)]->Caption());
        const Integer image = FPageList[size_t(i)]->ImageIndex();
        // An image index past the end of the list leaves the button without an image.
        if (image != -1 && FImages && image < FImages->Count()) {
            b->SetImageList(FImages);
            b->SetImageIndex(image);
        } else {
            b->SetImageList(nullptr);
            b->SetImageIndex(-1);
        }
        b->SetParent(this);
    }
}

void TkxSkinNotebook::UpdateButton(Integer APageIndex, const String& ACaption) {
    for (TkxPageButton* b : FButtons) {
        if (b->FPageIndex != APageIndex) continue;
        b->SetCaption(ACaption);
        b->SetImageList(FImages);
        b->SetImageIndex(FPageList[size_t(APageIndex)]->ImageIndex());
        b->Repaint();
    }
}

void TkxSkinNotebook::ShowControl(TControl* AControl) {
    for (Integer i = 0; i < PageCount(); ++i)
        if (FPageList[size_t(i)] == AControl) {
            SetPageIndex(i);
            return;
        }
}

void TkxSkinNotebook::GetChildren(const TGetChildProc& Proc, TComponent*) {
    // Only the pages are handed out, in list order, so the buttons are not saved with the form and
    // the order survives a reload.
    for (TkxSkinPage* p : FPageList) Proc(p);
}

void TkxSkinNotebook::ReadState(TReader& Reader) {
    // The page made by the constructor goes first, as the pages being read append themselves to
    // the list.
    FAccess->Clear();
    TkxSkinPanel::ReadState(Reader);
    if (Page(FPageIndex)) {
        ShowPage(FPageIndex);
    } else {
        FPageIndex = -1;
        for (TkxSkinPage* p : FPageList) p->SetVisible(false);
    }
}

void TkxSkinNotebook::Loaded() {
    TkxSkinPanel::Loaded();
    if (TkxSkinPage* p = Page(FPageIndex)) p->SetSkinData(FSD);
    if (FButtonsMode) UpdateButtons();
    NotebookHandlesNeeded(this);
}

void NotebookHandlesNeeded(TkxSkinNotebook* Notebook) {
    if (!Notebook) return;
    for (Integer i = 0; i < Notebook->PageCount(); ++i) {
        TkxSkinPage* p = Notebook->Page(i);
        // Making the window must not set off an alignment of the page. Alignment is held off
        // meanwhile, and clearing csAlignmentNeeded keeps EnableAlign from catching up on one that
        // was asked for in between.
        p->DisableAlign();
        // Asking for a handle would also create the parent's, so pages whose parent has no window
        // yet are left alone.
        if (p->Parent() && p->Parent()->HandleAllocated()) p->HandleNeeded();
        TControlState state = p->ControlState();
        state.Exclude(csAlignmentNeeded);
        p->SetControlState(state);
        p->EnableAlign();
    }
}

} // namespace kx
