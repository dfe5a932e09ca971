/*
 * Checks how component trees are stored as form streams, binary and text, and rebuilt from them.
 * The low-level tests compare single values with hand-built byte arrays; the higher ones write a
 * tree, read it back and compare properties, links, events and the order of logged calls. The
 * fixture registers the test classes first, because the reader creates objects from class names in
 * the stream. Tests share process-wide state, namely the call log, the global roots that links are
 * looked up in, and the queue of unresolved links, so several end by checking that the queue is
 * empty. The later tests feed in damaged streams and cyclic objects and expect an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "TestClasses.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

// Bytes of a form stream, spelt out from the format.
struct Bytes {
    // The appending methods return the same object so that a stream can be built in one chained
    // expression, with b read at the end.
    std::vector<Byte> b;
    Bytes& raw(std::initializer_list<int> v) {
        // Taking int lets callers write 0xFF or a character in a plain list without narrowing
        // errors; only the low eight bits are kept.
        for (int x : v) b.push_back(static_cast<Byte>(x));
        return *this;
    }
    Bytes& str(const String& s) { // short string: length byte and bytes
        // One length byte holds 0 to 255, so this form must not be given longer text. Class names,
        // component names and property names are written this way, with no value type byte in
        // front.
        b.push_back(static_cast<Byte>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& text(const String& s) { // vaString
        b.push_back(6);
        return str(s);
    }
    Bytes& ident(const String& s) {
        b.push_back(7);
        return str(s);
    }
    Bytes& sig() {
        for (char c : {'T', 'P', 'F', '0'}) b.push_back(static_cast<Byte>(c));
        return *this;
    }
    // The part must not be this object's own b, since inserting may reallocate the vector and
    // invalidate the iterators being copied from.
    Bytes& repeat(const std::vector<Byte>& part, int n) {
        for (int i = 0; i < n; ++i) b.insert(b.end(), part.begin(), part.end());
        return *this;
    }
};

// Copies the whole content whatever the current position, so it works straight after writing and
// does not disturb a later read.
std::vector<Byte> bytesOf(TMemoryStream& s) {
    auto* p = static_cast<const Byte*>(s.Memory());
    return std::vector<Byte>(p, p + s.Size());
}

void load(TMemoryStream& s, const std::vector<Byte>& bytes) {
    s.Clear();
    // An empty vector may return a null data pointer, so the write is skipped; the truncation test
    // does load zero bytes.
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // Writing leaves the position at the end, and a reader starts from the current position, so it
    // has to go back to the start.
    s.SetPosition(0);
}

class FilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test, so registration has to tolerate being repeated in one process.
        RegisterTestClasses();
        // The log outlives a single test, and several tests compare it as a whole, so leftover
        // entries would make them fail.
        Log().clear();
    }
    void TearDown() override { Log().clear(); }
};

// TTestWidget "W1" with Caption, Width, Align and Visible changed; the font
// name and the empty collection are always written.
std::vector<Byte> goldenWidget() {
    Bytes g;
    // The header is the signature, then the class name and the instance name. Properties follow as
    // name and value pairs until an empty name, which is a single zero byte.
    g.sig().str("TTestWidget").str("W1");
    g.str("Caption").text("Hi");
    // 300 is 0x012C, stored low byte first as 2C 01. It does not fit in a signed byte, so the
    // 16-bit form is the smallest that holds it.
    g.str("Width").raw({3, 0x2C, 0x01}); // vaInt16 300
    g.str("Align").ident("taClient");
    g.str("Visible").raw({8});            // vaFalse
    g.str("Font.Name").text("Tahoma");
    g.str("Items").raw({14, 0});          // vaCollection, end of list
    g.raw({0, 0});                        // end of properties, end of children
    return g.b;
}

// Compares against fixed bytes and not against the reader, so a mistake made alike in writer and
// reader still shows up.
TEST_F(FilerTest, WriterProducesTheGoldenBytes) {
    TTestWidget w(nullptr);
    w.SetName("W1");
    w.SetCaption("Hi");
    w.SetWidth(300);
    w.SetAlign(taClient);
    w.SetVisible(false);
    TMemoryStream s;
    WriteComponent(s, &w);
    EXPECT_EQ(bytesOf(s), goldenWidget());
}

TEST_F(FilerTest, ReaderTakesTheGoldenBytes) {
    TMemoryStream s;
    load(s, goldenWidget());
    // The reader creates the object itself from the class name in the stream, and the caller owns
    // the result.
    TComponent* root = ReadComponent(s);
    auto* w = dynamic_cast<TTestWidget*>(root);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Name(), "W1");
    EXPECT_EQ(w->Caption(), "Hi");
    EXPECT_EQ(w->Width(), 300);
    EXPECT_EQ(w->Align(), taClient);
    EXPECT_FALSE(w->Visible());
    // The reader must stop exactly after the final end marker, so that data following a component
    // in the same stream would stay readable.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_FALSE(w->ComponentState().Contains(csLoading));
    EXPECT_EQ(Log(), std::vector<String>{"loaded W1"});
    delete root;
}

// Integers take the smallest form that fits: -128 still takes one byte, 128 needs two, -32769 four
// and 2^31 eight. Currency is a 64-bit integer scaled by 10000, so 1.5 is 15000 or 0x3A98, stored
// as 98 3A. Extended 1.5 has mantissa 0xC000000000000000 and biased exponent 0x3FFF. The prefix
// byte is 0xF0 with the flag bits added, here 1 and 2, followed by the child position as an
// ordinary integer.
TEST_F(FilerTest, ValueEncodings) {
    struct Case {
        const char* What;
        std::function<void(TWriter&)> Write;
        std::vector<Byte> Expected;
    } cases[] = {
        {"int 0", [](TWriter& w) { w.WriteInteger(0); }, {2, 0}},
        {"int -128", [](TWriter& w) { w.WriteInteger(-128); }, {2, 0x80}},
        {"int 128", [](TWriter& w) { w.WriteInteger(128); }, {3, 0x80, 0}},
        {"int -32769", [](TWriter& w) { w.WriteInteger(-32769); }, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
        {"int 2^31", [](TWriter& w) { w.WriteInteger(Int64{1} << 31); }, {19, 0, 0, 0, 0x80, 0, 0, 0, 0}},
        {"extended 1.5", [](TWriter& w) { w.WriteFloat(1.5); }, {5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
        {"extended -2", [](TWriter& w) { w.WriteFloat(-2); }, {5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {"extended 0", [](TWriter& w) { w.WriteFloat(0); }, {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"single 1", [](TWriter& w) { w.WriteSingle(1.0f); }, {15, 0, 0, 0x80, 0x3F}},
        {"double 1", [](TWriter& w) { w.WriteDouble(1.0); }, {21, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"currency 1.5", [](TWriter& w) { w.WriteCurrency(1.5); }, {16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0}},
        {"string", [](TWriter& w) { w.WriteString("ab"); }, {6, 2, 'a', 'b'}},
        {"utf-8", [](TWriter& w) { w.WriteString("\xC3\xA9"); }, {20, 2, 0, 0, 0, 0xC3, 0xA9}},
        {"wide", [](TWriter& w) { w.WriteWideString("\xC3\xA9"); }, {18, 1, 0, 0, 0, 0xE9, 0}},
        {"ident", [](TWriter& w) { w.WriteIdent("alTop"); }, {7, 5, 'a', 'l', 'T', 'o', 'p'}},
        {"true", [](TWriter& w) { w.WriteIdent("True"); }, {9}},
        {"nil", [](TWriter& w) { w.WriteIdent("nil"); }, {13}},
        {"false", [](TWriter& w) { w.WriteBoolean(false); }, {8}},
        {"binary", [](TWriter& w) { w.WriteBinary("\x01\x02\xFF", 3); }, {10, 3, 0, 0, 0, 1, 2, 0xFF}},
        {"list", [](TWriter& w) { w.WriteListBegin(); w.WriteListEnd(); }, {1, 0}},
        {"prefix", [](TWriter& w) { w.WritePrefix({ffInherited, ffChildPos}, 3); }, {0xF3, 2, 3}},
    };
    for (auto& c : cases) {
        TMemoryStream s;
        TWriter w(s);
        c.Write(w);
        // The stream is inspected while the writer still exists, so written values must already
        // have reached it and may not wait for the writer's destruction.
        EXPECT_EQ(bytesOf(s), c.Expected) << c.What;
    }
}

// A character value is one whole code point; a malformed sequence, which
// decodes a byte at a time, is a damaged value, never a character.
TEST_F(FilerTest, ACharacterIsOneWholeCodePoint) {
    TMemoryStream s;
    // Loading replaces the stream's content, so the calls can share one stream; the temporary
    // reader is gone before the next load.
    auto readChar = [&](const std::vector<Byte>& b) {
        load(s, b);
        return TReader(s).ReadChar();
    };
    EXPECT_EQ(readChar({6, 1, 'A'}), uint32_t('A'));
    EXPECT_EQ(readChar({6, 1, 0xE9}), 0xE9u); // a short string is Windows-1252
    EXPECT_EQ(readChar({20, 2, 0, 0, 0, 0xC3, 0xA9}), 0xE9u);
    // The four bytes carry 3, 6, 6 and 6 payload bits, which join to 0x1F600. The length field
    // counts bytes, not characters.
    EXPECT_EQ(readChar({20, 4, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80}), 0x1F600u);
    EXPECT_EQ(readChar({20, 3, 0, 0, 0, 0xEF, 0xBF, 0xBD}), 0xFFFDu); // the replacement character itself
    // Each entry has a correct length field, so the failure must come from decoding the content.
    // For example F4 90 80 80 would give 0x110000, one past the last code point, and ED A0 80
    // would give the lone surrogate 0xD800.
    const std::vector<Byte> damaged[] = {
        {6, 0},                                // empty
        {20, 2, 0, 0, 0, 'a', 'b'},            // two characters
        {20, 1, 0, 0, 0, 0xC3},                // cut short
        {20, 2, 0, 0, 0, 0xC0, 0xAF},          // overlong
        {20, 3, 0, 0, 0, 0xED, 0xA0, 0x80},    // encoded surrogate
        {20, 4, 0, 0, 0, 0xF4, 0x90, 0x80, 0x80}, // past U+10FFFF
    };
    for (const auto& b : damaged) EXPECT_THROW(readChar(b), EReadError) << b.size();
}

TEST_F(FilerTest, ReaderDecodesEachValueType) {
    // The reader works on the caller's stream, so that stream must outlive it, and a new load must
    // wait until the previous reader is finished. Below, each reader is a temporary that ends with
    // its statement.
    auto reader = [](TMemoryStream& s, const std::vector<Byte>& b) {
        load(s, b);
        return std::make_unique<TReader>(s);
    };
    TMemoryStream s;
    struct IntCase {
        std::vector<Byte> In;
        Int64 Value;
    } ints[] = {{{2, 0xFF}, -1},
                {{3, 0x00, 0x80}, -32768},
                {{4, 0x78, 0x56, 0x34, 0x12}, 0x12345678},
                {{19, 1, 0, 0, 0, 1, 0, 0, 0}, 0x100000001}};
    // Shorter forms must be sign-extended: the single byte FF gives -1, and 00 80 gives -32768.
    // The last case sets bit 32 as well as bit 0, which shows that the upper half is not lost.
    for (auto& c : ints) EXPECT_EQ(reader(s, c.In)->ReadInt64(), c.Value);
    struct StrCase {
        std::vector<Byte> In;
        String Value;
    } strs[] = {{{6, 2, 'h', 'i'}, "hi"},
                {{6, 1, 0xE9}, "\xC3\xA9"},     // short strings are Windows-1252
                {{6, 1, 0x80}, "\xE2\x82\xAC"}, // the euro sign
                {{12, 3, 0, 0, 0, 'a', 'b', 'c'}, "abc"},
                {{20, 2, 0, 0, 0, 0xC3, 0xA9}, "\xC3\xA9"},
                {{18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"}}; // surrogate pair
    // The length of a wide string counts 16-bit units. The units D83D and DE00 join to 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, which becomes four UTF-8 bytes.
    for (auto& c : strs) EXPECT_EQ(reader(s, c.In)->ReadString(), c.Value);
    struct FloatCase {
        std::vector<Byte> In;
        double Value;
    } floats[] = {{{5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}, 1.5},
                  {{15, 0, 0, 0xC0, 0xBF}, -1.5},
                  {{16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0}, 1.5},
                  {{21, 0, 0, 0, 0, 0, 0, 0x04, 0x40}, 2.5},
                  {{2, 7}, 7}};
    // An integer value is accepted where a float is wanted, as the last case shows. Exact
    // comparison is sound because these values have exact binary representations.
    for (auto& c : floats) EXPECT_EQ(reader(s, c.In)->ReadFloat(), c.Value);
    EXPECT_EQ(reader(s, {7, 2, 'o', 'k'})->ReadIdent(), "ok");
    // The constant is stored as a type byte alone, with no text, so the reader has to supply the
    // name itself.
    EXPECT_EQ(reader(s, {9})->ReadIdent(), "True");
    EXPECT_TRUE(reader(s, {9})->ReadBoolean());
    EXPECT_THROW(reader(s, {6, 0})->ReadInteger(), EReadError);
    EXPECT_THROW(reader(s, {19, 0, 0, 0, 0, 1, 0, 0, 0})->ReadInteger(), EReadError); // beyond 32 bits
}

TEST_F(FilerTest, ExtendedPrecisionRoundTrip) {
    // A double's 53-bit mantissa and its exponent range both fit in the 80-bit format, so each
    // value must come back bit for bit. 5e-324 is the smallest subnormal double, which becomes a
    // normal number in the wider format.
    double values[] = {1.0, -0.1, 1e300, -1e-300, 5e-324, std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::infinity(), 123456.789};
    for (double v : values) {
        Byte e[10];
        DoubleToExtended80(v, e);
        EXPECT_EQ(Extended80ToDouble(e), v) << v;
    }
    Byte nan[10];
    DoubleToExtended80(std::nan(""), nan);
    // NaN compares unequal to itself, so it cannot join the loop above and is checked by its
    // class.
    EXPECT_TRUE(std::isnan(Extended80ToDouble(nan)));
    // Beyond double's range in either direction.
    Byte huge[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x70};
    // The exponent field 0x7000 less the bias 0x3FFF is 12289, far above the 1023 a double can
    // hold, so the result is infinity.
    EXPECT_TRUE(std::isinf(Extended80ToDouble(huge)));
    Byte tiny[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x10};
    // Here the exponent is 0x1000 - 0x3FFF = -12287, below even the subnormal doubles, so the
    // value becomes zero.
    EXPECT_EQ(Extended80ToDouble(tiny), 0.0);
    // One third: the 64-bit mantissa rounds to the nearest double.
    Byte third[10] = {0xAB, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xFD, 0x3F};
    // The exponent 0x3FFD means a scale of 2^-2 and the mantissa is about 1.3333, giving a third.
    // The 64 mantissa bits must be rounded, not cut, to match the compiler's own 1.0 / 3.0.
    EXPECT_EQ(Extended80ToDouble(third), 1.0 / 3.0);
}

// F1 owns W1 (with everything set) and W2 (a button); W1 links to its
// sibling, W2 and an item link into another root F2.
struct Forms {
    TTestForm* F2;
    TTestForm* F1;
    Forms() {
        // F2 is built first because the links set on F1's components below look up X1 in it.
        F2 = new TTestForm();
        F2->SetName("F2");
        (new TTestWidget(F2))->SetName("X1");
        // A link into another root is stored as text such as F2.X1, so F2 must be findable by name
        // when a copy of F1 is read.
        AddGlobalRoot(F2);
        F1 = new TTestForm();
        F1->SetName("F1");
        auto* w1 = new TTestWidget(F1);
        w1->SetName("W1");
        auto* w2 = new TTestButton(F1);
        w2->SetName("W2");
        // The quote, the accented letters and the line break each need their own treatment in text
        // form: the quote is doubled and the line break is written as #13#10 between quoted
        // pieces.
        w1->SetCaption("It's \xC3\xA9t\xC3\xA9\r\nline two");
        // Lies below -32768, so it needs the four-byte integer form; 2^40 further down needs the
        // eight-byte one.
        w1->SetWidth(-70000);
        w1->SetAlign(taBottom);
        w1->SetAnchors({akRight, akBottom});
        // 0.1 has no exact binary form, so the text round trip only succeeds if enough digits are
        // written to recover the same double.
        w1->SetRatio(0.1);
        w1->SetScale(0.5f);
        w1->SetHotkey('Q');
        w1->SetBig(Int64{1} << 40);
        w1->SetTag(42);
        w1->Font()->SetName("Arial");
        w1->Font()->SetSize(11);
        w1->Data = {0, 1, 2, 0xFF, 0x80};
        auto* item = w1->Items()->Add();
        item->SetCaption("first");
        item->SetValue(5);
        item->SetLink(F2->FindComponent("X1"));
        w1->Items()->Add()->SetCaption("second");
        w1->SetBuddy(w2);
        w2->SetBuddy(F2->FindComponent("X1"));
        // The handler is bound by name to a method of the root, and that name is what gets stored.
        // On reading it must be looked up again in the new root.
        SetMethodProp(w1, "OnClick", F1, "WidgetClick");
    }
    ~Forms() {
        // F1 holds links into F2, so it goes first and takes its links with it, while their
        // targets still exist.
        delete F1;
        delete F2;
    }
};

// Compares the whole log, so callers must clear it after building Forms and before reading. A
// failed ASSERT leaves only this function; the calling test carries on.
void expectLikeForms(TComponent* root, TTestForm* F2) {
    auto* form = dynamic_cast<TTestForm*>(root);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), "F1");
    ASSERT_EQ(form->ComponentCount(), 2);
    auto* w1 = dynamic_cast<TTestWidget*>(form->Components(0));
    auto* w2 = dynamic_cast<TTestButton*>(form->Components(1));
    ASSERT_TRUE(w1 && w2);
    EXPECT_EQ(w1->Name(), "W1");
    EXPECT_EQ(w2->Name(), "W2");
    EXPECT_EQ(w1->Caption(), "It's \xC3\xA9t\xC3\xA9\r\nline two");
    EXPECT_EQ(w1->Width(), -70000);
    EXPECT_EQ(w1->Align(), taBottom);
    EXPECT_EQ(w1->Anchors(), (TTestAnchors{akRight, akBottom}));
    EXPECT_EQ(w1->Ratio(), 0.1);
    EXPECT_EQ(w1->Scale(), 0.5f);
    EXPECT_EQ(w1->Hotkey(), 'Q');
    EXPECT_EQ(w1->Big(), Int64{1} << 40);
    EXPECT_EQ(w1->Tag(), 42);
    EXPECT_EQ(w1->Font()->Name(), "Arial");
    EXPECT_EQ(w1->Font()->Size(), 11);
    EXPECT_EQ(w1->Data, (std::vector<Byte>{0, 1, 2, 0xFF, 0x80}));
    ASSERT_EQ(w1->Items()->Count(), 2);
    EXPECT_EQ(w1->Items()->Items(0)->Caption(), "first");
    EXPECT_EQ(w1->Items()->Items(0)->Value(), 5);
    EXPECT_EQ(w1->Items()->Items(0)->Link(), F2->FindComponent("X1"));
    EXPECT_EQ(w1->Items()->Items(1)->Caption(), "second");
    EXPECT_EQ(w1->Buddy(), w2);
    EXPECT_EQ(w2->Buddy(), F2->FindComponent("X1"));
    // W2 never had these properties set, so they must come back as the defaults from its
    // constructor.
    EXPECT_EQ(w2->Width(), 64);
    EXPECT_TRUE(w2->Visible());
    ASSERT_TRUE(w1->OnClick);
    w1->OnClick(w1);
    EXPECT_EQ(form->Clicks, 1); // bound to the new root
    EXPECT_EQ(form->LastSender, w1);
    for (TComponent* c : {root, static_cast<TComponent*>(w1), static_cast<TComponent*>(w2)})
        EXPECT_FALSE(c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csReading));
    // Links resolved (setters ran) before any Loaded, then Loaded in the
    // order the components were read.
    std::vector<String> expected{"set W1.Buddy", "set W2.Buddy", "loaded F1", "loaded W1", "loaded W2"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(FilerTest, BinaryRoundTripOfAComponentTree) {
    Forms forms;
    TMemoryStream s;
    WriteComponent(s, forms.F1);
    s.SetPosition(0);
    // Building the tree already ran setters that log, and those entries would break the comparison
    // of the whole log.
    Log().clear();
    RemoveGlobalRoot(forms.F1);
    TComponent* root = ReadComponent(s);
    expectLikeForms(root, forms.F2);
    // Written again, the copy gives the same bytes.
    TMemoryStream again;
    // Comparing bytes also catches differences that the property checks do not look at, such as
    // the order of properties.
    WriteComponent(again, root);
    EXPECT_EQ(bytesOf(again), bytesOf(s));
    delete root;
}

TEST_F(FilerTest, TextRoundTripOfAComponentTree) {
    Forms forms;
    String text = ComponentToText(forms.F1);
    // Looks for separate pieces instead of comparing the full text, so that properties added to
    // the test classes do not break it. The exact text is still compared with its second
    // generation below.
    for (const char* line : {"object F1: TTestForm\r\n", "  object W1: TTestWidget\r\n",
                             "    Caption = 'It''s \xC3\xA9t\xC3\xA9'#13#10'line two'\r\n", "    Width = -70000\r\n",
                             "    Anchors = [akRight, akBottom]\r\n", "    Font.Name = 'Arial'\r\n",
                             "    Items = <\r\n      item\r\n        Caption = 'first'\r\n        Value = 5\r\n"
                             "        Link = F2.X1\r\n      end\r\n",
                             "    Buddy = W2\r\n", "    OnClick = WidgetClick\r\n",
                             "    Data = {\r\n      000102FF80}\r\n", "  object W2: TTestButton\r\n"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
    Log().clear();
    TComponent* root = TextToComponent(text);
    expectLikeForms(root, forms.F2);
    EXPECT_EQ(ComponentToText(root), text);
    delete root;
}

TEST_F(FilerTest, LinkIntoARootLoadedLaterIsResolvedThen) {
    String first = "object A1: TTestForm\r\n  object W: TTestWidget\r\n    Buddy = B1.X\r\n  end\r\nend\r\n";
    String second = "object B1: TTestForm\r\n  object X: TTestWidget\r\n  end\r\nend\r\n";
    TComponent* a = TextToComponent(first);
    auto* w = static_cast<TTestWidget*>(a->FindComponent("W"));
    EXPECT_EQ(w->Buddy(), nullptr);
    // B1 does not exist yet, so the link is queued by name and the property stays null. A1 carries
    // csFixups until the reading of B1 resolves the link.
    EXPECT_EQ(PendingFixupCount(), 1);
    EXPECT_TRUE(a->ComponentState().Contains(csFixups));
    TComponent* b = TextToComponent(second);
    EXPECT_EQ(PendingFixupCount(), 0);
    EXPECT_FALSE(a->ComponentState().Contains(csFixups));
    EXPECT_EQ(w->Buddy(), b->FindComponent("X"));
    delete b; // the link is dropped through free notification
    EXPECT_EQ(w->Buddy(), nullptr);
    delete a;
}

TEST_F(FilerTest, PendingLinkIsDroppedWithItsHolder) {
    TComponent* a = TextToComponent("object A2: TTestForm\r\n object W: TTestWidget\r\n Buddy = B2.X\r\n end\r\nend");
    EXPECT_EQ(PendingFixupCount(), 1);
    delete a;
    // Deleting the holder must remove its queue entry. Otherwise reading B2 below would try to set
    // a property on the destroyed W.
    EXPECT_EQ(PendingFixupCount(), 0);
    TComponent* b = TextToComponent("object B2: TTestForm\r\n object X: TTestWidget\r\n end\r\nend");
    delete b;
}

// A root that was read becomes globally findable by name, so a clash gets a numeric suffix:
// Shared, Shared_1, Shared_2. Lookup ignores case, and destroying a root releases its name.
TEST_F(FilerTest, SecondCopyOfALoadedRootGetsAUniqueName) {
    const char* text = "object Shared: TTestForm\r\nend";
    std::unique_ptr<TComponent> a(TextToComponent(text)), b(TextToComponent(text)), c(TextToComponent(text));
    EXPECT_EQ(a->Name(), "Shared");
    EXPECT_EQ(b->Name(), "Shared_1");
    EXPECT_EQ(c->Name(), "Shared_2");
    EXPECT_EQ(FindGlobalComponent("shared_1"), b.get());
    b.reset();
    EXPECT_EQ(FindGlobalComponent("Shared_1"), nullptr);
}

TEST_F(FilerTest, LinksAsTextNameTheOtherRoot) {
    Forms forms;
    auto* w2 = forms.F1->FindComponent("W2");
    // The qualified form is used only across roots; a link inside the same root, as from W1 to W2,
    // is just the component name.
    EXPECT_EQ(GetPropValue(w2, "Buddy"), "F2.X1");
    SetPropValue(w2, "Buddy", "");
    SetPropValue(w2, "Buddy", "f2.x1");
    EXPECT_EQ(static_cast<TTestWidget*>(w2)->Buddy(), forms.F2->FindComponent("X1"));
    EXPECT_EQ(GetPropValue(forms.F1->FindComponent("W1"), "Buddy"), "W2");
}

TEST_F(FilerTest, ReadIntoAnExistingRootReusesItsComponents) {
    TTestForm form;
    auto* w = new TTestWidget(&form);
    w->SetName("W1");
    // Passing a root fills that object instead of creating one. W1 is matched by name and keeps
    // its identity, while W3 has no match and is created. Even the reused components get their
    // Loaded call.
    TextToComponent("object Main: TTestForm\r\n  object W1: TTestWidget\r\n    Caption = 'x'\r\n  end\r\n"
                    "  object W3: TTestWidget\r\n  end\r\nend",
                    &form);
    EXPECT_EQ(form.Name(), "Main");
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.Components(0), w);
    EXPECT_EQ(w->Caption(), "x");
    EXPECT_EQ(form.Components(1)->Name(), "W3");
    EXPECT_EQ(Log(), (std::vector<String>{"loaded Main", "loaded W1", "loaded W3"}));
    RemoveGlobalRoot(&form);
}

TEST_F(FilerTest, DescendantStoresOnlyDifferencesFromItsAncestor) {
    auto make = [] {
        auto* f = new TTestForm();
        f->SetName("F");
        auto* w = new TTestWidget(f);
        w->SetName("W");
        w->SetCaption("base");
        w->Data = {1, 2, 3};
        return f;
    };
    // The three start out identical, so the only differences in the stream are those made below.
    std::unique_ptr<TTestForm> ancestor(make()), descendant(make()), target(make());
    auto* w = static_cast<TTestWidget*>(descendant->FindComponent("W"));
    w->SetCaption("changed");
    TMemoryStream s;
    // Each component is compared with its namesake in the ancestor. Only Caption differs, so the
    // equal Data is left out, and so are the font name and the collection that a plain write would
    // include.
    TWriter(s).WriteDescendent(descendant.get(), ancestor.get());
    s.SetPosition(0);
    TStringStream text;
    ObjectBinaryToText(s, text);
    EXPECT_EQ(text.DataString(),
              "inherited F: TTestForm\r\n  inherited W: TTestWidget\r\n    Caption = 'changed'\r\n  end\r\nend\r\n");
    // The binary property differs: now it is written.
    w->Data = {9};
    TMemoryStream s2;
    TWriter(s2).WriteDescendent(descendant.get(), ancestor.get());
    s2.SetPosition(0);
    TStringStream text2;
    ObjectBinaryToText(s2, text2);
    EXPECT_NE(text2.DataString().find("Data = {\r\n      09}"), String::npos) << text2.DataString();
    // Read over an instance of the ancestor: the inherited component is reused.
    s2.SetPosition(0);
    ReadComponent(s2, target.get());
    auto* tw = static_cast<TTestWidget*>(target->FindComponent("W"));
    EXPECT_EQ(target->ComponentCount(), 1);
    EXPECT_EQ(tw->Caption(), "changed");
    EXPECT_EQ(tw->Data, std::vector<Byte>{9});
    RemoveGlobalRoot(target.get());
}

TEST_F(FilerTest, EveryTruncationRaisesReadError) {
    Forms forms;
    TMemoryStream full;
    WriteComponent(full, forms.F1);
    RemoveGlobalRoot(forms.F1);
    std::vector<Byte> bytes = bytesOf(full);
    // Stops one short of the full length, because the complete stream is valid. Length zero is
    // included.
    for (size_t n = 0; n < bytes.size(); ++n) {
        TMemoryStream s;
        load(s, std::vector<Byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_THROW(ReadComponent(s), EReadError) << "cut at " << n;
        EXPECT_LE(s.Position(), s.Size());
    }
    // Links read before the cut belong to objects that are gone once reading has failed, so none
    // may remain queued.
    EXPECT_EQ(PendingFixupCount(), 0);
}

TEST_F(FilerTest, FlippedBytesNeverCrash) {
    Forms forms;
    TMemoryStream full;
    WriteComponent(full, forms.F1);
    std::vector<Byte> bytes = bytesOf(full);
    // The fixed seed makes the damage the same in each run, so a failing round can be reproduced.
    uint32_t seed = 12345;
    // A linear congruential generator that relies on unsigned wraparound. Its low bits have short
    // periods, which is why the loop shifts them away before use.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    int failures = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Byte> damaged = bytes;
        // Applies one to three hits per round. The mask is 1 to 255 and never 0, so a hit always
        // changes its byte, although two hits on the same byte can cancel out.
        for (int k = 0; k < 1 + round % 3; ++k) damaged[(next() >> 8) % damaged.size()] ^= static_cast<Byte>(1 + (next() >> 16) % 255);
        TMemoryStream s;
        load(s, damaged);
        try {
            delete ReadComponent(s);
        } catch (const Exception&) {
            // Some damage still gives a valid stream, for instance a changed letter in a caption,
            // so only the presence of failures is checked and not their number. An exception of
            // another type would escape and fail the test.
            ++failures;
        }
        EXPECT_LE(s.Position(), s.Size());
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(PendingFixupCount(), 0);
}

TEST_F(FilerTest, DamagedStreamsRaiseReadError) {
    // Wraps the given properties in a valid header and end markers, so that only the property
    // under test is damaged.
    auto widget = [](std::function<void(Bytes&)> props) {
        Bytes b;
        b.sig().str("TTestWidget").str("W");
        props(b);
        b.raw({0, 0});
        return b.b;
    };
    Bytes nested;
    nested.sig().str("TTestForm").str("F").raw({0});
    Bytes child;
    child.str("TTestForm").str("").raw({0});
    // Each repeated part opens an object and ends its properties but never its children, so each
    // one becomes the child of the one before. The stream has no closing markers, so the expected
    // message shows that the depth limit stops the reader before the data runs out.
    nested.repeat(child.b, 100);
    struct Case {
        const char* What;
        std::vector<Byte> In;
        const char* Message; // empty: any EReadError
    } cases[] = {
        {"signature", Bytes().raw({'T', 'P', 'F', '1'}).str("TTestWidget").str("W").raw({0, 0}).b,
         "Invalid stream format"},
        {"class name", Bytes().sig().str("T-x").str("W").raw({0, 0}).b, "Invalid stream format"},
        {"long string longer than the stream",
         widget([](Bytes& b) { b.str("Caption").raw({12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}); }), "Stream read error"},
        {"wide string longer than the stream",
         widget([](Bytes& b) { b.str("Caption").raw({18, 0x00, 0x00, 0x00, 0x40, 'a', 0}); }), "Stream read error"},
        {"binary longer than the stream", widget([](Bytes& b) { b.str("Data").raw({10, 0x10, 0, 0, 0, 1, 2}); }),
         "Stream read error"},
        {"binary with a negative length", widget([](Bytes& b) { b.str("Data").raw({10, 0xFF, 0xFF, 0xFF, 0xFF}); }),
         "Stream read error"},
        {"unknown value type", widget([](Bytes& b) { b.str("Width").raw({0x42, 1}); }), "Invalid stream format"},
        {"unknown property", widget([](Bytes& b) { b.str("Nope").raw({2, 1}); }),
         "Error reading W.Nope: Property Nope does not exist"},
        {"wrong value type", widget([](Bytes& b) { b.str("Width").text("wide"); }),
         "Error reading W.Width: Invalid property value"},
        {"integer out of range", widget([](Bytes& b) { b.str("Width").raw({19, 0, 0, 0, 0, 1, 0, 0, 0}); }),
         "Error reading W.Width: Invalid property value"},
        {"unknown enumeration value", widget([](Bytes& b) { b.str("Align").ident("taMiddle"); }),
         "Error reading W.Align: Invalid property value"},
        {"unknown set element", widget([](Bytes& b) { b.str("Anchors").raw({11}).str("akUp").str(""); }),
         "Error reading W.Anchors: Invalid property value"},
        {"unknown method", widget([](Bytes& b) { b.str("OnClick").ident("Nowhere"); }),
         "Error reading W.OnClick: Method Nowhere not found"},
        {"sub-object path", widget([](Bytes& b) { b.str("Caption.Size").raw({2, 1}); }),
         "Error reading W.Caption.Size: Property Caption does not exist"},
        {"collection item not a list", widget([](Bytes& b) { b.str("Items").raw({14, 2, 1, 6, 0}); }), ""},
        {"objects nested too deeply", nested.b, "Form stream nested too deeply"},
    };
    // Lengths have to be checked against the remaining bytes before use. The wide string claims
    // 0x40000000 units, which is 2^31 bytes and overflows a signed 32-bit size; the binary length
    // FF FF FF FF is -1 when signed. Errors in a property also name its path, such as W.Width.
    for (auto& c : cases) {
        TMemoryStream s;
        load(s, c.In);
        try {
            delete ReadComponent(s);
            ADD_FAILURE() << c.What;
        } catch (const EReadError& e) {
            if (*c.Message) {
                EXPECT_EQ(e.Message(), c.Message) << c.What;
            }
        }
        EXPECT_LE(s.Position(), s.Size()) << c.What;
    }
}

// Owns a sub-component that streams inside it ("Inner.Caption").
class TTestHost : public TComponent {
public:
    // The inner widget is owned through the component tree, with this object as its owner. The
    // sub-component mark makes it stream as properties of its host and not as a child object.
    explicit TTestHost(TComponent* AOwner) : TComponent(AOwner), inner_(new TTestWidget(this)) {
        inner_->SetName("Inner");
        inner_->SetSubComponent(true);
    }
    TTestWidget* Inner() const { return inner_; }

private:
    TTestWidget* inner_;
};

TEST_F(FilerTest, SubComponentStreamsInPlaceAndCanBeLinked) {
    // Inner is published with a getter alone: reading never replaces the object but fills the one
    // the constructor made. As a local static, the registration happens once, and it must precede
    // any streaming of the class.
    static TPublishedRegistration published(typeid(TTestHost), {Prop("Inner", &TTestHost::Inner)});
    RegisterClass<TTestHost>();
    TTestForm form;
    form.SetName("F");
    auto* host = new TTestHost(&form);
    host->SetName("Host");
    host->Inner()->SetCaption("inside");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    w->SetBuddy(host->Inner());
    String text = ComponentToText(&form);
    EXPECT_NE(text.find("    Inner.Caption = 'inside'\r\n"), String::npos) << text;
    EXPECT_NE(text.find("    Buddy = Host.Inner\r\n"), String::npos) << text;
    EXPECT_EQ(text.find("object Inner"), String::npos) << text;
    std::unique_ptr<TComponent> copy(TextToComponent(text));
    auto* h = dynamic_cast<TTestHost*>(copy->FindComponent("Host"));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Inner()->Caption(), "inside");
    // The link must lead to the copy's own inner widget, found by the path Host.Inner, and not to
    // the original's.
    EXPECT_EQ(static_cast<TTestWidget*>(copy->FindComponent("W"))->Buddy(), h->Inner());
    EXPECT_EQ(PendingFixupCount(), 0);
}

// Records the component state its setter sees.
class TTestStateProbe : public TComponent {
public:
    using TComponent::TComponent;
    // The getter is const, so what it records must be mutable. Each call overwrites the last, so
    // the value is only meaningful right after the write being tested.
    Integer Probe() const {
        SeenByGetter = ComponentState();
        return 1;
    }
    void SetProbe(Integer) { Seen = ComponentState(); }
    TComponentState Seen;
    mutable TComponentState SeenByGetter;
};

TEST_F(FilerTest, SettersSeeLoadingAndReadingWhileAFormIsRead) {
    static TPublishedRegistration published(typeid(TTestStateProbe),
                                            {Prop("Probe", &TTestStateProbe::Probe, &TTestStateProbe::SetProbe)});
    RegisterClass<TTestStateProbe>();
    std::unique_ptr<TComponent> root(
        TextToComponent("object R: TTestForm\r\n  object P: TTestStateProbe\r\n    Probe = 1\r\n  end\r\nend"));
    auto* p = static_cast<TTestStateProbe*>(root->FindComponent("P"));
    // Compares the full set, so any further state present during the setter would fail as well.
    // Both flags must be gone once reading has finished.
    EXPECT_EQ(p->Seen, (TComponentState{csLoading, csReading}));
    EXPECT_TRUE(p->ComponentState().Empty());
    // Writing marks the component as being written.
    TMemoryStream s;
    WriteComponent(s, root.get());
    EXPECT_EQ(p->SeenByGetter, TComponentState{csWriting});
    EXPECT_TRUE(p->ComponentState().Empty());
}

// A sub-object that hands out itself as its own sub-object.
class TTestLoop : public TPersistent {
public:
    // Property getters are const but must hand out a mutable sub-object, hence the cast. The loop
    // object of the holder below is a plain member, so the pointer stays valid as long as its
    // holder.
    TTestLoop* Self() const { return const_cast<TTestLoop*>(this); }
};

class TTestLoopHolder : public TComponent {
public:
    using TComponent::TComponent;
    TTestLoop* Loop() const { return const_cast<TTestLoop*>(&loop_); }

private:
    TTestLoop loop_;
};

TEST_F(FilerTest, SubObjectCycleRaisesWriteError) {
    static TPublishedRegistration loop(typeid(TTestLoop), {Prop("Self", &TTestLoop::Self)});
    static TPublishedRegistration holder(typeid(TTestLoopHolder), {Prop("Loop", &TTestLoopHolder::Loop)});
    TTestLoopHolder h(nullptr);
    TMemoryStream s;
    // Following the published properties gives Loop.Self.Self without end, so the writer has to
    // detect this and raise an error before the stack runs out.
    EXPECT_THROW(WriteComponent(s, &h), EWriteError);
    // The writing mark must be removed on the exception path too, or the component would look as
    // if it were still being written.
    EXPECT_FALSE(h.ComponentState().Contains(csWriting));
}

TEST_F(FilerTest, UnregisteredClassRaisesClassNotFound) {
    TMemoryStream s;
    load(s, Bytes().sig().str("TNotThere").str("X").raw({0, 0}).b);
    // The stream itself is well formed, so this is reported as a missing class and not as a
    // damaged stream.
    EXPECT_THROW(ReadComponent(s), EClassNotFound);
}

} // namespace
} // namespace kx::test
