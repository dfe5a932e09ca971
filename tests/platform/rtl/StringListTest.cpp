/*
 * Exercises string lists as text containers, name and value stores, sorted lists, object holders
 * and encoded files, comparing whole contents through the lines helper. Input enters by SetText,
 * the delimited setters or the load calls, and is read back line by line or as regenerated text.
 * Many results depend on list settings such as sorting, case and separators, so these are set
 * before the calls they govern. TVectorStrings supplies bare storage to show that the shared
 * algorithms of TStrings work through its overrides. An encoding found on load stays with the list
 * and decides the bytes of a later save.
 */
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/TempDir.h"

namespace kx {
namespace {

// Takes the base type so that TStringList and TVectorStrings can both be compared with a literal
// list in a single check.
std::vector<String> lines(const TStrings& s) {
    std::vector<String> v;
    for (Integer i = 0; i < s.Count(); ++i) v.push_back(s[i]);
    return v;
}

using Lines = std::vector<String>;

TEST(StringList, TextBreaksOnAnyLineEndAndWritesCrLf) {
    struct Case { String text; Lines expected; };
    // A CR followed by LF is one break, but LF followed by CR is two, so a\n\rb has an empty line
    // in the middle. A break at the end closes the last line and adds none: x\n\n gives x and one
    // empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"x\n\n", {"x", ""}},
        {String("n\0ul", 4), {String("n\0ul", 4)}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetText(c.text);
        EXPECT_EQ(lines(l), c.expected) << c.text;
    }
    TStringList l;
    l.SetText("one\ntwo");
    EXPECT_EQ(l.Text(), "one\r\ntwo\r\n");
    l.SetLineBreak("\n");
    EXPECT_EQ(l.Text(), "one\ntwo\n");
    EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringList, NamesAndValuesSplitAtTheFirstEquals) {
    TStringList l;
    // Index 2 has no separator and so has no name. Looking up the empty name must pass it by and
    // reach index 3, whose name is empty but present.
    l.SetText("Width=10\nCaption=a=b\nplain\n=empty name\nKey =spaced\nwidth=second");
    EXPECT_EQ(l.Names(0), "Width");
    EXPECT_EQ(l.Names(1), "Caption");
    EXPECT_EQ(l.ValueFromIndex(1), "a=b");
    EXPECT_EQ(l.Names(2), "");
    EXPECT_EQ(l.ValueFromIndex(2), "");
    EXPECT_EQ(l.Values(""), "empty name");
    EXPECT_EQ(l.Values("WIDTH"), "10") << "names are case-insensitive, the first wins";
    EXPECT_EQ(l.IndexOfName("width"), 0);
    EXPECT_EQ(l.Values("Key"), "") << "names are not trimmed";
    EXPECT_EQ(l.Values("Key "), "spaced");
    EXPECT_EQ(l.IndexOfName("plain"), -1);

    // The lookup ignores case, but the whole line is rewritten with the name as given, so Caption
    // becomes caption.
    l.SetValues("caption", "new");
    EXPECT_EQ(l[1], "caption=new");
    l.SetValues("Height", "5");
    EXPECT_EQ(l[l.Count() - 1], "Height=5");
    Integer n = l.Count();
    l.SetValues("Height", "");
    EXPECT_EQ(l.Count(), n - 1) << "an empty value deletes the line";
    l.SetValueFromIndex(0, "20");
    EXPECT_EQ(l[0], "Width=20");
    l.SetNameValueSeparator(':');
    l.Add("x:y");
    EXPECT_EQ(l.Values("X"), "y");
}

TEST(StringList, IndexOfIsCaseInsensitiveUnlessAsked) {
    TStringList l;
    l.Add("Alpha");
    l.Add("beta");
    l.Add("ALPHA");
    EXPECT_EQ(l.IndexOf("alpha"), 0);
    EXPECT_EQ(l.IndexOf("BETA"), 1);
    EXPECT_EQ(l.IndexOf("gamma"), -1);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("ALPHA"), 2);
    EXPECT_EQ(l.IndexOf("alpha"), -1);
}

TEST(StringList, SortedInsertionAndDuplicates) {
    struct Case { TDuplicates dup; Lines expected; bool raises; };
    // The list is a, B, c when b arrives. With dupIgnore the result is the index of the B already
    // there, with dupAccept it is the new item's place, and both are 1; dupError raises and leaves
    // three items.
    const Case cases[] = {
        {dupIgnore, {"a", "B", "c"}, false},
        {dupAccept, {"a", "b", "B", "c"}, false}, // an accepted duplicate goes before its equals
        {dupError, {"a", "B", "c"}, true},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetSorted(true);
        l.SetDuplicates(c.dup);
        l.Add("c");
        l.Add("a");
        EXPECT_EQ(l.Add("B"), 1);
        if (c.raises) {
            try {
                l.Add("b");
                ADD_FAILURE();
            } catch (const EStringListError& e) {
                EXPECT_EQ(e.Message(), "String list does not allow duplicates");
            }
        } else {
            Integer at = l.Add("b");
            EXPECT_EQ(at, 1);
        }
        EXPECT_EQ(lines(l), c.expected) << c.dup;
        EXPECT_EQ(l.IndexOf("C"), static_cast<Integer>(c.expected.size()) - 1);
    }

    TStringList l;
    l.SetText("pear\nApple\nfig\napple");
    l.SetSorted(true);
    EXPECT_EQ(lines(l), (Lines{"Apple", "apple", "fig", "pear"})) << "sorting keeps equal items in order";
    Integer at;
    EXPECT_TRUE(l.Find("FIG", at));
    EXPECT_EQ(at, 2);
    // A failed Find still sets the index to where the item would go: banana falls after Apple and
    // apple, at 2.
    EXPECT_FALSE(l.Find("banana", at));
    EXPECT_EQ(at, 2);
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.SetStrings(0, "x"), EStringListError);
    EXPECT_THROW(l.Move(0, 1), EStringListError);
    try {
        l.Insert(0, "x");
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
    }
    l.SetCaseSensitive(true);
    EXPECT_EQ(lines(l), (Lines{"Apple", "apple", "fig", "pear"}));
    l.SetSorted(false);
    l.SetText("b\nC\na");
    // Swapping j and i reverses the order. CompareStr ranks C, a, b by byte value, so the result
    // is b, a, C.
    l.CustomSort([](TStringList* list, Integer i, Integer j) { return CompareStr(list->Get(j), list->Get(i)); });
    EXPECT_EQ(lines(l), (Lines{"b", "a", "C"}));
}

