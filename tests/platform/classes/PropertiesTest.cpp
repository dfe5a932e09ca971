/*
 * Checks access to published properties by name: class lookup, the property tables, conversion of
 * values to and from text, and the binding of links and events. The tests drive TTestWidget and
 * its relatives through free functions such as SetPropValue, then compare the object's own getters
 * or the text read back. The fixture registers the classes before each test, because lookups by
 * class name depend on it. Objects are built inside each test, while the log that setters and
 * destructors write to outlives them and has to be emptied.
 */
#include <gtest/gtest.h>

#include "TestClasses.h"

namespace kx::test {

namespace other {
// Same class name as the test widget, another C++ type.
class TTestWidget : public TComponent {
public:
    using TComponent::TComponent;
};
} // namespace other

namespace {

class PropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        Log().clear();
    }
    // Runs after the test body's local objects are gone, so the "free" entries logged by their
    // destructors are removed too.
    void TearDown() override { Log().clear(); }
};

TEST_F(PropertiesTest, RegistryConstructsARegisteredClassByName) {
    TTestForm form;
    // The lookup ignores case, while ClassName returns the declared spelling.
    TClass cls = FindClass("ttestbutton");
    ASSERT_EQ(cls, ClassOf<TTestButton>());
    EXPECT_EQ(cls->ClassName(), "TTestButton");
    // The form becomes the owner and frees the button in its destructor, so the test must not
    // delete it.
    TPersistent* made = cls->Create(&form);
    auto* button = dynamic_cast<TTestButton*>(made);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Owner(), &form);
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    try {
        FindClass("TNoSuchClass");
        FAIL();
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNoSuchClass not found");
    }
    EXPECT_NO_THROW(RegisterClass<TTestButton>()); // again: nothing happens
    try {
        // The name already belongs to another C++ type, which is an error, unlike the repeated
        // registration of the same type above.
        RegisterClass<other::TTestWidget>();
        FAIL();
    } catch (const EFilerError& e) {
        EXPECT_EQ(e.Message(), "A class named TTestWidget already exists");
    }
    // ClassOf still gives a reference for the type whose registration was refused, but creating an
    // object through it throws.
    EXPECT_THROW(ClassOf<other::TTestWidget>()->Create(nullptr), EInvalidOperation);
}

TEST_F(PropertiesTest, ClassReferencesFollowTheCppHierarchy) {
    std::vector<String> chain;
    for (TClass c = ClassOf<TTestButton>(); c; c = c->ClassParent()) chain.push_back(c->ClassName());
    EXPECT_EQ(chain, (std::vector<String>{"TTestButton", "TTestWidget", "TComponent", "TPersistent", "TObject"}));
    EXPECT_TRUE(ClassOf<TTestButton>()->InheritsFrom(ClassOf<TComponent>()));
    EXPECT_FALSE(ClassOf<TComponent>()->InheritsFrom(ClassOf<TTestButton>()));
    TTestButton b(nullptr);
    EXPECT_EQ(ClassOf(&b), ClassOf<TTestButton>());
}

TEST_F(PropertiesTest, TablesChainToTheParentClass) {
    TTestButton b(nullptr);
    std::vector<String> names;
    for (const TPropInfo* p : GetPropList(&b)) names.push_back(p->Name);
    // TTestButton publishes nothing itself. The list starts with the two TComponent properties and
    // goes on with the 13 of TTestWidget in the order of its table, so a new widget property must
    // be added here as well.
    EXPECT_EQ(names, (std::vector<String>{"Name", "Tag", "Caption", "Width", "Align", "Anchors", "Visible", "Ratio",
                                          "Scale", "Hotkey", "Big", "Font", "Items", "Buddy", "OnClick"}));
    // Compares pointers: the button has no copy of the entry but shares the one in the widget's
    // table.
    EXPECT_EQ(GetPropInfo(&b, "CAPTION"), GetPropInfo(ClassOf<TTestWidget>(), "Caption"));
    EXPECT_FALSE(IsPublishedProp(&b, "Nope"));
}

