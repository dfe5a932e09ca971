#include "ControlsTestSupport.h"

#include "platform/classes/TextForm.h"
#include "platform/controls/ComCtrlsRichEdit.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Streams.h"

namespace kx::test {
namespace {

class RichEdits : public ControlsFixture {
protected:
    TForm* Form = nullptr;
    TRichEdit* Rich = nullptr;
    void SetUp() override {
        ControlsFixture::SetUp();
        Form = NewForm({0, 0, 400, 300});
        Rich = new TRichEdit(Form);
        Rich->SetParent(Form);
        Rich->SetBoundsRect({10, 10, 310, 210});
        Rich->SetWordWrap(false);
        Rich->Font()->SetName("DejaVu Sans");
        Rich->Font()->SetSize(10);
        Rich->Font()->SetColor(RGB(0, 0, 0));
        PumpUntilIdle();
    }
    void LoadRtf(const std::string& rtf) {
        TStringStream s(rtf);
        Rich->Lines()->LoadFromStream(s);
    }
    std::string SaveRtf() {
        TStringStream s("");
        Rich->Lines()->SaveToStream(s);
        return s.DataString();
    }
    void Select(int a, int b) { SendMessage(Rich->Handle(), EM_SETSEL, static_cast<WPARAM>(a), b); }
    String Text() { return UTF16ToUTF8(Rich->Document().Text); }
};

// Each formatting kind read, written and read again gives the same runs
// and paragraphs.
TEST_F(RichEdits, EveryFormattingKindSurvivesARoundTrip) {
    struct TCase {
        const char* Rtf;
        const char* Text;
    };
    const TCase cases[] = {
        {R"({\rtf1 plain {\b bold} {\i italic} {\ul under}\ulnone  {\strike struck}})", "plain bold italic under struck"},
        {R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}{\f1\fmodern DejaVu Sans Mono;}}\f1 mono\f0  sans})", "mono sans"},
        {R"({\rtf1\fs40 big\fs17  odd})", "big odd"},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 red\cf2 blue\cf0 auto})", "redblueauto"},
        {R"({\rtf1\pard\qc centre\par\pard\qr\ri300 right\par\pard\li600\fi-150 left})", "centre\r\nright\r\nleft"},
        {R"({\rtf1 a\\b\{c\}d\'e9\'80 \u8364?\uc2\u-3\'3f\'3fz})", "a\\b{c}d\xC3\xA9\xE2\x82\xAC \xE2\x82\xAC\xEF\xBF\xBDz"},
        {R"({\rtf1{\*\unknowndest skipped}{\stylesheet{x}}\madeupword kept{\info{\title t}}})", "kept"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Rtf);
        LoadRtf(c.Rtf);
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(Rich->Text(), c.Text) << "the window has the text";
        const TRichDocument first = Rich->Document();
        LoadRtf(SaveRtf());
        EXPECT_EQ(Rich->Document().Text, first.Text);
        EXPECT_EQ(Rich->Document().Runs, first.Runs);
        EXPECT_EQ(Rich->Document().Paras, first.Paras);
    }
    // What the cases meant.
    LoadRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;}a{\b\i\ul\strike\fs30\cf1 b}c\par\pard\qr\li150\ri300\fi-75 d})");
    const TRichDocument& d = Rich->Document();
    ASSERT_EQ(d.Runs.size(), 3u);
    EXPECT_EQ(d.Runs[1].Start, 1);
    EXPECT_EQ(d.Runs[1].Length, 1);
    EXPECT_EQ(d.Runs[1].Format.Size, 15);
    EXPECT_EQ(d.Runs[1].Format.Color, RGB(255, 0, 0));
    EXPECT_EQ(d.Runs[1].Format.Style, (TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut}));
    EXPECT_EQ(d.Runs[0].Format, Rich->DefaultFormat());
    ASSERT_EQ(d.Paras.size(), 2u);
    EXPECT_EQ(d.Paras[0], TRichParaFormat{});
    EXPECT_EQ(d.Paras[1], (TRichParaFormat{taRightJustify, -5, 10, 20}));
}

