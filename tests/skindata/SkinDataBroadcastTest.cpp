/*
 * Checks which forms receive the skin-data messages, in what order, and what state the sending
 * TkxSkinData is in when each one arrives. Probe forms hook their window procedure and add an
 * entry to the list that gLog points to. The fixture creates the forms A, L, B and C in that
 * order, where L stands for a layered border window. A test clears the log just before the step it
 * examines, then reads the entries through Forms and Messages.
 */
#include <gtest/gtest.h>

#include "SkinDataSupportTest.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

using namespace kx;
using namespace kx::skintest;

namespace kx::skintest {

// The sender's state is copied when the message arrives, because the flags change again before the
// test gets to look at them.
struct TSeen {
    String Form;
    UINT Msg;
    bool Empty;
    bool Process;
    Integer Loads;
    size_t Controls;
    WPARAM WParam;
    LPARAM LParam;
};

// Null switches recording off. The fixture points it at its own log, so it must be reset before
// that log is destroyed.
std::vector<TSeen>* gLog = nullptr;
// Raised by the OnLoadData handlers of the tests. Each entry stores the count, which places a
// message before or after that event.
Integer gLoads = 0;

// Keeps ordinary window messages, such as those sent while a window is created, out of the log.
bool IsSkinMessage(UINT m) {
    switch (m) {
    case WM_BEFORECHANGESKINDATA:
    case WM_CHANGESKINDATA:
    case WM_AFTERCHANGESKINDATA:
    case WM_CHANGERESSTRDATA:
    case WM_CHANGEFORMSKINNABLE:
    case WM_CHANGELAYEREDBORDERS:
    case WM_CHANGEAEROBLUR:
        return true;
    default:
        return false;
    }
}

// A form that notes each skin-data message with the sender's state at that moment.
class TProbeForm : public TForm {
public:
    TProbeForm(TComponent* AOwner, const String& Label) : TForm(AOwner), label_(Label) {
        // The old procedure is captured by value, so it is still at hand after WindowProc has been
        // replaced. The hook ends by calling it, and the form handles its messages as before.
        auto previous = WindowProc;
        WindowProc = [this, previous](TMessage& M) {
            if (gLog && IsSkinMessage(M.Msg)) {
                // WParam carries the sender as a TComponent pointer, so it has to be turned back
                // into that type before the cast down to TkxSkinData. If the cast gives null, the
                // entry gets false and zero for the state.
                auto* d = dynamic_cast<TkxSkinData*>(reinterpret_cast<TComponent*>(M.WParam));
                gLog->push_back(TSeen{label_, M.Msg, d ? d->Empty : false, d ? d->ChangeSkinDataProcess : false,
                                      gLoads, d ? d->CtrlList.size() : 0, M.WParam, M.LParam});
            }
            previous(M);
        };
    }

private:
    String label_;
};

// The form skinner's layered border windows go by this class name.
class TkxFormLayerWindow : public TProbeForm {
public:
    using TProbeForm::TProbeForm;
};

} // namespace kx::skintest

namespace {

class SkinDataBroadcast : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterTestRecords();
        WriteMinimalPictures(dir);
        gLog = &log;
        gLoads = 0;
        // The order of creation matters: it is the screen order that the expected strings are
        // built on.
        a = new TProbeForm(Application(), "A");
        l = new TkxFormLayerWindow(Application(), "L");
        b = new TProbeForm(Application(), "B");
        c = new TProbeForm(Application(), "C");
        // The windows are created here, so a later broadcast finds them ready. The test with the
        // owner form O depends on leaving this step out for that form.
        for (TForm* f : {a, l, b, c}) f->HandleNeeded();
    }
    void TearDown() override {
        // Recording stops before the application is reset, so messages sent while the forms go
        // away are not logged.
        gLog = nullptr;
        ResetApplication();
        TAppFixture::TearDown();
    }
    // Joins the labels of the receiving forms in order of arrival. Msg 0 takes all messages,
    // another value just that one.
    String Forms(UINT Msg = 0) const {
        String s;
        for (const auto& e : log)
            if (!Msg || e.Msg == Msg) s += e.Form;
        return s;
    }
    // Neighbouring entries with the same message are joined, so nine entries from three forms and
    // three messages give three values.
    std::vector<UINT> Messages() const {
        std::vector<UINT> r;
        for (const auto& e : log)
            if (r.empty() || r.back() != e.Msg) r.push_back(e.Msg);
        return r;
    }
    // Overwrites the same file on each call and returns its path, so a test can load it straight
    // away.
    String Skin(const String& Extra = "") {
        WriteText(dir / "skin.ini", MinimalSkin(Extra));
        return dir / "skin.ini";
    }
    TTempDir dir;
    std::vector<TSeen> log;
    TProbeForm *a = nullptr, *l = nullptr, *b = nullptr, *c = nullptr;
};

} // namespace

