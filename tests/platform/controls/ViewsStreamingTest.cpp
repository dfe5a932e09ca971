// The header control, tree view and list view in form files: their
// sections, nodes, columns and items, and their changed properties.
#include "ControlsTestSupport.h"

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/ComCtrlsViews.h"

namespace kx::test {
namespace {

class ViewsStreaming : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // The reader creates components from the class names in the stream, so these classes have
        // to be registered before any form is read back.
        RegisterClasses<THeaderControl, TTreeView, TListView>();
    }
};

bool Has(const String& text, const String& piece) {
    return text.find(piece) != String::npos;
}

// Writes Form as text or binary, frees it and reads it into a new form.
TForm* RoundTrip(TForm* Form, bool AsText, String* Text = nullptr) {
    // Only the text path fills the string. After a binary round trip the caller's Text is empty.
    TMemoryStream binary;
    String text;
    if (AsText)
        text = ComponentToText(Form);
    else
        WriteComponent(binary, Form);
    if (Text) *Text = text;
    // The original is gone before the copy is read, so nothing in the copy can lean on the old
    // objects. The caller must not use the form it passed in.
    delete Form;
    auto* copy = new TForm(Application());
    if (AsText) {
        TextToComponent(text, copy);
    } else {
        // Writing left the position at the end of the stream; without the rewind the reader would
        // find no data.
        binary.SetPosition(0);
        ReadComponent(binary, copy);
    }
    // The copy has no owner that frees it within the test, so the caller deletes it.
    return copy;
}

// Builds the sample form shared by these tests, giving most properties values that differ from the
// defaults so that a lost one shows up after reading. The caller deletes the form, which owns the
// three controls. Later tests depend on the exact texts, levels and section values set here.
TForm* FormWithViews(const char* Name = "ViewsForm") {
    auto* form = new TForm(Application());
    form->SetName(Name);
    auto* header = new THeaderControl(form);
    header->SetName("Header1");
    header->SetParent(form);
    header->SetStyle(hsFlat);
    header->SetDragReorder(true);
    header->SetFullDrag(false);
    THeaderSection* a = header->Sections()->Add();
    a->SetText("Name");
    a->SetMinWidth(30);
    a->SetMaxWidth(300);
    // The width lies inside the limits set just before it, 30 to 300, so it is kept as 120.
    a->SetWidth(120);
    THeaderSection* b = header->Sections()->Add();
    // The two escaped bytes are the UTF-8 form of one accented letter, which checks that text
    // outside ASCII survives both formats. This section gets no width, so the reader's side
    // expects the default of 50.
    b->SetText("Size \xC3\xA9");
    b->SetAlignment(taRightJustify);
    b->SetImageIndex(2);
    b->SetStyle(hsOwnerDraw);

    auto* tree = new TTreeView(form);
    tree->SetName("Tree1");
    tree->SetParent(form);
    tree->SetIndent(25);
    tree->SetShowLines(false);
    tree->SetRowSelect(true);
    // A null parent makes a root node. The tree ends up with five nodes on three levels: Root
    // holds Child and Second child, Child holds Grandchild, and Second root stands beside Root.
    TTreeNode* root = tree->Items()->AddChild(nullptr, "Root");
    TTreeNode* child = tree->Items()->AddChild(root, "Child");
    child->SetImageIndex(1);
    child->SetSelectedIndex(4);
    tree->Items()->AddChild(child, "Grandchild");
    tree->Items()->AddChild(root, "Second child");
    tree->Items()->AddChild(nullptr, "Second root");

    auto* list = new TListView(form);
    list->SetName("List1");
    list->SetParent(form);
    list->SetViewStyle(vsReport);
    list->SetCheckboxes(true);
    list->SetGridLines(true);
    TListColumn* c0 = list->Columns()->Add();
    c0->SetCaption("File");
    c0->SetWidth(140);
    TListColumn* c1 = list->Columns()->Add();
    c1->SetCaption("Kind");
    c1->SetAlignment(taCenter);
    c1->SetImageIndex(3);
    TListItem* i0 = list->Items()->Add();
    i0->SetCaption("a.txt");
    i0->SetImageIndex(0);
    i0->AddSubItem("Text", 5);
    // An empty sub-item without an image still has to be stored, since dropping it would change
    // the count from 2 to 1. Its image reads back as -1.
    i0->AddSubItem("");
    TListItem* i1 = list->Items()->Add();
    i1->SetCaption("b.png");
    // The second item is the opposite case to the first: checked, and with no sub-items at all.
    i1->SetChecked(true);
    return form;
}