TEST_F(RichEdits, DamagedRtfRaisesAndLeavesTheText) {
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i) deep += "{";
    const char* cases[] = {
        "{\\rtf1 open",
        "{\\rtf1 closed}}",
        "{\\rtf1 {\\b never closed}",
        "{\\rtf1\\fs99999 huge}",
        "{\\rtf1\\fs0 none}",
        "{\\rtf1 \\'zz}",
        "{\\rtf1 \\'4}",
        "{\\rtf1 \\u}",
        "{\\rtf1 \\u99999 x}",
        "{\\rtf1 \\u-",
        "{\\rtf1 x\\",
        "{\\rtf1\\cf99999 x}",
        "{\\rtf1\\li99999999999 x}",
        "{\\rtf1\\bin4 abcd}",
        deep.c_str(),
    };
    LoadRtf("{\\rtf1 kept {\\b as} it was}");
    const TRichDocument before = Rich->Document();
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        try {
            LoadRtf(c);
            ADD_FAILURE() << "no error";
        } catch (const EParserError& e) {
            EXPECT_NE(String(e.Message()).find("at byte"), String::npos) << e.Message();
        }
        EXPECT_EQ(Rich->Text(), "kept as it was");
        EXPECT_EQ(Rich->Document().Runs, before.Runs);
    }
}

// A stream claiming more than the reader takes is refused before it is read.
TEST_F(RichEdits, AnOversizedStreamIsRefusedUnread) {
    struct THuge : TStream {
        Integer Read(void*, Integer) override { return 0; }
        Integer Write(const void*, Integer) override { return 0; }
        Int64 Seek(Int64 Offset, TSeekOrigin Origin) override { return Origin == soEnd ? kRtfMaxSize + 1 : Offset; }
    } huge;
    Rich->SetText("kept");
    EXPECT_THROW(Rich->Lines()->LoadFromStream(huge), EParserError);
    EXPECT_EQ(Rich->Text(), "kept");
}

TEST_F(RichEdits, SelAttributesOnASelectionSplitsTheRuns) {
    Rich->SetText("abcdef");
    PumpUntilIdle();
    Select(2, 4);
    Rich->SelAttributes()->SetStyle(TFontStyles{fsBold});
    Select(3, 5);
    Rich->SelAttributes()->SetColor(RGB(0, 128, 0));
    const auto& runs = Rich->Document().Runs;
    ASSERT_EQ(runs.size(), 5u);
    const int starts[] = {0, 2, 3, 4, 5}, lengths[] = {2, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(runs[static_cast<size_t>(i)].Start, starts[i]);
        EXPECT_EQ(runs[static_cast<size_t>(i)].Length, lengths[i]);
    }
    EXPECT_EQ(runs[1].Format.Color, RGB(0, 0, 0));
    EXPECT_EQ(runs[2].Format.Color, RGB(0, 128, 0));
    EXPECT_EQ(runs[2].Format.Style, TFontStyles{fsBold});
    EXPECT_EQ(runs[3].Format.Color, RGB(0, 128, 0));
    EXPECT_FALSE(runs[3].Format.Style.Contains(fsBold));
    EXPECT_EQ(runs[0].Format, Rich->DefaultFormat());
    EXPECT_EQ(runs[4].Format, Rich->DefaultFormat());
    // Reading the selection's attributes gives its first character's.
    Select(2, 6);
    EXPECT_EQ(Rich->SelAttributes()->Style(), TFontStyles{fsBold});
    // Typing at a caret given a format uses it; typing elsewhere extends the run before.
    Select(6, 6);
    Rich->SelAttributes()->SetSize(20);
    Rich->SetFocus();
    PumpUntilIdle();
    Type("g");
    Select(1, 1);
    Type("x");
    EXPECT_EQ(Text(), "axbcdefg");
    const TRichDocument& d = Rich->Document();
    EXPECT_EQ(d.FormatAt(7, {}).Size, 20);
    EXPECT_EQ(d.FormatAt(1, {}), Rich->DefaultFormat());
    EXPECT_EQ(d.FormatAt(3, {}).Style, TFontStyles{fsBold});
}