TEST_F(PropertiesTest, KindsFollowTheAccessorTypes) {
    // Kind is finer than TypeKind. A bool is pkBoolean but counts as tkEnumeration, and the font,
    // the buddy and the items have three kinds that all map to tkClass.
    struct Case {
        const char* Name;
        TPropKind Kind;
        TTypeKind TypeKind;
    } cases[] = {{"Tag", pkInt64, tkInt64},          {"Width", pkInteger, tkInteger},
                 {"Align", pkEnumeration, tkEnumeration}, {"Anchors", pkSet, tkSet},
                 {"Visible", pkBoolean, tkEnumeration}, {"Ratio", pkFloat, tkFloat},
                 {"Hotkey", pkChar, tkChar},         {"Caption", pkString, tkUString},
                 {"Font", pkClass, tkClass},         {"Buddy", pkComponent, tkClass},
                 {"Items", pkCollection, tkClass},   {"OnClick", pkEvent, tkMethod}};
    TTestWidget w(nullptr);
    for (auto& c : cases) {
        const TPropInfo* p = GetPropInfo(&w, c.Name);
        ASSERT_NE(p, nullptr) << c.Name;
        EXPECT_EQ(p->Kind, c.Kind) << c.Name;
        EXPECT_EQ(p->TypeKind(), c.TypeKind) << c.Name;
    }
    EXPECT_TRUE(GetPropInfo(&w, "Scale")->IsSingle);
    EXPECT_EQ(GetPropInfo(&w, "Font")->PropClass(), ClassOf<TTestFont>());
}

TEST_F(PropertiesTest, ValuesSetAndReadByNameAsText) {
    // Expected is the normalized text, not the input: "$10" is hexadecimal and reads back as 16,
    // the ordinal "1" becomes taTop, and set members come back in enum order, so akTop (1)
    // precedes akRight (2). Each case gets a new widget, so no value carries over.
    struct Case {
        const char* Name;
        const char* Text;
        const char* Expected;
    } cases[] = {{"caption", "Hello", "Hello"},
                 {"Width", "-5", "-5"},
                 {"Width", "$10", "16"},
                 {"Tag", "-9000000000", "-9000000000"},
                 {"Align", "taClient", "taClient"},
                 {"align", "TABOTTOM", "taBottom"},
                 {"Align", "1", "taTop"},
                 {"Anchors", "[akRight, akTop]", "[akTop,akRight]"},
                 {"Anchors", "[]", "[]"},
                 {"Visible", "false", "False"},
                 {"Ratio", "0.25", "0.25"},
                 {"Scale", "1.5", "1.5"},
                 {"Hotkey", "z", "z"},
                 {"Big", "1099511627776", "1099511627776"}};
    for (auto& c : cases) {
        TTestWidget w(nullptr);
        SetPropValue(&w, c.Name, c.Text);
        EXPECT_EQ(GetPropValue(&w, c.Name), c.Expected) << c.Name << " = " << c.Text;
    }
    TTestWidget w(nullptr);
    SetOrdProp(&w, "Width", 99);
    EXPECT_EQ(w.Width(), 99);
    SetEnumProp(&w, "Align", "taTop");
    EXPECT_EQ(w.Align(), taTop);
    // A single member is accepted without brackets; the true argument below asks for brackets in
    // the result.
    SetSetProp(&w, "Anchors", "akBottom");
    EXPECT_EQ(w.Anchors(), TTestAnchors{akBottom});
    EXPECT_EQ(GetSetProp(&w, "Anchors", true), "[akBottom]");
    SetStrProp(&w, "Caption", "c");
    SetFloatProp(&w, "Ratio", 2.5);
    EXPECT_EQ(GetStrProp(&w, "caption"), "c");
    EXPECT_EQ(GetFloatProp(&w, "Ratio"), 2.5);
    EXPECT_EQ(GetObjectProp(&w, "Font"), w.Font());
}

TEST_F(PropertiesTest, BadValuesAndNamesAreRefused) {
    // The last three Hotkey texts are an overlong UTF-8 form, an encoded surrogate, and a valid
    // character far too large for a char. "9" lies past the last TTestAlign ordinal, 3, and
    // "99999999999" does not fit an Integer.
    struct Case {
        const char* Name;
        const char* Text;
    } cases[] = {{"Align", "taMiddle"},  {"Align", "9"},         {"Width", "12x"},      {"Width", ""},
                 {"Width", "99999999999"}, {"Anchors", "[akNowhere]"}, {"Anchors", "[akTop"}, {"Visible", "maybe"},
                 {"Hotkey", "ab"},        {"Ratio", "one"},        {"Buddy", "Missing"},  {"Font", "x"},
                 {"Hotkey", "\xC0\xAF"}, {"Hotkey", "\xED\xA0\x80"}, {"Hotkey", "\xF0\x9F\x98\x80"}};
    for (auto& c : cases) {
        TTestWidget w(nullptr);
        EXPECT_THROW(SetPropValue(&w, c.Name, c.Text), EPropertyError) << c.Name << " = " << c.Text;
        // A refused value must leave the object as constructed, whichever property the case was
        // aimed at.
        EXPECT_EQ(w.Width(), 64);
        EXPECT_EQ(w.Align(), taNone);
    }
    TTestWidget w(nullptr);
    try {
        GetPropValue(&w, "Nope");
        FAIL();
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), "Property Nope does not exist");
    }
    EXPECT_THROW(SetOrdProp(&w, "Caption", 1), EPropertyError);
    EXPECT_THROW(SetOrdProp(&w, "Align", 4), EPropertyError);
    // Four anchors use bits 0 to 3, so the largest valid set is 15 and 16 sets a bit without a
    // member.
    EXPECT_THROW(SetOrdProp(&w, "Anchors", 16), EPropertyError);
    TTestFont font;
    // Buddy takes a TComponent, and TTestFont descends only from TPersistent.
    EXPECT_THROW(SetObjectProp(&w, "Buddy", &font), EPropertyError);
}

