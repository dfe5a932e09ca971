// The frame skinner: the frame's background from the form skin (tiled,
// stretched, or the button face), its window procedure taken and given
// back, the cancel-mode notice passed on, and the skinned controls on the
// frame taking its second skin data.
#include "controls/SkinCtrls.h"
#include "forms/NorvaneSkinFrame.h"
#include "tests/forms/NorvaneTestSupport.h"

namespace kx::test {
namespace {

COLORREF Pattern(Integer x, Integer y) { return RGB(20 * x + 7, 20 * y + 9, 77); }

// Notes its name when the cancel-mode notice reaches it.
template <class Base>
struct TCancelSpy : Base {
    std::vector<String>* Got;
    TCancelSpy(TComponent* o, const String& n, std::vector<String>* g) : Base(o), Got(g) { this->SetName(n); }
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_CANCELMODE) Got->push_back(this->Name());
        Base::WndProc(m);
    }
};

class SkinFrame : public NorvaneFixture {
protected:
    TSmallSkin Skin;
    TForm* F = nullptr;
    TFrame* Frame = nullptr;
    std::vector<UINT> Previous; // what reached the frame's procedure before the skinner's

    void SetUp() override {
        NorvaneFixture::SetUp();
        F = NewForm();
        Frame = new TFrame(F);
        Frame->SetParent(F);
        Frame->SetBounds(0, 0, 25, 25);
        Frame->HandleNeeded();
        Frame->WindowProc = [this](TMessage& m) {
            Previous.push_back(m.Msg);
            Frame->WndProc(m);
        };
    }
    // A background picture of W x H whose every pixel tells where it is.
    void BackgroundPicture(Integer W, Integer H) {
        auto pic = std::make_unique<TBitmap>();
        pic->SetPixelFormat(pf24bit);
        pic->SetSize(W, H);
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < W; ++x) pic->Canvas()->SetPixels(x, y, Pattern(x, y));
        Skin.SD->FActivePictures.clear();
        Skin.SD->FActivePictures.push_back(std::move(pic));
        Skin.SD->BGPictureIndex = 0;
    }
    // Erases into a bitmap of the frame's size filled with a sentinel and
    // returns the bitmap and the message's result.
    std::pair<std::unique_ptr<TBitmap>, LRESULT> Erase(bool WithDC = true) {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(Frame->ClientWidth(), Frame->ClientHeight());
        b->Canvas()->Brush()->SetColor(RGB(1, 2, 3));
        b->Canvas()->FillRect(Rect(0, 0, b->Width(), b->Height()));
        Previous.clear();
        const LRESULT r = Frame->Perform(WM_ERASEBKGND, WithDC ? WPARAM(b->Canvas()->Handle()) : 0, 0);
        return {std::move(b), r};
    }
    static int Mismatches(TBitmap* b, const std::function<COLORREF(Integer, Integer)>& want) {
        int bad = 0;
        for (Integer y = 0; y < b->Height(); ++y)
            for (Integer x = 0; x < b->Width(); ++x)
                if (COLORREF(b->Canvas()->Pixels(x, y)) != want(x, y)) ++bad;
        return bad;
    }
    bool Erased() const { return std::find(Previous.begin(), Previous.end(), WM_ERASEBKGND) != Previous.end(); }
};

TEST_F(SkinFrame, TheBackgroundPictureIsTiledUnscaledAndTheMessageIsConsumed) {
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetSkinData(Skin.SD.get());
    BackgroundPicture(10, 10);
    auto [b, result] = Erase();
    EXPECT_EQ(Mismatches(b.get(), [](Integer x, Integer y) { return Pattern(x % 10, y % 10); }), 0);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Erased());
}

TEST_F(SkinFrame, StretchedOneWayTheStripRepeatsAlongTheOther) {
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetSkinData(Skin.SD.get());
    Frame->SetBounds(0, 0, 25, 20);
    BackgroundPicture(10, 10);
    Skin.SD->StretchEffect = true;
    // Horizontal: each 10 x 10 tile stretched to 10 x 20, drawn across.
    Skin.SD->StretchType = kxstHorz;
    auto [h, r1] = Erase();
    EXPECT_EQ(Mismatches(h.get(), [](Integer x, Integer y) { return Pattern(x % 10, y / 2); }), 0);
    // Full: the tile stretched over the whole client area.
    Frame->SetBounds(0, 0, 20, 30);
    Skin.SD->StretchType = kxstFull;
    auto [full, r2] = Erase();
    EXPECT_EQ(Mismatches(full.get(), [](Integer x, Integer y) { return Pattern(x / 2, y / 3); }), 0);
    EXPECT_FALSE(Erased());
}

