// The skin change on the form: the walk over the form's controls and skin
// components, the reactions to the skin data's messages per form, the
// switch between the skinned and the system frame, the bounds kept across a
// change, and a form of skinned controls following a skin it only loads.
#include <filesystem>
#include <fstream>

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsViews.h"
#include "forms/NorvaneSkinFrame.h"
#include "tests/forms/NorvaneTestSupport.h"
#include "tests/skindata/SkinDataSupportTest.h"

namespace kx::test {
namespace {

std::vector<String>* gLog = nullptr;
void Note(const String& s) {
    if (gLog) gLog->push_back(s);
}

template <class Base>
class TRecording : public Base {
public:
    TRecording(TComponent* AOwner, const String& AName) : Base(AOwner) { this->SetName(AName); }
    void BeforeChangeSkinData() override {
        Note("before " + this->Name());
        Base::BeforeChangeSkinData();
    }
    void ChangeSkinData() override {
        Note("change " + this->Name());
        Base::ChangeSkinData();
    }
};
using TRecControl = TRecording<TkxSkinControl>;
using TRecGraphic = TRecording<TkxGraphicSkinControl>;
using TRecComponent = TRecording<TkxSkinComponent>;

class TRecFrameSkinner : public TkxSkinFrame {
public:
    TRecFrameSkinner(TComponent* AOwner, const String& AName) : TkxSkinFrame(AOwner) { SetName(AName); }
    void ChangeSkinData() override {
        Note("change " + Name());
        TkxSkinFrame::ChangeSkinData();
    }
};

// A control of a later unit, reached through its class entry.
class TLaterControl : public TCustomControl {
public:
    TLaterControl(TComponent* AOwner, const String& AName) : TCustomControl(AOwner) { SetName(AName); }
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value) {
        FSD = Value;
        Note("set " + Name());
    }
    void ChangeSkinData() { Note("change " + Name()); }
    TkxSkinData* FSD = nullptr;
};

class SkinWalk : public NorvaneFixture {
protected:
    std::vector<String> Log;
    TSmallSkin Skin, Other;
    void SetUp() override {
        NorvaneFixture::SetUp();
        gLog = &Log;
    }
    void TearDown() override {
        gLog = nullptr;
        NorvaneFixture::TearDown();
    }
    template <class T>
    T* Put(TWinControl* parent, const String& name, TkxSkinData* sd, TComponent* owner = nullptr) {
        auto* c = new T(owner ? owner : parent, name);
        c->SetParent(parent);
        c->SetBounds(0, 0, 20, 20);
        if (sd) c->SetSkinData(sd);
        return c;
    }
};

// form: graphic g1, panel p1 { graphic g2, control c2, frame { control c3 } }, control c4 (other skin).
TEST_F(SkinWalk, TheFormComesFirstThenItsTreeDepthFirstInControlListOrderAndTheFramesFirstSkinner) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    auto* p1 = Put<TRecControl>(f, "p1", Skin.SD.get());
    Put<TRecControl>(p1, "c2", Skin.SD.get());
    Put<TRecGraphic>(p1, "g2", Skin.SD.get());
    auto* frame = new TFrame(f);
    frame->SetName("frame");
    frame->SetParent(p1);
    new TRecFrameSkinner(frame, "fs1");
    new TRecFrameSkinner(frame, "fs2");
    Put<TRecControl>(frame, "c3", Skin.SD.get(), frame);
    Put<TRecGraphic>(f, "g1", Skin.SD.get());
    Put<TRecControl>(f, "c4", Other.SD.get());
    new TRecComponent(f, "comp1");
    new TRecComponent(f, "comp2");
    Log.clear();

    Skin.SD->ClearSkin();
    // Windowless children come before the windowed ones in a control list.
    const std::vector<String> want = {"before g1", "before p1", "before g2",    "before c2",    "before c3",
                                      "before comp1", "before comp2", "change g1", "change p1", "change g2",
                                      "change c2", "change fs1", "change c3", "change comp1", "change comp2"};
    EXPECT_EQ(Log, want);
    EXPECT_FALSE(n->GetSkinSupport());
    EXPECT_FALSE(n->GetStopPainting());
}

