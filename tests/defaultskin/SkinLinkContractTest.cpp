// What every class that links a skin data component promises: it holds the
// link it is given, drops it when the skin data is freed (and paints on
// without it), re-skins from one skin to another, goes back to its built-in
// look when the link is cleared, and has a built-in look of its own. A new
// skinned class joins the suite with one line in the table below.
//
// Looks are compared with an independent instance of the same class on the
// same spot of a fresh screen: one that never had a skin, or one that only
// ever had the skin in question.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "boxcontrols/SkinScrollBox.h"
#include "boxcontrols/SkinTabs.h"
#include "boxcontrols/SkinBoxCtrls.h"
#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "boxcontrols/kxcalendar.h"
#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"
#include "excontrols/SkinExCtrls.h"
#include "excontrols/kxColorCtrls.h"
#include "excontrols/kxButtonGroup.h"
#include "controls/SkinCtrlsButtonsBar.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsExPanel.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsNotebook.h"
#include "controls/SkinCtrlsPanel.h"
#include "controls/SkinCtrlsRange.h"
#include "controls/SkinCtrlsScrollPanel.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsToolBar.h"
#include "controls/SkinCtrlsViews.h"
#include "excontrols/SkinExCtrls.h"
#include "dialogs/kxDialogs.h"
#include "dialogs/kxMessages.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMDITabs.h"
#include "forms/NorvaneMainMenuBar.h"
#include "forms/NorvaneSkinFrame.h"
#include "hint/SkinHint.h"
#include "menus/SkinMenus.h"
#include "menus/SkinPopupMenu.h"
#include "skindata/DefaultSkin.h"
#include "support/ApplicationFixture.h"

