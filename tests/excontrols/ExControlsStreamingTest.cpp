// The extended controls saved in a form file and read back.
#include "controls/SkinTestSupport.h"

#include "excontrols/SkinExCtrls.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

class ExControlsStreaming : public SkinFixture {};

// This is a plain substring search, so a short needle can also match inside a longer line: "Value
// = 30" would be found in "MaxValue = 30" too. The test below avoids that by giving the maximum
// another value, 40.
bool Has(const String& text, const String& line) { return text.find(line) != String::npos; }

// The form becomes both owner and parent, and the name given here is the key by which
// FindComponent looks for the control in the second form.
template <class C>
C* Add(TForm* f, const char* Name) {
    auto* c = new C(f);
    c->SetName(Name);
    c->SetParent(f);
    return c;
}

TEST_F(ExControlsStreaming, ChangedValuesSurviveAFormFileAndDeclaredDefaultsStayOut) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ExForm");
        auto* knob = Add<TkxSkinFrameRegulator>(form, "Knob");
        knob->SetDefaultKind(rkVertical);
        knob->SetMaxValue(40);
        knob->SetValue(30);
        Add<TkxSkinSwitch>(form, "Toggle")->SetState(swOn);
        auto* bits = Add<TkxSkinBitLabel>(form, "Bits");
        bits->SetFixLength(4);
        auto* shadow = Add<TkxSkinShadowLabel>(form, "Shadow");
        shadow->SetShadowSize(3);
        shadow->SetAutoSize(false);
        auto* link = Add<TkxSkinLinkLabel>(form, "Link");
        link->SetURL("https://example.com/");
        link->SetGlowEffect(true);
        Add<TkxSkinDivider>(form, "Line")->SetDividerType(kxdtHorizontalLine);
        Add<TkxSkinButtonEx>(form, "Big")->SetTitle("Heading");
        Add<TkxSkinAnimateGauge>(form, "Busy")->SetAnimationPause(500);
        auto* pen = Add<TkxSkinPenWidthButton>(form, "Pen");
        // Index 3 lies before the item deleted below, so the deletion does not shift the
        // selection.
        pen->SetItemIndex(3);
        pen->GraphicItems()->GetItem(0)->SetCaption("hairline");
        // Index 11 is the last of the 12 items the constructor builds. Removing it leaves 11, a
        // count no freshly built button has, so the check after reading can tell stored items from
        // built ones.
        pen->GraphicItems()->Delete(11);
        // The text is taken while the form still exists and outlives this block, so the second
        // form can get the values only from the text.
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    // GlowEffect and MaxValue are not looked for here; GlowEffect is checked only on the control
    // read back.
    for (const char* line : {"DefaultKind = rkVertical", "Value = 30", "State = swOn", "FixLength = 4",
                             "ShadowSize = 3", "AutoSize = False", "URL = 'https://example.com/'",
                             "DividerType = kxdtHorizontalLine", "Title = 'Heading'", "AnimationPause = 500",
                             "ItemIndex = 3", "hairline"})
        EXPECT_TRUE(Has(text, line)) << line;
    // The label rules' declared defaults stay out.
    for (const char* line : {"WordWrap = ", "ShowAccelChar = ", "Layout = "}) EXPECT_FALSE(Has(text, line)) << line;

    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* knob = dynamic_cast<TkxSkinFrameRegulator*>(back->FindComponent("Knob"));
    auto* toggle = dynamic_cast<TkxSkinSwitch*>(back->FindComponent("Toggle"));
    auto* bits = dynamic_cast<TkxSkinBitLabel*>(back->FindComponent("Bits"));
    auto* shadow = dynamic_cast<TkxSkinShadowLabel*>(back->FindComponent("Shadow"));
    auto* link = dynamic_cast<TkxSkinLinkLabel*>(back->FindComponent("Link"));
    auto* line = dynamic_cast<TkxSkinDivider*>(back->FindComponent("Line"));
    auto* big = dynamic_cast<TkxSkinButtonEx*>(back->FindComponent("Big"));
    auto* busy = dynamic_cast<TkxSkinAnimateGauge*>(back->FindComponent("Busy"));
    auto* pen = dynamic_cast<TkxSkinPenWidthButton*>(back->FindComponent("Pen"));
    // A null pointer means either that the name was not found or that the control has another
    // class. The test must stop here, since the checks below dereference all nine pointers.
    ASSERT_TRUE(knob && toggle && bits && shadow && link && line && big && busy && pen);
    EXPECT_EQ(knob->DefaultKind(), rkVertical);
    // Kind was not assigned above, so it has to follow from the stored DefaultKind.
    EXPECT_EQ(knob->Kind, rkVertical);
    EXPECT_EQ(knob->Value(), 30);
    EXPECT_EQ(toggle->State(), swOn);
    EXPECT_EQ(bits->FixLength(), 4);
    EXPECT_EQ(shadow->ShadowSize(), 3);
    EXPECT_FALSE(shadow->AutoSize());
    EXPECT_EQ(link->URL(), "https://example.com/");
    EXPECT_TRUE(link->GlowEffect());
    EXPECT_EQ(line->DividerType(), kxdtHorizontalLine);
    EXPECT_EQ(big->Title(), "Heading");
    EXPECT_EQ(busy->AnimationPause(), 500);
    EXPECT_EQ(pen->ItemIndex(), 3);
    // The stored items replace those the constructor built.
    ASSERT_EQ(pen->GraphicItems()->Count(), 11);
    EXPECT_EQ(pen->GraphicItems()->GetItem(0)->Caption(), "hairline");
}

} // namespace
} // namespace kx::test