// A control whose skin fixes its height, read whenever it is placed (as the
// skinned speed buttons take their record's height), and a panel that lines
// its children up again when it takes a skin.
Integer gSkinHeight = 20;
class TSkinHigh : public TkxSkinControl {
public:
    TSkinHigh(TComponent* AOwner, const String& AName) : TkxSkinControl(AOwner) { SetName(AName); }
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer) override {
        TkxSkinControl::SetBounds(ALeft, ATop, AWidth, gSkinHeight);
    }
};
class TAligningPanel : public TkxSkinControl {
public:
    TAligningPanel(TComponent* AOwner, const String& AName) : TkxSkinControl(AOwner) { SetName(AName); }
    void ChangeSkinData() override {
        TkxSkinControl::ChangeSkinData();
        Realign();
    }
};

// The panel takes the new skin before its children: it lines them up by the
// heights of the old skin, and a child that takes its new height while being
// placed is lined up again once the walk has passed all the panel's children.
TEST_F(SkinWalk, AlignedChildrenStandByTheSizesOfTheNewSkinAfterTheWalk) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    gSkinHeight = 20;
    auto* panel = Put<TAligningPanel>(f, "panel", Skin.SD.get());
    panel->SetBounds(0, 0, 100, 100);
    auto* top = Put<TSkinHigh>(panel, "top", Skin.SD.get());
    top->SetAlign(alTop);
    auto* bottom = Put<TSkinHigh>(panel, "bottom", Skin.SD.get());
    bottom->SetAlign(alBottom);
    auto* rest = Put<TRecControl>(panel, "rest", Skin.SD.get());
    rest->SetAlign(alClient);
    PumpUntilIdle();
    ASSERT_EQ(bottom->BoundsRect(), Rect(0, 80, 100, 100));
    for (Integer height : {30, 12}) {
        gSkinHeight = height;
        Skin.SD->ClearSkin();
        PumpUntilIdle();
        EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 100, height)) << height;
        EXPECT_EQ(bottom->BoundsRect(), Rect(0, 100 - height, 100, 100)) << height;
        EXPECT_EQ(rest->BoundsRect(), Rect(0, height, 100, 100 - height)) << height;
    }
    gSkinHeight = 20;
}

TEST_F(SkinWalk, AForeignSkinReskinsOnlyItsControlsAndEverySkinComponentAndLeavesTheFrame) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    const size_t objects = n->ObjectList.size();
    Put<TRecControl>(f, "mine", Skin.SD.get());
    Put<TRecControl>(f, "theirs", Other.SD.get());
    Put<TRecGraphic>(f, "theirsToo", Other.SD.get());
    new TRecComponent(f, "comp");
    Log.clear();
    bool reskinned = false;
    n->OnChangeSkinData = [&](TObject*) { reskinned = true; };

    Other.SD->ClearSkin();
    const std::vector<String> want = {"change theirsToo", "change theirs", "change comp"};
    EXPECT_EQ(Log, want);
    EXPECT_FALSE(reskinned);
    EXPECT_TRUE(n->GetSkinSupport());
    EXPECT_EQ(n->ObjectList.size(), objects);
}

TEST_F(SkinWalk, ANilSenderMatchesEveryControlAndTheStyleSettersReskinThemAll) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    Put<TRecControl>(f, "a", Skin.SD.get());
    Put<TRecControl>(f, "b", Other.SD.get());
    Put<TRecControl>(f, "c", nullptr);
    Log.clear();
    n->SetFormBorderStyle(bsSingle);
    EXPECT_EQ(f->BorderStyle(), bsSingle);
    EXPECT_EQ(Log, (std::vector<String>{"change a", "change b", "change c"}));

    Log.clear();
    n->SetFormStyle(fsMDIChild);
    n->SetFormStyle(fsMDIForm);
    EXPECT_EQ(f->FormStyle(), fsNormal);
    n->SetFormStyle(fsStayOnTop);
    EXPECT_EQ(f->FormStyle(), fsStayOnTop);
    // The controls hear of a new form style only on an alpha-blended form.
    EXPECT_TRUE(Log.empty());
    n->SetAlphaBlend(true);
    n->SetFormStyle(fsNormal);
    EXPECT_EQ(Log, (std::vector<String>{"change a", "change b", "change c"}));
}

