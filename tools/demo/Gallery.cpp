#include "tools/demo/Gallery.h"
#include "tools/demo/GalleryCaption.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <optional>

#include "boxcontrols/SkinTabs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Clock.h"
#include "platform/win/Desktop.h"
#include "forms/Norvane.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"
#include "tools/demo/GalleryControls.h"
#include "tools/demo/GalleryFrameObjects.h"
#include "tools/demo/GalleryMenuBar.h"
#include "tools/demo/GalleryMenuButtons.h"
#include "tools/demo/GalleryMenus.h"
#include "tools/demo/GallerySkins.h"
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

namespace {

constexpr TGalleryPageInfo kPages[kGalleryPageCount] = {
    {"buttons", "Buttons and labels"},
    {"panels", "Panels and groups"},
    {"range", "Range controls"},
    {"views", "Views"},
    {"bars", "Bars and containers"},
    {"menus", "Menus and forms"},
    {"edits", "Edits"},
    {"lists", "Lists and combos"},
    {"valueedits", "Value edits"},
    {"colours", "Colours"},
    {"extended", "Extended controls"},
    {"exbars", "Tool bar and menu ex"},
    {"office", "Office lists and views"},
    {"buttonbars", "Button bars"},
    {"dialogs", "Dialogs"},
    {"platform", "Platform"},
    {"more", "More"},
};

// The gallery's pages hold tab and page controls of their own: Ctrl+Tab
// with the focus in one of those turns that one, not the gallery's page.
class TGalleryPageControl : public TkxSkinPageControl {
public:
    using TkxSkinPageControl::TkxSkinPageControl;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_DIALOGKEY && FocusInInnerTabs()) {
            Broadcast(Message);
            return;
        }
        TkxSkinPageControl::WndProc(Message);
    }

private:
    bool FocusInInnerTabs() const {
        for (TWinControl* c = FindControl(GetFocus()); c && c != this; c = c->Parent())
            if (dynamic_cast<TCustomTabControl*>(c)) return true;
        return false;
    }
};

// A page of the gallery builds its sections when it is first shown, however
// it is brought forward (its tab, the keys, the wheel, the code): the sheet
// is still hidden then, as every page's sheet was while it was built.
class TGallerySheet : public TkxSkinTabSheet {
public:
    using TkxSkinTabSheet::TkxSkinTabSheet;
    std::function<void()> OnFirstShow;

protected:
    void VisibleChanging() override {
        TkxSkinTabSheet::VisibleChanging();
        // The gallery going shows the next page as each goes: none is built.
        if (Visible() || !OnFirstShow || ComponentState().Contains(csDestroying)) return;
        const std::function<void()> build = std::move(OnFirstShow);
        OnFirstShow = nullptr;
        build();
    }
};

} // namespace

const TGalleryPageInfo& GalleryPageInfo(TGalleryPage Page) {
    return kPages[std::clamp<int>(Page, 0, kGalleryPageCount - 1)];
}

bool FindGalleryPage(const String& Name, TGalleryPage& Page) {
    for (int i = 0; i < kGalleryPageCount; ++i)
        if (Name == kPages[i].Name) {
            Page = TGalleryPage(i);
            return true;
        }
    return false;
}

std::vector<TGalleryPage> GalleryPagesShown(const std::vector<TGallerySection>& Sections) {
    bool used[kGalleryPageCount] = {};
    for (const TGallerySection& s : Sections) used[std::clamp<int>(s.Page, 0, kGalleryPageCount - 1)] = true;
    std::vector<TGalleryPage> shown;
    for (int i = 0; i < kGalleryPageCount; ++i)
        if (used[i]) shown.push_back(TGalleryPage(i));
    return shown;
}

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
    FPageControl = new TGalleryPageControl(this);
    FPageControl->SetName("GalleryPages");
    FPageControl->SetParent(this);
    FPageControl->SetAlign(alClient);
    FPageControl->SetMouseWheelSupport(true);
    FPageControl->SetSkinData(FSkin);
    const std::vector<TGalleryPage> pages = GalleryPagesShown(Sections);
    std::vector<TGallerySheet*> sheets;
    for (TGalleryPage page : pages) {
        auto* sheet = new TGallerySheet(this);
        String name = GalleryPageInfo(page).Name;
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        sheet->SetName("GalleryPage" + name);
        sheet->SetCaption(GalleryPageInfo(page).Caption);
        sheet->SetPageControl(FPageControl);
        FSheets[page] = sheet;
        sheets.push_back(sheet);
    }
    if (FPageControl->PageCount() == 0) return;
    FPageControl->SetActivePageIndex(0);
    // The page's frame takes the same from every skin's client area; the
    // sections are packed into what is left.
    FPageControl->HandleNeeded();
    FRoom = Width - (FPageControl->Width() - FPageControl->ActivePage()->ClientWidth());
    FSections = Sections;
    FSectionPanels.assign(Sections.size(), nullptr);
    // The first page was brought forward to measure the frame; it is built
    // with the others, when it is shown.
    for (size_t i = 0; i < pages.size(); ++i) {
        const TGalleryPage page = pages[i];
        sheets[i]->OnFirstShow = [this, page] { BuildPage(page); };
    }
    FPageControl->OnChange = [this](TObject*) { PageChanged(); };
}