namespace kx::test {
namespace {

// kFormX and kFormY place the form on the screen, kAt places a control inside the form's client.
// The offset of 12 leaves a strip of the form's own colour above and to the left of the control.
constexpr Integer kFormX = 40, kFormY = 40, kAt = 12;
// Long enough for every fade and morph a link change starts.
constexpr uint32_t kSettleMs = 3000;
constexpr TColor kFormColor = RGB(200, 40, 90);

// One instance made for the suite: Root is what the test frees to be rid of
// it, Obj the component that links the skin.
struct TMade {
    // The same object as Obj for a plain control or component. For the frame skinner it is the
    // frame that owns the skinner, so deleting Root takes Obj along and Obj must not be deleted as
    // well.
    TComponent* Root = nullptr;
    // May be null: Look then skips the placing and takes the form with nothing on it.
    TComponent* Obj = nullptr;
};

// One row of the table, with the class hidden behind functions on TComponent. The functions cast
// the pointer back with static_cast, unchecked, so Make, Link, Linked and Place of one case must
// all be about the same class.
struct TLinkCase {
    std::string Name;
    std::function<TMade(TForm*)> Make;
    std::function<void(TComponent*, TkxSkinData*)> Link;
    std::function<TkxSkinData*(TComponent*)> Linked;
    // Puts a control back on its spot, as a skin may have sized it.
    std::function<void(TComponent*)> Place;
    // What a class needs told after a link change to show its new look
    // (nothing for most).
    std::function<void(TComponent*)> Relook = [](TComponent*) {};
    // Whether its built-in look shows on the form, and whether the default
    // skins change it.
    bool ShowsBuiltIn = true;
    // When false, the tests leave out the demand that the skin changes the picture. The
    // comparisons for equal looks still run, and then show that linking and unlinking leave the
    // form's own picture alone.
    bool ShowsSkin = true;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of TLinkCase. Without it a failing case would be shown as a dump of the
// struct's bytes.
void PrintTo(const TLinkCase& c, std::ostream* os) {
    *os << c.Name;
}

// Two looks the same, or where and how much they differ.
::testing::AssertionResult SameLook(const TSnapshot& A, const TSnapshot& B) {
    // Checked before the loop, which takes its bounds from A and reads B at the same coordinates.
    if (A.Width != B.Width || A.Height != B.Height)
        return ::testing::AssertionFailure() << "screens of different sizes";
    // The count goes up for a differing pixel only, because && skips differ++ when the colours
    // match. The value before the increment is 0 just once, so fx and fy keep the first difference
    // in row order. With differences at (5, 2) and (1, 3) the result is 2 pixels, the first at (5,
    // 2).
    size_t differ = 0;
    Integer fx = 0, fy = 0;
    for (Integer y = 0; y < A.Height; ++y)
        for (Integer x = 0; x < A.Width; ++x)
            if (A.Rgb(x, y) != B.Rgb(x, y) && differ++ == 0) {
                fx = x;
                fy = y;
            }
    if (differ == 0) return ::testing::AssertionSuccess();
    // Room for the longest text: 39 characters of fixed words, up to 20 for the count, 11 for each
    // coordinate and 8 for each colour make 97, and the closing zero. A longer text would be cut
    // by snprintf, not written past the end.
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, the first at (%d, %d): %06X != %06X", differ,
                  int(fx), int(fy), unsigned(A.Rgb(fx, fy)), unsigned(B.Rgb(fx, fy)));
    // The result carries its text, so EXPECT_TRUE(SameLook(...)) reports where the looks part. The
    // tests also use it the other way round, with EXPECT_FALSE, to demand that two looks differ.
    return ::testing::AssertionFailure() << text;
}

// Fills the two functions that go through C's own SetSkinData and SkinData. The template is needed
// because the cases treat these as members of each class, not as something reached through
// TComponent.
template <class C> void LinkTo(TLinkCase& c) {
    c.Link = [](TComponent* o, TkxSkinData* sd) { static_cast<C*>(o)->SetSkinData(sd); };
    c.Linked = [](TComponent* o) { return static_cast<C*>(o)->SkinData(); };
}

// A control of class C on the form at (kAt, kAt), W x H, with a caption
// where it has one and what Prepare gives it.
template <class C>
TLinkCase Control(const char* Name, Integer W, Integer H, std::function<void(C*)> Prepare = nullptr) {
    TLinkCase c;
    c.Name = Name;
    // W and H are captured by value, since the case outlives this call. Look calls this again
    // before each picture, so a size that a skin gave the control does not count as a difference.
    c.Place = [W, H](TComponent* o) { static_cast<C*>(o)->SetBounds(kAt, kAt, W, H); };
    // Takes a copy of Place and of Prepare, because c is a local that is gone or moved when a test
    // runs the function. The order matters: Prepare comes after the caption, so it may replace it,
    // as TkxSkinBitLabel does with "12:30" for "Ag", and the bounds come last, so they win over a
    // size set on the way.
    c.Make = [place = c.Place, Prepare](TForm* f) {
        auto* ctl = new C(f);
        ctl->SetParent(f);
        // Decided at compile time for each class: where SetCaption cannot be called with a String,
        // the call is dropped and the class still compiles in the table.
        if constexpr (requires { ctl->SetCaption(String()); }) ctl->SetCaption("Ag");
        // Empty for the rows that pass no function; calling an empty std::function would throw.
        if (Prepare) Prepare(ctl);
        place(ctl);
        return TMade{ctl, ctl};
    };
    LinkTo<C>(c);
    return c;
}

// A component of class C owned by the form.
template <class C> TLinkCase Component(const char* Name, bool Painted) {
    TLinkCase c;
    c.Name = Name;
    c.Make = [](TForm* f) {
        // Owned by the form but given no parent, as these classes need not be controls. Free
        // deletes the object before the form goes, and the owner is told of it in the usual
        // component way.
        auto* o = new C(f);
        return TMade{o, o};
    };
    // Does nothing but has to be set: Look calls Place for any instance that has an Obj, and an
    // empty function would throw there.
    c.Place = [](TComponent*) {};
    // One flag answers both questions. With false the case is still linked, reskinned and freed
    // like the rest, but is not asked to change the picture.
    c.ShowsBuiltIn = c.ShowsSkin = Painted;
    LinkTo<C>(c);
    return c;
}

// The frame skinner, on a frame that fills the form's client.
TLinkCase FrameSkinner() {
    // Keeps the name, Place and link functions that Component made and replaces Make alone, since
    // the skinner needs a frame to work on.
    TLinkCase c = Component<TkxSkinFrame>("TkxSkinFrame", true);
    c.Make = [](TForm* f) {
        auto* frame = new TFrame(f);
        frame->SetParent(f);
        frame->SetBounds(0, 0, 200, 120);
        // The frame is the skinner's owner and goes in as Root. Free therefore deletes the frame,
        // and the skinner with it, while the link functions work on the skinner.
        return TMade{frame, new TkxSkinFrame(frame)};
    };
    return c;
}

// These show a link that was cleared or whose skin was freed only once told
// of the change, as the skin-change walk of their form tells them; the
// others show it by themselves.
template <class C> TLinkCase Told(TLinkCase c) {
    c.Relook = [](TComponent* o) { static_cast<C*>(o)->ChangeSkinData(); };
    return c;
}
// Wraps a row of the table: the case comes in by value, is changed and handed back. ShowsSkin
// stays as it was, so the class must still look different once it has a skin.
TLinkCase BuiltInUnseen(TLinkCase c) {
    c.ShowsBuiltIn = false;
    return c;
}

// GoogleTest calls this while it registers the tests, before a fixture or a form exists. The rows
// must therefore hold functions only and build no control here; Make does that later, inside each
// test. A row's name serves as the test's suffix, so it has to be unique and free of spaces and
// punctuation.
std::vector<TLinkCase> Cases() {
    return {
        Control<TkxSkinButton>("TkxSkinButton", 90, 30),
        Control<TkxSkinSpeedButton>("TkxSkinSpeedButton", 40, 30),
        Control<TkxSkinMenuButton>("TkxSkinMenuButton", 90, 30),
        Control<TkxSkinMenuSpeedButton>("TkxSkinMenuSpeedButton", 60, 30),
        Control<TkxSkinCheckBox>("TkxSkinCheckBox", 110, 24),
        Control<TkxSkinRadioButton>("TkxSkinRadioButton", 110, 24),
        Control<TkxSkinRadioGroup>("TkxSkinRadioGroup", 140, 90),
        Control<TkxSkinCheckGroup>("TkxSkinCheckGroup", 140, 90),
        Control<TkxSkinPanel>("TkxSkinPanel", 140, 90),
        Control<TkxSkinPaintPanel>("TkxSkinPaintPanel", 140, 90),
        Control<TkxSkinGroupBox>("TkxSkinGroupBox", 140, 90),
        Control<TkxSkinStatusBar>("TkxSkinStatusBar", 160, 24),
        Control<TkxSkinExPanel>("TkxSkinExPanel", 140, 90),
        Control<TkxSkinNotebook>("TkxSkinNotebook", 140, 90),
        Control<TkxSkinToolBar>("TkxSkinToolBar", 160, 30),
        Control<TkxSkinButtonsBar>("TkxSkinButtonsBar", 120, 140),
        Control<TkxSkinControlBar>("TkxSkinControlBar", 160, 40),
        Control<TkxSkinCoolBar>("TkxSkinCoolBar", 160, 40),
        Control<TkxSkinStdLabel>("TkxSkinStdLabel", 100, 20),
        Control<TkxSkinTextLabel>("TkxSkinTextLabel", 100, 20,
                                  [](TkxSkinTextLabel* l) { l->Lines()->Add("Ag"); }),
        Control<TkxSkinButtonLabel>("TkxSkinButtonLabel", 100, 24),
        Control<TkxSkinLabel>("TkxSkinLabel", 100, 24),
        Control<TkxSkinStatusPanel>("TkxSkinStatusPanel", 100, 24),
        Control<TkxSkinBevel>("TkxSkinBevel", 100, 40),
        Control<TkxSkinScrollBar>("TkxSkinScrollBar", 140, 18),
        Control<TkxSkinGauge>("TkxSkinGauge", 140, 20),
        Control<TkxSkinTrackBar>("TkxSkinTrackBar", 140, 30),
        Control<TkxSkinSlider>("TkxSkinSlider", 140, 40),
        Control<TkxSkinScrollPanel>("TkxSkinScrollPanel", 140, 60),
        Control<TkxSkinUpDown>("TkxSkinUpDown", 34, 17),
        Control<TkxSkinIntUpDown>("TkxSkinIntUpDown", 40, 22),
        Control<TkxSkinMonthCalendar>("TkxSkinMonthCalendar", 200, 150,
                                      [](TkxSkinMonthCalendar* c) { c->SetDate(EncodeDate(2026, 5, 8)); }),
        // The class library's splitter paints nothing of its own.
        BuiltInUnseen(Control<TkxSkinSplitter>("TkxSkinSplitter", 6, 80)),
        Control<TkxSkinSplitterEx>("TkxSkinSplitterEx", 6, 80),
        Control<TkxSkinHeaderControl>("TkxSkinHeaderControl", 160, 22),
        Control<TkxSkinPageControl>("TkxSkinPageControl", 160, 90,
                                    [](TkxSkinPageControl* p) {
                                        // The sheet gets the page control's owner, which is the
                                        // form, as its own owner. It becomes a page through
                                        // SetPageControl, not through its constructor.
                                        auto* s = new TkxSkinTabSheet(p->Owner());
                                        s->SetPageControl(p);
                                        s->SetCaption("Ag");
                                    }),
        Control<TkxSkinTabControl>("TkxSkinTabControl", 160, 90,
                                   [](TkxSkinTabControl* t) { t->Tabs()->Add("Ag"); t->Tabs()->Add("Bc"); }),
        Control<TkxSkinScrollBox>("TkxSkinScrollBox", 120, 80),
        Control<TkxSkinTreeView>("TkxSkinTreeView", 150, 90),
        Control<TkxSkinListView>("TkxSkinListView", 150, 90),
        Control<TkxSkinRichEdit>("TkxSkinRichEdit", 150, 60, [](TkxSkinRichEdit* r) { r->SetSkinSupport(true); }),
        Control<TkxSkinEdit>("TkxSkinEdit", 120, 22, [](TkxSkinEdit* e) { e->SetText("Ag"); }),
        Control<TkxSkinMemo>("TkxSkinMemo", 120, 60, [](TkxSkinMemo* m) { m->SetText("Ag\r\nline two"); }),
        Control<TkxSkinPasswordEdit>("TkxSkinPasswordEdit", 121, 22, [](TkxSkinPasswordEdit* p) { p->SetText("pw"); }),
        Control<TkxSkinMemo2>("TkxSkinMemo2", 120, 60, [](TkxSkinMemo2* m) { m->SetText("Ag\r\nline two"); }),
        Control<TkxSkinListBox>("TkxSkinListBox", 150, 90,
                                [](TkxSkinListBox* l) {
                                    // Indexes count from 0, so the selected row is "two", with
                                    // unselected rows on both sides of it. One picture thus covers
                                    // both kinds of row.
                                    l->SetCaptionMode(true);
                                    for (const char* s : {"one", "two", "three", "four", "five"}) l->Items()->Add(s);
                                    l->SetItemIndex(1);
                                }),
        Control<TkxSkinComboBox>("TkxSkinComboBox", 140, 22,
                                 [](TkxSkinComboBox* c) {
                                     for (const char* s : {"one", "two", "three"}) c->Items()->Add(s);
                                     c->SetItemIndex(1);
                                 }),
        Control<TkxSkinCheckListBox>("TkxSkinCheckListBox", 150, 90,
                                     [](TkxSkinCheckListBox* l) {
                                         // The checked row is "two" and the selected one "three",
                                         // so the check mark and the selection are compared on
                                         // separate rows.
                                         for (const char* s : {"one", "two", "three", "four"}) l->Items()->Add(s);
                                         l->SetChecked(1, true);
                                         l->SetItemIndex(2);
                                     }),
        Control<TkxSkinCheckComboBox>("TkxSkinCheckComboBox", 140, 22,
                                      [](TkxSkinCheckComboBox* c) {
                                          // Checks the first and the last of the three and leaves
                                          // "two" out, so the box has more than one checked item
                                          // to deal with.
                                          for (const char* s : {"one", "two", "three"}) c->Items()->Add(s);
                                          c->SetChecked(0, true);
                                          c->SetChecked(2, true);
                                      }),
        Control<TkxSkinMRUComboBox>("TkxSkinMRUComboBox", 140, 22,
                                    [](TkxSkinMRUComboBox* c) {
                                        for (const char* s : {"one", "two"}) c->AddMRUItem(s);
                                        c->SetItemIndex(0);
                                    }),
        Control<TkxSkinComboBoxEx>("TkxSkinComboBoxEx", 140, 22,
                                   [](TkxSkinComboBoxEx* c) {
                                       c->ItemsEx()->Add()->SetCaption("one");
                                       c->SetItemIndex(0);
                                   }),
        Control<TkxSkinColorComboBox>("TkxSkinColorComboBox", 140, 22,
                                      [](TkxSkinColorComboBox* c) { c->SetSelected(clRed); }),
        Control<TkxSkinColorListBox>("TkxSkinColorListBox", 150, 90,
                                     [](TkxSkinColorListBox* l) { l->SetSelected(clBlue); }),
        Control<TkxSkinFontComboBox>("TkxSkinFontComboBox", 140, 22),
        Control<TkxSkinFontListBox>("TkxSkinFontListBox", 150, 90),
        Control<TkxSkinFontSizeComboBox>("TkxSkinFontSizeComboBox", 80, 22),
        Control<TkxSkinMainMenuBar>("TkxSkinMainMenuBar", 180, 24),
        Control<TkxSkinMDITabsBar>("TkxSkinMDITabsBar", 180, 26),
        Control<TkxSkinSwitch>("TkxSkinSwitch", 40, 22, [](TkxSkinSwitch* c) { c->SetSkinDataName("switch"); }),
        Control<TkxSkinAnimate>("TkxSkinAnimate", 28, 28, [](TkxSkinAnimate* c) { c->SetSkinDataName("animate"); }),
        Control<TkxSkinFrameGauge>("TkxSkinFrameGauge", 18, 44,
                                   [](TkxSkinFrameGauge* c) { c->SetSkinDataName("framegauge"); }),
        Control<TkxSkinFrameRegulator>("TkxSkinFrameRegulator", 36, 36,
                                       [](TkxSkinFrameRegulator* c) { c->SetSkinDataName("frameregulator"); }),
        Control<TkxSkinDivider>("TkxSkinDivider", 20, 50),
        Control<TkxSkinBitLabel>("TkxSkinBitLabel", 100, 22, [](TkxSkinBitLabel* l) { l->SetCaption("12:30"); }),
        Control<TkxSkinShadowLabel>("TkxSkinShadowLabel", 80, 30),
        Control<TkxSkinVistaGlowLabel>("TkxSkinVistaGlowLabel", 80, 40),
        Control<TkxSkinWaveLabel>("TkxSkinWaveLabel", 120, 40),
        Control<TkxSkinLinkLabel>("TkxSkinLinkLabel", 80, 20),
        Control<TkxSkinButtonEx>("TkxSkinButtonEx", 100, 50),
        Control<TkxSkinXFormButton>("TkxSkinXFormButton", 90, 30,
                                    [](TkxSkinXFormButton* b) { b->SetSkinDataName("resizebutton"); }),
        Control<TkxSkinAnimateGauge>("TkxSkinAnimateGauge", 140, 20,
                                     [](TkxSkinAnimateGauge* g) {
                                         g->SetProgressText("Ag");
                                         g->SetShowProgressText(true);
                                     }),
        Control<TkxSkinGraphicButton>("TkxSkinGraphicButton", 65, 24),
        Control<TkxSkinGradientStyleButton>("TkxSkinGradientStyleButton", 65, 24),
        Control<TkxSkinBrushStyleButton>("TkxSkinBrushStyleButton", 65, 24),
        Control<TkxSkinPenStyleButton>("TkxSkinPenStyleButton", 65, 24),
        Control<TkxSkinPenWidthButton>("TkxSkinPenWidthButton", 65, 24),
        Control<TkxSkinShadowStyleButton>("TkxSkinShadowStyleButton", 65, 24),
        Control<TkxSkinColorButton>("TkxSkinColorButton", 40, 24, [](TkxSkinColorButton* b) { b->SetColorValue(clRed); }),
        Control<TkxSkinBrushColorButton>("TkxSkinBrushColorButton", 40, 24),
        Control<TkxSkinTextColorButton>("TkxSkinTextColorButton", 40, 24, [](TkxSkinTextColorButton* b) { b->InitColors(); }),
        Component<TkxSkinPopupMenu>("TkxSkinPopupMenu", false),
        Component<TkxSkinImagesMenu>("TkxSkinImagesMenu", false),
        Component<TkxSkinHint>("TkxSkinHint", false),
        Component<TkxSkinMainMenu>("TkxSkinMainMenu", false),
        Component<TkxNorvane>("TkxNorvane", true),
        Component<TkxSkinMessage>("TkxSkinMessage", false),
        Component<TkxSkinInputDialog>("TkxSkinInputDialog", false),
        Component<TkxSkinProgressDialog>("TkxSkinProgressDialog", false),
        Component<TkxSkinFindDialog>("TkxSkinFindDialog", false),
        Component<TkxSkinReplaceDialog>("TkxSkinReplaceDialog", false),
        Component<TkxSkinFontDialog>("TkxSkinFontDialog", false),
        FrameSkinner(),
        Control<TkxSkinColorGrid>("TkxSkinColorGrid", 167, 195, [](TkxSkinColorGrid* g) { g->SetColorValue(clRed); }),
        Control<TkxSkinCustomColorGrid>("TkxSkinCustomColorGrid", 167, 68,
                                        [](TkxSkinCustomColorGrid* g) { g->AddColor(RGB(0, 128, 255)); }),
        Component<TkxSkinColorDialog>("TkxSkinColorDialog", false),
        Control<TkxSkinSpinEdit>("TkxSkinSpinEdit", 120, 22, [](TkxSkinSpinEdit* s) { s->SetValue(42); }),
        Control<TkxSkinNumericEdit>("TkxSkinNumericEdit", 120, 22, [](TkxSkinNumericEdit* e) { e->SetValue(42); }),
        Control<TkxSkinTrackEdit>("TkxSkinTrackEdit", 120, 22, [](TkxSkinTrackEdit* e) { e->SetValue(42); }),
        Control<TkxSkinDateEdit>("TkxSkinDateEdit", 120, 22,
                                 [](TkxSkinDateEdit* e) { e->SetDate(EncodeDate(2026, 5, 8)); }),
        Control<TkxSkinTimeEdit>("TkxSkinTimeEdit", 120, 22, [](TkxSkinTimeEdit* e) { e->SetText("12:34:56"); }),
        Control<TkxSkinOfficeListBox>("TkxSkinOfficeListBox", 150, 90, [](TkxSkinOfficeListBox* l) { l->Items()->Add()->SetHeader(true), l->Items()->Add()->SetCaption("Ag"), l->SetItemIndex(1); }),
        Control<TkxSkinToolBarEx>("TkxSkinToolBarEx", 200, 50),
        Component<TkxSkinMenuEx>("TkxSkinMenuEx", false),
        Control<TkxSkinButtonGroup>("TkxSkinButtonGroup", 100, 60, [](TkxSkinButtonGroup* g) { g->Items()->Add()->SetCaption("Ag"); }),
        Control<TkxSkinCategoryButtons>("TkxSkinCategoryButtons", 120, 100, [](TkxSkinCategoryButtons* b) { b->Categories()->Add()->Items()->Add()->SetCaption("Ag"); }),
        Control<TkxSkinOfficeComboBox>("TkxSkinOfficeComboBox", 140, 41, [](TkxSkinOfficeComboBox* c) { c->Items()->Add()->SetTitle("Ag"), c->Items()->Add()->SetCaption("Ag"), c->SetItemIndex(0); }),
        Control<TkxSkinHorzListBox>("TkxSkinHorzListBox", 200, 80, [](TkxSkinHorzListBox* l) { for (const char* s : {"Ag", "Bg", "Cg", "Dg"}) l->Items()->Add()->SetCaption(s); l->SetItemIndex(0); }),
        Control<TkxSkinGridView>("TkxSkinGridView", 150, 100, [](TkxSkinGridView* g) { g->Items()->Add()->SetHeader(true), g->Items()->Add()->SetCaption("Ag"), g->Items()->Add()->SetCaption("Bg"), g->SetItemIndex(1); }),
        Control<TkxSkinLinkBar>("TkxSkinLinkBar", 150, 90, [](TkxSkinLinkBar* b) { b->SetHoldSelectedItem(true), b->Items()->Add()->SetHeader(true), b->Items()->Add()->SetCaption("Ag"), b->SetItemIndex(1); }),
        Component<TkxSkinTextDialog>("TkxSkinTextDialog", false),
        Component<TkxSkinPasswordDialog>("TkxSkinPasswordDialog", false),
        Component<TkxSkinConfirmDialog>("TkxSkinConfirmDialog", false),
        Component<TkxSkinSelectValueDialog>("TkxSkinSelectValueDialog", false),
    };
}

class SkinLinkContract : public ApplicationFixture, public ::testing::WithParamInterface<TLinkCase> {
protected:
    // Runs anew for each test, so a test may delete a skin without harm to the next. Both skins
    // are loaded but linked to nothing, the form included; an instance fresh from Make is meant to
    // have no skin until Link gives it one.
    void SetUp() override {
        ApplicationFixture::SetUp();
        Form = new TForm(Application());
        // Wide enough for either skin's least size: a skin that widens the
        // form would leave it wider than its built-in look was taken at.
        Form->SetBounds(kFormX, kFormY, 300, 200);
        // Unlike any face of the built-in looks, so that each shows.
        Form->SetColor(kFormColor);
        // The looks are taken from the screen, so the form has to be visible and its first
        // messages handled before an instance is made on it.
        Form->Show();
        PumpUntilIdle();
        Light = new TkxSkinData(Application());
        LoadDefaultSkin(Light);
        Dark = new TkxSkinData(Application());
        LoadDarkSkin(Dark);
    }

