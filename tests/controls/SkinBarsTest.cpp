// The control bar and the cool bar in a coded "controlbar" record: the
// frame's non-client rectangle, the frame, background and band frames
// pixel by pixel, the cool bar's grips, images and caption room, and the
// paint requests from outside code.
#include "SkinTestSupport.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsShared.h"

namespace kx::test {
namespace {

constexpr Integer kFX = 40, kFY = 30;

// A child filled with one flat green, so that its pixels can be told from the skin's and any skin
// drawing over it shows up.
class TBox : public TCustomControl {
public:
    TBox(TComponent* owner, TWinControl* parent, TRect r) : TCustomControl(owner) {
        // The bounds come before the parent, so the bar meets the child already at the requested
        // place and size.
        SetBoundsRect(r);
        SetParent(parent);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(RGB(0, 128, 0));
        Canvas()->FillRect(ClientRect());
    }
};

// The frame: 20 x 20 at the picture's corner with borders of 3 (left),
// 2 (top), 3 (right) and 3 (bottom); the band frame 30 x 20 right of it.
TkxDataSkinControlBar* AddBarRecord(TkxSkinData* sd) {
    auto r = std::make_unique<TkxDataSkinControlBar>("controlbar");
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 20, 20);
    r->LTPoint = Point(3, 2);
    r->RTPoint = Point(17, 2);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(17, 17);
    r->ClRect = Rect(3, 2, 17, 17);
    r->ItemRect = Rect(20, 0, 50, 20);
    // The plain pointer is taken before the move, which empties the smart pointer. The skin's list
    // owns the record from then on, and the pointer serves only as long as the record stays in
    // that list.
    auto* raw = r.get();
    sd->CtrlList.push_back(std::move(r));
    return raw;
}

class SkinBars : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    // Kept so that a test can alter the record, before or after a bar uses it.
    TkxDataSkinControlBar* Record = nullptr;
    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFX, kFY, 400, 300), RGB(255, 255, 255));
        Skin = new TkxSkinData(Form);
        // At 60 x 30 the picture holds the frame in columns 0 to 19, the band frame in 20 to 49,
        // and leaves columns 50 to 59 for the grip pictures one test adds.
        Skin->FActivePictures.push_back(CodedPicture(60, 30));
        Skin->Empty = false;
        Record = AddBarRecord(Skin);
    }
    // The bevel switch is set before the skin, so the skin is applied with the frame already
    // wanted or not. The form owns the bar.
    template <class B>
    B* NewBar(TRect r, bool bevel) {
        auto* bar = new B(Form);
        bar->SetBoundsRect(r);
        bar->SetParent(Form);
        bar->SetSkinBevel(bevel);
        bar->SetSkinData(Skin);
        PumpUntilIdle();
        return bar;
    }
    // The window rectangle includes the non-client frame, so this is the frame's outer corner.
    // With the frame on, the client part begins 3 right of it and 2 below.
    static TPoint WindowOrigin(TWinControl* c) {
        RECT r;
        GetWindowRect(c->Handle(), &r);
        return {r.Left, r.Top};
    }
};

