// The MDI tabs bar saved in a form file and read back: its values, its link
// to the main form's skinner and its events.
#include <gtest/gtest.h>

#include "forms/NorvaneMDITabs.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {

// A main form whose published methods the bar's events bind to by name.
class TTabsForm : public TForm {
public:
    using TForm::TForm;
    // The handlers ignore their arguments and only add one to Calls, so the counter tells how many
    // events arrived. The parameter lists still matter: each has to fit the event it is bound to.
    void AddClick(TObject*) { ++Calls; }
    void TabEnter(TkxMDITab*) { ++Calls; }
    void TabLeave(TkxMDITab*) { ++Calls; }
    void TabDown(TMouseButton, TShiftState, TkxMDITab*) { ++Calls; }
    void TabUp(TMouseButton, TShiftState, TkxMDITab*) { ++Calls; }
    void TabDrawParams(TkxMDITab*, TCanvas*) { ++Calls; }
    int Calls = 0;
};

// The quoted names are what the form file stores for an event and what SetMethodProp is given. A
// renamed method needs its string here, its pair in the test and its expected text line changed
// together.
KX_PUBLISHED(TTabsForm, Method("AddClick", &TTabsForm::AddClick), Method("TabEnter", &TTabsForm::TabEnter),
             Method("TabLeave", &TTabsForm::TabLeave), Method("TabDown", &TTabsForm::TabDown),
             Method("TabUp", &TTabsForm::TabUp), Method("TabDrawParams", &TTabsForm::TabDrawParams));

namespace {

class MDITabsBarStreaming : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        RegisterClass<TTabsForm>();
    }
};

// Looks for a piece anywhere in the text, so the indentation of a line and the component it stands
// under play no part.
bool Has(const String& text, const String& line) {
    return text.find(line) != String::npos;
}

