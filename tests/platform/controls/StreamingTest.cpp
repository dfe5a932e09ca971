/*
 * Writes a tree of components out as text, reads it into a fresh form and checks that properties,
 * nesting, references between components and event bindings come back. Both tests take the same
 * path: build a form, call ComponentToText, delete the form, then call TextToComponent on a second
 * one, so what that one holds can only have come from the text. Classes and methods are found by
 * name, which is why SetUp registers two classes and the KX_PUBLISHED tables name members. Loaded
 * components are new objects, looked up by the names given at the start.
 */
#include "ControlsTestSupport.h"

#include <string>
#include <vector>

#include "platform/classes/TextForm.h"
#include "platform/controls/ExtCtrls.h"

namespace kx::test {
namespace {

class TTestPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
};

KX_PUBLISHED(TTestPanel, Prop("Color", &TTestPanel::Color, &TTestPanel::SetColor).NoDefault());

// A form whose published methods the dock events bind to by name.
class TDockForm : public TForm {
public:
    using TForm::TForm;
    // Filled on the form whose methods are bound, so the log also tells which form instance an
    // event reached.
    std::vector<String> Calls;
    void PanelStartDock(TObject*, TDragDockObject*& DragObject) {
        Calls.push_back("start");
        DragObject = nullptr;
    }
    // Leaves a mark for a null target: X = 3, Y = 4 and no target log "end 3,4 nil".
    void PanelEndDock(TObject*, TObject* Target, Integer X, Integer Y) {
        Calls.push_back("end " + std::to_string(X) + "," + std::to_string(Y) + (Target ? "" : " nil"));
    }
};

// These strings are what SetMethodProp looks up and what the form text carries, so they must stay
// in step with the names used in the tests.
KX_PUBLISHED(TDockForm, Method("PanelStartDock", &TDockForm::PanelStartDock),
             Method("PanelEndDock", &TDockForm::PanelEndDock));

class Streaming : public ControlsFixture {
protected:
    void SetUp() override {
        // The fixture's own set-up runs before the classes are registered.
        ControlsFixture::SetUp();
        RegisterClass<TTestPanel>();
        RegisterClass<TDockForm>();
    }
};

// Docking is not done by the platform; the dock events are kept and go
// through the form file like every other event.
TEST_F(Streaming, TheDockEventsAreKeptAndGoThroughTheFormFile) {
    auto* form = new TDockForm(Application());
    form->SetName("DockForm");
    auto* panel = new TTestPanel(form);
    panel->SetName("Docked");
    panel->SetParent(form);
    // Gets no events, to show what the text and the loaded panel look like without them.
    auto* plain = new TTestPanel(form);
    plain->SetName("Plain");
    plain->SetParent(form);
    EXPECT_FALSE(static_cast<bool>(panel->OnStartDock));
    EXPECT_FALSE(static_cast<bool>(panel->OnEndDock));
    SetMethodProp(panel, "OnStartDock", form, "PanelStartDock");
    SetMethodProp(panel, "OnEndDock", form, "PanelEndDock");
    // Another signature does not bind.
    EXPECT_THROW(SetMethodProp(plain, "OnStartDock", form, "PanelEndDock"), EPropertyError);
    const String text = ComponentToText(form);
    // The text is a string of its own and outlives the form. With the first form gone, the loaded
    // events have to bind to methods of the second one.
    delete form;
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("OnStartDock = PanelStartDock"), String::npos);
    EXPECT_NE(text.find("OnEndDock = PanelEndDock"), String::npos);
    // Unset events stay out of the file.
    const size_t plainAt = text.find("object Plain");
    ASSERT_NE(plainAt, String::npos);
    // The search runs from Plain to the end of the text, so it relies on Plain being the last
    // object written: the names DockForm and Docked contain "Dock" too.
    EXPECT_EQ(text.find("Dock", plainAt), String::npos);

