// A control switched from one of the library's skins to the other, or to
// none, through its form skinner's skin walk, is the control a form made
// in the new skin would have: the same size and, pixel for pixel, the same
// look. The control made afresh in the new skin never saw the old one, so
// it is an independent account of what the switched one must show. Without
// a skin both have the size the application asked for, whatever size the
// skins gave the switched one on the way.
#include <gtest/gtest.h>

#include <functional>

#include "DefaultSkinTestSupport.h"
#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "boxcontrols/SkinBoxCtrlsList.h"
#include "boxcontrols/SkinBoxCtrlsSpinEdit.h"
#include "boxcontrols/kxcalendar.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsToolBar.h"
#include "controls/SkinCtrlsViews.h"
#include "excontrols/SkinExCtrlsBitLabel.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Streams.h"
#include "skindata/DefaultSkin.h"
#include "skindata/SkinDataRecordsAll.h"
#include "support/ApplicationFixture.h"

namespace kx::test {
namespace {

// A plain windowed control of one colour that holds the controls, so that
// whatever shows through them is the same for both.
class THolder : public TCustomControl {
public:
    explicit THolder(TComponent* AOwner, TColor AColor = RGB(90, 140, 70)) : TCustomControl(AOwner) {
        SetColor(AColor);
    }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

enum TSkin { skLight, skDark, skNone };

const char* SkinName(TSkin S) { return S == skLight ? "light" : S == skDark ? "dark" : "none"; }

void Apply(TkxSkinData* SD, TSkin S) {
    switch (S) {
    case skLight: LoadDefaultSkin(SD); break;
    case skDark: LoadDarkSkin(SD); break;
    case skNone: SD->ClearSkin(); break;
    }
}

// A control as an application makes it: its kind and record first, then
// the skin data, then its bounds. Without a skin it has the size NoSkin,
// the asked one unless the application asked another through a default
// size or the control's own rule sizes it.
struct TControlCase {
    const char* Name;
    TRect Asked; // width and height only
    std::function<TControl*(TForm*, TWinControl*, TkxSkinData*)> Make;
    TSize NoSkin{0, 0}; // {0, 0}: the asked size
    // Only its switches to no skin are compared: from one skin to the other
    // it still shows otherwise than one made in the new skin.
    bool OnlyToNone = false;
    // What the application does to it once it is placed: the switched
    // control has it done in the skin it is made in, the fresh one is made
    // with it.
    std::function<void(TControl*)> Then{};
};

TkxSkinScrollBar* NewScrollBar(TForm* F, TkxSkinData* SD, bool Vertical) {
    auto* bar = new TkxSkinScrollBar(F);
    if (Vertical) {
        bar->SetKind(sbVertical);
        bar->SetSkinDataName("vscrollbar");
    }
    bar->SetRange(0, 100, 30, 20);
    bar->SetSkinData(SD);
    return bar;
}

TkxSkinHeaderControl* NewHeader(TForm* F, TkxSkinData* SD) {
    auto* header = new TkxSkinHeaderControl(F);
    header->SetAlign(alNone);
    for (const char* t : {"Name", "Size", "Type"}) {
        auto* s = header->Sections()->Add();
        s->SetText(t);
        s->SetWidth(60);
    }
    header->SetSkinData(SD);
    return header;
}

// A check or radio box out of its flat mode.
template <class TBox>
TControl* NewBox(TForm* F, TkxSkinData* SD, const char* Caption) {
    auto* box = new TBox(F);
    box->SetFlat(false);
    box->SetCaption(Caption);
    box->SetSkinData(SD);
    return box;
}

// A button of its own record, or of Record when one is named.
template <class TButton>
TControl* NewButton(TForm* F, TkxSkinData* SD, const char* Record) {
    auto* b = new TButton(F);
    if (Record) b->SetSkinDataName(Record);
    b->SetCaption("Button");
    b->SetSkinData(SD);
    return b;
}

TControl* NewBitLabel(TForm* F, TkxSkinData* SD, bool AutoSize) {
    auto* label = new TkxSkinBitLabel(F);
    label->SetCaption("12:30");
    label->SetAutoSizeX(AutoSize);
    label->SetSkinData(SD);
    return label;
}

TControl* Place(TControl* C, TWinControl* Parent, Integer X, Integer Y, const TRect& Asked) {
    C->SetParent(Parent);
    C->SetBounds(X, Y, Asked.Width(), Asked.Height());
    return C;
}

const TControlCase kControls[] = {
    {"check box", Rect(0, 0, 120, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* box = new TkxSkinCheckRadioBox(F);
         box->SetCaption("Check");
         box->SetSkinData(SD);
         return box;
     }},
    // Out of its flat mode the box takes its record's size rules.
    {"check box out of flat mode", Rect(0, 0, 120, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewBox<TkxSkinCheckBox>(F, SD, "Check"); }},
    {"radio button out of flat mode", Rect(0, 0, 120, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewBox<TkxSkinRadioButton>(F, SD, "Radio"); }},
    // The skins' tool button records are three-part: they give the
    // buttons on them their height.
    {"speed button", Rect(0, 0, 80, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewButton<TkxSkinSpeedButton>(F, SD, nullptr); }},
    {"push button on the tool button record", Rect(0, 0, 88, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewButton<TkxSkinButton>(F, SD, "toolbutton"); }},
    {"menu button on the tool button record", Rect(0, 0, 96, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) {
         return NewButton<TkxSkinMenuButton>(F, SD, "toolbutton");
     }},
    {"menu speed button on the big tool button record", Rect(0, 0, 90, 30),
     [](TForm* F, TWinControl*, TkxSkinData* SD) {
         return NewButton<TkxSkinMenuSpeedButton>(F, SD, "bigtoolbutton");
     }},
    {"rich edit", Rect(0, 0, 150, 52),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* rich = new TkxSkinRichEdit(F);
         rich->SetSkinSupport(true);
         rich->SetWordWrap(false);
         TStringStream text("{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}\\pard{\\b Rich} and {\\cf1 red}\\par line two}");
         rich->Lines()->LoadFromStream(text);
         rich->SetSkinData(SD);
         return rich;
     }},
    // Bars painted from the "controlbar" record, each holding one child: a
    // band with its grip and caption in the cool bar.
    {"control bar", Rect(0, 0, 180, 40),
     [](TForm* F, TWinControl* Parent, TkxSkinData* SD) -> TControl* {
         auto* bar = new TkxSkinControlBar(F);
         bar->SetParent(Parent);
         bar->SetAlign(alNone);
         auto* child = new THolder(F, RGB(30, 60, 160));
         child->SetParent(bar);
         child->SetBounds(12, 4, 70, 22);
         bar->SetSkinData(SD);
         return bar;
     }},
    {"cool bar", Rect(0, 0, 180, 40),
     [](TForm* F, TWinControl* Parent, TkxSkinData* SD) -> TControl* {
         auto* bar = new TkxSkinCoolBar(F);
         bar->SetParent(Parent);
         bar->SetAlign(alNone);
         auto* child = new THolder(F, RGB(30, 60, 160));
         child->SetBounds(0, 0, 70, 22);
         child->SetParent(bar);
         if (TCoolBand* band = bar->Bands()->FindBand(child)) band->SetText("Band");
         bar->SetSkinData(SD);
         return bar;
     }},
    // The skins give the bars their own thickness across them.
    {"horizontal scroll bar", Rect(0, 0, 150, 15),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* { return NewScrollBar(F, SD, false); }},
    {"vertical scroll bar", Rect(0, 0, 15, 120),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* { return NewScrollBar(F, SD, true); }},
    // The skins' header records are three-part: they give it their height.
    {"header", Rect(0, 0, 200, 24), [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* { return NewHeader(F, SD); }},
    {"header with a default height", Rect(0, 0, 200, 17),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* header = NewHeader(F, SD);
         header->SetDefaultHeight(26);
         return header;
     },
     {200, 26}},
    {"main menu bar", Rect(0, 0, 200, 19),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* menu = new TMainMenu(F);
         for (const char* top : {"&File", "&Edit", "&View"}) {
             auto* t = new TMenuItem(menu);
             t->SetCaption(top);
             menu->Items()->Add(t);
         }
         auto* bar = new TkxSkinMainMenuBar(F);
         bar->SetAlign(alNone);
         bar->SetSkinData(SD);
         bar->SetMainMenu(menu);
         return bar;
     }},
    {"tree view", Rect(0, 0, 110, 124),
     [](TForm* F, TWinControl* Parent, TkxSkinData* SD) -> TControl* {
         auto* tree = new TkxSkinTreeView(F);
         // The nodes need the window.
         tree->SetParent(Parent);
         for (const char* folder : {"Documents", "Pictures", "Music"}) {
             TTreeNode* node = tree->Items()->Add(nullptr, folder);
             for (const char* item : {"one", "two"}) tree->Items()->AddChild(node, item);
         }
         tree->Items()->GetFirstNode()->Expand(false);
         tree->SetSkinData(SD);
         tree->SetDrawSkin(true);
         return tree;
     }},
    // The skins give the edit their height; without one an edit is as high
    // as its font's 13-pixel text and 2 + 4 of frame and margin.
    {"edit", Rect(0, 0, 120, 20),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* edit = new TkxSkinEdit(F);
         edit->SetText("Edit");
         edit->SetSkinData(SD);
         return edit;
     },
     {120, 19}},
    // The skins give it their record's height, asked for or not: its frame,
    // buttons and hot look are laid out on it.
    {"spin edit", Rect(0, 0, 120, 20),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* spin = new TkxSkinSpinEdit(F);
         spin->SetValue(42);
         spin->SetSkinData(SD);
         return spin;
     }},
    // The today line and the week numbers take the skin's label colours.
    {"month calendar with week numbers", Rect(0, 0, 210, 136),
     [](TForm* F, TWinControl*, TkxSkinData* SD) -> TControl* {
         auto* cal = new TkxSkinMonthCalendar(F);
         cal->SetSkinData(SD);
         cal->SetWeekNumbers(true);
         cal->SetShowToday(true);
         cal->SetDate(EncodeDate(2026, 5, 8));
         return cal;
     }},
    // The skins size the bit label by their character cells, to its fixed
    // length or to its caption: without a skin it has the width asked, not
    // the one the cells gave it while it was skinned.
    {"bit label given a fixed length", Rect(0, 0, 120, 24),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewBitLabel(F, SD, false); },
     {0, 0},
     false,
     [](TControl* C) { static_cast<TkxSkinBitLabel*>(C)->SetFixLength(8); }},
    {"bit label sized to its caption", Rect(0, 0, 120, 24),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewBitLabel(F, SD, false); },
     {0, 0},
     false,
     [](TControl* C) { static_cast<TkxSkinBitLabel*>(C)->SetAutoSizeX(true); }},
    {"bit label sized to its caption, the caption changed", Rect(0, 0, 120, 24),
     [](TForm* F, TWinControl*, TkxSkinData* SD) { return NewBitLabel(F, SD, true); },
     {0, 0},
     false,
     [](TControl* C) { static_cast<TkxSkinBitLabel*>(C)->SetCaption("12:30:45"); }},
    // Its bar is its own, placed inside it.
    {"list box with its bar", Rect(0, 0, 120, 80),
     [](TForm* F, TWinControl* Parent, TkxSkinData* SD) -> TControl* {
         auto* list = new TkxSkinListBox(F);
         list->SetParent(Parent);
         for (Integer i = 0; i < 20; ++i) list->Items()->Add("Item " + std::to_string(i + 1));
         list->SetSkinData(SD);
         return list;
     }},
    // Its rows per column follow the skin's item height: the chosen item
    // stays where a list made with those rows shows it.
    {"list box in columns with a chosen item", Rect(0, 0, 126, 62),
     [](TForm* F, TWinControl* Parent, TkxSkinData* SD) -> TControl* {
         auto* list = new TkxSkinListBox(F);
         list->SetParent(Parent);
         // At its size before the items, so that the choice scrolls it.
         list->SetBounds(0, 0, 126, 62);
         list->SetSkinData(SD);
         for (Integer i = 0; i < 24; ++i) list->Items()->Add("Item " + std::to_string(i + 1));
         list->SetItemIndex(5);
         list->SetColumns(2);
         return list;
     }},
};