TEST(StringList, EditingOperationsAndIndexErrors) {
    TStringList l;
    l.SetCommaText("a,b,c,d");
    l.Exchange(0, 3);
    EXPECT_EQ(lines(l), (Lines{"d", "b", "c", "a"}));
    // The target index counts after the removal: taking d out leaves b, c, a, and putting it at 2
    // gives b, c, d, a.
    l.Move(0, 2);
    EXPECT_EQ(lines(l), (Lines{"b", "c", "d", "a"}));
    l.Move(3, 0);
    EXPECT_EQ(lines(l), (Lines{"a", "b", "c", "d"}));
    l.Insert(4, "e");
    l.Delete(0);
    EXPECT_EQ(lines(l), (Lines{"b", "c", "d", "e"}));
    try {
        l.Get(4);
        FAIL();
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (4)");
    }
    EXPECT_THROW(l.Delete(-1), EStringListError);
    EXPECT_THROW(l.Insert(6, "x"), EStringListError);
    EXPECT_THROW(l.Exchange(0, 9), EStringListError);
    EXPECT_THROW(l.Objects(9), EStringListError);

    TStringList copy;
    copy.Assign(l);
    EXPECT_TRUE(copy.Equals(l));
    copy.SetStrings(0, "B");
    EXPECT_FALSE(copy.Equals(l));
    // Adding a list to itself must stop after the original four items, although the source is also
    // the target.
    copy.AddStrings(copy);
    EXPECT_EQ(copy.Count(), 8);
}

TEST(StringList, ObjectsOwnedOnlyWhenAsked) {
    // Counts the TItem objects alive. Each item keeps a reference to it, so it has to be declared
    // before the lists and outlive them.
    int live = 0;
    struct TItem : TObject {
        explicit TItem(int& n) : n_(n) { ++n_; }
        ~TItem() override { --n_; }
        int& n_;
    };
    {
        TStringList l(true);
        l.AddObject("a", new TItem(live));
        l.AddObject("b", new TItem(live));
        l.InsertObject(0, "c", new TItem(live));
        EXPECT_EQ(l.IndexOfObject(l.Objects(2)), 2);
        l.Move(0, 2);
        EXPECT_EQ(live, 3) << "moving keeps the object";
        l.Delete(0);
        EXPECT_EQ(live, 2);
        l.Clear();
        EXPECT_EQ(live, 0);
        l.AddObject("d", new TItem(live));
    }
    EXPECT_EQ(live, 0);
    // This item lives on the stack, so a delete by the list would be fatal. A list built without
    // the ownership flag must leave it alone.
    TItem shared(live);
    {
        TStringList l;
        l.AddObject("x", &shared);
        l.Exchange(0, 0);
        EXPECT_EQ(l.Objects(0), &shared);
    }
    EXPECT_EQ(live, 1);
}

