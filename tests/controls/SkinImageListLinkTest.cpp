// The controls that show an image of an image list follow the list: a
// change of its images, a new index, a new list and the list freed each
// show at once, before any message is pumped, what a control made fresh
// with that state shows.
#include <functional>

#include "ShownPixelsSupport.h"
#include "controls/SkinCtrlsLabel.h"

namespace kx::test {
namespace {

constexpr COLORREF kRed = RGB(230, 0, 0), kGreen = RGB(0, 190, 0), kYellow = RGB(220, 200, 0);
constexpr COLORREF kBlue = RGB(0, 0, 210), kOrange = RGB(250, 130, 20);

class ImageListLink : public ShownFixture {};

// One control that shows an image-list image, its size and where an 8 x 8
// image of its list shows in it.
struct TSubject {
    const char* Name;
    std::function<TControl*(TComponent*)> Make;
    std::function<void(TControl*, TCustomImageList*)> SetList;
    std::function<void(TControl*, Integer)> SetIndex;
    Integer W, H;
    TPoint Image;
};

template <class C>
C* As(TControl* c) {
    return static_cast<C*>(c);
}

// The button label centres image and caption in its client area: the empty
// caption leaves the image and the spacing of 1, so the image starts at
// 40 / 2 - (8 + 1) div 2 = 16 and 30 / 2 - 8 / 2 = 11. The status panel puts
// it at the text rectangle's left (3), centred in the rectangle's 14 rows
// from 3 (3 + 7 - 4 = 6). The slider's thumb is the list's image: taller
// than the package's ruler (7), it sits 6 pixels in at the start of the
// travel for the value 0.
const TSubject kSubjects[] = {
    {"button label",
     [](TComponent* o) -> TControl* {
         auto* l = new TkxSkinButtonLabel(o);
         l->SetCaption("");
         return l;
     },
     [](TControl* c, TCustomImageList* l) { As<TkxSkinButtonLabel>(c)->SetImageList(l); },
     [](TControl* c, Integer i) { As<TkxSkinButtonLabel>(c)->SetImageIndex(i); }, 40, 30, {16, 11}},
    {"status panel",
     [](TComponent* o) -> TControl* {
         auto* p = new TkxSkinStatusPanel(o);
         p->SetCaption("");
         return p;
     },
     [](TControl* c, TCustomImageList* l) { As<TkxSkinStatusPanel>(c)->SetImageList(l); },
     [](TControl* c, Integer i) { As<TkxSkinStatusPanel>(c)->SetImageIndex(i); }, 120, 20, {3, 6}},
    {"slider", [](TComponent* o) -> TControl* { return new TkxSkinSlider(o); },
     [](TControl* c, TCustomImageList* l) { As<TkxSkinSlider>(c)->SetThumbImageList(l); },
     [](TControl* c, Integer i) { As<TkxSkinSlider>(c)->SetThumbImageIndex(i); }, 150, 40, {6, 6}},
};

TEST_F(ImageListLink, TheControlShowsAtOnceWhatAFreshOneOfItsStateShows) {
    for (const TSubject& s : kSubjects) {
        SCOPED_TRACE(s.Name);
        TCustomImageList first(8, 8);
        first.Add(SolidPicture(8, 8, kRed).get(), nullptr);
        first.Add(SolidPicture(8, 8, kGreen).get(), nullptr);
        // Larger: the slider's thumb and its layout change with it.
        auto* second = new TCustomImageList(12, 12);
        second->Add(SolidPicture(12, 12, kBlue).get(), nullptr);
        second->Add(SolidPicture(12, 12, kOrange).get(), nullptr);
        TCustomImageList* list = &first;
        Integer index = 0;
        auto make = [&](Integer y) {
            TControl* c = Place(s.Make(Form), 10, y, s.W, s.H);
            s.SetList(c, list);
            s.SetIndex(c, index);
            PumpUntilIdle();
            return c;
        };
        TControl* c = make(10);
        const TShown start = Shown(c);
        EXPECT_EQ(start.Count(kRed), 64);
        for (Integer y = 0; y < 8; ++y)
            for (Integer x = 0; x < 8; ++x)
                ASSERT_EQ(start.P[size_t((s.Image.Y + y) * s.W + s.Image.X + x)], kRed) << x << "," << y;
        struct TStep {
            const char* Name;
            std::function<void()> Change;
            COLORREF Gone;
        } steps[] = {
            {"its image replaced", [&] { first.Replace(0, SolidPicture(8, 8, kYellow).get(), nullptr); }, kRed},
            {"a new index", [&] { s.SetIndex(c, index = 1); }, kYellow},
            {"a new list", [&] { s.SetList(c, list = second); }, kGreen},
            {"the list freed",
             [&] {
                 delete second;
                 list = nullptr;
             },
             kOrange},
        };
        for (const TStep& k : steps) {
            SCOPED_TRACE(k.Name);
            k.Change();
            const TShown before = Shown(c);
            PumpUntilIdle();
            const TShown after = Shown(c);
            TControl* fresh = make(120);
            const TShown expected = Shown(fresh);
            delete fresh;
            PumpUntilIdle();
            EXPECT_EQ(before.Count(k.Gone), 0);
            EXPECT_EQ(Differences(before, expected), 0);
            EXPECT_EQ(Differences(after, expected), 0);
        }
        delete c;
        PumpUntilIdle();
    }
}

// The panel's automatic width makes room for the image as it does for a
// glyph: the image's width and 3 more, gone again with the list.
TEST_F(ImageListLink, AnAutoSizedStatusPanelMakesRoomForTheImageOfItsList) {
    auto* list = new TCustomImageList(8, 8);
    list->Add(SolidPicture(8, 8, kRed).get(), nullptr);
    auto* p = Place(new TkxSkinStatusPanel(Form), 10, 10, 120, 20);
    p->SetCaption("Ready");
    p->SetAutoSize(true);
    PumpUntilIdle();
    const Integer plain = p->Width();
    p->SetImageList(list);
    EXPECT_EQ(p->Width(), plain);
    p->SetImageIndex(0);
    EXPECT_EQ(p->Width(), plain + 11);
    p->SetImageIndex(1);
    EXPECT_EQ(p->Width(), plain);
    p->SetImageIndex(0);
    list->Add(SolidPicture(8, 8, kGreen).get(), nullptr);
    EXPECT_EQ(p->Width(), plain + 11);
    delete list;
    EXPECT_EQ(p->Width(), plain);
}

// The hot button label shows its active image: a new active index shows at
// once, and one the list does not hold gives the plain image back.
TEST_F(ImageListLink, AHotButtonLabelShowsANewActiveImageAtOnce) {
    TCustomImageList list(8, 8);
    list.Add(SolidPicture(8, 8, kRed).get(), nullptr);
    list.Add(SolidPicture(8, 8, kGreen).get(), nullptr);
    auto* l = new TkxSkinButtonLabel(Form);
    l->SetCaption("");
    Place(l, 10, 10, 40, 30);
    l->SetImageList(&list);
    l->SetImageIndex(0);
    l->Perform(CM_MOUSEENTER, 0, 0);
    PumpUntilIdle();
    ASSERT_TRUE(l->MouseIn());
    const struct {
        Integer Active;
        COLORREF Shown;
    } steps[] = {{1, kGreen}, {2, kRed}, {1, kGreen}, {-1, kRed}};
    for (const auto& k : steps) {
        SCOPED_TRACE(k.Active);
        l->SetActiveImageIndex(k.Active);
        const TShown shown = Shown(l);
        EXPECT_EQ(shown.Count(k.Shown), 64);
        EXPECT_EQ(shown.P[size_t(11 * 40 + 16)], k.Shown);
    }
}

} // namespace
} // namespace kx::test
