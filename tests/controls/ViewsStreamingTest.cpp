// The skinned header control, tree view and list view saved in a form file
// and read back: their own values, their links by name and their events.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsViews.h"
#include "graphics/kxpngimagelist.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {

// A form whose published methods the views' events bind to by name.
class TViewsForm : public TForm {
public:
    using TForm::TForm;
    // The bodies stay empty because no test here fires these events. What counts is that each
    // signature fits its event and that the method can be found by name.
    void HeaderSectionClick(TCustomHeaderControl*, THeaderSection*) {}
    void DrawHeaderSkinSection(TkxSkinHeaderControl*, THeaderSection*, const TRect&, bool, bool, TCanvas*) {}
    void DrawListHeaderSection(TCanvas*, TListColumn*, bool, const TRect&) {}
    void DrawListSubItem(TObject*, TListItem*, Integer, TCustomDrawState, TCanvas*, const TRect&) {}
    void TreeChange(TObject*, TTreeNode*) {}
};

// Ties each handler's name to its member pointer. The same strings are passed to SetMethodProp,
// expected in the text form and returned by GetMethodProp, so renaming a handler means changing
// all of these together.
KX_PUBLISHED(TViewsForm, Method("HeaderSectionClick", &TViewsForm::HeaderSectionClick),
             Method("DrawHeaderSkinSection", &TViewsForm::DrawHeaderSkinSection),
             Method("DrawListHeaderSection", &TViewsForm::DrawListHeaderSection),
             Method("DrawListSubItem", &TViewsForm::DrawListSubItem),
             Method("TreeChange", &TViewsForm::TreeChange));