TEST_F(MDITabsBarStreaming, ChangedValuesTheSkinnerAndTheEventsSurviveBinaryAndTextForms) {
    // SetUp above registers only the form's class, so this checks that the bar's class is already
    // known by name before anything is streamed.
    ASSERT_NE(GetClass("TkxSkinMDITabsBar"), nullptr);
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        String text;
        TMemoryStream binary;
        {
            // The form is passed as owner to the skin, the skinner and the bar, so deleting it
            // further down frees all of them.
            auto* form = new TTabsForm(Application());
            form->SetName("MainForm");
            auto* skin = new TkxSkinData(form);
            skin->SetName("Skin");
            auto* skinner = new TkxNorvane(form);
            skinner->SetName("Skinner");
            auto* bar = new TkxSkinMDITabsBar(form);
            bar->SetName("Tabs");
            bar->SetParent(form);
            bar->SetSkinData(skin);
            bar->SetNorvane(skinner);
            // Each value from here on is checked twice: as a line of the text and through the
            // getter of the bar read back. A new property belongs in all three places.
            bar->SetShowChildIcon(true);
            bar->SetShowAddButton(true);
            bar->SetDblClickChildMove(true);
            bar->SetShowCloseButtons(true);
            bar->SetTabKind(kxtkButton);
            bar->SetSupportChildMenus(false);
            bar->SetUseSkinSize(false);
            bar->SetUseSkinFont(false);
            bar->SetMoveTabs(false);
            bar->SetDefaultHeight(26);
            bar->DefaultFont()->SetName("Verdana");
            bar->SetDefaultTabWidth(120);
            bar->SetMinTabWidth(40);
            // Only the first element spells out std::pair: the list's type is deduced from it, and
            // the plain braces after it convert to that type.
            for (auto [event, method] : {std::pair{"OnAddButtonClick", "AddClick"},
                                         {"OnTabMouseEnter", "TabEnter"},
                                         {"OnTabMouseLeave", "TabLeave"},
                                         {"OnTabMouseDown", "TabDown"},
                                         {"OnTabMouseUp", "TabUp"},
                                         {"OnTabGetDrawParamsEvent", "TabDrawParams"}})
                SetMethodProp(bar, event, form, method);
            // The text is made in the binary pass too, because the line checks below run in both
            // passes. Both copies have to be taken while the form still exists.
            text = ComponentToText(form);
            WriteComponent(binary, form);
            // The first form is gone before the second is read, so whatever the second one holds
            // can come only from the saved data.
            delete form;
        }
        SCOPED_TRACE(text);
        // A link is written as the name of the component it points to, an event as the name of its
        // method, and the font's name under a dotted path with its string in quotes.
        for (const char* line : {"Norvane = Skinner",
                                 "SkinData = Skin",
                                 "ShowChildIcon = True",
                                 "ShowAddButton = True",
                                 "DblClickChildMove = True",
                                 "ShowCloseButtons = True",
                                 "TabKind = kxtkButton",
                                 "SupportChildMenus = False",
                                 "UseSkinSize = False",
                                 "UseSkinFont = False",
                                 "MoveTabs = False",
                                 "DefaultHeight = 26",
                                 "DefaultFont.Name = 'Verdana'",
                                 "DefaultTabWidth = 120",
                                 "MinTabWidth = 40",
                                 "OnAddButtonClick = AddClick",
                                 "OnTabMouseEnter = TabEnter",
                                 "OnTabMouseLeave = TabLeave",
                                 "OnTabMouseDown = TabDown",
                                 "OnTabMouseUp = TabUp",
                                 "OnTabGetDrawParamsEvent = TabDrawParams"})
            EXPECT_TRUE(Has(text, line)) << line;
        // The list menus belong to the bar and are made again with it.
        EXPECT_FALSE(Has(text, "TkxSkinPopupMenu"));

        // The new form starts without a skin, skinner or bar; reading creates them in it.
        auto* back = new TTabsForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing left the position at the end of the stream, so it has to go back to the
            // start before reading.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        // FindComponent goes by name and the cast checks the class, so a component missing or of
        // the wrong class ends in null and stops the test at the assertion.
        auto* bar = dynamic_cast<TkxSkinMDITabsBar*>(back->FindComponent("Tabs"));
        auto* skinner = dynamic_cast<TkxNorvane*>(back->FindComponent("Skinner"));
        ASSERT_TRUE(bar && skinner);
        EXPECT_EQ(bar->Norvane(), skinner);
        EXPECT_EQ(bar->SkinData(), back->FindComponent("Skin"));
        EXPECT_TRUE(bar->ShowChildIcon());
        EXPECT_TRUE(bar->ShowAddButton());
        EXPECT_TRUE(bar->DblClickChildMove());
        EXPECT_TRUE(bar->ShowCloseButtons());
        EXPECT_EQ(bar->TabKind(), kxtkButton);
        EXPECT_FALSE(bar->SupportChildMenus());
        EXPECT_FALSE(bar->UseSkinSize());
        EXPECT_FALSE(bar->UseSkinFont());
        EXPECT_FALSE(bar->MoveTabs());
        EXPECT_EQ(bar->DefaultHeight(), 26);
        // The test never sets Height itself; the 26 follows from DefaultHeight.
        EXPECT_EQ(bar->Height(), 26);
        EXPECT_EQ(bar->DefaultFont()->Name(), "Verdana");
        EXPECT_EQ(bar->DefaultTabWidth(), 120);
        EXPECT_EQ(bar->MinTabWidth(), 40);
        // The handlers are the new form's methods.
        bar->OnAddButtonClick(bar);
        // The events are called directly, without mouse input, and null tabs will do because the
        // handlers never look at them.
        bar->OnTabMouseEnter(nullptr);
        bar->OnTabMouseLeave(nullptr);
        bar->OnTabMouseDown(mbLeft, {}, nullptr);
        bar->OnTabMouseUp(mbLeft, {}, nullptr);
        bar->OnTabGetDrawParamsEvent(nullptr, nullptr);
        // Six events fired once each make 6, and the count is on the new form, so the names were
        // bound to its methods.
        EXPECT_EQ(back->Calls, 6);
        // The skinner freed leaves no link behind.
        delete skinner;
        EXPECT_EQ(bar->Norvane(), nullptr);
        delete back;
    }
}

} // namespace
} // namespace kx::test