TEST_F(SkinFrame, WithoutABackgroundPictureTheFormsClientPartIsTheTile) {
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetSkinData(Skin.SD.get());
    BackgroundPicture(10, 10);
    Skin.SD->BGPictureIndex = -1;
    for (Integer y = 0; y < TSmallSkin::H; ++y)
        for (Integer x = 0; x < TSmallSkin::W; ++x) Skin.SD->FPicture->Canvas()->SetPixels(x, y, Pattern(x, y));
    Skin.SD->ClRect = Rect(4, 25, 16, 33); // 12 x 8
    auto [b, r] = Erase();
    EXPECT_EQ(Mismatches(b.get(), [](Integer x, Integer y) { return Pattern(4 + x % 12, 25 + y % 8); }), 0);
}

TEST_F(SkinFrame, NoUsablePictureFillsTheButtonFace) {
    auto* fs = new TkxSkinFrame(Frame);
    const COLORREF face = ColorToRGB(clBtnFace);
    auto faceOnly = [&](const char* what) {
        auto [b, r] = Erase();
        EXPECT_EQ(Mismatches(b.get(), [&](Integer, Integer) { return face; }), 0) << what;
        EXPECT_FALSE(Erased()) << what;
    };
    faceOnly("no skin data");
    fs->SetSkinData(Skin.SD.get());
    Skin.SD->Empty = true;
    faceOnly("empty skin");
    Skin.SD->Empty = false;
    Skin.SD->BGPictureIndex = -1;
    Skin.SD->ClRect = Rect(4, 25, 4, 60);
    faceOnly("empty client part");
    Skin.SD->ClRect = Rect(90, 70, 120, 90);
    faceOnly("client part outside the picture");
    BackgroundPicture(10, 10);
    Skin.SD->BGPictureIndex = 3;
    faceOnly("index beyond the pictures");
    BackgroundPicture(0, 0);
    faceOnly("zero-size picture");
    Skin.SD->StretchEffect = true;
    Skin.SD->StretchType = kxstVert;
    faceOnly("zero-size picture stretched");
}

TEST_F(SkinFrame, DrawBackgroundOffAndANullDCPaintNothingAndStillConsume) {
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetSkinData(Skin.SD.get());
    BackgroundPicture(10, 10);
    fs->SetDrawBackground(false);
    auto [b, r] = Erase();
    EXPECT_EQ(Mismatches(b.get(), [](Integer, Integer) { return RGB(1, 2, 3); }), 0);
    EXPECT_FALSE(Erased());
    fs->SetDrawBackground(true);
    auto [b2, r2] = Erase(false);
    EXPECT_EQ(r2, 0);
    EXPECT_FALSE(Erased());
}

TEST_F(SkinFrame, CancelModeReachesEveryChildThenThePreviousProcedure) {
    std::vector<String> got;
    for (TControl* c : {static_cast<TControl*>(new TCancelSpy<TCustomControl>(Frame, "a", &got)),
                        static_cast<TControl*>(new TCancelSpy<TGraphicControl>(Frame, "g", &got)),
                        static_cast<TControl*>(new TCancelSpy<TCustomControl>(Frame, "b", &got))})
        c->SetParent(Frame);
    new TkxSkinFrame(Frame);
    Previous.clear();
    Frame->Perform(CM_CANCELMODE, 0, 0);
    EXPECT_EQ(got, (std::vector<String>{"g", "a", "b"}));
    EXPECT_EQ(std::count(Previous.begin(), Previous.end(), CM_CANCELMODE), 1);
}

TEST_F(SkinFrame, ASizeRepaintsAndTellsTheChildrenOnlyWithAStretchingSkin) {
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetSkinData(Skin.SD.get());
    int notices = 0;
    struct TChild : TCustomControl {
        int* N;
        TChild(TComponent* o, int* n) : TCustomControl(o), N(n) {}
        void WndProc(TMessage& m) override {
            if (m.Msg == WM_CHECKPARENTBG) ++*N;
            TCustomControl::WndProc(m);
        }
    };
    auto* child = new TChild(Frame, &notices);
    child->SetParent(Frame);
    child->HandleNeeded();
    Frame->SetBounds(0, 0, 40, 40);
    PumpUntilIdle();
    EXPECT_EQ(notices, 0);
    Skin.SD->StretchEffect = true;
    Frame->SetBounds(0, 0, 50, 40);
    PumpUntilIdle();
    EXPECT_EQ(notices, 1);
}

