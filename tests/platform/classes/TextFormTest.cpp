/*
 * Checks the conversion between the text and binary forms of a component tree, in both directions
 * and on damaged input. Some tests use only ObjectTextToBinary and ObjectBinaryToText, which work
 * on syntax and need no registered classes. Others send live components through ComponentToText
 * and TextToComponent, and there the classes must be registered first. The classes at the top add
 * cases the shared widget lacks: binary data inside collection items, a list written by hand
 * through DefineProperty, and a published string list.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "platform/classes/TextForm.h"
#include "platform/rtl/StringList.h"

namespace kx::test {

// A picture-like sub-object that stores its content as a binary property.
class TTestPicture : public TPersistent {
public:
    // Raw bytes rather than text; zero bytes are allowed, so the size counts and not a terminator.
    String Bits;

protected:
    // The property is defined only when Bits is not empty, so an empty picture leaves no trace in
    // the stream.
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineBinaryProperty(
            "Data",
            [this](TStream& s) {
                Bits.assign(static_cast<size_t>(s.Size()), '\0');
                if (!Bits.empty()) s.ReadBuffer(Bits.data(), static_cast<Integer>(Bits.size()));
            },
            [this](TStream& s) { s.WriteBuffer(Bits.data(), static_cast<Integer>(Bits.size())); }, !Bits.empty());
    }
};
KX_PUBLISHED(TTestPicture);

class TTestPictureItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    // Published below without a setter. The picture is part of the item, so reading fills the
    // existing object in place, under the dotted name Picture.Data.
    TTestPicture* Picture() const { return const_cast<TTestPicture*>(&picture_); }

private:
    TTestPicture picture_;
};
KX_PUBLISHED(TTestPictureItem, Prop("Picture", &TTestPictureItem::Picture));

// A class with a long name, a long property name, a list streamed through
// DefineProperty and a collection of pictures.
class TTestComponentWithALongClassName : public TComponent {
public:
    explicit TTestComponentWithALongClassName(TComponent* AOwner) : TComponent(AOwner), pictures_(this) {}
    Integer AVeryLongPropertyNameIndeed() const { return long_; }
    void SetAVeryLongPropertyNameIndeed(Integer v) { long_ = v; }
    TCollectionOf<TTestPictureItem>* Pictures() const { return const_cast<TCollectionOf<TTestPictureItem>*>(&pictures_); }
    std::vector<String> Lines;

protected:
    // Reader and writer must mirror each other: list begin, the strings, list end. The count is
    // not stored, so the reader relies on the end mark.
    void DefineProperties(TFiler& Filer) override {
        Filer.DefineProperty(
            "Lines",
            [this](TReader& r) {
                // Reading replaces the lines; without this they would be appended to those already
                // there.
                Lines.clear();
                r.ReadListBegin();
                while (!r.EndOfList()) Lines.push_back(r.ReadString());
                r.ReadListEnd();
            },
            [this](TWriter& w) {
                w.WriteListBegin();
                for (auto& l : Lines) w.WriteString(l);
                w.WriteListEnd();
            },
            !Lines.empty());
    }

private:
    Integer long_ = 0;
    TCollectionOf<TTestPictureItem> pictures_;
};
// Pictures has no setter either: the items are read into the collection the component already
// owns.
KX_PUBLISHED(TTestComponentWithALongClassName,
             Prop("AVeryLongPropertyNameIndeed", &TTestComponentWithALongClassName::AVeryLongPropertyNameIndeed,
                  &TTestComponentWithALongClassName::SetAVeryLongPropertyNameIndeed),
             Prop("Pictures", &TTestComponentWithALongClassName::Pictures));

// A memo-like component with a published string list.
class TTestMemo : public TComponent {
public:
    using TComponent::TComponent;
    TStringList* Lines() const { return const_cast<TStringList*>(&lines_); }
    // Copies the strings, so the caller keeps its own list.
    void SetLines(TStringList* v) { lines_.Assign(*v); }

private:
    TStringList lines_;
};
KX_PUBLISHED(TTestMemo, Prop("Lines", &TTestMemo::Lines, &TTestMemo::SetLines));

namespace {

// Converts text to its binary form as plain bytes for comparison. Parser errors pass through to
// the caller.
std::vector<Byte> binaryOf(const String& text) {
    TStringStream in(text);
    TMemoryStream out;
    ObjectTextToBinary(in, out);
    auto* p = static_cast<const Byte*>(out.Memory());
    return std::vector<Byte>(p, p + out.Size());
}

String textOf(const std::vector<Byte>& bytes) {
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    // Writing left the position at the end, so without this the converter would find nothing to
    // read.
    in.SetPosition(0);
    TStringStream out;
    ObjectBinaryToText(in, out);
    return out.DataString();
}

// Lets the expected streams below be written as a chain of pieces. The left side is taken by value
// and extended, so neither operand changes.
std::vector<Byte> operator+(std::vector<Byte> a, const std::vector<Byte>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Builds a string the way the binary form stores names and short texts: one length byte, then the
// characters. "Left" becomes 4, 'L', 'e', 'f', 't'. The length must not exceed 255, or the cast
// would cut it.
std::vector<Byte> shortStr(const String& s) {
    // Room for the whole record first: growing a one-byte vector by insert
    // sets off a GCC 12 -Warray-bounds false alarm.
    std::vector<Byte> v;
    v.reserve(1 + s.size());
    v.push_back(static_cast<Byte>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
    return v;
}

class TextFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        // Needed only in this file, so it is not part of RegisterTestClasses.
        RegisterClass<TTestComponentWithALongClassName>();
        Log().clear();
    }
    void TearDown() override { Log().clear(); }
};

TEST_F(TextFormTest, TextBecomesTheBinaryFormat) {
    // One sample of each value form. TForm1 and TChild are not registered anywhere here: the
    // converter carries class names along without looking them up. The two Caption lines form one
    // string, in which the doubled quote is a single one and #9 is a tab.
    String text = "object Form1: TForm1\n"
                  "  Left = -5\n"
                  "  Big = 70000\n"
                  "  Hex = $FF\n"
                  "  Caption = 'It''s'#9'ok' +\n"
                  "    ' here'\n"
                  "  Ratio = 1.5\n"
                  "  Scale = 0.5s\n"
                  "  Active = True\n"
                  "  Align = alClient\n"
                  "  Anchors = [akLeft, akTop]\n"
                  "  Strings = (\n"
                  "    'a'\n"
                  "    2)\n"
                  "  Data = {\n"
                  "    01FF\n"
                  "    80}\n"
                  "  Items = <\n"
                  "    item\n"
                  "      Value = 1\n"
                  "    end>\n"
                  "  Font.Name = 'Arial'\n"
                  "  Link = Form2.Button1\n"
                  "  inherited Child: TChild [2]\n"
                  "  end\n"
                  "end\n";
    // The class name comes before the object name. Integers take the smallest signed size: -5 is
    // one byte, 0xFB; $FF is 255, too large for a signed byte, so it takes two; 70000 is 0x11170,
    // stored low byte first as 70 11 01 00. Binary data has a four-byte length, here 3. A zero
    // ends each list, item and collection. An object ends with two zeros, one for its properties
    // and one for its children. In front of the child, 0xF3 marks it as inherited with a position,
    // and the pair 2, 2 is that position as a one-byte integer.
    std::vector<Byte> expected = std::vector<Byte>{'T', 'P', 'F', '0'} + shortStr("TForm1") + shortStr("Form1") +
                                 shortStr("Left") + std::vector<Byte>{2, 0xFB} + shortStr("Big") +
                                 std::vector<Byte>{4, 0x70, 0x11, 0x01, 0x00} + shortStr("Hex") +
                                 std::vector<Byte>{3, 0xFF, 0x00} + shortStr("Caption") + std::vector<Byte>{6} +
                                 shortStr("It's\tok here") + shortStr("Ratio") +
                                 std::vector<Byte>{5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F} + shortStr("Scale") +
                                 std::vector<Byte>{15, 0, 0, 0, 0x3F} + shortStr("Active") + std::vector<Byte>{9} +
                                 shortStr("Align") + std::vector<Byte>{7} + shortStr("alClient") +
                                 shortStr("Anchors") + std::vector<Byte>{11} + shortStr("akLeft") + shortStr("akTop") +
                                 std::vector<Byte>{0} + shortStr("Strings") + std::vector<Byte>{1, 6, 1, 'a', 2, 2, 0} +
                                 shortStr("Data") + std::vector<Byte>{10, 3, 0, 0, 0, 0x01, 0xFF, 0x80} +
                                 shortStr("Items") + std::vector<Byte>{14, 1} + shortStr("Value") +
                                 std::vector<Byte>{2, 1, 0, 0} + shortStr("Font.Name") + std::vector<Byte>{6} +
                                 shortStr("Arial") + shortStr("Link") + std::vector<Byte>{7} +
                                 shortStr("Form2.Button1") + std::vector<Byte>{0} +
                                 std::vector<Byte>{0xF3, 2, 2} + shortStr("TChild") + shortStr("Child") +
                                 std::vector<Byte>{0, 0} + std::vector<Byte>{0};
    EXPECT_EQ(binaryOf(text), expected);
}

TEST_F(TextFormTest, BinaryBecomesText) {
    // Width holds 0x012C, which is 300. Cur is a currency value, an integer scaled by 10000:
    // 0x3A98 is 15000 and so prints as 1.5 with the suffix c. TSub has an empty object name.
    std::vector<Byte> bytes = std::vector<Byte>{'T', 'P', 'F', '0'} + shortStr("TForm1") + shortStr("Form1") +
                              shortStr("Caption") + std::vector<Byte>{6} + shortStr("a'b\x01") +
                              shortStr("Width") + std::vector<Byte>{3, 0x2C, 0x01} + shortStr("Opts") +
                              std::vector<Byte>{11, 0} + shortStr("Lines") + std::vector<Byte>{1, 6, 1, 'x', 0} +
                              shortStr("Cur") + std::vector<Byte>{16, 0x98, 0x3A, 0, 0, 0, 0, 0, 0} +
                              shortStr("OnClick") + std::vector<Byte>{13} + std::vector<Byte>{0} +
                              shortStr("TSub") + shortStr("") + std::vector<Byte>{0, 0} + std::vector<Byte>{0};
    // The control character leaves the quotes and becomes #1, and an object without a name is
    // printed without the colon. Output lines end in CR LF, although the parser also takes a bare
    // LF, as the test above shows.
    EXPECT_EQ(textOf(bytes), "object Form1: TForm1\r\n"
                             "  Caption = 'a''b'#1\r\n"
                             "  Width = 300\r\n"
                             "  Opts = []\r\n"
                             "  Lines = (\r\n"
                             "    'x')\r\n"
                             "  Cur = 1.5c\r\n"
                             "  OnClick = nil\r\n"
                             "  object TSub\r\n"
                             "  end\r\n"
                             "end\r\n");
}

TEST_F(TextFormTest, LongTextIsSplitAndJoinedAgain) {
    // Long enough to force a line break in the written string.
    String caption(150, 'x');
    caption += "\xC3\xA9"; // a character may not be cut in two
    TTestForm form;
    form.SetName("F");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    w->SetCaption(caption);
    String text = ComponentToText(&form);
    // The continuation is indented by six spaces: two for the nested widget, two for its property
    // and two for the continued value.
    EXPECT_NE(text.find("' +\r\n      '"), String::npos) << text;
    std::unique_ptr<TComponent> copy(TextToComponent(text));
    EXPECT_EQ(static_cast<TTestWidget*>(copy->FindComponent("W"))->Caption(), caption);
}

TEST_F(TextFormTest, DefinedPropertiesLongNamesAndItemBinaryData) {
    TTestForm form;
    form.SetName("F");
    auto* c = new TTestComponentWithALongClassName(&form);
    c->SetName("C");
    c->SetAVeryLongPropertyNameIndeed(3);
    c->Lines = {"one", "two"};
    // The length is passed explicitly because the data contains a zero byte, where a plain literal
    // would end after "PNG". The six bytes appear below as 89504E470001.
    c->Pictures()->Add()->Picture()->Bits = String("\x89PNG\0\x01", 6);
    // The second item stays empty, to show that an item without properties is still written and
    // counted.
    c->Pictures()->Add();
    String text = ComponentToText(&form);
    // Lines comes last, because properties from DefineProperties follow the published ones,
    // whatever their place in the class. The last item's end carries the bracket that closes the
    // collection.
    EXPECT_EQ(text, "object F: TTestForm\r\n"
                    "  object C: TTestComponentWithALongClassName\r\n"
                    "    AVeryLongPropertyNameIndeed = 3\r\n"
                    "    Pictures = <\r\n"
                    "      item\r\n"
                    "        Picture.Data = {\r\n"
                    "          89504E470001}\r\n"
                    "      end\r\n"
                    "      item\r\n"
                    "      end>\r\n"
                    "    Lines = (\r\n"
                    "      'one'\r\n"
                    "      'two')\r\n"
                    "  end\r\n"
                    "end\r\n");
    // Both forms read back, through the binary format and through text.
    TMemoryStream binary;
    WriteComponent(binary, &form);
    binary.SetPosition(0);
    std::unique_ptr<TComponent> fromBinary(ReadComponent(binary));
    std::unique_ptr<TComponent> fromText(TextToComponent(text));
    // Both copies must match the original, so a fault in one route shows up even when the other is
    // right.
    for (TComponent* root : {fromBinary.get(), fromText.get()}) {
        auto* copy = dynamic_cast<TTestComponentWithALongClassName*>(root->FindComponent("C"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->AVeryLongPropertyNameIndeed(), 3);
        EXPECT_EQ(copy->Lines, (std::vector<String>{"one", "two"}));
        ASSERT_EQ(copy->Pictures()->Count(), 2);
        EXPECT_EQ(copy->Pictures()->Items(0)->Picture()->Bits, String("\x89PNG\0\x01", 6));
        EXPECT_EQ(copy->Pictures()->Items(1)->Picture()->Bits, "");
    }
}

TEST_F(TextFormTest, StringListsStreamTheirStrings) {
    // Registered here because the memo is read back by class name and the fixture does not know
    // it.
    RegisterClass<TTestMemo>();
    TTestForm form;
    form.SetName("F");
    auto* memo = new TTestMemo(&form);
    memo->SetName("M");
    memo->Lines()->Add("first line");
    memo->Lines()->Add("");
    memo->Lines()->Add("\xC3\xA9");
    String text = ComponentToText(&form);
    // The list streams itself as a property Strings below Lines. An empty line is kept as '' and
    // the accented letter stays as UTF-8 instead of becoming a # code.
    EXPECT_NE(text.find("    Lines.Strings = (\r\n      'first line'\r\n      ''\r\n      '\xC3\xA9')\r\n"),
              String::npos)
        << text;
    std::unique_ptr<TComponent> copy(TextToComponent(text));
    auto* m = dynamic_cast<TTestMemo*>(copy->FindComponent("M"));
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->Lines()->Count(), 3);
    EXPECT_EQ(m->Lines()->Strings(0), "first line");
    EXPECT_EQ(m->Lines()->Strings(2), "\xC3\xA9");
    // Against an ancestor with the same lines nothing is written.
    TTestForm ancestor;
    ancestor.SetName("F");
    auto* am = new TTestMemo(&ancestor);
    am->SetName("M");
    // Copies the lines, so both forms own separate lists with equal content. What matters for
    // leaving them out is the content, not the object.
    am->Lines()->Assign(*memo->Lines());
    TMemoryStream s;
    // The writer is a temporary and is destroyed at the end of this statement, before the stream
    // is rewound and read.
    TWriter(s).WriteDescendent(&form, &ancestor);
    s.SetPosition(0);
    TStringStream t;
    ObjectBinaryToText(s, t);
    EXPECT_EQ(t.DataString(), "inherited F: TTestForm\r\n  inherited M: TTestMemo\r\n  end\r\nend\r\n");
    // An empty list is not written at all.
    memo->Lines()->Clear();
    // Searching for the bare name also proves that no empty Lines entry is left behind.
    EXPECT_EQ(ComponentToText(&form).find("Lines"), String::npos);
}

TEST_F(TextFormTest, TextInEachEncodingReadsTheSame) {
    String utf8 = "object F: TTestForm\r\n  object W: TTestWidget\r\n    Caption = 'caf\xC3\xA9'\r\n  end\r\nend\r\n";
    // Here the accented letter is the single byte E9. Followed by a quote it is not valid UTF-8,
    // so the reader has to treat the text as single-byte characters.
    String ansi = "object F: TTestForm\r\n  object W: TTestWidget\r\n    Caption = 'caf\xE9'\r\n  end\r\nend\r\n";
    // Starts with the byte order mark FF FE, which means low byte first.
    String utf16 = "\xFF\xFE";
    // Widens the UTF-8 text to UTF-16 by hand. This works only because the text is ASCII apart
    // from one letter: its lead byte C3 is skipped, its second byte A9 becomes E9, the code of the
    // letter, and each unit gets a zero high byte.
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xC3) continue;
        utf16 += static_cast<char>(c == 0xA9 ? 0xE9 : c);
        utf16 += '\0';
    }
    for (const String& text : {utf8, "\xEF\xBB\xBF" + utf8, ansi, utf16}) {
        std::unique_ptr<TComponent> root(TextToComponent(text));
        EXPECT_EQ(static_cast<TTestWidget*>(root->FindComponent("W"))->Caption(), "caf\xC3\xA9");
    }
}

TEST_F(TextFormTest, DamagedTextNamesTheLine) {
    struct Case {
        const char* What;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"no object", "thing F: TTestForm\nend", "'object' expected on line 1"},
        {"missing end", "object F: TTestForm\n  Tag = 1\n", "Identifier expected on line 3"},
        {"unterminated string", "object F: TTestForm\n  Caption = 'abc\nend", "Unterminated string on line 2"},
        {"odd hex digits", "object F: TTestForm\n  Data = {ABC}\nend", "Invalid binary value on line 2"},
        {"bad hex digit", "object F: TTestForm\n  Data = {AZ}\nend", "Invalid binary value on line 2"},
        {"open binary", "object F: TTestForm\n  Data = {AB", "'}' expected on line 2"},
        {"missing equals", "object F: TTestForm\n  Tag 1\nend", "'=' expected on line 2"},
        {"open set", "object F: TTestForm\n  Anchors = [akLeft\nend", "',' expected on line 3"},
        {"open list", "object F: TTestForm\n  Lines = ('a'\n", "')' expected on line 3"},
        {"item without end", "object F: TTestForm\n  Items = <\n item\n", "'end' expected on line 4"},
        {"bad character code", "object F: TTestForm\n  Caption = #\nend", "Invalid character code on line 2"},
        {"trailing text", "object F: TTestForm\nend\nmore", "End of file expected on line 3"},
        {"bad value", "object F: TTestForm\n  Tag = =\nend", "Invalid property value on line 2"},
    };
    for (auto& c : cases) {
        TStringStream in(c.Text);
        TMemoryStream out;
        try {
            ObjectTextToBinary(in, out);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.What;
        } catch (const EParserError& e) {
            EXPECT_EQ(e.Message(), c.Message) << c.What;
        }
    }
    // The text is balanced, with 80 openings and 80 ends, so no missing token explains the
    // refusal. What sets it apart is the depth of nesting.
    String deep;
    for (int i = 0; i < 80; ++i) deep += "object TTestForm\n";
    for (int i = 0; i < 80; ++i) deep += "end\n";
    EXPECT_THROW(TextToComponent(deep), EReadError);
}

TEST_F(TextFormTest, EveryTruncatedTextRaisesParserError) {
    TTestForm form;
    form.SetName("F");
    auto* w = new TTestWidget(&form);
    w->SetName("W");
    // The values are picked so that cuts fall inside different tokens: a doubled quote, a negative
    // fraction, a binary block and a collection item.
    w->SetCaption("a'b");
    w->SetRatio(-1.25);
    w->Data = {1, 2};
    w->Items()->Add()->SetCaption("i");
    String text = ComponentToText(&form);
    // The last "end" closes the root object. The longest text tried stops one character short of
    // it, at "en"; one more character would make the text complete, so the loop must not go
    // further.
    size_t end = text.rfind("end");
    for (size_t n = 0; n < end + 3; ++n) {
        TStringStream in(text.substr(0, n));
        TMemoryStream out;
        EXPECT_THROW(ObjectTextToBinary(in, out), EParserError) << "cut at " << n;
    }
}

TEST_F(TextFormTest, DamagedBinaryRaisesReadErrorWhenConverted) {
    // In order: a signature with nothing after it; a property whose value has the unknown type
    // 0x42; a binary block that claims 0xFFFF, or 65535, bytes but holds one; and an object whose
    // property list is closed while the zero that ends its children is absent.
    std::vector<std::vector<Byte>> cases = {
        {'T', 'P', 'F', '0'},
        std::vector<Byte>{'T', 'P', 'F', '0'} + shortStr("TForm1") + shortStr("F") + shortStr("X") +
            std::vector<Byte>{0x42},
        std::vector<Byte>{'T', 'P', 'F', '0'} + shortStr("TForm1") + shortStr("F") + shortStr("X") +
            std::vector<Byte>{10, 0xFF, 0xFF, 0, 0, 1},
        std::vector<Byte>{'T', 'P', 'F', '0'} + shortStr("TForm1") + shortStr("F") + std::vector<Byte>{0},
    };
    for (auto& c : cases) EXPECT_THROW(textOf(c), EReadError);
}

} // namespace
} // namespace kx::test