TEST_F(ViewsStreaming, SectionsNodesColumnsAndItemsSurviveBinaryAndTextForms) {
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        String text;
        TForm* copy = RoundTrip(FormWithViews(), asText, &text);
        // The form text is added to failure messages; in the binary pass it is empty.
        SCOPED_TRACE(text);
        auto* header = dynamic_cast<THeaderControl*>(copy->FindComponent("Header1"));
        auto* tree = dynamic_cast<TTreeView*>(copy->FindComponent("Tree1"));
        auto* list = dynamic_cast<TListView*>(copy->FindComponent("List1"));
        ASSERT_TRUE(header && tree && list);

        EXPECT_EQ(header->Style(), hsFlat);
        EXPECT_TRUE(header->DragReorder());
        EXPECT_FALSE(header->FullDrag());
        // Align was not set on the sample form, so this checks that the header's own default is
        // still in place after reading.
        EXPECT_EQ(header->Align(), alTop);
        ASSERT_EQ(header->Sections()->Count(), 2);
        const THeaderSection* a = header->Sections()->Items(0);
        const THeaderSection* b = header->Sections()->Items(1);
        EXPECT_EQ(a->Text(), "Name");
        EXPECT_EQ(a->Width(), 120);
        EXPECT_EQ(a->MinWidth(), 30);
        EXPECT_EQ(a->MaxWidth(), 300);
        EXPECT_EQ(b->Text(), "Size \xC3\xA9");
        EXPECT_EQ(b->Alignment(), taRightJustify);
        EXPECT_EQ(b->ImageIndex(), 2);
        EXPECT_EQ(b->Style(), hsOwnerDraw);
        EXPECT_EQ(b->Width(), 50);

        EXPECT_EQ(tree->Indent(), 25);
        EXPECT_FALSE(tree->ShowLines());
        EXPECT_TRUE(tree->ShowButtons());
        EXPECT_TRUE(tree->RowSelect());
        // The count covers all levels, not just the two roots. The walk below then proves that
        // each node came back under the right parent and in the right order.
        ASSERT_EQ(tree->Items()->Count(), 5);
        const TTreeNode* root = tree->Items()->GetFirstNode();
        ASSERT_EQ(root->Count(), 2);
        EXPECT_EQ(root->Text(), "Root");
        const TTreeNode* child = root->Item(0);
        EXPECT_EQ(child->Text(), "Child");
        EXPECT_EQ(child->ImageIndex(), 1);
        EXPECT_EQ(child->SelectedIndex(), 4);
        ASSERT_EQ(child->Count(), 1);
        EXPECT_EQ(child->Item(0)->Text(), "Grandchild");
        EXPECT_EQ(root->Item(1)->Text(), "Second child");
        EXPECT_EQ(root->GetNextSibling()->Text(), "Second root");
        EXPECT_EQ(root->GetNextSibling()->Level(), 0);

        EXPECT_EQ(list->ViewStyle(), vsReport);
        EXPECT_TRUE(list->Checkboxes());
        EXPECT_TRUE(list->GridLines());
        ASSERT_EQ(list->Columns()->Count(), 2);
        EXPECT_EQ(list->Columns()->Items(0)->Caption(), "File");
        EXPECT_EQ(list->Columns()->Items(0)->Width(), 140);
        EXPECT_EQ(list->Columns()->Items(1)->Alignment(), taCenter);
        EXPECT_EQ(list->Columns()->Items(1)->ImageIndex(), 3);
        ASSERT_EQ(list->Items()->Count(), 2);
        const TListItem* i0 = list->Items()->Item(0);
        EXPECT_EQ(i0->Caption(), "a.txt");
        EXPECT_EQ(i0->ImageIndex(), 0);
        EXPECT_FALSE(i0->Checked());
        ASSERT_EQ(i0->SubItemCount(), 2);
        EXPECT_EQ(i0->SubItem(0), "Text");
        EXPECT_EQ(i0->SubItemImage(0), 5);
        EXPECT_EQ(i0->SubItem(1), "");
        EXPECT_EQ(i0->SubItemImage(1), -1);
        EXPECT_TRUE(list->Items()->Item(1)->Checked());
        EXPECT_EQ(list->Items()->Item(1)->SubItemCount(), 0);
        delete copy;
    }
}

