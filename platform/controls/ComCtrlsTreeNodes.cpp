// The tree view's class-library wrapper: the nodes it keeps (and puts back
// into a recreated window), the properties that are window styles, and the
// notifications turned into events.
#include "platform/controls/ComCtrlsViewsInternal.h"

#include <cstring>

namespace kx {

// Keeps a tree of owned nodes as C++ objects and mirrors it into a native tree window whenever one
// exists. A window item carries its node's address in lParam and the node holds the item handle,
// so lookups run both ways: calls go out as TVM_ messages, and notices come back through CNNotify
// and are resolved to nodes. While a window exists it is the authority on selection and expansion;
// DestroyWnd copies both back, and CreateWnd inserts the nodes again and reselects. Item handles
// therefore last for one window, while the nodes must outlive it.
void RegisterHeaderClass();
void RegisterTreeViewClass();
void RegisterListViewClass();

// CreateParams calls this each time it prepares a window, so registration has to tolerate repeats;
// the tree class does so by looking itself up first.
void InitCommonControlsViews() {
    RegisterHeaderClass();
    RegisterTreeViewClass();
    RegisterListViewClass();
}

// ---------------------------------------------------------------------------
// Nodes.

TTreeNode::~TTreeNode() = default;

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

namespace {
// Null means there is nothing to message: no view, no window yet, or a node without an item.
// Callers then leave the change in the node's fields, and InsertIntoWindow sends it when a window
// is made.
HWND WindowOf(const TTreeNode* n) {
    TCustomTreeView* tv = n->TreeView();
    return tv && tv->HandleAllocated() && n->ItemId() ? tv->WindowHandle() : nullptr;
}

// The mask decides which of the values the window takes over, so each setter can pass all three
// and still change just one.
void SetItem(const TTreeNode* n, UINT mask, const String& text, int image, int selImage) {
    HWND h = WindowOf(n);
    if (!h) return;
    TVITEM tv;
    tv.mask = mask | TVIF_HANDLE;
    tv.hItem = n->ItemId();
    // pszText points to writable characters, so the message gets a local copy that lives until
    // SendMessage returns.
    String t = text;
    tv.pszText = t.data();
    tv.iImage = image;
    tv.iSelectedImage = selImage;
    SendMessage(h, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tv));
}
} // namespace

// The field is written first, so the text survives without a window; the same order holds for the
// two image setters.
void TTreeNode::SetText(const String& Value) {
    FText = Value;
    SetItem(this, TVIF_TEXT, FText, FImageIndex, FSelectedIndex);
}

void TTreeNode::SetImageIndex(Integer Value) {
    FImageIndex = Value;
    SetItem(this, TVIF_IMAGE, FText, FImageIndex, FSelectedIndex);
}

void TTreeNode::SetSelectedIndex(Integer Value) {
    FSelectedIndex = Value;
    SetItem(this, TVIF_SELECTEDIMAGE, FText, FImageIndex, FSelectedIndex);
}

// A top-level node is at level 0, its children at 1.
Integer TTreeNode::Level() const {
    Integer l = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent) ++l;
    return l;
}

TTreeNode* TTreeNode::Item(Integer Index) const {
    return Index >= 0 && Index < Count() ? FChildren[size_t(Index)].get() : nullptr;
}

// Position among the siblings, found by a linear search; -1 if the list does not hold this node.
Integer TTreeNode::Index() const {
    const auto& sib = FOwner->SiblingsOf(FParent);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<Integer>(i);
    return -1;
}

// Counts nodes in depth-first order over the whole list, children of collapsed nodes included, so
// the result is not a row number on screen. The cost grows with the position.
Integer TTreeNode::AbsoluteIndex() const {
    Integer i = 0;
    for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
        if (n == this) return i;
    return -1;
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& sib = FOwner->SiblingsOf(FParent);
    const Integer i = Index();
    return i >= 0 && size_t(i + 1) < sib.size() ? sib[size_t(i + 1)].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& sib = FOwner->SiblingsOf(FParent);
    const Integer i = Index();
    return i > 0 ? sib[size_t(i - 1)].get() : nullptr;
}