// The skin the control is made in, then the skins it is switched to.
const std::vector<TSkin> kSwitches[] = {{skLight, skNone},        {skLight, skDark}, {skDark, skLight},
                                        {skDark, skNone},         {skNone, skLight, skNone},
                                        {skLight, skNone, skDark}};

std::string Steps(const std::vector<TSkin>& Skins) {
    std::string s = SkinName(Skins[0]);
    for (size_t i = 1; i < Skins.size(); ++i) s += std::string(" to ") + SkinName(Skins[i]);
    return s;
}

class DefaultSkinReskin : public ApplicationFixture {
protected:
    static void Settle() {
        PumpUntilIdle();
        Advance(100);
        PumpUntilIdle();
    }
    // The form, its skinner and the holder of the controls.
    void Open(TSkin S) {
        SD = new TkxSkinData(Application());
        Apply(SD, S);
        Form = new TForm(Application());
        // Tall enough that the dark skin's thicker frame leaves all of the
        // holder in the client.
        Form->SetBounds(20, 20, 460, 360);
        auto* n = new TkxNorvane(Form);
        n->SetSkinData(SD);
        Holder = new THolder(Form);
        Holder->SetParent(Form);
        Holder->SetBounds(0, 0, 440, 280);
        Form->Show();
        Settle();
    }
    void Close() {
        delete Form;
        delete SD;
        Form = nullptr;
        SD = nullptr;
        Settle();
    }
    // Whether all of C shows in the form's client: a part the form's frame
    // covers would differ from the other control's for that alone.
    bool Shown(TControl* C) const {
        const TPoint f = Form->ClientToScreen(Point(0, 0)), o = C->ClientToScreen(Point(0, 0));
        return o.X >= f.X && o.Y >= f.Y && o.X + C->Width() <= f.X + Form->ClientWidth() &&
               o.Y + C->Height() <= f.Y + Form->ClientHeight();
    }
    // Pixels of C's rectangle on the screen, row by row.
    static std::vector<COLORREF> PixelsOf(const TSnapshot& S, TControl* C) {
        std::vector<COLORREF> px;
        const TPoint o = C->ClientToScreen(Point(0, 0));
        for (Integer y = 0; y < C->Height(); ++y)
            for (Integer x = 0; x < C->Width(); ++x) px.push_back(S.ColorAt(o.X + x, o.Y + y));
        return px;
    }
    TkxSkinData* SD = nullptr;
    TForm* Form = nullptr;
    THolder* Holder = nullptr;
};