TEST_F(ViewsStreaming, DefaultsAndEmptyListsStayOutOfTheFormFile) {
    auto* form = new TForm(Application());
    form->SetName("PlainForm");
    // The controls are left as constructed apart from their parent, so whatever appears in the
    // text was written without having been changed.
    for (TWinControl* c : std::initializer_list<TWinControl*>{new THeaderControl(form), new TTreeView(form),
                                                              new TListView(form)})
        c->SetParent(form);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // Has is a plain substring search, so the pieces are chosen to be specific: "Style = hs"
    // matches a header style value and not the style of another control.
    for (const char* piece :
         {"Sections", "Items", "Columns", "Align = ", "Style = hs", "FullDrag", "ShowButtons",
          "HideSelection", "ViewStyle", "ShowColumnHeaders", "DragReorder"})
        EXPECT_FALSE(Has(text, piece)) << piece;
    // The tree's indent declares no default and is always stored.
    EXPECT_TRUE(Has(text, "Indent = 19"));
}

TEST_F(ViewsStreaming, AnInheritedFormStoresOnlyEntriesThatDiffer) {
    // Both forms come from the same builder and differ in name alone, so a comparison entry by
    // entry should find equal lists.
    auto* ancestor = FormWithViews("BaseForm");
    auto* descendant = FormWithViews();
    TMemoryStream same;
    {
        // The inner block destroys the writer before the stream is rewound and read.
        TWriter w(same);
        w.WriteDescendent(descendant, ancestor);
    }
    const String unchanged = [&] {
        TMemoryStream text;
        same.SetPosition(0);
        ObjectBinaryToText(same, text);
        // The stream's memory is raw bytes without a closing zero, so the length has to be passed
        // along.
        return String(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    }();
    EXPECT_FALSE(Has(unchanged, "Sections")) << unchanged;
    EXPECT_FALSE(Has(unchanged, "Items")) << unchanged;
    EXPECT_FALSE(Has(unchanged, "Columns")) << unchanged;

    // One changed node text is enough to make the tree's nodes differ from the ancestor's, while
    // the header's sections stay equal and must still be left out.
    dynamic_cast<TTreeView*>(descendant->FindComponent("Tree1"))->Items()->GetFirstNode()->SetText("Top");
    TMemoryStream changed;
    {
        TWriter w(changed);
        w.WriteDescendent(descendant, ancestor);
    }
    TMemoryStream text;
    changed.SetPosition(0);
    ObjectBinaryToText(changed, text);
    const String out(static_cast<const char*>(text.Memory()), static_cast<size_t>(text.Size()));
    EXPECT_TRUE(Has(out, "'Top'")) << out;
    EXPECT_FALSE(Has(out, "Sections")) << out;
    delete descendant;
    delete ancestor;
}

TEST_F(ViewsStreaming, DamagedEntriesAreReadErrors) {
    TForm* original = FormWithViews();
    const String form = ComponentToText(original);
    delete original;
    // Each case swaps one fragment of a good form text for a damaged one. The line breaks and
    // indentation in From must match the writer's output exactly. In the first case Child is at
    // level 1, so its successor may be at level 2 at most, and 3 is refused.
    struct Case {
        const char* From;
        const char* To;
    };
    // A node two levels below its predecessor, a negative level, an
    // alignment that does not exist, a section cut short, a sub-item
    // without its image.
    for (const Case& c : {Case{"2\r\n        'Grandchild'", "3\r\n        'Grandchild'"},
                          Case{"0\r\n        'Root'", "-1\r\n        'Root'"}, Case{"taCenter", "taMiddle"},
                          Case{"hsOwnerDraw\r\n        0\r\n        10000)", "hsOwnerDraw\r\n        0)"},
                          Case{"'Text'\r\n          5", "'Text'"}}) {
        SCOPED_TRACE(c.To);
        String damaged = form;
        const size_t at = damaged.find(c.From);
        // If the fragment is not found, replace would throw for a position out of range, so the
        // test stops here and shows the text it searched.
        ASSERT_NE(at, String::npos) << form;
        damaged.replace(at, strlen(c.From), c.To);
        // Every case reads into a fresh form, because a failed read may leave the form partly
        // filled. The exception does not free it, so it is deleted here.
        auto* copy = new TForm(Application());
        EXPECT_THROW(TextToComponent(damaged, copy), EReadError);
        delete copy;
    }
}

} // namespace
} // namespace kx::test
