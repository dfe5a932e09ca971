// The colour picker buttons as a user meets them: the drop-down they build,
// the swatch shown selected when it opens, a swatch picked with the mouse,
// and "More colors..." running the colour dialog modally.
#include "controls/RangeTestSupport.h"

#include <functional>
#include <vector>

#include "excontrols/kxColorCtrls.h"
#include "platform/classes/TextForm.h"
#include "skindata/SkinDataResStr.h"
#include "support/ModalRun.h"

namespace kx::test {
namespace {

// The palettes as listed for the buttons, item k + 1 at index k.
const std::vector<COLORREF> kForty = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 53),    RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};
// The text button's list. Its 16 colours give item indices 1 to 16 under an Automatic row, so
// "More colors..." lands at 17 there, not at 41 as with the forty.
const std::vector<COLORREF> kSixteen = {
    RGB(0, 0, 0),     RGB(128, 128, 128), RGB(128, 0, 0),     RGB(128, 128, 0), RGB(0, 128, 0),   RGB(0, 0, 128),
    RGB(0, 128, 128), RGB(128, 0, 128),   RGB(255, 255, 255), RGB(192, 192, 192), RGB(255, 0, 0), RGB(255, 255, 0),
    RGB(0, 255, 0),   RGB(0, 255, 255),   RGB(0, 0, 255),     RGB(255, 0, 255),
};

TkxSkinColorButtonCore* MakeColor(TComponent* o) { return new TkxSkinColorButton(o); }
// Unlike the other two buttons, this one has an empty drop-down after construction, so it is built
// here to let the table tests treat all kinds alike.
TkxSkinColorButtonCore* MakeText(TComponent* o) {
    auto* b = new TkxSkinTextColorButton(o);
    b->InitColors();
    return b;
}

