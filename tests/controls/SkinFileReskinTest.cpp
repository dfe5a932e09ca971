// A form of skinned buttons re-skinned by a skin read from an INI skin
// folder, through the skin data's own skin-change messages.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "SkinTestSupport.h"

namespace kx::test {
namespace {

constexpr Integer kFormX = 80, kFormY = 70;
constexpr TColor kFormColor = RGB(250, 240, 230);

// The skins' picture: each pixel tells where it came from and which skin
// it belongs to.
COLORREF SkinPixel(Integer skin, Integer x, Integer y) { return RGB(8 * x + 3, 8 * y + 5, skin == 1 ? 60 : 140); }

class TTempFolder {
public:
    TTempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("kxskin-ctrls-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    String operator/(const String& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A nine-part look: the skin rectangle, its corner points and client part.
struct TLook {
    Integer Border; // the same on all four sides
    TRect Normal, Hot, Down;
};
// Three 15 x 15 looks in one 30 x 30 picture.
const TRect kA = Rect(0, 0, 15, 15), kB = Rect(15, 0, 30, 15), kC = Rect(0, 15, 15, 30), kD = Rect(15, 15, 30, 30);

String RectText(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

String Section(const String& name, const TLook& l) {
    const Integer b = l.Border, far = 15 - l.Border;
    auto pt = [](Integer x, Integer y) { return std::to_string(x) + "," + std::to_string(y); };
    return "[" + name + "]\npictureindex=0\nskinrect=" + RectText(l.Normal) + "\nlefttoppoint=" + pt(b, b) +
           "\nrighttoppoint=" + pt(far, b) + "\nleftbottompoint=" + pt(b, far) + "\nrightbottompoint=" + pt(far, far) +
           "\nclientrect=" + RectText(Rect(b, b, far, far)) + "\nactiveskinrect=" + RectText(l.Hot) +
           "\ndownskinrect=" + RectText(l.Down) + "\nfontcolor=0\n";
}

// Writes skin.ini and its picture into the folder; returns the INI's path.
String WriteSkin(const TTempFolder& dir, Integer skin, const TLook& button, const TLook& toolbutton) {
    TBitmap pic;
    pic.SetPixelFormat(pf24bit);
    pic.SetSize(30, 30);
    for (Integer y = 0; y < 30; ++y)
        for (Integer x = 0; x < 30; ++x) pic.Canvas()->SetPixels(x, y, SkinPixel(skin, x, y));
    pic.SaveToFile(dir / "buttons.bmp");
    std::ofstream f(dir / "skin.ini", std::ios::binary);
    f << "[VERSION]\nver=2\nskinname=Test skin " << skin << "\n"
      << "[PICTURES]\npicture=\nactivepicturescount=1\n0=buttons.bmp\n"
      << "[FORMINFO]\nborderwidth=1\n"
      << "[SKINOBJECTS]\ncount=0\n"
      << "[SKINCONTROLS]\ncount=2\n0=button:button\n1=toolbutton:button\n"
      << Section("button", button) << Section("toolbutton", toolbutton);
    return dir / "skin.ini";
}

const TLook kSkin1Button{3, kA, kB, kC}, kSkin1Tool{3, kD, kB, kC};
const TLook kSkin2Button{5, kB, kA, kD}, kSkin2Tool{2, kC, kA, kD};

// Where a pixel of a nine-part image with tiled edges and middle comes
// from along one axis of the look's rectangle.
Integer SourceAlong(Integer pos, Integer size, Integer border) {
    const Integer mid = 15 - 2 * border;
    if (pos < border) return pos;
    if (pos >= size - border) return 15 - (size - pos);
    return border + (pos - border) % mid;
}

// A focusable control that is not a button.
class TFocusBox : public TCustomControl {
public:
    explicit TFocusBox(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
};

// The form skinner's part in a skin change, done by the form itself: its
// skinned controls that use the changing skin data hear of it before the
// skin is cleared and after the new one is in place, depth first.
class TReskinningForm : public TForm {
    KX_MESSAGE_MAP(TReskinningForm, TForm)

    using TForm::TForm;
    int Befores = 0, Changes = 0;

protected:
    void WMBeforeChangeSkinData(TMessage& Message) {
        walk(this, reinterpret_cast<TComponent*>(Message.WParam), true);
    }
    void WMChangeSkinData(TMessage& Message) { walk(this, reinterpret_cast<TComponent*>(Message.WParam), false); }

private:
    void walk(TWinControl* parent, TComponent* sender, bool before) {
        for (Integer i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (auto* w = dynamic_cast<TkxSkinControl*>(c); w && static_cast<TComponent*>(w->SkinData()) == sender) {
                if (before) ++Befores, w->BeforeChangeSkinData();
                else ++Changes, w->ChangeSkinData();
            } else if (auto* g = dynamic_cast<TkxGraphicSkinControl*>(c);
                       g && static_cast<TComponent*>(g->SkinData()) == sender) {
                if (before) ++Befores, g->BeforeChangeSkinData();
                else ++Changes, g->ChangeSkinData();
            }
            if (auto* wc = dynamic_cast<TWinControl*>(c)) walk(wc, sender, before);
        }
    }
};

KX_BEGIN_MESSAGE_MAP(TReskinningForm)
KX_MESSAGE(WM_BEFORECHANGESKINDATA, WMBeforeChangeSkinData)
KX_MESSAGE(WM_CHANGESKINDATA, WMChangeSkinData)
KX_END_MESSAGE_MAP

class SkinFileReskin : public SkinFixture {
protected:
    TReskinningForm* Form = nullptr;
    TkxSkinData* Skin = nullptr;
    TFocusBox* Box = nullptr;
    TkxSkinButton* Ok = nullptr;
    TkxSkinButton* Cancel = nullptr;
    TkxSkinSpeedButton* Tool = nullptr;
    int OkClicks = 0, CancelClicks = 0, ToolClicks = 0;

    void SetUp() override {
        SkinFixture::SetUp();
        Form = new TReskinningForm(Application());
        Form->SetBorderStyle(bsNone);
        Form->SetBoundsRect(Bounds(kFormX, kFormY, 240, 100));
        Form->SetColor(kFormColor);
        Skin = new TkxSkinData(Form);
        Box = new TFocusBox(Form);
        Box->SetBounds(200, 70, 30, 20);
        Box->SetParent(Form);
        Ok = new TkxSkinButton(Form);
        Ok->SetBounds(10, 10, 50, 20);
        Ok->SetDefault(true);
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
        Cancel = new TkxSkinButton(Form);
        Cancel->SetBounds(70, 10, 60, 24);
        Cancel->SetCancel(true);
        Cancel->SetCaption("Cancel");
        Cancel->OnClick = [this](TObject*) { ++CancelClicks; };
        Tool = new TkxSkinSpeedButton(Form);
        Tool->SetBounds(140, 10, 31, 22);
        Tool->OnClick = [this](TObject*) { ++ToolClicks; };
        for (TControl* c : {static_cast<TControl*>(Ok), static_cast<TControl*>(Cancel), static_cast<TControl*>(Tool)})
            c->SetParent(Form);
        Ok->SetSkinData(Skin);
        Cancel->SetSkinData(Skin);
        Tool->SetSkinData(Skin);
        Form->Show();
        Box->SetFocus();
        Move(kFormX + 235, kFormY + 5);
        PumpUntilIdle();
    }

    static COLORREF At(const TSnapshot& s, TControl* c, Integer x, Integer y) {
        return s.ColorAt(kFormX + c->Left() + x, kFormY + c->Top() + y);
    }
    static TPoint On(TControl* c) { return Point(kFormX + c->Left() + 4, kFormY + c->Top() + 4); }

    // Every pixel of the control is the skin's nine-part image of R with
    // the border; pixels inside Text may instead be ink. Returns the box of
    // the pixels that differ (empty when none does).
    static TRect ExpectNinePart(TControl* c, Integer skin, const TRect& R, Integer border, TRect Text = {}) {
        TSnapshot s = SnapshotScreen();
        TRect ink{c->Width(), c->Height(), -1, -1};
        int bad = 0;
        for (Integer y = 0; y < c->Height(); ++y)
            for (Integer x = 0; x < c->Width(); ++x) {
                const COLORREF want = SkinPixel(skin, R.Left + SourceAlong(x, c->Width(), border),
                                                R.Top + SourceAlong(y, c->Height(), border));
                const COLORREF got = At(s, c, x, y);
                if (got == want) continue;
                if (PtInRect(Text, Point(x, y))) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Right = std::max(ink.Right, x + 1);
                    ink.Bottom = std::max(ink.Bottom, y + 1);
                } else if (++bad < 5) {
                    ADD_FAILURE() << c->ClassName() << " pixel " << x << "," << y << " is " << std::hex << got
                                  << " not " << want;
                }
            }
        EXPECT_EQ(bad, 0);
        return ink;
    }
    // The caption's text cell centred in the button, widened by a pixel.
    static TRect CaptionCell(TControl* c, const String& text) {
        TBitmap m;
        m.SetSize(4, 4);
        m.Canvas()->Font()->SetName("Tahoma");
        m.Canvas()->Font()->SetHeight(13);
        const TSize t = m.Canvas()->TextExtent(text);
        const Integer l = c->Width() / 2 - t.cx / 2, top = c->Height() / 2 - t.cy / 2;
        return Rect(l - 1, top - 2, l + t.cx + 2, top + t.cy + 1);
    }
    void ExpectSkin(Integer skin, const TLook& button, const TLook& tool) {
        SCOPED_TRACE("skin " + std::to_string(skin));
        {
            SCOPED_TRACE("default button, hot while a non-button has the focus");
            ExpectNinePart(Ok, skin, button.Hot, button.Border);
        }
        {
            SCOPED_TRACE("cancel button with its caption");
            const TRect cell = CaptionCell(Cancel, "Cancel");
            const TRect ink = ExpectNinePart(Cancel, skin, button.Normal, button.Border, cell);
            EXPECT_GT(RectWidth(ink), RectWidth(cell) - 8) << "no caption drawn";
            EXPECT_LE(std::abs(ink.Left + ink.Right - Cancel->Width()), 3);
        }
        {
            SCOPED_TRACE("speed button");
            ExpectNinePart(Tool, skin, tool.Normal, tool.Border);
        }
    }
};

TEST_F(SkinFileReskin, AFormReskinsFromSkinFilesAndBackToTheBuiltInLook) {
    TTempFolder one, two;
    const String first = WriteSkin(one, 1, kSkin1Button, kSkin1Tool);
    const String second = WriteSkin(two, 2, kSkin2Button, kSkin2Tool);

    Skin->LoadFromFile(first);
    PumpUntilIdle();
    ASSERT_FALSE(Skin->Empty);
    EXPECT_EQ(Form->Befores, 3);
    EXPECT_EQ(Form->Changes, 3);
    EXPECT_EQ(Ok->SkinIndex(), 0);
    EXPECT_EQ(Tool->SkinIndex(), 1);
    ExpectSkin(1, kSkin1Button, kSkin1Tool);
    EXPECT_EQ(SnapshotScreen().ColorAt(kFormX + 65, kFormY + 12), static_cast<COLORREF>(kFormColor));

    // The mouse: hot and pressed looks, and the clicks.
    Move(On(Tool).X, On(Tool).Y);
    PumpUntilIdle();
    ExpectNinePart(Tool, 1, kSkin1Tool.Hot, 3);
    Press();
    PumpUntilIdle();
    ExpectNinePart(Tool, 1, kSkin1Tool.Down, 3);
    Release();
    PumpUntilIdle();
    EXPECT_EQ(ToolClicks, 1);
    Click(On(Cancel).X, On(Cancel).Y);
    PumpUntilIdle();
    EXPECT_EQ(CancelClicks, 1);
    EXPECT_EQ(OkClicks, 0);

    // The keys: Enter clicks the default button and Escape the cancel one
    // while neither has the focus.
    Move(kFormX + 235, kFormY + 5);
    Box->SetFocus();
    PumpUntilIdle();
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
    PumpUntilIdle();
    EXPECT_EQ(OkClicks, 1);
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_EQ(CancelClicks, 2);
    EXPECT_EQ(OkClicks, 1);

    // A second skin, with other pictures and other borders.
    Skin->LoadFromFile(second);
    PumpUntilIdle();
    EXPECT_EQ(Form->Changes, 6);
    ExpectSkin(2, kSkin2Button, kSkin2Tool);

    // No skin: the built-in look in the system colours.
    Skin->ClearSkin();
    PumpUntilIdle();
    EXPECT_TRUE(Skin->Empty);
    EXPECT_EQ(Ok->SkinIndex(), -1);
    EXPECT_EQ(Tool->SkinIndex(), -1);
    TSnapshot s = SnapshotScreen();
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    auto darker = [](COLORREF c) {
        auto d = [](int v) { return v - int(std::lround(v * 15 / 100.0)); };
        return RGB(d(GetRValue(c)), d(GetGValue(c)), d(GetBValue(c)));
    };
    struct Probe {
        const char* Name;
        TControl* C;
        Integer X, Y;
        COLORREF Want;
    } probes[] = {
        {"default button frame, hot", Ok, 0, 0, RGB(0x3B, 0x6B, 0xB7)},
        {"default button fill, hot", Ok, 25, 10, RGB(0xC1, 0xD4, 0xF3)},
        {"default button corner", Ok, 49, 19, RGB(0x3B, 0x6B, 0xB7)},
        {"cancel button frame", Cancel, 0, 12, shadow},
        {"cancel button fill", Cancel, 2, 2, face},
        {"cancel button corner", Cancel, 59, 23, shadow},
        {"speed button frame", Tool, 30, 0, darker(face)},
        {"speed button fill", Tool, 15, 11, face},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.Name);
        EXPECT_EQ(At(s, p.C, p.X, p.Y), p.Want);
    }
    // The built-in look keeps the sizes the skin gave.
    EXPECT_EQ(Cancel->Width(), 60);
    EXPECT_EQ(Tool->Height(), 22);

    // And a skin again after the built-in look.
    Skin->LoadFromFile(first);
    PumpUntilIdle();
    ExpectSkin(1, kSkin1Button, kSkin1Tool);
}

TEST_F(SkinFileReskin, AFileThatIsNoSkinChangesNothing) {
    TTempFolder dir;
    const String path = WriteSkin(dir, 1, kSkin1Button, kSkin1Tool);
    Skin->LoadFromFile(path);
    PumpUntilIdle();
    {
        std::ofstream f(dir / "broken.ini", std::ios::binary);
        f << "[VERSION]\nver=2\n[PICTURES]\npicture=\n"; // the other sections missing
    }
    Skin->LoadFromFile(dir / "broken.ini");
    PumpUntilIdle();
    EXPECT_FALSE(Skin->Empty);
    EXPECT_EQ(Form->Changes, 3);
    ExpectSkin(1, kSkin1Button, kSkin1Tool);
}

} // namespace
} // namespace kx::test