TEST_F(PropertiesTest, EnumerationNames) {
    const TEnumInfo* info = GetPropInfo(ClassOf<TTestWidget>(), "Align")->EnumInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TypeName(), "TTestAlign");
    EXPECT_EQ(info->Count(), 4);
    EXPECT_EQ(GetEnumName(*info, 3), "taClient");
    // An ordinal past the end gives an empty name instead of an exception; an unknown name
    // likewise gives -1 below.
    EXPECT_EQ(GetEnumName(*info, 4), "");
    EXPECT_EQ(GetEnumValue(*info, "TABOTTOM"), 2);
    EXPECT_EQ(GetEnumValue(*info, "taMiddle"), -1);
    EXPECT_EQ(GetPropInfo(ClassOf<TTestWidget>(), "Anchors")->EnumInfo()->Name(2), "akRight");
    EXPECT_EQ(BooleanEnumInfo().Name(1), "True");
}

TEST_F(PropertiesTest, DefaultsAndStoredPredicates) {
    TTestWidget w(nullptr);
    const TPropInfo* width = GetPropInfo(&w, "Width");
    EXPECT_TRUE(width->HasDefault);
    EXPECT_EQ(width->Default, 64);
    // Width still equals its default of 64 here, so the result comes from the IsWidthStored
    // predicate and not from a comparison with the default. That predicate turns false at 13.
    EXPECT_TRUE(IsStoredProp(&w, width));
    w.SetWidth(13);
    EXPECT_FALSE(IsStoredProp(&w, width));
    EXPECT_EQ(GetPropInfo(&w, "Anchors")->Default, static_cast<Int64>(TTestAnchors{akLeft, akTop}.Bits()));
    EXPECT_FALSE(GetPropInfo(&w, "Caption")->HasDefault);
    EXPECT_FALSE(IsStoredProp(&w, GetPropInfo(&w, "Name")));
}

TEST_F(PropertiesTest, SettersRunForLinksFoundByName) {
    TTestForm form;
    auto* a = new TTestWidget(&form);
    a->SetName("A");
    auto* b = new TTestWidget(&form);
    b->SetName("B");
    SetPropValue(a, "Buddy", "b");
    EXPECT_EQ(a->Buddy(), b);
    // Exactly one entry: the link was set through SetBuddy, and setting it ran the setter once.
    EXPECT_EQ(Log(), std::vector<String>{"set A.Buddy"});
    EXPECT_EQ(GetPropValue(a, "Buddy"), "B");
    SetPropValue(a, "Buddy", "");
    EXPECT_EQ(a->Buddy(), nullptr);
}

TEST_F(PropertiesTest, EventsBindToPublishedMethodsOfTheRoot) {
    TTestForm form;
    auto* w = new TTestWidget(&form);
    SetMethodProp(w, "OnClick", &form, "widgetclick");
    ASSERT_TRUE(IsEventAssigned(w, "OnClick"));
    w->OnClick(w);
    EXPECT_EQ(form.Clicks, 1);
    EXPECT_EQ(form.LastSender, w);
    // Reading gives the published spelling, although the handler was bound as "widgetclick".
    EXPECT_EQ(GetMethodProp(w, "OnClick"), "WidgetClick");
    EXPECT_EQ(GetPropValue(w, "OnClick"), "WidgetClick");
    EXPECT_FALSE(MethodAddress(&form, "Nothing").has_value());
    EXPECT_THROW(SetMethodProp(w, "OnClick", &form, "Nothing"), EPropertyError);
    SetPropValue(w, "OnClick", "");
    EXPECT_FALSE(IsEventAssigned(w, "OnClick"));
    EXPECT_EQ(GetMethodProp(w, "OnClick"), "");
}

} // namespace
} // namespace kx::test
