// The push and speed buttons follow their image list as the other controls
// do: a change of its images, a new index, a new list and the list freed
// each show at once, before any message is pumped, what a button made fresh
// with that state shows; hot and pressed buttons too. So do the speed
// buttons on a tool bar with the bar's three lists, and a button showing
// the chosen item of an image-grid menu when the menu goes.
#include <functional>

#include "ShownPixelsSupport.h"
#include "controls/SkinCtrlsToolBar.h"
#include "menus/SkinMenus.h"
#include "platform/controls/ActnList.h"

namespace kx::test {
namespace {

constexpr COLORREF kRed = RGB(230, 0, 0), kGreen = RGB(0, 190, 0), kYellow = RGB(220, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 210), kOrange = RGB(250, 130, 20);

std::unique_ptr<TCustomImageList> List(Integer size, std::initializer_list<COLORREF> colors) {
    auto l = std::make_unique<TCustomImageList>(size, size);
    for (COLORREF c : colors) l->Add(SolidPicture(size, size, c).get(), nullptr);
    return l;
}

// A button with an empty caption and the spacing of 1, in the built-in look
// or skinned by the record of the fixture's skin. Content is where the
// button lays its content out: a menu button keeps a 15-pixel drop-down
// strip to its right; a skinned button's record keeps its borders (its
// client part from 3, 2 and 4 pixels narrower, 3 lower than its 14 x 12).
struct TSubject {
    const char* Name;
    std::function<TControl*(TComponent*)> Make;
    Integer W, H;
    TRect Content;
    TkxButtonLayout Layout;
    Integer Margin;
    bool Skinned;
};

// Where an image of Size x Size lies in the button, from the layout alone:
// centred vertically; across, centred together with the spacing after it
// (margin -1), or Margin from the content's right edge (glyph right).
TPoint ImageAt(const TSubject& s, Integer Size) {
    const TRect& c = s.Content;
    const Integer y = c.Top + RectHeight(c) / 2 - Size / 2;
    if (s.Layout == blGlyphRight) return Point(c.Right - Size - s.Margin, y);
    return Point(c.Left + RectWidth(c) / 2 - (Size + 1) / 2, y);
}

// Both buttons' setters through one door (the menu buttons are one of them).
template <class F>
void With(TControl* c, F f) {
    if (auto* b = dynamic_cast<TkxSkinButton*>(c)) f(b);
    else f(static_cast<TkxSkinSpeedButton*>(c));
}
void SetList(TControl* c, TCustomImageList* l) {
    With(c, [&](auto* b) { b->SetImageList(l); });
}
void SetIndex(TControl* c, Integer i) {
    With(c, [&](auto* b) { b->SetImageIndex(i); });
}

template <class B>
TControl* Shaped(B* b, TkxButtonLayout layout, Integer margin) {
    b->SetLayout(layout);
    b->SetMargin(margin);
    return b;
}

TControl* PushButton(TComponent* o) {
    auto* b = new TkxSkinButton(o);
    b->SetCanFocused(false);
    return b;
}

const TSubject kSubjects[] = {
    {"push button", PushButton, 40, 20, Rect(0, 0, 40, 20), blGlyphLeft, -1, false},
    {"speed button, glyph right",
     [](TComponent* o) { return Shaped(new TkxSkinSpeedButton(o), blGlyphRight, 2); }, 40, 20, Rect(0, 0, 40, 20),
     blGlyphRight, 2, false},
    {"menu speed button", [](TComponent* o) -> TControl* { return new TkxSkinMenuSpeedButton(o); }, 40, 20,
     Rect(0, 0, 25, 20), blGlyphLeft, -1, false},
    {"menu button, track mode",
     [](TComponent* o) -> TControl* {
         auto* b = new TkxSkinMenuButton(o);
         b->SetCanFocused(false);
         b->SetTrackButtonMode(true);
         return b;
     },
     50, 24, Rect(0, 0, 35, 24), blGlyphLeft, -1, false},
    {"skinned push button", PushButton, 40, 20, Rect(3, 2, 36, 17), blGlyphLeft, -1, true},
    {"skinned speed button, glyph right",
     [](TComponent* o) { return Shaped(new TkxSkinSpeedButton(o), blGlyphRight, 2); }, 40, 20, Rect(3, 2, 36, 17),
     blGlyphRight, 2, true},
};

class ButtonImageList : public ShownFixture {
protected:
    TkxSkinData* Skin = nullptr;

