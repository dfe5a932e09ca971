// Drag and drop inside the application, driven by the mouse and the keys:
// what the source and the controls under the pointer hear, in order, the
// cursor the drag shows, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "ControlsTestSupport.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/StdCtrlsLists.h"
#include "platform/display/Presenter.h"
#include "platform/graphics/ImageList.h"
#include "platform/win/DragImageWindow.h"

namespace kx::test {
namespace {

const char* StateName(TDragState s) {
    switch (s) {
    case dsDragEnter: return "enter";
    case dsDragLeave: return "leave";
    case dsDragMove: return "move";
    }
    return "?";
}

std::string At(Integer x, Integer y) { return std::to_string(x) + "," + std::to_string(y); }

constexpr TPoint kSource{160, 135}, kRefuse{300, 135}, kAccept{160, 225}, kEmpty{400, 300}, kOutside{700, 700};

// A form at (100, 100), 400 x 300, with a source and two targets:
//   source  (10, 10)-(110, 60)   windowed, screen centre (160, 135)
//   refuse  (150, 10)-(250, 60)  windowless, says no; centre (300, 135)
//   accept  (10, 100)-(110, 150) windowed, takes it; centre (160, 225)
// Every event goes to Log; the form itself has no handlers (it refuses
// quietly).
class DragDrop : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm(Bounds(100, 100, 400, 300));
        Source = new TPanelBox(Form, Form, Rect(10, 10, 110, 60), clRed);
        Refuse = new TBlock(Form, Form, Rect(150, 10, 250, 60), clGreen);
        Accept = new TPanelBox(Form, Form, Rect(10, 100, 110, 150), clBlue);
        PumpUntilIdle();
        Source->SetDragCursor(crHandPoint);
        Source->OnStartDrag = [this](TObject*, TDragObject*&) { Log.push_back("start"); };
        Source->OnEndDrag = [this](TObject*, TObject* target, Integer x, Integer y) {
            Log.push_back(std::string("end ") + NameOf(target) + " " + At(x, y));
        };
        Listen(Refuse, "refuse", false);
        Listen(Accept, "accept", true);
    }

    // OnDragOver answering `takes`, OnDragDrop; both check that the source
    // the target sees is the control dragged.
    void Listen(TControl* target, const char* name, bool takes) {
        target->OnDragOver = [this, name, takes](TObject*, TObject* source, Integer, Integer, TDragState state,
                                                 bool& accept) {
            EXPECT_EQ(source, ExpectedSource);
            Log.push_back(std::string("over ") + name + " " + StateName(state));
            accept = takes;
        };
        target->OnDragDrop = [this, name](TObject*, TObject* source, Integer x, Integer y) {
            EXPECT_EQ(source, ExpectedSource);
            Log.push_back(std::string("drop ") + name + " " + At(x, y));
        };
    }

    std::string NameOf(TObject* o) const {
        if (!o) return "nil";
        if (o == Accept) return "accept";
        if (o == Refuse) return "refuse";
        if (o == Form) return "form";
        return "other";
    }

    // The cursor the pointer shows, by its screen table number.
    static std::string CursorName() {
        HCURSOR c = GetCursor();
        if (c == Screen()->Cursors(crHandPoint)) return "cursor hand";
        if (c == Screen()->Cursors(crNo)) return "cursor no";
        if (c == Screen()->Cursors(crArrow)) return "cursor arrow";
        if (c == Screen()->Cursors(crHelp)) return "cursor help";
        return "cursor other";
    }

    TForm* Form = nullptr;
    TPanelBox* Source = nullptr;
    TBlock* Refuse = nullptr;
    TPanelBox* Accept = nullptr;
    TObject* ExpectedSource = nullptr;
    TLog Log;
};

enum TOp { opMove, opPress, opRelease, opEscape, opRightPress, opRightRelease };
struct TStep {
    TOp Op;
    TPoint At{};
};
TStep MoveTo(TPoint p) { return {opMove, p}; }
TStep MoveTo(TPoint p, Integer dx) { return {opMove, {p.X + dx, p.Y}}; }

struct TSequence {
    const char* Name;
    std::vector<TStep> Steps;
    // What each step gave, the cursor after it last.
    std::vector<TLog> Expected;
};

class DragSequence : public DragDrop, public ::testing::WithParamInterface<TSequence> {};