TEST(StringList, CommaAndDelimitedText) {
    struct Case { String text; Lines expected; };
    // Without strict mode a blank separates like a comma, and blanks around items are dropped.
    // Inside quotes both are plain text, and a doubled quote stands for one. A final comma is
    // followed by one more, empty item, and a bare pair of quotes is one empty item where empty
    // text is none.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b,c", {"a", "b", "c"}},
        {" a , b ", {"a", "b"}},
        {"\"a b\",\"c,d\",\"say \"\"hi\"\"\"", {"a b", "c,d", "say \"hi\""}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {"\"\"", {""}},
        {"\"unterminated", {"unterminated"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        TStringList l;
        l.SetCommaText(c.text);
        EXPECT_EQ(lines(l), c.expected) << c.text;
    }
    TStringList l;
    l.SetText("a b\nc,d\nplain\nq\"x\n");
    EXPECT_EQ(l.CommaText(), "\"a b\",\"c,d\",plain,\"q\"\"x\"");
    TStringList back;
    back.SetCommaText(l.CommaText());
    EXPECT_TRUE(back.Equals(l));
    TStringList single;
    // One empty line needs written quotes; without them it would read back as an empty list.
    single.Add("");
    EXPECT_EQ(single.CommaText(), "\"\"");

    TStringList d;
    d.SetDelimiter(';');
    // Strict mode leaves the delimiter as the one separator, so blanks stay part of the items and
    // need no quotes on output.
    d.SetStrictDelimiter(true);
    d.SetDelimitedText(" a b ;c");
    EXPECT_EQ(lines(d), (Lines{" a b ", "c"}));
    EXPECT_EQ(d.DelimitedText(), " a b ;c");
    d.SetQuoteChar('\'');
    d.SetDelimitedText("'x;y';z");
    EXPECT_EQ(lines(d), (Lines{"x;y", "z"}));
    EXPECT_EQ(d.CommaText(), "x;y,z") << "CommaText always uses comma and double quote";
    EXPECT_EQ(d.Delimiter(), ';');
}

TEST(StringList, ChangeEventsAndUpdates) {
    TStringList l;
    std::vector<String> events;
    l.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &l);
        events.push_back("changing");
    };
    l.OnChange = [&](TObject*) { events.push_back("change" + IntToStr(l.Count())); };
    l.Add("a");
    EXPECT_EQ(events, (Lines{"changing", "change1"}));
    events.clear();
    // The nested blocks report as one change: a single changing event, then change with the final
    // count of 3 once the outer EndUpdate runs.
    l.BeginUpdate();
    l.Add("b");
    l.BeginUpdate();
    l.Add("c");
    l.EndUpdate();
    EXPECT_EQ(events, (Lines{"changing"}));
    l.EndUpdate();
    EXPECT_EQ(events, (Lines{"changing", "change3"}));
    events.clear();
    l.SetText("x\ny");
    EXPECT_EQ(events, (Lines{"changing", "change2"})) << "setting the text is one change";
    events.clear();
    TStringList empty;
    l.Clear();
    l.Clear();
    EXPECT_EQ(events, (Lines{"changing", "change0"})) << "clearing an empty list changes nothing";
    // An EndUpdate without a matching BeginUpdate must not take the count below 0.
    l.EndUpdate();
    EXPECT_EQ(l.UpdateCount(), 0);
}

// A descendant that provides only the storage, as a control's item list does.
class TVectorStrings : public TStrings {
public:
    std::vector<std::pair<String, TObject*>> items;
    int updates = 0;
    String Get(Integer i) const override { return items.at(static_cast<size_t>(i)).first; }
    Integer GetCount() const override { return static_cast<Integer>(items.size()); }
    TObject* GetObject(Integer i) const override { return items.at(static_cast<size_t>(i)).second; }
    void PutObject(Integer i, TObject* o) override { items.at(static_cast<size_t>(i)).second = o; }
    // New items start with no object, so a base class operation that moves an item through Delete
    // and Insert must put its object back itself.
    void Insert(Integer i, const String& s) override { items.insert(items.begin() + i, {s, nullptr}); }
    void Delete(Integer i) override { items.erase(items.begin() + i); }
    void Clear() override { items.clear(); }

protected:
    // The weights let one counter record both calls: a start adds 1 and an end adds 100, so one
    // complete update leaves 101.
    void SetUpdateState(bool updating) override { updates += updating ? 1 : 100; }
};