bool TGalleryForm::BuildPage(TGalleryPage Page) {
    if (Page < 0 || Page >= kGalleryPageCount || !FSheets[Page]) return false;
    if (FBuilt[Page]) return true;
    FBuilt[Page] = true;
    // Shown first by other means than its sheet's showing, it does not
    // build again when its sheet shows.
    static_cast<TGallerySheet*>(FSheets[Page])->OnFirstShow = nullptr;
    std::vector<size_t> here;
    std::vector<TSize> sizes;
    for (size_t i = 0; i < FSections.size(); ++i)
        if (std::clamp<int>(FSections[i].Page, 0, kGalleryPageCount - 1) == Page) {
            here.push_back(i);
            sizes.push_back(FSections[i].Size);
        }
    const std::vector<TRect> places = PackSections(sizes, FRoom, kSectionGap);
    const size_t setUps = FSetUps.size(), popups = Popups.size();
    // A section that looks for a control of a page not built yet builds
    // that page in the middle of this one.
    const TGalleryPage outer = FBuildingPage;
    FBuildingPage = Page;
    for (size_t k = 0; k < here.size(); ++k) {
        const TGallerySection& s = FSections[here[k]];
        auto* panel = new TSectionPanel(this, s.Title);
        // The form's font, 3D look and hints, not the page control's
        // (its font comes from its skin and it is flat): a section looks
        // as it would on any form.
        panel->SetParentFont(false);
        panel->Font()->Assign(Font());
        panel->SetParentCtl3D(false);
        panel->SetCtl3D(Ctl3D());
        panel->SetParentShowHint(false);
        panel->SetShowHint(ShowHint());
        panel->SetBoundsRect(places[k]);
        panel->SetParent(FSheets[Page]);
        FSectionPanels[here[k]] = panel;
        if (s.Build) s.Build(this, panel);
    }
    FBuildingPage = outer;
    // Built once the gallery runs: its links are made now, and its pop-ups
    // float only while it is shown.
    if (FSetUpsRun)
        for (size_t i = setUps; i < FSetUps.size(); ++i) FSetUps[i]();
    if (Visible()) {
        const TGalleryPage shown = ShownPage();
        for (size_t i = popups; i < Popups.size(); ++i) PlacePopup(Popups[i], shown);
    }
    return true;
}

void TGalleryForm::BuildAllPages() {
    for (int i = 0; i < kGalleryPageCount; ++i) BuildPage(TGalleryPage(i));
}

TGalleryPage TGalleryForm::ShownPage() const {
    TTabSheet* active = FPageControl ? FPageControl->ActivePage() : nullptr;
    for (int i = 0; i < kGalleryPageCount; ++i)
        if (active && FSheets[i] == active) return TGalleryPage(i);
    return gpMore;
}

bool TGalleryForm::ShowPage(TGalleryPage Page) {
    if (!BuildPage(Page)) return false;
    if (FPageControl->ActivePage() != FSheets[Page]) {
        FPageControl->SetActivePage(FSheets[Page]);
        PageChanged();
    }
    return true;
}

TGalleryPage TGalleryForm::PageOf(TControl* Control) const {
    for (const TPopup& p : Popups)
        if (p.Control == Control) return p.Page;
    for (TControl* c = Control; c; c = c->Parent())
        for (int i = 0; i < kGalleryPageCount; ++i)
            if (FSheets[i] && c == FSheets[i]) return TGalleryPage(i);
    return gpMore;
}