    // The push and speed buttons' records: the nine-part look of the coded
    // picture, hot and pressed beside it.
    void SetUp() override {
        ShownFixture::SetUp();
        Skin = NewSkin(Form);
        for (const char* name : {"button", "toolbutton"}) {
            auto r = std::make_unique<TkxDataSkinButtonControl>(name);
            r->PictureIndex = 0;
            r->SkinRect = stage::kNine.SkinRect;
            r->LTPoint = stage::kNine.LT;
            r->RTPoint = stage::kNine.RT;
            r->LBPoint = stage::kNine.LB;
            r->RBPoint = stage::kNine.RB;
            r->ClRect = stage::kNine.Cl;
            r->ActiveSkinRect = Rect(2, 14, 16, 26);
            r->DownSkinRect = Rect(16, 14, 30, 26);
            Skin->CtrlList.push_back(std::move(r));
        }
    }
    TControl* Make(const TSubject& s, Integer y, TCustomImageList* list, Integer index) {
        TControl* c = s.Make(Form);
        if (s.Skinned) With(c, [&](auto* b) { b->SetSkinData(Skin); });
        Place(c, 10, y, s.W, s.H);
        EXPECT_EQ(c->Width(), s.W);
        EXPECT_EQ(c->Height(), s.H);
        SetList(c, list);
        SetIndex(c, index);
        PumpUntilIdle();
        return c;
    }
    // Size x Size pixels of colour c at p of what was shown.
    static void ExpectImage(const TShown& shown, TPoint p, Integer Size, COLORREF c) {
        EXPECT_EQ(shown.Count(c), Size * Size);
        for (Integer y = 0; y < Size; ++y)
            for (Integer x = 0; x < Size; ++x) ASSERT_EQ(shown.At(p.X + x, p.Y + y), c) << x << "," << y;
    }
};

TEST_F(ButtonImageList, TheButtonShowsAtOnceWhatAFreshOneOfItsStateShows) {
    for (const TSubject& s : kSubjects) {
        SCOPED_TRACE(s.Name);
        auto first = List(8, {kRed, kGreen});
        // Larger, and so laid out anew.
        auto second = List(12, {kBlue, kOrange});
        TCustomImageList* list = first.get();
        Integer index = 0;
        TControl* c = Make(s, 10, list, index);
        ExpectImage(Shown(c), ImageAt(s, 8), 8, kRed);
        struct TStep {
            const char* Name;
            std::function<void()> Change;
            Integer Size;  // of the image now shown; 0: none
            COLORREF Want; // its colour
            COLORREF Gone; // the colour shown before
        } steps[] = {
            {"its image replaced", [&] { first->Replace(0, SolidPicture(8, 8, kYellow).get(), nullptr); }, 8, kYellow,
             kRed},
            {"a new index", [&] { SetIndex(c, index = 1); }, 8, kGreen, kYellow},
            {"a new, larger list", [&] { SetList(c, list = second.get()); }, 12, kOrange, kGreen},
            {"the list freed",
             [&] {
                 second.reset();
                 list = nullptr;
             },
             0, 0, kOrange},
        };
        for (const TStep& k : steps) {
            SCOPED_TRACE(k.Name);
            k.Change();
            const TShown before = Shown(c);
            PumpUntilIdle();
            const TShown after = Shown(c);
            if (k.Size) ExpectImage(before, ImageAt(s, k.Size), k.Size, k.Want);
            EXPECT_EQ(before.Count(k.Gone), 0);
            TControl* fresh = Make(s, 100, list, index);
            const TShown expected = Shown(fresh);
            delete fresh;
            PumpUntilIdle();
            EXPECT_EQ(Differences(before, expected), 0);
            EXPECT_EQ(Differences(after, expected), 0);
        }
        With(c, [](auto* b) { EXPECT_EQ(b->ImageList(), nullptr); });
        delete c;
        PumpUntilIdle();
    }
}

// A hot or pressed button shows a new index in its state's look at once:
// the look as it was, with the new image where the old one was.
TEST_F(ButtonImageList, AHotOrPressedButtonShowsANewIndexAtOnce) {
    auto list = List(8, {kRed, kGreen});
    for (const TSubject& s : kSubjects) {
        for (bool pressed : {false, true}) {
            SCOPED_TRACE(std::string(s.Name) + (pressed ? ", pressed" : ", hot"));
            TControl* c = Make(s, 10, list.get(), 0);
            MoveTo(c, 2, 2);
            PumpUntilIdle();
            if (pressed) {
                Press();
                PumpUntilIdle();
            }
            const TShown was = Shown(c);
            const TPoint p = ImageAt(s, 8);
            ExpectImage(was, p, 8, kRed);
            SetIndex(c, 1);
            const TShown now = Shown(c);
            TShown expected = was;
            for (Integer y = 0; y < 8; ++y)
                for (Integer x = 0; x < 8; ++x) expected.P[size_t((p.Y + y) * s.W + p.X + x)] = kGreen;
            EXPECT_EQ(Differences(now, expected), 0);
            // The look is the state's, not the idle one.
            TControl* idle = Make(s, 100, list.get(), 1);
            EXPECT_NE(Shown(idle).P, now.P);
            delete idle;
            if (pressed) Release();
            Away();
            PumpUntilIdle();
            delete c;
            PumpUntilIdle();
        }
    }
}

// The images an action brings are linked as a list set by hand is: when
// they go first, the button shows at once that it has none, and paints
// without them from then on.
TEST_F(ButtonImageList, AnActionsImagesFreedBeforeTheButtonAreForgotten) {
    for (const TSubject& s : kSubjects) {
        SCOPED_TRACE(s.Name);
        auto images = List(8, {kRed});
        auto* actions = new TActionList(Form);
        actions->SetImages(images.get());
        auto* action = new TAction(Form);
        action->SetActionList(actions);
        action->OnExecute = [](TObject*) {};
        action->SetImageIndex(0);
        TControl* c = Make(s, 10, nullptr, -1);
        c->SetAction(action);
        PumpUntilIdle();
        ExpectImage(Shown(c), ImageAt(s, 8), 8, kRed);
        images.reset();
        const TShown before = Shown(c);
        c->Repaint();
        PumpUntilIdle();
        const TShown after = Shown(c);
        TControl* fresh = Make(s, 100, nullptr, -1);
        fresh->SetAction(action);
        PumpUntilIdle();
        const TShown expected = Shown(fresh);
        EXPECT_EQ(before.Count(kRed), 0);
        EXPECT_EQ(Differences(before, expected), 0);
        EXPECT_EQ(Differences(after, expected), 0);
        delete fresh;
        delete c;
        delete action;
        delete actions;
        PumpUntilIdle();
    }
}

// A button showing the chosen item of its image-grid menu shows at once
// that the menu went: what a button that never had one shows.
TEST_F(ButtonImageList, AButtonForgetsAFreedImagesMenuAtOnce) {
    auto images = List(8, {kRed, kGreen});
    for (const TSubject& s : kSubjects) {
        SCOPED_TRACE(s.Name);
        auto* menu = new TkxSkinImagesMenu(Form);
        for (Integer i = 0; i < 2; ++i) menu->ImagesItems()->Add()->SetImageIndex(i);
        menu->SetImages(images.get());
        menu->SetItemIndex(1);
        TControl* c = Make(s, 10, nullptr, -1);
        With(c, [&](auto* b) {
            b->SetUseImagesMenuImage(true);
            b->SetSkinImagesMenu(menu);
        });
        PumpUntilIdle();
        ExpectImage(Shown(c), ImageAt(s, 8), 8, kGreen);
        delete menu;
        const TShown before = Shown(c);
        PumpUntilIdle();
        const TShown after = Shown(c);
        With(c, [](auto* b) { EXPECT_EQ(b->SkinImagesMenu(), nullptr); });
        TControl* fresh = Make(s, 100, nullptr, -1);
        const TShown expected = Shown(fresh);
        delete fresh;
        EXPECT_EQ(before.Count(kGreen), 0);
        EXPECT_EQ(Differences(before, expected), 0);
        EXPECT_EQ(Differences(after, expected), 0);
        delete c;
        PumpUntilIdle();
    }
}

// ---- speed buttons on a tool bar ----

enum TBarState { bsNormal, bsHot, bsDisabled };
enum TBarRole { brImages, brHot, brDisabled };

// One of the bar's lists as the test knows it: the list, the size and the
// colour of its image 0.
struct TBarList {
    std::unique_ptr<TCustomImageList> List;
    Integer Size = 8;
    COLORREF Color = 0;
};

class BarImageLists : public ButtonImageList {
protected:
    TBarList Lists[3];