// Depth-first step: first child, else the next sibling of the nearest ancestor-or-self that has
// one. With A(A1, A2) and B the walk is A, A1, A2, B, null; from A2 it climbs to A and finds B.
// Count, Item, AbsoluteIndex and DestroyWnd rely on this order.
TTreeNode* TTreeNode::GetNext() const {
    if (TTreeNode* c = GetFirstChild()) return c;
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* s = n->GetNextSibling()) return s;
    return nullptr;
}

// The window picks the neighbouring row, since it knows which branches are open, and GetNode maps
// the handle back. Without a window the answer is null.
TTreeNode* TTreeNode::GetNextVisible() const {
    HWND h = WindowOf(this);
    if (!h) return nullptr;
    auto id = reinterpret_cast<HTREEITEM>(SendMessage(h, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(FItemId)));
    return FOwner->GetNode(id);
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    HWND h = WindowOf(this);
    if (!h) return nullptr;
    auto id = reinterpret_cast<HTREEITEM>(
        SendMessage(h, TVM_GETNEXTITEM, TVGN_PREVIOUSVISIBLE, reinterpret_cast<LPARAM>(FItemId)));
    return FOwner->GetNode(id);
}

// Visible here means that each ancestor is expanded. A node scrolled out of the client area still
// counts, and the node's own expansion does not matter.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->Expanded()) return false;
    return true;
}

bool TTreeNode::IsFirstNode() const { return FOwner->GetFirstNode() == this; }

// The window is asked when it has the item; FExpanded is the answer while there is none.
bool TTreeNode::Expanded() const {
    if (HWND h = WindowOf(this))
        return (SendMessage(h, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(FItemId), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    return FExpanded;
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value) Expand(false);
    else Collapse(false);
}

// FExpanded is set even without a window, so the branch opens when the item is inserted later. The
// window handles TVM_EXPAND without sending the expanded notice, so a call from code does not
// reach that case in CNNotify. Recursion visits the parent before its children.
void TTreeNode::Expand(bool Recurse) {
    FExpanded = true;
    if (HWND h = WindowOf(this)) SendMessage(h, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FItemId));
    if (Recurse)
        for (auto& c : FChildren) c->Expand(true);
}

// Collapsing a branch that holds the selection makes the window move the selection to the
// collapsed item, so a selection change can arrive during this call.
void TTreeNode::Collapse(bool Recurse) {
    FExpanded = false;
    if (HWND h = WindowOf(this)) SendMessage(h, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId));
    if (Recurse)
        for (auto& c : FChildren) c->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView() && TreeView()->Selected() == this; }

// Clearing acts only if this node is the selected one; otherwise SetSelected(false) on some node
// would drop another node's selection.
void TTreeNode::SetSelected(bool Value) {
    if (Value) TreeView()->SetSelected(this);
    else if (Selected()) TreeView()->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    if (HWND h = WindowOf(this)) SendMessage(h, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(FItemId));
}

// The result is empty without a window, and also when a collapsed ancestor leaves the item without
// a row, because the message then returns FALSE.
TRect TTreeNode::DisplayRect(bool TextOnly) const {
    HWND h = WindowOf(this);
    if (!h) return {};
    // The message takes the item in the rectangle's first bytes.
    RECT r{};
    static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
    // memcpy puts the handle into the RECT without accessing it through a pointer of another type.
    // The window reads the handle before it overwrites the same bytes with the result.
    std::memcpy(static_cast<void*>(&r), &FItemId, sizeof FItemId);
    if (!SendMessage(h, TVM_GETITEMRECT, TextOnly ? 1 : 0, reinterpret_cast<LPARAM>(&r))) return {};
    return r;
}

// This destroys the node itself along with its children, so the caller must not touch the pointer
// afterwards.
void TTreeNode::Delete() { FOwner->Delete(this); }

// ---------------------------------------------------------------------------
// The node list.

TTreeNodes::~TTreeNodes() {
    FClearing = true;
    FRoots.clear();
}

