// Quick buttons and caption tabs on a skinned form's caption, through the
// input pipeline: the hot button's background, a click on the release over
// the pressed button and none after moving off, a disabled button that is
// never hot, a button whose popup menu keeps it down until the menu
// closes; the tab row's layout (a tab that does not fit is left out, later
// ones may still fit) and a tab selected on the press.
#include <gtest/gtest.h>

#include "menus/SkinPopupMenu.h"
#include "graphics/KXUtilsPaint.h"
#include "system/KXUtilsSystem.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

constexpr COLORREF kHot = RGB(250, 200, 0), kDown = RGB(0, 120, 250), kGlyph = RGB(0, 160, 0);

class CaptionRows : public NorvaneFixture {
protected:
    void SetUp() override {
        NorvaneFixture::SetUp();
        Small.AddQuickButtonRecord(kHot, kDown);
        auto caption = std::make_unique<TkxDataSkinCaption>("caption");
        // From the top-left corner to the top-right one: it widens with the
        // form.
        caption->SkinRect = Rect(10, 0, 90, 20);
        caption->TextRct = Rect(4, 0, 76, 20);
        Small.SD->ObjectList.push_back(std::move(caption));
        auto tab = std::make_unique<TkxDataSkinCaptionTab>("captiontab");
        tab->SkinRect = Rect(0, 0, 30, 16);
        tab->TopPosition = 2;
        tab->FontName = "Tahoma";
        tab->FontHeight = 13;
        Small.SD->ObjectList.push_back(std::move(tab));

        TBitmap glyph;
        glyph.SetSize(12, 12);
        glyph.Canvas()->Brush()->SetColor(kGlyph);
        glyph.Canvas()->FillRect(Rect(0, 0, 12, 12));
        Images.Add(&glyph, nullptr);

        F = NewForm(Rect(100, 100, 400, 300));
        N = new TkxNorvane(F);
        N->SetQuickImageList(&Images);
        N->SetSkinData(Small.SD.get());
        PumpUntilIdle();
        C = N->FindObject<TkxSkinCaptionObject>();
    }
    void TearDown() override {
        N->SetQuickImageList(nullptr);
        NorvaneFixture::TearDown();
    }
    TkxQuickButtonItem* AddButton() {
        TkxQuickButtonItem* q = N->QuickButtons()->Add();
        q->SetImageIndex(0);
        Repaint();
        return q;
    }
    void Repaint() {
        RedrawWindow(F->WindowHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
    COLORREF At(Integer X, Integer Y) { return SnapshotWindow(F->WindowHandle()).ColorAt(X, Y); }
    void MoveTo(TPoint P) {
        Move(F->Left() + P.X, F->Top() + P.Y);
        PumpUntilIdle();
    }
    static TPoint Mid(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

    TCustomImageList Images{12, 12};
    TForm* F = nullptr;
    TkxNorvane* N = nullptr;
    TkxSkinCaptionObject* C = nullptr;
    TSmallSkin Small;
};

TEST_F(CaptionRows, AHoveredButtonShowsItsBackgroundAndAReleaseOverItClicks) {
    ASSERT_NE(C, nullptr);
    TkxQuickButtonItem* a = AddButton();
    TkxQuickButtonItem* b = AddButton();
    Integer clicks = 0;
    TObject* sender = nullptr;
    a->OnClick = [&](TObject* S) {
        ++clicks;
        sender = S;
    };
    // 12 + 4 square, from the caption's left + 5, 20 apart, centred on the
    // caption's height less 2.
    const TRect cap = C->ObjectRect;
    const Integer top = cap.Top + cap.Height() / 2 - 6 - 2;
    EXPECT_EQ(a->ItemRect, Rect(cap.Left + 5, top, cap.Left + 21, top + 16));
    EXPECT_EQ(b->ItemRect, Rect(cap.Left + 25, top, cap.Left + 41, top + 16));
    EXPECT_EQ(At(a->ItemRect.Left + 8, a->ItemRect.Top + 8), kGlyph);
    EXPECT_NE(At(a->ItemRect.Left, a->ItemRect.Top), kHot);
    MoveTo(Mid(a->ItemRect));
    EXPECT_TRUE(a->Active);
    EXPECT_FALSE(b->Active);
    EXPECT_EQ(At(a->ItemRect.Left, a->ItemRect.Top), kHot);
    EXPECT_EQ(At(a->ItemRect.Left + 8, a->ItemRect.Top + 8), kGlyph);
    Press();
    PumpUntilIdle();
    EXPECT_TRUE(a->Down);
    EXPECT_EQ(At(a->ItemRect.Left, a->ItemRect.Top), kDown);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, C);
    EXPECT_FALSE(a->Down);
    // Over the second one the first is cold again.
    MoveTo(Mid(b->ItemRect));
    EXPECT_FALSE(a->Active);
    EXPECT_TRUE(b->Active);
    // Off the caption into the client: the mouse timer notices, nothing
    // is hot.
    MoveTo({150, 100});
    Advance(60);
    PumpUntilIdle();
    EXPECT_FALSE(b->Active);
    EXPECT_EQ(C->ActiveQuickButton, -1);
}

TEST_F(CaptionRows, AMaskPictureGivesTheHotBackgroundItsAlpha) {
    // As large as the record's picture cell: opaque on the left half,
    // clear on the right.
    auto mask = std::make_unique<TBitmap>();
    mask->SetPixelFormat(pf24bit);
    mask->SetSize(20, 20);
    mask->Canvas()->Brush()->SetColor(RGB(255, 255, 255));
    mask->Canvas()->FillRect(Rect(0, 0, 10, 20));
    mask->Canvas()->Brush()->SetColor(RGB(0, 0, 0));
    mask->Canvas()->FillRect(Rect(10, 0, 20, 20));
    Small.SD->FActivePictures.push_back(std::move(mask));
    C->QuickButtonAlphaMaskPictureIndex = Integer(Small.SD->FActivePictures.size()) - 1;
    TkxQuickButtonItem* a = AddButton();
    MoveTo(Mid(a->ItemRect));
    ASSERT_TRUE(a->Active);
    // The 16-pixel button takes the mask's two-pixel ends and stretches its
    // middle: its left 8 columns are opaque, the right 8 clear, so the
    // frame's own colour shows there.
    const TRect r = a->ItemRect;
    EXPECT_EQ(At(r.Left + 1, r.Top + 1), kHot);
    EXPECT_EQ(At(r.Left + 7, r.Top + 1), kHot);
    EXPECT_EQ(At(r.Left + 9, r.Top + 1), RGB(200, 210, 220));
    EXPECT_EQ(At(r.Left + 14, r.Top + 1), RGB(200, 210, 220));
    EXPECT_EQ(At(r.Left + 12, r.Top + 8), kGlyph);
}

TEST_F(CaptionRows, MovingOffAPressedButtonReleasesItWithoutAClick) {
    TkxQuickButtonItem* a = AddButton();
    Integer clicks = 0, downs = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    a->OnMouseDown = [&](TObject* S, TMouseButton B, TShiftState, Integer, Integer) {
        ++downs;
        EXPECT_EQ(S, a);
        EXPECT_EQ(B, mbLeft);
    };
    MoveTo(Mid(a->ItemRect));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(downs, 1);
    MoveTo({150, 100});
    Release();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(a->Down);
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(C->MouseCaptureQuickButton, -1);
}

TEST_F(CaptionRows, AnotherFormTakingTheActivationLetsGoOfAHeldButtonWithoutAClick) {
    TkxQuickButtonItem* a = AddButton();
    Integer clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    MoveTo(Mid(a->ItemRect));
    Press();
    PumpUntilIdle();
    ASSERT_TRUE(a->Down);
    EXPECT_EQ(At(a->ItemRect.Left, a->ItemRect.Top), kDown);
    TForm* other = NewForm(Rect(500, 400, 600, 500));
    PumpUntilIdle();
    ASSERT_FALSE(N->FormActive());
    EXPECT_FALSE(a->Active);
    EXPECT_FALSE(a->Down);
    const COLORREF after = At(a->ItemRect.Left, a->ItemRect.Top);
    EXPECT_NE(after, kDown);
    EXPECT_NE(after, kHot);
    EXPECT_EQ(At(a->ItemRect.Left + 8, a->ItemRect.Top + 8), kGlyph);
    SetActiveWindow(F->WindowHandle());
    PumpUntilIdle();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 0);
    delete other;
}

TEST_F(CaptionRows, ADisabledButtonIsNeverHotAndAHiddenOneTakesNoPlace) {
    TkxQuickButtonItem* a = AddButton();
    TkxQuickButtonItem* b = AddButton();
    a->SetEnabled(false);
    Integer clicks = 0;
    a->OnClick = [&](TObject*) { ++clicks; };
    PumpUntilIdle();
    MoveTo(Mid(a->ItemRect));
    EXPECT_FALSE(a->Active);
    EXPECT_NE(At(a->ItemRect.Left, a->ItemRect.Top), kHot);
    Press();
    Release();
    PumpUntilIdle();
    EXPECT_EQ(clicks, 0);
    // The first hidden, the second takes its place.
    const TRect first = a->ItemRect;
    a->SetVisible(false);
    Repaint();
    EXPECT_EQ(b->ItemRect, first);
}

TEST_F(CaptionRows, AButtonWithAPopupMenuStaysDownUntilTheMenuCloses) {
    TkxQuickButtonItem* a = AddButton();
    auto* menu = new TkxSkinPopupMenu(F);
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item");
    menu->Items()->Add(item);
    a->FPopupMenu = menu;
    MoveTo(Mid(a->ItemRect));
    Press();
    PumpUntilIdle();
    EXPECT_EQ(C->PopupMenuQuickButton, 0);
    EXPECT_TRUE(N->SkinMenu->Visible);
    Release();
    PumpUntilIdle();
    EXPECT_TRUE(a->Down);
    N->SkinMenuClose();
    PumpUntilIdle();
    EXPECT_FALSE(a->Down);
    EXPECT_FALSE(a->Active);
    EXPECT_EQ(C->PopupMenuQuickButton, -1);
}

TEST_F(CaptionRows, TabsThatDoNotFitAreLeftOutAndAPressSelects) {
    TBitmap m;
    m.SetSize(10, 10);
    m.Canvas()->Font()->SetName("Tahoma");
    m.Canvas()->Font()->SetHeight(13);
    auto widthOf = [&](const String& S) {
        TRect r(0, 0, 10, 10);
        KXDrawSkinText(m.Canvas(), S, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return r.Width() + 20;
    };
    const String captions[] = {"One", "A caption much too wide for what is left of this caption", "Two"};
    for (const String& s : captions) N->CaptionTabs()->Add()->SetCaption(s);
    Integer changes = 0;
    N->OnCaptionTabChange = [&](TObject*) { ++changes; };
    Repaint();
    const TRect cap = C->ObjectRect;
    // On the left: from the text rectangle's left + 5, 2 below the caption's
    // top (the record's TopPosition), 16 high.
    const Integer x0 = cap.Left + 4 + 5;
    TkxCaptionTab* one = N->CaptionTabs()->Items(0);
    TkxCaptionTab* wide = N->CaptionTabs()->Items(1);
    TkxCaptionTab* two = N->CaptionTabs()->Items(2);
    EXPECT_EQ(one->ItemRect, Rect(x0, 2, x0 + widthOf("One"), 18));
    EXPECT_TRUE(IsNullRect(wide->ItemRect));
    EXPECT_EQ(two->ItemRect, Rect(x0 + widthOf("One"), 2, x0 + widthOf("One") + widthOf("Two"), 18));
    // A press on the third selects it at once.
    MoveTo(Mid(two->ItemRect));
    EXPECT_TRUE(two->Active);
    Press();
    PumpUntilIdle();
    EXPECT_EQ(N->CaptionTabIndex(), 2);
    EXPECT_EQ(changes, 1);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(changes, 1);
    // A caption changed at run time repaints the frame; at design time not.
    Integer paints = 0;
    TWindowProcHook hook;
    hook.Install(F, [&](TMessage& M) {
        if (M.Msg == WM_NCPAINT) ++paints;
        hook.CallPrevious(M);
    });
    one->SetCaption("First");
    EXPECT_GT(paints, 0);
    EXPECT_EQ(one->ItemRect.Width(), widthOf("First"));
    paints = 0;
    N->SetDesigning(true, false);
    one->SetCaption("One");
    EXPECT_EQ(paints, 0);
    N->SetDesigning(false, false);
    hook.Remove();
    // Moved to the right end, the row ends 5 short of the caption's right.
    N->SetCaptionTabPos(kxtpRight);
    Repaint();
    EXPECT_EQ(two->ItemRect.Right, cap.Right - 5);
    N->OnCaptionTabChange = nullptr;
}

} // namespace
} // namespace kx::test