namespace {

class SkinViewsStreaming : public SkinFixture {
protected:
    // The base fixture is set up first, then the form class is registered, before any test body
    // writes or reads a form.
    void SetUp() override {
        SkinFixture::SetUp();
        RegisterClass<TViewsForm>();
    }
};

// A plain substring search over the whole form text, so the closing quote in an expected line
// matters: "SkinDataName = 'dirtree'" does not match "SkinDataName = 'dirtreeitem'".
bool Has(const String& text, const String& line) {
    return text.find(line) != String::npos;
}

// Builds the form that the round trip saves. The form owns every component, so deleting it frees
// them all, and the caller does that. Each component gets a name because links between components
// are written to the form file as names.
TViewsForm* FormWithSkinnedViews() {
    auto* form = new TViewsForm(Application());
    form->SetName("ViewsForm");
    auto* skin = new TkxSkinData(form);
    skin->SetName("Skin");
    auto* vbar = new TkxSkinScrollBar(form);
    vbar->SetName("VBar");
    vbar->SetParent(form);
    auto* hbar = new TkxSkinScrollBar(form);
    hbar->SetName("HBar");
    hbar->SetParent(form);
    auto* buttons = new TkxPngImageList(form);
    buttons->SetName("Buttons");

    auto* header = new TkxSkinHeaderControl(form);
    header->SetName("Header");
    header->SetParent(form);
    header->SetSkinData(skin);
    header->SetSkinDataName("colheader");
    header->DefaultFont()->SetName("Arial");
    // False is a real change: the last test shows that an untouched view writes True here, and 0
    // for DefaultHeight.
    header->SetUseSkinFont(false);
    header->SetDefaultHeight(24);
    header->Sections()->Add()->SetText("Name");
    // The event is bound through the form instance and the published name, which is what lets it
    // be written as "OnSkinSectionClick = HeaderSectionClick".
    SetMethodProp(header, "OnSkinSectionClick", form, "HeaderSectionClick");
    SetMethodProp(header, "OnDrawSkinSection", form, "DrawHeaderSkinSection");

    auto* tree = new TkxSkinTreeView(form);
    tree->SetName("Tree");
    tree->SetParent(form);
    tree->SetSkinData(skin);
    tree->SetSkinDataName("dirtree");
    tree->SetItemSkinDataName("dirtreeitem");
    tree->SetCheckSkinDataName("dirtreecheck");
    tree->SetDrawSkin(true);
    tree->DefaultFont()->SetHeight(17);
    tree->SetDefaultColor(clYellow);
    tree->SetUseSkinFont(false);
    tree->SetButtonImageList(buttons);
    // 3 and 2 differ from the 1 and 0 that an untouched tree writes, so finding them after loading
    // proves they came from the file.
    tree->SetButtonExpandImageIndex(3);
    tree->SetButtonNoExpandImageIndex(2);
    // The tree and the list share the same two scroll bars, so one freed bar later has to clear a
    // link in both views.
    tree->SetVScrollBar(vbar);
    tree->SetHScrollBar(hbar);
    // The inner call runs first and returns the "Root" node, which becomes the parent of "Leaf".
    // That makes two nodes in all, one of them nested.
    tree->Items()->AddChild(tree->Items()->AddChild(nullptr, "Root"), "Leaf");
    SetMethodProp(tree, "OnChange", form, "TreeChange");

    auto* list = new TkxSkinListView(form);
    list->SetName("List");
    list->SetParent(form);
    list->SetSkinData(skin);
    list->SetSkinDataName("filelist");
    list->SetHeaderSkinDataName("fileheader");
    list->SetItemSkinDataName("fileitem");
    list->SetCheckSkinDataName("filecheck");
    list->SetViewStyle(vsReport);
    list->SetDrawSkin(true);
    list->SetDrawSkinLines(true);
    list->DefaultFont()->SetName("Courier New");
    // A colour other than the tree's, so a mix-up between the two views would show. clAqua is
    // $00FFFF00, which the text form writes as the decimal 16776960.
    list->SetDefaultColor(clAqua);
    list->SetUseSkinFont(false);
    list->SetVScrollBar(vbar);
    list->SetHScrollBar(hbar);
    list->Columns()->Add()->SetCaption("File");
    list->Items()->Add()->SetCaption("a.txt");
    SetMethodProp(list, "OnDrawHeaderSection", form, "DrawListHeaderSection");
    SetMethodProp(list, "OnDrawSkinSubItem", form, "DrawListSubItem");
    return form;
}

TEST_F(SkinViewsStreaming, TheViewsAreRegisteredForFormFiles) {
    for (const char* name : {"TkxSkinHeaderControl", "TkxSkinTreeView", "TkxSkinListView"}) {
        TClass c = GetClass(name);
        // The check has to be fatal, since the next line dereferences the class reference.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_TRUE(c->CanCreate()) << name;
    }
}

TEST_F(SkinViewsStreaming, ChangedValuesLinksAndEventsSurviveBinaryAndTextForms) {
    // Each pass builds its own form, because the form is deleted before reading back. The text
    // checks run in both passes, while asText only picks which saved copy is loaded.
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        TViewsForm* form = FormWithSkinnedViews();
        const String text = ComponentToText(form);
        TMemoryStream binary;
        WriteComponent(binary, form);
        // The original goes away before anything is loaded, so a restored link can only be right
        // if it was resolved by name to a component of the new form.
        delete form;
        SCOPED_TRACE(text);
        for (const char* line : {"SkinData = Skin",
                                 "SkinDataName = 'colheader'",
                                 "DefaultFont.Name = 'Arial'",
                                 "DefaultHeight = 24",
                                 "OnSkinSectionClick = HeaderSectionClick",
                                 "OnDrawSkinSection = DrawHeaderSkinSection",
                                 "SkinDataName = 'dirtree'",
                                 "ItemSkinDataName = 'dirtreeitem'",
                                 "CheckSkinDataName = 'dirtreecheck'",
                                 "DefaultFont.Height = 17",
                                 "ButtonImageList = Buttons",
                                 "ButtonExpandImageIndex = 3",
                                 "ButtonNoExpandImageIndex = 2",
                                 "VScrollBar = VBar",
                                 "HScrollBar = HBar",
                                 "OnChange = TreeChange",
                                 "HeaderSkinDataName = 'fileheader'",
                                 "DrawSkinLines = True",
                                 "DefaultColor = 16776960",
                                 "OnDrawHeaderSection = DrawListHeaderSection",
                                 "OnDrawSkinSubItem = DrawListSubItem",
                                 "'Leaf'",
                                 "'a.txt'"})
            EXPECT_TRUE(Has(text, line)) << line;
        // The handlers the skinned drawing installs for itself are not the
        // form's, and stay out.
        EXPECT_FALSE(Has(text, "OnAdvancedCustomDrawItem"));
        // This needs its own check: "OnCustomDrawItem" is not a substring of
        // "OnAdvancedCustomDrawItem", because "Advanced" stands between "On" and "Custom". With
        // skin drawing on, the tree carries the longer handler and the list the shorter one.
        EXPECT_FALSE(Has(text, "OnCustomDrawItem"));

        auto* back = new TViewsForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing left the stream position at the end, so it must be rewound before the reader
            // can find the form.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        // Each lookup goes by the saved name, and the cast yields null if the component is missing
        // or came back as another class.
        auto* skin = dynamic_cast<TkxSkinData*>(back->FindComponent("Skin"));
        auto* vbar = dynamic_cast<TkxSkinScrollBar*>(back->FindComponent("VBar"));
        auto* hbar = dynamic_cast<TkxSkinScrollBar*>(back->FindComponent("HBar"));
        auto* buttons = dynamic_cast<TkxPngImageList*>(back->FindComponent("Buttons"));
        auto* header = dynamic_cast<TkxSkinHeaderControl*>(back->FindComponent("Header"));
        auto* tree = dynamic_cast<TkxSkinTreeView*>(back->FindComponent("Tree"));
        auto* list = dynamic_cast<TkxSkinListView*>(back->FindComponent("List"));
        // Stops the test before any of these pointers is used, since everything below dereferences
        // them.
        ASSERT_TRUE(skin && vbar && hbar && buttons && header && tree && list);

        // Links are compared by address with the components found on the new form, so a link to
        // any other object fails even if its name matches.
        EXPECT_EQ(header->SkinData(), skin);
        EXPECT_EQ(header->SkinDataName(), "colheader");
        EXPECT_EQ(header->DefaultFont()->Name(), "Arial");
        EXPECT_FALSE(header->UseSkinFont());
        EXPECT_EQ(header->DefaultHeight(), 24);
        // The builder set only DefaultHeight, never Height, so 24 here shows that the default
        // height reached the control's real size.
        EXPECT_EQ(header->Height(), 24);
        EXPECT_EQ(header->Sections()->Count(), 1);
        EXPECT_TRUE(header->OnSkinSectionClick);
        EXPECT_TRUE(header->OnDrawSkinSection);
        // The two checks above only show that some handler is assigned. This one shows it is the
        // form's method, by mapping the binding back to its published name.
        EXPECT_EQ(GetMethodProp(header, "OnDrawSkinSection"), "DrawHeaderSkinSection");

        EXPECT_EQ(tree->SkinData(), skin);
        EXPECT_EQ(tree->SkinDataName(), "dirtree");
        EXPECT_EQ(tree->ItemSkinDataName(), "dirtreeitem");
        EXPECT_EQ(tree->CheckSkinDataName(), "dirtreecheck");
        EXPECT_TRUE(tree->DrawSkin());
        // The setter ran: the skinned drawing is installed again.
        EXPECT_TRUE(tree->OnAdvancedCustomDrawItem);
        EXPECT_EQ(tree->DefaultFont()->Height(), 17);
        EXPECT_EQ(tree->DefaultColor(), clYellow);
        // Without a record the tree shows its default colour once loaded.
        EXPECT_EQ(tree->Color(), clYellow);
        EXPECT_FALSE(tree->UseSkinFont());
        EXPECT_EQ(tree->ButtonImageList(), buttons);
        EXPECT_EQ(tree->ButtonExpandImageIndex(), 3);
        EXPECT_EQ(tree->ButtonNoExpandImageIndex(), 2);
        EXPECT_EQ(tree->VScrollBar(), vbar);
        EXPECT_EQ(tree->HScrollBar(), hbar);
        // The count takes in nested nodes: "Root" and its child "Leaf" give 2.
        EXPECT_EQ(tree->Items()->Count(), 2);
        EXPECT_EQ(GetMethodProp(tree, "OnChange"), "TreeChange");

        EXPECT_EQ(list->SkinData(), skin);
        EXPECT_EQ(list->SkinDataName(), "filelist");
        EXPECT_EQ(list->HeaderSkinDataName(), "fileheader");
        EXPECT_EQ(list->ItemSkinDataName(), "fileitem");
        EXPECT_EQ(list->CheckSkinDataName(), "filecheck");
        EXPECT_TRUE(list->DrawSkin());
        // The list's counterpart of the tree's handler check: the text holds no such event, so it
        // is assigned because DrawSkin was set to true during loading.
        EXPECT_TRUE(list->OnCustomDrawItem);
        EXPECT_TRUE(list->DrawSkinLines());
        EXPECT_EQ(list->DefaultFont()->Name(), "Courier New");
        EXPECT_EQ(list->DefaultColor(), clAqua);
        EXPECT_EQ(list->Color(), clAqua);
        EXPECT_FALSE(list->UseSkinFont());
        EXPECT_EQ(list->VScrollBar(), vbar);
        EXPECT_EQ(list->HScrollBar(), hbar);
        EXPECT_EQ(list->ViewStyle(), vsReport);
        EXPECT_EQ(list->Columns()->Count(), 1);
        EXPECT_EQ(list->Items()->Count(), 1);
        EXPECT_EQ(GetMethodProp(list, "OnDrawHeaderSection"), "DrawListHeaderSection");
        EXPECT_EQ(GetMethodProp(list, "OnDrawSkinSubItem"), "DrawListSubItem");

        // Freed components leave no link behind.
        delete skin;
        // Only the vertical bar is freed. The horizontal one stays alive to show below that
        // clearing links is selective.
        delete vbar;
        delete buttons;
        // The views do not own what they link to, so they must drop the pointer when the target is
        // destroyed. Otherwise they would keep a dangling address and use it at the next paint or
        // on destruction.
        EXPECT_EQ(header->SkinData(), nullptr);
        EXPECT_EQ(tree->SkinData(), nullptr);
        EXPECT_EQ(list->SkinData(), nullptr);
        EXPECT_EQ(tree->VScrollBar(), nullptr);
        EXPECT_EQ(list->VScrollBar(), nullptr);
        EXPECT_EQ(tree->ButtonImageList(), nullptr);
        // The bar that was not freed must still be linked: the removal of one component may clear
        // only the links that point to it.
        EXPECT_EQ(tree->HScrollBar(), hbar);
        // Frees the remaining components too. Those deleted above have already left the form's
        // owned list, so they are not freed twice.
        delete back;
    }
}