// The source drags automatically, waiting for the pointer to move 5 pixels.
TEST_P(DragSequence, EventsAndCursorsInOrder) {
    const TSequence& c = GetParam();
    ASSERT_EQ(c.Steps.size(), c.Expected.size());
    Mouse()->SetDragImmediate(false);
    Source->SetDragMode(dmAutomatic);
    ExpectedSource = Source;
    for (size_t i = 0; i < c.Steps.size(); ++i) {
        const TStep& s = c.Steps[i];
        Log.clear();
        switch (s.Op) {
        case opMove: Move(s.At.X, s.At.Y); break;
        case opPress: Press(); break;
        case opRelease: Release(); break;
        case opEscape:
            KeyDown(VK_ESCAPE);
            KeyUp(VK_ESCAPE);
            break;
        case opRightPress: Press(ibRight); break;
        case opRightRelease: Release(ibRight); break;
        }
        Log.push_back(CursorName());
        EXPECT_EQ(Log, c.Expected[i]) << c.Name << ", step " << i;
    }
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragSequence,
    ::testing::Values(
        TSequence{"dropped where it is taken",
                  {MoveTo(kSource), {opPress}, MoveTo(kSource, 4), MoveTo(kRefuse),
                   MoveTo(kRefuse, 5), MoveTo(kAccept), {opRelease}},
                  {{"cursor arrow"},
                   {"start", "cursor arrow"},
                   {"cursor arrow"}, // not yet past the threshold
                   {"over refuse enter", "over refuse move", "cursor no"},
                   {"over refuse move", "cursor no"},
                   {"over refuse leave", "over accept enter", "over accept move", "cursor hand"},
                   {"over accept leave", "drop accept 50,25", "end accept 50,25", "cursor arrow"}}},
        TSequence{"Escape cancels",
                  {MoveTo(kSource), {opPress}, MoveTo(kAccept), {opEscape}, {opRelease}},
                  {{"cursor arrow"},
                   {"start", "cursor arrow"},
                   {"over accept enter", "over accept move", "cursor hand"},
                   {"over accept leave", "end nil 50,25", "cursor arrow"},
                   {"cursor arrow"}}},
        TSequence{"a right press cancels",
                  {MoveTo(kSource), {opPress}, MoveTo(kAccept), {opRightPress},
                   {opRightRelease}, {opRelease}},
                  {{"cursor arrow"},
                   {"start", "cursor arrow"},
                   {"over accept enter", "over accept move", "cursor hand"},
                   {"over accept leave", "end nil 50,25", "cursor arrow"},
                   {"cursor arrow"},
                   {"cursor arrow"}}},
        TSequence{"dropped where nothing is",
                  {MoveTo(kSource), {opPress}, MoveTo(kOutside), {opRelease}},
                  {{"cursor arrow"}, {"start", "cursor arrow"}, {"cursor no"}, {"end nil 700,700", "cursor arrow"}}},
        TSequence{"left for the form, which refuses",
                  {MoveTo(kSource), {opPress}, MoveTo(kRefuse), MoveTo(kEmpty),
                   {opRelease}},
                  {{"cursor arrow"},
                   {"start", "cursor arrow"},
                   {"over refuse enter", "over refuse move", "cursor no"},
                   {"over refuse leave", "cursor no"},
                   {"end nil 300,200", "cursor arrow"}}}),
    [](const ::testing::TestParamInfo<TSequence>& info) {
        std::string n;
        for (const char* p = info.param.Name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) n += *p;
        return n;
    });

// How far the pointer must go before an automatic drag starts: the source
// hears of its own drag (dsDragEnter) once it has started.
TEST_F(DragDrop, ThresholdAndImmediate) {
    struct TCase {
        bool Immediate;
        Integer Threshold;
        TPoint By; // after the press
        bool Started;
    };
    const TCase cases[] = {
        {true, 5, {0, 0}, true},    {false, 5, {0, 0}, false},  {false, 5, {4, 0}, false},
        {false, 5, {4, -4}, false}, {false, 5, {5, 0}, true},   {false, 5, {0, -5}, true},
        {false, 10, {9, 9}, false}, {false, 10, {-10, 0}, true},
    };
    Source->SetDragMode(dmAutomatic);
    ExpectedSource = Source;
    Listen(Source, "source", true);
    for (const TCase& c : cases) {
        Mouse()->SetDragImmediate(c.Immediate);
        Mouse()->SetDragThreshold(c.Threshold);
        Move(kSource.X, kSource.Y);
        Press();
        Move(kSource.X + c.By.X, kSource.Y + c.By.Y);
        EXPECT_TRUE(Source->Dragging());
        const bool started = std::find(Log.begin(), Log.end(), "over source enter") != Log.end();
        EXPECT_EQ(started, c.Started) << c.Immediate << " " << c.Threshold << " " << c.By.X << "," << c.By.Y;
        Release();
        EXPECT_FALSE(Source->Dragging());
        Log.clear();
        Advance(1000); // no double click
    }
}

