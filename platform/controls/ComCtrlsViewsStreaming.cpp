// The views in form files: the wrappers' published properties and events,
// and their sections, nodes, columns and items, which are not collections
// and so stream as lists of their own:
//
//   Sections = ( ( 'Name' 120 taLeftJustify -1 hsText 0 10000 ) ... )
//   Items    = ( ( 0 'Root' -1 -1 ) ( 1 'Child' 2 3 ) ... )        tree view:
//              level, text, image, selected image, depth first
//   Columns  = ( ( 'Name' 120 taLeftJustify -1 ) ... )
//   Items    = ( ( 'Caption' 0 False ( 'Sub' -1 ... ) ) ... )       list view
//
// A stream that breaks these shapes (a node below a missing parent, an
// unknown alignment) is a damaged form file: EReadError, nothing half-built
// beyond the entries read before it.
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ComCtrlsViews.h"
#include "platform/controls/StdCtrls.h"

namespace kx {

// The quoted names are what form files refer to, so renaming one cuts off files written with the
// old name. The sections are not in this table: DefineProperties streams them, using the readers
// and writers in between.
KX_PUBLISHED(TCustomHeaderControl,
             Prop("Align", &TCustomHeaderControl::Align, &TCustomHeaderControl::SetAlign).Default(alTop),
             Prop("Style", &TCustomHeaderControl::Style, &TCustomHeaderControl::SetStyle).Default(hsButtons),
             Prop("DragReorder", &TCustomHeaderControl::DragReorder, &TCustomHeaderControl::SetDragReorder)
                 .Default(false),
             Prop("FullDrag", &TCustomHeaderControl::FullDrag, &TCustomHeaderControl::SetFullDrag).Default(true),
             Prop("HotTrack", &TCustomHeaderControl::HotTrack, &TCustomHeaderControl::SetHotTrack).Default(false),
             Prop("Images", &TCustomHeaderControl::Images, &TCustomHeaderControl::SetImages),
             Event("OnSectionClick", &TCustomHeaderControl::OnSectionClick),
             Event("OnSectionResize", &TCustomHeaderControl::OnSectionResize),
             Event("OnSectionEndDrag", &TCustomHeaderControl::OnSectionEndDrag),
             Event("OnDrawSection", &TCustomHeaderControl::OnDrawSection));

// Indent and the two image lists carry no Default, unlike the on/off switches. The nodes are
// streamed by DefineProperties under the name Items.
KX_PUBLISHED(TCustomTreeView,
             Prop("AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand).Default(false),
             Prop("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection)
                 .Default(true),
             Prop("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack).Default(false),
             Prop("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages),
             Prop("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent),
             Prop("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false),
             Prop("RowSelect", &TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect).Default(false),
             Prop("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons).Default(true),
             Prop("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines).Default(true),
             Prop("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot).Default(true),
             Prop("StateImages", &TCustomTreeView::StateImages, &TCustomTreeView::SetStateImages),
             Event("OnChange", &TCustomTreeView::OnChange),
             Event("OnExpanded", &TCustomTreeView::OnExpanded),
             Event("OnCollapsed", &TCustomTreeView::OnCollapsed),
             Event("OnCustomDrawItem", &TCustomTreeView::OnCustomDrawItem),
             Event("OnAdvancedCustomDrawItem", &TCustomTreeView::OnAdvancedCustomDrawItem));

// FullDrag has the default false here but true in the header control's table, so entries cannot be
// copied between the two unread.
KX_PUBLISHED(TCustomListView,
             Prop("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle).Default(vsIcon),
             Prop("Checkboxes", &TCustomListView::Checkboxes, &TCustomListView::SetCheckboxes).Default(false),
             Prop("GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines).Default(false),
             Prop("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect).Default(false),
             Prop("FullDrag", &TCustomListView::FullDrag, &TCustomListView::SetFullDrag).Default(false),
             Prop("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders)
                 .Default(true),
             Prop("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect).Default(false),
             Prop("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection)
                 .Default(true),
             Prop("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly).Default(false),
             Prop("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages),
             Prop("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages),
             Prop("StateImages", &TCustomListView::StateImages, &TCustomListView::SetStateImages),
             Event("OnCustomDrawItem", &TCustomListView::OnCustomDrawItem),
             Event("OnChange", &TCustomListView::OnChange),
             Event("OnColumnClick", &TCustomListView::OnColumnClick));

namespace {

[[noreturn]] void damaged() { throw EReadError("Invalid property value"); }

// Stores the value by name, such as taLeftJustify, so files do not depend on the order of the
// enumerators. The null pointer only carries the type E, by which KxEnumInfo is chosen.
template <typename E>
void writeEnum(TWriter& W, E Value) {
    W.WriteIdent(GetEnumName(KxEnumInfo(static_cast<E*>(nullptr)), static_cast<Integer>(Value)));
}

// Looks a stored name up in the same enum information writeEnum uses. E cannot be deduced from the
// arguments, so callers name it, as in readEnum<TAlignment>(R).
template <typename E>
E readEnum(TReader& R) {
    const Integer v = GetEnumValue(KxEnumInfo(static_cast<E*>(nullptr)), R.ReadIdent());
    // A negative result means an unknown name. It has to be caught before the cast, which would
    // turn it into an enum value outside the named ones.
    if (v < 0) damaged();
    return static_cast<E>(v);
}

// The ancestor of the same class while a descendant form is written; its
// entries decide whether this one has anything to store.
template <typename C>
const C* ancestorOf(TFiler& Filer) {
    // Null both when there is no ancestor and when it is of another class; the callers then store
    // whatever is not empty.
    return dynamic_cast<const C*>(Filer.Ancestor());
}

// ---- header sections ----

bool sameSections(const THeaderSections* A, const THeaderSections* B) {
    // Compared first, so that the loop's index is valid for B as well as for A.
    if (A->Count() != B->Count()) return false;
    for (Integer i = 0; i < A->Count(); ++i) {
        const THeaderSection* a = A->Items(i);
        const THeaderSection* b = B->Items(i);
        // These are the seven values writeSections stores. A value added to the stream has to be
        // added here too, or a form differing from its ancestor only in that value would count as
        // unchanged and lose it on saving.
        if (a->Text() != b->Text() || a->Width() != b->Width() || a->Alignment() != b->Alignment() ||
            a->ImageIndex() != b->ImageIndex() || a->Style() != b->Style() || a->MinWidth() != b->MinWidth() ||
            a->MaxWidth() != b->MaxWidth())
            return false;
    }
    return true;
}

// The values carry no names, so their order is the format: it must stay in step with readSections,
// and changing it breaks existing files.
void writeSections(TWriter& W, const THeaderSections* S) {
    W.WriteListBegin();
    for (Integer i = 0; i < S->Count(); ++i) {
        const THeaderSection* s = S->Items(i);
        W.WriteListBegin();
        W.WriteString(s->Text());
        W.WriteInteger(s->Width());
        writeEnum(W, s->Alignment());
        W.WriteInteger(s->ImageIndex());
        writeEnum(W, s->Style());
        W.WriteInteger(s->MinWidth());
        W.WriteInteger(s->MaxWidth());
        W.WriteListEnd();
    }
    W.WriteListEnd();
}

// Replaces the sections rather than adding to them; without the Clear, sections already in the
// control, such as inherited ones, would stay in front of those read.
void readSections(TReader& R, THeaderSections* S) {
    S->Clear();
    R.ReadListBegin();
    // The stream holds no count; the end of the outer list stops the loop, so an empty list leaves
    // no sections.
    while (!R.EndOfList()) {
        R.ReadListBegin();
        THeaderSection* s = S->Add();
        s->SetText(R.ReadString());
        // For ( 'Name' 120 taLeftJustify -1 hsText 0 10000 ) this takes the 120, which is kept
        // aside while the values from the alignment to the maximum are read.
        const Integer width = R.ReadInteger();
        s->SetAlignment(readEnum<TAlignment>(R));
        s->SetImageIndex(R.ReadInteger());
        s->SetStyle(readEnum<THeaderSectionStyle>(R));
        s->SetMinWidth(R.ReadInteger());
        s->SetMaxWidth(R.ReadInteger());
        // After the limits, which a width outside them would not survive.
        s->SetWidth(width);
        R.ReadListEnd();
    }
    R.ReadListEnd();
}

// ---- tree nodes ----

bool sameNodes(const TTreeNodes* A, const TTreeNodes* B) {
    // Walks both trees in step, depth first. Order and level together fix a tree's shape, so
    // parents need no comparing: a root with two children gives levels 0 1 1, a root with a child
    // and a grandchild 0 1 2.
    const TTreeNode* a = A->GetFirstNode();
    const TTreeNode* b = B->GetFirstNode();
    for (; a && b; a = a->GetNext(), b = b->GetNext())
        if (a->Level() != b->Level() || a->Text() != b->Text() || a->ImageIndex() != b->ImageIndex() ||
            a->SelectedIndex() != b->SelectedIndex())
            return false;
    // The loop stops when either tree runs out; they match only if both did, so extra nodes at the
    // end of one count as a difference.
    return !a && !b;
}

// Flattens the tree, storing each node's level instead of nesting lists. readNodes relies on a
// parent coming before its children, which the depth-first order gives.
void writeNodes(TWriter& W, const TTreeNodes* Nodes) {
    W.WriteListBegin();
    for (const TTreeNode* n = Nodes->GetFirstNode(); n; n = n->GetNext()) {
        W.WriteListBegin();
        W.WriteInteger(n->Level());
        W.WriteString(n->Text());
        W.WriteInteger(n->ImageIndex());
        W.WriteInteger(n->SelectedIndex());
        W.WriteListEnd();
    }
    W.WriteListEnd();
}

// Rebuilds the tree while keeping the path from the root to the last node read. With levels 0 1 2
// 1, the fourth node finds three entries in parents, cuts them to one and becomes the root's
// second child; the path then holds two.
void readNodes(TReader& R, TTreeNodes* Nodes) {
    Nodes->Clear();
    // The open ancestors of the next node: parents[L - 1] is a level-L
    // node's parent. Flat, so that a deep tree costs no stack.
    std::vector<TTreeNode*> parents;
    R.ReadListBegin();
    while (!R.EndOfList()) {
        R.ReadListBegin();
        const Integer level = R.ReadInteger();
        // A node may lie at most one level below the one before it: the first must be 0, and after
        // a level 1 node 0 to 2 are accepted. Testing before AddChild means a bad level adds no
        // node, and a negative one never reaches the cast to size_t below.
        if (level < 0 || level > static_cast<Integer>(parents.size())) damaged();
        const String text = R.ReadString();
        // Drops the entries at this level and deeper. The size then equals level, so back() is the
        // parent; at level 0 the vector is empty and back() must not be called.
        parents.resize(static_cast<size_t>(level));
        TTreeNode* node = Nodes->AddChild(level == 0 ? nullptr : parents.back(), text);
        node->SetImageIndex(R.ReadInteger());
        node->SetSelectedIndex(R.ReadInteger());
        // Lands at index level, ready to be the parent if the next node is one level deeper.
        parents.push_back(node);
        R.ReadListEnd();
    }
    R.ReadListEnd();
}

// ---- list columns and items ----

bool sameColumns(const TListColumns* A, const TListColumns* B) {
    if (A->Count() != B->Count()) return false;
    for (Integer i = 0; i < A->Count(); ++i) {
        const TListColumn* a = A->Items(i);
        const TListColumn* b = B->Items(i);
        // Covers the four values writeColumns stores; this test, the writer and the reader have to
        // change together.
        if (a->Caption() != b->Caption() || a->Width() != b->Width() || a->Alignment() != b->Alignment() ||
            a->ImageIndex() != b->ImageIndex())
            return false;
    }
    return true;
}

void writeColumns(TWriter& W, const TListColumns* Columns) {
    W.WriteListBegin();
    for (Integer i = 0; i < Columns->Count(); ++i) {
        const TListColumn* c = Columns->Items(i);
        W.WriteListBegin();
        W.WriteString(c->Caption());
        W.WriteInteger(c->Width());
        writeEnum(W, c->Alignment());
        W.WriteInteger(c->ImageIndex());
        W.WriteListEnd();
    }
    W.WriteListEnd();
}

// Follows the scheme of readSections, but sets the width at once, since a column's entry has no
// limits after it.
void readColumns(TReader& R, TListColumns* Columns) {
    Columns->Clear();
    R.ReadListBegin();
    while (!R.EndOfList()) {
        R.ReadListBegin();
        TListColumn* c = Columns->Add();
        c->SetCaption(R.ReadString());
        c->SetWidth(R.ReadInteger());
        c->SetAlignment(readEnum<TAlignment>(R));
        c->SetImageIndex(R.ReadInteger());
        R.ReadListEnd();
    }
    R.ReadListEnd();
}

bool sameItems(const TListItems* A, const TListItems* B) {
    if (A->Count() != B->Count()) return false;
    for (Integer i = 0; i < A->Count(); ++i) {
        const TListItem* a = A->Item(i);
        const TListItem* b = B->Item(i);
        // The sub-item count belongs to this test so that the loop below can index both items up
        // to a's count.
        if (a->Caption() != b->Caption() || a->ImageIndex() != b->ImageIndex() || a->Checked() != b->Checked() ||
            a->SubItemCount() != b->SubItemCount())
            return false;
        // Sub-items are compared by position, so the same ones in another order count as a change.
        for (Integer s = 0; s < a->SubItemCount(); ++s)
            if (a->SubItem(s) != b->SubItem(s) || a->SubItemImage(s) != b->SubItemImage(s)) return false;
    }
    return true;
}

// The inner list of sub-items is written even when it is empty, because readItems opens one for
// each item.
void writeItems(TWriter& W, const TListItems* Items) {
    W.WriteListBegin();
    for (Integer i = 0; i < Items->Count(); ++i) {
        const TListItem* item = Items->Item(i);
        W.WriteListBegin();
        W.WriteString(item->Caption());
        W.WriteInteger(item->ImageIndex());
        W.WriteBoolean(item->Checked());
        W.WriteListBegin();
        // Text and image alternate with no list around each pair: two sub-items give ( 'A' -1 'B'
        // 3 ).
        for (Integer s = 0; s < item->SubItemCount(); ++s) {
            W.WriteString(item->SubItem(s));
            W.WriteInteger(item->SubItemImage(s));
        }
        W.WriteListEnd();
        W.WriteListEnd();
    }
    W.WriteListEnd();
}

void readItems(TReader& R, TListItems* Items) {
    Items->Clear();
    R.ReadListBegin();
    while (!R.EndOfList()) {
        R.ReadListBegin();
        TListItem* item = Items->Add();
        item->SetCaption(R.ReadString());
        item->SetImageIndex(R.ReadInteger());
        item->SetChecked(R.ReadBoolean());
        R.ReadListBegin();
        while (!R.EndOfList()) {
            // Read into a variable first: C++ does not fix the order in which arguments are
            // evaluated, so two reads inside the call could take the image before the text.
            const String text = R.ReadString();
            item->AddSubItem(text, R.ReadInteger());
        }
        // Closes the sub-items; the call after it closes the item itself.
        R.ReadListEnd();
        R.ReadListEnd();
    }
    R.ReadListEnd();
}

} // namespace

// One DefineProperty call serves both directions: the first function loads, the second saves, and
// the last argument tells whether there is anything to save.
void TCustomHeaderControl::DefineProperties(TFiler& Filer) {
    TWinControl::DefineProperties(Filer);
    const auto* ancestor = ancestorOf<TCustomHeaderControl>(Filer);
    // With an ancestor, a differing list is stored even when it is empty, since reading that empty
    // list is what clears the inherited sections. Without one, an empty list is left out.
    Filer.DefineProperty(
        "Sections", [this](TReader& R) { readSections(R, Sections()); },
        [this](TWriter& W) { writeSections(W, Sections()); },
        ancestor ? !sameSections(Sections(), ancestor->Sections()) : Sections()->Count() > 0);
}

void TCustomTreeView::DefineProperties(TFiler& Filer) {
    TWinControl::DefineProperties(Filer);
    const auto* ancestor = ancestorOf<TCustomTreeView>(Filer);
    // A single changed node stores the whole tree, not the difference, because readNodes clears
    // the nodes before it reads.
    Filer.DefineProperty(
        "Items", [this](TReader& R) { readNodes(R, Items()); }, [this](TWriter& W) { writeNodes(W, Items()); },
        ancestor ? !sameNodes(Items(), ancestor->Items()) : Items()->GetFirstNode() != nullptr);
}

void TCustomListView::DefineProperties(TFiler& Filer) {
    TWinControl::DefineProperties(Filer);
    const auto* ancestor = ancestorOf<TCustomListView>(Filer);
    // Columns and items are compared separately: a form that only adds an item to its ancestor's
    // list stores all of Items and leaves Columns out.
    Filer.DefineProperty(
        "Columns", [this](TReader& R) { readColumns(R, Columns()); },
        [this](TWriter& W) { writeColumns(W, Columns()); },
        ancestor ? !sameColumns(Columns(), ancestor->Columns()) : Columns()->Count() > 0);
    Filer.DefineProperty(
        "Items", [this](TReader& R) { readItems(R, Items()); }, [this](TWriter& W) { writeItems(W, Items()); },
        ancestor ? !sameItems(Items(), ancestor->Items()) : Items()->Count() > 0);
}

} // namespace kx
