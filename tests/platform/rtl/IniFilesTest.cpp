/*
 * Runs the ini classes through small texts and files and compares what they read, the text they
 * hold and the bytes on disk. Tests of the line rules build a TMemIniFile from a string, act on it
 * and turn it back into text, so one comparison covers comments, blank lines and order as well as
 * values. Tests of saving work in a temporary folder and look at a file's bytes, and in places its
 * modification time, to tell a skipped write from one with equal content. TMemIniFile holds its
 * changes until UpdateFile, while TIniFile puts each change in the file at once and sees what
 * others wrote there.
 */
#include "platform/rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/OpaqueStream.h"
#include "tests/platform/rtl/TempDir.h"

namespace kx {
namespace {

using Lines = std::vector<String>;

// Copies the items in index order into a vector, so that a whole list is compared at once and a
// missing, extra or misplaced item fails the test.
Lines lines(const TStrings& s) {
    Lines v;
    for (Integer i = 0; i < s.Count(); ++i) v.push_back(s[i]);
    return v;
}

// The object gets an empty file name and takes its content through SetStrings, which leaves
// Modified true from the start. Tests that need an unmodified object load it from a file or a
// stream instead.
std::unique_ptr<TMemIniFile> fromText(const String& text) {
    auto ini = std::make_unique<TMemIniFile>("");
    TStringList l;
    l.SetText(text);
    ini->SetStrings(l);
    return ini;
}

// A string literal with embedded zero bytes, without its terminator.
template <size_t N>
String bin(const char (&bytes)[N]) {
    // N counts the zero that the language adds to a literal, so N - 1 bytes are the data. The
    // length has to be given: building a String from the pointer alone would stop at the first
    // zero, which in UTF-16 text comes right after the first ASCII character.
    return String(bytes, N - 1);
}

// The list's Text ends every line with CR LF, also the last one. That is why expected texts hold
// \r\n and a final line end where the input had a bare \n or none.
String textOf(TMemIniFile& ini) {
    TStringList l;
    ini.GetStrings(l);
    return l.Text();
}

TEST(IniFile, ReadingRules) {
    auto ini = fromText(
        "orphan=1\n"
        "[Main]\n"
        "  Name  =  padded value  \n"
        "; note=comment\n"
        "quoted=\"  kept inside  \"\n"
        "single='x'\n"
        "half=\"open\n"
        "dup=first\n"
        "DUP=second\n"
        "empty=\n"
        "eq=a=b\n"
        "no equals here\n"
        "=nameless\n"
        "[ other ] trailing\n"
        "k=v\n"
        "[MAIN]\n"
        "dup=third\n"
        "late=from the second block\n");
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"main", "name", "padded value"},         // names match without case, values trimmed
        {"MAIN", " NAME ", "padded value"},
        {"Main", "quoted", "  kept inside  "},    // one pair of quotes removed
        {"Main", "single", "x"},
        {"Main", "half", "\"open"},
        {"Main", "dup", "first"},                 // the first of equal keys wins
        {"Main", "empty", ""},
        {"Main", "eq", "a=b"},                    // split at the first "="
        {"Main", "; note", "(default)"},          // comments are no keys
        {"Main", "no equals here", "(default)"},
        {"Main", "", "(default)"},
        {"Main", "late", "from the second block"}, // a repeated section reads as one
        {"Other", "k", "v"},
        {"", "orphan", "(default)"},              // text before the first section is in none
        {"Missing", "k", "(default)"},
    };
    // The default is a text that no line holds, so an absent key and an empty value can be told
    // apart: "empty" must give "", while a key of no name must give "(default)".
    for (const auto& c : cases)
        EXPECT_EQ(ini->ReadString(c.section, c.key, "(default)"), c.expected) << c.section << "/" << c.key;

    TStringList l;
    // A key is listed once, spelled as it first appears: dup, DUP and the later dup give one
    // "dup". The keys of the repeated [MAIN] follow those of [Main]. The same list serves all
    // three calls, so each call has to replace what the list held.
    ini->ReadSection("main", l);
    EXPECT_EQ(lines(l), (Lines{"Name", "quoted", "single", "half", "dup", "empty", "eq", "late"}));
    ini->ReadSectionValues("Other", l);
    EXPECT_EQ(lines(l), (Lines{"k=v"}));
    ini->ReadSections(l);
    // The section name is what stands between the brackets, trimmed: "[ other ] trailing" is
    // listed as "other".
    EXPECT_EQ(lines(l), (Lines{"Main", "other"}));
    // A key with an empty value exists, which ReadString with an empty default could not show.
    EXPECT_TRUE(ini->ValueExists("main", "EMPTY"));
    EXPECT_FALSE(ini->ValueExists("main", "nothing"));
}