// A drag begun in code: a threshold of its own, the default drag cursor,
// ended in code.
TEST_F(DragDrop, BeginAndEndInCode) {
    ExpectedSource = Source;
    Source->SetDragCursor(crDrag);
    Move(kSource.X, kSource.Y);
    Source->BeginDrag(false, 20);
    EXPECT_TRUE(Source->Dragging());
    EXPECT_FALSE(Accept->Dragging());
    // The capture is the drag's, not the control's.
    EXPECT_NE(GetCapture(), nullptr);
    EXPECT_NE(GetCapture(), Source->Handle());
    auto* object = dynamic_cast<TDragControlObject*>(DragObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Control(), Source);
    // A second drag does not start while one runs.
    Accept->BeginDrag(true);
    EXPECT_FALSE(Accept->Dragging());

    Move(kSource.X, kSource.Y + 19);
    EXPECT_EQ(Log, TLog({"start"}));
    Move(kAccept.X, kAccept.Y);
    EXPECT_EQ(Log, TLog({"start", "over accept enter", "over accept move"}));
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crDrag));
    EXPECT_EQ(object->DragTarget(), Accept);
    EXPECT_EQ(object->DragTargetPos(), TPoint(50, 25));
    Log.clear();
    Source->EndDrag(true);
    EXPECT_EQ(Log, TLog({"over accept leave", "drop accept 50,25", "end accept 50,25"}));
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);

    // Ended without a drop, by the class library's CancelDrag.
    Log.clear();
    Source->BeginDrag(true);
    Move(kAccept.X, kAccept.Y + 1);
    CancelDrag();
    EXPECT_EQ(Log, TLog({"start", "over accept enter", "over accept move", "over accept move", "over accept leave",
                         "end nil 50,26"}));
    EXPECT_EQ(DragObject(), nullptr);
}

// A form cannot be dragged; an EndDrag while BeginDrag lifts the button
// (the source's OnMouseUp) stops the drag from starting.
TEST_F(DragDrop, DragsThatDoNotStart) {
    EXPECT_THROW(Form->BeginDrag(true), EInvalidOperation);
    Source->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { Source->BeginDrag(false); };
    Source->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        Log.push_back("up");
        Source->EndDrag(false);
    };
    Move(kSource.X, kSource.Y);
    Press();
    EXPECT_EQ(Log, TLog({"up"}));
    EXPECT_FALSE(Source->Dragging());
    Release();
    // Without the EndDrag the drag starts after the lifted button.
    Log.clear();
    Advance(1000);
    Source->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { Log.push_back("up"); };
    Press();
    EXPECT_EQ(Log, TLog({"up", "start"}));
    EXPECT_TRUE(Source->Dragging());
    Release();
    EXPECT_FALSE(Source->Dragging());
}

// A drag object of the application's own: the targets see it as the
// source, its cursor shows, its Finished ends the drag (the control's
// OnEndDrag is the object's business then).
class TParcel : public TDragObject {
public:
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override {
        return Accepted ? crHelp : TDragObject::GetDragCursor(Accepted, X, Y);
    }
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override {
        Ends.push_back((Target ? "target " : "nil ") + At(X, Y) + (Accepted ? " taken" : " refused"));
    }
    TLog Ends;
};

