// The sections of the skinned panels, check boxes, groups, labels and
// bevels: each control in its states, once in the skin (left half) and once
// built in (right half, no skin data).
#include "tools/demo/GalleryPanels.h"

#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsExPanel.h"
#include "platform/win/Desktop.h"

namespace kx::demo {
namespace {

// Width of one look's half. Controls that fill it are kHalf - 4 = 192 wide, and BuildBoth starts
// the second half 200 to the right of the first, so 8 pixels stay free between the two looks.
constexpr Integer kHalf = 196;

// What a half builder needs to make one look. A null Skin gives the built-in look. Both halves
// belong to the same form, so Prefix keeps their names apart: "CheckOff" becomes SkinCheckOff and
// BuiltInCheckOff.
struct THalf {
    TGalleryForm* Form;
    TSectionPanel* Panel;
    TkxSkinData* Skin;
    String Prefix;
    TPoint Origin;
};

// Places a control by coordinates relative to the half's origin, so one builder serves both
// halves. The caption follows the name, so the given text is what stays, even an empty one.
template <typename T>
T* Put(const THalf& h, T* control, const String& name, const String& caption, Integer x, Integer y, Integer w,
       Integer ht) {
    control->SetName(h.Prefix + name);
    control->SetCaption(caption);
    control->SetParent(h.Panel);
    control->SetBounds(h.Origin.X + x, h.Origin.Y + y, w, ht);
    control->SetSkinData(h.Skin);
    return control;
}

void BuildPanelHalf(const THalf& h) {
    auto* panel = Put(h, new TkxSkinPanel(h.Form), "CaptionPanel", "Checked caption", 0, 0, kHalf - 4, 58);
    panel->SetCaptionMode(true);
    // The caption band is laid over the skin's frame: the default skins'
    // panel frame is plain, so that panels without a caption show none.
    panel->SetUseSkinSize(false);
    panel->SetCheckedMode(true);
    panel->SetChecked(true);
    // The next control starts at 90, inside the 62 to 122 given here: the layout counts on the
    // rolled-up panel shrinking to its caption, which has 28 pixels before the group box.
    auto* rolled = Put(h, new TkxSkinPanel(h.Form), "RolledPanel", "Rolled up", 0, 62, kHalf - 4, 60);
    rolled->SetCaptionMode(true);
    rolled->SetRollUpMode(true);
    rolled->SetUseSkinSize(false);
    rolled->SetRollUpState(true);
    auto* group = Put(h, new TkxSkinGroupBox(h.Form), "GroupBox", "Group box", 0, 90, kHalf - 4, 50);
    (void)group;
    auto* bar = Put(h, new TkxSkinStatusBar(h.Form), "StatusBar", "", 0, 144, kHalf - 4, 21);
    bar->SetAlign(alNone);
    // Put gave the bar its parent while it still had its own alignment, which can move it; the
    // same bounds are given again now that alNone lets them hold.
    bar->SetBounds(h.Origin.X, h.Origin.Y + 144, kHalf - 4, 21);
    bar->SetSizeGrip(true);
    // Made without Put, because its parent is the bar and its position counts from the bar's
    // corner, not from the half's origin.
    auto* status = new TkxSkinStatusPanel(h.Form);
    status->SetName(h.Prefix + "StatusPanel");
    status->SetParent(bar);
    status->SetBounds(2, 1, 110, 19);
    status->SetCaption("Ready");
    status->SetSkinData(h.Skin);
    // Roll-up panels: one open, one rolled to the side.
    auto* open = Put(h, new TkxSkinExPanel(h.Form), "ExPanel", "Roll-up", 0, 170, 120, 58);
    (void)open;
    auto* side = Put(h, new TkxSkinExPanel(h.Form), "ExPanelRolled", "Side", 126, 170, 60, 58);
    // The kind comes before the state, so that the roll already goes sideways.
    side->SetRollKind(rkRollHorizontal);
    side->SetRollState(true);
}

// Check boxes stand in the left column and radio buttons from 98 on, in rows of 18; the two groups
// fill the width below them.
void BuildCheckHalf(const THalf& h) {
    struct TCase {
        const char* Name;
        const char* Caption;
        TCheckBoxState State;
    } cases[] = {{"CheckOff", "Unchecked", cbUnchecked},
                 {"CheckOn", "Checked", cbChecked},
                 {"CheckGrayed", "Grayed", cbGrayed},
                 {"CheckDisabled", "Disabled", cbChecked}};
    Integer y = 0;
    for (const TCase& k : cases) {
        auto* c = Put(h, new TkxSkinCheckBox(h.Form), k.Name, k.Caption, 0, y, 96, 18);
        c->SetState(k.State);
        // The disabled case is picked by its name. Wrapping it in String compares the text, where
        // two char pointers would compare addresses.
        c->SetEnabled(String(k.Name) != "CheckDisabled");
        y += 18;
    }
    auto* r1 = Put(h, new TkxSkinRadioButton(h.Form), "RadioOn", "Radio on", 98, 0, 96, 18);
    auto* r2 = Put(h, new TkxSkinRadioButton(h.Form), "RadioOff", "Radio off", 98, 18, 96, 18);
    r1->SetGroupIndex(1);
    r2->SetGroupIndex(1);
    r1->SetChecked(true);
    auto* off = Put(h, new TkxSkinRadioButton(h.Form), "RadioDisabled", "Disabled", 98, 36, 96, 18);
    off->SetEnabled(false);
    auto* radios = Put(h, new TkxSkinRadioGroup(h.Form), "RadioGroup", "Radio group", 0, 74, kHalf - 4, 58);
    for (const char* s : {"One", "Two", "Three", "Four"}) radios->Items()->Add(s);
    radios->SetColumns(2);
    // Indexes count from 0, so this chooses "Three"; the items have to be there first.
    radios->SetItemIndex(2);
    auto* checks = Put(h, new TkxSkinCheckGroup(h.Form), "CheckGroup", "Check group", 0, 134, kHalf - 4, 42);
    for (const char* s : {"Red", "Green", "Blue"}) checks->Items()->Add(s);
    checks->SetColumns(3);
    checks->SetCheckedStatus(0, true);
    checks->SetCheckedStatus(2, true);
}

void BuildLabelHalf(const THalf& h) {
    Put(h, new TkxSkinStdLabel(h.Form), "StdLabel", "Standard label", 0, 0, 90, 16);
    auto* off = Put(h, new TkxSkinStdLabel(h.Form), "StdLabelDisabled", "Disabled label", 98, 0, 90, 16);
    off->SetEnabled(false);
    auto* text = Put(h, new TkxSkinTextLabel(h.Form), "TextLabel", "", 0, 20, 90, 40);
    text->Lines()->Add("A text label");
    text->Lines()->Add("on two lines");
    auto* link = Put(h, new TkxSkinButtonLabel(h.Form), "ButtonLabel", "Button label", 98, 20, 90, 20);
    link->SetWebStyle(true);
    auto* hot = Put(h, new TkxSkinButtonLabel(h.Form), "ButtonLabelHot", "Hot label", 98, 40, 90, 20);
    // Sends the message a pointer entering the label would cause, so the hot look shows without a
    // mouse.
    hot->Perform(CM_MOUSEENTER, 0, 0);
    auto* label = Put(h, new TkxSkinLabel(h.Form), "Label", "Windowed label", 0, 64, kHalf - 4, 21);
    label->SetBorderStyle(bvLowered);
    auto* shadow = Put(h, new TkxSkinLabel(h.Form), "ShadowLabel", "Shadow text", 0, 88, kHalf - 4, 24);
    shadow->SetShadowEffect(true);
    shadow->SetBorderStyle(bvFrame);
    const TBevelShape shapes[] = {bsBox, bsFrame, bsTopLine, bsLeftLine};
    Integer x = 0;
    for (TBevelShape s : shapes) {
        // The name ends in the shape's enum value, which differs for each shape in the list. Four
        // steps of 46 leave x at 184, where the divider then goes.
        auto* b = Put(h, new TkxSkinBevel(h.Form), "Bevel" + std::to_string(int(s)), "", x, 118, 40, 30);
        b->SetShape(s);
        b->SetStyle(s == bsFrame ? bsRaised : bsLowered);
        x += 46;
    }
    auto* divider = Put(h, new TkxSkinBevel(h.Form), "BevelDivider", "", x, 118, 10, 30);
    divider->SetDividerMode(true);
}

// Runs one builder twice, changing only skin, prefix and origin. The skin's backdrop ends at
// c.Left + 196, short of the second origin at c.Left + 200, so the built-in half stands on the
// panel's own face.
void BuildBoth(TGalleryForm* form, TSectionPanel* panel, void (*Half)(const THalf&)) {
    const TRect c = panel->ContentRect();
    panel->AddSkinBackdrop(Rect(1, TSectionPanel::kTitleHeight + 1, c.Left + kHalf, panel->Height() - 1));
    Half({form, panel, form->Skin(), "Skin", Point(c.Left, c.Top)});
    Half({form, panel, nullptr, "BuiltIn", Point(c.Left + kHalf + 4, c.Top)});
}

} // namespace

void BuildSkinPanels(TGalleryForm* form, TSectionPanel* panel) { BuildBoth(form, panel, BuildPanelHalf); }
void BuildSkinChecks(TGalleryForm* form, TSectionPanel* panel) { BuildBoth(form, panel, BuildCheckHalf); }
void BuildSkinLabels(TGalleryForm* form, TSectionPanel* panel) { BuildBoth(form, panel, BuildLabelHalf); }

} // namespace kx::demo