TEST_F(SkinWalk, ClassesOfLaterUnitsAreReachedThroughTheirEntryOnceFilled) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    auto* later = Put<TLaterControl>(f, "later", Skin.SD.get());
    Log.clear();
    // Without its entry the class is unknown to the walk.
    n->UpDateSkinControls(nullptr, f);
    EXPECT_TRUE(Log.empty());

    const TkxSkinWalkHook old = RegisterSkinWalkClass(kxwcPageControl, SkinWalkHookOf<TLaterControl>());
    n->UpDateSkinControls(Other.SD.get(), f);
    EXPECT_TRUE(Log.empty());
    n->UpDateSkinControls(Skin.SD.get(), f);
    EXPECT_EQ(Log, (std::vector<String>{"change later"}));

    // The frame skinner hands its controls skin data through the same entry.
    auto* frame = new TFrame(f);
    frame->SetParent(f);
    auto* onFrame = Put<TLaterControl>(frame, "onFrame", nullptr, frame);
    auto* fs = new TkxSkinFrame(frame);
    Log.clear();
    fs->SetCtrlsSkinData(Other.SD.get());
    EXPECT_EQ(Log, (std::vector<String>{"set onFrame"}));
    EXPECT_EQ(onFrame->FSD, Other.SD.get());
    EXPECT_EQ(later->FSD, Skin.SD.get());
    RegisterSkinWalkClass(kxwcPageControl, old);
}

TEST_F(SkinWalk, TheClassLibrarysSplitterIsReachedThroughItsEntry) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    Skin.SD->CtrlList.push_back(std::make_unique<TkxDataSkinSplitterControl>("vsplitter"));
    auto* panel = new TkxSkinControl(f);
    panel->SetParent(f);
    auto* splitter = new TkxSkinSplitter(f);
    splitter->SetParent(panel);
    splitter->SetSkinDataName("vsplitter");
    splitter->SetSkinData(Skin.SD.get());
    ASSERT_EQ(splitter->SkinIndex(), 0);
    // The record goes: only a re-skin through the walk notices.
    Skin.SD->CtrlList.clear();
    n->UpDateSkinControls(Other.SD.get(), f);
    EXPECT_EQ(splitter->SkinIndex(), 0);
    n->UpDateSkinControls(Skin.SD.get(), f);
    EXPECT_EQ(splitter->SkinIndex(), -1);
}

// The control bar and the cool bar follow the form's skin change; on a
// frame the frame skinner hands the cool bar its skin data as well.
TEST_F(SkinWalk, TheBarsAreReachedByTheWalkAndTheCoolBarByTheFrameSkinnerToo) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    Skin.SD->FActivePictures.push_back(std::make_unique<TBitmap>());
    Skin.SD->FActivePictures.back()->SetSize(40, 40);
    auto record = std::make_unique<TkxDataSkinControlBar>("controlbar");
    record->PictureIndex = Integer(Skin.SD->FActivePictures.size()) - 1;
    record->SkinRect = Rect(0, 0, 20, 20);
    record->ClRect = Rect(2, 2, 18, 18);
    Skin.SD->CtrlList.push_back(std::move(record));
    auto* control = new TkxSkinControlBar(f);
    control->SetParent(f);
    control->SetSkinData(Skin.SD.get());
    auto* cool = new TkxSkinCoolBar(f);
    cool->SetParent(f);
    cool->SetSkinData(Skin.SD.get());
    ASSERT_NE(control->SkinIndex(), -1);
    ASSERT_NE(cool->SkinIndex(), -1);
    Skin.SD->CtrlList.pop_back();
    n->UpDateSkinControls(Skin.SD.get(), f);
    EXPECT_EQ(control->SkinIndex(), -1);
    EXPECT_EQ(cool->SkinIndex(), -1);

    auto* frame = new TFrame(f);
    frame->SetParent(f);
    auto* onFrame = new TkxSkinCoolBar(frame);
    onFrame->SetParent(frame);
    auto* fs = new TkxSkinFrame(frame);
    fs->SetCtrlsSkinData(Other.SD.get());
    EXPECT_EQ(onFrame->SkinData(), Other.SD.get());
}