// Covers the opposite case to the round trip: views on a plain form with nothing but a parent set,
// to pin down which untouched values are still written and which are left out.
TEST_F(SkinViewsStreaming, TheViewsOwnValuesAreStoredEvenWhenUnchanged) {
    auto* form = new TForm(Application());
    form->SetName("PlainForm");
    (new TkxSkinHeaderControl(form))->SetParent(form);
    (new TkxSkinTreeView(form))->SetParent(form);
    (new TkxSkinListView(form))->SetParent(form);
    const String text = ComponentToText(form);
    delete form;
    SCOPED_TRACE(text);
    // They declare no defaults; the platform's properties keep theirs.
    for (const char* line :
         {"SkinDataName = 'header'", "SkinDataName = 'treeview'", "SkinDataName = 'listview'",
          "HeaderSkinDataName = 'header'", "ItemSkinDataName = 'listbox'", "DrawSkin = False",
          "UseSkinFont = True", "DefaultHeight = 0", "ButtonExpandImageIndex = 1",
          "ButtonNoExpandImageIndex = 0", "DefaultFont.Name = 'Tahoma'"})
        EXPECT_TRUE(Has(text, line)) << line;
    // None of these may appear: platform properties still at their defaults, links that point to
    // nothing and events with no handler. The " = " after SkinData is needed, because the bare
    // word would also match the SkinDataName lines that are expected above.
    for (const char* line : {"ShowButtons", "ViewStyle", "SkinData = ", "VScrollBar", "OnSkinSectionClick"})
        EXPECT_FALSE(Has(text, line)) << line;
}

} // namespace
} // namespace kx::test
