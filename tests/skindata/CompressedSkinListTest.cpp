/*
 * Checks how a list of compressed skins keeps its items and how a skin data component picks one of
 * them by index. The fixture writes INI skins into a temporary directory and builds a list of two
 * loaded items and one without a skin. The tests take that list through index changes, form
 * streaming, designer mode and assignment to another list. SkinName and the OnLoadData handler
 * show whether a skin was really applied or an index was merely stored.
 */
#include <gtest/gtest.h>

#include "SkinDataSupportTest.h"
#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"
#include "skindata/SkinDataCompressed.h"

using namespace kx;
using namespace kx::skintest;

namespace {

class CompressedSkinList : public test::TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        RegisterTestRecords();
        // Reading a form back creates its components by class name, so the classes streamed here
        // have to be registered before a test starts.
        RegisterClasses<TForm, TkxSkinData, TkxCompressedSkinList>();
        WriteMinimalPictures(dir);
    }
    void TearDown() override {
        ResetApplication();
        TAppFixture::TearDown();
    }
    // An INI skin named Name, beside the minimal pictures.
    String skinFile(const String& Name) {
        String text = MinimalSkin();
        // The 9 is the length of "Test skin"; Name may be shorter or longer, as the rest of the
        // text moves along.
        text.replace(text.find("Test skin"), 9, Name);
        String path = dir / (Name + ".ini");
        WriteText(path, text);
        return path;
    }
    // A list of three items: skins "Skin A" and "Skin B", and an empty one.
    TkxCompressedSkinList* makeList(TComponent* Owner) {
        // The list belongs to Owner and is freed with it, though a test may delete it earlier.
        auto* list = new TkxCompressedSkinList(Owner);
        list->SetName("SkinList1");
        list->Skins()->Add()->Skin()->LoadFromIniFile(skinFile("Skin A"));
        list->Skins()->Add()->Skin()->LoadFromIniFile(skinFile("Skin B"));
        list->Skins()->Add()->SetDescription("nothing yet");
        return list;
    }
    TTempDir dir;
};

} // namespace

TEST_F(CompressedSkinList, NewItemsAreNamedByTheirIndexAtCreation) {
    TkxCompressedSkinList list(nullptr);
    for (int i = 0; i < 3; ++i) list.Skins()->Add();
    EXPECT_EQ(list.Skins()->Items(0)->Name(), "kxSkin0");
    EXPECT_EQ(list.Skins()->Items(2)->Name(), "kxSkin2");
    EXPECT_EQ(list.Skins()->Items(2)->DisplayName(), "kxSkin2");
    EXPECT_EQ(list.Skins()->GetOwner(), &list);
    EXPECT_TRUE(list.Skins()->Items(1)->Skin()->GetEmpty());
    // Moving an item does not rename it.
    list.Skins()->Items(2)->SetIndex(0);
    EXPECT_EQ(list.Skins()->Items(0)->Name(), "kxSkin2");
}

