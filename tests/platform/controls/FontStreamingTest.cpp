// A control's own font in a form file: what the class library stores of a
// font, and the parent's font left out.
#include "ControlsTestSupport.h"

#include "platform/classes/Filer.h"
#include "platform/classes/TextForm.h"
#include "platform/controls/StdCtrls.h"

namespace kx::test {
namespace {

// Writes a form with two labels, one with a font of its own and one that follows the form's, and
// reads it back once from text and once from the binary stream. Both encodings are made from the
// same form before it is deleted, so the stored text is checked in each pass, while the pass
// decides which encoding fills a fresh form. The labels are then found again by name, and their
// fonts and ParentFont flags are compared with what was set.
class FontStreaming : public ControlsFixture {};

bool Has(const String& text, const String& line) {
    return text.find(line) != String::npos;
}

TEST_F(FontStreaming, AnOwnFontSurvivesBinaryAndTextFormsAndAParentsFontIsNotStored) {
    for (bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text form" : "binary form");
        String text;
        TMemoryStream binary;
        {
            auto* form = new TForm(Application());
            form->SetName("FontForm");
            auto* own = new TLabel(form);
            own->SetName("Own");
            own->SetParent(form);
            own->Font()->SetName("Courier New");
            own->Font()->SetHeight(-15);
            own->Font()->SetStyle({fsBold, fsUnderline});
            own->Font()->SetColor(clRed);
            own->Font()->SetCharSet(238);
            own->Font()->SetPitch(fpFixed);
            auto* inherited = new TLabel(form);
            inherited->SetName("Inherited");
            inherited->SetParent(form);
            text = ComponentToText(form);
            WriteComponent(binary, form);
            delete form;
        }
        SCOPED_TRACE(text);
        for (const char* line :
             {"Font.Name = 'Courier New'", "Font.Height = -15", "Font.Style = [fsBold, fsUnderline]",
              "Font.Color = 255", "Font.Charset = 238", "Font.Pitch = fpFixed"})
            EXPECT_TRUE(Has(text, line)) << line;
        // The orientation keeps its default and the size is the height's;
        // the second label takes its parent's font and stores none.
        EXPECT_FALSE(Has(text, "Orientation"));
        EXPECT_FALSE(Has(text, "Font.Size"));
        // The search for a stored font runs from here to the end of the text, so it relies on the
        // label without a font being written after the other one.
        const size_t second = text.find("object Inherited");
        ASSERT_NE(second, String::npos);
        EXPECT_EQ(text.find("Font.", second), String::npos);

        auto* back = new TForm(Application());
        if (asText) {
            TextToComponent(text, back);
        } else {
            // Writing leaves the stream at its end; without the rewind there would be nothing to
            // read.
            binary.SetPosition(0);
            ReadComponent(binary, back);
        }
        auto* own = dynamic_cast<TLabel*>(back->FindComponent("Own"));
        auto* inherited = dynamic_cast<TLabel*>(back->FindComponent("Inherited"));
        ASSERT_TRUE(own && inherited);
        EXPECT_EQ(own->Font()->Name(), "Courier New");
        EXPECT_EQ(own->Font()->Height(), -15);
        EXPECT_EQ(own->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
        EXPECT_EQ(own->Font()->Color(), clRed);
        EXPECT_EQ(own->Font()->CharSet(), 238);
        EXPECT_EQ(own->Font()->Pitch(), fpFixed);
        // ParentFont was not set by hand on either label: changing the font cleared it on the
        // first, and reading must give the same result.
        EXPECT_FALSE(own->ParentFont());
        EXPECT_TRUE(inherited->ParentFont());
        delete back;
    }
}

} // namespace
} // namespace kx::test
