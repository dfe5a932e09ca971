// The demo gallery: one form that shows what the library and its platform
// draw, section by section, on the pages of a skinned page control, one page
// per family of controls. A section is a titled panel whose contents a
// build function makes; GallerySections() lists them in the order they are
// packed into their pages, so a new skinned control adds its section there
// and nothing else changes. The skinned controls take the gallery's skin data.
#pragma once

#include <functional>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/display/Compositor.h"

namespace kx {
class TkxSkinData;
class TkxNorvane;
class TkxSkinPageControl;
class TTabSheet;
}

namespace kx::demo {

class TGalleryForm;

// The gallery's pages, in the order of their tabs. A page that no section
// names has no tab.
enum TGalleryPage {
    gpButtons,
    gpPanels,
    gpRange,
    gpViews,
    gpBars,
    gpMenus,
    gpEdits,
    gpLists,
    gpValueEdits,
    gpColours,
    gpExtended,
    gpExBars,
    gpOffice,
    gpButtonBars,
    gpDialogs,
    gpPlatform,
    gpMore,
};
constexpr int kGalleryPageCount = gpMore + 1;

struct TGalleryPageInfo {
    // What --page takes and what names the page's render: FILE-<Name>.png.
    const char* Name;
    const char* Caption;
};
const TGalleryPageInfo& GalleryPageInfo(TGalleryPage Page);
// The page of that name; false when no page has it.
bool FindGalleryPage(const String& Name, TGalleryPage& Page);

// The panel a section builds into; its client area starts below the title.
class TSectionPanel : public TCustomControl {
public:
    TSectionPanel(TComponent* AOwner, const String& ATitle);
    TRect ContentRect() const;
    const String& Title() const { return FTitle; }
    // A part of the content that skinned controls without a background of
    // their own stand on: painted as the gallery's skin paints the form's
    // client, so that they show as they would in an application with that
    // skin; the panel's own colour when the gallery has no skin.
    void AddSkinBackdrop(const TRect& Area) { FSkinBackdrops.push_back(Area); }
    const std::vector<TRect>& SkinBackdrops() const { return FSkinBackdrops; }
    static constexpr Integer kTitleHeight = 22;

protected:
    void Paint() override;

private:
    String FTitle;
    std::vector<TRect> FSkinBackdrops;
};

// The colour the skin gives the form's client: the middle of the client
// part of its form picture; clNone without a skin or without that part.
TColor SkinClientColor(const TkxSkinData* Skin);

struct TGallerySection {
    String Title;
    TSize Size; // the panel's outer size
    std::function<void(TGalleryForm* Form, TSectionPanel* Panel)> Build;
    // A section that names no page stands on the last one, so that it shows
    // until it is given its family's page.
    TGalleryPage Page = gpMore;
};

// Every section, in the order the gallery places them on their pages.
std::vector<TGallerySection> GallerySections();
// The pages that hold a section, in the order of their tabs.
std::vector<TGalleryPage> GalleryPagesShown(const std::vector<TGallerySection>& Sections);

// Where sections of these sizes go in a room Width wide and as tall as they
// need, Gap apart and from the room's edges: each in turn at the highest
// place, then the leftmost, where it fits clear of those placed before it,
// so a small section fills the hole beside or below a taller one. A section
// wider than the room starts a row of its own below all the others.
std::vector<TRect> PackSections(const std::vector<TSize>& Sizes, Integer Width, Integer Gap);

// The skins the gallery switches between at run time.
enum TGallerySkin { gsLight, gsDark, gsFile, gsNone };

class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TComponent* AOwner);
    // Makes the page control, filling the client area, with a page for each
    // page a section names. A page's sections are packed into it (see
    // PackSections) when the page is first shown, and kept from then on;
    // Width is the client area's width, which the page's frame narrows.
    void BuildSections(const std::vector<TGallerySection>& Sections, Integer Width);
    // Builds the page's sections unless it has them already; false for a
    // page without sections. A page built after a skin switch is built in
    // the skin shown.
    bool BuildPage(TGalleryPage Page);
    bool PageBuilt(TGalleryPage Page) const { return Page >= 0 && Page < kGalleryPageCount && FBuilt[Page]; }
    // Every page's sections, for what looks at all of them.
    void BuildAllPages();
    // The panels, in the order of their sections; null for a section whose
    // page is not built yet.
    const std::vector<TSectionPanel*>& SectionPanels() const { return FSectionPanels; }
    static constexpr Integer kSectionGap = 8;

    TkxSkinPageControl* PageControl() const { return FPageControl; }
    // The sheet of the page, null for a page without sections.
    TTabSheet* PageSheet(TGalleryPage Page) const { return FSheets[Page]; }
    // The page shown; gpMore before the pages are made.
    TGalleryPage ShownPage() const;
    // Builds the page if need be and brings it forward; false for a page
    // without sections.
    bool ShowPage(TGalleryPage Page);
    // The page the control or pop-up stands on (gpMore for one on no page).
    TGalleryPage PageOf(TControl* Control) const;
    // Brings forward the page the control stands on.
    void ShowPageOf(TControl* Control) { ShowPage(PageOf(Control)); }

    // Shows the pop-ups that float over the page shown and hides the
    // others; after the form is shown, and again with each page shown.
    void ShowPopups();
    // The control named so, anywhere on the form, or null; the pages not
    // built yet are built, in the order of their tabs, until it is found.
    TControl* Find(const String& Name);
    // Top-level windows that sections float over their page, each with what
    // shows it at a screen rectangle. The popup's bounds, set before it is
    // added, are relative to its section panel's parent, and it floats only
    // over the section's page.
    struct TPopup {
        TWinControl* Control;
        std::function<void(const TRect& ScreenRect)> Show;
        TGalleryPage Page;
        // Its place relative to the sheet, kept apart from its bounds, which
        // showing it puts on the screen.
        TRect Place;
    };
    void AddPopup(TWinControl* Popup, std::function<void(const TRect& ScreenRect)> Show) {
        Popups.push_back({Popup, std::move(Show), FBuildingPage, Popup->BoundsRect()});
    }
    std::vector<TPopup> Popups;
    // What a section does once the form is shown to put its controls into
    // the states they show (the pointer over one, the focus on another);
    // run in the order added, those of the page shown only, since a state
    // staged on a hidden page would take the pointer or the focus from the
    // page shown.
    void AddStage(std::function<void()> Stage) { Stages.push_back({std::move(Stage), FBuildingPage}); }
    // What a section does when another page than its own is shown, to put
    // away what its stages left floating over the form (a hint).
    void AddLeave(std::function<void()> Step) { FLeaves.push_back({std::move(Step), FBuildingPage}); }
    // What a section does once the sections of its page are made, such as
    // linking its controls to another section's on that page: run with the
    // stages when the gallery opens, or right after its page is built.
    void AddSetUp(std::function<void()> Step) { FSetUps.push_back(std::move(Step)); }
    void RunStages();
    struct TStage {
        std::function<void()> Run;
        TGalleryPage Page;
    };
    std::vector<TStage> Stages;

    // The skin every skinned control of the gallery uses; owned by the
    // application. Empty (built-in looks) when no skin could be had.
    TkxSkinData* Skin() const { return FSkin; }
    void SetSkin(TkxSkinData* Value) { FSkin = Value; }
    // The skinner that paints the window's frame from the skin; owned by
    // the form.
    TkxNorvane* Skinner = nullptr;

    // The skin given with --skin; empty without one.
    String SkinPath;
    TGallerySkin CurrentSkin() const { return FCurrentSkin; }
    void SetCurrentSkin(TGallerySkin Value) { FCurrentSkin = Value; }
    // Loads the chosen skin into the gallery's skin data (none: the skin is
    // cleared); false with a message naming the file and the reason when
    // the --skin file cannot be loaded any more.
    bool SwitchSkin(TGallerySkin Which, String* Message = nullptr);

