/*
 * Drives a skinnable edit control through real windows and checks it by geometry, by screen pixels
 * and by the events it raises. The fixture gives each test a form and a skin data object. Tests
 * add "edit" records to that skin, build an edit, pump messages until idle and then compare the
 * screen with the coded picture, whose pixels tell which source position was drawn. Expected
 * positions are worked out here from the record's numbers, so changing the shared rectangles
 * shifts the expectations of many tests. Records have to be in the skin before the edit reads it,
 * or ChangeSkinData has to follow.
 */
#include <gtest/gtest.h>

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrlsToolBar.h"
#include "controls/SkinTestSupport.h"
#include "platform/testing/Driver.h"
#include "support/MDIForms.h"

namespace kx::test {
namespace {

// The "edit" record on the coded picture: a 24 x 20 rectangle with a 4-pixel
// left and a 6-pixel right end, the text area 3 pixels in on every side,
// and a hot rectangle elsewhere in the picture.
constexpr TRect kSkin{0, 0, 24, 20};
// Same 24 x 20 size as kSkin but shifted by (6, 10), so drawing the wrong state leaves the
// geometry alone and shows up only as a shift in the coded pixels.
constexpr TRect kHot{6, 10, 30, 30};
constexpr TRect kCl{3, 3, 21, 17};

// Builds a record whose corner points cut the 24-pixel width into 4 + 14 + 6 and the 20-pixel
// height into 3 + 14 + 3. The defaults give a record without a button; tests with a frame button
// pass a narrower text area and a button rectangle, both in record coordinates.
TkxDataSkinEditControl* AddEditRecord(TkxSkinData* sd, const String& name, TRect cl = kCl,
                                      TRect button = TRect{}) {
    auto r = std::make_unique<TkxDataSkinEditControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = kSkin;
    r->ActiveSkinRect = kHot;
    r->LTPoint = Point(4, 3);
    r->RTPoint = Point(18, 3);
    r->LBPoint = Point(4, 17);
    r->RBPoint = Point(18, 17);
    r->ClRect = cl;
    r->FontName = "DejaVu Sans";
    r->FontHeight = 12;
    r->FontColor = RGB(10, 20, 30);
    r->ActiveFontColor = RGB(200, 10, 10);
    r->DisabledFontColor = RGB(120, 120, 120);
    r->ButtonRect = button;
    // Taken before the move, since r is empty afterwards. The list owns the record; the returned
    // pointer is only for adjusting it and is valid as long as the skin data keeps it.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

// Measures the font as GDI realises it, because the expected heights depend on the machine's fonts
// and cannot be constants. The old font goes back into the DC before release, so the edit's font
// is not left selected in it.
Integer MetricsHeight(TFont* f) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// Fixture for the edit tests. Its helpers convert between three coordinate systems: screen, window
// (from the outer corner, frame included) and client (from the text area's corner).
class SkinEdit : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(50, 50, 300, 200), RGB(200, 40, 90));
        Skin = NewSkin(Form);
    }
    // Makes an edit at (10, 10). The mode and record name are set before the skin, so the skin is
    // applied with the right record already chosen. The requested height of 30 is not what tests
    // should expect: the control settles its own. Pumping at the end lets pending layout and
    // painting finish before a test looks.
    TkxSkinEdit* NewEdit(bool skinned, bool buttonMode = false, Integer w = 100) {
        auto* e = new TkxSkinEdit(Form);
        e->SetParent(Form);
        if (buttonMode) e->SetButtonMode(true);
        if (buttonMode) e->SetSkinDataName("buttonedit");
        e->SetBounds(10, 10, w, 30);
        if (skinned) e->SetSkinData(Skin);
        PumpUntilIdle();
        return e;
    }
    // The window's origin and its client rectangle in window coordinates.
    static TPoint WindowOrigin(TkxSkinCustomEdit* e) {
        RECT r{};
        GetWindowRect(e->Handle(), &r);
        return {r.Left, r.Top};
    }
    // Subtracting the window origin from the client origin gives the frame's thickness. With the
    // plain record at width 100 the result is (3, 3, 97, 17).
    static TRect ClientInWindow(TkxSkinCustomEdit* e) {
        const TPoint o = WindowOrigin(e);
        const TPoint c = e->ClientToScreen(TPoint{0, 0});
        return Bounds(c.X - o.X, c.Y - o.Y, e->ClientWidth(), e->ClientHeight());
    }
    // Takes a fresh snapshot on each call, so it shows the state at that moment. Loops over many
    // pixels take one snapshot themselves instead.
    static COLORREF AtWindow(TkxSkinCustomEdit* e, Integer x, Integer y) {
        const TPoint o = WindowOrigin(e);
        return SnapshotScreen().ColorAt(o.X + x, o.Y + y);
    }
};