TEST_F(DefaultSkinReskin, AControlSwitchedToASkinIsTheControlMadeInIt) {
    for (const TControlCase& c : kControls)
        for (const std::vector<TSkin>& s : kSwitches) {
            if (c.OnlyToNone && s.back() != skNone) continue;
            SCOPED_TRACE(testing::Message() << c.Name << ", " << Steps(s));
            Open(s[0]);
            TControl* switched = Place(c.Make(Form, Holder, SD), Holder, 10, 10, c.Asked);
            Settle();
            if (c.Then) {
                c.Then(switched);
                Settle();
            }
            for (size_t i = 1; i < s.size(); ++i) {
                Apply(SD, s[i]);
                Settle();
            }
            TControl* fresh = c.Make(Form, Holder, SD);
            if (c.Then) c.Then(fresh);
            Place(fresh, Holder, 220, 140, c.Asked);
            Settle();
            EXPECT_EQ(switched->Width(), fresh->Width());
            EXPECT_EQ(switched->Height(), fresh->Height());
            EXPECT_TRUE(Shown(switched));
            EXPECT_TRUE(Shown(fresh));
            if (s.back() == skNone) {
                const TSize want = c.NoSkin.cx ? c.NoSkin : TSize{c.Asked.Width(), c.Asked.Height()};
                EXPECT_EQ(switched->Width(), want.cx);
                EXPECT_EQ(switched->Height(), want.cy);
            }
            if (switched->Width() == fresh->Width() && switched->Height() == fresh->Height()) {
                const TSnapshot shot = SnapshotScreen();
                const auto a = PixelsOf(shot, switched), b = PixelsOf(shot, fresh);
                size_t differ = 0;
                for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
                EXPECT_EQ(differ, 0u);
            }
            Close();
        }
}