TEST_F(SkinFrame, FreedItGivesTheProcedureBackOnlyWhileItIsStillItsOwn) {
    auto* fs = new TkxSkinFrame(Frame);
    delete fs;
    Previous.clear();
    Frame->Perform(WM_ERASEBKGND, 0, 0);
    EXPECT_TRUE(Erased());

    fs = new TkxSkinFrame(Frame);
    // Someone takes the procedure after the skinner; freeing the skinner
    // keeps theirs in front and still reaches the one before.
    int later = 0;
    TWndMethod mine = Frame->WindowProc;
    Frame->WindowProc = [&later, mine](TMessage& m) {
        ++later;
        mine(m);
    };
    delete fs;
    Previous.clear();
    Frame->Perform(WM_ERASEBKGND, 0, 0);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Erased());
    Frame->WindowProc = mine;
}

TEST_F(SkinFrame, OnAnythingButAFrameItIsInert) {
    auto* fs = new TkxSkinFrame(F);
    EXPECT_EQ(fs->Frame(), nullptr);
    fs->SetCtrlsSkinData(Skin.SD.get());
    fs->ChangeSkinData();
    fs->PaintBG(nullptr);
    delete fs;
}

TEST_F(SkinFrame, CtrlsSkinDataReachesTheSkinnedControlsTheFrameOwnsAtAnyDepth) {
    auto* panel = new TkxSkinControl(Frame);
    panel->SetParent(Frame);
    auto* deep = new TkxGraphicSkinControl(Frame);
    deep->SetParent(panel);
    auto* plain = new TCustomControl(Frame);
    plain->SetParent(Frame);
    // Owned by the form, placed on the frame: not the frame's to skin.
    auto* foreign = new TkxSkinControl(F);
    foreign->SetParent(Frame);
    TSmallSkin other;
    foreign->SetSkinData(other.SD.get());
    auto* fs = new TkxSkinFrame(Frame);
    fs->SetCtrlsSkinData(Skin.SD.get());
    EXPECT_EQ(panel->SkinData(), Skin.SD.get());
    EXPECT_EQ(deep->SkinData(), Skin.SD.get());
    EXPECT_EQ(foreign->SkinData(), other.SD.get());
    // Freed, the skin data is dropped from both links.
    fs->SetSkinData(Skin.SD.get());
    Skin.SD.reset();
    EXPECT_EQ(fs->CtrlsSkinData(), nullptr);
    EXPECT_EQ(fs->SkinData(), nullptr);
}

// The two links may hold one skin data. Moving either of them away from it
// leaves the other holding it, and that one still hears of its end.
TEST_F(SkinFrame, ALinkMovedAwayLeavesTheOtherHearingOfTheSkinsEnd) {
    struct TCase {
        const char* Moved;
        void (TkxSkinFrame::*Move)(TkxSkinData*);
        TkxSkinData* (TkxSkinFrame::*Kept)() const;
    };
    for (const TCase& c : {TCase{"SkinData", &TkxSkinFrame::SetSkinData, &TkxSkinFrame::CtrlsSkinData},
                           TCase{"CtrlsSkinData", &TkxSkinFrame::SetCtrlsSkinData, &TkxSkinFrame::SkinData}}) {
        SCOPED_TRACE(c.Moved);
        auto shared = std::make_unique<TkxSkinData>(nullptr);
        TSmallSkin other;
        auto* fs = new TkxSkinFrame(Frame);
        fs->SetSkinData(shared.get());
        fs->SetCtrlsSkinData(shared.get());
        (fs->*c.Move)(other.SD.get());
        EXPECT_EQ((fs->*c.Kept)(), shared.get());
        shared.reset();
        EXPECT_EQ((fs->*c.Kept)(), nullptr);
        // The one moved away is untouched by the other's end.
        (fs->*c.Move)(nullptr);
        delete fs;
    }
}

} // namespace
} // namespace kx::test