TEST_F(DragDrop, ObjectGivenByOnStartDrag) {
    TParcel parcel;
    ExpectedSource = &parcel;
    Source->OnStartDrag = [&](TObject*, TDragObject*& object) { object = &parcel; };
    Source->SetDragMode(dmAutomatic);
    Move(kSource.X, kSource.Y);
    Press();
    EXPECT_EQ(DragObject(), &parcel);
    Move(kRefuse.X, kRefuse.Y);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crNo));
    Move(kAccept.X, kAccept.Y);
    EXPECT_EQ(GetCursor(), Screen()->Cursors(crHelp));
    EXPECT_EQ(parcel.DragPos(), kAccept);
    Release();
    EXPECT_TRUE(parcel.Dropped());
    EXPECT_EQ(parcel.Ends, TLog({"target 50,25 taken"}));
    EXPECT_EQ(Log, TLog({"over refuse enter", "over refuse move", "over refuse leave", "over accept enter",
                         "over accept move", "over accept leave", "drop accept 50,25"}));
}

// The drag image of the source's image list goes with the pointer and shows
// over the controls that display drag images.
class TImageSource : public TPanelBox {
public:
    using TPanelBox::TPanelBox;
    TDragImageList* GetDragImages() override { return Images; }
    TDragImageList* Images = nullptr;
};

TEST_F(DragDrop, DragImagesFollowThePointer) {
    auto* source = new TImageSource(Form, Form, Rect(300, 200, 350, 250), clYellow);
    TImageList images(8, 8);
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(8, 8);
    images.Add(picture.get(), nullptr);
    images.SetDragImage(0, 3, 3);
    source->Images = &images;
    source->SetDragMode(dmAutomatic);
    Accept->SetControlStyle(Accept->ControlStyle() + TControlStyle{csDisplayDragImage});
    ExpectedSource = source;
    PumpUntilIdle();

    Move(425, 325);
    Press();
    EXPECT_TRUE(images.Dragging()); // the automatic drag starts at once
    Move(kRefuse.X, kRefuse.Y);
    EXPECT_FALSE(images.DragImageShowing());
    EXPECT_EQ(images.DragPos(), kRefuse);
    Move(kAccept.X, kAccept.Y);
    EXPECT_TRUE(images.DragImageShowing());
    EXPECT_EQ(images.DragPos(), kAccept);
    EXPECT_EQ(images.DragHotspot(), TPoint(3, 3));
    Release();
    EXPECT_FALSE(images.Dragging());
    source->Images = nullptr;
}

// The drag image on the screen: the platform's window shows the picture with
// its hot spot under the pointer over the controls that display it, follows
// every move, and is gone at the drop and at a cancel.
TEST_F(DragDrop, TheDragImageWindowShowsThePictureUnderThePointer) {
    auto* source = new TImageSource(Form, Form, Rect(300, 200, 350, 250), clYellow);
    // Screen pixels are 0xRRGGBB.
    const uint32_t left = 0xC800C8, right = 0x009696, blue = 0x0000FF;
    TImageList images(8, 6);
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(8, 6);
    picture->Canvas()->Brush()->SetColor(TColor(RGB(200, 0, 200)));
    picture->Canvas()->FillRect(Rect(0, 0, 5, 6));
    picture->Canvas()->Brush()->SetColor(TColor(RGB(0, 150, 150)));
    picture->Canvas()->FillRect(Rect(5, 0, 8, 6));
    images.Add(picture.get(), nullptr);
    images.SetDragImage(0, 3, 2);
    source->Images = &images;
    source->SetDragMode(dmAutomatic);
    Accept->SetControlStyle(Accept->ControlStyle() + TControlStyle{csDisplayDragImage});
    ExpectedSource = source;
    PumpUntilIdle();

    auto shown = [] {
        HWND h = DragImageWindow().Handle();
        return h && IsWindowVisible(h);
    };
    auto place = [] {
        RECT r{};
        GetWindowRect(DragImageWindow().Handle(), &r);
        return TRect(r);
    };
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "dropped");
        Move(425, 325);
        Press();
        Move(kRefuse.X, kRefuse.Y);
        EXPECT_FALSE(shown()) << "not over a control that displays it";
        for (const TPoint p : {kAccept, TPoint(kAccept.X + 7, kAccept.Y - 4), TPoint(kAccept.X - 20, kAccept.Y + 9)}) {
            SCOPED_TRACE(std::to_string(p.X) + "," + std::to_string(p.Y));
            Move(p.X, p.Y);
            ASSERT_TRUE(shown());
            EXPECT_EQ(place(), Bounds(p.X - 3, p.Y - 2, 8, 6));
            PumpUntilIdle();
            const TSnapshot screen = SnapshotScreen();
            // The picture's columns where the window is, the panel beside it.
            for (Integer y = 0; y < 6; ++y)
                for (Integer x = 0; x < 8; ++x)
                    ASSERT_EQ(screen.Rgb(p.X - 3 + x, p.Y - 2 + y), x < 5 ? left : right) << x << "," << y;
            EXPECT_EQ(screen.Rgb(p.X - 4, p.Y), blue);
            EXPECT_EQ(screen.Rgb(p.X + 5, p.Y), blue);
            // The pointer passes through it to the control beneath.
            EXPECT_EQ(WindowFromPoint(POINT{p.X, p.Y}), Accept->Handle());
        }
        if (cancel) {
            KeyDown(VK_ESCAPE);
            KeyUp(VK_ESCAPE);
        } else {
            Release();
        }
        EXPECT_FALSE(images.Dragging());
        EXPECT_FALSE(shown());
        PumpUntilIdle();
        EXPECT_EQ(SnapshotScreen().Rgb(kAccept.X, kAccept.Y), blue);
        if (cancel) Release();
        Advance(1000);
    }
    source->Images = nullptr;
}