TEST(Strings, AbstractBaseWorksThroughTheOverrides) {
    TVectorStrings s;
    s.SetText("b=2\na=1\nc");
    EXPECT_EQ(s.updates, 101);
    EXPECT_EQ(s.Values("A"), "1");
    EXPECT_EQ(s.IndexOf("C"), 2);
    TObject marker;
    s.SetObjects(0, &marker);
    s.Move(0, 2);
    EXPECT_EQ(lines(s), (Lines{"a=1", "c", "b=2"}));
    EXPECT_EQ(s.Objects(2), &marker);
    s.Exchange(0, 2);
    EXPECT_EQ(s[0], "b=2");
    EXPECT_EQ(s.Objects(0), &marker);
    s.SetStrings(1, "C");
    EXPECT_EQ(s.Text(), "b=2\r\nC\r\na=1\r\n");
    EXPECT_EQ(s.AddObject("d", &marker), 3);
    TStringList copy;
    copy.Assign(s);
    EXPECT_EQ(copy.Objects(3), &marker);
    TVectorStrings back;
    back.Assign(copy);
    EXPECT_TRUE(back.Equals(s));
}

TEST(StringList, LoadDetectsEncodingAndSaveWritesItBack) {
    kx::testing::TempDir dir;
    const String eacute = "\xC3\xA9";
    struct Case { const char* name; String bytes; TEncoding* expected; };
    // The literals are split after \xBF because the hex escape would swallow the c, a and f that
    // follow. The UTF-16 rows pass their length since they contain zero bytes. In the ansi row, E9
    // followed by CR is not valid UTF-8, which sets it apart from the utf8 row.
    const Case cases[] = {
        {"utf8bom", "\xEF\xBB\xBF" "caf" + eacute + "\r\nx", TEncoding::UTF8()},
        {"utf8", "caf" + eacute + "\nx", TEncoding::UTF8()},
        {"ansi", "caf\xE9\rx", TEncoding::ANSI()},
        {"utf16le", String("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0x\0", 16), TEncoding::Unicode()},
        {"utf16be", String("\xFE\xFF\0c\0a\0f\0\xE9\0\n\0x", 14), TEncoding::BigEndianUnicode()},
    };
    for (const auto& c : cases) {
        dir.Write(c.name, c.bytes);
        TStringList l;
        l.LoadFromFile(dir.File(c.name));
        EXPECT_EQ(lines(l), (Lines{"caf" + eacute, "x"})) << c.name;
        // Encodings are compared by address, so the TEncoding accessors must return the same
        // object on each call.
        EXPECT_EQ(l.Encoding(), c.expected) << c.name;
        l.SaveToFile(dir.File(String(c.name) + ".out"));
        TStringList again;
        again.LoadFromFile(dir.File(String(c.name) + ".out"));
        EXPECT_TRUE(again.Equals(l)) << c.name;
        EXPECT_EQ(again.Encoding(), c.expected) << c.name;
    }
    EXPECT_EQ(dir.Read("utf8.out"), "caf" + eacute + "\r\nx\r\n") << "no mark added to a file that had none";
    EXPECT_EQ(dir.Read("utf8bom.out"), "\xEF\xBB\xBF" "caf" + eacute + "\r\nx\r\n");
    EXPECT_EQ(dir.Read("ansi.out"), "caf\xE9\r\nx\r\n");

    TStringList fresh;
    fresh.Add("caf" + eacute);
    TStringStream ansi;
    fresh.SaveToStream(ansi);
    EXPECT_EQ(ansi.DataString(), "caf\xE9\r\n") << "a new list writes ANSI when it can";
    fresh.Add("\xE4\xB8\xAD");
    TStringStream utf8;
    fresh.SaveToStream(utf8);
    EXPECT_EQ(utf8.DataString(), "\xEF\xBB\xBF" "caf" + eacute + "\r\n\xE4\xB8\xAD\r\n") << "else UTF-8 with a mark";
    TStringStream utf16;
    fresh.SaveToStream(utf16, TEncoding::Unicode());
    EXPECT_EQ(utf16.DataString().substr(0, 4), String("\xFF\xFE" "c\0", 4));
    TStringStream noBom;
    fresh.SetWriteBOM(false);
    fresh.SaveToStream(noBom, TEncoding::UTF8());
    EXPECT_EQ(noBom.DataString().substr(0, 3), "caf");

    TStringStream partial("skip\nthese\nlines");
    partial.SetPosition(5);
    TStringList rest;
    rest.LoadFromStream(partial);
    EXPECT_EQ(lines(rest), (Lines{"these", "lines"})) << "loading starts at the stream's position";
    EXPECT_THROW(rest.LoadFromFile(dir.File("missing")), EFOpenError);
    // The file cannot be opened, and the load must fail before the old lines are dropped.
    EXPECT_EQ(lines(rest), (Lines{"these", "lines"}));
}

} // namespace
} // namespace kx
