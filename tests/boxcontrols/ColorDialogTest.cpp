// The colour dialog run as a user runs it: Execute opens its modal form, a
// script clicks, drags and types into it through the input pipeline, and
// OK, Enter, Cancel or Escape ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "controls/SkinCtrls.h"
#include "graphics/SkinRenderer.h"
#include "support/ApplicationFixture.h"
#include "support/ModalRun.h"

namespace kx::test {
namespace {

using TScript = std::function<void(TkxSkinColorDialog*)>;

class ColorDialog : public ApplicationFixture {
protected:
    // Runs Script inside the dialog's modal loop.
    static bool Run(TkxSkinColorDialog* D, TScript Script) {
        return RunModal<bool>([D] { return D->Execute(); }, [D] { return D->DialogForm; }, [D, Script] { Script(D); });
    }
    static TPoint ScreenOf(TControl* C, Integer X, Integer Y) { return C->ClientToScreen(Point(X, Y)); }
    static void ClickOn(TControl* C, Integer X, Integer Y, TInputButton B = ibLeft) {
        const TPoint p = ScreenOf(C, X, Y);
        Click(p.X, p.Y, B);
    }
    static void ClickMiddle(TControl* C) { ClickOn(C, C->Width() / 2, C->Height() / 2); }
    // Replaces the field's text by typing, as a user does.
    static void TypeInto(TkxColorDialogEdit* E, const char* Text) {
        ClickMiddle(E);
        E->SelectAll();
        Type(Text);
    }
    static void PressKey(UINT Vk) {
        KeyDown(Vk);
        KeyUp(Vk);
    }
    struct TFields {
        Integer R, G, B, H, S, L;
        friend bool operator==(const TFields&, const TFields&) = default;
    };
    static TFields Fields(TkxSkinColorDialog* D) {
        return TFields{D->REdit->Value(), D->GEdit->Value(), D->BEdit->Value(),
                       D->HEdit->Value(), D->SEdit->Value(), D->LEdit->Value()};
    }
    static COLORREF ScreenAt(TControl* C, Integer X, Integer Y) {
        const TPoint p = ScreenOf(C, X, Y);
        return SnapshotScreen().ColorAt(p.X, p.Y);
    }
};

// HSL to RGB written here from the chroma form, independent of the unit.
COLORREF ReferenceHSL(double H, double S, double L) {
    const double c = (1 - std::fabs(2 * L - 1)) * S;
    const double hp = std::fmod(H * 6, 6);
    const double x = c * (1 - std::fabs(std::fmod(hp, 2) - 1));
    const double m = L - c / 2;
    double r = 0, g = 0, b = 0;
    switch (Integer(std::floor(hp))) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto byte = [](double v) { return Byte(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255)); };
    return RGB(byte(r + m), byte(g + m), byte(b + m));
}

TEST_F(ColorDialog, StartsAsItsDefaults) {
    TkxSkinColorDialog d(Application());
    EXPECT_EQ(d.Color(), clBlack);
    EXPECT_EQ(d.Caption(), "Set color");
    EXPECT_EQ(d.ButtonSkinDataName(), "button");
    EXPECT_EQ(d.EditSkinDataName(), "edit");
    EXPECT_EQ(d.LabelSkinDataName(), "stdlabel");
    EXPECT_EQ(d.AlphaBlendValue(), 200);
    EXPECT_FALSE(d.AlphaBlend());
    EXPECT_FALSE(d.AlphaBlendAnimation());
    EXPECT_TRUE(d.UseSkinFont());
    EXPECT_FALSE(d.GroupBoxTransparentMode());
    for (TFont* f : {d.DefaultLabelFont(), d.DefaultEditFont(), d.DefaultButtonFont()}) {
        EXPECT_EQ(f->Name(), "Tahoma");
        EXPECT_EQ(f->Height(), 13);
    }
    for (TColor c : d.CustomColorValues) EXPECT_EQ(c, RGB(255, 255, 255));
    EXPECT_EQ(d.CustomColorValuesCount, 0);
}

TEST_F(ColorDialog, RedStartsMarkedInTheGridWithEveryFieldInStepAndEnterKeepsIt) {
    TkxSkinColorDialog d(Application());
    d.SetColor(clRed);
    const bool ok = Run(&d, [](TkxSkinColorDialog* D) {
        EXPECT_EQ(D->DialogForm->Caption(), "Set color");
        EXPECT_EQ(D->DialogForm->ClientWidth(), 378);
        EXPECT_EQ(D->DialogForm->ClientHeight(), D->AddCustomColorButton->Top() + 25 + 10);
        EXPECT_EQ(D->ColorGrid->ColorValue(), TColor(clRed));
        EXPECT_EQ(D->ColorGrid->ColCount(), 6);
        EXPECT_EQ(D->ColorGrid->RowCount(), 8);
        EXPECT_EQ(Fields(D), (TFields{255, 0, 0, 0, 100, 100}));
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(clRed));
        EXPECT_EQ(ScreenAt(D->ColorViewer, D->ColorViewer->Width() / 2, D->ColorViewer->Height() / 2),
                  RGB(255, 0, 0));
        EXPECT_EQ(D->OkButton->Caption(), "OK");
        EXPECT_EQ(D->CancelButton->Caption(), "Cancel");
        EXPECT_EQ(D->AddCustomColorButton->Caption(), "Add to Custom Colors");
        EXPECT_EQ(D->CustomColorGrid->Caption(), "Custom colors");
        PressKey(VK_RETURN);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.Color(), TColor(clRed));
}

TEST_F(ColorDialog, AColourOutsideTheGridMarksNoCellButShowsInTheFieldsAndSwatch) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(10, 200, 30));
    Run(&d, [](TkxSkinColorDialog* D) {
        EXPECT_EQ(D->ColorGrid->ColorValue(), TColor(RGB(10, 200, 30)));
        EXPECT_FALSE(TkxSkinColorGrid::CheckColor(D->ColorGrid->ColorValue()));
        Integer h = 0, s, v;
        RGBToHSV(10, 200, 30, h, s, v);
        EXPECT_EQ(Fields(D), (TFields{10, 200, 30, h, s, v}));
        EXPECT_EQ(ScreenAt(D->ColorViewer, 5, 5), RGB(10, 200, 30));
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, TheFieldsKeepEachOtherInStepBothWays) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(0, 0, 255));
    const bool ok = Run(&d, [](TkxSkinColorDialog* D) {
        // Typing red into R: the HSV fields and the swatch follow.
        TypeInto(D->REdit, "255");
        EXPECT_EQ(Fields(D), (TFields{255, 0, 255, 299, 100, 100}));
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(255, 0, 255)));
        // S to 0 gives the grey of V, and leaves H where it was.
        TypeInto(D->SEdit, "0");
        EXPECT_EQ(Fields(D), (TFields{255, 255, 255, 299, 0, 100}));
        TypeInto(D->LEdit, "50");
        Byte r, g, b;
        HSVToRGB(299, 0, 50, r, g, b);
        EXPECT_EQ(r, g);
        EXPECT_EQ(g, b);
        EXPECT_EQ(Fields(D), (TFields{r, g, b, 299, 0, 50}));
        // A grey from the R, G, B side has no hue either: H stays.
        TypeInto(D->REdit, "64");
        TypeInto(D->GEdit, "64");
        TypeInto(D->BEdit, "65");
        const Integer blueish = D->HEdit->Value();
        EXPECT_EQ(blueish, 239);
        // One step down makes it grey in a single change.
        PressKey(VK_DOWN);
        EXPECT_EQ(D->BEdit->Value(), 64);
        EXPECT_EQ(D->HEdit->Value(), blueish);
        EXPECT_EQ(D->SEdit->Value(), 0);
        EXPECT_EQ(D->LEdit->Value(), 25);
        // Up in H steps the hue and the RGB fields follow.
        TypeInto(D->SEdit, "100");
        TypeInto(D->HEdit, "120");
        EXPECT_EQ(Fields(D), (TFields{0, 64, 0, 120, 100, 25}));
        // A value past the field's range is held to it.
        TypeInto(D->REdit, "999");
        EXPECT_EQ(D->REdit->Value(), 255);
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(255, 64, 0)));
        ClickMiddle(D->OkButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.Color(), TColor(RGB(255, 64, 0)));
}