// A list freed while its drag image shows takes the image off the screen.
TEST_F(DragDrop, AFreedDragImageListLeavesNoImageOnTheScreen) {
    auto* source = new TImageSource(Form, Form, Rect(300, 200, 350, 250), clYellow);
    auto images = std::make_unique<TImageList>(4, 4);
    auto picture = std::make_unique<TBitmap>();
    picture->SetSize(4, 4);
    images->Add(picture.get(), nullptr);
    images->SetDragImage(0, 0, 0);
    source->Images = images.get();
    source->SetDragMode(dmAutomatic);
    Accept->SetControlStyle(Accept->ControlStyle() + TControlStyle{csDisplayDragImage});
    ExpectedSource = source;
    PumpUntilIdle();
    Move(425, 325);
    Press();
    Move(kAccept.X, kAccept.Y);
    ASSERT_TRUE(IsWindowVisible(DragImageWindow().Handle()));
    source->Images = nullptr;
    images.reset();
    EXPECT_FALSE(IsWindowVisible(DragImageWindow().Handle()));
    Move(kAccept.X + 3, kAccept.Y);
    Release();
    EXPECT_FALSE(IsWindowVisible(DragImageWindow().Handle()));
}

// Controls freed while a drag runs: the drag forgets a target that goes and
// ends without a word when its source goes.
TEST_F(DragDrop, ControlsDestroyedDuringTheDrag) {
    ExpectedSource = Source;
    Source->SetDragMode(dmAutomatic);
    Move(kSource.X, kSource.Y);
    Press();
    Move(kAccept.X, kAccept.Y);
    delete Accept;
    Accept = nullptr;
    Log.clear();
    Move(kAccept.X, kAccept.Y + 1); // the form is under the pointer now
    Release();
    EXPECT_EQ(Log, TLog({"end nil 60,126"}));

    Log.clear();
    Advance(1000);
    Move(kSource.X, kSource.Y);
    Press();
    Move(kRefuse.X, kRefuse.Y);
    EXPECT_TRUE(Source->Dragging());
    delete Source;
    Source = nullptr;
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    Move(kRefuse.X + 5, kRefuse.Y);
    Release();
    EXPECT_EQ(Log, TLog({"start", "over refuse enter", "over refuse move"}));
}