TEST_F(SkinDataBroadcast, OrderOverOwnerLayeredBordersLayerFrameAndBuildMode) {
    ASSERT_EQ(Screen()->FormCount(), 4);
    ASSERT_EQ(Screen()->Forms(0), a);
    ASSERT_EQ(Screen()->Forms(1), l);
    ASSERT_EQ(Screen()->Forms(2), b);
    ASSERT_EQ(Screen()->Forms(3), c);
    // With layered borders off, an owner form comes first and the others follow in screen order:
    // owner B gives BAC. With them on, the owner has no special place, and a layer picture index
    // of 0 or more reverses the order to CBA. Build mode sends nothing. L is missing from all the
    // results, so layered border windows are passed over.
    struct Case {
        bool OwnerIsB;
        bool Layered;
        Integer LayerPicture;
        bool Build;
        const char* Expected;
    } cases[] = {
        {true, false, -1, false, "BAC"}, {true, false, 0, false, "BAC"},  {true, true, -1, false, "ABC"},
        {true, true, 0, false, "CBA"},   {false, false, -1, false, "ABC"}, {false, false, 3, false, "ABC"},
        {false, true, -1, false, "ABC"}, {false, true, 3, false, "CBA"},   {true, false, -1, true, ""},
        {false, true, 3, true, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.OwnerIsB << k.Layered << k.LayerPicture << k.Build);
        auto* d = new TkxSkinData(k.OwnerIsB ? static_cast<TComponent*>(b) : Application());
        d->SetShowLayeredBorders(k.Layered);
        // The index is set by hand and no skin is loaded, so the index alone decides the order,
        // not whether a picture exists.
        d->LayerFrame->PictureIndex = k.LayerPicture;
        d->BuildMode = k.Build;
        log.clear();
        d->SendSkinDataMessage(WM_CHANGEAEROBLUR);
        EXPECT_EQ(Forms(), k.Expected);
        for (const auto& e : log) {
            // The cast to TComponent comes first because the message carries that pointer, which
            // need not have the same address as the derived object.
            EXPECT_EQ(e.WParam, reinterpret_cast<WPARAM>(static_cast<TComponent*>(d)));
            EXPECT_EQ(e.LParam, 1000);
        }
        // Must go before the next case, since its owner would otherwise keep it alive beside the
        // new one.
        delete d;
    }
}

TEST_F(SkinDataBroadcast, AnOwnerFormWithoutAWindowGetsOneFirst) {
    // Unlike the forms of the fixture, this one has no window yet.
    auto* owner = new TProbeForm(Application(), "O");
    EXPECT_EQ(owner->WindowHandle(), nullptr);
    auto* d = new TkxSkinData(owner);
    d->SetShowLayeredBorders(false);
    log.clear();
    d->SendSkinDataMessage(WM_CHANGEFORMSKINNABLE);
    EXPECT_NE(owner->WindowHandle(), nullptr);
    // O was created last but is served first, because it owns the sender and layered borders are
    // off.
    EXPECT_EQ(Forms(), "OABC");
}

TEST_F(SkinDataBroadcast, ALoadSendsThreeMessagesWhileTheSkinIsChanging) {
    TkxSkinData d(nullptr);
    d.OnLoadData = [&](TObject*) {
        ++gLoads;
        EXPECT_FALSE(d.Empty);
        EXPECT_TRUE(d.ChangeSkinDataProcess);
    };
    // This load is left out of the log. It gives the second load an old skin to replace, so the
    // first message can be checked against the old records.
    d.LoadFromFile(Skin());
    log.clear();
    d.LoadFromFile(Skin());
    // Three messages to three forms; L gets none.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_BEFORECHANGESKINDATA, WM_CHANGESKINDATA, WM_AFTERCHANGESKINDATA}));
    EXPECT_EQ(Forms(WM_BEFORECHANGESKINDATA), "ABC");
    for (const auto& e : log) {
        SCOPED_TRACE(e.Msg);
        switch (e.Msg) {
        case WM_BEFORECHANGESKINDATA:
            // Sent before the old skin is cleared.
            EXPECT_TRUE(e.Empty);
            EXPECT_TRUE(e.Process);
            // Empty is already true while the three records of the old skin are still in the list.
            // A form handling this message should go by Empty, not by the list.
            EXPECT_EQ(e.Controls, 3u);
            EXPECT_EQ(e.Loads, 1);
            break;
        case WM_CHANGESKINDATA:
            EXPECT_FALSE(e.Empty);
            EXPECT_TRUE(e.Process);
            // The count went from 1 to 2, so OnLoadData runs after the old skin is gone and before
            // the forms are told of the new one.
            EXPECT_EQ(e.Loads, 2);
            EXPECT_EQ(e.Controls, 3u);
            break;
        case WM_AFTERCHANGESKINDATA:
            EXPECT_FALSE(e.Empty);
            // The process flag is cleared before the last message, so forms can treat the skin as
            // settled by then.
            EXPECT_FALSE(e.Process);
            break;
        }
    }
}