// The frame takes 3 + 3 from the width and 2 + 3 from the height, so 100 x 50 leaves 94 x 45 and 6
// x 5 leaves exactly nothing. For 4 x 3 the subtraction would give -2 both ways, and the client
// must stop at zero.
TEST_F(SkinBars, FrameShrinksTheClientAndNeverBelowNothing) {
    struct Case {
        Integer W, H;
        TRect Client;
    } cases[] = {
        {100, 50, Rect(0, 0, 94, 45)},
        {6, 5, Rect(0, 0, 0, 0)},
        {4, 3, Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
        auto* bar = NewBar<TkxSkinControlBar>(Bounds(10, 10, c.W, c.H), true);
        EXPECT_EQ(bar->ClientRect(), c.Client);
        auto* cool = NewBar<TkxSkinCoolBar>(Bounds(10, 100, c.W, c.H), true);
        // Alignment would let the form decide the cool bar's place and size. It is switched off
        // and the bounds are set again, so that the size under test is the one in the table.
        cool->SetAlign(alNone);
        cool->SetBounds(10, 100, c.W, c.H);
        EXPECT_EQ(cool->ClientRect(), c.Client);
        delete bar;
        delete cool;
    }
}

TEST_F(SkinBars, WithoutSkinBevelThereIsNoFrameAndNoBorder) {
    auto* bar = NewBar<TkxSkinControlBar>(Bounds(10, 10, 100, 50), false);
    EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 100, 50));
    // The style bits are checked as well as the client size, because a system border would be
    // drawn by Windows outside the bar's own painting.
    EXPECT_EQ(GetWindowLong(bar->Handle(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLong(bar->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // The cool bar starts with its frame; switching it off removes it.
    auto* cool = new TkxSkinCoolBar(Form);
    cool->SetParent(Form);
    cool->SetSkinData(Skin);
    PumpUntilIdle();
    EXPECT_TRUE(cool->SkinBevel());
    // The 6 pixels are the record's left and right borders, 3 each.
    EXPECT_EQ(cool->ClientWidth(), cool->Width() - 6);
    cool->SetSkinBevel(false);
    PumpUntilIdle();
    EXPECT_EQ(cool->ClientWidth(), cool->Width());
    // Unskinned, the control bar has the class library's etched bevel back
    // only when asked for it: the skinned bar switched it off.
    bar->SetSkinData(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(bar->BevelKind(), bkNone);
    EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 100, 50));
}

TEST_F(SkinBars, ControlBarPaintsFrameTiledClientAndBandFrames) {
    auto* bar = NewBar<TkxSkinControlBar>(Bounds(10, 10, 200, 60), true);
    auto* shown = new TBox(Form, bar, Bounds(20, 10, 50, 20));
    auto* hidden = new TBox(Form, bar, Bounds(120, 10, 50, 20));
    hidden->SetVisible(false);
    bar->SetRowSnap(false);
    // The band keeps its place: rows start at the top.
    PumpUntilIdle();
    // The child was asked to stand at 10 but is moved up to 2, the room the band frame needs above
    // it. Its left edge is kept.
    ASSERT_EQ(shown->BoundsRect(), Bounds(20, 2, 50, 20));
    // The hidden child is put on the same row by hand. A band frame for it would start at 120 - 11
    // = 109 and 2 - 2 = 0, which is the point checked at the end.
    hidden->SetBounds(120, 2, 50, 20);
    bar->Invalidate();
    PumpUntilIdle();
    const TSnapshot s = SnapshotScreen();
    const TPoint w = WindowOrigin(bar);
    // The frame in the non-client area, corner to corner.
    EXPECT_EQ(s.ColorAt(w.X, w.Y), CodedPixel(0, 0));
    // The last pixel of the 200 x 60 window must be the last of the 20 x 20 frame, so the corner
    // is copied and not stretched.
    EXPECT_EQ(s.ColorAt(w.X + 199, w.Y + 59), CodedPixel(19, 19));
    // The left border keeps its column and repeats its 15 middle rows: row 30 comes from 2 + 28 %
    // 15 = 15.
    EXPECT_EQ(s.ColorAt(w.X + 1, w.Y + 30), CodedPixel(1, 2 + (30 - 2) % 15));
    // The client: the record's 14 x 15 client part tiled from the corner.
    const TPoint c{w.X + 3, w.Y + 2};
    // The three points lie outside the band frame. For (100, 30) the source is 3 + 100 % 14 = 5
    // and 2 + 30 % 15 = 2.
    for (const TPoint p : {Point(0, 40), Point(100, 30), Point(187, 42)})
        EXPECT_EQ(s.ColorAt(c.X + p.X, c.Y + p.Y), CodedPixel(3 + p.X % 14, 2 + p.Y % 15)) << p.X << "," << p.Y;
    // The band frame around the shown child: 11 left, 2 on the other sides.
    const TRect band{9, 0, 72, 24};
    // The child covers (20, 2) to (70, 22), and the margins widen that to (9, 0) to (72, 24). Its
    // four corners must show the corners of the record's item rectangle, columns 20 to 49 and rows
    // 0 to 19.
    EXPECT_EQ(s.ColorAt(c.X + band.Left, c.Y + band.Top), CodedPixel(20, 0));
    EXPECT_EQ(s.ColorAt(c.X + band.Right - 1, c.Y + band.Bottom - 1), CodedPixel(49, 19));
    EXPECT_EQ(s.ColorAt(c.X + band.Right - 1, c.Y + band.Top), CodedPixel(49, 0));
    EXPECT_EQ(s.ColorAt(c.X + band.Left, c.Y + band.Bottom - 1), CodedPixel(20, 19));
    // The band's client part is the child's: not drawn over.
    EXPECT_EQ(s.ColorAt(c.X + 30, c.Y + 10), RGB(0, 128, 0));
    // The hidden child gets no frame: the background shows there.
    EXPECT_EQ(s.ColorAt(c.X + 109, c.Y + 0), CodedPixel(3 + 109 % 14, 2));
}

TEST_F(SkinBars, ARecordWithoutItsPictureLeavesTheBarUnskinned) {
    // The fixture adds a single picture, used as index 0, so 7 names none. The change is made
    // before the bar exists, so its first lookup already meets the broken record.
    Record->PictureIndex = 7;
    auto* bar = NewBar<TkxSkinControlBar>(Bounds(10, 10, 100, 50), true);
    EXPECT_EQ(bar->SkinIndex(), -1);
    EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 100, 50));
    bar->Invalidate();
    PumpUntilIdle();
    const TPoint w = WindowOrigin(bar);
    EXPECT_EQ(SnapshotScreen().ColorAt(w.X + 50, w.Y + 25), ColorToRGB(clBtnFace));
}