// Rows of the painted control against text drawn at the expected places.
TEST_F(RichEdits, ParagraphAlignmentPaintsAtTheExpectedX) {
    LoadRtf("{\\rtf1\\pard\\ql left\\par\\pard\\qc centre\\par\\pard\\qr\\ri150 right\\par\\pard\\li300\\fi150 indented}");
    const int w = Rich->ClientWidth(), h = Rich->ClientHeight();
    RECT fmt{};
    SendMessage(Rich->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    HDC screen = GetDC(nullptr);
    auto surface = [&] {
        HDC dc = CreateCompatibleDC(screen);
        SelectObject(dc, CreateCompatibleBitmap(screen, w, h));
        return dc;
    };
    HDC got = surface(), want = surface();
    ReleaseDC(nullptr, screen);
    SendMessage(Rich->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(got), 0);
    RECT all(0, 0, w, h);
    HBRUSH white = CreateSolidBrush(ColorToRGB(Rich->Color()));
    FillRect(want, &all, white);
    DeleteObject(white);
    SelectObject(want, Rich->Font()->Handle());
    SetBkMode(want, TRANSPARENT);
    SetTextColor(want, RGB(0, 0, 0));
    TEXTMETRIC tm{};
    GetTextMetrics(want, &tm);
    auto width = [&](const String& s) {
        SIZE sz{};
        GetTextExtentPoint32(want, s, -1, &sz);
        return static_cast<int>(sz.cx);
    };
    const int L = fmt.Left, R = fmt.Right, T = fmt.Top;
    TextOut(want, L, T, "left");
    TextOut(want, L + (R - L - width("centre")) / 2, T + tm.tmHeight, "centre");
    TextOut(want, R - 10 - width("right"), T + 2 * tm.tmHeight, "right");
    TextOut(want, L + 30, T + 3 * tm.tmHeight, "indented");
    int diff = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) diff += GetPixel(got, x, y) != GetPixel(want, x, y);
    EXPECT_EQ(diff, 0);
    for (HDC dc : {got, want}) {
        DeleteObject(GetCurrentObject(dc, OBJ_BITMAP));
        DeleteDC(dc);
    }
}

// Where the caret is shown: the client pixels that change between two
// phases of its blink.
TRect ShownCaret(HWND h) {
    RECT c{};
    GetClientRect(h, &c);
    auto grab = [&] {
        std::vector<COLORREF> px;
        HDC dc = GetDC(h);
        for (int y = 0; y < c.Bottom; ++y)
            for (int x = 0; x < c.Right; ++x) px.push_back(GetPixel(dc, x, y));
        ReleaseDC(h, dc);
        return px;
    };
    // A repaint on the way would show the caret again in between.
    PumpUntilIdle();
    const std::vector<COLORREF> a = grab();
    Advance(GetCaretBlinkTime());
    const std::vector<COLORREF> b = grab();
    TRect box{c.Right, c.Bottom, 0, 0};
    for (int y = 0; y < c.Bottom; ++y)
        for (int x = 0; x < c.Right; ++x)
            if (a[size_t(y * c.Right + x)] != b[size_t(y * c.Right + x)]) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// The widths and metrics of a font of our own, for what the rich edit lays out.
struct TMetrics {
    TFont Font;
    TEXTMETRIC Tm{};
    int Width(const String& t) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, Font.Handle());
        SIZE sz{};
        GetTextExtentPoint32(dc, t, -1, &sz);
        GetTextMetrics(dc, &Tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return sz.cx;
    }
};