    // Pumps after making the instance, so that messages posted by its creation are handled before
    // a test links or frees it.
    TMade Make() {
        TMade m = GetParam().Make(Form);
        PumpUntilIdle();
        return m;
    }
    // A null sd clears the link. Relook comes after the link is set, because it shows the state
    // the instance has then, and the pump comes last to deliver what both have posted.
    void Link(const TMade& m, TkxSkinData* sd) {
        GetParam().Link(m.Obj, sd);
        GetParam().Relook(m.Obj);
        PumpUntilIdle();
    }
    TkxSkinData* Linked(const TMade& m) const { return GetParam().Linked(m.Obj); }
    // The screen once everything the last change started has settled, with
    // the instance on its spot and painted afresh.
    TSnapshot Look(const TMade& m) {
        // The spot is restored before the repaint is asked for, so the picture shows the control
        // at its case's size and not at one a skin chose.
        if (m.Obj) GetParam().Place(m.Obj);
        Form->Invalidate();
        // Reaches what the call above need not: with RDW_ALLCHILDREN the child windows and with
        // RDW_FRAME the borders are repainted too. Null for the rectangle and the region means the
        // whole window. Nothing is painted yet, as RDW_UPDATENOW is not given; the pump that
        // follows does it.
        RedrawWindow(Form->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
        PumpUntilIdle();
        // Moves time on by 3000 ms so that running fades reach their end. The second pump is
        // needed for the repaints they ask for; without it the picture could show a step in the
        // middle.
        Advance(kSettleMs);
        PumpUntilIdle();
        return SnapshotScreen();
    }
    static void Free(const TMade& m) {
        // Takes Obj along, either as the same object or as one owned by Root. The caller's copy of
        // m points to freed memory from here on and must not be passed to Look or Link again.
        delete m.Root;
        PumpUntilIdle();
    }
    // The look of an instance that only ever had Skin (none: the built-in look).
    TSnapshot LookWithOnly(TkxSkinData* Skin) {
        // Makes, pictures and frees its own instance before it returns. All instances stand on the
        // same spot of one form, so a test must call this before it makes the instance it
        // compares, or the two would cover each other.
        const TMade m = Make();
        // With no skin, Link is not called at all. That keeps the built-in look that of an
        // instance never linked, which is what a cleared link, set through Link with null, is
        // later held against.
        if (Skin) Link(m, Skin);
        TSnapshot look = Look(m);
        Free(m);
        return look;
    }

    TForm* Form = nullptr;
    // A test that deletes one of the skins sets its pointer to null at once. Application() owns
    // both, so the fixture has no delete for those that are left.
    TkxSkinData* Light = nullptr;
    TkxSkinData* Dark = nullptr;
};

TEST_P(SkinLinkContract, WithoutASkinItHasABuiltInLookOfItsOwn) {
    // Taken before the instance exists and used twice: the built-in look has to differ from it,
    // and the form has to match it again after Free.
    const TSnapshot bare = Look(TMade{nullptr, nullptr});
    const TMade m = Make();
    EXPECT_EQ(Linked(m), nullptr);
    const TSnapshot builtIn = Look(m);
    // A class that paints nothing without a skin skips this check but is still asked for an empty
    // link and for leaving no trace.
    if (GetParam().ShowsBuiltIn) {
        EXPECT_FALSE(SameLook(builtIn, bare)) << "nothing of it shows";
    }
    Free(m);
    // Freed, it leaves the form as it found it.
    EXPECT_TRUE(SameLook(Look(TMade{nullptr, nullptr}), bare));
}

TEST_P(SkinLinkContract, FreeingTheSkinDropsTheLinkAndItPaintsOnInItsBuiltInLook) {
    // Has to come before Make, as it puts its own instance on the same spot.
    const TSnapshot builtIn = LookWithOnly(nullptr);
    const TMade m = Make();
    Link(m, Dark);
    EXPECT_EQ(Linked(m), Dark);
    // Guards the comparison further down: a class that ignored the skin would keep its built-in
    // look throughout and pass that one for the wrong reason.
    if (GetParam().ShowsSkin) {
        EXPECT_FALSE(SameLook(Look(m), builtIn)) << "the skin does not show";
    }
    // The skin goes while the instance is still linked to it, which is the case under test. The
    // instance has to be told during the delete.
    delete Dark;
    Dark = nullptr;
    // Asked straight after the delete, with no pump between, so a link that is dropped by a posted
    // message would fail here.
    EXPECT_EQ(Linked(m), nullptr);
    // Called by hand because the link was not changed through Link, which would have done it.
    GetParam().Relook(m.Obj);
    EXPECT_TRUE(SameLook(Look(m), builtIn));
    // And it takes a skin again.
    Link(m, Light);
    EXPECT_EQ(Linked(m), Light);
}

TEST_P(SkinLinkContract, FreedBeforeItsSkinItLeavesTheSkinWhole) {
    // The reverse order of the test above: here the instance goes first and the skin outlives it.
    // There is no EXPECT, so the test passes by getting through the message and the delete that
    // follow.
    const TMade m = Make();
    Link(m, Light);
    Free(m);
    // The skin still tells its users of a change: none of them is a freed one.
    Light->SendSkinDataMessage(WM_CHANGESKINDATA);
    PumpUntilIdle();
    // A second pass over the skin's users, as a delete has to make them drop their links. An
    // instance that had left its pointer behind would be reached here.
    delete Light;
    Light = nullptr;
    PumpUntilIdle();
}

TEST_P(SkinLinkContract, ReskinnedItLooksAsIfItHadOnlyTheNewSkin) {
    // Each skin's reference comes from an instance that had no other skin before, so traces of an
    // earlier one cannot be in it.
    const TSnapshot darkOnly = LookWithOnly(Dark);
    const TSnapshot lightOnly = LookWithOnly(Light);
    // Were the two skins alike for this class, the comparisons below could not tell a reskinned
    // instance from one stuck on its old skin.
    if (GetParam().ShowsSkin) {
        EXPECT_FALSE(SameLook(darkOnly, lightOnly)) << "the two skins look alike";
    }
    const TMade m = Make();
    // The links go light, dark, light, so both directions of change are tried on one instance. No
    // picture is taken between the first two, so the dark skin arrives right after the light one.
    Link(m, Light);
    Link(m, Dark);
    EXPECT_EQ(Linked(m), Dark);
    EXPECT_TRUE(SameLook(Look(m), darkOnly));
    Link(m, Light);
    EXPECT_EQ(Linked(m), Light);
    EXPECT_TRUE(SameLook(Look(m), lightOnly));
}

TEST_P(SkinLinkContract, ClearingTheLinkGivesTheBuiltInLook) {
    const TSnapshot builtIn = LookWithOnly(nullptr);
    const TMade m = Make();
    Link(m, Dark);
    // The skin is still alive at this point, unlike in the test that frees it: the instance must
    // go back to its built-in look through SetSkinData(nullptr) alone.
    Link(m, nullptr);
    EXPECT_EQ(Linked(m), nullptr);
    EXPECT_TRUE(SameLook(Look(m), builtIn));
    // The skin it let go of no longer reaches it.
    delete Dark;
    // The same comparison is made again after the delete, so a repaint or a change set off by the
    // freed skin would show as differing pixels.
    Dark = nullptr;
    EXPECT_TRUE(SameLook(Look(m), builtIn));
}

// Each row of Cases() runs through the five tests above, so one more row adds five tests. The
// lambda names them after the class, which lets a filter pick out a single one.
INSTANTIATE_TEST_SUITE_P(EverySkinnedClass, SkinLinkContract, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TLinkCase>& i) { return i.param.Name; });

} // namespace
} // namespace kx::test
