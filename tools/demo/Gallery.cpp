#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryCaption.h"

#include <algorithm>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "forms/Norvane.h"
#include "skindata/SkinData.h"
#include "tools/demo/GalleryControls.h"
#include "tools/demo/GalleryFrameObjects.h"
#include "tools/demo/Skin.h"

namespace kx::demo {

TSectionPanel::TSectionPanel(TComponent* AOwner, const String& ATitle) : TCustomControl(AOwner), FTitle(ATitle) {
    SetColor(look::Panel);
    SetParentColor(false);
}

TRect TSectionPanel::ContentRect() const {
    return {8, kTitleHeight + 6, std::max<Integer>(8, Width() - 8), std::max<Integer>(kTitleHeight + 6, Height() - 8)};
}

void TSectionPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(look::PanelBorder);
    c->Rectangle(r);
    c->Pen()->SetColor(look::Accent);
    c->MoveTo(1, kTitleHeight);
    c->LineTo(r.Right - 1, kTitleHeight);
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    c->Font()->SetStyle({fsBold});
    c->Font()->SetColor(look::Title);
    TRect t{8, 0, r.Right - 8, kTitleHeight};
    c->TextRect(t, FTitle, TTextFormat{tfVerticalCenter, tfSingleLine, tfEndEllipsis, tfNoPrefix});
}

// ---------------------------------------------------------------------------

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("Gallery");
    SetCaption("kxskin gallery");
    SetBorderStyle(bsSingle);
    SetColor(look::Window);
}

void TGalleryForm::BuildSections(const std::vector<TGallerySection>& Sections) {
    constexpr Integer gap = 8;
    const Integer width = ClientWidth();
    Integer x = gap, y = gap, rowHeight = 0;
    auto place = [&](const TGallerySection& s) {
        if (x > gap && x + s.Size.cx > width - gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        auto* panel = new TSectionPanel(this, s.Title);
        panel->SetBounds(x, y, s.Size.cx, s.Size.cy);
        panel->SetParent(this);
        if (s.Build) s.Build(this, panel);
        x += s.Size.cx + gap;
        rowHeight = std::max(rowHeight, s.Size.cy);
    };
    std::vector<const TGallerySection*> late;
    bool firstRow = true;
    for (const TGallerySection& s : Sections) {
        if (s.FirstRowIfRoom) {
            late.push_back(&s);
            continue;
        }
        if (firstRow && x > gap && x + s.Size.cx > width - gap) {
            // The first row is full: what wants its end goes there if it fits.
            firstRow = false;
            std::erase_if(late, [&](const TGallerySection* l) {
                if (x + l->Size.cx > width - gap || l->Size.cy > rowHeight) return false;
                place(*l);
                return true;
            });
        }
        place(s);
    }
    for (const TGallerySection* l : late) place(*l);
}

void TGalleryForm::ShowPopups() {
    // Made with their place as their bounds, relative to the form's client area.
    const TPoint o = ClientOrigin();
    for (auto& [control, show] : Popups) show(control->BoundsRect().Offset(o.X, o.Y));
}

void TGalleryForm::RunStages() {
    for (auto& stage : Stages) stage();
    Application()->ProcessMessages();
}

bool TGalleryForm::SwitchSkin(TGallerySkin Which, String* Message) {
    if (!FSkin || Which == FCurrentSkin) return true;
    String why;
    bool ok = true;
    switch (Which) {
    case gsLight: ok = LoadBuiltInSkin(FSkin); break;
    case gsDark: ok = LoadBuiltInDarkSkin(FSkin); break;
    case gsFile: ok = !SkinPath.empty() && LoadSkin(FSkin, SkinPath, why); break;
    case gsNone: FSkin->ClearSkin(); break;
    }
    FCurrentSkin = Which;
    if (!ok && Message) *Message = why;
    return ok;
}

TControl* TGalleryForm::Find(const String& Name) const { return dynamic_cast<TControl*>(FindComponent(Name)); }

// ---------------------------------------------------------------------------

TGalleryForm* OpenGallery(const TGalleryOptions& Options) {
    // The skin first: a skin that fails ends the demo before any window shows.
    auto* skin = new TkxSkinData(Application());
    TGallerySkin start = gsLight;
    if (!Options.SkinPath.empty()) {
        String message;
        if (!LoadSkin(skin, Options.SkinPath, message)) {
            delete skin;
            throw Exception(message);
        }
        start = gsFile;
    } else if (!LoadBuiltInSkin(skin)) {
        start = gsNone;
    }
    Desktop::SetScreenSize(Options.Width, Options.Height);
    TGalleryForm* form = nullptr;
    Application()->CreateForm(form);
    form->SetSkin(skin);
    form->SkinPath = Options.SkinPath;
    form->SetCurrentSkin(start);
    form->SetBounds(0, 0, Options.Width, Options.Height);
    // The frame before the sections: they fill the client the skin leaves.
    form->Skinner = new TkxNorvane(form);
    // The system-menu button shows the form's icon.
    form->Skinner->SetShowIcon(true);
    form->Skinner->SetSkinData(skin);
    AddCaptionRow(form);
    ShowFrameObjectValues(form->Skinner);
    form->BuildSections(GallerySections());
    form->Show();
    form->ShowPopups();
    // The pop-ups take no activation; the gallery keeps it.
    form->SetFocus();
    Application()->ProcessMessages();
    form->RunStages();
    // With the real clock the fades run by themselves; a headless render
    // lets its manual clock move them to their end.
    if (Clock::Mode() != cmReal) Clock::Advance(kGallerySettleMs);
    return form;
}

bool ParseSize(const String& Text, Integer& Width, Integer& Height) {
    size_t x = Text.find_first_of("xX");
    if (x == String::npos || x == 0 || x + 1 >= Text.size()) return false;
    auto number = [](const String& s, Integer& out) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != String::npos) return false;
        out = static_cast<Integer>(std::strtol(s.c_str(), nullptr, 10));
        return out >= 64 && out <= 8192;
    };
    Integer w = 0, h = 0;
    if (!number(Text.substr(0, x), w) || !number(Text.substr(x + 1), h)) return false;
    Width = w;
    Height = h;
    return true;
}

} // namespace kx::demo
