// The skinned popup menu saved in a form file and read back: its items, its
// skin by name and its close event.
#include <gtest/gtest.h>

#include "menus/SkinPopupMenu.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {

// Writes a form with a skinned popup menu, its skin and one item to a binary stream and to text,
// then reads it back into a fresh form and checks that the links were rebuilt. The form class
// publishes its close handler, so the event can be stored as a name and bound again to the new
// form, whose counter shows that the call arrived. The class has to be published and registered
// before anything is streamed. A second test covers the opposite case, in which properties that
// were not set leave no trace in the text.
class TMenuForm : public TForm {
public:
    using TForm::TForm;
    void MenuClosed(TObject*) { ++Closes; }
    int Closes = 0;
};

// The event is set and stored by this string, not by an address, so the name here must match the
// one given to SetMethodProp and the one expected in the text.
KX_PUBLISHED(TMenuForm, Method("MenuClosed", &TMenuForm::MenuClosed));

namespace {

class SkinPopupMenuStreaming : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        RegisterClass<TMenuForm>();
    }
};

bool Has(const String& text, const String& line) {
    return text.find(line) != String::npos;
}

TEST_F(SkinPopupMenuStreaming, ItemsSkinAndCloseEventSurviveBinaryAndTextForms) {
    // The fixture registers the form class alone, so the test first makes sure the menu's class
    // can be found by name.
    ASSERT_NE(GetClass("TkxSkinPopupMenu"), nullptr);
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        String text;
        TMemoryStream binary;
        {
            // The form owns the skin, the menu and the item, so deleting it removes the whole
            // original. What is found after reading can then come from the stream or the text
            // alone.
            auto* form = new TMenuForm(Application());
            form->SetName("MenuForm");
            auto* skin = new TkxSkinData(form);
            skin->SetName("MenuSkin");
            auto* menu = new TkxSkinPopupMenu(form);
            menu->SetName("Context");
            menu->SetSkinData(skin);
            auto* copyItem = new TMenuItem(form);
            copyItem->SetName("CopyItem");
            copyItem->SetCaption("&Copy");
            menu->Items()->Add(copyItem);
            SetMethodProp(menu, "OnMenuClose", form, "MenuClosed");
            text = ComponentToText(form);
            WriteComponent(binary, form);
            delete form;
        }
        SCOPED_TRACE(text);
        // The text is made in both passes, so these lines are checked twice. The binary stream
        // itself is judged by what it restores below.
        for (const char* line : {"object Context: TkxSkinPopupMenu", "SkinData = MenuSkin",
                                 "OnMenuClose = MenuClosed", "Caption = '&Copy'"})
            EXPECT_TRUE(Has(text, line)) << line;

        auto* back = new TMenuForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing leaves the position at the end of the stream, where a read would find
            // nothing.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        auto* menu = dynamic_cast<TkxSkinPopupMenu*>(back->FindComponent("Context"));
        auto* skin = dynamic_cast<TkxSkinData*>(back->FindComponent("MenuSkin"));
        ASSERT_TRUE(menu && skin);
        EXPECT_EQ(menu->SkinData(), skin);
        ASSERT_EQ(menu->Items()->Count(), 1);
        EXPECT_EQ(menu->Items()->Items(0)->Caption(), "&Copy");
        ASSERT_TRUE(menu->OnMenuClose);
        // A count of 1 on the new form shows that the stored name was bound to this instance and
        // not to the deleted one.
        menu->OnMenuClose(menu);
        EXPECT_EQ(back->Closes, 1);
        // The skin is freed while the menu still points to it. The menu must drop the pointer, or
        // it would be left dangling.
        delete skin;
        EXPECT_EQ(menu->SkinData(), nullptr);
        delete back;
    }
}

TEST_F(SkinPopupMenuStreaming, AMenuWithoutSkinOrHandlerStoresNeither) {
    auto* form = new TForm(Application());
    form->SetName("PlainForm");
    (new TkxSkinPopupMenu(form))->SetName("Plain");
    const String text = ComponentToText(form);
    delete form;
    EXPECT_TRUE(Has(text, "object Plain: TkxSkinPopupMenu")) << text;
    // The search covers the text of the whole form, which works because the menu is the one
    // component on it.
    EXPECT_FALSE(Has(text, "SkinData")) << text;
    EXPECT_FALSE(Has(text, "OnMenuClose")) << text;
}

} // namespace
} // namespace kx::test