// The tree view, the list view and the header control of the controls'
// unit are reached by the walk, inside a panel or on the form, and by a
// frame skinner's control skin data.
TEST_F(SkinWalk, TheViewsAreReachedThroughTheirEntries) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    auto& list = Skin.SD->CtrlList;
    list.push_back(std::make_unique<TkxDataSkinTreeView>("treeview"));
    list.push_back(std::make_unique<TkxDataSkinListView>("listview"));
    list.push_back(std::make_unique<TkxDataSkinButtonControl>("header"));
    auto* panel = new TkxSkinControl(f);
    panel->SetParent(f);
    auto* tree = new TkxSkinTreeView(f);
    tree->SetParent(panel);
    auto* listView = new TkxSkinListView(f);
    listView->SetParent(f);
    auto* header = new TkxSkinHeaderControl(f);
    header->SetParent(panel);
    tree->SetSkinData(Skin.SD.get());
    listView->SetSkinData(Skin.SD.get());
    header->SetSkinData(Skin.SD.get());
    auto indexes = [&] { return std::vector<Integer>{tree->FIndex, listView->FIndex, header->FIndex}; };
    ASSERT_EQ(indexes(), (std::vector<Integer>{0, 1, 2}));
    // The records go: only a re-skin through the walk notices.
    list.clear();
    n->UpDateSkinControls(Other.SD.get(), f);
    EXPECT_EQ(indexes(), (std::vector<Integer>{0, 1, 2}));
    n->UpDateSkinControls(Skin.SD.get(), f);
    EXPECT_EQ(indexes(), (std::vector<Integer>{-1, -1, -1}));

    // A frame skinner hands its control skin data to the views it owns.
    auto* frame = new TFrame(f);
    frame->SetParent(f);
    auto* frameSkinner = new TkxSkinFrame(frame);
    auto* frameTree = new TkxSkinTreeView(frame);
    frameTree->SetParent(frame);
    auto* frameHeader = new TkxSkinHeaderControl(frame);
    frameHeader->SetParent(frame);
    frameSkinner->SetCtrlsSkinData(Other.SD.get());
    EXPECT_EQ(frameTree->SkinData(), Other.SD.get());
    EXPECT_EQ(frameHeader->SkinData(), Other.SD.get());
}

// ---------------------------------------------------------------------------
// The messages per form, in the order the skin data sends them.

TEST_F(SkinWalk, EachFormReactsBeforeChangeAndAfterInTheOrderTheSkinDataBroadcasts) {
    TForm* f1 = NewForm(Rect(10, 10, 200, 150));
    TForm* f2 = NewForm(Rect(220, 10, 420, 150));
    f1->SetName("f1");
    f2->SetName("f2");
    // Owned by the second form: that form hears of each change first.
    auto* sd = new TkxSkinData(f2);
    for (TForm* f : {f1, f2}) {
        auto* n = new TkxNorvane(f);
        n->SetSkinData(sd);
        n->OnChangeSkinData = [f](TObject*) { Note("frame " + f->Name()); };
        new TRecComponent(f, "comp" + f->Name());
    }
    Log.clear();
    sd->ClearSkin();
    const std::vector<String> want = {"before compf2", "before compf1", "frame f2",
                                      "change compf2", "frame f1",      "change compf1"};
    EXPECT_EQ(Log, want);
}

TEST_F(SkinWalk, BetweenBeforeAndChangeTheSkinnerHasNoObjectsAndDoesNotPaint) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    bool checked = false;
    struct TProbe : TkxSkinComponent {
        TkxNorvane* N;
        bool* Checked;
        TProbe(TComponent* o, TkxNorvane* n, bool* c) : TkxSkinComponent(o), N(n), Checked(c) {}
        void BeforeChangeSkinData() override {
            *Checked = N->ObjectList.empty() && !N->GetSkinSupport() && N->GetStopPainting() && !N->GetMouseTimer()->Enabled();
        }
    };
    new TProbe(f, n, &checked);
    Skin.SD->ClearSkin();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(n->GetStopPainting());
}

// ---------------------------------------------------------------------------
// The skinned and the system frame.