TEST(IniFile, TypedValues) {
    auto ini = fromText("[n]\ni=42\nneg=-7\nhex=0x10\ndollar=$ff\nbad=12abc\nspaced= 5 \nb1=1\nb0=0\nb2=2\nbt=true\nf=1.5\nfe=2e3\nfb=x\n");
    struct IntCase { const char* key; Integer expected; };
    // The default 99 differs from every stored number, so it shows up just where nothing could be
    // converted. "12abc" gives 99 and not 12, because the whole value has to be a number; "$ff" is
    // hexadecimal like "0x10", so 15 * 16 + 15 = 255.
    const IntCase ints[] = {{"i", 42}, {"neg", -7}, {"hex", 16}, {"dollar", 255}, {"bad", 99}, {"spaced", 5}, {"missing", 99}};
    for (const auto& c : ints) EXPECT_EQ(ini->ReadInteger("n", c.key, 99), c.expected) << c.key;
    // A bool is read as an integer, and any value but 0 is true, as b2=2 shows. The word "true" is
    // not an integer, so bt is read with both defaults to show that each comes back unchanged.
    EXPECT_TRUE(ini->ReadBool("n", "b1", false));
    EXPECT_FALSE(ini->ReadBool("n", "b0", true));
    EXPECT_TRUE(ini->ReadBool("n", "b2", false));
    EXPECT_TRUE(ini->ReadBool("n", "bt", true)) << "not an integer: the default";
    EXPECT_FALSE(ini->ReadBool("n", "bt", false));
    EXPECT_DOUBLE_EQ(ini->ReadFloat("n", "f", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini->ReadFloat("n", "fe", 0), 2000);
    EXPECT_DOUBLE_EQ(ini->ReadFloat("n", "fb", -1), -1);
    ini->WriteInteger("w", "i", -12);
    ini->WriteBool("w", "t", true);
    ini->WriteBool("w", "f", false);
    ini->WriteFloat("w", "x", 0.25);
    // The text from "[w]" on is compared, which leaves out the long [n] section and the blank line
    // that separates the two. Bools are stored as 1 and 0, the form ReadBool understands.
    EXPECT_EQ(textOf(*ini).substr(textOf(*ini).find("[w]")), "[w]\r\ni=-12\r\nt=1\r\nf=0\r\nx=0.25\r\n");
}

TEST(IniFile, WriteEraseDeleteTable) {
    using Op = std::function<void(TMemIniFile&)>;
    struct Case { const char* what; String before; Op op; String after; bool changed; };
    // Each row gives the text before, one operation, the full text after it and whether that
    // counts as a change. The texts before have LF ends and the texts after CR LF, so the last
    // field is about the lines' content and not about their ends.
    const Case cases[] = {
        {"replace in place", "[a]\nx = 1\ny=2\n", [](TMemIniFile& i) { i.WriteString("A", "X", "5"); },
         "[a]\r\nx=5\r\ny=2\r\n", true},
        {"same value keeps the line", "[a]\nx = 1\n", [](TMemIniFile& i) { i.WriteString("a", "x", "1"); },
         "[a]\r\nx = 1\r\n", false},
        {"new key after the last key", "[a]\nx=1\n\n; about b\n[b]\ny=2\n", [](TMemIniFile& i) { i.WriteString("a", "z", "3"); },
         "[a]\r\nx=1\r\nz=3\r\n\r\n; about b\r\n[b]\r\ny=2\r\n", true},
        {"new key in a section without keys", "[a]\n; c\n\n[b]\n", [](TMemIniFile& i) { i.WriteString("a", "k", "v"); },
         "[a]\r\n; c\r\nk=v\r\n\r\n[b]\r\n", true},
        {"first of two equal keys replaced", "[a]\nk=1\nk=2\n", [](TMemIniFile& i) { i.WriteString("a", "K", "3"); },
         "[a]\r\nk=3\r\nk=2\r\n", true},
        {"new section at the end", "[a]\nx=1", [](TMemIniFile& i) { i.WriteString("c", "k", "v"); },
         "[a]\r\nx=1\r\n\r\n[c]\r\nk=v\r\n", true},
        {"new section in an empty file", "", [](TMemIniFile& i) { i.WriteString("c", "k", "v"); },
         "[c]\r\nk=v\r\n", true},
        {"erase keeps the others in order", "[a]\nx=1\n[b]\n;gone\ny=2\n[c]\nz=3\n[B]\nw=4\n",
         [](TMemIniFile& i) { i.EraseSection("b"); }, "[a]\r\nx=1\r\n[c]\r\nz=3\r\n", true},
        {"erase of a missing section", "[a]\nx=1\n", [](TMemIniFile& i) { i.EraseSection("q"); }, "[a]\r\nx=1\r\n", false},
        {"delete removes every line of the key", "[a]\nk=1\nj=0\nK=2\n[b]\nk=3\n",
         [](TMemIniFile& i) { i.DeleteKey("a", "k"); }, "[a]\r\nj=0\r\n[b]\r\nk=3\r\n", true},
        {"delete of a missing key", "[a]\nk=1\n", [](TMemIniFile& i) { i.DeleteKey("a", "q"); }, "[a]\r\nk=1\r\n", false},
        {"a key without a name is not written", "[a]\n", [](TMemIniFile& i) { i.WriteString("a", " ", "v"); },
         "[a]\r\n", false},
        {"line breaks in a value stay on one line", "", [](TMemIniFile& i) { i.WriteString("a", "k", "x\r\ny"); },
         "[a]\r\nk=x  y\r\n", true},
        {"erase then write moves the section last", "[a]\nx=1\n[b]\ny=2\n",
         [](TMemIniFile& i) {
             // The erase takes out "[a]" and "x=1", so the write finds no such section and opens a
             // new one at the end, behind a blank line. In the other order the write would change
             // nothing, x being 1 already, and the erase would then lose the section.
             i.EraseSection("a");
             i.WriteString("a", "x", "1");
         },
         "[b]\r\ny=2\r\n\r\n[a]\r\nx=1\r\n", true},
    };
    for (const auto& c : cases) {
        auto ini = fromText(c.before);
        // Because this object starts out modified, the loop can check the resulting text but not
        // the changed field. The loop below loads the same texts from files for that.
        ASSERT_TRUE(ini->Modified()) << "SetStrings counts as a change";
        c.op(*ini);
        EXPECT_EQ(textOf(*ini), c.after) << c.what;
    }
    // Modified tracks real changes only.
    for (const auto& c : cases) {
        // A new folder for each case keeps the file of one case from being read by the next.
        kx::testing::TempDir dir;
        dir.Write("x.ini", c.before);
        TMemIniFile ini(dir.File("x.ini"));
        // Loading must leave Modified false; otherwise the rows that expect no change would prove
        // nothing about the operation.
        EXPECT_FALSE(ini.Modified());
        c.op(ini);
        EXPECT_EQ(ini.Modified(), c.changed) << c.what;
    }
}

TEST(IniFile, SectionExistsNeedsAKey) {
    // Three ways to have no key: a section with a comment alone, one whose line "=x" has no name,
    // and one that is not there at all.
    auto ini = fromText("[empty]\n; only a comment\n\n[full]\nk=v\n[blankkey]\n=x\n");
    EXPECT_FALSE(ini->SectionExists("empty"));
    EXPECT_TRUE(ini->SectionExists("FULL"));
    EXPECT_FALSE(ini->SectionExists("blankkey"));
    EXPECT_FALSE(ini->SectionExists("missing"));
    ini->WriteString("empty", "k", "1");
    EXPECT_TRUE(ini->SectionExists("empty"));
    // Deleting the last key leaves the header line in the text. SectionExists turns false again,
    // yet ReadSections below still lists "empty", so the two must not be taken for the same
    // question.
    ini->DeleteKey("empty", "k");
    EXPECT_FALSE(ini->SectionExists("empty"));
    TStringList l;
    ini->ReadSections(l);
    EXPECT_EQ(lines(l), (Lines{"empty", "full", "blankkey"}));
}

TEST(IniFile, GetStringsKeepsCommentsAndSetStringsReplaces) {
    const String text = "; skin made by hand\r\n[VERSION]\r\nskinname = Blue\r\n\r\n; pictures\r\n[PICTURES]\r\npicture=a.bmp\r\n";
    auto ini = fromText(text);
    // The input has CR LF ends already, so it must come back byte for byte, with the spaces around
    // "=" in "skinname = Blue".
    EXPECT_EQ(textOf(*ini), text);
    TStringList other;
    other.SetText("[x]\ny=1");
    ini->SetStrings(other);
    // SetStrings replaces the content and does not merge: a key that only the earlier text had
    // reads as the default.
    EXPECT_EQ(ini->ReadString("VERSION", "skinname", "-"), "-");
    EXPECT_EQ(ini->ReadString("x", "y", "-"), "1");
    ini->Clear();
    EXPECT_EQ(textOf(*ini), "");
}

// A list's items are its lines as its text would split: an item holding a
// line break is two lines, and a list joined by another break is one text.
TEST(IniFile, SetStringsTakesTheListsTextLines) {
    TStringList list;
    // Joined with CR LF, "y=2\r" becomes "y=2\r\r\n": the first CR ends the line and the CR LF
    // after it ends an empty one, hence the blank line before z=3 in the expected text. The empty
    // item gives the blank line before v=5.
    for (const char* item : {"[a]", "x=1\r\n[b]", "y=2\r", "z=3\nw=4", "", "v=5"}) list.Add(item);
    TMemIniFile ini("");
    ini.SetStrings(&list);
    TMemIniFile viaText("");
    TStringList split;
    split.SetText(list.Text());
    viaText.SetStrings(&split);
    // The first check holds the two ways in to the same result, the second pins that result, since
    // both could be wrong alike.
    EXPECT_EQ(textOf(ini), textOf(viaText));
    EXPECT_EQ(textOf(ini), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n\r\nz=3\r\nw=4\r\n\r\nv=5\r\n");
    EXPECT_EQ(ini.ReadString("A", "X", "-"), "1");
    EXPECT_EQ(ini.ReadString("b", "w", "-"), "4");
    EXPECT_EQ(ini.ReadString("b", "v", "-"), "5");

    // The text is now "[a]|x=1", "[b]|y=2", "|z=3" and "w=4||v=5|", split at the breaks inside the
    // items. What follows a "]" is ignored, so x and y are no keys, and the value of w runs to the
    // end of its line.
    list.SetLineBreak("|");
    ini.SetStrings(&list);
    EXPECT_EQ(ini.ReadString("a", "x", "-"), "-") << "the \"|\" joins \"[a]\" and \"x=1\" into one line";
    EXPECT_EQ(ini.ReadString("b", "w", "-"), "4||v=5|");
}

struct FileState {
    String bytes;
    // Equal bytes cannot show that a file was rewritten with the same content; an unchanged
    // modification time in nanoseconds can.
    Int64 mtimeNs;
};

FileState stateOf(const kx::testing::TempDir& dir, const String& name) {
    struct stat st{};
    ::stat(dir.File(name).c_str(), &st);
    // The cast comes before the multiplication, so the product is computed in 64 bits; today's
    // seconds times 1000000000 would not fit in 32.
    return {dir.Read(name), static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

TEST(MemIniFile, UpdateFileWritesOnlyAfterAChange) {
    kx::testing::TempDir dir;
    // LF line ends and odd spacing would be rewritten as CR LF by a write.
    const String original = "; c\n[VERSION]\nskinname = Blue\n[PICTURES]\npicture=a.bmp\n[KEEP]\nz=1\n";
    dir.Write("skin.ini", original);
    FileState before = stateOf(dir, "skin.ini");
    {
        // The block destroys the object before the file is looked at again, so a write made by its
        // destructor would be noticed too.
        TMemIniFile ini(dir.File("skin.ini"));
        EXPECT_EQ(ini.ReadString("version", "SKINNAME", ""), "Blue");
        EXPECT_TRUE(ini.SectionExists("pictures"));
        ini.WriteString("VERSION", "skinname", "Blue"); // same value
        ini.UpdateFile();
    }
    FileState after = stateOf(dir, "skin.ini");
    EXPECT_EQ(after.bytes, original);
    EXPECT_EQ(after.mtimeNs, before.mtimeNs) << "an unchanged file was rewritten";

    TMemIniFile ini(dir.File("skin.ini"));
    // "; c" stands before the [VERSION] header and so survives the erase. The written key then
    // opens a new [VERSION] at the end, while mask joins the existing [PICTURES] behind its last
    // key.
    ini.EraseSection("VERSION");
    ini.WriteString("VERSION", "ver", "2");
    ini.WriteString("PICTURES", "mask", "m.bmp");
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("skin.ini"),
              "; c\r\n[PICTURES]\r\npicture=a.bmp\r\nmask=m.bmp\r\n[KEEP]\r\nz=1\r\n\r\n[VERSION]\r\nver=2\r\n");
    // A successful UpdateFile clears Modified, and so the second call finds nothing to do and
    // leaves the time stamp alone.
    EXPECT_FALSE(ini.Modified());
    FileState written = stateOf(dir, "skin.ini");
    ini.UpdateFile();
    EXPECT_EQ(stateOf(dir, "skin.ini").mtimeNs, written.mtimeNs);

    TMemIniFile created(dir.File("sub\\new.ini"));
    // The write changes memory only and cannot fail here; the missing folder comes to light when
    // UpdateFile tries to create the file.
    created.WriteString("a", "b", "c");
    EXPECT_THROW(created.UpdateFile(), EFCreateError) << "the folder does not exist";
    // A file that does not exist reads as an empty one. Reading is no change, so UpdateFile must
    // not create it.
    TMemIniFile missing(dir.File("none.ini"));
    EXPECT_EQ(missing.ReadString("a", "b", "d"), "d");
    missing.UpdateFile();
    EXPECT_FALSE(FileExists(dir.File("none.ini"))) << "nothing to write, nothing created";
}

using kx::test::TOpaqueStream;

TEST(MemIniFile, LoadFromStreamReadsTheRestOfTheStreamAsAFileIsRead) {
    // Bytes before the position are not the text's; a section given twice
    // is one, its first key winning.
    const String bytes = "junk\xEF\xBB\xBF[Skin]\r\nname = v\xC3\xA4lue\n[other]\nk=1\r[SKIN]\nname=later\nmore=2";
    TMemoryStream memory;
    memory.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    TOpaqueStream opaque(bytes.data(), bytes.size());
    for (TStream* s : {static_cast<TStream*>(&memory), static_cast<TStream*>(&opaque)}) {
        // Needed for both streams: after WriteBuffer the memory stream stands at its end, and the
        // opaque one starts at 0, where "junk" would be read as text.
        s->SetPosition(4);
        TMemIniFile ini("");
        // Gives the object a key and a change before the load, to show below that loading drops
        // the old content and resets Modified.
        ini.WriteString("gone", "x", "1");
        ini.LoadFromStream(*s);
        EXPECT_EQ(ini.ReadString("skin", "NAME", ""), "v\xC3\xA4lue");
        EXPECT_EQ(ini.ReadInteger("Skin", "more", 0), 2);
        EXPECT_EQ(ini.ReadInteger("other", "k", 0), 1);
        EXPECT_FALSE(ini.ValueExists("gone", "x"));
        EXPECT_EQ(ini.Encoding(), TEncoding::UTF8());
        EXPECT_FALSE(ini.Modified());
        EXPECT_EQ(s->Position(), s->Size());
        // Writes after it go where they go after a file's text.
        ini.WriteString("other", "k2", "3");
        // k2 goes behind k=1, ahead of the second [SKIN]. That section is read as one with [Skin],
        // but its lines stay where they were in the text. The mark is not part of the text.
        EXPECT_EQ(textOf(ini), "[Skin]\r\nname = v\xC3\xA4lue\r\n[other]\r\nk=1\r\nk2=3\r\n[SKIN]\r\nname=later\r\nmore=2\r\n");
    }
}

TEST(MemIniFile, KeepsTheEncodingItWasReadIn) {
    kx::testing::TempDir dir;
    // Strings in memory are UTF-8, so whatever the file's encoding, k has to read as these bytes.
    const String cafe = "caf\xC3\xA9";
    struct Case { const char* name; String bytes; String rewritten; };
    // The ANSI file holds the accented letter as the single byte E9, which before a CR is not
    // valid UTF-8; the file with C3 A9 and no mark is kept as UTF-8. In the last row "\0001" is a
    // zero byte and the digit 1, because an octal escape takes up to three digits. That file's
    // last line has no end, and the rewrite supplies it.
    const Case cases[] = {
        {"ansi.ini", "[s]\r\nk=caf\xE9\r\n", "[s]\r\nk=caf\xE9\r\nn=1\r\n"},
        {"utf8.ini", "[s]\r\nk=" + cafe + "\r\n", "[s]\r\nk=" + cafe + "\r\nn=1\r\n"},
        {"bom.ini", "\xEF\xBB\xBF[s]\r\nk=" + cafe + "\r\n", "\xEF\xBB\xBF[s]\r\nk=" + cafe + "\r\nn=1\r\n"},
        {"utf16.ini", bin("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0"),
         bin("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0\r\0\n\0n\0=\0001\0\r\0\n\0")},
    };
    for (const auto& c : cases) {
        dir.Write(c.name, c.bytes);
        TMemIniFile ini(dir.File(c.name));
        EXPECT_EQ(ini.ReadString("s", "k", ""), cafe) << c.name;
        ini.WriteString("s", "n", "1");
        ini.UpdateFile();
        EXPECT_EQ(dir.Read(c.name), c.rewritten) << c.name;
    }
    // An ANSI file that gets a character outside the code page becomes UTF-8 with a mark.
    TMemIniFile ini(dir.File("ansi.ini"));
    // Builds on the loop above, which left ansi.ini with k and n=1. The new character has no byte
    // in the code page, so the whole file changes encoding and the old E9 is written as C3 A9.
    ini.WriteString("s", "cjk", "\xE4\xB8\xAD");
    ini.UpdateFile();
    EXPECT_EQ(dir.Read("ansi.ini"), "\xEF\xBB\xBF[s]\r\nk=" + cafe + "\r\nn=1\r\ncjk=\xE4\xB8\xAD\r\n");
    TMemIniFile fresh(dir.File("fresh.ini"));
    fresh.WriteString("s", "k", cafe);
    fresh.UpdateFile();
    EXPECT_EQ(dir.Read("fresh.ini"), "[s]\r\nk=caf\xE9\r\n") << "a new file is ANSI when it can be";
}

TEST(IniFile, WritesThroughAndNeverRewritesOnRead) {
    kx::testing::TempDir dir;
    const String original = "[VERSION]\nskinname=Blue\n[FORMINFO]\nx=1\n";
    dir.Write("skin.ini", original);
    FileState before = stateOf(dir, "skin.ini");
    {
        TIniFile ini(dir.File("skin.ini"));
        EXPECT_EQ(ini.ReadString("VERSION", "skinname", ""), "Blue");
        EXPECT_EQ(ini.ReadInteger("forminfo", "X", 0), 1);
        EXPECT_TRUE(ini.SectionExists("FORMINFO"));
        EXPECT_FALSE(ini.SectionExists("SKINOBJECTS"));
        TStringList l;
        ini.ReadSection("VERSION", l);
        ini.ReadSections(l);
        // The value is the one already there, and the next two calls name things that do not
        // exist. None is a change, so a class that writes at once must still leave the file alone,
        // LF ends included.
        ini.WriteString("VERSION", "skinname", "Blue");
        ini.EraseSection("nothing");
        ini.DeleteKey("VERSION", "nothing");
        ini.UpdateFile();
    }
    EXPECT_EQ(dir.Read("skin.ini"), original);
    EXPECT_EQ(stateOf(dir, "skin.ini").mtimeNs, before.mtimeNs);

    TIniFile ini(dir.File("skin.ini"));
    ini.WriteString("VERSION", "skinname", "Red");
    EXPECT_EQ(dir.Read("skin.ini"), "[VERSION]\r\nskinname=Red\r\n[FORMINFO]\r\nx=1\r\n") << "written without UpdateFile";
    ini.WriteInteger("new", "n", 5);
    // Only the key's line goes. The [FORMINFO] header stays, followed by the blank line that the
    // write before it put in front of [new].
    ini.DeleteKey("FORMINFO", "x");
    EXPECT_EQ(dir.Read("skin.ini"), "[VERSION]\r\nskinname=Red\r\n[FORMINFO]\r\n\r\n[new]\r\nn=5\r\n");
    EXPECT_FALSE(ini.SectionExists("FORMINFO"));

    // A second writer is seen by the next read.
    TIniFile other(dir.File("skin.ini"));
    other.WriteString("VERSION", "skinname", "Green, a longer name");
    // ini has already read and written this file, so the answer must come from the disk and not
    // from what it remembers.
    EXPECT_EQ(ini.ReadString("VERSION", "skinname", ""), "Green, a longer name");

    TIniFile missing(dir.File("missing.ini"));
    EXPECT_EQ(missing.ReadString("a", "b", "def"), "def");
    EXPECT_FALSE(FileExists(dir.File("missing.ini")));
    missing.WriteString("a", "b", "v");
    EXPECT_EQ(dir.Read("missing.ini"), "[a]\r\nb=v\r\n");

    TIniFile nowhere(dir.File("no/such/folder.ini"));
    // FAIL is reached when no exception comes; a different exception type would leave the try
    // block and fail the test as well.
    try {
        nowhere.WriteString("a", "b", "c");
        FAIL();
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.File("no/such/folder.ini"));
    }
    // The value must not linger in memory after the failure, where it would be read back as if it
    // had been stored.
    EXPECT_EQ(nowhere.ReadString("a", "b", "gone"), "gone") << "a failed write leaves nothing behind";
}

TEST(IniFile, ManyKeysAndSections) {
    TMemIniFile ini("");
    // The names are appended, not "S" + std::to_string(s): GCC 12's optimiser
    // takes that for an overlapping copy (-Wrestrict).
    const auto name = [](const char* stem, int n) { return String(stem).append(std::to_string(n)); };
    // 200 sections of 50 keys make 10000 values. As k stays below 100, s * 100 + k is different
    // for each pair, so a lookup that lands on the wrong key shows.
    for (int s = 0; s < 200; ++s)
        for (int k = 0; k < 50; ++k) ini.WriteInteger(name("S", s), name("k", k), s * 100 + k);
    // Takes a sample, in steps of 7 and 3, and swaps the case of both names: what was written as
    // S14/k9 is read as s14/K9 and must give 1409.
    for (int s = 0; s < 200; s += 7)
        for (int k = 0; k < 50; k += 3)
            ASSERT_EQ(ini.ReadInteger(name("s", s), name("K", k), -1), s * 100 + k);
    ini.EraseSection("S3");
    EXPECT_EQ(ini.ReadInteger("S4", "k9", -1), 409) << "the index follows an erase";
    TStringList l;
    ini.ReadSections(l);
    EXPECT_EQ(l.Count(), 199);
    // With S3 gone, S4 moves up to index 3.
    EXPECT_EQ(l[3], "S4");
}

// A value written over and over keeps only its last text, with the lines
// around it, their order and their numbers as they were.
TEST(IniFile, AValueRewrittenManyTimesKeepsTheTextAroundIt) {
    auto ini = fromText("; head\n[A]\nx=1\n\n; between\n[B]\ny = kept \nz=\"q\"\n");
    const String before = textOf(*ini);
    // The number grows from one digit to four, so the line changes length along the way, and a key
    // behind it is read after every single write.
    for (int i = 0; i < 5000; ++i) {
        ini->WriteString("A", "x", "value number " + std::to_string(i) + " of a long run of writes");
        ASSERT_EQ(ini->ReadString("B", "y", ""), "kept") << i;
    }
    EXPECT_EQ(ini->ReadString("A", "x", ""), "value number 4999 of a long run of writes");
    EXPECT_EQ(ini->ReadString("b", "Z", ""), "q");
    EXPECT_EQ(ini->KeyLine("A", "x"), 3);
    EXPECT_EQ(ini->KeyLine("B", "z"), 8);
    EXPECT_TRUE(ini->Modified());
    String expected = before;
    // Swaps the three characters of "x=1" in the text from before the loop. Everything else must
    // match exactly, with the space after "kept" and the quotes around q.
    expected.replace(expected.find("x=1"), 3, "x=value number 4999 of a long run of writes");
    EXPECT_EQ(textOf(*ini), expected);
    // Adding and removing lines after the long run checks that keys are still found once the lines
    // around them move.
    ini->WriteString("A", "new", "1");
    ini->DeleteKey("B", "y");
    EXPECT_EQ(ini->ReadString("A", "new", ""), "1");
    EXPECT_EQ(ini->ReadString("B", "y", "gone"), "gone");
}

} // namespace
} // namespace kx
