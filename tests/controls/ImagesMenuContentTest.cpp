// Buttons that show the chosen item of an image-grid menu.
#include <algorithm>
#include <functional>

#include "SkinTestSupport.h"
#include "controls/SkinCtrlsToolBar.h"
#include "menus/SkinMenus.h"

namespace kx::test {
namespace {

constexpr Integer kFormX = 40, kFormY = 60;
constexpr Integer kBtnX = 12, kBtnY = 9, kBtnW = 60, kBtnH = 24;
constexpr Integer kImgW = 10, kImgH = 8;
constexpr TColor kFormColor = RGB(235, 245, 225);

// Pixel (x, y) of image i of the test's image list: never a pixel of the
// coded skin picture (blue 77) nor a system colour.
COLORREF ImagePixel(Integer i, Integer x, Integer y) { return RGB(40 * i + 7 * x + 5, 9 * y + 100, 151); }

std::unique_ptr<TCustomImageList> NewImages(Integer count) {
    auto list = std::make_unique<TCustomImageList>(kImgW, kImgH);
    TBitmap strip;
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(kImgW * count, kImgH);
    for (Integer i = 0; i < count; ++i)
        for (Integer y = 0; y < kImgH; ++y)
            for (Integer x = 0; x < kImgW; ++x) strip.Canvas()->SetPixels(i * kImgW + x, y, ImagePixel(i, x, y));
    list->Add(&strip, nullptr);
    return list;
}

// A nine-part record 20 x 20 with 3-pixel borders: the content rectangle of
// a 60 x 24 button is (3, 3, 57, 21).
void AddNinePartButtonRecord(TkxSkinData* sd, const String& name) {
    auto r = std::make_unique<TkxDataSkinButtonControl>(name);
    r->PictureIndex = 0;
    r->SkinRect = Rect(0, 0, 20, 20);
    r->LTPoint = Point(3, 3);
    r->RTPoint = Point(17, 3);
    r->LBPoint = Point(3, 17);
    r->RBPoint = Point(17, 17);
    r->ClRect = Rect(3, 3, 17, 17);
    sd->CtrlList.push_back(std::move(r));
}
const TRect kSkinContent = Rect(3, 3, 57, 21);
const TRect kBuiltInContent = Rect(0, 0, kBtnW, kBtnH);

// Where the layout routine puts an image of W x H beside a text cell of
// TW x TH in R, glyph left, centred as one block (Margin -1), spacing 1.
TPoint GlyphLeftCentred(const TRect& R, Integer W, Integer H, Integer TW) {
    const Integer spacing = W > 0 ? 1 : 0;
    const Integer cx = R.Left + (R.Right - R.Left) / 2, cy = R.Top + (R.Bottom - R.Top) / 2;
    return Point(cx - (W + TW + spacing) / 2, cy - H / 2);
}

enum TKind { kPush, kSpeed };

class ImagesMenuContent : public SkinFixture {
protected:
    TForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    std::unique_ptr<TCustomImageList> Images = NewImages(3);
    TkxSkinImagesMenu* Menu = nullptr;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = NewForm(Bounds(kFormX, kFormY, 220, 120), kFormColor);
        Skin = NewSkin(Form);
        AddNinePartButtonRecord(Skin, "button");
        AddNinePartButtonRecord(Skin, "toolbutton");
        Menu = new TkxSkinImagesMenu(Form);
        for (const char* caption : {"Ab", "Cd", "Ef"}) {
            TkxImagesMenuItem* it = Menu->ImagesItems()->Add();
            it->SetCaption(caption);
            it->SetImageIndex(Menu->ImagesItems()->Count() - 1);
        }
        Menu->SetImages(Images.get());
        Move(kFormX + 210, kFormY + 110);
    }