// Shares one button position, one change counter and the mouse helpers between the tests. Item
// indices passed to the helpers count the Automatic row as 0 when it is shown, so colour k of a
// palette is item k.
class ColorButtons : public RangeFixture {
protected:
    // Keeps the concrete type, so a caller can use members that the common base may lack. The
    // handler also counts colours set from code, which is why tests that set a starting colour
    // zero the counter afterwards.
    template <class B>
    B* Put(B* b) {
        b->OnChangeColor = [this](TObject*) { ++Changes; };
        return Place(b, 10, 10, 40, 24);
    }
    // Pressing the button opens its drop-down.
    static TkxSkinImagesMenuPopupWindow* Open(TkxSkinColorButtonCore* b) {
        // The queue is drained before the window is read. The result is null when the click opened
        // nothing, which is what an unbuilt text button gives.
        ClickAt(b, 12, 12);
        PumpUntilIdle();
        return b->ColorMenu()->PopupWindow();
    }
    static void ClickItem(TkxSkinImagesMenuPopupWindow* w, Integer Index) {
        const TRect r = w->GetItemRect(Index);
        // The item rectangle is relative to the popup, while the mouse helpers take screen
        // positions, so the centre is converted first.
        const TPoint p = w->ClientToScreen(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        Move(p.X, p.Y);
        Press();
        Release();
        PumpUntilIdle();
    }
    // The pixels of the button's face in C.
    static Integer CountOnFace(TControl* b, COLORREF C) {
        // One snapshot serves the whole scan, so all pixels come from the same moment. The offsets
        // add only the form's origin and the control's own position, so this works for a control
        // placed directly on the form. Only exact colour matches count; a blended edge pixel does
        // not.
        const TSnapshot s = SnapshotScreen();
        Integer n = 0;
        for (Integer y = 0; y < b->Height(); ++y)
            for (Integer x = 0; x < b->Width(); ++x) n += s.ColorAt(kFormX + b->Left() + x, kFormY + b->Top() + y) == C;
        return n;
    }
    // The temporary dialog is owned by the button, so it is found among the button's components.
    // Null means that none exists at the moment, either because it was not yet created or because
    // it was already freed.
    static TkxSkinColorDialog* OwnDialog(TComponent* b) {
        for (Integer i = 0; i < b->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TkxSkinColorDialog*>(b->Components(i))) return d;
        return nullptr;
    }
    static void TypeInto(TControl* E, const char* Text) {
        const TPoint p = E->ClientToScreen(Point(E->Width() / 2, E->Height() / 2));
        Click(p.X, p.Y, ibLeft);
        // Selecting the old text makes the typed digits replace it; otherwise "200" would be
        // inserted into the number already there.
        if (auto* e = dynamic_cast<TCustomEdit*>(E)) e->SelectAll();
        Type(Text);
    }
    static void ClickMiddle(TControl* C) {
        const TPoint p = C->ClientToScreen(Point(C->Width() / 2, C->Height() / 2));
        Click(p.X, p.Y, ibLeft);
    }
    int Changes = 0;
};

TEST_F(ColorButtons, EachButtonBuildsItsPaletteWithAutomaticAndMoreRows) {
    struct Case {
        const char* Name;
        // A std::function holds both the plain makers and the lambda, and their common return type
        // lets one loop check all three kinds.
        std::function<TkxSkinColorButtonCore*(TComponent*)> Make;
        const std::vector<COLORREF>* Palette;
    } cases[] = {{"colour", MakeColor, &kForty},
                 {"brush", [](TComponent* o) -> TkxSkinColorButtonCore* { return new TkxSkinBrushColorButton(o); },
                  &kForty},
                 {"text", MakeText, &kSixteen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinColorButtonCore* b = c.Make(Form);
        const Integer n = static_cast<Integer>(c.Palette->size());
        TkxImagesMenuItems* items = b->ColorMenu()->ImagesItems();
        // The two extra rows are Automatic at index 0 and "More colors..." at n + 1. Forty colours
        // make 42 items, with More at 41. The check is fatal because the lines below index up to n
        // + 1.
        ASSERT_EQ(items->Count(), n + 2);
        EXPECT_EQ(b->SkinImagesMenu(), b->ColorMenu());
        EXPECT_EQ(b->ColorMenu()->ColumnsCount(), 8);
        EXPECT_EQ(b->ColorMenu()->Images(), b->ColorImages());
        TkxImagesMenuItem* autoItem = items->GetItem(0);
        EXPECT_TRUE(autoItem->Button());
        EXPECT_EQ(autoItem->Caption(), "Automatic");
        EXPECT_EQ(autoItem->ImageIndex(), 0);
        TkxImagesMenuItem* more = items->GetItem(n + 1);
        EXPECT_TRUE(more->Button());
        EXPECT_EQ(more->Caption(), "More colors...");
        EXPECT_EQ(more->ImageIndex(), -1);
        // One image fewer than items: the Automatic row uses image 0, swatch k uses image k, and
        // the More row has -1, no image.
        ASSERT_EQ(b->ColorImages()->Count(), n + 1);
        EXPECT_EQ(b->ColorImages()->Width(), 12);
        EXPECT_EQ(b->ColorImages()->Height(), 12);
        TBitmap swatch;
        for (Integer k = 1; k <= n; ++k) {
            TkxImagesMenuItem* it = items->GetItem(k);
            EXPECT_EQ(ColorToRGB(it->FColor), (*c.Palette)[k - 1]) << k;
            EXPECT_EQ(it->ImageIndex(), k);
            EXPECT_FALSE(it->Button());
            EXPECT_TRUE(it->Caption().empty());
            ASSERT_TRUE(b->ColorImages()->GetBitmap(k, &swatch));
            // Opposite corners of the 12 by 12 image show that the colour reaches the edges, with
            // no frame around it.
            EXPECT_EQ(swatch.Canvas()->Pixels(0, 0), (*c.Palette)[k - 1]) << k;
            EXPECT_EQ(swatch.Canvas()->Pixels(11, 11), (*c.Palette)[k - 1]) << k;
        }
        delete b;
    }
}

TEST_F(ColorButtons, WithoutAutomaticRowPaletteItemKStillShowsImageK) {
    auto* b = new TkxSkinColorButton(Form);
    b->SetAutoColor(RGB(9, 9, 9));
    b->SetShowAutoColor(false);
    TkxImagesMenuItems* items = b->ColorMenu()->ImagesItems();
    // 40 colours and the More row. The image list keeps 41 entries, because image 0 stays in place
    // even when no row uses it.
    ASSERT_EQ(items->Count(), 41);
    ASSERT_EQ(b->ColorImages()->Count(), 41);
    TBitmap swatch;
    ASSERT_TRUE(b->ColorImages()->GetBitmap(0, &swatch));
    // With the row hidden, image 0 is black rather than the AutoColor of 9, 9, 9 set before the
    // rebuild.
    EXPECT_EQ(swatch.Canvas()->Pixels(5, 5), RGB(0, 0, 0));
    for (Integer k = 1; k <= 40; ++k) {
        // Hiding the row moves the items down by one but not the images: the first colour is item
        // 0 and still shows image 1.
        EXPECT_EQ(items->GetItem(k - 1)->ImageIndex(), k);
        ASSERT_TRUE(b->ColorImages()->GetBitmap(k, &swatch));
        EXPECT_EQ(swatch.Canvas()->Pixels(5, 5), kForty[k - 1]) << k;
    }
    b->SetShowMoreColor(false);
    EXPECT_EQ(items->Count(), 40);
    // The Automatic swatch is its colour at the rebuild, not later.
    b->SetShowAutoColor(true);
    // Setting AutoColor does not rebuild the drop-down, whereas the two show switches of this
    // button do. The row therefore keeps the 9, 9, 9 it took when it was shown again.
    b->SetAutoColor(RGB(200, 100, 50));
    EXPECT_EQ(ColorToRGB(items->GetItem(0)->FColor), RGB(9, 9, 9));
    ASSERT_TRUE(b->ColorImages()->GetBitmap(0, &swatch));
    EXPECT_EQ(swatch.Canvas()->Pixels(5, 5), RGB(9, 9, 9));
}

TEST_F(ColorButtons, OpeningSelectsTheFirstSwatchOfTheSameRGB) {
    struct Case {
        const char* Name;
        std::function<TkxSkinColorButtonCore*(TComponent*)> Make;
        bool Auto, More;
        TColor Auto_, Value;
        // The expected item index, or -1 for no selection. Black matches both Automatic (0) and
        // swatch 1, and the first wins; with Automatic at 1, 2, 3 the match moves to 1. A colour
        // outside the palette selects the More row if there is one: 41 with forty colours and
        // Automatic, 16 for the text button without Automatic, whose swatches are 0 to 15.
        Integer Selected;
    } cases[] = {
        {"black is the Automatic row", MakeColor, true, true, 0, RGB(0, 0, 0), 0},
        {"black without Automatic", MakeColor, false, true, 0, RGB(0, 0, 0), 0},
        {"another Automatic colour", MakeColor, true, true, RGB(1, 2, 3), RGB(0, 0, 0), 1},
        {"last swatch without More", MakeColor, true, false, 0, RGB(255, 255, 255), 40},
        {"last text swatch without More", MakeText, true, false, 0, RGB(255, 0, 255), 16},
        {"outside with More", MakeColor, true, true, 0, RGB(1, 2, 3), 41},
        {"outside without More", MakeColor, true, false, 0, RGB(1, 2, 3), -1},
        {"outside on the text button", MakeText, false, true, 0, RGB(1, 2, 3), 16},
        {"item 7 is not a blue grey", MakeColor, true, true, 0, RGB(51, 51, 153), 41},
        {"item 7", MakeColor, true, true, 0, RGB(51, 51, 53), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TkxSkinColorButtonCore* b = Put(c.Make(Form));
        b->SetAutoColor(c.Auto_);
        b->SetShowAutoColor(c.Auto);
        b->SetShowMoreColor(c.More);
        // Needed after the switches: AutoColor alone does not refresh the rows, and the text
        // button's switches do not either.
        b->InitColors();
        b->SetColorValue(c.Value);
        TkxSkinImagesMenuPopupWindow* w = Open(b);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(b->ColorMenu()->ItemIndex(), c.Selected);
        KeyDown(VK_ESCAPE);
        PumpUntilIdle();
        EXPECT_EQ(b->ColorMenu()->PopupWindow(), nullptr);
        delete b;
        PumpUntilIdle();
    }
}

TEST_F(ColorButtons, APickedSwatchBecomesTheMarkerAndFiresOnce) {
    auto* b = Put(new TkxSkinColorButton(Form));
    b->SetCaption("");
    PumpUntilIdle();
    const COLORREF orange = RGB(255, 102, 0);
    // A zero count beforehand proves that the orange found after the pick comes from the marker.
    // Item 10 is the palette entry at index 9.
    EXPECT_EQ(CountOnFace(b, orange), 0);
    TkxSkinImagesMenuPopupWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    ClickItem(w, 10);
    EXPECT_EQ(b->ColorMenu()->PopupWindow(), nullptr);
    EXPECT_EQ(ColorToRGB(b->ColorValue()), orange);
    EXPECT_EQ(Changes, 1);
    EXPECT_GT(CountOnFace(b, orange), 0);
    // The picked item's caption must not be copied onto the button.
    EXPECT_TRUE(b->Caption().empty());
    // The Automatic row gives AutoColor; there is no automatic state.
    ClickItem(Open(b), 0);
    EXPECT_EQ(ColorToRGB(b->ColorValue()), RGB(0, 0, 0));
    EXPECT_EQ(Changes, 2);
    // The same colour from code still tells.
    b->SetColorValue(b->ColorValue());
    // The setter does not compare with the current colour, so a handler that assigns the same
    // value again is called again.
    EXPECT_EQ(Changes, 3);
}

TEST_F(ColorButtons, MoreColorsRunsATemporaryDialogAndTakesItsColourOnOK) {
    auto* b = Put(new TkxSkinColorButton(Form));
    b->SetColorValue(RGB(0, 0, 255));
    // Setting the starting colour already fired the handler once.
    Changes = 0;
    // Opens the drop-down, clicks More and runs the script against the dialog while it is up. The
    // three functions are the action that starts the dialog, the lookup of its form, and the
    // script that must end by closing it.
    auto pickMore = [&](std::function<void(TkxSkinColorDialog*)> Script) {
        TkxSkinImagesMenuPopupWindow* w = Open(b);
        // A fatal check inside a lambda leaves only the lambda; the test body goes on with its own
        // checks.
        ASSERT_NE(w, nullptr);
        RunModal<bool>(
            [&] {
                ClickItem(w, 41);
                return true;
            },
            [&]() -> TCustomForm* {
                // Looked up anew each time, since the dialog does not exist until the click on
                // More has been handled.
                TkxSkinColorDialog* d = OwnDialog(b);
                return d ? d->DialogForm : nullptr;
            },
            [&] { Script(OwnDialog(b)); });
        PumpUntilIdle();
    };
    pickMore([&](TkxSkinColorDialog* D) {
        EXPECT_EQ(ColorToRGB(D->Color()), RGB(0, 0, 255));
        EXPECT_EQ(D->SkinData(), b->SkinData());
        EXPECT_EQ(D->CtrlSkinData(), b->SkinData());
        TypeInto(D->REdit, "200");
        ClickMiddle(D->OkButton);
    });
    // Only red was typed, so 0, 0, 255 becomes 200, 0, 255: the dialog started from the button's
    // colour and kept the other two parts.
    EXPECT_EQ(ColorToRGB(b->ColorValue()), RGB(200, 0, 255));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(OwnDialog(b), nullptr);
    // Cancelled: nothing changes and nothing fires.
    pickMore([&](TkxSkinColorDialog* D) {
        TypeInto(D->REdit, "10");
        ClickMiddle(D->CancelButton);
    });
    EXPECT_EQ(ColorToRGB(b->ColorValue()), RGB(200, 0, 255));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(OwnDialog(b), nullptr);
}

TEST_F(ColorButtons, AButtonFreedWhileItsTemporaryDialogRunsLeavesTheDialogWhole) {
    auto* b = Put(new TkxSkinColorButton(Form));
    TkxSkinImagesMenuPopupWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    // Remembered outside the lookup because, once the button is deleted, the dialog can no longer
    // be found through it.
    TkxSkinColorDialog* running = nullptr;
    bool clicked = false;
    RunModal<bool>(
        [&] {
            ClickItem(w, 41);
            return true;
        },
        [&]() -> TCustomForm* {
            // Once OK is clicked the run frees the dialog.
            if (clicked) return nullptr;
            if (!running && b) running = OwnDialog(b);
            return running ? running->DialogForm : nullptr;
        },
        [&] {
            delete b;
            // Cleared so that the lookup, if asked again, does not search a freed button.
            b = nullptr;
            // The dialog still answers: its form and fields were not freed
            // with the button.
            ASSERT_NE(running->DialogForm, nullptr);
            TypeInto(running->REdit, "12");
            // Set before the click, so that a lookup made while the click is handled does not read
            // the dialog after it is freed.
            clicked = true;
            ClickMiddle(running->OkButton);
        });
    PumpUntilIdle();
    // OK was pressed, but the button that would have taken the colour is gone, so no change is
    // reported.
    EXPECT_EQ(Changes, 0);
}

TEST_F(ColorButtons, TheNamedDialogIsUsedUntilItIsFreed) {
    auto* b = Put(new TkxSkinColorButton(Form));
    // Owned by the application, not the button, so it outlives the run and the test deletes it
    // itself.
    auto* dialog = new TkxSkinColorDialog(Application());
    b->SetColorDialog(dialog);
    b->SetColorValue(RGB(10, 20, 30));
    Changes = 0;
    TkxSkinImagesMenuPopupWindow* w = Open(b);
    ASSERT_NE(w, nullptr);
    RunModal<bool>(
        [&] {
            ClickItem(w, 41);
            return true;
        },
        [&]() -> TCustomForm* { return dialog->DialogForm; },
        [&] {
            EXPECT_EQ(ColorToRGB(dialog->Color()), RGB(10, 20, 30));
            // With a dialog assigned, the button creates no temporary one of its own.
            EXPECT_EQ(OwnDialog(b), nullptr);
            TypeInto(dialog->GEdit, "99");
            ClickMiddle(dialog->OkButton);
        });
    PumpUntilIdle();
    EXPECT_EQ(ColorToRGB(b->ColorValue()), RGB(10, 99, 30));
    EXPECT_EQ(Changes, 1);
    delete dialog;
    // Freeing the dialog must clear the button's reference, or the next click on More would use a
    // dangling pointer.
    EXPECT_EQ(b->ColorDialog(), nullptr);
}

TEST_F(ColorButtons, RowCaptionsComeFromTheSkinsTexts) {
    auto* sd = new TkxSkinData(Form);
    auto* b = new TkxSkinColorButton(Form);
    b->SetSkinData(sd);
    b->InitColors();
    // Fetched once and used after each rebuild: InitColors refills the same collection instead of
    // replacing it.
    TkxImagesMenuItems* items = b->ColorMenu()->ImagesItems();
    // Without texts of the skin: the defaults.
    EXPECT_EQ(items->GetItem(0)->Caption(), "Automatic");
    EXPECT_EQ(items->GetItem(41)->Caption(), "More colors...");
    // Texts without the keys: empty rows.
    auto* strs = new TkxResourceStrData(Form);
    strs->ResStrings()->Clear();
    strs->ResStrings()->Add("OTHER=x");
    sd->SetResourceStrData(strs);
    b->InitColors();
    // The defaults apply only when the skin has no text list at all. A list without the key gives
    // an empty caption, not the default.
    EXPECT_EQ(items->GetItem(0)->Caption(), "");
    EXPECT_EQ(items->GetItem(41)->Caption(), "");
    strs->ResStrings()->Clear();
    strs->ResStrings()->Add("AUTOCOLOR=Auto");
    strs->ResStrings()->Add("MORECOLORS=Others");
    b->InitColors();
    EXPECT_EQ(items->GetItem(0)->Caption(), "Auto");
    EXPECT_EQ(items->GetItem(41)->Caption(), "Others");
}

// Assigning a skin to the button leaves the menu on the old one. A rebuild passes it on, and three
// ways to one are tried: InitColors, a show switch and Loaded.
TEST_F(ColorButtons, TheDropDownFollowsTheButtonsSkinOnlyWhenRebuilt) {
    auto* first = new TkxSkinData(Form);
    auto* second = new TkxSkinData(Form);
    auto* b = new TkxSkinColorButton(Form);
    b->SetSkinData(first);
    b->InitColors();
    EXPECT_EQ(b->ColorMenu()->SkinData(), first);
    b->SetSkinData(second);
    EXPECT_EQ(b->ColorMenu()->SkinData(), first);
    b->SetShowMoreColor(false);
    EXPECT_EQ(b->ColorMenu()->SkinData(), second);
    b->SetSkinData(first);
    b->Loaded();
    EXPECT_EQ(b->ColorMenu()->SkinData(), first);
}

TEST_F(ColorButtons, ATextButtonOpensNothingUntilItsColoursAreBuilt) {
    auto* b = Put(new TkxSkinTextColorButton(Form));
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 0);
    // The button is not linked to its own menu until InitColors runs, so a click has nothing to
    // open.
    EXPECT_EQ(b->SkinImagesMenu(), nullptr);
    EXPECT_EQ(Open(b), nullptr);
    // Its switches wait for the rebuild.
    b->SetShowMoreColor(false);
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 0);
    b->InitColors();
    // Sixteen colours and Automatic; the More switch set earlier takes effect only now. Hiding
    // Automatic likewise leaves 17 until the next InitColors makes it 16.
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 17);
    b->SetShowAutoColor(false);
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 17);
    b->InitColors();
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 16);
    ASSERT_NE(Open(b), nullptr);
    KeyDown(VK_ESCAPE);
    PumpUntilIdle();
}