TEST_F(CompressedSkinList, AnEmptyItemIsWrittenAsVersionTwoWithLengthZeroAndReadsBackEmpty) {
    auto* form = new TForm(Application());
    form->SetName("ListForm");
    makeList(form);
    auto* data = new TkxSkinData(form);
    data->SetName("SkinData1");
    String text = ComponentToText(form);
    delete form;
    // The third item's "Skin" holds exactly the eight header bytes.
    size_t third = text.find("'nothing yet'");
    ASSERT_NE(third, String::npos) << text;
    // The description comes before the Skin property of the same item, so searching on from it
    // passes over the Skin blocks of the first two items.
    size_t skin = text.find("Skin = {", third);
    ASSERT_NE(skin, String::npos) << text;
    size_t close = text.find('}', skin);
    String hex;
    // "Skin = {" is 8 characters long, so the scan starts just after the brace. White space is
    // dropped because the hex digits may be broken over lines.
    for (size_t i = skin + 8; i < close; ++i)
        if (!isspace(static_cast<unsigned char>(text[i]))) hex += text[i];
    // Little-endian: 02000000 is version 2 and 00000000 is the length.
    EXPECT_EQ(hex, "0200000000000000");

    auto* copy = new TForm(Application());
    TextToComponent(text, copy);
    auto* list = dynamic_cast<TkxCompressedSkinList*>(copy->FindComponent("SkinList1"));
    auto* data2 = dynamic_cast<TkxSkinData*>(copy->FindComponent("SkinData1"));
    ASSERT_TRUE(list && data2);
    ASSERT_EQ(list->Skins()->Count(), 3);
    EXPECT_TRUE(list->Skins()->Items(2)->Skin()->GetEmpty());
    EXPECT_EQ(list->Skins()->Items(2)->Description(), "nothing yet");
    EXPECT_FALSE(list->Skins()->Items(1)->Skin()->GetEmpty());

    // Selecting the empty item changes nothing.
    data2->SetSkinList(list); // SkinIndex 0: skin A
    EXPECT_EQ(data2->SkinName, "Skin A");
    Integer loads = 0;
    // Attached after skin A was applied, so the count covers only the change to index 2.
    data2->OnLoadData = [&](TObject*) { ++loads; };
    data2->SetSkinIndex(2);
    EXPECT_EQ(data2->SkinIndex(), 2);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(data2->SkinName, "Skin A");
    delete copy;
}

// With three items the valid indexes are 0 to 2, so 3 and 5 leave the old index in place. Without
// a list there is no item count to check against, and even -1 is kept.
TEST_F(CompressedSkinList, SkinIndexIsKeptOnlyWithinTheList) {
    struct Case {
        const char* What;
        bool WithList;
        Integer Start;
        Integer Value;
        Integer Expected;
        const char* Loaded; // skin applied by the setter, or null
    };
    const Case cases[] = {
        {"no list stores anything", false, 0, 5, 5, nullptr},
        {"no list stores a negative value", false, 0, -1, -1, nullptr},
        {"beyond the items is ignored", true, 0, 5, 0, nullptr},
        {"the item count itself is ignored", true, 0, 3, 0, nullptr},
        {"negative is ignored", true, 1, -1, 1, nullptr},
        {"an item is applied", true, 0, 1, 1, "Skin B"},
        {"another item is applied", true, 1, 0, 0, "Skin A"},
        {"the same value does nothing", true, 1, 1, 1, nullptr},
    };
    TComponent owner(nullptr);
    TkxCompressedSkinList* list = makeList(&owner);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TkxSkinData d(nullptr);
        // Set while no list is linked, so the start index is stored as given; linking the list
        // then applies that item.
        d.SetSkinIndex(c.Start);
        if (c.WithList) d.SetSkinList(list);
        std::vector<String> loaded;
        // Attached after the link has applied the start item, so loaded holds only what the next
        // SetSkinIndex applies. The handler reads SkinName, which must already be the new one when
        // the event fires.
        d.OnLoadData = [&](TObject*) { loaded.push_back(d.SkinName); };
        d.SetSkinIndex(c.Value);
        EXPECT_EQ(d.SkinIndex(), c.Expected);
        if (c.Loaded) {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0], c.Loaded);
        } else {
            EXPECT_TRUE(loaded.empty());
        }
    }
}

