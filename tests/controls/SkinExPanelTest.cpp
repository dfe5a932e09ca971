// The roll-up panel: rolling both ways and back, the refusal of the other
// size while rolled, the caption buttons through the mouse, the hit test,
// its looks in the built-in style and from an "expanel" record, and the
// caption image following its image list.
#include <functional>

#include "SkinTestSupport.h"
#include "controls/SkinCtrlsExPanel.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;

// An expanel record over the coded picture: a 30 x 20 nine-part frame with a
// caption border of 8, the vertical roll bar (0, 20)-(30, 28), the
// horizontal one (0, 0)-(8, 20), and 4 x 4 buttons.
TkxDataSkinExPanelControl* AddExPanelRecord(TkxSkinData* sd, Integer rollHeight = 8) {
    auto r = std::make_unique<TkxDataSkinExPanelControl>("expanel");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 30, 20);
    r->LTPoint = Point(2, 8);
    r->RTPoint = Point(28, 8);
    r->LBPoint = Point(2, 18);
    r->RBPoint = Point(28, 18);
    r->ClRect = Rect(2, 8, 28, 18);
    r->CaptionRect = Rect(2, 2, 28, 6);
    r->RollVSkinRect = Rect(0, 20, 30, 20 + rollHeight);
    r->RollLeftOffset = r->RollRightOffset = 2;
    r->RollVCaptionRect = Rect(2, 2, 28, 6);
    r->RollHSkinRect = Rect(0, 0, 8, 20);
    r->RollTopOffset = r->RollBottomOffset = 2;
    r->RollHCaptionRect = Rect(2, 2, 6, 18);
    r->CloseButtonRect = Rect(0, 28, 4, 32);
    r->CloseButtonActiveRect = Rect(4, 28, 8, 32);
    r->CloseButtonDownRect = Rect(8, 28, 12, 32);
    r->VRollButtonRect = Rect(12, 28, 16, 32);
    r->VRestoreButtonRect = Rect(16, 28, 20, 32);
    r->HRollButtonRect = Rect(20, 28, 24, 32);
    r->HRestoreButtonRect = Rect(24, 28, 28, 32);
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinExPanel : public SkinFixture {
protected:
    TForm* Form = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300));
    }
    TkxSkinExPanel* NewPanel(TkxSkinData* sd = nullptr) {
        auto* p = new TkxSkinExPanel(Form);
        p->SetParent(Form);
        p->SetLeft(20);
        p->SetTop(20);
        p->SetSkinData(sd);
        PumpUntilIdle();
        return p;
    }
    static TPoint On(TControl* c, Integer x, Integer y) { return c->ClientToScreen({x, y}); }
    static COLORREF At(TControl* c, Integer x, Integer y) {
        const TPoint p = c->ClientToScreen({x, y});
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

TEST_F(SkinExPanel, RollsVerticallyAndHorizontallyAndRefusesTheOtherSize) {
    auto* p = NewPanel();
    EXPECT_EQ(p->Width(), 150);
    EXPECT_EQ(p->Height(), 100);
    auto* child = new TkxSkinPanel(Form);
    child->SetParent(p);
    child->SetBounds(5, 30, 20, 20);
    p->Constraints()->SetMinHeight(60);
    int changes = 0;
    p->OnChangeRollState = [&](TObject*) { ++changes; };
    p->SetRollState(true);
    EXPECT_EQ(p->Height(), 21);
    EXPECT_EQ(p->RealHeight(), 100);
    EXPECT_FALSE(child->Visible());
    p->SetHeight(80); // refused while rolled
    EXPECT_EQ(p->Height(), 21);
    p->SetWidth(170); // the other dimension is free
    EXPECT_EQ(p->Width(), 170);
    p->SetRollState(false);
    EXPECT_EQ(p->Height(), 100);
    EXPECT_EQ(p->RealHeight(), 0);
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(p->Constraints()->MinHeight(), 60);
    EXPECT_EQ(changes, 2);
    // Horizontally: to the caption's width, the height free.
    p->SetRollKind(rkRollHorizontal);
    p->SetRollState(true);
    EXPECT_EQ(p->Width(), 21);
    p->SetWidth(100);
    EXPECT_EQ(p->Width(), 21);
    p->SetRollState(false);
    EXPECT_EQ(p->Width(), 170);
    // A height read from a form file is kept as the unrolled size.
    p->SetRollKind(rkRollVertical);
    p->SetRealHeight(140);
    p->SetRollState(true);
    p->SetRollState(false);
    EXPECT_EQ(p->Height(), 140);
}

TEST_F(SkinExPanel, CaptionButtonsByTheMouse) {
    auto* p = NewPanel();
    int closed = 0;
    p->OnClose = [&](TObject*) { ++closed; };
    PumpUntilIdle();
    // S = 21 - 6: close at (W - S - 2, 3, W - 2, S + 3), roll to its left.
    EXPECT_EQ(p->Buttons[0].R, Rect(150 - 15 - 2, 3, 148, 18));
    EXPECT_EQ(p->Buttons[1].R, Rect(133 - 15, 3, 133, 18));
    // Press on close, move off, release elsewhere: not closed.
    const TPoint close = On(p, 140, 10);
    Move(close.X, close.Y);
    Press();
    Move(close.X - 60, close.Y + 40);
    Release();
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(closed, 0);
    // The roll button rolls and unrolls.
    const TPoint roll = On(p, 125, 10);
    Click(roll.X, roll.Y);
    EXPECT_TRUE(p->RollState());
    EXPECT_EQ(p->Height(), 21);
    Click(roll.X, roll.Y);
    EXPECT_FALSE(p->RollState());
    // Hot and pressed looks of the built-in button.
    Move(close.X, close.Y);
    PumpUntilIdle();
    EXPECT_TRUE(p->Buttons[0].MouseIn);
    EXPECT_EQ(At(p, 133, 3), COLORREF(kxDefFrameHotColor));
    EXPECT_EQ(At(p, 134, 4), COLORREF(kxDefHotColor));
    Click(close.X, close.Y);
    EXPECT_FALSE(p->Visible());
    EXPECT_EQ(closed, 1);
    // Without the close button the roll button takes its place.
    p->Show();
    p->SetShowCloseButton(false);
    PumpUntilIdle();
    EXPECT_EQ(p->Buttons[1].R, Rect(148 - 15, 3, 148, 18));
}

// The caption shows the image of the list it has now: a new list, a
// change of the list's images, the list taken away and the list freed each
// repaint it, the last at once. In the built-in look an 8 x 8 image sits at
// the text rectangle's left (2) and is centred in the 21 pixels of the
// caption bar (21 div 2 - 4 = 6).
TEST_F(SkinExPanel, TheCaptionFollowsItsImageListAndTheListsChanges) {
    auto* p = NewPanel();
    p->SetCaption("");
    p->SetCaptionImageIndex(0);
    constexpr COLORREF kRed = RGB(230, 0, 0), kGreen = RGB(0, 190, 0), kBlue = RGB(0, 0, 210);
    const COLORREF bar = ColorToRGB(clBtnShadow);
    TCustomImageList first(8, 8), second(8, 8);
    auto* third = new TCustomImageList(8, 8);
    first.Add(SolidPicture(8, 8, kRed).get(), nullptr);
    second.Add(SolidPicture(8, 8, kBlue).get(), nullptr);
    third->Add(SolidPicture(8, 8, kGreen).get(), nullptr);
    struct TStep {
        const char* Name;
        std::function<void()> Change;
        COLORREF Shown;
        bool Pump = true;
    } steps[] = {
        {"no list", [] {}, bar},
        {"a list", [&] { p->SetCaptionImageList(&first); }, kRed},
        {"its image replaced", [&] { first.Replace(0, SolidPicture(8, 8, kGreen).get(), nullptr); }, kGreen},
        {"another list", [&] { p->SetCaptionImageList(&second); }, kBlue},
        {"the list before changed", [&] { first.Clear(); }, kBlue},
        {"its image deleted", [&] { second.Delete(0); }, bar},
        {"an image added back", [&] { second.Add(SolidPicture(8, 8, kRed).get(), nullptr); }, kRed},
        {"no list again", [&] { p->SetCaptionImageList(nullptr); }, bar},
        {"the old list changed", [&] { second.Clear(); }, bar},
        {"a list to be freed", [&] { p->SetCaptionImageList(third); }, kGreen},
        {"that list freed", [&] { delete third; }, bar, false},
        {"and after the queue", [] {}, bar},
    };
    for (const TStep& k : steps) {
        SCOPED_TRACE(k.Name);
        k.Change();
        if (k.Pump) PumpUntilIdle();
        const auto shot = SnapshotScreen();
        for (Integer y = 4; y < 16; ++y)
            for (Integer x = 1; x < 12; ++x) {
                const bool image = x >= 2 && x < 10 && y >= 6 && y < 14;
                const TPoint at = On(p, x, y);
                ASSERT_EQ(shot.ColorAt(at.X, at.Y), image ? k.Shown : bar) << x << "," << y;
            }
    }
    EXPECT_EQ(p->CaptionImageList(), nullptr);
}

TEST_F(SkinExPanel, HitTestMovesByTheCaptionAndSizesByTheEdges) {
    auto* p = NewPanel();
    auto hit = [&](Integer x, Integer y) {
        const TPoint s = On(p, x, y);
        return SendMessage(p->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.X, s.Y));
    };
    EXPECT_EQ(hit(50, 10), HTCLIENT); // neither Moveable nor Sizeable
    p->SetMoveable(true);
    p->SetSizeable(true);
    PumpUntilIdle();
    EXPECT_EQ(hit(50, 10), HTCAPTION);
    EXPECT_EQ(hit(140, 10), HTCLIENT); // on the close button
    EXPECT_EQ(hit(149, 99), HTBOTTOMRIGHT);
    EXPECT_EQ(hit(60, 99), HTBOTTOM);
    EXPECT_EQ(hit(149, 50), HTRIGHT);
    p->SetRollState(true);
    EXPECT_EQ(hit(149, 20), HTCLIENT);
    // Dragged by the caption, the panel moves inside the form.
    p->SetRollState(false);
    const TPoint c = On(p, 50, 10);
    // The system's move loop takes the whole gesture from the queue.
    Drag(c, {c.X + 30, c.Y + 20});
    EXPECT_EQ(p->Left(), 50);
    EXPECT_EQ(p->Top(), 40);
}