    // The button, its menu set, its image shown, on the test's form.
    TControl* NewButton(TKind kind, TkxSkinData* sd, TkxSkinImagesMenu* menu, bool useCaption = false) {
        TControl* c = nullptr;
        if (kind == kPush) {
            auto* b = new TkxSkinButton(Form);
            b->SetCanFocused(false);
            b->SetUseImagesMenuImage(true);
            b->SetUseImagesMenuCaption(useCaption);
            b->SetSkinImagesMenu(menu);
            b->SetSkinData(sd);
            b->DefaultFont()->SetColor(RGB(0, 0, 0));
            c = b;
        } else {
            auto* b = new TkxSkinSpeedButton(Form);
            b->SetUseImagesMenuImage(true);
            b->SetUseImagesMenuCaption(useCaption);
            b->SetSkinImagesMenu(menu);
            b->SetSkinData(sd);
            b->DefaultFont()->SetColor(RGB(0, 0, 0));
            c = b;
        }
        c->SetBounds(kBtnX, kBtnY, kBtnW, kBtnH);
        c->SetParent(Form);
        PumpUntilIdle();
        return c;
    }
    static COLORREF At(const TSnapshot& s, Integer x, Integer y) {
        return s.ColorAt(kFormX + kBtnX + x, kFormY + kBtnY + y);
    }
    // The count of pixels of image i at P (button coordinates) that differ.
    static int ImageMisses(Integer i, TPoint P) {
        TSnapshot s = SnapshotScreen();
        int bad = 0;
        for (Integer y = 0; y < kImgH; ++y)
            for (Integer x = 0; x < kImgW; ++x)
                if (At(s, P.X + x, P.Y + y) != ImagePixel(i, x, y)) ++bad;
        return bad;
    }
    // True when no pixel of the button comes from any of the images.
    static bool NoImagePixels() {
        TSnapshot s = SnapshotScreen();
        for (Integer y = 0; y < kBtnH; ++y)
            for (Integer x = 0; x < kBtnW; ++x)
                if (GetBValue(At(s, x, y)) == 151) {
                    ADD_FAILURE() << "image pixel at " << x << "," << y << ": " << std::hex << At(s, x, y);
                    return false;
                }
        return true;
    }
};

void SetMenuOf(TControl* c, TkxSkinImagesMenu* m) {
    if (auto* b = dynamic_cast<TkxSkinButton*>(c)) b->SetSkinImagesMenu(m);
    else static_cast<TkxSkinSpeedButton*>(c)->SetSkinImagesMenu(m);
}
TkxSkinImagesMenu* MenuOf(TControl* c) {
    if (auto* b = dynamic_cast<TkxSkinButton*>(c)) return b->SkinImagesMenu();
    return static_cast<TkxSkinSpeedButton*>(c)->SkinImagesMenu();
}

TEST_F(ImagesMenuContent, TheChosenItemsImageStandsWhereTheLayoutPutsIt) {
    struct Case {
        const char* Name;
        TKind Kind;
        bool Skinned;
        TRect Content;
    } cases[] = {
        {"push, skinned", kPush, true, kSkinContent},
        {"speed, skinned", kSpeed, true, kSkinContent},
        {"push, built-in look", kPush, false, kBuiltInContent},
        {"speed, built-in look", kSpeed, false, kBuiltInContent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Menu->SetItemIndex(1);
        TControl* b = NewButton(c.Kind, c.Skinned ? Skin : nullptr, Menu);
        ASSERT_EQ(b->Width(), kBtnW);
        ASSERT_EQ(b->Height(), kBtnH);
        const TPoint at = GlyphLeftCentred(c.Content, kImgW, kImgH, 0);
        EXPECT_EQ(ImageMisses(1, at), 0);
        if (c.Skinned) {
            EXPECT_EQ(At(SnapshotScreen(), 0, 0), CodedPixel(0, 0)); // the skin around it
        }
        // Nothing chosen: no image at all (the button has no glyph or list).
        Menu->SetItemIndex(-1);
        b->Repaint();
        PumpUntilIdle();
        EXPECT_TRUE(NoImagePixels());
        // A choice made in the grid reaches the button through the menu's
        // internal change event, which repaints it.
        Menu->SetItemIndex(2);
        ASSERT_TRUE(Menu->OnInternalChange);
        Menu->OnInternalChange(Menu);
        PumpUntilIdle();
        EXPECT_EQ(ImageMisses(2, at), 0);
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(ImagesMenuContent, TheImageShowsOnlyWithTheSwitchOnAndAnImageInTheMenu) {
    for (TKind kind : {kPush, kSpeed}) {
        SCOPED_TRACE(kind == kPush ? "push" : "speed");
        Menu->SetItemIndex(0);
        TControl* b = NewButton(kind, Skin, Menu);
        const TPoint at = GlyphLeftCentred(kSkinContent, kImgW, kImgH, 0);
        ASSERT_EQ(ImageMisses(0, at), 0);
        // Switched off: the content falls through to the glyph branch (empty).
        if (auto* p = dynamic_cast<TkxSkinButton*>(b)) p->SetUseImagesMenuImage(false);
        else static_cast<TkxSkinSpeedButton*>(b)->SetUseImagesMenuImage(false);
        b->Repaint();
        PumpUntilIdle();
        EXPECT_TRUE(NoImagePixels());
        if (auto* p = dynamic_cast<TkxSkinButton*>(b)) p->SetUseImagesMenuImage(true);
        else static_cast<TkxSkinSpeedButton*>(b)->SetUseImagesMenuImage(true);
        // An item whose image index lies outside the list, and a menu
        // without images: the chosen item is still the content, without image.
        Menu->ImagesItems()->Items(0)->SetImageIndex(7);
        b->Repaint();
        PumpUntilIdle();
        EXPECT_TRUE(NoImagePixels());
        Menu->ImagesItems()->Items(0)->SetImageIndex(0);
        Menu->SetImages(nullptr);
        b->Repaint();
        PumpUntilIdle();
        EXPECT_TRUE(NoImagePixels());
        Menu->SetImages(Images.get());
        delete b;
        PumpUntilIdle();
    }
}

// The box of the dark (text) pixels inside the button's frame.
TRect InkBox() {
    TSnapshot s = SnapshotScreen();
    TRect box{kBtnW, kBtnH, -1, -1};
    for (Integer y = 1; y < kBtnH - 1; ++y)
        for (Integer x = 1; x < kBtnW - 1; ++x) {
            const COLORREF c = s.ColorAt(kFormX + kBtnX + x, kFormY + kBtnY + y);
            if (GetBValue(c) == 151 || std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) > 120) continue;
            box.Left = std::min(box.Left, x);
            box.Top = std::min(box.Top, y);
            box.Right = std::max(box.Right, x + 1);
            box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
}

TEST_F(ImagesMenuContent, TheItemsCaptionReplacesTheButtonsWithTheSwitchOn) {
    TBitmap m;
    m.SetSize(4, 4);
    m.Canvas()->Font()->SetName("Tahoma");
    m.Canvas()->Font()->SetHeight(13);
    const TSize item = m.Canvas()->TextExtent("Ab");
    const TSize own = m.Canvas()->TextExtent("Own");
    for (TKind kind : {kPush, kSpeed}) {
        for (bool useCaption : {true, false}) {
            SCOPED_TRACE(std::string(kind == kPush ? "push" : "speed") + (useCaption ? " item caption" : " own caption"));
            Menu->SetItemIndex(0);
            TControl* b = NewButton(kind, nullptr, Menu, useCaption);
            b->SetCaption("Own");
            b->Repaint();
            PumpUntilIdle();
            const TSize text = useCaption ? item : own;
            // Image and text cell centred as one block, the text after the image.
            const TPoint at = GlyphLeftCentred(kBuiltInContent, kImgW, kImgH, text.cx);
            EXPECT_EQ(ImageMisses(0, at), 0);
            const TRect ink = InkBox();
            ASSERT_GT(ink.Right, ink.Left) << "no caption drawn";
            const Integer textLeft = at.X + kImgW + 1;
            EXPECT_GE(ink.Left, textLeft - 1);
            EXPECT_LE(ink.Right, textLeft + text.cx + 1);
            // Its ink is as wide as the measured cell, give or take the bearings.
            EXPECT_GE(RectWidth(ink), text.cx - 3);
            const Integer cy = kBtnH / 2;
            EXPECT_GE(ink.Top, cy - text.cy / 2 - 2);
            EXPECT_LE(ink.Bottom, cy - text.cy / 2 + text.cy + 1);
            delete b;
            PumpUntilIdle();
        }
    }
    // A speed button without its caption draws neither caption.
    Menu->SetItemIndex(0);
    auto* s = static_cast<TkxSkinSpeedButton*>(NewButton(kSpeed, nullptr, Menu, true));
    s->SetShowCaption(false);
    PumpUntilIdle();
    EXPECT_LT(InkBox().Right, 0);
    EXPECT_EQ(ImageMisses(0, GlyphLeftCentred(kBuiltInContent, kImgW, kImgH, 0)), 0);
}

TEST_F(ImagesMenuContent, AFreedMenuIsForgottenAndTheButtonFallsBackToItsOwnImage) {
    auto own = NewImages(3);
    struct Case {
        TKind Kind;
        bool OnTheForm; // else owned elsewhere: free notification
    } cases[] = {{kPush, false}, {kSpeed, false}, {kPush, true}, {kSpeed, true}};
    for (const Case& c : cases) {
        const TKind kind = c.Kind;
        SCOPED_TRACE(std::string(kind == kPush ? "push" : "speed") + (c.OnTheForm ? " on the form" : ""));
        auto* menu = new TkxSkinImagesMenu(c.OnTheForm ? Form : nullptr);
        TkxImagesMenuItem* it = menu->ImagesItems()->Add();
        it->SetImageIndex(1);
        menu->SetImages(Images.get());
        menu->SetItemIndex(0);
        TControl* b = NewButton(kind, Skin, menu);
        if (auto* p = dynamic_cast<TkxSkinButton*>(b)) {
            p->SetImageList(own.get());
            p->SetImageIndex(2);
        } else {
            static_cast<TkxSkinSpeedButton*>(b)->SetImageList(own.get());
            static_cast<TkxSkinSpeedButton*>(b)->SetImageIndex(2);
        }
        PumpUntilIdle();
        const TPoint at = GlyphLeftCentred(kSkinContent, kImgW, kImgH, 0);
        EXPECT_EQ(ImageMisses(1, at), 0); // the menu's item comes first
        delete menu;
        EXPECT_EQ(MenuOf(b), nullptr);
        b->Repaint();
        PumpUntilIdle();
        EXPECT_EQ(ImageMisses(2, at), 0); // the button's own list
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(ImagesMenuContent, AMenuOutlivingItsButtonRepaintsNothing) {
    for (TKind kind : {kPush, kSpeed}) {
        SCOPED_TRACE(kind == kPush ? "push" : "speed");
        TControl* first = NewButton(kind, Skin, Menu);
        delete first;
        PumpUntilIdle();
        ASSERT_TRUE(Menu->OnInternalChange);
        Menu->OnInternalChange(Menu); // the freed button is not touched
        // The last button given the menu takes its change event.
        TControl* a = NewButton(kind, Skin, Menu);
        TControl* b = NewButton(kind, Skin, nullptr);
        b->SetLeft(kBtnX + 80);
        SetMenuOf(b, Menu);
        Menu->SetItemIndex(1);
        Menu->OnInternalChange(Menu);
        PumpUntilIdle();
        EXPECT_EQ(MenuOf(a), Menu);
        EXPECT_EQ(MenuOf(b), Menu);
        TSnapshot s = SnapshotScreen();
        const TPoint at = GlyphLeftCentred(kSkinContent, kImgW, kImgH, 0);
        EXPECT_EQ(s.ColorAt(kFormX + kBtnX + 80 + at.X, kFormY + kBtnY + at.Y), ImagePixel(1, 0, 0));
        delete a;
        delete b;
        PumpUntilIdle();
    }
}

// Counts the paints that reach a control through its WindowProc.
struct TPaintCounter {
    TControl* Control;
    TWndMethod Own;
    int Paints = 0;
    explicit TPaintCounter(TControl* c) : Control(c), Own(c->WindowProc) {
        c->WindowProc = [this](TMessage& m) {
            if (m.Msg == WM_PAINT) ++Paints;
            Own(m);
        };
    }
    ~TPaintCounter() { Control->WindowProc = Own; }
};

// The menu picks another item as a choice in its grid does: the change
// event fires.
void PickItem(TkxSkinImagesMenu* m, Integer Index) {
    m->SetItemIndex(Index);
    m->ProcessEvents(false);
}

// The buttons that show an image-grid menu's item, each as the user puts it.
struct TMenuHolder {
    const char* Name;
    std::function<TControl*(TForm*)> Make;
};
const TMenuHolder kMenuHolders[] = {
    {"push button", [](TForm* f) -> TControl* { return new TkxSkinButton(f); }},
    {"speed button", [](TForm* f) -> TControl* { return new TkxSkinSpeedButton(f); }},
    {"menu button", [](TForm* f) -> TControl* { return new TkxSkinMenuButton(f); }},
    {"menu speed button", [](TForm* f) -> TControl* { return new TkxSkinMenuSpeedButton(f); }},
    {"speed button on a tool bar",
     [](TForm* f) -> TControl* {
         auto* bar = new TkxSkinToolBar(f);
         bar->SetBounds(0, 0, 200, 40);
         bar->SetParent(f);
         auto* b = new TkxSkinSpeedButton(f);
         b->SetParent(bar);
         return b;
     }},
};

// A menu taken out of the form that owns it and its buttons lives on: the
// buttons forget it as they do a freed one, and its changes no longer reach
// them, neither while they live nor once they are freed.
TEST_F(ImagesMenuContent, AMenuTakenOutOfItsOwnerNoLongerReachesItsButtons) {
    enum TWay { kRemoved, kMovedToAnotherOwner, kFreed };
    const std::pair<TWay, const char*> ways[] = {
        {kRemoved, "removed from its owner"}, {kMovedToAnotherOwner, "moved to another owner"}, {kFreed, "freed"}};
    for (const TMenuHolder& h : kMenuHolders) {
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(std::string(h.Name) + ", menu " + wayName);
            auto* menu = new TkxSkinImagesMenu(Form);
            for (Integer i = 0; i < 3; ++i) menu->ImagesItems()->Add()->SetImageIndex(i);
            menu->SetImages(Images.get());
            menu->SetItemIndex(0);
            TControl* b = h.Make(Form);
            if (b->Parent() == nullptr) b->SetParent(Form);
            b->SetBounds(kBtnX, kBtnY, kBtnW, kBtnH);
            SetMenuOf(b, menu);
            if (auto* p = dynamic_cast<TkxSkinButton*>(b)) p->SetUseImagesMenuImage(true);
            else static_cast<TkxSkinSpeedButton*>(b)->SetUseImagesMenuImage(true);
            PumpUntilIdle();
            auto counter = std::make_unique<TPaintCounter>(b);
            PickItem(menu, 1);
            PumpUntilIdle();
            EXPECT_GT(counter->Paints, 0); // held, the button shows the change
            std::unique_ptr<TComponent> elsewhere;
            if (way == kRemoved) Form->RemoveComponent(menu);
            if (way == kMovedToAnotherOwner) {
                elsewhere = std::make_unique<TComponent>(nullptr);
                elsewhere->InsertComponent(menu);
            }
            if (way == kFreed) delete menu;
            EXPECT_EQ(MenuOf(b), nullptr);
            PumpUntilIdle();
            if (way != kFreed) {
                EXPECT_FALSE(menu->OnInternalChange);
                counter->Paints = 0;
                PickItem(menu, 2);
                PumpUntilIdle();
                EXPECT_EQ(counter->Paints, 0);
            }
            counter.reset();
            TControl* bar = b->Parent() != Form ? b->Parent() : nullptr;
            delete b;
            delete bar;
            PumpUntilIdle();
            if (way != kFreed) {
                PickItem(menu, 0); // nothing of the freed button is touched
                if (way == kRemoved) delete menu;
            }
        }
    }
}

// Several buttons may be given one menu; the last one takes its change
// event, and another letting go of the menu leaves that event alone.
TEST_F(ImagesMenuContent, AButtonLettingGoOfASharedMenuLeavesTheOthersEvent) {
    for (TKind kind : {kPush, kSpeed}) {
        SCOPED_TRACE(kind == kPush ? "push" : "speed");
        TControl* a = NewButton(kind, Skin, Menu);
        TControl* b = NewButton(kind, Skin, nullptr);
        b->SetLeft(kBtnX + 80);
        SetMenuOf(b, Menu);
        SetMenuOf(a, nullptr); // b took the event from a
        ASSERT_TRUE(Menu->OnInternalChange);
        PumpUntilIdle();
        {
            TPaintCounter counter(b);
            PickItem(Menu, Menu->ItemIndex() == 1 ? 2 : 1);
            PumpUntilIdle();
            EXPECT_GT(counter.Paints, 0);
        }
        SetMenuOf(b, nullptr);
        EXPECT_FALSE(Menu->OnInternalChange);
        delete a;
        delete b;
        PumpUntilIdle();
    }
}

} // namespace
} // namespace kx::test