void TGalleryForm::PageChanged() {
    const TGalleryPage shown = ShownPage();
    BuildPage(shown);
    for (TStage& leave : FLeaves)
        if (leave.Page != shown) leave.Run();
    if (!Visible()) return;
    // A pop-up form shown takes the activation; the gallery keeps it, and
    // the focus stays where the page was turned from.
    HWND focus = GetFocus();
    ShowPopups();
    if (focus && GetFocus() != focus) ::kx::SetFocus(focus);
}

void TGalleryForm::ShowPopups() {
    const TGalleryPage shown = ShownPage();
    for (TPopup& p : Popups) PlacePopup(p, shown);
}

void TGalleryForm::PlacePopup(TPopup& Popup, TGalleryPage Shown) {
    if (Popup.Page != Shown || !FSheets[Popup.Page]) {
        // A form hides as a form, so that its skinner takes its border
        // layer with it.
        if (auto* f = dynamic_cast<TCustomForm*>(Popup.Control)) {
            if (f->Visible()) f->Hide();
        } else if (Popup.Control->HandleAllocated()) {
            ShowWindow(Popup.Control->WindowHandle(), SW_HIDE);
        }
        return;
    }
    // Made with their place as their bounds, relative to their section
    // panel's parent: the page's sheet.
    const TPoint o = FSheets[Popup.Page]->ClientOrigin();
    Popup.Show(Popup.Place.Offset(o.X, o.Y));
}

void TGalleryForm::RunStages() {
    FSetUpsRun = true;
    for (auto& step : FSetUps) step();
    const TGalleryPage shown = ShownPage();
    for (TStage& stage : Stages)
        if (stage.Page == shown) stage.Run();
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
    ShowSkinChoice(this);
    // The backdrops follow the skin: a section with one repaints, and every
    // control on it after it (frames too), so that none keeps a part drawn
    // on the old backdrop.
    for (TSectionPanel* panel : FSectionPanels)
        if (panel && !panel->SkinBackdrops().empty() && panel->HandleAllocated())
            RedrawWindow(panel->WindowHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (!ok && Message) *Message = why;
    return ok;
}

TControl* TGalleryForm::Find(const String& Name) {
    auto* found = dynamic_cast<TControl*>(FindComponent(Name));
    for (TGalleryPage page : GalleryPagesShown(FSections)) {
        if (found) break;
        if (!FBuilt[page] && BuildPage(page)) found = dynamic_cast<TControl*>(FindComponent(Name));
    }
    return found;
}

// ---------------------------------------------------------------------------

namespace {

// How much narrower than the form the frame of a built-in skin leaves its
// client area, read from its bytes without decoding its pictures; none when
// it has no frame to read. The bytes are built into the program and the
// read inflates the whole skin, so each is read once per process, not once
// per gallery opened.
std::optional<Integer> BuiltInFrameWidth(bool Dark) {
    auto read = [](bool dark) -> std::optional<Integer> {
        Integer pictureWidth = 0;
        TRect client;
        const std::span<const Byte> bytes = BuiltInSkinBytes(dark);
        if (!bytes.empty() && ReadCompressedSkinFrame(bytes, pictureWidth, client) && !IsNullRect(client))
            return pictureWidth - client.Width();
        return std::nullopt;
    };
    if (Dark) {
        static const std::optional<Integer> dark = read(true);
        return dark;
    }
    static const std::optional<Integer> light = read(false);
    return light;
}

// The frames of the gallery's built-in skins but the one it shows: the
// client area already tells the shown skin's frame.
std::vector<Integer> OtherBuiltInFrameWidths(TGallerySkin Shown) {
    std::vector<Integer> found;
    for (TGallerySkin which : {gsLight, gsDark}) {
        if (which == Shown) continue;
        if (const std::optional<Integer> frame = BuiltInFrameWidth(which == gsDark)) found.push_back(*frame);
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
    if (!Options.DesktopScreen) Desktop::SetScreenSize(Options.Width, Options.Height);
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
    // What every page has, whichever is built: the form's menus, its hint
    // window and its tray icon.
    BuildGalleryMenus(form);
    AddGallerySkinHint(form);
    AddGalleryTrayIcon(form);
    // The page asked for, else the first; only the page shown is built.
    if (!form->ShowPage(Options.Page)) form->ShowPage(form->ShownPage());
    form->Show();
    form->ShowPopups();
    // The pop-ups take no activation; the gallery keeps it. The focus starts
    // on the tabs, so that no section's control shows it unless its section
    // stages it, and the keys and the wheel turn the pages.
    form->SetFocus();
    if (form->PageControl() && form->PageControl()->CanFocus()) form->PageControl()->SetFocus();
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