// On a line of two sizes the caret stands on the common baseline, as tall
// as the font of what would be typed at it; the next line starts below the
// taller font.
TEST_F(RichEdits, TheCaretFollowsTheFontSizesOfItsLine) {
    LoadRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ab\\fs48 CD\\fs20 ef\\par gh}");
    ASSERT_EQ(Text(), "abCDef\r\ngh");
    Rich->SetFocus();
    PumpUntilIdle();
    RECT fmt{};
    SendMessage(Rich->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    // The metrics of both fonts, from fonts of our own.
    TMetrics small, big;
    small.Font.SetName("DejaVu Sans");
    small.Font.SetSize(10);
    big.Font.SetName("DejaVu Sans");
    big.Font.SetSize(24);
    const int ab = small.Width("ab"), a = small.Width("a"), C = big.Width("C"), CD = big.Width("CD");
    const int e = small.Width("e"), ef = small.Width("ef"), g = small.Width("g");
    ASSERT_GT(big.Tm.tmHeight, small.Tm.tmHeight);
    const int L = fmt.Left, T = fmt.Top;
    const int smallTop = T + big.Tm.tmAscent - small.Tm.tmAscent;
    const int second = T + big.Tm.tmHeight;
    struct TCase {
        int Pos;
        TRect Expected; // left, top, right, bottom
    };
    const TCase cases[] = {
        {0, {L, smallTop, L + 1, smallTop + small.Tm.tmHeight}},
        {1, {L + a, smallTop, L + a + 1, smallTop + small.Tm.tmHeight}},
        {2, {L + ab, smallTop, L + ab + 1, smallTop + small.Tm.tmHeight}},
        {3, {L + ab + C, T, L + ab + C + 1, T + big.Tm.tmHeight}},
        {4, {L + ab + CD, T, L + ab + CD + 1, T + big.Tm.tmHeight}},
        {5, {L + ab + CD + e, smallTop, L + ab + CD + e + 1, smallTop + small.Tm.tmHeight}},
        {6, {L + ab + CD + ef, smallTop, L + ab + CD + ef + 1, smallTop + small.Tm.tmHeight}},
        {8, {L, second, L + 1, second + small.Tm.tmHeight}},
        {9, {L + g, second, L + g + 1, second + small.Tm.tmHeight}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pos);
        Select(c.Pos, c.Pos);
        EXPECT_EQ(ShownCaret(Rich->Handle()), c.Expected);
        POINT p{};
        GetCaretPos(&p);
        EXPECT_EQ(p, TPoint(c.Expected.Left, c.Expected.Top));
    }
    // Keys move it the same way: Home, then two to the right and one more.
    auto press = [](UINT vk) {
        KeyDown(vk);
        KeyUp(vk);
    };
    press(VK_HOME);
    press(VK_UP);
    press(VK_RIGHT);
    press(VK_RIGHT);
    EXPECT_EQ(ShownCaret(Rich->Handle()), cases[2].Expected);
    press(VK_RIGHT);
    EXPECT_EQ(ShownCaret(Rich->Handle()), cases[3].Expected);
    // With a selection it stands at the end that moved, also after the
    // selection's format changes.
    press(VK_END);
    KeyDown(VK_SHIFT);
    for (int i = 0; i < 3; ++i) press(VK_LEFT);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(ShownCaret(Rich->Handle()), cases[3].Expected);
    Rich->SelAttributes()->SetColor(RGB(0, 0, 160));
    EXPECT_EQ(ShownCaret(Rich->Handle()), cases[3].Expected);
    press(VK_HOME);
    KeyDown(VK_SHIFT);
    for (int i = 0; i < 4; ++i) press(VK_RIGHT);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(ShownCaret(Rich->Handle()), cases[4].Expected);
    // A bare caret given a size of its own is as tall as the text it would
    // type, on the same baseline, and so is what it types.
    Select(1, 1);
    Rich->SelAttributes()->SetSize(18);
    TMetrics mid;
    mid.Font.SetName("DejaVu Sans");
    mid.Font.SetSize(18);
    const int x = mid.Width("x");
    const int midTop = T + big.Tm.tmAscent - mid.Tm.tmAscent;
    EXPECT_EQ(ShownCaret(Rich->Handle()), TRect(L + a, midTop, L + a + 1, midTop + mid.Tm.tmHeight));
    Type("x");
    EXPECT_EQ(ShownCaret(Rich->Handle()), TRect(L + a + x, midTop, L + a + x + 1, midTop + mid.Tm.tmHeight));
}

