#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryCaption.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "forms/Norvane.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"
#include "tools/demo/GalleryControls.h"
#include "tools/demo/GalleryFrameObjects.h"
#include "tools/demo/Skin.h"

namespace kx::demo {

TSectionPanel::TSectionPanel(TComponent* AOwner, const String& ATitle) : TCustomControl(AOwner), FTitle(ATitle) {
    // A panel that holds controls leaves them out of its own painting.
    SetControlStyle(ControlStyle() + csAcceptsControls);
    SetColor(look::Panel);
    SetParentColor(false);
}

TRect TSectionPanel::ContentRect() const {
    return {8, kTitleHeight + 6, std::max<Integer>(8, Width() - 8), std::max<Integer>(kTitleHeight + 6, Height() - 8)};
}

TColor SkinClientColor(const TkxSkinData* Skin) {
    if (!Skin || Skin->Empty || !Skin->FPicture || Skin->FPicture->Empty() || IsNullRect(Skin->ClRect)) return clNone;
    const TRect& c = Skin->ClRect;
    return TColor(Skin->FPicture->Canvas()->Pixels((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2) & 0xFFFFFF);
}

void TSectionPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(Color());
    c->Pen()->SetColor(look::PanelBorder);
    c->Rectangle(r);
    // A skin without a client part has the skinner paint the form's colour.
    auto* form = dynamic_cast<TGalleryForm*>(Owner());
    if (form && form->Skin() && !form->Skin()->Empty) {
        const TColor backdrop = SkinClientColor(form->Skin());
        c->Brush()->SetColor(backdrop != clNone ? backdrop : form->Color());
        for (const TRect& area : FSkinBackdrops) c->FillRect(area);
    }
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

std::vector<TRect> PackSections(const std::vector<TSize>& Sizes, Integer Width, Integer Gap) {
    // The room's free parts, each as large as it can be (so they overlap);
    // a section takes its size and the gap right of and below it.
    constexpr Integer bottomless = std::numeric_limits<Integer>::max() / 2;
    std::vector<TRect> open{{Gap, Gap, std::max(Gap, Width), bottomless}};
    std::vector<TRect> placed;
    Integer bottom = Gap;
    for (const TSize& size : Sizes) {
        const Integer w = size.cx + Gap, h = size.cy + Gap;
        const TRect* best = nullptr;
        for (const TRect& f : open)
            if (f.Width() >= w && f.Height() >= h &&
                (!best || f.Top < best->Top || (f.Top == best->Top && f.Left < best->Left)))
                best = &f;
        const TRect taken = best ? Bounds(best->Left, best->Top, w, h) : Bounds(Gap, bottom, w, h);
        std::vector<TRect> next;
        for (const TRect& f : open) {
            if (taken.Intersected(f).IsEmpty()) {
                next.push_back(f);
                continue;
            }
            const TRect parts[] = {{f.Left, f.Top, taken.Left, f.Bottom},
                                   {taken.Right, f.Top, f.Right, f.Bottom},
                                   {f.Left, f.Top, f.Right, taken.Top},
                                   {f.Left, taken.Bottom, f.Right, f.Bottom}};
            for (const TRect& p : parts)
                if (!p.IsEmpty()) next.push_back(p);
        }
        // A part inside another (or the same as an earlier one) adds no
        // place of its own.
        open.clear();
        for (size_t i = 0; i < next.size(); ++i) {
            bool covered = false;
            for (size_t j = 0; j < next.size() && !covered; ++j)
                covered = j != i && next[i].Intersected(next[j]) == next[i] && (next[i] != next[j] || j < i);
            if (!covered) open.push_back(next[i]);
        }
        bottom = std::max(bottom, taken.Bottom);
        placed.push_back(Bounds(taken.Left, taken.Top, size.cx, size.cy));
    }
    return placed;
}

void TGalleryForm::BuildSections(const std::vector<TGallerySection>& Sections, Integer Width) {
    std::vector<TSize> sizes;
    for (const TGallerySection& s : Sections) sizes.push_back(s.Size);
    const std::vector<TRect> places = PackSections(sizes, Width, kSectionGap);
    for (size_t i = 0; i < Sections.size(); ++i) {
        const TGallerySection& s = Sections[i];
        auto* panel = new TSectionPanel(this, s.Title);
        panel->SetBoundsRect(places[i]);
        panel->SetParent(this);
        FSectionPanels.push_back(panel);
        if (s.Build) s.Build(this, panel);
    }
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
    // The backdrops follow the skin: a section with one repaints, and every
    // control on it after it (frames too), so that none keeps a part drawn
    // on the old backdrop.
    for (TSectionPanel* panel : FSectionPanels)
        if (!panel->SkinBackdrops().empty() && panel->HandleAllocated())
            RedrawWindow(panel->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!ok && Message) *Message = why;
    return ok;
}

TControl* TGalleryForm::Find(const String& Name) const { return dynamic_cast<TControl*>(FindComponent(Name)); }

// ---------------------------------------------------------------------------

namespace {

// How much narrower than the form the frame of each of the gallery's
// built-in skins but the one it shows leaves its client area: the client
// area already tells the shown skin's frame, and the others' frames are read
// from their bytes, without decoding their pictures.
std::vector<Integer> OtherBuiltInFrameWidths(TGallerySkin Shown) {
    std::vector<Integer> found;
    for (TGallerySkin which : {gsLight, gsDark}) {
        if (which == Shown) continue;
        Integer pictureWidth = 0;
        TRect client;
        const std::span<const Byte> bytes = BuiltInSkinBytes(which == gsDark);
        if (!bytes.empty() && ReadCompressedSkinFrame(bytes, pictureWidth, client) && !IsNullRect(client))
            found.push_back(pictureWidth - client.Width());
    }
    return found;
}

// The sections are placed once, and a switch of skin keeps them where they
// are: they get the narrowest client area that the form's own skin and the
// gallery's built-in skins leave at the form's width.
Integer SectionRoomWidth(TGalleryForm* Form) {
    Integer width = Form->ClientWidth();
    for (Integer frame : OtherBuiltInFrameWidths(Form->CurrentSkin()))
        width = std::min(width, Form->Width() - frame);
    return width;
}

} // namespace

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
    form->BuildSections(GallerySections(), SectionRoomWidth(form));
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