    TkxSkinToolBar* Bar(TControl* c) { return static_cast<TkxSkinToolBar*>(c->Parent()); }
    static void SetRole(TkxSkinToolBar* bar, TBarRole r, TCustomImageList* l) {
        if (r == brImages) bar->SetImages(l);
        else if (r == brHot) bar->SetHotImages(l);
        else bar->SetDisabledImages(l);
    }
    static TCustomImageList* Role(TkxSkinToolBar* bar, TBarRole r) {
        return r == brImages ? bar->Images() : r == brHot ? bar->HotImages() : bar->DisabledImages();
    }
    static void Settle() {
        PumpUntilIdle();
        Advance(300);
        PumpUntilIdle();
    }
    static void Over(TControl* c) {
        const TPoint p = c->ClientToScreen(Point(2, 2));
        Move(p.X, p.Y);
    }
    // A bar at y holding the lists as they are now, with the button of s
    // at image 0 in state st.
    TControl* MakeOnBar(const TSubject& s, Integer y, TBarState st) {
        auto* bar = new TkxSkinToolBar(Form);
        bar->SetParent(Form);
        bar->SetBounds(0, y, 300, 30);
        TControl* c = s.Make(Form);
        if (s.Skinned) With(c, [&](auto* b) { b->SetSkinData(Skin); });
        c->SetParent(bar);
        c->SetBounds(10, 0, s.W, s.H);
        SetIndex(c, 0);
        for (TBarRole r : {brImages, brHot, brDisabled}) SetRole(bar, r, Lists[r].List.get());
        if (st == bsDisabled) c->SetEnabled(false);
        if (st == bsHot) Over(c);
        Settle();
        EXPECT_EQ(c->Width(), s.W);
        EXPECT_EQ(c->Height(), s.H);
        return c;
    }
    static void Free(TControl* c) {
        TWinControl* bar = c->Parent();
        delete c;
        delete bar;
        PumpUntilIdle();
    }
    // The list a button in state st draws from, by the bar's rule, and
    // whether in its enabled look.
    const TBarList* ShownList(TBarState st, bool& Enabled) const {
        Enabled = true;
        if (st == bsDisabled && Lists[brDisabled].List) return &Lists[brDisabled];
        if (st == bsHot && Lists[brHot].List) return &Lists[brHot];
        Enabled = st != bsDisabled;
        return Lists[brImages].List ? &Lists[brImages] : nullptr;
    }
};

TEST_F(BarImageLists, ASpeedButtonShowsEveryChangeOfTheBarsListsAtOnce) {
    constexpr COLORREF kPurple = RGB(120, 0, 160), kTeal = RGB(0, 160, 160);
    const char* const kStates[] = {"normal", "hot", "disabled"};
    const char* const kRoles[] = {"Images", "HotImages", "DisabledImages"};
    for (const TSubject& s : kSubjects) {
        {
            std::unique_ptr<TControl> probe(s.Make(nullptr));
            if (!dynamic_cast<TkxSkinSpeedButton*>(probe.get())) continue;
        }
        for (TBarState st : {bsNormal, bsHot, bsDisabled}) {
            for (TBarRole role : {brImages, brHot, brDisabled}) {
                SCOPED_TRACE(std::string(s.Name) + ", " + kStates[st] + ", " + kRoles[role]);
                Lists[brImages] = {List(8, {kRed}), 8, kRed};
                Lists[brHot] = {List(8, {kBlue}), 8, kBlue};
                Lists[brDisabled] = {List(8, {kYellow}), 8, kYellow};
                TControl* c = MakeOnBar(s, 10, st);
                TBarList& changed = Lists[role];
                struct TStep {
                    const char* Name;
                    std::function<void()> Change;
                } steps[] = {
                    {"its image replaced",
                     [&] {
                         changed.List->Replace(0, SolidPicture(8, 8, kPurple).get(), nullptr);
                         changed.Color = kPurple;
                     }},
                    // Larger, and so laid out anew.
                    {"a new, larger list",
                     [&] {
                         auto l = List(12, {kTeal});
                         SetRole(Bar(c), role, l.get());
                         changed = {std::move(l), 12, kTeal};
                     }},
                    {"the list freed", [&] { changed = {}; }},
                };
                for (const TStep& k : steps) {
                    SCOPED_TRACE(k.Name);
                    k.Change();
                    const TShown before = Shown(c);
                    PumpUntilIdle();
                    const TShown after = Shown(c);
                    EXPECT_EQ(Role(Bar(c), role), changed.List.get());
                    bool enabled = true;
                    const TBarList* shown = ShownList(st, enabled);
                    if (shown && enabled) ExpectImage(before, ImageAt(s, shown->Size), shown->Size, shown->Color);
                    for (COLORREF other : {kRed, kBlue, kYellow, kPurple, kTeal}) {
                        if (!shown || !enabled || other != shown->Color) {
                            EXPECT_EQ(before.Count(other), 0) << other;
                        }
                    }
                    TControl* fresh = MakeOnBar(s, 150, st);
                    const TShown expected = Shown(fresh);
                    Free(fresh);
                    if (st == bsHot) {
                        Over(c);
                        Settle();
                    }
                    EXPECT_EQ(Differences(before, expected), 0);
                    EXPECT_EQ(Differences(after, expected), 0);
                }
                Away();
                Free(c);
            }
        }
    }
}

// One list in two of the bar's roles, let go of in one: the other still
// hears of its free, and the button paints without it.
TEST_F(BarImageLists, AListKeptInAnotherRoleIsStillForgottenWhenFreed) {
    const TSubject& s = kSubjects[1];
    for (TBarRole kept : {brImages, brHot, brDisabled}) {
        for (TBarRole dropped : {brImages, brHot, brDisabled}) {
            if (kept == dropped) continue;
            SCOPED_TRACE(std::to_string(kept) + " kept, " + std::to_string(dropped) + " dropped");
            for (TBarList& l : Lists) l = {};
            TControl* c = MakeOnBar(s, 10, kept == brDisabled ? bsDisabled : bsNormal);
            auto list = List(8, {kRed});
            SetRole(Bar(c), kept, list.get());
            SetRole(Bar(c), dropped, list.get());
            SetRole(Bar(c), dropped, nullptr);
            PumpUntilIdle();
            list.reset();
            EXPECT_EQ(Role(Bar(c), kept), nullptr);
            EXPECT_EQ(Role(Bar(c), dropped), nullptr);
            c->Repaint();
            PumpUntilIdle();
            EXPECT_EQ(Shown(c).Count(kRed), 0);
            Free(c);
        }
    }
}

} // namespace
} // namespace kx::test