TEST_F(SkinWalk, SwitchingSkinnableFormKeepsAMaximisedFormMaximisedInEitherFrame) {
    TForm* f = NewForm(Rect(100, 100, 400, 300));
    f->SetBorderIcons({biSystemMenu, biMinimize, biMaximize});
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    n->SetWindowState(wsMaximized);
    PumpUntilIdle();
    ASSERT_TRUE(n->GetSkinSupport());
    EXPECT_TRUE(f->BorderIcons().Empty());
    const TRect skinned = ClientInWindow(f);

    n->SetSkinnableForm(false);
    PumpUntilIdle();
    EXPECT_FALSE(n->GetSkinnableForm());
    EXPECT_EQ(f->WindowState(), wsMaximized);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(n->GetRgn(), nullptr);
    // The system's caption buttons: the menu, and those the skinner allows.
    EXPECT_EQ(f->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize, biMaximize}));
    EXPECT_NE(ClientInWindow(f), skinned);

    n->SetSkinnableForm(true);
    PumpUntilIdle();
    EXPECT_EQ(n->FWindowState(), wsMaximized);
    EXPECT_TRUE(f->Visible());
    EXPECT_TRUE(f->BorderIcons().Empty());
    EXPECT_EQ(ClientInWindow(f), skinned);
}

TEST_F(SkinWalk, LoadBorderIconsFollowsTheSkinnersIconsAndNeverGivesHelp) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    struct {
        TkxBorderIcons Mine;
        bool Skinnable, Hide;
        TBorderIcons Want;
    } cases[] = {
        {{kxbiSystemMenu, kxbiMinimize, kxbiMaximize}, false, false, {biSystemMenu, biMinimize, biMaximize}},
        {{kxbiMinimize}, false, false, {biSystemMenu, biMinimize}},
        {{kxbiMaximize}, false, true, {biMaximize}},
        {{kxbiSystemMenu, kxbiMaximize}, true, false, {biMaximize}},
    };
    for (const auto& c : cases) {
        f->SetBorderIcons({biHelp});
        n->SetBorderIcons(c.Mine);
        n->SetSkinnableForm(c.Skinnable);
        n->SetHideCaptionButtons(c.Hide);
        n->LoadBorderIcons();
        EXPECT_EQ(f->BorderIcons(), c.Want);
    }
}

TEST_F(SkinWalk, RibbonTurnsTheSkinnedFrameOffForGood) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    n->SetUseRibbon(true);
    EXPECT_FALSE(n->GetSkinnableForm());
    n->SetSkinnableForm(true);
    EXPECT_FALSE(n->GetSkinnableForm());
    n->ChangeSkinData();
    EXPECT_FALSE(n->GetSkinnableForm());
}

// ---------------------------------------------------------------------------
// Bounds across a change.

TEST_F(SkinWalk, StoredOuterBoundsServeOnceAndAUserMoveSurvivesTheNextSkinChange) {
    TForm* f = NewForm(Rect(100, 100, 400, 300));
    auto* n = new TkxNorvane(f);
    n->SetSkinData(Skin.SD.get());
    PumpUntilIdle();
    // The form had a full layered border of 10 around it that is now gone:
    // it grows into the space the border had.
    TkxNorvaneTestAccess::StoreOldFormBounds(n, Rect(90, 90, 320, 220), 1);
    n->CorrectFormBounds();
    EXPECT_EQ(f->BoundsRect(), Rect(90, 90, 410, 310));
    EXPECT_EQ(n->OldFullBorder(), -1);

    // The user drags the caption 40 to the right and 30 down.
    auto caption = std::make_unique<TkxSkinCaptionObject>(n, nullptr);
    caption->SkinRect = Rect(10, 0, 70, 20);
    n->ObjectList.push_back(std::move(caption));
    n->CalcAllRealObjectRect();
    TPoint grab{-1, -1};
    for (Integer y = 0; y < 25 && grab.X < 0; ++y)
        for (Integer x = 0; x < 320 && grab.X < 0; ++x)
            if (n->NewNCHitTest(Point(x, y)) == HTCAPTION) grab = Point(x, y);
    ASSERT_GE(grab.X, 0);
    Drag(Point(90 + grab.X, 90 + grab.Y), Point(90 + grab.X + 40, 90 + grab.Y + 30), 3);
    Advance(100);
    PumpUntilIdle();
    ASSERT_EQ(f->BoundsRect(), Rect(130, 120, 450, 340));
    n->CorrectFormBounds();
    Skin.SD->ClearSkin();
    PumpUntilIdle();
    EXPECT_EQ(f->BoundsRect(), Rect(130, 120, 450, 340));
    EXPECT_EQ(n->OldFullBorder(), -1);
}

