// Skinned buttons saved in a form file and read back.
#include "SkinTestSupport.h"
#include "platform/classes/Properties.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

class ButtonStreaming : public SkinFixture {};

// Searches the whole form text for a fragment, so a hit does not tell which object wrote it:
// "Spacing = 4" is set on both buttons.
bool Has(const String& text, const String& line) { return text.find(line) != String::npos; }

TEST_F(ButtonStreaming, ChangedValuesSurviveAFormFileAndDefaultsStayOut) {
    // Declared outside the block because the text must outlive the form it is written from.
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ButtonsForm");
        auto* skin = new TkxSkinData(form);
        skin->SetName("Skin");
        auto* ok = new TkxSkinButton(form);
        ok->SetName("Ok");
        ok->SetParent(form);
        ok->SetSkinData(skin);
        ok->SetSkinDataName("bigbutton");
        ok->SetSpacing(4);
        ok->SetMargin(2);
        ok->SetLayout(blGlyphTop);
        ok->SetNumGlyphs(2);
        // The smart pointer keeps the bitmap, so the button gets only a borrowed pointer here. At
        // 12 x 6 its last pixel is (11, 5), the one checked after reading back.
        auto glyph = CodedPicture(12, 6);
        ok->SetGlyph(glyph.get());
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        ok->SetRepeatInterval(250);
        ok->SetAlphaBlendValue(150);
        ok->SetCanFocused(false);
        auto* tool = new TkxSkinSpeedButton(form);
        tool->SetName("Tool");
        tool->SetParent(form);
        tool->SetSpacing(4);
        tool->SetFlat(true);
        tool->SetWidthWithCaption(60);
        tool->SetShowCaption(false);
        tool->SetGroupIndex(2);
        tool->SetHintTitle("Tip");
        text = ComponentToText(form);
        // Freeing the form takes the components it owns with it, so the values checked later can
        // only come from the text.
        delete form;
    }
    SCOPED_TRACE(text);
    // Enumerations and component links are written by name, strings in quotes, but the modal
    // result as a plain number: mrOk appears as 1.
    for (const char* line : {"Spacing = 4", "Margin = 2", "Layout = blGlyphTop", "NumGlyphs = 2", "ModalResult = 1",
                             "Default = True", "SkinData = Skin", "SkinDataName = 'bigbutton'", "Flat = True",
                             "ShowCaption = False", "WidthWithCaption = 60", "GroupIndex = 2", "HintTitle = 'Tip'",
                             "Glyph.Data"})
        EXPECT_TRUE(Has(text, line)) << line;
    // Declared defaults stay out; the base's values, declaring none, are all stored.
    for (const char* line : {"Cancel = ", "Margin = -1"}) EXPECT_FALSE(Has(text, line)) << line;
    EXPECT_TRUE(Has(text, "DrawDefault = True"));
    EXPECT_TRUE(Has(text, "UseSkinFont = True"));

    // The new form starts empty. Reading the text creates the children, which are then found by
    // the names given above.
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* ok = dynamic_cast<TkxSkinButton*>(back->FindComponent("Ok"));
    auto* tool = dynamic_cast<TkxSkinSpeedButton*>(back->FindComponent("Tool"));
    auto* skin = dynamic_cast<TkxSkinData*>(back->FindComponent("Skin"));
    // These are ASSERTs because the checks below dereference all three pointers.
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(ok->Parent(), back);
    // The link travels as the name "Skin" and must resolve to the new form's skin data object.
    EXPECT_EQ(ok->SkinData(), skin);
    EXPECT_EQ(ok->SkinDataName(), "bigbutton");
    EXPECT_EQ(ok->Spacing(), 4);
    EXPECT_EQ(ok->Margin(), 2);
    EXPECT_EQ(ok->Layout(), blGlyphTop);
    EXPECT_EQ(ok->NumGlyphs(), 2);
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    EXPECT_FALSE(ok->Cancel());
    EXPECT_EQ(ok->RepeatInterval(), 250);
    EXPECT_EQ(ok->AlphaBlendValue(), 150);
    EXPECT_FALSE(ok->CanFocused());
    ASSERT_EQ(ok->Glyph()->Width(), 12);
    ASSERT_EQ(ok->Glyph()->Height(), 6);
    EXPECT_EQ(static_cast<COLORREF>(ok->Glyph()->Canvas()->Pixels(11, 5)), CodedPixel(11, 5));
    EXPECT_EQ(tool->Spacing(), 4);
    // Margin was not set on this button and "Margin = -1" is not in the text, so the -1 must come
    // from the constructor.
    EXPECT_EQ(tool->Margin(), -1);
    EXPECT_TRUE(tool->Flat());
    EXPECT_FALSE(tool->ControlStyle().Contains(csOpaque)); // the flat button's setter ran
    EXPECT_FALSE(tool->ShowCaption());
    EXPECT_EQ(tool->WidthWithCaption(), 60);
    EXPECT_EQ(tool->GroupIndex(), 2);
    EXPECT_EQ(tool->HintTitle(), "Tip");
    EXPECT_EQ(tool->ImageIndex(), 0);
    // The skin data freed with the form leaves no link behind.
    delete skin;
    // The skin data goes first while the button is still alive. After the form is deleted this
    // pointer could not be read.
    EXPECT_EQ(ok->SkinData(), nullptr);
    delete back;
}

} // namespace
} // namespace kx::test