TEST_F(SkinDataBroadcast, ClearSkinSendsAllThreeOnAClearedSkin) {
    TkxSkinData d(nullptr);
    // The first pass clears a component that never had a skin. It sends the same messages as the
    // second pass, which clears a loaded one.
    for (int loaded : {0, 1}) {
        if (loaded) d.LoadFromFile(Skin());
        log.clear();
        d.ClearSkin();
        EXPECT_EQ(Messages(), (std::vector<UINT>{WM_BEFORECHANGESKINDATA, WM_CHANGESKINDATA, WM_AFTERCHANGESKINDATA}));
        EXPECT_EQ(log.size(), 9u);
        for (const auto& e : log) {
            EXPECT_TRUE(e.Empty);
            // ClearSkin leaves this flag off throughout, unlike a load, which has it set during
            // the first two messages.
            EXPECT_FALSE(e.Process);
            EXPECT_EQ(e.Controls, 0u);
        }
        EXPECT_EQ(gLoads, 0);
    }
}

TEST_F(SkinDataBroadcast, AFailedLoadStillCompletesTheSkinChange) {
    struct Case {
        const char* What;
        String Extra;
    } cases[] = {
        {"damaged rectangle", "[FORMINFO]\n"},  // replaced below
        {"missing picture", ""},
        {"damaged picture", ""},
    };
    TkxSkinData d(nullptr);
    d.OnLoadData = [&](TObject*) { ++gLoads; };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].What);
        // Each case starts from a good skin, so the checks below also show that nothing of it is
        // left after the failure.
        d.LoadFromFile(Skin());
        ASSERT_FALSE(d.Empty);
        String path = dir / "bad.ini";
        String text = MinimalSkin();
        // The empty second part makes the rectangle reader raise EConvertError. The replaced text
        // is 20 characters long, and the picture lines below are 8.
        if (i == 0) text.replace(text.find("clientrect=5,5,35,25"), 20, "clientrect=1,,2,3");
        if (i == 1) text.replace(text.find("1=a1.bmp"), 8, "1=gone.bmp");
        if (i == 2) {
            WriteText(dir / "junk.bmp", "BM this is not a bitmap");
            text.replace(text.find("1=a1.bmp"), 8, "1=junk.bmp");
        }
        WriteText(path, text);
        // Reset here because the good load above has already raised the count.
        gLoads = 0;
        log.clear();
        // The damaged rectangle has a known exception type. For the pictures it is enough that the
        // exception reaches the caller.
        if (i == 0)
            EXPECT_THROW(d.LoadFromFile(path), EConvertError);
        else
            EXPECT_ANY_THROW(d.LoadFromFile(path));
        EXPECT_TRUE(d.Empty);
        EXPECT_FALSE(d.ChangeSkinDataProcess);
        EXPECT_TRUE(d.CtrlList.empty());
        EXPECT_EQ(d.ActivePictureCount(), 0);
        EXPECT_TRUE(d.FPicture->Empty());
        // OnLoadData is not called for a load that failed.
        EXPECT_EQ(gLoads, 0);
        // The forms still get the full set of messages, so one that suspended its drawing on the
        // first can resume on the last.
        EXPECT_EQ(Messages(), (std::vector<UINT>{WM_BEFORECHANGESKINDATA, WM_CHANGESKINDATA, WM_AFTERCHANGESKINDATA}));
        for (const auto& e : log) {
            if (e.Msg == WM_CHANGESKINDATA) {
                // The skin is empty when this message arrives, so a form must not expect records
                // to be there each time it is told of a change.
                EXPECT_TRUE(e.Empty && e.Process);
            }
        }
    }
}

TEST_F(SkinDataBroadcast, PropertyNoticesOnlyOnChangeAndNotWhileDesigning) {
    TkxSkinData d(nullptr);
    log.clear();
    // All three properties start as true, so these calls change nothing and send nothing.
    d.SetShowLayeredBorders(true);  // unchanged
    d.SetSkinnableForm(true);
    d.SetAeroBlurEnabled(true);
    EXPECT_TRUE(log.empty());
    d.SetShowLayeredBorders(false);
    d.SetSkinnableForm(false);
    d.SetAeroBlurEnabled(false);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CHANGELAYEREDBORDERS, WM_CHANGEFORMSKINNABLE, WM_CHANGEAEROBLUR}));
    EXPECT_FALSE(d.ShowLayeredBorders());
    EXPECT_FALSE(d.SkinnableForm());
    EXPECT_FALSE(d.AeroBlurEnabled());

    TkxSkinData designed(nullptr);
    // While designing, a property still takes its new value, but the forms are not told.
    designed.SetDesigning(true);
    log.clear();
    designed.SetShowLayeredBorders(false);
    auto* r = new TkxResourceStrData(Application());
    designed.SetResourceStrData(r);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(designed.ShowLayeredBorders());

    // Linking resource strings sends its notice, also when the link is unchanged.
    log.clear();
    d.SetResourceStrData(r);
    d.SetResourceStrData(r);
    // Two calls with the same object send two rounds, unlike the properties above, which compare
    // with the old value first.
    EXPECT_EQ(Forms(WM_CHANGERESSTRDATA), "ABCABC");
    // Deleting the linked component clears the link in both skin-data objects, so neither is left
    // with a dangling pointer.
    delete r;
    EXPECT_EQ(d.ResourceStrData(), nullptr);
    EXPECT_EQ(designed.ResourceStrData(), nullptr);
}
