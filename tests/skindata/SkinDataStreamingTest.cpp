/*
 * Checks that skin components survive being written as form text and read back, and which window
 * messages the reading sends. A form holding a TkxSkinData linked to a TkxResourceStrData is
 * turned into text and deleted, and the text is then read into a new form while a recorder listens
 * on a separate window. The classes must be registered first, since the reader creates the
 * components from the class names in the text.
 */
#include <gtest/gtest.h>

#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "skindata/SkinData.h"

using namespace kx;

namespace {

class SkinDataStreaming : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterClass<TkxSkinData>();
        RegisterClass<TkxResourceStrData>();
    }
    void TearDown() override {
        // The application state is reset while the base fixture is still set up, so this comes
        // before the base TearDown.
        ResetApplication();
        TAppFixture::TearDown();
    }
};

} // namespace

TEST_F(SkinDataStreaming, AFormFileKeepsEveryValueAndTheStoredStringsReplaceTheDefaults) {
    auto* form = new TForm(Application());
    form->SetName("SkinForm");
    auto* strings = new TkxResourceStrData(form);
    strings->SetName("Strings1");
    TStringList mine;
    // The apostrophe is deliberate test data: a quote inside a string has to survive the quoting
    // used by the text format.
    mine.Add("MSG_BTN_OK=D'accord");
    mine.Add("CLOSEBUTTON_HINT=Fermer");
    strings->SetResStrings(&mine);
    strings->SetCharSet(238);
    auto* data = new TkxSkinData(form);
    data->SetName("SkinData1");
    data->SetShowLayeredBorders(false);
    data->SetDlgListViewItemSkinDataName("mylist");
    data->SetResourceStrData(strings);

    String text = ComponentToText(form);
    // SkinnableForm, the tree view name 'listbox' and several others are never set here, so
    // finding them shows that untouched values are written too. The link is written as the name of
    // the other component.
    for (const char* expected : {"object SkinData1: TkxSkinData", "ShowLayeredBorders = False",
                                 "SkinnableForm = True", "DlgTreeViewDrawSkin = True",
                                 "DlgTreeViewItemSkinDataName = 'listbox'", "DlgListViewItemSkinDataName = 'mylist'",
                                 "AnimationForAllWindows = False", "ResourceStrData = Strings1",
                                 "object Strings1: TkxResourceStrData", "CharSet = 238", "ResStrings.Strings"})
        EXPECT_NE(text.find(expected), String::npos) << expected << "\n" << text;
    // The form owns both components, so they go with it; only the text carries their values into
    // the second half of the test.
    delete form;

    auto* watcher = new TForm(Application());
    // The watcher needs a real window handle before the recorder can attach, and both must be in
    // place before the text is read or the notices sent meanwhile would be missed.
    watcher->HandleNeeded();
    test::TMessageRecorder rec(watcher->Handle());
    rec.Only({WM_CHANGERESSTRDATA, WM_CHANGELAYEREDBORDERS, WM_CHANGEFORMSKINNABLE, WM_CHANGEAEROBLUR});
    auto* copy = new TForm(Application());
    TextToComponent(text, copy);
    auto* data2 = dynamic_cast<TkxSkinData*>(copy->FindComponent("SkinData1"));
    auto* strings2 = dynamic_cast<TkxResourceStrData*>(copy->FindComponent("Strings1"));
    // ASSERT stops the test here, because both pointers are dereferenced below.
    ASSERT_NE(data2, nullptr);
    ASSERT_NE(strings2, nullptr);
    EXPECT_FALSE(data2->ShowLayeredBorders());
    EXPECT_EQ(data2->DlgListViewItemSkinDataName(), "mylist");
    EXPECT_EQ(data2->ResourceStrData(), strings2);
    EXPECT_EQ(strings2->CharSet(), 238);
    // Exactly two lines means the stored list replaced the default strings and was not appended to
    // them. That is also why a name outside those two gives an empty string.
    ASSERT_EQ(strings2->ResStrings()->Count(), 2);
    EXPECT_EQ(strings2->GetResStr("MSG_BTN_OK"), "D'accord");
    EXPECT_EQ(strings2->GetResStr("MI_MINCAPTION"), "");
    // Setting the link while reading sends its notice; the border switch does not.
    EXPECT_EQ(rec.Count(WM_CHANGELAYEREDBORDERS), 0u);
    EXPECT_GE(rec.Count(WM_CHANGERESSTRDATA), 1u);

    // Freeing the linked component drops the link.
    delete strings2;
    // The skin data must hear of the deletion and clear its pointer, or it would be left pointing
    // at a freed object.
    EXPECT_EQ(data2->ResourceStrData(), nullptr);
}