// A null Parent selects the root list, which lets insertion, deletion and the sibling searches
// treat top-level and nested nodes alike. The reference is to the live vector, not a copy.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* Parent) {
    return Parent ? Parent->FChildren : FRoots;
}

// Inserts Node and its whole subtree. The parent must have its item already, since its FItemId
// goes into the message; the recursion keeps to that by inserting the parent first. Without a
// window it does nothing, and CreateWnd walks the roots later.
void TTreeNodes::InsertIntoWindow(TTreeNode* Node, HTREEITEM After) {
    if (!FOwner->HandleAllocated()) return;
    TVINSERTSTRUCT is;
    is.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT();
    is.hInsertAfter = After;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    String text = Node->FText;
    is.item.pszText = text.data();
    is.item.iImage = Node->FImageIndex;
    is.item.iSelectedImage = Node->FSelectedIndex;
    // The node's address travels with the item; GetNode and CNNotify cast it back, so it must stay
    // valid as long as the item exists.
    is.item.lParam = reinterpret_cast<LPARAM>(Node);
    // Expansion is passed as item state because TVM_EXPAND would be refused here: at this point
    // the item has no children in the window.
    is.item.state = Node->FExpanded ? TVIS_EXPANDED : 0;
    is.item.stateMask = TVIS_EXPANDED;
    Node->FItemId =
        reinterpret_cast<HTREEITEM>(SendMessage(FOwner->WindowHandle(), TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    // Children go in from first to last, each at the end, which reproduces their order in the
    // vector.
    for (auto& c : Node->FChildren) InsertIntoWindow(c.get(), TVI_LAST());
}

// Common path of the Add methods. Position is clamped to the sibling list: with 3 siblings, 7
// becomes 3 (append) and -1 becomes 0. The list owns the new node, and the returned pointer is
// valid until the node is deleted.
TTreeNode* TTreeNodes::InsertNode(TTreeNode* Parent, Integer Position, const String& S) {
    auto& sib = SiblingsOf(Parent);
    Position = std::clamp<Integer>(Position, 0, static_cast<Integer>(sib.size()));
    auto node = std::make_unique<TTreeNode>(this, Parent);
    node->FText = S;
    TTreeNode* raw = node.get();
    // The window wants the preceding item rather than an index: position 2 goes after the item of
    // sib[1]. Without a window the handle is null, but InsertIntoWindow returns before using it.
    HTREEITEM after = Position == 0 ? TVI_FIRST() : sib[size_t(Position - 1)]->FItemId;
    sib.insert(sib.begin() + Position, std::move(node));
    InsertIntoWindow(raw, after);
    return raw;
}

// Sibling only chooses the level; the new node goes to the end of it, not next to Sibling. A null
// Sibling means the top level.
TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const String& S) {
    TTreeNode* parent = Sibling ? Sibling->FParent : nullptr;
    return InsertNode(parent, static_cast<Integer>(SiblingsOf(parent).size()), S);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const String& S) {
    return InsertNode(Sibling ? Sibling->FParent : nullptr, 0, S);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const String& S) {
    return InsertNode(Parent, static_cast<Integer>(SiblingsOf(Parent).size()), S);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const String& S) { return InsertNode(Parent, 0, S); }

// The window item goes first, while the node is still alive, because the notices sent during
// removal can carry its address. A null node, or one from another list, is ignored.
void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node || Node->FOwner != this) return;
    if (FOwner->HandleAllocated() && Node->FItemId)
        SendMessage(FOwner->WindowHandle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Node->FItemId));
    // The remembered selection may be Node or lie anywhere below it, so its chain of ancestors is
    // searched; otherwise CreateWnd would select a destroyed node.
    if (FOwner->FSelectedWhileNoWindow) {
        for (TTreeNode* p = FOwner->FSelectedWhileNoWindow; p; p = p->FParent)
            if (p == Node) FOwner->FSelectedWhileNoWindow = nullptr;
    }
    auto& sib = SiblingsOf(Node->FParent);
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == Node) {
            // Erasing the owning pointer destroys Node and its subtree.
            sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Goes through Delete so that the window items and a remembered selection are dropped too. Working
// from the back means no remaining root has to shift.
void TTreeNodes::Clear() {
    while (!FRoots.empty()) Delete(FRoots.back().get());
}

Integer TTreeNodes::Count() const {
    Integer n = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext()) ++n;
    return n;
}