TEST_F(SkinEdit, PublishesItsDefaults) {
    auto* e = NewEdit(false);
    EXPECT_EQ(e->SkinDataName(), "edit");
    EXPECT_EQ(e->DefaultColor(), clWindow);
    EXPECT_EQ(e->DefaultFont()->Name(), "Tahoma");
    EXPECT_EQ(e->DefaultFont()->Height(), 13);
    EXPECT_TRUE(e->UseSkinFont());
    EXPECT_FALSE(e->ButtonMode());
    EXPECT_FALSE(e->AlphaBlend());
    EXPECT_EQ(e->AlphaBlendValue(), 0);
    EXPECT_EQ(e->Alignment(), taLeftJustify);
    EXPECT_TRUE(e->EditTransparent());
    EXPECT_EQ(e->ButtonImageIndex(), -1);
    EXPECT_EQ(e->LeftImageIndex(), -1);
    EXPECT_EQ(e->RightImageDownIndex(), -1);
    EXPECT_NE(FindClass("TkxSkinEdit"), nullptr);
    // No mask edit is created in this test, so its window class has to be registered without one.
    EXPECT_NE(FindClass("TkxSkinMaskEdit"), nullptr);
}

// Height, text area and frame button by skin, mode and font rule, in window
// coordinates.
TEST_F(SkinEdit, GeometryFollowsSkinButtonModeAndFontRule) {
    AddEditRecord(Skin, "edit");
    AddEditRecord(Skin, "buttonedit", Rect(3, 3, 17, 17), Rect(18, 3, 23, 17));
    AddEditRecord(Skin, "middlebutton", Rect(3, 3, 17, 17), Rect(8, 3, 12, 17));
    struct TCase {
        const char* Name;
        bool Skinned, Button, UseSkinFont;
        const char* Record;
    };
    const TCase cases[] = {
        {"plain", false, false, true, "edit"},
        {"plain button", false, true, true, "edit"},
        {"skinned", true, false, true, "edit"},
        {"skinned button at the right end", true, true, true, "buttonedit"},
        {"skinned button in the middle", true, true, true, "middlebutton"},
        {"skinned, own font", true, false, false, "edit"},
    };
    // Each case builds its own edit instead of using NewEdit, because the font rule and record
    // name must be in place before the skin is set.
    for (const TCase& c : cases) {
        auto* e = new TkxSkinEdit(Form);
        e->SetParent(Form);
        e->SetUseSkinFont(c.UseSkinFont);
        e->SetButtonMode(c.Button);
        e->SetSkinDataName(c.Record);
        e->SetBounds(10, 10, 120, 40);
        if (c.Skinned) e->SetSkinData(Skin);
        PumpUntilIdle();
        const Integer w = 120;
        Integer h;
        TRect client, button{};
        if (!c.Skinned) {
            // Without a skin the height is the font's plus 6, and the frame button is a square of
            // that height at the right end. A font 15 high gives h = 21, so at width 120 the
            // button is (99, 0, 120, 21) and the text area (2, 2, 97, 19).
            h = MetricsHeight(e->Font()) + 2 + 4;
            client = c.Button ? Rect(2, 2, w - h - 2, h - 2) : Rect(2, 2, w - 2, h - 2);
            if (c.Button) button = Rect(w - h, 0, w, h);
        } else if (c.UseSkinFont) {
            // With the skin's font the height is the record's 20, whatever the font measures.
            h = kSkin.Height();
            // The text area keeps its distance from the record's right edge: 24 - 21 = 3 for the
            // plain record, 24 - 17 = 7 for those with a button. At width 120 it therefore ends at
            // 117 or 113.
            const Integer right = c.Button ? 7 : 3;
            client = Rect(3, 3, w - right, 17);
            // A button in the right end moves with that edge: record 18..23 lies 6 and 1 from 24,
            // so it lands on 114..119. The middle button at 8..12 keeps its distance from the left
            // edge instead.
            if (c.Button) button = String(c.Record) == "buttonedit" ? Rect(w - 6, 3, w - 1, 17) : Rect(8, 3, 12, 17);
        } else {
            // With its own font the edit swaps the record's text height for the font's and keeps
            // the 20 - 14 = 6 pixels above and below. A font 15 high gives 21.
            h = MetricsHeight(e->Font()) + (kSkin.Height() - kCl.Height());
            client = Rect(3, 3, w - 3, h - 3);
        }
        EXPECT_EQ(e->Height(), h) << c.Name;
        EXPECT_EQ(ClientInWindow(e), client) << c.Name;
        // Brings FEditRect and FButtonRect up to date before they are read. They must agree with
        // the client area the window really has.
        e->CalcRects();
        EXPECT_EQ(e->FEditRect, client) << c.Name;
        if (c.Button) { EXPECT_EQ(e->FButtonRect, button) << c.Name; }
        // An unskinned edit keeps the height of its font whatever it is given.
        e->SetHeight(60);
        // Checked for the skinned cases too: there the record, or the font plus the record's
        // margins, overrides the requested 60.
        EXPECT_EQ(e->Height(), h) << c.Name;
        delete e;
    }
}

