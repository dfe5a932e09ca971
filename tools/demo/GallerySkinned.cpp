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

// A line that names the skinned control clicked last.
std::shared_ptr<String> ClickLine(TGalleryForm* form, TSectionPanel* panel, const String& name, const TRect& bounds) {
    auto text = std::make_shared<String>("Click a button");
    auto* box = new TPaintBox(form, panel, bounds, [text](TCanvas* cv, const TRect& r) {
        cv->Brush()->SetColor(look::Panel);
        cv->FillRect(r);
        cv->Brush()->SetStyle(bsClear);
        cv->Font()->SetColor(look::Text);
        TRect t = r;
        cv->TextRect(t, *text, TTextFormat{tfVerticalCenter, tfSingleLine, tfNoPrefix});
    });
    box->SetName(name);
    return text;
}

TNotifyEvent Clicked(std::shared_ptr<String> text, TControl* line, const String& caption) {
    return [text, line, caption](TObject*) {
        *text = "Clicked: " + caption;
        line->Invalidate();
    };
}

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
    auto status = ClickLine(form, panel, "SkinButtonClicks", Bounds(c.Left, c.Top + 40, c.Width(), 18));
    TControl* line = form->Find("SkinButtonClicks");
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
        b->OnClick = Clicked(status, line, k.Caption);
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
    const Integer row2 = c.Top + 36;
    auto status = ClickLine(form, panel, "SpeedButtonClicks", Bounds(c.Left, row2 + 54, c.Width(), 18));
    TControl* line = form->Find("SpeedButtonClicks");
    auto make = [&](const char* name, const char* caption, const TRect& r) {
        auto* b = Placed(new TkxSkinSpeedButton(form), form, panel, name, caption, r);
        b->OnClick = Clicked(status, line, caption);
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
    for (const TCase& k : states) {
        made[i] = make(k.Name, k.Caption, Bounds(x, c.Top, 80, 28));
        x += made[i++]->Width() + kGap;
    }
    TkxSkinSpeedButton *hot = made[1], *pressed = made[2];
    pressed->SetCheckedMode(true);
    pressed->SetDown(true);
    made[3]->SetEnabled(false);
    made[4]->SetFlat(true);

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

    // Only one control can be under the pointer (the hot push button); a
    // windowless button is told the pointer entered it as the pointer's
    // own entry would tell it, and leaves that look when the pointer has
    // been over it and gone.
    form->AddStage([hot] { hot->Perform(CM_MOUSEENTER, 0, 0); });
}

} // namespace kx::demo