// Sends both paint requests to a bar with a bitmap's device context and checks the reply together
// with the pixels. A reply other than zero must go with a painted frame, and a zero reply with an
// untouched bitmap.
template <class B>
void CheckPaintRequests(B* bar) {
    TBitmap target;
    target.SetPixelFormat(pf32bit);
    target.SetSize(bar->Width(), bar->Height());
    HDC dc = target.Canvas()->Handle();
    const WPARAM good = reinterpret_cast<WPARAM>(dc);
    // A nonzero value that was not obtained as a device context. It must be refused just as the
    // null one is.
    const WPARAM stale = 0x7654321;
    // The first message is sent with no tag and answered with a fixed reply. The second must carry
    // the tag and gets the same tag back, while a different value such as 12345 is refused even
    // with a good device context.
    struct Case {
        UINT Msg;
        WPARAM DC;
        LPARAM Tag;
        bool Bevel;
        LRESULT Result;
        bool Paints;
    } cases[] = {
        {CM_SENCPAINT, good, 0, true, KX_PAINTREQUEST_REPLY, true},
        {CM_SENCPAINT, good, 0, false, 0, false},
        {CM_SENCPAINT, stale, 0, true, 0, false},
        {CM_SENCPAINT, 0, 0, true, 0, false},
        {CM_BENCPAINT, good, KX_PAINTREQUEST_TAG, true, KX_PAINTREQUEST_TAG, true},
        {CM_BENCPAINT, good, KX_PAINTREQUEST_TAG, false, 0, false},
        {CM_BENCPAINT, stale, KX_PAINTREQUEST_TAG, true, 0, false},
        {CM_BENCPAINT, good, 12345, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Msg) + " dc " + std::to_string(c.DC) + " bevel " + std::to_string(c.Bevel));
        // The switch is set anew for each case, as the cases alternate between a bar with a frame
        // and one without.
        bar->SetSkinBevel(c.Bevel);
        // The bitmap is blackened again so that a frame left by an earlier case cannot pass for a
        // new one.
        target.Canvas()->Brush()->SetColor(clBlack);
        target.Canvas()->FillRect(Rect(0, 0, bar->Width(), bar->Height()));
        EXPECT_EQ(bar->Perform(c.Msg, c.DC, c.Tag), c.Result);
        EXPECT_EQ(GetPixel(dc, 0, 0), c.Paints ? CodedPixel(0, 0) : RGB(0, 0, 0));
        // With borders of at most 3 pixels, (10, 10) lies well inside the client part.
        EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0)) << "the client part is left alone";
    }
}

TEST_F(SkinBars, PaintRequestsAreAnsweredOnlyWhenTheFrameWasPainted) {
    CheckPaintRequests(NewBar<TkxSkinControlBar>(Bounds(10, 10, 100, 50), true));
    auto* cool = NewBar<TkxSkinCoolBar>(Bounds(10, 100, 100, 50), true);
    cool->SetAlign(alNone);
    cool->SetBounds(10, 100, 100, 50);
    CheckPaintRequests(cool);
}