TEST_F(CompressedSkinList, AListInAFormFileSwitchesSkinsBySkinIndex) {
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        auto* form = new TForm(Application());
        form->SetName("ListForm");
        TkxCompressedSkinList* list = makeList(form);
        // A name other than the default "kxSkin1" proves that the name came from the stream and
        // was not made anew with the item.
        list->Skins()->Items(1)->SetName("Blue");
        auto* data = new TkxSkinData(form);
        data->SetName("SkinData1");
        data->SetSkinList(list);
        data->SetSkinIndex(1);
        EXPECT_EQ(data->SkinName, "Skin B");

        TMemoryStream binary;
        String text;
        if (asText) text = ComponentToText(form);
        else WriteComponent(binary, form);
        // The source form goes before the copy is read, so the copy can rely only on what was
        // streamed.
        delete form;

        auto* copy = new TForm(Application());
        if (asText) {
            TextToComponent(text, copy);
        } else {
            // Writing left the stream at its end.
            binary.SetPosition(0);
            ReadComponent(binary, copy);
        }
        auto* list2 = dynamic_cast<TkxCompressedSkinList*>(copy->FindComponent("SkinList1"));
        auto* data2 = dynamic_cast<TkxSkinData*>(copy->FindComponent("SkinData1"));
        ASSERT_TRUE(list2 && data2);
        // The link must lead to the copy's own list, since the first list is already deleted.
        EXPECT_EQ(data2->SkinList(), list2);
        EXPECT_EQ(list2->Skins()->Items(1)->Name(), "Blue");
        // Applied once the links were resolved.
        EXPECT_EQ(data2->SkinIndex(), 1);
        EXPECT_FALSE(data2->Empty);
        EXPECT_EQ(data2->SkinName, "Skin B");
        data2->SetSkinIndex(0);
        EXPECT_EQ(data2->SkinName, "Skin A");
        // Finding the control shows that the skin's records were loaded and not just its name.
        EXPECT_GE(data2->GetControlIndex("button"), 0);
        delete copy;
    }
}

TEST_F(CompressedSkinList, TheDesignerNeitherAppliesSkinsNorKeepsFullPaths) {
    TComponent owner(nullptr);
    TkxCompressedSkinList* list = makeList(&owner);
    TkxSkinData d(nullptr);
    // Has to come before the list is linked, because outside the designer the link itself would
    // apply skin A.
    d.SetDesigning(true);
    d.SetSkinList(list);
    d.SetSkinIndex(1);
    EXPECT_EQ(d.SkinIndex(), 1);
    EXPECT_TRUE(d.Empty);

    // At run time an item's file names are only texts.
    String a = skinFile("Skin C");
    TkxSkinListItem* item = list->Skins()->Add();
    item->SetFileName(a);
    EXPECT_EQ(item->FileName(), a);
    EXPECT_TRUE(item->Skin()->GetEmpty());
    // In the designer the item is built from the file and keeps its name only.
    list->SetDesigning(true);
    item->SetFileName(a);
    EXPECT_EQ(item->FileName(), "Skin C.ini");
    EXPECT_FALSE(item->Skin()->GetEmpty());
    item->Skin()->SaveToCompressFile(dir / "c.skn");
    TkxSkinListItem* other = list->Skins()->Add();
    other->SetCompressedFileName(dir / "c.skn");
    EXPECT_EQ(other->CompressedFileName(), "c.skn");
    EXPECT_FALSE(other->Skin()->GetEmpty());
}

TEST_F(CompressedSkinList, AssigningTheItemsCopiesTheirSkinsAndFreeingTheListDropsTheLink) {
    TComponent owner(nullptr);
    TkxCompressedSkinList* list = makeList(&owner);
    TkxCompressedSkinList copy(nullptr);
    copy.SetSkins(list->Skins());
    ASSERT_EQ(copy.Skins()->Count(), 3);
    EXPECT_EQ(copy.Skins()->Items(2)->Description(), "nothing yet");
    TkxSkinData d(nullptr);
    d.SetSkinList(list);
    d.SetSkinIndex(1);
    // Deleting the list clears the link in d, but the skin already applied stays.
    delete list;
    EXPECT_EQ(d.SkinList(), nullptr);
    EXPECT_EQ(d.SkinName, "Skin B");
    // The copy stands on its own.
    d.SetSkinList(&copy);
    // The name changes from "Skin B" to "Skin A", which needs a real load from the copied item, as
    // the source list is gone.
    d.SetSkinIndex(0);
    EXPECT_EQ(d.SkinName, "Skin A");
}