TEST_F(SkinEdit, ImagesKeepTheTextOutOfTheirButtons) {
    auto* images = new TCustomImageList(Form);
    images->SetSize(12, 12);
    TBitmap b;
    // Two 12-pixel images side by side, giving index 0 for the left button and 1 for the right.
    b.SetSize(24, 12);
    images->Add(&b, nullptr);
    auto* e = NewEdit(true);
    AddEditRecord(Skin, "edit");
    // The record was added after the edit already had the skin, so the edit must be told to look
    // it up again.
    e->ChangeSkinData();
    e->SetImages(images);
    e->SetLeftImageIndex(0);
    e->SetRightImageIndex(1);
    PumpUntilIdle();
    RECT r{};
    SendMessage(e->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const Integer cw = e->ClientWidth();
    // The 12-pixel image plus a 2-pixel gap. The button rectangles below take the 12 only, but the
    // full client height.
    EXPECT_EQ(r.Left, 14);
    EXPECT_EQ(r.Right, cw - 14);
    EXPECT_EQ(e->LeftButton.R, Rect(0, 0, 12, e->ClientHeight()));
    EXPECT_EQ(e->RightButton.R, Rect(cw - 12, 0, cw, e->ClientHeight()));
    // The caret never enters the image button's room.
    e->SetText("abc");
    e->SetFocus();
    SendMessage(e->Handle(), EM_SETSEL, 0, 0);
    const LRESULT pos = SendMessage(e->Handle(), EM_POSFROMCHAR, 0, 0);
    // The low word is the x position. It is read as signed, since a character scrolled off to the
    // left has a negative one, which would otherwise pass as a large number.
    EXPECT_GE(static_cast<SmallInt>(LOWORD(pos)), 14);
}

// The record's looks: frame three-part from the state rectangle, the text
// area's background three-part from the part under the client rectangle.
TEST_F(SkinEdit, PaintsFrameAndBackgroundFromTheRecordAndTheHotLookOnHover) {
    AddEditRecord(Skin, "edit");
    auto* e = NewEdit(true);
    ASSERT_FALSE(e->Focused());
    const Integer w = 100, ew = w - 6;
    // Maps a window x to the record's x: 4 pixels of left end, 14 of middle, 6 of right end.
    auto frameX = [&](Integer x) { return SourceAlong(x, w, 4, 14, 6); };
    // The same for the text area, 18 pixels wide in the record from x = 3. Its left end is 4 - 3 =
    // 1, its right end 21 - 18 = 3, and 14 remain in the middle; the 3 in front turns the result
    // back into record coordinates.
    auto backX = [&](Integer cx) { return 3 + SourceAlong(cx, ew, 1, 14, 3); };
    auto check = [&](const TRect& state, const char* what) {
        const TSnapshot shot = SnapshotScreen();
        const TPoint o = WindowOrigin(e);
        // These columns touch both ends, their seams with the middle and the middle itself. Rows
        // 0, 1 and 19 lie in the frame, above and below the text area's 3..17.
        for (Integer x : {0, 2, 4, 30, 57, w - 6, w - 1})
            for (Integer y : {0, 1, 19}) {
                EXPECT_EQ(shot.ColorAt(o.X + x, o.Y + y), CodedPixel(state.Left + frameX(x), state.Top + y))
                    << what << " frame " << x << "," << y;
            }
        const TPoint c = e->ClientToScreen(TPoint{0, 0});
        for (Integer cx : {0, 1, 20, 60, ew - 3, ew - 1}) {
            EXPECT_EQ(shot.ColorAt(c.X + cx, c.Y + 12), CodedPixel(state.Left + backX(cx), state.Top + 3 + 12))
                << what << " text area " << cx;
        }
    };
    check(kSkin, "idle");
    EXPECT_EQ(e->Font()->Color(), RGB(10, 20, 30));
    // Hovered: the hot rectangle and the hot font colour.
    String log;
    e->OnMouseEnter = [&](TObject*) { log += "E"; };
    e->OnMouseLeave = [&](TObject*) { log += "L"; };
    const TPoint o = WindowOrigin(e);
    // Row 1 is on the frame, outside the client area, so hovering must start from non-client mouse
    // moves as well. The next move goes into the text area and must not count as leaving.
    Move(o.X + 50, o.Y + 1);
    PumpUntilIdle();
    EXPECT_TRUE(e->FMouseIn);
    check(kHot, "hot");
    EXPECT_EQ(e->Font()->Color(), RGB(200, 10, 10));
    Move(o.X + 50, o.Y + 10);
    Advance(100);
    EXPECT_TRUE(e->FMouseIn) << "still over the edit";
    // Away to the form: the poll ends the hover within 100 ms.
    Move(o.X + 200, o.Y + 100);
    Advance(100);
    EXPECT_FALSE(e->FMouseIn);
    EXPECT_EQ(log, "EL");
    check(kSkin, "left");
    // Further polls after the leave must not report it again.
    Advance(300);
    EXPECT_EQ(log, "EL");
}

TEST_F(SkinEdit, UnskinnedEditDrawsItsBuiltInFrameAndTellsHoverToo) {
    auto* e = NewEdit(false);
    e->SetDefaultColor(RGB(250, 250, 200));
    PumpUntilIdle();
    const Integer h = e->Height();
    // The built-in frame is two rings: the outer in the shadow colour, the inner in the control's
    // Color, while the text area takes DefaultColor. Row h - 3 is the last one inside the 2-pixel
    // frame.
    EXPECT_EQ(AtWindow(e, 0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(AtWindow(e, 99, h - 1), ColorToRGB(clBtnShadow));
    EXPECT_EQ(AtWindow(e, 1, 1), ColorToRGB(e->Color()));
    EXPECT_EQ(AtWindow(e, 60, h - 3), RGB(250, 250, 200)) << "text area";
    String log;
    e->OnMouseEnter = [&](TObject*) { log += "E"; };
    e->OnMouseLeave = [&](TObject*) { log += "L"; };
    const TPoint o = WindowOrigin(e);
    Move(o.X + 50, o.Y + 5);
    Move(o.X + 200, o.Y + 100);
    Advance(100);
    EXPECT_EQ(log, "EL") << "without skin or buttons the events still come";
}

TEST_F(SkinEdit, AlphaBlendMixesWithTheParent) {
    AddEditRecord(Skin, "edit");
    auto* e = NewEdit(true);
    // The blend value is still its default 0 here, so frame and text area both show the form's
    // colour; at 255 the record's pixels show unmixed.
    e->SetAlphaBlend(true);
    PumpUntilIdle();
    const TPoint c = e->ClientToScreen(TPoint{0, 0});
    // 0: the parent only.
    EXPECT_EQ(SnapshotScreen().ColorAt(c.X + 40, c.Y + 5), RGB(200, 40, 90));
    EXPECT_EQ(AtWindow(e, 40, 0), RGB(200, 40, 90));
    e->SetAlphaBlendValue(255);
    PumpUntilIdle();
    EXPECT_EQ(AtWindow(e, 40, 0), CodedPixel(SourceAlong(40, 100, 4, 14, 6), 0));
}

// ---- the frame button ----

class SkinEditButton : public SkinEdit {
protected:
    TkxSkinEdit* E = nullptr;
    int Clicks = 0;
    TPoint ButtonAt, TextAt;
    void SetUp() override {
        SkinEdit::SetUp();
        // Button mode without a skin, so the button is the built-in square at the right end.
        // ButtonAt and TextAt are screen positions for the mouse helpers.
        E = NewEdit(false, true);
        E->OnButtonClick = [this](TObject* s) {
            EXPECT_EQ(s, E);
            ++Clicks;
        };
        const TPoint o = WindowOrigin(E);
        ButtonAt = {o.X + E->FButtonRect.Left + 3, o.Y + 5};
        TextAt = {o.X + 20, o.Y + 5};
    }
};

TEST_F(SkinEditButton, PressDragOutAndBackReleaseOverClicksOnceAndFocuses) {
    E->CalcRects();
    const TPoint o = WindowOrigin(E);
    // Taken afresh after CalcRects, so the mouse goes where the rectangle now stands.
    ButtonAt = {o.X + E->FButtonRect.Left + 3, o.Y + 5};
    Move(ButtonAt.X, ButtonAt.Y);
    EXPECT_TRUE(E->FButtonActive);
    Press();
    EXPECT_TRUE(E->FButtonDown);
    // Pressed and under the mouse: the built-in pressed fill.
    const TPoint in{E->FButtonRect.Left + 4, E->FButtonRect.Top + 4};
    EXPECT_EQ(AtWindow(E, in.X, in.Y), kxDefDownColor);
    // FButtonActive follows the mouse and FButtonDown the press. Dragging off clears only the
    // first, so the fill falls back to the face colour, and coming back shows the pressed look
    // without another press.
    Move(TextAt.X, TextAt.Y);
    EXPECT_FALSE(E->FButtonActive);
    EXPECT_EQ(AtWindow(E, in.X, in.Y), ColorToRGB(clBtnFace));
    Move(ButtonAt.X, ButtonAt.Y);
    EXPECT_TRUE(E->FButtonActive && E->FButtonDown) << "the pressed look again";
    EXPECT_EQ(AtWindow(E, in.X, in.Y), kxDefDownColor);
    EXPECT_EQ(Clicks, 0);
    Release();
    EXPECT_EQ(Clicks, 1);
    EXPECT_TRUE(E->Focused());
    EXPECT_FALSE(E->FButtonDown);
    EXPECT_EQ(AtWindow(E, in.X, in.Y), kxDefHotColor);
}

TEST_F(SkinEditButton, AReleaseOverTheButtonWithoutAPressClicksToo) {
    E->CalcRects();
    Move(ButtonAt.X, ButtonAt.Y);
    // Non-client messages carry screen coordinates, and the frame button answers to the HTHSCROLL
    // hit code.
    SendMessage(E->Handle(), WM_NCLBUTTONUP, HTHSCROLL, MakeLParam(ButtonAt.X, ButtonAt.Y));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(SkinEdit, ImageButtonsClickOnReleaseOverTheButtonPressed) {
    auto* images = new TCustomImageList(Form);
    images->SetSize(10, 10);
    TBitmap b;
    b.SetSize(30, 10);
    // Three plain images whose green value is 0, 80 or 160, so one pixel tells the normal, hot and
    // pressed images apart.
    for (Integer i = 0; i < 3; ++i) {
        b.Canvas()->Brush()->SetColor(RGB(0, 80 * i, 200));
        b.Canvas()->FillRect(Rect(10 * i, 0, 10 * i + 10, 10));
    }
    images->Add(&b, nullptr);
    auto* e = NewEdit(false);
    e->SetImages(images);
    e->SetLeftImageIndex(0);
    e->SetLeftImageHotIndex(1);
    e->SetLeftImageDownIndex(2);
    PumpUntilIdle();
    int clicks = 0;
    e->OnLeftButtonClick = [&](TObject*) { ++clicks; };
    const TPoint c = e->ClientToScreen(TPoint{0, 0});
    const TPoint img{c.X + 5, c.Y + e->ClientHeight() / 2};
    EXPECT_EQ(SnapshotScreen().ColorAt(img.X, img.Y), RGB(0, 0, 200));
    Move(img.X, img.Y);
    EXPECT_TRUE(e->LeftButton.MouseIn);
    EXPECT_EQ(SnapshotScreen().ColorAt(img.X, img.Y), RGB(0, 80, 200)) << "hot image";
    Press();
    EXPECT_EQ(SnapshotScreen().ColorAt(img.X, img.Y), RGB(0, 160, 200)) << "pressed image";
    // x = 60 is outside the 10-pixel image. The release there neither clicks nor clears Down, so
    // the later release over the image completes the click without a new press.
    Move(c.X + 60, img.Y);
    Release();
    EXPECT_EQ(clicks, 0) << "released elsewhere";
    EXPECT_TRUE(e->LeftButton.Down) << "stays down until a release over it";
    Move(img.X, img.Y);
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(e->LeftButton.Down);
}

TEST_F(SkinEdit, DisabledEditDrawsItsTextInTheDisabledColour) {
    AddEditRecord(Skin, "edit");
    auto* e = NewEdit(true);
    e->SetText("WWWW");
    e->SetAlignment(taRightJustify);
    e->SetEnabled(false);
    PumpUntilIdle();
    EXPECT_EQ(e->Font()->Color(), RGB(120, 120, 120));
    const TSnapshot shot = SnapshotScreen();
    const TPoint c = e->ClientToScreen(TPoint{0, 0});
    int grey = 0, leftGrey = 0;
    // Counts pixels within 25 of the disabled grey in each channel, which allows for smoothed
    // glyph edges. Text must appear, and none of it in the left half.
    for (Integer y = 0; y < e->ClientHeight(); ++y)
        for (Integer x = 0; x < e->ClientWidth(); ++x)
            if (const COLORREF v = shot.ColorAt(c.X + x, c.Y + y);
                std::abs(int(GetRValue(v)) - 120) < 25 && std::abs(int(GetGValue(v)) - 120) < 25 &&
                std::abs(int(GetBValue(v)) - 120) < 25) {
                ++grey;
                if (x < e->ClientWidth() / 2) ++leftGrey;
            }
    EXPECT_GT(grey, 10);
    EXPECT_EQ(leftGrey, 0) << "right-aligned";
}

TEST_F(SkinEdit, OutsidePaintRequestsAnswerOnlyTheirTag) {
    auto* e = NewEdit(false);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(e->Width(), e->Height());
    // The first message draws the frame into the DC passed in wParam and gives no reply without
    // one. For CM_BENCPAINT the tag in lParam decides: a DC with 5 gets 0, while the tag without a
    // DC is echoed.
    EXPECT_EQ(SendMessage(e->Handle(), CM_SENCPAINT, reinterpret_cast<WPARAM>(b.Canvas()->Handle()), 0),
              KX_PAINTREQUEST_REPLY);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(SendMessage(e->Handle(), CM_SENCPAINT, 0, 0), 0);
    EXPECT_EQ(SendMessage(e->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(b.Canvas()->Handle()), 5), 0);
    EXPECT_EQ(SendMessage(e->Handle(), CM_BENCPAINT, 0, KX_PAINTREQUEST_TAG), KX_PAINTREQUEST_TAG);
}

// ---- skin changes ----

TEST_F(SkinEdit, ReskinsBetweenTwoSkinsThroughTheFormsSkinWalk) {
    AddEditRecord(Skin, "edit");
    TkxSkinData* other = NewSkin(Form);
    auto* r = AddEditRecord(other, "edit");
    // A rectangle 22 high at another origin: the new height proves the geometry was redone, and
    // window pixel (1, 1) must now come from (2 + 1, 4 + 1) = (3, 5).
    r->SkinRect = Rect(2, 4, 26, 26);
    r->ActiveSkinRect = TRect{};
    r->FontColor = RGB(0, 90, 0);
    auto* e = NewEdit(true);
    EXPECT_EQ(e->Height(), 20);
    const TkxSkinWalkClass order[] = {kxwcCustomEdit};
    const TkxSkinWalkHook* hook = FindSkinWalkClass(e, order, 1);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->SkinData(e), Skin);
    hook->SetSkinData(e, other);
    PumpUntilIdle();
    EXPECT_EQ(e->Height(), 22);
    EXPECT_EQ(e->Font()->Color(), RGB(0, 90, 0));
    EXPECT_EQ(AtWindow(e, 1, 1), CodedPixel(3, 5));
    // The skin goes: the built-in look.
    delete other;
    PumpUntilIdle();
    EXPECT_EQ(e->SkinData(), nullptr);
    e->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(AtWindow(e, 0, 0), ColorToRGB(clBtnShadow));
}

TEST_F(SkinEdit, TheMDIFormsSkinnerCancelsTheModeOfItsEdits) {
    TForm* main = NewMDIMainForm(Rect(0, 0, 400, 300));
    auto* e = new TkxSkinEdit(main);
    e->SetParent(main);
    int cancels = 0;
    e->OnEditCancelMode = [&](TControl*) { ++cancels; };
    TkxNorvane* n = ShowSkinned(main);
    ASSERT_NE(n, nullptr);
    // Showing the form may already have cancelled the mode, so counting starts here and the one
    // move must add exactly one.
    cancels = 0;
    SendMessage(main->Handle(), WM_MOVE, 0, 0);
    EXPECT_EQ(cancels, 1);
}

TEST_F(SkinEdit, AnAlignedEditInASkinnedToolBarSitsInTheMiddleOfTheBar) {
    AddEditRecord(Skin, "edit");
    auto* bar = new TkxSkinToolBar(Form);
    bar->SetBounds(0, 0, 300, 40);
    bar->SetParent(Form);
    struct TCase {
        TAlign Align;
        bool Adjust;
        Integer Top;
    };
    // Unskinned and borderless, the bar's skin client area is its 40 pixels;
    // the skinned edit keeps its record's 20.
    for (const TCase& c : {TCase{alLeft, true, 10}, TCase{alLeft, false, 0}, TCase{alNone, true, 3}}) {
        SCOPED_TRACE(testing::Message() << c.Align << " " << c.Adjust);
        bar->SetAdjustControls(c.Adjust);
        auto* e = new TkxSkinEdit(Form);
        e->SetSkinData(Skin);
        e->SetParent(bar);
        e->SetBounds(5, 3, 80, 20);
        e->SetAlign(c.Align);
        PumpUntilIdle();
        EXPECT_EQ(e->Height(), 20);
        EXPECT_EQ(e->Top(), c.Top);
        // Removed before the next case, so two edits never share the bar's alignment.
        delete e;
    }
}

} // namespace
} // namespace kx::test
