// Check boxes, radio buttons and their groups through the input pipeline:
// states, OnClick rules, groups by GroupIndex, the built-in and skinned
// marks, and the groups' column layout.
#include <cmath>

#include "SkinTestSupport.h"
#include "controls/SkinCtrlsCheckBox.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;
constexpr TColor kBack = RGB(240, 240, 240);

class SkinCheck : public SkinFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 420, 320), kBack);
    }
    template <class C = TkxSkinCheckBox>
    C* New(Integer y, int* clicks = nullptr, TWinControl* parent = nullptr) {
        auto* c = new C(Form);
        c->SetParent(parent ? parent : Form);
        c->SetBounds(10, y, 150, 25);
        c->SetCaption("Option");
        if (clicks) c->OnClick = [clicks](TObject*) { ++*clicks; };
        PumpUntilIdle();
        return c;
    }
    void ClickOn(TControl* c, Integer x = 8, Integer y = 12) {
        const TPoint p = c->ClientToScreen({x, y});
        Click(p.X, p.Y);
    }
    static COLORREF At(TControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen({x, y});
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

TEST_F(SkinCheck, CheckBoxStateMachineAndClickRules) {
    int clicks = 0;
    auto* c = New(10, &clicks);
    ClickOn(c);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(c->State(), cbChecked);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(c->Focused()); // a click takes the focus
    ClickOn(c);
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(clicks, 2);
    // AllowGrayed cycles unchecked, grayed, checked, unchecked.
    c->SetAllowGrayed(true);
    ClickOn(c);
    EXPECT_EQ(c->State(), cbGrayed);
    EXPECT_FALSE(c->Checked());
    ClickOn(c);
    EXPECT_EQ(c->State(), cbChecked);
    ClickOn(c);
    EXPECT_EQ(c->State(), cbUnchecked);
    EXPECT_EQ(clicks, 5);
    // Checked := False while grayed keeps grayed and still clicks.
    c->SetState(cbGrayed);
    clicks = 0;
    c->SetChecked(false);
    EXPECT_EQ(c->State(), cbGrayed);
    EXPECT_EQ(clicks, 1);
    // The space key while focused.
    c->SetState(cbUnchecked);
    KeyDown(VK_SPACE);
    KeyUp(VK_SPACE);
    EXPECT_TRUE(c->Checked());
    // A press inside, drag outside, release outside: no toggle; back inside: toggles.
    clicks = 0;
    const TPoint in = c->ClientToScreen({8, 12});
    Move(in.X, in.Y);
    Press();
    Move(in.X + 300, in.Y + 100);
    Release();
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(clicks, 0);
    Move(in.X, in.Y);
    Press();
    Move(in.X + 300, in.Y);
    Move(in.X, in.Y);
    Release();
    EXPECT_FALSE(c->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(SkinCheck, RadioButtonClicksOnlyWhenCheckedAndCanFocusedOffIgnoresKeys) {
    int clicks = 0;
    auto* r = New<TkxSkinRadioButton>(10, &clicks);
    EXPECT_EQ(r->GroupIndex(), 0);
    EXPECT_EQ(r->SkinDataName(), "radiobox");
    ClickOn(r);
    EXPECT_TRUE(r->Checked());
    EXPECT_EQ(clicks, 1);
    ClickOn(r); // a checked radio button stays and fires nothing
    EXPECT_TRUE(r->Checked());
    EXPECT_EQ(clicks, 1);
    r->SetChecked(false);
    EXPECT_EQ(clicks, 1);
    r->SetChecked(true);
    r->SetChecked(true); // fires also when it was already checked
    EXPECT_EQ(clicks, 3);

    int other = 0;
    auto* c = New(50, &other);
    c->SetCanFocused(false);
    EXPECT_FALSE(c->TabStop());
    c->SetCaption("&Key");
    ClickOn(c);
    EXPECT_TRUE(c->Checked());
    EXPECT_FALSE(c->Focused());
    KeyDown(VK_MENU);
    KeyDown('K');
    KeyUp('K');
    KeyUp(VK_MENU);
    EXPECT_TRUE(c->Checked());
    c->SetCanFocused(true);
    KeyDown(VK_MENU);
    KeyDown('K');
    KeyUp('K');
    KeyUp(VK_MENU);
    EXPECT_FALSE(c->Checked());
    EXPECT_TRUE(c->Focused());
}

TEST_F(SkinCheck, GroupIndexJoinsCheckBoxesAndRadioButtonsOfOneParent) {
    int c1 = 0, c2 = 0, c3 = 0, c4 = 0;
    auto* a = New<TkxSkinRadioButton>(10, &c1);
    auto* b = New<TkxSkinCheckBox>(40, &c2);
    auto* zero = New<TkxSkinCheckBox>(70, &c3);
    auto* other = New<TkxSkinRadioButton>(100, &c4);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    b->SetChecked(true);
    zero->SetChecked(true);
    other->SetChecked(true);
    c1 = c2 = c3 = c4 = 0;
    ClickOn(a);
    EXPECT_TRUE(a->Checked());
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(c2, 1); // the check box fires its own OnClick when unchecked
    EXPECT_TRUE(zero->Checked());
    EXPECT_TRUE(other->Checked());
    // Another parent with the same index is not touched.
    auto* panel = new TkxSkinPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(200, 10, 180, 100);
    auto* far = New<TkxSkinRadioButton>(10, nullptr, panel);
    far->SetGroupIndex(1);
    far->SetChecked(true);
    EXPECT_TRUE(a->Checked());
}

TEST_F(SkinCheck, FlatUnskinnedBoxAndMarkPixels) {
    auto* c = New(10);
    c->SetCanFocused(false);
    Move(kFX + 400, kFY + 300);
    PumpUntilIdle();
    const Integer H = 25, top = H / 2 - 7;
    EXPECT_EQ(At(c, 3, top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(c, 16, top + 13), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(At(c, 4, top + 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(At(c, 2, top), COLORREF(kBack)); // the parent shows around the box
    // The mark as DrawCheckImage draws it at (7, H div 2 - 4) in black.
    c->SetChecked(true);
    PumpUntilIdle();
    TBitmap ref;
    ref.SetPixelFormat(pf32bit);
    ref.SetSize(20, 25);
    ref.Canvas()->Brush()->SetColor(clWindow);
    ref.Canvas()->FillRect(Rect(0, 0, 20, 25));
    DrawCheckImage(ref.Canvas(), 7, H / 2 - 4, clBlack);
    for (Integer y = top + 1; y < top + 13; ++y)
        for (Integer x = 4; x < 16; ++x) EXPECT_EQ(At(c, x, y), COLORREF(ref.Canvas()->Pixels(x, y))) << x << "," << y;
    // Hot: the frame in the hot colour.
    const TPoint p = c->ClientToScreen({60, 12});
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 3, top), COLORREF(kxDefFrameHotColor));
    // A radio button's mark.
    auto* r = New<TkxSkinRadioButton>(50);
    r->SetCanFocused(false);
    r->SetChecked(true);
    PumpUntilIdle();
    TBitmap rr;
    rr.SetPixelFormat(pf32bit);
    rr.SetSize(20, 25);
    rr.Canvas()->Brush()->SetColor(clWindow);
    rr.Canvas()->FillRect(Rect(0, 0, 20, 25));
    DrawRadioImage(rr.Canvas(), 7, H / 2 - 3, clBlack);
    for (Integer y = top + 1; y < top + 13; ++y)
        for (Integer x = 4; x < 16; ++x) EXPECT_EQ(At(r, x, y), COLORREF(rr.Canvas()->Pixels(x, y))) << x << "," << y;
}

// A check record: marks 6 x 6 at four places of the coded picture.
TkxDataSkinCheckRadioControl* AddCheckRecord(TkxSkinData* sd, const char* name, bool grayed) {
    auto r = std::make_unique<TkxDataSkinCheckRadioControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 10);
    r->ClRect = Rect(10, 0, 30, 10);
    r->CheckImageRect = Rect(0, 12, 6, 18);
    r->UnCheckImageRect = Rect(8, 12, 14, 18);
    r->ActiveCheckImageRect = Rect(16, 12, 22, 18);
    if (grayed) r->GrayedCheckImageRect = Rect(24, 12, 30, 18);
    r->FrameFontColor = RGB(10, 20, 30);
    r->CheckImageArea = Rect(0, 0, 10, 10);
    r->TextArea = Rect(10, 0, 30, 10);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

TEST_F(SkinCheck, FlatSkinnedMarksGrayedFallbackAndReskin) {
    auto* sd1 = NewSkin(Form);
    AddCheckRecord(sd1, "checkbox", false);
    auto* sd2 = NewSkin(Form);
    AddCheckRecord(sd2, "checkbox", true);
    auto* c = New(10);
    c->SetCanFocused(false);
    c->SetSkinData(sd1);
    Move(kFX + 400, kFY + 300);
    PumpUntilIdle();
    const Integer y0 = 25 / 2 - 3;
    // Unchecked: the mark at (3, H div 2 - 3); its lower-left pixel is transparent.
    EXPECT_EQ(At(c, 3, y0), CodedPixel(8, 12));
    EXPECT_EQ(At(c, 8, y0 + 4), CodedPixel(13, 16));
    EXPECT_EQ(At(c, 3, y0 + 5), COLORREF(kBack));
    c->SetChecked(true);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 5, y0 + 2), CodedPixel(2, 14));
    // Grayed without a grayed picture: the checked mark lightened halfway.
    c->SetState(cbGrayed);
    PumpUntilIdle();
    auto light = [](COLORREF c) {
        auto ch = [](Integer v) { return static_cast<Integer>(std::nearbyint(0.5 * v + 127.5)); };
        return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
    };
    EXPECT_EQ(At(c, 5, y0 + 2), light(CodedPixel(2, 14)));
    EXPECT_EQ(At(c, 3, y0), light(CodedPixel(0, 12)));
    // The other skin has a grayed picture.
    c->SetSkinData(sd2);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 5, y0 + 2), CodedPixel(26, 14));
    // Hot and checked: the active mark.
    c->SetChecked(true);
    const TPoint p = c->ClientToScreen({60, 12});
    Move(p.X, p.Y);
    PumpUntilIdle();
    EXPECT_EQ(At(c, 5, y0 + 2), CodedPixel(18, 14));
}

TEST_F(SkinCheck, RadioGroupLaysOutColumnMajorAndClampsItsIndex) {
    auto* g = new TkxSkinRadioGroup(Form);
    g->SetParent(Form);
    g->SetBounds(10, 10, 302, 122);
    int clicks = 0;
    g->OnClick = [&](TObject*) { ++clicks; };
    for (const char* s : {"a", "b", "c", "d", "e", "f", "g"}) g->Items()->Add(s);
    g->SetColumns(3);
    PumpUntilIdle();
    ASSERT_EQ(g->ButtonCount(), 7);
    // Built-in group box: client (1, 23, 301, 121); 3 per column.
    const Integer bw = 300 / 3 - 2, bh = 98 / 3;
    for (Integer i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const TRect want = Bounds((i / 3) * bw + 1 + 1, (i % 3) * bh + 23, bw, bh);
        EXPECT_EQ(g->Buttons(i)->BoundsRect(), want);
        EXPECT_TRUE(g->Buttons(i)->Visible());
    }
    g->SetColumns(0);
    EXPECT_EQ(g->Columns(), 1);
    g->SetColumns(20);
    EXPECT_EQ(g->Columns(), 16);
    g->SetColumns(1);
    // A click on an item chooses it and fires once.
    ClickOn(g->Buttons(2), 8, 7);
    EXPECT_EQ(g->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    ClickOn(g->Buttons(2), 8, 7);
    EXPECT_EQ(clicks, 1);
    ClickOn(g->Buttons(4), 8, 7);
    EXPECT_EQ(g->ItemIndex(), 4);
    EXPECT_FALSE(g->Buttons(2)->Checked());
    EXPECT_EQ(clicks, 2);
    g->SetItemIndex(10);
    EXPECT_EQ(g->ItemIndex(), 6);
    EXPECT_TRUE(g->Buttons(6)->Checked());
    g->SetItemIndex(-5);
    EXPECT_EQ(g->ItemIndex(), -1);
    EXPECT_FALSE(g->Buttons(6)->Checked());
    g->SetItemIndex(5);
    // Deleting lines past the choice moves it to the new last item.
    g->Items()->Delete(6);
    g->Items()->Delete(5);
    EXPECT_EQ(g->ItemIndex(), 4);
    EXPECT_TRUE(g->Buttons(4)->Checked());
    g->Items()->Clear();
    EXPECT_EQ(g->ButtonCount(), 0);
}

TEST_F(SkinCheck, CheckGroupKeepsStatesAndTheLastClickedItem) {
    auto* g = new TkxSkinCheckGroup(Form);
    g->SetParent(Form);
    g->SetBounds(10, 10, 200, 100);
    for (const char* s : {"a", "b", "c"}) g->Items()->Add(s);
    PumpUntilIdle();
    g->SetCheckedStatus(1, true);
    EXPECT_EQ(g->ItemIndex(), 1);
    EXPECT_TRUE(g->GetCheckedStatus(1));
    g->SetCheckedStatus(3, true);
    EXPECT_FALSE(g->GetCheckedStatus(3));
    ClickOn(g->Buttons(0), 8, 10);
    EXPECT_TRUE(g->GetCheckedStatus(0));
    EXPECT_TRUE(g->GetCheckedStatus(1)); // no group among check boxes
    EXPECT_EQ(g->ItemIndex(), 0);
    g->Items()->Add("d");
    EXPECT_TRUE(g->GetCheckedStatus(0));
    EXPECT_TRUE(g->GetCheckedStatus(1));
    EXPECT_FALSE(g->GetCheckedStatus(3));
}

} // namespace
} // namespace kx::test
