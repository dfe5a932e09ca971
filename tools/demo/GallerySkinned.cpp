#include "tools/demo/GallerySkinned.h"

#include <memory>

#include "controls/SkinCtrls.h"
#include "platform/controls/ControlMessages.h"
#include "platform/win/Desktop.h"
#include "tools/demo/GalleryControls.h"

namespace kx::demo {
namespace {

constexpr Integer kGap = 6;

template <typename T>
T* Placed(T* control, TGalleryForm* form, TSectionPanel* panel, const String& name, const String& caption,
          const TRect& bounds) {
    control->SetName(name);
    control->SetCaption(caption);
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetParent(panel);
    control->SetSkinData(form->Skin());
    return control;
}

// A line that names the skinned control clicked last; Clicked makes the
// click handler that updates it.
class TClickLine {
public:
    TClickLine(TGalleryForm* form, TSectionPanel* panel, const String& name, const TRect& bounds)
        : FText(std::make_shared<String>("Click a button")) {
        auto text = FText;
        FBox = new TPaintBox(form, panel, bounds, [text](TCanvas* cv, const TRect& r) {
            cv->Brush()->SetColor(look::Panel);
            cv->FillRect(r);
            cv->Brush()->SetStyle(bsClear);
            cv->Font()->SetColor(look::Text);
            TRect t = r;
            cv->TextRect(t, *text, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix});
        });
        FBox->SetName(name);
    }
    void Place(const TRect& bounds) const { FBox->SetBoundsRect(bounds); }
    TNotifyEvent Clicked(const String& caption) const {
        return [text = FText, box = FBox, caption](TObject*) {
            *text = "Clicked: " + caption;
            box->Invalidate();
        };
    }

private:
    std::shared_ptr<String> FText;
    TPaintBox* FBox;
};

// A round glyph drawn on the automatic transparency colour, which the
// buttons take from its lower-left pixel.
void PaintGlyph(TBitmap& glyph) {
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    TCanvas* c = glyph.Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(Rect(0, 0, 16, 16));
    c->Pen()->SetColor(0x00804000);
    c->Brush()->SetColor(look::Accent);
    c->Ellipse(1, 1, 15, 15);
    c->Pen()->SetColor(clWhite);
    c->Brush()->SetColor(clWhite);
    c->Ellipse(4, 4, 8, 8);
}

} // namespace

void BuildSkinPushButtons(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    const TClickLine status(form, panel, "SkinButtonClicks", Bounds(c.Left, c.Top + 40, c.Width(), 18));
    struct TCase {
        const char* Name;
        const char* Caption;
    };
    static const TCase cases[] = {{"SkinButtonNormal", "Normal"},     {"SkinButtonHot", "Hot"},
                                  {"SkinButtonPressed", "Pressed"},   {"SkinButtonDisabled", "Disabled"},
                                  {"SkinButtonFocused", "Focused"}};
    TkxSkinButton* made[5] = {};
    Integer x = c.Left, i = 0;
    for (const TCase& k : cases) {
        auto* b = Placed(new TkxSkinButton(form), form, panel, k.Name, k.Caption, Bounds(x, c.Top, 88, 30));
        b->OnClick = status.Clicked(k.Caption);
        x += b->Width() + kGap;
        made[i++] = b;
    }
    TkxSkinButton *hot = made[1], *pressed = made[2], *focused = made[4];
    // A two-state button left down shows the pressed look until it is clicked.
    pressed->SetCheckedMode(true);
    pressed->SetDown(true);
    made[3]->SetEnabled(false);
    focused->SetDefault(true);
    form->AddStage([hot, focused] {
        focused->SetFocus();
        const TPoint p = hot->ClientToScreen({hot->Width() / 2, hot->Height() / 2});
        Desktop::InputMouseMove(p.X, p.Y);
        Application()->ProcessMessages();
    });
}

void BuildSkinSpeedButtons(TGalleryForm* form, TSectionPanel* panel) {
    const TRect c = panel->ContentRect();
    const TClickLine status(form, panel, "SpeedButtonClicks", Bounds(c.Left, c.Top, c.Width(), 18));
    auto make = [&](const char* name, const char* caption, const TRect& r) {
        auto* b = Placed(new TkxSkinSpeedButton(form), form, panel, name, caption, r);
        b->OnClick = status.Clicked(caption);
        return b;
    };

    struct TCase {
        const char* Name;
        const char* Caption;
    };
    static const TCase states[] = {{"SpeedNormal", "Normal"},     {"SpeedHot", "Hot"},  {"SpeedPressed", "Pressed"},
                                   {"SpeedDisabled", "Disabled"}, {"SpeedFlat", "Flat"}};
    TkxSkinSpeedButton* made[5] = {};
    Integer x = c.Left, i = 0;
    constexpr Integer kRowHeight = 28;
    for (const TCase& k : states) {
        made[i] = make(k.Name, k.Caption, Bounds(x, c.Top, 80, kRowHeight));
        x += made[i++]->Width() + kGap;
    }
    // Below the height the row asked for, not the one a skin gave it: the
    // page laid out in one skin and switched to another is the page laid
    // out in that one.
    const Integer row2 = c.Top + kRowHeight + kGap;
    TkxSkinSpeedButton *hot = made[1], *pressed = made[2];
    pressed->SetCheckedMode(true);
    pressed->SetDown(true);
    made[3]->SetEnabled(false);
    made[4]->SetFlat(true);
    // A flat button shows what it stands on until the pointer comes.
    panel->AddSkinBackdrop(made[4]->BoundsRect());

    // A group: pressing one releases the one that is down.
    static const TCase group[] = {{"SpeedGroupDown", "Down"}, {"SpeedGroupUp1", "Group"}, {"SpeedGroupUp2", "Group"}};
    x = c.Left;
    TkxSkinSpeedButton* first = nullptr;
    for (const TCase& k : group) {
        auto* b = make(k.Name, k.Caption, Bounds(x, row2, 60, 28));
        b->SetGroupIndex(1);
        if (!first) first = b;
        x += b->Width() + kGap;
    }
    first->SetDown(true);

    TBitmap glyph;
    PaintGlyph(glyph);
    auto* left = make("SpeedGlyphLeft", "Glyph left", Bounds(x + kGap, row2, 96, 28));
    left->SetGlyph(&glyph);
    left->SetLayout(blGlyphLeft);
    left->SetSpacing(4);
    auto* top = make("SpeedGlyphTop", "Glyph top", Bounds(left->Left() + left->Width() + kGap, row2, 80, 48));
    top->SetGlyph(&glyph);
    top->SetLayout(blGlyphTop);
    top->SetSpacing(2);
    // Tall enough for the glyph over its caption, also where the skin's
    // record would fix the height.
    top->SetUseSkinSize(false);
    top->SetBounds(top->Left(), top->Top(), 80, 48);
    status.Place(Bounds(c.Left, top->Top() + top->Height() + 6, c.Width(), 18));

    // Only one control can be under the pointer (the hot push button); a
    // windowless button is told the pointer entered it as the pointer's
    // own entry would tell it, and leaves that look when the pointer has
    // been over it and gone.
    form->AddStage([hot] { hot->Perform(CM_MOUSEENTER, 0, 0); });
}

} // namespace kx::demo