// A bar's skinned buttons take the skins' taller tool-button height;
// switched to none they are the buttons a bar made without a skin holds, by
// size, place and pixels. A bar that lays out its buttons again (the tool
// bar on every resize, the control bar when it places its bands) moves them
// at the skin's height: that is the bar's layout, not a size the buttons
// were asked for.
TEST_F(DefaultSkinReskin, AToolBarsButtonsSwitchedToNoSkinAreTheButtonsMadeWithout) {
    auto addButtons = [this](TWinControl* Bar, bool Skinned) {
        for (Integer i = 0; i < 3; ++i) {
            auto* b = new TkxSkinSpeedButton(Form);
            if (Skinned) b->SetSkinData(SD);
            b->SetParent(Bar);
            b->SetBounds(4 + i * 50, 0, 48, 24);
            b->SetCaption("Tool " + std::to_string(i + 1));
        }
    };
    // Resized: skinned at another width first, so the bar lays its buttons
    // out again at the skin's height.
    auto toolBar = [&](Integer X, Integer Y, bool Resized) -> TWinControl* {
        auto* bar = new TkxSkinToolBar(Form);
        bar->SetParent(Holder);
        bar->SetAlign(alNone);
        bar->SetBounds(X, Y, Resized ? 160 : 180, 30);
        addButtons(bar, false);
        bar->SetSkinData(SD);
        if (Resized) bar->SetBounds(X, Y, 180, 30);
        return bar;
    };
    const struct {
        const char* Name;
        std::function<TWinControl*(Integer, Integer)> Make;
    } cases[] = {
        {"tool bar placed, then skinned", [&](Integer X, Integer Y) { return toolBar(X, Y, false); }},
        {"tool bar skinned, then resized", [&](Integer X, Integer Y) { return toolBar(X, Y, true); }},
        {"control bar skinned before its bands",
         [&](Integer X, Integer Y) -> TWinControl* {
             auto* bar = new TkxSkinControlBar(Form);
             bar->SetParent(Holder);
             bar->SetAlign(alNone);
             bar->SetBounds(X, Y, 180, 40);
             bar->SetSkinData(SD);
             addButtons(bar, true);
             return bar;
         }},
    };
    for (const auto& c : cases)
        for (TSkin from : {skLight, skDark}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << SkinName(from));
            Open(from);
            TWinControl* switched = c.Make(10, 10);
            Settle();
            ASSERT_EQ(switched->Controls(0)->Height(), 26) << "the skin's tool buttons are taller than asked";
            Apply(SD, skNone);
            Settle();
            TWinControl* fresh = c.Make(220, 140);
            Settle();
            for (Integer i = 0; i < 3; ++i) {
                EXPECT_EQ(switched->Controls(i)->BoundsRect(), fresh->Controls(i)->BoundsRect()) << "button " << i;
                EXPECT_EQ(switched->Controls(i)->Height(), 24) << "button " << i;
            }
            EXPECT_TRUE(Shown(switched));
            EXPECT_TRUE(Shown(fresh));
            const TSnapshot shot = SnapshotScreen();
            const auto a = PixelsOf(shot, switched), b = PixelsOf(shot, fresh);
            size_t differ = 0;
            for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
            EXPECT_EQ(differ, 0u);
            Close();
        }
}

} // namespace
} // namespace kx::test