// Index counts depth-first over all levels: with A(A1) and B, Item(2) is B. A negative index or
// one past the end gives null. Each call walks from the start, so an indexed loop over a large
// tree is quadratic.
TTreeNode* TTreeNodes::Item(Integer Index) const {
    TTreeNode* p = GetFirstNode();
    for (Integer i = 0; p && i < Index; ++i) p = p->GetNext();
    return Index >= 0 ? p : nullptr;
}

// Reads the node's address from the item's lParam. A null handle, a missing window or a handle the
// window does not know gives null.
TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const {
    if (!ItemId || !FOwner->HandleAllocated()) return nullptr;
    TVITEM tv;
    tv.mask = TVIF_PARAM | TVIF_HANDLE;
    tv.hItem = ItemId;
    if (!SendMessage(FOwner->WindowHandle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv))) return nullptr;
    return reinterpret_cast<TTreeNode*>(tv.lParam);
}

// ---------------------------------------------------------------------------
// The view.

KX_BEGIN_MESSAGE_MAP(TCustomTreeView)
KX_MESSAGE(CN_NOTIFY, CNNotify)
KX_MESSAGE(CM_COLORCHANGED, CMColorChanged)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_END_MESSAGE_MAP

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), FTreeNodes(std::make_unique<TTreeNodes>(this)),
      FCanvas(std::make_unique<TControlCanvas>(this)) {
    SetControlStyle(ControlStyle() + csCaptureMouse);
    SetBounds(Left(), Top(), 121, 97);
    SetTabStop(true);
    SetColor(clWindow);
    SetParentColor(false);
}

TCustomTreeView::~TCustomTreeView() {
    // The nodes go before the window, which then has nothing to tell.
    if (HandleAllocated()) DestroyHandle();
    // DestroyWnd reads and writes the nodes, so they are released only after the handle has been
    // dealt with.
    FTreeNodes.reset();
}

void TCustomTreeView::CreateParams(TCreateParams& Params) {
    // The class has to exist before CreateSubClass names it.
    InitCommonControlsViews();
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, WC_TREEVIEW);
    // The style has the opposite sense to the property: FHideSelection false multiplies by 1 and
    // sets TVS_SHOWSELALWAYS.
    Params.Style |= WS_VSCROLL | WS_HSCROLL | TVS_SHOWSELALWAYS * (FHideSelection ? 0 : 1);
    if (FShowButtons) Params.Style |= TVS_HASBUTTONS;
    if (FShowLines) Params.Style |= TVS_HASLINES;
    if (FShowRoot) Params.Style |= TVS_LINESATROOT;
    if (FRowSelect) Params.Style |= TVS_FULLROWSELECT;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Replays the stored settings into the new window, then the nodes, then the selection. The
// selection comes last because it needs an item handle, which a node gets on insertion.
void TCustomTreeView::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(FIndent), 0);
    SendMessage(FHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
    SendMessage(FHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
    if (FImages) SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages->Handle()));
    if (FStateImages)
        SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages->Handle()));
    for (auto& r : FTreeNodes->FRoots) FTreeNodes->InsertIntoWindow(r.get(), TVI_LAST());
    if (TTreeNode* sel = FSelectedWhileNoWindow) {
        // Cleared first, as the window answers Selected() from now on and a leftover pointer would
        // be stale.
        FSelectedWhileNoWindow = nullptr;
        SetSelected(sel);
    }
}

// The order matters: selection and expansion are read while the window can still answer, then the
// window goes, then the item handles are cleared. Cleared earlier, Expanded() would fall back to
// FExpanded and miss the window's state.
void TCustomTreeView::DestroyWnd() {
    if (!FHandle) return;
    // The expansion and the selection live on in the nodes.
    FSelectedWhileNoWindow = Selected();
    for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNext()) n->FExpanded = n->Expanded();
    TWinControl::DestroyWnd();
    for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNext()) n->FItemId = nullptr;
}