TEST_F(ColorDialog, EachFieldDropsATrackBarToItsLeftWhoseClickSetsTheColour) {
    TkxSkinColorDialog d(Application());
    const bool ok = Run(&d, [](TkxSkinColorDialog* D) {
        struct Case {
            const char* Name;
            TkxColorDialogEdit* Edit;
            Integer Max, BarWidth;
        } cases[] = {
            {"R", D->REdit, 255, 200}, {"G", D->GEdit, 255, 200}, {"B", D->BEdit, 255, 200},
            {"H", D->HEdit, 359, 250}, {"S", D->SEdit, 100, 120}, {"L", D->LEdit, 100, 120},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            EXPECT_EQ(c.Edit->PopupKind(), tbpLeft);
            EXPECT_TRUE(c.Edit->JumpWhenClick());
            EXPECT_EQ(c.Edit->TrackBarWidth(), c.BarWidth);
            EXPECT_EQ(c.Edit->MinValue(), 0);
            EXPECT_EQ(c.Edit->MaxValue(), c.Max);
            EXPECT_EQ(c.Edit->Width(), 50);
        }
        // The button at the field's right end drops the bar under the
        // field, right edges lined up.
        TkxColorDialogEdit* r = D->REdit;
        RECT er{};
        GetWindowRect(r->Handle(), &er);
        Click(er.Right - 4, (er.Top + er.Bottom) / 2);
        TkxSkinPopupTrackBar* bar = r->PopupTrackBar();
        ASSERT_TRUE(bar->Visible());
        RECT br{};
        GetWindowRect(bar->Handle(), &br);
        EXPECT_EQ(br.Right, er.Right);
        EXPECT_EQ(br.Left, er.Right - 200);
        EXPECT_EQ(br.Top, er.Bottom);
        // A click at the bar's far end jumps there: full red, and every
        // other view follows.
        Click(br.Right - 2, (br.Top + br.Bottom) / 2);
        EXPECT_EQ(bar->Value(), 255);
        EXPECT_EQ(Fields(D), (TFields{255, 0, 0, 0, 100, 100}));
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(clRed));
        EXPECT_EQ(D->PaletteColor.FRGB.R, 255);
        // Leaving the field closes its bar; the dialog is still the
        // active window, so OK ends it.
        ClickMiddle(D->OkButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.Color(), TColor(clRed));
}

TEST_F(ColorDialog, TheArrowsAndTheWheelStepAFieldAndLeavingItShowsTheValueItHolds) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(0, 0, 254));
    const bool ok = Run(&d, [](TkxSkinColorDialog* D) {
        ClickMiddle(D->BEdit);
        PressKey(VK_UP);
        EXPECT_EQ(Fields(D).B, 255);
        PressKey(VK_UP);
        EXPECT_EQ(Fields(D).B, 255) << "held at the top of the range";
        // The wheel turned away from the user steps down.
        Wheel(WHEEL_DELTA);
        EXPECT_EQ(Fields(D).B, 254);
        Wheel(-WHEEL_DELTA);
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(0, 0, 255)));
        // A text that is no number leaves the value; leaving the field
        // writes the value back.
        D->BEdit->SelectAll();
        Type("\b");
        EXPECT_EQ(D->BEdit->Text(), "");
        EXPECT_EQ(Fields(D).B, 255);
        ClickMiddle(D->GEdit);
        EXPECT_EQ(D->BEdit->Text(), "255");
        // Setting a field to the value it holds changes nothing.
        int changes = 0;
        D->GEdit->OnChange = [&changes](TObject*) { ++changes; };
        D->GEdit->SetValue(0);
        EXPECT_EQ(changes, 0);
        ClickMiddle(D->OkButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(d.Color(), TColor(RGB(0, 0, 255)));
}