// ---------------------------------------------------------------------------
// Controls placed by the skin's areas.

TEST_F(SkinWalk, ControlsLinkToNamedAreasOnly) {
    TForm* f = NewForm();
    auto* n = new TkxNorvane(f);
    Skin.SD->AddSkinArea("box", Rect(10, 30, 50, 60), false, false, false, false, false);
    Skin.SD->AddSkinArea("flat", Rect(10, 30, 10, 60), false, false, false, false, false);
    n->SetSkinData(Skin.SD.get());
    auto* a = new TkxSkinControl(f);
    a->SetParent(f);
    a->SetAlign(alClient);
    a->SetAreaName("box");
    auto* b = new TkxSkinControl(f);
    b->SetParent(f);
    b->SetAreaName("flat");
    auto* c = new TkxSkinControl(f);
    c->SetParent(f);
    c->SetAreaName("nowhere");
    n->AreaList.clear();
    n->LinkControlsToAreas();
    ASSERT_EQ(n->AreaList.size(), 1u);
    EXPECT_EQ(n->AreaList[0].Control, a);
    EXPECT_EQ(a->Align(), alNone);
    EXPECT_EQ(b->Align(), alNone);
    n->ControlsToAreas();
    EXPECT_EQ(a->BoundsRect(), Rect(10, 30, 50, 60));
    n->UnLinkControlFromArea(a);
    EXPECT_TRUE(n->AreaList.empty());
}

// ---------------------------------------------------------------------------
// A form of twenty skinned controls that only loads skins.

using skintest::TTempDir;

COLORREF SkinPixel(Integer skin, Integer x, Integer y) { return RGB(8 * x + 3, 8 * y + 5, skin == 1 ? 60 : 140); }

// A 30 x 30 picture and one "panel" record at R, nine-part with borders of 3.
String WriteSkin(const TTempDir& dir, Integer skin, const TRect& R) {
    TBitmap pic;
    pic.SetPixelFormat(pf24bit);
    pic.SetSize(30, 30);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 30; ++x) pic.Canvas()->SetPixels(x, y, SkinPixel(skin, x, y));
    const String sub = "s" + std::to_string(skin);
    std::filesystem::create_directories(dir / sub);
    pic.SaveToFile(dir / (sub + "/pic.bmp"));
    auto pt = [](Integer x, Integer y) { return std::to_string(x) + "," + std::to_string(y); };
    auto rc = [](const TRect& r) {
        return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
               std::to_string(r.Bottom);
    };
    std::ofstream f(dir / (sub + "/skin.ini"), std::ios::binary);
    f << "[VERSION]\nver=2\n[PICTURES]\npicture=\nactivepicturescount=1\n0=pic.bmp\n[FORMINFO]\nborderwidth=1\n"
      << "[SKINOBJECTS]\ncount=0\n[SKINCONTROLS]\ncount=1\n0=box:panel\n[box]\npictureindex=0\nskinrect="
      << rc(R) << "\nlefttoppoint=" << pt(3, 3) << "\nrighttoppoint=" << pt(12, 3) << "\nleftbottompoint=" << pt(3, 12)
      << "\nrightbottompoint=" << pt(12, 12) << "\nclientrect=3,3,12,12\n";
    return dir / (sub + "/skin.ini");
}