TTreeNode* TCustomTreeView::Selected() const {
    if (!HandleAllocated()) return FSelectedWhileNoWindow;
    auto id = reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_CARET, 0));
    return FTreeNodes->GetNode(id);
}

// Null clears the selection. Without a window the node is just remembered for CreateWnd; with one,
// a real change comes back as TVN_SELCHANGED and ends in Change.
void TCustomTreeView::SetSelected(TTreeNode* Value) {
    if (!HandleAllocated()) {
        FSelectedWhileNoWindow = Value;
        return;
    }
    SendMessage(FHandle, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Value ? Value->ItemId() : nullptr));
}

TTreeNode* TCustomTreeView::TopItem() const {
    if (!HandleAllocated()) return FTreeNodes->GetFirstNode();
    return FTreeNodes->GetNode(reinterpret_cast<HTREEITEM>(SendMessage(FHandle, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)));
}

Integer TCustomTreeView::Indent() const {
    return HandleAllocated() ? static_cast<Integer>(SendMessage(FHandle, TVM_GETINDENT, 0, 0)) : FIndent;
}

void TCustomTreeView::SetIndent(Integer Value) {
    FIndent = Value;
    if (HandleAllocated()) SendMessage(FHandle, TVM_SETINDENT, static_cast<WPARAM>(Value), 0);
}

// Callers store the property first, so without a window CreateParams picks it up later. With one,
// changing the style bits makes the window recompute its layout on WM_STYLECHANGED.
void TCustomTreeView::UpdateStyle(DWORD Flag, bool On) {
    if (!HandleAllocated()) return;
    LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
    style = On ? (style | LONG_PTR(Flag)) : (style & ~LONG_PTR(Flag));
    SetWindowLongPtr(FHandle, GWL_STYLE, style);
    Invalidate();
}

void TCustomTreeView::SetShowButtons(bool Value) { FShowButtons = Value; UpdateStyle(TVS_HASBUTTONS, Value); }
void TCustomTreeView::SetShowLines(bool Value) { FShowLines = Value; UpdateStyle(TVS_HASLINES, Value); }
void TCustomTreeView::SetShowRoot(bool Value) { FShowRoot = Value; UpdateStyle(TVS_LINESATROOT, Value); }
void TCustomTreeView::SetRowSelect(bool Value) { FRowSelect = Value; UpdateStyle(TVS_FULLROWSELECT, Value); }
void TCustomTreeView::SetHideSelection(bool Value) { FHideSelection = Value; UpdateStyle(TVS_SHOWSELALWAYS, !Value); }

void TCustomTreeView::SetImages(TCustomImageList* Value) {
    ReplaceLink(FImages, Value);
    if (HandleAllocated())
        SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
    ReplaceLink(FStateImages, Value);
    if (HandleAllocated())
        SendMessage(FHandle, TVM_SETIMAGELIST, TVSIL_STATE,
                    reinterpret_cast<LPARAM>(FStateImages ? FStateImages->Handle() : nullptr));
}

// A list being removed must also leave the window, which would otherwise keep drawing with its
// handle. Both fields are tested because one list can serve as both.
void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) SetImages(nullptr);
    if (AComponent == FStateImages) SetStateImages(nullptr);
}

TTreeNode* TCustomTreeView::GetNodeAt(Integer X, Integer Y) const {
    if (!HandleAllocated()) return nullptr;
    TVHITTESTINFO ht;
    ht.pt = {X, Y};
    SendMessage(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    // Points above, below or beside the rows carry none of these flags and give null.
    return (ht.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT)) ? FTreeNodes->GetNode(ht.hItem)
                                                                                                : nullptr;
}