TEST_F(ColorButtons, EveryPropertyIsStoredAndReadBack) {
    String text;
    {
        auto* form = new TForm(Application());
        form->SetName("ColourForm");
        auto* b = new TkxSkinTextColorButton(form);
        b->SetName("Ink");
        b->SetParent(form);
        b->SetColorValue(RGB(0, 128, 128));
        b->SetShowMoreColor(false);
        b->SetMenuAlphaBlendValue(150);
        text = ComponentToText(form);
        // The first form is gone before the text is read, so the values checked below can come
        // only from the text.
        delete form;
    }
    SCOPED_TRACE(text);
    // Properties left untouched above, such as AutoColor and MenuUseSkinFont, must be written too.
    // For the two colours only the name is looked for; ColorValue is compared after reading.
    for (const char* line : {"ColorValue = ", "AutoColor = ", "ShowAutoColor = True", "ShowMoreColor = False",
                             "MenuUseSkinFont = True", "MenuAlphaBlend = False", "MenuAlphaBlendValue = 150",
                             "MenuAlphaBlendAnimation = False"})
        EXPECT_NE(text.find(line), String::npos) << line;
    auto* back = new TForm(Application());
    TextToComponent(text, back);
    auto* b = dynamic_cast<TkxSkinTextColorButton*>(back->FindComponent("Ink"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ColorToRGB(b->ColorValue()), RGB(0, 128, 128));
    EXPECT_FALSE(b->ShowMoreColor());
    EXPECT_EQ(b->MenuAlphaBlendValue(), 150);
    // Loaded built the drop-down from what was read.
    EXPECT_EQ(b->ColorMenu()->ImagesItems()->Count(), 17);
    EXPECT_EQ(b->SkinImagesMenu(), b->ColorMenu());
    delete back;
}

} // namespace
} // namespace kx::test