TEST_F(DragDrop, SourceDestroyedByTheDrop) {
    ExpectedSource = Source;
    Source->SetDragMode(dmAutomatic);
    Accept->OnDragDrop = [this](TObject*, TObject*, Integer, Integer) {
        Log.push_back("drop");
        delete Source;
        Source = nullptr;
    };
    Move(kSource.X, kSource.Y);
    Press();
    Move(kAccept.X, kAccept.Y);
    Log.clear();
    Release();
    EXPECT_EQ(Log, TLog({"over accept leave", "drop"}));
    EXPECT_EQ(DragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

// Two list boxes: an item dragged from one is moved into the other, at the
// item it is dropped on, or after the last.
TEST_F(DragDrop, ListBoxItemsMovedBetweenLists) {
    struct TCase {
        const char* Name;
        Integer DropItem; // -1: below the last item
        std::vector<String> From, To;
    };
    const TCase cases[] = {
        {"onto an item", 1, {"Apple", "Banana", "Damson"}, {"Xigua", "Cherry", "Yuzu"}},
        {"below the last", -1, {"Apple", "Banana", "Damson"}, {"Xigua", "Yuzu", "Cherry"}},
    };
    for (const TCase& c : cases) {
        auto* from = new TListBox(Form);
        from->SetParent(Form);
        from->SetBoundsRect(Rect(150, 100, 250, 280));
        from->SetDragMode(dmAutomatic);
        for (const char* s : {"Apple", "Banana", "Cherry", "Damson"}) from->Items()->Add(s);
        auto* to = new TListBox(Form);
        to->SetParent(Form);
        to->SetBoundsRect(Rect(270, 100, 370, 280));
        for (const char* s : {"Xigua", "Yuzu"}) to->Items()->Add(s);
        Integer dropAt = -2;
        to->OnDragOver = [from](TObject*, TObject* source, Integer, Integer, TDragState, bool& accept) {
            accept = source == from;
        };
        to->OnDragDrop = [&](TObject*, TObject* source, Integer x, Integer y) {
            auto* list = dynamic_cast<TListBox*>(source);
            ASSERT_EQ(list, from);
            dropAt = to->ItemAtPos({x, y}, false);
            to->Items()->Insert(dropAt, list->Items()->Strings(list->ItemIndex()));
            list->Items()->Delete(list->ItemIndex());
        };
        PumpUntilIdle();

        const TRect item = from->ItemRect(2);
        const TPoint start = from->ClientToScreen({item.Left + 10, (item.Top + item.Bottom) / 2});
        const TRect onto = c.DropItem >= 0 ? to->ItemRect(c.DropItem) : to->ItemRect(to->Count() - 1).Offset(0, 40);
        const TPoint end = to->ClientToScreen({onto.Left + 10, (onto.Top + onto.Bottom) / 2});
        TGesture().MoveTo(start.X, start.Y).Press().MoveBy(end.X - start.X, end.Y - start.Y, 4).Release().Run();

        EXPECT_EQ(dropAt, c.DropItem >= 0 ? c.DropItem : 2) << c.Name;
        std::vector<String> fromItems, toItems;
        for (Integer i = 0; i < from->Count(); ++i) fromItems.push_back(from->Items()->Strings(i));
        for (Integer i = 0; i < to->Count(); ++i) toItems.push_back(to->Items()->Strings(i));
        EXPECT_EQ(fromItems, c.From) << c.Name;
        EXPECT_EQ(toItems, c.To) << c.Name;
        EXPECT_FALSE(from->Dragging());
        delete from;
        delete to;
        Advance(1000);
    }
}

// The list selects with the press before the drag starts, so a click is
// still a click; a press on the selection of a multiple-selection list
// drags the selection as it is.
TEST_F(DragDrop, ListBoxPressSelectsThenDrags) {
    auto* list = new TListBox(Form);
    list->SetParent(Form);
    list->SetBoundsRect(Rect(150, 100, 250, 280));
    list->SetDragMode(dmAutomatic);
    for (const char* s : {"Apple", "Banana", "Cherry", "Damson"}) list->Items()->Add(s);
    TLog ends;
    list->OnEndDrag = [&](TObject*, TObject* target, Integer, Integer) { ends.push_back(target ? "target" : "nil"); };
    PumpUntilIdle();
    auto pointOf = [&](Integer i) {
        const TRect r = list->ItemRect(i);
        return list->ClientToScreen({r.Left + 10, (r.Top + r.Bottom) / 2});
    };

    const TPoint b = pointOf(1);
    Click(b.X, b.Y);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(GetFocus(), list->Handle());
    EXPECT_EQ(ends, TLog({"nil"})); // a drag that never passed the threshold
    Advance(1000);

    list->SetMultiSelect(true);
    list->SetSelected(0, true);
    list->SetSelected(1, false);
    list->SetSelected(2, true);
    const TPoint c = pointOf(2);
    Move(c.X, c.Y);
    Press();
    EXPECT_TRUE(list->Dragging());
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(0));
    Release();
    EXPECT_FALSE(list->Dragging());
}

} // namespace
} // namespace kx::test