// Several members can be set at once: TVHT_ONITEM covers icon and label, so a point on the label
// yields both htOnLabel and htOnItem.
THitTests TCustomTreeView::GetHitTestInfoAt(Integer X, Integer Y) const {
    THitTests r;
    if (!HandleAllocated()) return r;
    TVHITTESTINFO ht;
    ht.pt = {X, Y};
    SendMessage(FHandle, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    if (ht.flags & TVHT_ABOVE) r.Include(htAbove);
    if (ht.flags & TVHT_BELOW) r.Include(htBelow);
    if (ht.flags & TVHT_NOWHERE) r.Include(htNowhere);
    if (ht.flags & TVHT_ONITEMBUTTON) r.Include(htOnButton);
    if (ht.flags & TVHT_ONITEMICON) r.Include(htOnIcon);
    if (ht.flags & TVHT_ONITEMINDENT) r.Include(htOnIndent);
    if (ht.flags & TVHT_ONITEMLABEL) r.Include(htOnLabel);
    if (ht.flags & TVHT_ONITEMRIGHT) r.Include(htOnRight);
    if (ht.flags & TVHT_ONITEM) r.Include(htOnItem);
    return r;
}

void TCustomTreeView::FullExpand() {
    for (auto& r : FTreeNodes->FRoots) r->Expand(true);
}

void TCustomTreeView::FullCollapse() {
    for (auto& r : FTreeNodes->FRoots) r->Collapse(true);
}

// Node is null when the selection was cleared, for example after the selected item was deleted.
void TCustomTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(this, Node);
}

void TCustomTreeView::CMColorChanged(TMessage& Message) {
    InheritedMessage<TCustomTreeView>(Message);
    if (HandleAllocated()) SendMessage(FHandle, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

void TCustomTreeView::CMFontChanged(TMessage& Message) {
    InheritedMessage<TCustomTreeView>(Message);
    if (HandleAllocated()) SendMessage(FHandle, TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Font()->Color())));
}

void TCustomTreeView::CNNotify(TWMNotify& Message) {
    NMHDR* hdr = Message.NMHdr();
    switch (hdr->code) {
    case TVN_SELCHANGED: {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
        Change(reinterpret_cast<TTreeNode*>(nm->itemNew.lParam));
        break;
    }
    case TVN_ITEMEXPANDED: {
        const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
        auto* node = reinterpret_cast<TTreeNode*>(nm->itemNew.lParam);
        if (!node) break;
        // A user's click or key changes the window first; this keeps the node's copy in step.
        node->FExpanded = nm->action == TVE_EXPAND;
        if (nm->action == TVE_EXPAND) Expanded(node);
        else Collapsed(node);
        break;
    }
    case NM_CUSTOMDRAW: {
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
        // Without a handler the window is told to draw by itself and sends no notice per item.
        if (!OnCustomDrawItem && !OnAdvancedCustomDrawItem) {
            Message.Message.Result = CDRF_DODEFAULT;
            break;
        }
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
            // The answer to the first stage requests a notice for each item; without it the item
            // branch below would not be reached.
            Message.Message.Result = CDRF_NOTIFYITEMDRAW;
            break;
        }
        if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) break;
        auto* node = reinterpret_cast<TTreeNode*>(cd->nmcd.lItemlParam);
        if (!node) break;
        FCanvas->Lock();
        // The canvas borrows the window's paint DC for the handlers and gives it up before
        // unlocking, since the DC belongs to that paint cycle.
        FCanvas->SetPaintDC(cd->nmcd.hdc);
        FCanvas->SetFont(Font());
        FCanvas->Brush()->SetColor(Color());
        bool defaultDraw = true, paintImages = true;
        const TCustomDrawState state = CustomDrawStateOf(cd->nmcd.uItemState);
        if (OnCustomDrawItem) OnCustomDrawItem(this, node, state, defaultDraw);
        // The advanced handler runs only if the plain one left default drawing on.
        if (defaultDraw && OnAdvancedCustomDrawItem)
            OnAdvancedCustomDrawItem(this, node, state, cdPrePaint, paintImages, defaultDraw);
        FCanvas->SetPaintDC(nullptr);
        FCanvas->Unlock();
        Message.Message.Result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
        break;
    }
    default: break;
    }
}

} // namespace kx