// Adds a cool bar with a single band around a 100 x 20 child, and an image list holding one red 8
// x 8 picture, so that 0 is the only valid image index.
class SkinCoolBar : public SkinBars {
protected:
    TkxSkinCoolBar* Bar = nullptr;
    TBox* Child = nullptr;
    TCoolBand* Band = nullptr;
    std::unique_ptr<TCustomImageList> Images;
    void SetUp() override {
        SkinBars::SetUp();
        Images = std::make_unique<TCustomImageList>(nullptr);
        Images->SetSize(8, 8);
        Images->Add(SolidPicture(8, 8, RGB(255, 0, 0)).get(), nullptr);
        Bar = NewBar<TkxSkinCoolBar>(Bounds(10, 10, 300, 40), true);
        Bar->SetImages(Images.get());
        Child = new TBox(Form, Bar, Bounds(0, 0, 100, 20));
        // The band was not created here: giving the child the bar as its parent made it, and it is
        // looked up by that child.
        Band = Bar->Bands()->FindBand(Child);
        PumpUntilIdle();
    }
    // Band changes are checked after a full repaint, so that the snapshot holds no pixels of the
    // earlier state.
    void Repaint() {
        Bar->Invalidate();
        PumpUntilIdle();
    }
    TPoint Client() { return {WindowOrigin(Bar).X + 3, WindowOrigin(Bar).Y + 2}; }
};

TEST_F(SkinCoolBar, GripIsTwoRaisedLinesInTheSkinsColoursWithoutGripPictures) {
    ASSERT_NE(Band, nullptr);
    const Integer s = Bar->GetCaptionSize(Band);
    ASSERT_EQ(s, 9);
    // Two pixels of band frame and 9 of caption room put the child at 11, the same left margin the
    // control bar gives its children.
    EXPECT_EQ(Child->Left(), 2 + s);
    Repaint();
    const TSnapshot shot = SnapshotScreen();
    const TPoint c = Client();
    // With the child at 11 and a room of 9, gx is 3. The two light and dark pairs then fall on
    // columns 4 to 7, read at half the child's height.
    const Integer gx = Child->Left() - s + 1, y = Child->Top() + Child->Height() / 2;
    const COLORREF light = ColorToRGB(skinctrls::SkinBtnHighlight(Skin));
    const COLORREF dark = ColorToRGB(skinctrls::SkinBtnShadow(Skin));
    EXPECT_EQ(shot.ColorAt(c.X + gx + 1, c.Y + y), light);
    EXPECT_EQ(shot.ColorAt(c.X + gx + 2, c.Y + y), dark);
    EXPECT_EQ(shot.ColorAt(c.X + gx + 3, c.Y + y), light);
    EXPECT_EQ(shot.ColorAt(c.X + gx + 4, c.Y + y), dark);
    // Left of the grip: the record's client part behind the bands.
    EXPECT_EQ(shot.ColorAt(c.X + gx, c.Y + 1), CodedPixel(3 + gx % 14, 2 + 1));
}

TEST_F(SkinCoolBar, GripPicturesGiveAThreePartGripAsHighAsTheControl) {
    // Both grip pictures lie in the free columns of the 60 x 30 picture: the horizontal one is 10
    // x 5, the vertical one 5 x 20. This bar lies flat and must show the vertical one.
    Record->HGripRect = Rect(50, 0, 60, 5);
    Record->VGripRect = Rect(50, 5, 55, 25);
    // The offsets keep 2 pixels at each end of the grip, so its first and last rows can be
    // compared with the picture directly.
    Record->GripOffset1 = Record->GripOffset2 = 2;
    Repaint();
    const TSnapshot shot = SnapshotScreen();
    const TPoint c = Client();
    const Integer gx = Child->Left() - Bar->GetCaptionSize(Band) + 1, gy = Child->Top();
    EXPECT_EQ(shot.ColorAt(c.X + gx, c.Y + gy), CodedPixel(50, 5));
    // The child is 20 high, so the grip's last pixel is 4 right and 19 down, from (54, 24) of the
    // picture.
    EXPECT_EQ(shot.ColorAt(c.X + gx + 4, c.Y + gy + 19), CodedPixel(54, 24));
}