TEST_F(SkinWalk, TwentyControlsFollowTwoSkinsAndNoneWithExactPixels) {
    TTempDir dir;
    const TRect r1 = Rect(0, 0, 15, 15), r2 = Rect(15, 15, 30, 30);
    const String ini1 = WriteSkin(dir, 1, r1), ini2 = WriteSkin(dir, 2, r2);
    TForm* f = NewForm(Rect(50, 60, 450, 260), false);
    f->SetBorderStyle(bsNone);
    auto* sd = new TkxSkinData(f);
    auto* n = new TkxNorvane(f);
    n->SetSkinData(sd);
    std::vector<TControl*> controls;
    auto* holder = new TCustomControl(f);
    holder->SetParent(f);
    holder->SetBounds(0, 100, 400, 100);
    for (Integer i = 0; i < 20; ++i) {
        TWinControl* parent = i < 10 ? static_cast<TWinControl*>(f) : holder;
        TControl* c = i % 2 ? static_cast<TControl*>(new TkxGraphicSkinCustomControl(f))
                            : static_cast<TControl*>(new TkxSkinCustomControl(f));
        c->SetParent(parent);
        c->SetBounds(10 + (i % 10) * 30, 10, 15, 15);
        if (auto* w = dynamic_cast<TkxSkinCustomControl*>(c)) w->SetSkinDataName("box"), w->SetSkinData(sd);
        if (auto* g = dynamic_cast<TkxGraphicSkinCustomControl*>(c)) g->SetSkinDataName("box"), g->SetSkinData(sd);
        controls.push_back(c);
    }
    f->Show();
    PumpUntilIdle();

    auto expectAll = [&](const char* what, const std::function<COLORREF(Integer, Integer)>& want) {
        TSnapshot s = SnapshotScreen();
        int bad = 0;
        for (TControl* c : controls) {
            const TPoint o = c->ClientToScreen(Point(0, 0));
            for (Integer y = 0; y < 15; ++y)
                for (Integer x = 0; x < 15; ++x)
                    if (s.ColorAt(o.X + x, o.Y + y) != want(x, y)) ++bad;
        }
        EXPECT_EQ(bad, 0) << what;
    };
    const COLORREF face = ColorToRGB(clBtnFace);
    expectAll("no skin yet", [&](Integer, Integer) { return face; });
    sd->LoadFromFile(ini1);
    PumpUntilIdle();
    expectAll("skin 1", [&](Integer x, Integer y) { return SkinPixel(1, r1.Left + x, r1.Top + y); });
    sd->LoadFromFile(ini2);
    PumpUntilIdle();
    expectAll("skin 2", [&](Integer x, Integer y) { return SkinPixel(2, r2.Left + x, r2.Top + y); });
    sd->LoadFromFile(ini1);
    PumpUntilIdle();
    expectAll("skin 1 again", [&](Integer x, Integer y) { return SkinPixel(1, r1.Left + x, r1.Top + y); });
    sd->ClearSkin();
    PumpUntilIdle();
    expectAll("no skin", [&](Integer, Integer) { return face; });
    for (TControl* c : controls) EXPECT_EQ(c->Width(), 15);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// ---------------------------------------------------------------------------
// A skin that fails to load at run time: the frame it leaves is whole.

class FailedLoad : public NorvaneFixture {
protected:
    skintest::TTempDir Dir;
    String Ini;
    TForm* Form = nullptr;
    TkxSkinData* SD = nullptr;
    TkxNorvane* Skinner = nullptr;

    // The small frame skin from disk, its form picture stored as frame.bmp
    // and its mask as mask.bmp.
    void SetUp() override {
        NorvaneFixture::SetUp();
        TSmallSkin small;
        small.SD->FPictureName = "frame.bmp";
        // Corners cut off by the mask: the skinned form has a region of its own.
        small.SetMask([](Integer x, Integer y) { return !(x < 3 && y < 3) && !(x >= TSmallSkin::W - 3 && y < 3); });
        small.SD->FMaskName = "mask.bmp";
        small.SD->StoreToDisk(Dir / "skin.ini");
        Ini = Dir / "skin.ini";
        Form = NewForm(Rect(100, 100, 400, 300), false);
        SD = new TkxSkinData(Form);
        Skinner = new TkxNorvane(Form);
        Skinner->SetSkinData(SD);
        Form->Show();
        PumpUntilIdle();
        SD->LoadFromFile(Ini);
        PumpUntilIdle();
        ASSERT_TRUE(Skinner->GetSkinSupport());
    }

    // What the form shows and how it answers the mouse, in window coordinates.
    struct TLook {
        std::vector<Byte> Region;
        std::vector<LRESULT> Hits;
        TSnapshot Pixels;
    };
    TLook LookOf() const {
        TLook l;
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(Form->WindowHandle(), r) != ERROR) {
            l.Region.resize(GetRegionData(r, 0, nullptr));
            GetRegionData(r, DWORD(l.Region.size()), reinterpret_cast<RGNDATA*>(l.Region.data()));
        }
        DeleteObject(r);
        const TRect b = Form->BoundsRect();
        for (Integer y : {1, 10, 60, b.Height() - 2})
            for (Integer x : {1, 40, 150, b.Width() - 10, b.Width() - 2})
                l.Hits.push_back(SendMessage(Form->WindowHandle(), WM_NCHITTEST, 0, MAKELPARAM(b.Left + x, b.Top + y)));
        l.Pixels = SnapshotWindow(Form->WindowHandle());
        return l;
    }
    static void ExpectSame(const TLook& a, const TLook& b, const char* what) {
        EXPECT_EQ(a.Region, b.Region) << what;
        EXPECT_EQ(a.Hits, b.Hits) << what;
        ASSERT_EQ(a.Pixels.Width, b.Pixels.Width) << what;
        ASSERT_EQ(a.Pixels.Height, b.Pixels.Height) << what;
        int differ = 0;
        for (size_t i = 0; i < a.Pixels.Pixels.size(); ++i) differ += (a.Pixels.Pixels[i] & 0xFFFFFF) != (b.Pixels.Pixels[i] & 0xFFFFFF);
        EXPECT_EQ(differ, 0) << what;
    }
};