TEST_F(ColorDialog, AGridClickSetsEveryFieldAndTheFieldsStillWorkAfterwards) {
    TkxSkinColorDialog d(Application());
    Run(&d, [](TkxSkinColorDialog* D) {
        TypeInto(D->HEdit, "200");
        // The grey cell (#808080, row 4, column 1 of six) keeps the hue.
        const TkxColorGridLayout g = D->ColorGrid->Layout();
        const TRect grey = g.HitRect(18);
        ClickOn(D->ColorGrid, grey.Left + 3, grey.Top + 3);
        EXPECT_EQ(D->ColorGrid->ColorValue(), TColor(RGB(0x80, 0x80, 0x80)));
        EXPECT_EQ(Fields(D), (TFields{128, 128, 128, 200, 0, 50}));
        const TRect orange = g.HitRect(8);
        ClickOn(D->ColorGrid, orange.Left + 3, orange.Top + 3);
        Integer h = 0, s, v;
        RGBToHSV(255, 128, 0, h, s, v);
        EXPECT_EQ(Fields(D), (TFields{255, 128, 0, h, s, v}));
        // Neither row of fields is left muted by the grid.
        TypeInto(D->GEdit, "0");
        EXPECT_EQ(D->HEdit->Value(), 0);
        TypeInto(D->SEdit, "0");
        EXPECT_EQ(D->GEdit->Value(), D->REdit->Value());
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(D->REdit->Value(), D->REdit->Value(), D->REdit->Value())));
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, EscapeAndCancelLeaveTheColourAndTheCustomColoursAsTheyWere) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(1, 2, 3));
    bool ok = Run(&d, [](TkxSkinColorDialog* D) {
        TypeInto(D->REdit, "200");
        ClickMiddle(D->AddCustomColorButton);
        EXPECT_EQ(D->CustomColorGrid->CustomColorValues[0], TColor(RGB(200, 2, 3)));
        PressKey(VK_ESCAPE);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.Color(), TColor(RGB(1, 2, 3)));
    EXPECT_EQ(d.CustomColorValues[0], TColor(RGB(255, 255, 255)));
    EXPECT_EQ(d.CustomColorValuesCount, 0);
    ok = Run(&d, [](TkxSkinColorDialog* D) {
        EXPECT_EQ(D->CustomColorGrid->CustomColorValues[0], TColor(RGB(255, 255, 255)));
        TypeInto(D->REdit, "9");
        ClickMiddle(D->CancelButton);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(d.Color(), TColor(RGB(1, 2, 3)));
}

TEST_F(ColorDialog, CustomColoursAddedAndConfirmedAreThereInTheNextRun) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(1, 2, 3));
    EXPECT_TRUE(Run(&d, [](TkxSkinColorDialog* D) {
        ClickMiddle(D->AddCustomColorButton);
        TypeInto(D->GEdit, "99");
        ClickMiddle(D->AddCustomColorButton);
        ClickMiddle(D->OkButton);
    }));
    EXPECT_EQ(d.CustomColorValues[0], TColor(RGB(1, 2, 3)));
    EXPECT_EQ(d.CustomColorValues[1], TColor(RGB(1, 99, 3)));
    EXPECT_EQ(d.CustomColorValuesCount, 2);
    EXPECT_EQ(d.Color(), TColor(RGB(1, 99, 3)));
    Run(&d, [](TkxSkinColorDialog* D) {
        EXPECT_EQ(D->CustomColorGrid->FColorsCount, 2);
        // A click on the second custom cell takes its colour.
        const TRect second = D->CustomColorGrid->Layout().HitRect(1);
        ClickOn(D->CustomColorGrid, second.Left + 3, second.Top + 3);
        EXPECT_EQ(D->CustomColorGrid->FColorIndex, 2);
        EXPECT_EQ(Fields(D).G, 99);
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(1, 99, 3)));
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, AfterExecuteNoFieldPointsAtAFreedControl) {
    TkxSkinColorDialog d(Application());
    const Integer before = Application()->ComponentCount();
    Run(&d, [](TkxSkinColorDialog*) { PressKey(VK_ESCAPE); });
    EXPECT_EQ(d.DialogForm, nullptr);
    EXPECT_EQ(d.REdit, nullptr);
    EXPECT_EQ(d.LEdit, nullptr);
    EXPECT_EQ(d.ColorGrid, nullptr);
    EXPECT_EQ(d.PaletteImage, nullptr);
    EXPECT_EQ(d.ComponentCount(), 0) << "the fields are the form's, not the dialog's";
    EXPECT_EQ(Application()->ComponentCount(), before);
    // The handlers called from outside a run do nothing.
    d.RGBEditChange(nullptr);
    d.HSLEditChange(nullptr);
    d.ColorGridChange(nullptr);
    d.ChangeEdits();
    d.AddCustomColorButtonClick(nullptr);
}