// A click lands on the character boundary nearest to it as the mixed-size
// line is painted, not as the line would be in the base font; a drag
// selects across both sizes, from either end.
TEST_F(RichEdits, ClicksAndDragsHitTheCharactersWhereTheMixedLineIsPainted) {
    LoadRtf("{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ab\\fs48 CD\\fs20 ef\\par gh}");
    ASSERT_EQ(Text(), "abCDef\r\ngh");
    RECT fmt{};
    SendMessage(Rich->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fmt));
    TMetrics small, big;
    small.Font.SetName("DejaVu Sans");
    small.Font.SetSize(10);
    big.Font.SetName("DejaVu Sans");
    big.Font.SetSize(24);
    // The boundaries of the first line: each prefix in the fonts of its runs.
    const int L = fmt.Left;
    const int xs[] = {L,
                      L + small.Width("a"),
                      L + small.Width("ab"),
                      L + small.Width("ab") + big.Width("C"),
                      L + small.Width("ab") + big.Width("CD"),
                      L + small.Width("ab") + big.Width("CD") + small.Width("e"),
                      L + small.Width("ab") + big.Width("CD") + small.Width("ef")};
    const int firstMid = fmt.Top + big.Tm.tmHeight / 2;
    const int second = fmt.Top + big.Tm.tmHeight;
    auto screen = [&](int x, int y) {
        POINT p{x, y};
        ClientToScreen(Rich->Handle(), &p);
        return p;
    };
    // Each click on its own, not the second of a double click.
    auto clickAt = [&](int x, int y) {
        const POINT p = screen(x, y);
        Click(p.X, p.Y);
        Advance(GetDoubleClickTime() + 1);
    };
    auto selection = [&] {
        int a = 0, b = 0;
        Rich->GetSelection(a, b);
        return std::pair{a, b};
    };
    // A quarter into a character is nearer its left boundary, three
    // quarters into it nearer its right one.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int w = xs[i + 1] - xs[i];
        ASSERT_GE(w, 4);
        clickAt(xs[i] + w / 4, firstMid);
        EXPECT_EQ(selection(), std::pair(i, i));
        clickAt(xs[i] + 3 * w / 4, firstMid);
        EXPECT_EQ(selection(), std::pair(i + 1, i + 1));
    }
    struct TClick {
        int X, Y, Expected;
    };
    const int g = small.Width("g"), gh = small.Width("gh");
    const TClick others[] = {
        {xs[6] + 30, firstMid, 6},                               // past the line's end
        {xs[6] + 30, fmt.Top + 1, 6},                            // high on the line, above the small text
        {L + g / 4, second + 2, 8},                              // the second line
        {L + g + (gh - g) * 3 / 4, second + 2, 10},              // its last character's right half
        {L + 150, second + small.Tm.tmHeight + 20, 10},          // below the text
    };
    for (const TClick& c : others) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        clickAt(c.X, c.Y);
        EXPECT_EQ(selection(), std::pair(c.Expected, c.Expected));
    }

    // From inside "b" to inside "D", and back from inside "e" to inside "C":
    // the caret stands at the moving end.
    auto drag = [&](int fromX, int toX) {
        const POINT a = screen(fromX, firstMid), b = screen(toX, firstMid);
        Move(a.X, a.Y);
        Press();
        Move((a.X + b.X) / 2, a.Y);
        Move(b.X, b.Y);
        Release();
    };
    drag(xs[1] + (xs[2] - xs[1]) / 4, xs[3] + 3 * (xs[4] - xs[3]) / 4);
    EXPECT_EQ(selection(), std::pair(1, 4));
    POINT caret{};
    GetCaretPos(&caret);
    EXPECT_EQ(caret.X, xs[4]);
    drag(xs[4] + 3 * (xs[5] - xs[4]) / 4, xs[2] + (xs[3] - xs[2]) / 4);
    EXPECT_EQ(selection(), std::pair(2, 5));
    GetCaretPos(&caret);
    EXPECT_EQ(caret.X, xs[2]);
}

TEST_F(RichEdits, PlainTextLoadsAndSavesTheCharacters) {
    Rich->SetPlainText(true);
    LoadRtf("{\\rtf1 not read}");
    EXPECT_EQ(Rich->Text(), "{\\rtf1 not read}");
    EXPECT_EQ(SaveRtf(), "{\\rtf1 not read}");
    Rich->SetPlainText(false);
    EXPECT_EQ(SaveRtf().rfind("{\\rtf1", 0), 0u);
}

TEST_F(RichEdits, FilesRoundTripAndTheWindowClassIsTheRichEdits) {
    // The system class made by name is a multi-line edit.
    HWND raw = CreateWindowEx(0, RICHEDIT_CLASS, "raw", WS_CHILD | ES_MULTILINE, 0, 0, 100, 50, Form->Handle(), nullptr,
                              nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    SendMessage(raw, EM_SETSEL, 1, 2);
    SendMessage(raw, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("A"));
    EXPECT_EQ(GetWindowTextString(raw), "rAw");
    DestroyWindow(raw);
    LoadRtf("{\\rtf1 one {\\i two}}");
    const String path = ::testing::TempDir() + "rich_edit_test.rtf";
    Rich->Lines()->SaveToFile(path);
    Rich->SetText("");
    Rich->Lines()->LoadFromFile(path);
    EXPECT_EQ(Rich->Text(), "one two");
    EXPECT_TRUE(Rich->Document().FormatAt(4, {}).Style.Contains(fsItalic));
}

} // namespace
} // namespace kx::test
