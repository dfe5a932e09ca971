// The colour controls and the colour dialog in form files: what is stored,
// what comes back, and counts from a damaged file held to the colour tables.
#include "controls/SkinTestSupport.h"

#include "boxcontrols/kxColorCtrls.h"
#include "boxcontrols/kxColorCtrlsDialog.h"
#include "platform/classes/TextForm.h"

namespace kx::test {
namespace {

class ColorStreaming : public SkinFixture {};

TEST_F(ColorStreaming, GridsSwatchAndDialogComeBackFromAFormFile) {
    // Declared outside the block so that only the text survives it. The first form is deleted
    // before anything is read back, so what the second form holds can have come from nowhere else.
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ColoursForm");
        auto* sd = new TkxSkinData(form);
        sd->SetName("Skin");
        auto* g = new TkxSkinColorGrid(form);
        g->SetName("Basic");
        g->SetParent(form);
        g->SetColCount(16);
        g->SetRowCount(3);
        g->SetColorValue(RGB(0xFF, 0x80, 0x40));
        auto* c = new TkxSkinCustomColorGrid(form);
        c->SetName("Custom");
        c->SetParent(form);
        c->SetColCount(3);
        c->SetRowCount(4);
        auto* v = new TkxColorViewer(form);
        v->SetName("Swatch");
        v->SetParent(form);
        v->SetColorValue(RGB(1, 2, 3));
        auto* d = new TkxSkinColorDialog(form);
        d->SetName("Picker");
        d->SetColor(RGB(4, 5, 6));
        d->SetCaption("Pick one");
        // The link is written as the name of the other component, "CtrlSkinData = Skin", which is
        // why the skin data is given a name above.
        d->SetCtrlSkinData(sd);
        d->SetAlphaBlendValue(150);
        // The font is an object inside the dialog, so its height is stored under a dotted path,
        // DefaultButtonFont.Height.
        d->DefaultButtonFont()->SetHeight(17);
        text = ComponentToText(form);
        delete form;
    }
    SCOPED_TRACE(text);
    // No declared defaults: the values equal to the start stand in the file too.
    for (const char* line : {"ColCount = 16", "RowCount = 3", "Caption = 'Pick one'", "CtrlSkinData = Skin",
                             "AlphaBlendValue = 150", "UseSkinFont = True", "GroupBoxTransparentMode = False",
                             "DefaultButtonFont.Height = 17"})
        EXPECT_NE(text.find(line), String::npos) << line;
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* g = dynamic_cast<TkxSkinColorGrid*>(back->FindComponent("Basic"));
    auto* c = dynamic_cast<TkxSkinCustomColorGrid*>(back->FindComponent("Custom"));
    auto* v = dynamic_cast<TkxColorViewer*>(back->FindComponent("Swatch"));
    auto* d = dynamic_cast<TkxSkinColorDialog*>(back->FindComponent("Picker"));
    // A cast gives null for a component that is missing or came back as another class. Stopping
    // here keeps the checks below from going through a null pointer.
    ASSERT_TRUE(g && c && v && d);
    EXPECT_EQ(g->ColCount(), 16);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->ColorValue(), TColor(RGB(0xFF, 0x80, 0x40)));
    EXPECT_EQ(c->ColCount(), 3);
    EXPECT_EQ(c->RowCount(), 4);
    EXPECT_EQ(v->ColorValue(), TColor(RGB(1, 2, 3)));
    EXPECT_EQ(d->Color(), TColor(RGB(4, 5, 6)));
    EXPECT_EQ(d->Caption(), "Pick one");
    // The stored name has to lead to the skin data of the new form, since the one linked before
    // saving went with the old form.
    EXPECT_EQ(d->CtrlSkinData(), back->FindComponent("Skin"));
    EXPECT_EQ(d->AlphaBlendValue(), 150);
    EXPECT_EQ(d->DefaultButtonFont()->Height(), 17);
    // The linked skin data freed: the dialog lets go of it.
    delete back->FindComponent("Skin");
    // The dialog outlives the skin data here, so a link left in place would point at freed memory.
    EXPECT_EQ(d->CtrlSkinData(), nullptr);
    delete back;
}

TEST_F(ColorStreaming, CountsFromADamagedFileStayWithinTheColours) {
    const String text = "object F: TForm\n"
                        "  object Basic: TkxSkinColorGrid\n"
                        "    ColCount = 100\n"
                        "    RowCount = 0\n"
                        "  end\n"
                        "  object Custom: TkxSkinCustomColorGrid\n"
                        "    ColCount = 5\n"
                        "    RowCount = 9\n"
                        "  end\n"
                        "end\n";
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* g = dynamic_cast<TkxSkinColorGrid*>(back->FindComponent("Basic"));
    auto* c = dynamic_cast<TkxSkinCustomColorGrid*>(back->FindComponent("Custom"));
    ASSERT_TRUE(g && c);
    // The hundred columns are cut to 48, as many cells as the 16 by 3 grid of the test above, and
    // a row count of zero is raised to one.
    EXPECT_EQ(g->ColCount(), 48);
    EXPECT_EQ(g->RowCount(), 1);
    // Five columns by nine rows would ask for 45 cells. The nine rows stand and the columns give
    // way, down to one.
    EXPECT_EQ(c->RowCount(), 9);
    EXPECT_EQ(c->ColCount(), 1);
    delete back;
}

} // namespace
} // namespace kx::test