// ---- the palette ----

TEST_F(ColorDialog, TheRingAndTheSquareShowTheirHuesAtExactPoints) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(0, 0, 255));
    Run(&d, [](TkxSkinColorDialog* D) {
        TImage* img = D->PaletteImage;
        // Ring pixels, well away from the marker (blue, at the lower left):
        // the hue 359 - a of the clockwise angle a from the top around (98, 98).
        struct Case {
            Integer X, Y;
        } ring[] = {{98, 3}, {190, 98}, {160, 40}, {40, 160}, {98, 190}, {12, 98}, {35, 35}};
        for (const Case& c : ring) {
            SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
            double a = std::atan2(c.Y - 98.0, c.X - 98.0) * 180 / std::numbers::pi + 90;
            if (a < 0) a += 360;
            Integer ai = Integer(std::nearbyint(a)) % 360;
            EXPECT_EQ(ScreenAt(img, c.X, c.Y), ReferenceHSL((359 - ai) / 359.0, 1.0, 0.47));
        }
        // The square for blue's hue: S across, L down, from (44, 44) over 106.
        const double hue = 240.0 / 360;
        for (auto [x, y] : {std::pair{44, 44}, {150, 150}, {44, 150}, {150, 97}, {60, 70}, {120, 130}}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(ScreenAt(img, x, y), ReferenceHSL(hue, (x - 44) / 106.0, (y - 44) / 106.0));
        }
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, TheHueRingCoversExactlyTheRingsPixelsWhereverTheBitmapCutsIt) {
    // Every pixel against a test of its own: inside the outer ellipse and
    // outside the inner one (each pixel asked of the regions), coloured by
    // its angle; off the ring, or outside the bitmap, nothing is touched.
    std::array<TRGB, 360> hues{};
    for (size_t k = 0; k < hues.size(); ++k) hues[k] = TRGB{Byte(k), Byte(k / 2), Byte(255 - k / 2)};
    HRGN outer = CreateEllipticRgn(0, 0, 195, 195);
    HRGN inner = CreateEllipticRgn(20, 20, 175, 175);
    constexpr uint32_t kUntouched = 0x00123456;
    struct Case {
        Integer W, H, Dx;
    } cases[] = {{195, 195, 0}, {300, 240, 52}, {120, 80, 0}, {150, 195, -40}, {195, 100, 30}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " at " << c.Dx);
        TBitmap b;
        b.SetPixelFormat(pf32bit);
        b.SetSize(c.W, c.H);
        for (Integer y = 0; y < c.H; ++y) std::fill_n(static_cast<uint32_t*>(b.ScanLine(y)), c.W, kUntouched);
        PaintHueRing(&b, c.Dx, hues);
        int wrong = 0, ringPixels = 0;
        for (Integer y = 0; y < c.H; ++y) {
            const auto* row = static_cast<const uint32_t*>(b.ScanLine(y));
            for (Integer px = 0; px < c.W; ++px) {
                const Integer x = px - c.Dx;
                uint32_t want = kUntouched;
                if (PtInRegion(outer, x, y) && !PtInRegion(inner, x, y)) {
                    const TRGB& h = hues[size_t(359 - ClockwiseFromTop(x, y, 98, 98))];
                    want = (uint32_t(h.R) << 16) | (uint32_t(h.G) << 8) | h.B;
                    ++ringPixels;
                }
                if (row[px] != want && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << px << "," << y << ": " << std::hex << row[px] << " instead of " << want;
            }
        }
        EXPECT_EQ(wrong, 0);
        if (c.W >= 195 + c.Dx && c.Dx >= 0 && c.H >= 195) {
            EXPECT_GT(ringPixels, 10000);
        }
    }
    DeleteObject(outer);
    DeleteObject(inner);
}

TEST_F(ColorDialog, APressOnTheRingSetsTheHueByteAndTheFieldsFollow) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(0, 0, 255));
    Run(&d, [](TkxSkinColorDialog* D) {
        struct Case {
            const char* Name;
            Integer X, Y;
            Byte Hue;
        } cases[] = {
            {"top", 97, 5, 255},
            {"right", 190, 97, Byte(std::nearbyint(269 / 359.0 * 255))},
            {"bottom", 97, 190, Byte(std::nearbyint(179 / 359.0 * 255))},
            {"left", 5, 97, Byte(std::nearbyint(89 / 359.0 * 255))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            const THSLByte before = D->PaletteColor.FHSLByte;
            ClickOn(D->PaletteImage, c.X, c.Y);
            EXPECT_EQ(D->PaletteColor.FHSLByte.H, c.Hue);
            EXPECT_EQ(D->PaletteColor.FHSLByte.S, before.S);
            EXPECT_EQ(D->PaletteColor.FHSLByte.L, before.L);
            const TRGB rgb = D->PaletteColor.FRGB;
            EXPECT_EQ(Fields(D).R, rgb.R);
            EXPECT_EQ(Fields(D).G, rgb.G);
            EXPECT_EQ(Fields(D).B, rgb.B);
            EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(rgb.R, rgb.G, rgb.B)));
            EXPECT_EQ(D->ClickImg, pczNone) << "the release ends the drag";
        }
        // The hue already chosen: nothing changes, not even the square.
        const TSnapshot shown = SnapshotScreen();
        const TFields fields = Fields(D);
        ClickOn(D->PaletteImage, 5, 97);
        EXPECT_EQ(Fields(D), fields);
        const TSnapshot after = SnapshotScreen();
        const TPoint p = ScreenOf(D->PaletteImage, 100, 100);
        EXPECT_EQ(after.ColorAt(p.X, p.Y), shown.ColorAt(p.X, p.Y));
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, DraggingInTheSquareSetsSaturationAndLightnessClampedToItsEdges) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(255, 0, 0));
    Run(&d, [](TkxSkinColorDialog* D) {
        TImage* img = D->PaletteImage;
        ClickOn(img, 44 + 53, 44 + 26);
        EXPECT_EQ(D->PaletteColor.FHSLByte.S, Byte(std::nearbyint(53 / 106.0 * 255)));
        EXPECT_EQ(D->PaletteColor.FHSLByte.L, Byte(std::nearbyint(26 / 106.0 * 255)));
        EXPECT_EQ(D->PaletteColor.FHSLByte.H, 0);
        // Out of the image to the lower right: both at their ends.
        Drag(ScreenOf(img, 100, 100), ScreenOf(img, 260, 300), 4);
        EXPECT_EQ(D->PaletteColor.FHSLByte.S, 255);
        EXPECT_EQ(D->PaletteColor.FHSLByte.L, 255);
        EXPECT_EQ(Fields(D).R, 255);
        EXPECT_EQ(Fields(D).G, 255);
        // And to the upper left: both 0, black.
        Drag(ScreenOf(img, 100, 100), ScreenOf(img, -50, -60), 4);
        EXPECT_EQ(D->PaletteColor.FHSLByte.S, 0);
        EXPECT_EQ(D->PaletteColor.FHSLByte.L, 0);
        EXPECT_EQ(D->ColorViewer->ColorValue(), TColor(RGB(0, 0, 0)));
        PressKey(VK_ESCAPE);
    });
}

