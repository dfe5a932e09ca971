// Panels, groups and labels in form files, and skin values that would be
// divisors or indexes out of range.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsExPanel.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

class SkinPanelStreaming : public SkinFixture {};

bool Has(const String& text, const String& line) { return text.find(line) != String::npos; }

TEST_F(SkinPanelStreaming, GroupsKeepTheirItemsButNotTheirButtonsAndAStoredIndexIsClamped) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("GroupsForm");
        auto* g = new TkxSkinRadioGroup(form);
        g->SetName("Radios");
        g->SetParent(form);
        for (const char* s : {"a", "b", "c"}) g->Items()->Add(s);
        g->SetColumns(2);
        g->SetItemIndex(1);
        auto* label = new TkxSkinTextLabel(form);
        label->SetName("Notes");
        label->SetParent(form);
        label->Lines()->Add("one");
        auto* panel = new TkxSkinExPanel(form);
        panel->SetName("Roll");
        panel->SetParent(form);
        panel->SetRollKind(rkRollHorizontal);
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    for (const char* line : {"ItemIndex = 1", "Columns = 2", "'a'", "RollKind = rkRollHorizontal", "'one'"})
        EXPECT_TRUE(Has(text, line)) << line;
    // The inner buttons never reach the form file; defaults stay out.
    EXPECT_FALSE(Has(text, "TkxGroupButton"));
    EXPECT_FALSE(Has(text, "WordWrap = False"));
    // A damaged file whose choice lies past its items chooses the last one.
    String damaged = text;
    const size_t at = damaged.find("ItemIndex = 1");
    damaged.replace(at, 13, "ItemIndex = 7");
    auto* back = new TForm(Application());
    TextToComponent(damaged, back);
    auto* g = dynamic_cast<TkxSkinRadioGroup*>(back->FindComponent("Radios"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ButtonCount(), 3);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_TRUE(g->Buttons(2)->Checked());
    EXPECT_EQ(g->Columns(), 2);
    auto* label = dynamic_cast<TkxSkinTextLabel*>(back->FindComponent("Notes"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Lines()->Count(), 1);
    delete back;
}

TEST_F(SkinPanelStreaming, SkinFaultsDrawNothingOfTheFaultyPart) {
    auto* form = NewForm(Bounds(30, 30, 300, 200));
    auto* sd = NewSkin(form);
    // A borderless nine-part panel whose client part has no size, and one
    // whose background picture does not exist.
    auto* r = AddRecord(sd, "panel", {Rect(0, 0, 20, 20), Point(4, 4), Point(16, 4), Point(4, 16), Point(16, 16),
                                      Rect(4, 4, 4, 4)});
    (void)r;
    auto bg = std::make_unique<TkxDataSkinPanelControl>("bgpanel");
    bg->PictureIndex = 0;
    bg->SkinRect = Rect(0, 0, 20, 20);
    bg->LTPoint = Point(4, 4);
    bg->RTPoint = Point(16, 4);
    bg->LBPoint = Point(4, 16);
    bg->RBPoint = Point(16, 16);
    bg->ClRect = Rect(4, 4, 16, 16);
    bg->BGPictureIndex = 99;
    sd->CtrlList.push_back(std::move(bg));
    // A check record whose marks lie outside the picture.
    auto cr = std::make_unique<TkxDataSkinCheckRadioControl>("checkbox");
    cr->PictureIndex = 0;
    cr->SkinRect = Rect(0, 0, 30, 10);
    cr->CheckImageRect = Rect(25, 25, 45, 45);
    cr->UnCheckImageRect = Rect(-5, -5, 3, 3);
    sd->CtrlList.push_back(std::move(cr));
    auto* p = new TkxSkinPanel(form);
    p->SetParent(form);
    p->SetBounds(10, 10, 60, 40);
    p->SetBorderStyle(bvNone);
    p->SetSkinData(sd);
    auto* q = new TkxSkinPanel(form);
    q->SetParent(form);
    q->SetBounds(80, 10, 60, 40);
    q->SetSkinDataName("bgpanel");
    q->SetSkinData(sd);
    auto* c = new TkxSkinCheckBox(form);
    c->SetParent(form);
    c->SetBounds(10, 60, 100, 20);
    c->SetSkinData(sd);
    c->SetState(cbGrayed);
    PumpUntilIdle();
    c->SetChecked(true);
    PumpUntilIdle();
    // Without its background picture the panel shows its skin frame.
    EXPECT_EQ(SnapshotScreen().ColorAt(30 + 80, 30 + 10), CodedPixel(0, 0));
    EXPECT_EQ(SnapshotScreen().ColorAt(30 + 80 + 59, 30 + 10 + 39), CodedPixel(19, 19));
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

TEST_F(SkinPanelStreaming, StandardLabelPublishesTheLabelsPropertiesButNotTransparent) {
    auto* l = new TkxSkinStdLabel(nullptr);
    EXPECT_TRUE(IsPublishedProp(l, "AutoSize"));
    EXPECT_TRUE(IsPublishedProp(l, "ShowAccelChar"));
    EXPECT_TRUE(IsPublishedProp(l, "EllipsType"));
    EXPECT_FALSE(IsPublishedProp(l, "Transparent"));
    EXPECT_TRUE(l->Transparent());
    delete l;
    TLabel plain(nullptr);
    EXPECT_TRUE(IsPublishedProp(&plain, "Transparent"));
}

} // namespace
} // namespace kx::test