TEST_F(SkinExPanel, SkinnedLooksAndReskinWhileRolled) {
    auto* sd1 = NewSkin(Form);
    AddExPanelRecord(sd1, 8);
    auto* sd2 = NewSkin(Form);
    AddExPanelRecord(sd2, 6);
    auto* p = NewPanel(sd1);
    p->SetBounds(20, 20, 60, 40);
    PumpUntilIdle();
    // The frame from the record: corners one to one.
    EXPECT_EQ(At(p, 0, 0), CodedPixel(0, 0));
    EXPECT_EQ(At(p, 59, 39), CodedPixel(29, 19));
    // The buttons at the caption's right end, the close one rightmost.
    EXPECT_EQ(p->Buttons[0].R, Rect(58 - 4, 2, 58, 6));
    EXPECT_EQ(p->Buttons[1].R, Rect(54 - 2 - 4, 2, 52, 6));
    EXPECT_EQ(At(p, 54, 2), CodedPixel(0, 28));
    EXPECT_EQ(At(p, 48, 2), CodedPixel(12, 28));
    // Rolled: the roll bar's height, its picture, the restore button.
    p->SetRollState(true);
    EXPECT_EQ(p->Height(), 8);
    PumpUntilIdle();
    EXPECT_EQ(At(p, 0, 0), CodedPixel(0, 20));
    EXPECT_EQ(At(p, 59, 7), CodedPixel(29, 27));
    EXPECT_EQ(At(p, 48, 2), CodedPixel(16, 28));
    // Another skin while rolled: its rolled size.
    p->SetSkinData(sd2);
    EXPECT_EQ(p->Height(), 6);
    EXPECT_TRUE(p->RollState());
    p->SetRollState(false);
    EXPECT_EQ(p->Height(), 40);
}

} // namespace
} // namespace kx::test