TEST_F(ColorDialog, APressOutsideBothZonesOrWithTheRightButtonChangesNothing) {
    TkxSkinColorDialog d(Application());
    d.SetColor(RGB(0, 128, 255));
    Run(&d, [](TkxSkinColorDialog* D) {
        TImage* img = D->PaletteImage;
        const TFields start = Fields(D);
        const THSLByte hsl = D->PaletteColor.FHSLByte;
        // Between the ring and the square, then dragged into the square.
        Drag(ScreenOf(img, 30, 97), ScreenOf(img, 97, 97), 3);
        EXPECT_EQ(Fields(D), start);
        EXPECT_EQ(D->PaletteColor.FHSLByte, hsl);
        // The corner of the image outside the ring.
        ClickOn(img, 2, 2);
        EXPECT_EQ(Fields(D), start);
        // The right button marks its zone but changes nothing; its release clears it.
        const TPoint p = ScreenOf(img, 97, 97);
        Move(p.X, p.Y);
        Press(ibRight);
        EXPECT_EQ(D->ClickImg, pczSquare);
        Release(ibRight);
        EXPECT_EQ(D->ClickImg, pczNone);
        EXPECT_EQ(Fields(D), start);
        PressKey(VK_ESCAPE);
    });
}

TEST(ColorPaletteGeometry, AnglesAndRotationsAreScreenClockwise) {
    EXPECT_EQ(ClockwiseFromTop(97, 10, 97, 97), 0);
    EXPECT_EQ(ClockwiseFromTop(184, 97, 97, 97), 90);
    EXPECT_EQ(ClockwiseFromTop(97, 184, 97, 97), 180);
    EXPECT_EQ(ClockwiseFromTop(10, 97, 97, 97), 270);
    // A hair left of the top rounds to 360, which counts as 0.
    EXPECT_EQ(ClockwiseFromTop(96.99, 10, 97, 97), 0);
    EXPECT_DOUBLE_EQ(CalcAnglePoints(0, 0, 0, 0), 0);
    double a = -30;
    CalcAngle360(a);
    EXPECT_DOUBLE_EQ(a, 330);
    a = 725;
    CalcAngle360(a);
    EXPECT_DOUBLE_EQ(a, 5);
    double x, y;
    // Turned by -90 the point above the centre goes to its left.
    CalcRotationPoint(97, 97, -90, 97, 10, x, y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 97, 1e-9);
    CalcPointSurEllipse(0, 0, 10, 5, 90, x, y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
    EXPECT_DOUBLE_EQ(CalcArcSinRadians(1), std::numbers::pi / 2);
    EXPECT_NEAR(CalcArcCosRadians(0.5), std::acos(0.5), 1e-12);
    EXPECT_NEAR(CalcArcTan(1), 45, 1e-9);
    EXPECT_DOUBLE_EQ(CalcDistancePoints(0, 0, 3, 4), 5);
}

} // namespace
} // namespace kx::test