TEST_F(SkinCoolBar, ImageShowsOnlyForAnIndexInsideTheList) {
    // The list holds one image, so 0 is inside it and 3 is not.
    for (Integer index : {0, 3}) {
        SCOPED_TRACE(index);
        Band->SetImageIndex(index);
        PumpUntilIdle();
        const Integer s = Bar->GetCaptionSize(Band);
        // Image width 8, a gap of 4 and the 9 of the bare grip make 21, even when the index draws
        // nothing.
        EXPECT_EQ(s, 8 + 4 + 9) << "the room counts the list's width either way";
        Repaint();
        // The image starts 7 pixels into the room and is centred on the child, hence half its
        // height of 8 is taken off. The pixel read is 3 in from its corner, clear of the edges.
        const Integer x = Child->Left() - s + 5 + 2;
        const Integer y = Child->Top() + Child->Height() / 2 - 4;
        const COLORREF at = SnapshotScreen().ColorAt(Client().X + x + 3, Client().Y + y + 3);
        if (index == 0) EXPECT_EQ(at, RGB(255, 0, 0));
        else EXPECT_EQ(at, CodedPixel(3 + (x + 3) % 14, 2 + (y + 3) % 15));
    }
}

TEST_F(SkinCoolBar, CaptionRoomHoldsTheTextOnlyWithShowText) {
    // Pixels of the caption room (right of the grip, left of the control)
    // that are not the background behind them.
    auto inkInRoom = [&] {
        Repaint();
        const TSnapshot shot = SnapshotScreen();
        const TPoint c = Client();
        // Read on every call, because the room shrinks when the text is switched off.
        const Integer s = Bar->GetCaptionSize(Band);
        Integer ink = 0;
        // The last grip line stands 5 pixels into the room, so starting at 7 leaves the grip out
        // of the count.
        for (Integer x = Child->Left() - s + 7; x < Child->Left(); ++x)
            for (Integer y = Child->Top(); y < Child->Top() + Child->Height(); ++y)
                if (shot.ColorAt(c.X + x, c.Y + y) != CodedPixel(3 + x % 14, 2 + y % 15)) ++ink;
        return ink;
    };
    // The skin's button-text colour, drawn over the background: apart from
    // the background only that colour and its blends with it show.
    Skin->FSkinColors = std::make_unique<TkxSkinColors>();
    Skin->FSkinColors->FcBtnText = RGB(250, 0, 0);
    Band->SetText("WWWW");
    PumpUntilIdle();
    // 9 is the bare grip and 4 the gap, so anything above 13 is room for the text itself.
    EXPECT_GT(Bar->GetCaptionSize(Band), 9 + 4);
    EXPECT_GT(inkInRoom(), 0);
    {
        const TSnapshot shot = SnapshotScreen();
        const TPoint c = Client();
        const Integer s = Bar->GetCaptionSize(Band);
        Integer solid = 0, foreign = 0;
        for (Integer x = Child->Left() - s + 7; x < Child->Left(); ++x)
            for (Integer y = Child->Top(); y < Child->Top() + Child->Height(); ++y) {
                const COLORREF at = shot.ColorAt(c.X + x, c.Y + y);
                // Counts pixels in the pure text colour apart from blended ones. At least one must
                // exist to show that the skin's colour was used.
                if (at == RGB(250, 0, 0)) ++solid;
                // A blend of red with the coded background keeps its green
                // at or below the background's and never turns white.
                else if (at != CodedPixel(3 + x % 14, 2 + y % 15) &&
                         (GetGValue(at) > GetGValue(CodedPixel(3 + x % 14, 2 + y % 15)) || at == RGB(255, 255, 255)))
                    ++foreign;
            }
        EXPECT_GT(solid, 0);
        EXPECT_EQ(foreign, 0);
    }
    Bar->SetShowText(false);
    PumpUntilIdle();
    EXPECT_EQ(Bar->GetCaptionSize(Band), 9);
    // With a room of 9 the loop still visits the two columns next to the child, and they must be
    // plain background.
    EXPECT_EQ(inkInRoom(), 0);
}

// Counts window creations by hooking the bar's message handler. Both attaching the same skin again
// and announcing a skin change must recreate the window, which makes two.
TEST_F(SkinCoolBar, EachSkinChangeRecreatesTheWindow) {
    Integer creates = 0;
    const TWndMethod old = Bar->WindowProc;
    Bar->WindowProc = [&](TMessage& m) {
        // The message is counted and then passed on to the old handler, without which the bar
        // would stop working.
        if (m.Msg == WM_CREATE) ++creates;
        old(m);
    };
    Bar->SetSkinData(Skin);
    PumpUntilIdle();
    Bar->ChangeSkinData();
    PumpUntilIdle();
    EXPECT_EQ(creates, 2);
    // The hook refers to local variables of this test, and the bar lives on until its form is
    // freed. The old handler must be back before the function returns, or later messages would
    // reach dead variables.
    Bar->WindowProc = old;
}

} // namespace
} // namespace kx::test