    auto* back = new TDockForm(Application());
    ASSERT_NO_THROW(TextToComponent(text, back));
    auto* loaded = dynamic_cast<TTestPanel*>(back->FindComponent("Docked"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetMethodProp(loaded, "OnStartDock"), "PanelStartDock");
    EXPECT_EQ(GetMethodProp(loaded, "OnEndDock"), "PanelEndDock");
    ASSERT_TRUE(static_cast<bool>(loaded->OnStartDock));
    ASSERT_TRUE(static_cast<bool>(loaded->OnEndDock));
    TDragDockObject* object = nullptr;
    loaded->OnStartDock(loaded, object);
    loaded->OnEndDock(loaded, nullptr, 3, 4);
    // The entries are in the log of the new form, so the names in the text were resolved against
    // the form being loaded.
    EXPECT_EQ(back->Calls, (std::vector<String>{"start", "end 3,4 nil"}));
    auto* loadedPlain = dynamic_cast<TTestPanel*>(back->FindComponent("Plain"));
    ASSERT_NE(loadedPlain, nullptr);
    EXPECT_FALSE(static_cast<bool>(loadedPlain->OnStartDock));
    EXPECT_FALSE(static_cast<bool>(loadedPlain->OnEndDock));
    delete back;
}

TEST_F(Streaming, AFormWithControlsMenusActionsAndTimersRoundTripsThroughItsTextForm) {
    auto* form = new TForm(Application());
    form->SetName("EditorForm");
    form->SetCaption("Editor");
    form->SetBounds(10, 20, 300, 200);
    form->SetBorderStyle(bsDialog);
    form->SetKeyPreview(true);

    auto* list = new TActionList(form);
    list->SetName("Actions");
    auto* save = new TAction(form);
    save->SetName("SaveAction");
    // The list is a reference beside the ownership: the form owns both the action and the list,
    // and the text has to carry the link by itself.
    save->SetActionList(list);
    save->SetCaption("&Save");
    save->SetShortCut(TextToShortCut("Ctrl+S"));

    auto* menu = new TMainMenu(form);
    menu->SetName("MainMenu");
    auto* file = new TMenuItem(form);
    file->SetName("FileItem");
    file->SetCaption("&File");
    auto* saveItem = new TMenuItem(form);
    saveItem->SetName("SaveItem");
    // No caption or short cut is set on this item. Both come from the action, so the checks on the
    // copy show that the link works again after loading.
    saveItem->SetAction(save);
    auto* wrap = new TMenuItem(form);
    wrap->SetName("WrapItem");
    wrap->SetCaption("&Wrap");
    wrap->SetChecked(true);
    wrap->SetRadioItem(true);
    wrap->SetGroupIndex(3);
    menu->Items()->Add(file);
    file->Add({saveItem, wrap});
    form->SetMenu(menu);

    auto* timer = new TTimer(form);
    timer->SetName("Ticker");
    timer->SetInterval(250);
    timer->SetEnabled(false);

    auto* panel = new TTestPanel(form);
    panel->SetName("TopPanel");
    panel->SetParent(form);
    panel->SetBounds(0, 0, 300, 40);
    panel->SetAlign(alTop);
    panel->SetColor(RGB(10, 20, 30));
    panel->SetHint("Tools");
    panel->SetTabStop(true);
    panel->SetAnchors({akLeft, akTop, akRight});

    String text = ComponentToText(form);
    EXPECT_NE(text.find("object EditorForm: TForm"), String::npos) << text;
    EXPECT_NE(text.find("object SaveAction: TAction"), String::npos) << text;
    EXPECT_NE(text.find("object TopPanel: TTestPanel"), String::npos) << text;
    // The short cut is written as one number: 16467 is 16384 for Ctrl plus 83, the code of the
    // letter S.
    EXPECT_NE(text.find("ShortCut = 16467"), String::npos) << text;

    delete form;
    auto* copy = new TForm(Application());
    TextToComponent(text, copy);
    EXPECT_EQ(copy->Name(), "EditorForm");
    EXPECT_EQ(copy->Caption(), "Editor");
    EXPECT_EQ(copy->BorderStyle(), bsDialog);
    EXPECT_TRUE(copy->KeyPreview());
    // Bounds takes a width and a height, so the expected rectangle ends at 310, 220.
    EXPECT_EQ(copy->BoundsRect(), Bounds(10, 20, 300, 200));

    auto* menu2 = dynamic_cast<TMainMenu*>(copy->FindComponent("MainMenu"));
    ASSERT_NE(menu2, nullptr);
    EXPECT_EQ(copy->Menu(), menu2);
    ASSERT_EQ(menu2->Items()->Count(), 1);
    TMenuItem* file2 = menu2->Items()->Items(0);
    EXPECT_EQ(file2->Caption(), "&File");
    ASSERT_EQ(file2->Count(), 2);
    TMenuItem* save2 = file2->Items(0);
    TMenuItem* wrap2 = file2->Items(1);
    EXPECT_EQ(wrap2->Caption(), "&Wrap");
    EXPECT_TRUE(wrap2->Checked());
    EXPECT_TRUE(wrap2->RadioItem());
    EXPECT_EQ(wrap2->GroupIndex(), 3);
    auto* action2 = dynamic_cast<TAction*>(copy->FindComponent("SaveAction"));
    ASSERT_NE(action2, nullptr);
    // Compared by address: the item must point to the action of its own form, not merely to an
    // equal one.
    EXPECT_EQ(save2->Action(), action2);
    EXPECT_EQ(save2->Caption(), "&Save");
    EXPECT_EQ(save2->ShortCut(), TextToShortCut("Ctrl+S"));
    EXPECT_EQ(action2->ActionList(), copy->FindComponent("Actions"));

    auto* timer2 = dynamic_cast<TTimer*>(copy->FindComponent("Ticker"));
    ASSERT_NE(timer2, nullptr);
    EXPECT_EQ(timer2->Interval(), 250u);
    EXPECT_FALSE(timer2->Enabled());

    auto* panel2 = dynamic_cast<TTestPanel*>(copy->FindComponent("TopPanel"));
    ASSERT_NE(panel2, nullptr);
    EXPECT_EQ(panel2->Parent(), copy);
    EXPECT_EQ(panel2->Align(), alTop);
    EXPECT_EQ(panel2->Color(), RGB(10, 20, 30));
    EXPECT_EQ(panel2->Hint(), "Tools");
    EXPECT_TRUE(panel2->TabStop());
    EXPECT_EQ(panel2->Anchors(), (TAnchors{akLeft, akTop, akRight}));

    // Shown, the loaded form behaves: the panel is aligned, the short cut runs.
    int saves = 0;
    action2->OnExecute = [&](TObject*) { ++saves; };
    copy->SetBorderStyle(bsNone);
    copy->Show();
    PumpUntilIdle();
    // Aligned to the top, the panel takes the form's client width in place of the 300 it was saved
    // with and keeps its height of 40.
    EXPECT_EQ(panel2->BoundsRect(), TRect(0, 0, copy->ClientWidth(), 40));
    KeyDown(VK_CONTROL);
    KeyDown('S');
    KeyUp('S');
    KeyUp(VK_CONTROL);
    // Ctrl is down while S is pressed, and the releases must not run the action a second time.
    EXPECT_EQ(saves, 1);
}

} // namespace
} // namespace kx::test