private:
    void PageChanged();
    // Shows the pop-up over its page when that page is shown, else hides it.
    void PlacePopup(TPopup& Popup, TGalleryPage Shown);

    TkxSkinData* FSkin = nullptr;
    TGallerySkin FCurrentSkin = gsLight;
    std::vector<TSectionPanel*> FSectionPanels;
    TkxSkinPageControl* FPageControl = nullptr;
    TTabSheet* FSheets[kGalleryPageCount] = {};
    bool FBuilt[kGalleryPageCount] = {};
    TGalleryPage FBuildingPage = gpMore;
    // What BuildPage packs: the sections and the room they have.
    std::vector<TGallerySection> FSections;
    Integer FRoom = 0;
    std::vector<std::function<void()>> FSetUps;
    bool FSetUpsRun = false;
    std::vector<TStage> FLeaves;
};

struct TGalleryOptions {
    Integer Width = 1280;
    Integer Height = 720;
    // An INI skin (file or folder) or a compressed skin; empty: the skin
    // built into the demo.
    String SkinPath;
    // The page shown first; the first page with sections when it has none.
    TGalleryPage Page = gpButtons;
    // The screen is the presenter's (each form a window of the user's
    // desktop): the gallery takes its size but leaves the screen alone.
    bool DesktopScreen = false;
};

// How long the staged states are given to settle (morphs, fades) before a
// headless render is taken, in the manual clock's milliseconds.
constexpr uint32_t kGallerySettleMs = 1000;

// Loads the skin, sets the screen to the gallery's size (unless the
// desktop gives it) and creates, shows
// and paints the gallery as the application's main form, its controls in
// their staged states. The application owns it. A skin that cannot be
// loaded raises Exception naming the file and the reason.
TGalleryForm* OpenGallery(const TGalleryOptions& Options);

// Parses "WxH"; false for anything else or sides outside 64..8192.
bool ParseSize(const String& Text, Integer& Width, Integer& Height);

} // namespace kx::demo