// A picture missing from the folder shows only once the change has begun:
// the form ends in the built-in look, exactly as a cleared skin leaves it,
// and is dragged and sized by its frame.
TEST_F(FailedLoad, AMissingPictureLeavesTheFormInTheBuiltInLookRepaintedMovableAndSizable) {
    const TLook skinned = LookOf();
    ASSERT_FALSE(skinned.Region.empty());
    std::filesystem::remove(std::filesystem::path(Dir / "frame.bmp"));
    EXPECT_THROW(SD->LoadFromFile(Ini), Exception);
    PumpUntilIdle();
    EXPECT_TRUE(SD->Empty);
    EXPECT_FALSE(Skinner->GetSkinSupport());
    EXPECT_FALSE(Skinner->GetStopPainting());
    const TLook failed = LookOf();
    EXPECT_NE(failed.Region, skinned.Region);
    // The frame in the built-in look: the caption bar's button face below the
    // dark outer ring, where the skin's frame had its own colour.
    EXPECT_EQ(failed.Pixels.ColorAt(0, 0), ColorToRGB(cl3DDkShadow));
    EXPECT_EQ(failed.Pixels.ColorAt(150, 4), ColorToRGB(clBtnFace));
    SD->ClearSkin();
    PumpUntilIdle();
    ExpectSame(failed, LookOf(), "a failed load against a cleared skin");

    // Dragged by the caption, sized by the right edge.
    const TRect before = Form->BoundsRect();
    Drag(Point(before.Left + 150, before.Top + 10), Point(before.Left + 180, before.Top + 30), 4);
    PumpUntilIdle();
    EXPECT_EQ(Form->BoundsRect(), before.Offset(30, 20));
    const TRect moved = Form->BoundsRect();
    Drag(Point(moved.Right - 2, moved.Top + 100), Point(moved.Right + 38, moved.Top + 100), 4);
    PumpUntilIdle();
    EXPECT_EQ(Form->Width(), moved.Width() + 40);
}

// A skin file that cannot be opened is found before the change: the form
// keeps the skin it had, pixel for pixel.
TEST_F(FailedLoad, AFileThatCannotBeOpenedLeavesTheOldSkin) {
    const TLook skinned = LookOf();
    EXPECT_THROW(SD->LoadFromFile(Dir / "missing.ini"), Exception);
    PumpUntilIdle();
    EXPECT_FALSE(SD->Empty);
    EXPECT_TRUE(Skinner->GetSkinSupport());
    ExpectSame(skinned, LookOf(), "the old skin");
}

} // namespace
} // namespace kx::test
