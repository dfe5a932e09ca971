#include "tools/demo/GalleryMDI.h"

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsPanel.h"
#include "platform/controls/Menus.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMDITabs.h"

namespace kx::demo {
namespace {

TMDIWindow* gOpened = nullptr;

TkxSkinButton* StripButton(TMDIWindow* W, TWinControl* Strip, const char* Name, const char* Caption, Integer X) {
    auto* b = new TkxSkinButton(W);
    b->SetName(Name);
    b->SetCaption(Caption);
    b->SetBounds(X, 5, 84, 28);
    b->SetParent(Strip);
    b->SetSkinData(W->Gallery->Skin());
    return b;
}

} // namespace

TMDIWindow::TMDIWindow(TGalleryForm* AGallery) : TForm(AGallery), Gallery(AGallery) {
    SetName("MDIWindow");
    SetFormStyle(fsMDIForm);
    SetCaption("MDI window");
    SetBounds(40, 40, 600, 420);
    Skinner = new TkxNorvane(this);
    Skinner->SetSkinData(Gallery->Skin());

    // The in-frame main menu's "Window" menu: the arrangements, then each
    // shown document, checked while it is active.
    auto* menu = new TMainMenu(this);
    menu->SetName("MDIMenu");
    auto* window = new TMenuItem(menu);
    window->SetName("MDIWindowMenu");
    window->SetCaption("&Window");
    menu->Items()->Add(window);
    auto command = [menu, window](const char* Name, const char* Caption, std::function<void()> Run) {
        auto* item = new TMenuItem(menu);
        item->SetName(Name);
        item->SetCaption(Caption);
        item->OnClick = [Run](TObject*) { Run(); };
        window->Add(item);
    };
    command("MDIMenuTile", "&Tile", [this] { Skinner->Tile(); });
    command("MDIMenuCascade", "&Cascade", [this] { Skinner->Cascade(); });
    command("MDIMenuMinimize", "&Minimise all", [this] { Skinner->MinimizeAll(); });
    command("MDIMenuRestore", "&Restore all", [this] { Skinner->RestoreAll(); });
    SetWindowMenu(window);
    Skinner->SetMainMenu(menu);

    auto* strip = new TkxSkinPanel(this);
    strip->SetName("MDIStrip");
    strip->SetAlign(alTop);
    strip->SetHeight(38);
    strip->SetParent(this);
    strip->SetSkinData(Gallery->Skin());
    TileButton = StripButton(this, strip, "MDITile", "Tile", 6);
    CascadeButton = StripButton(this, strip, "MDICascade", "Cascade", 96);
    MaximizeButton = StripButton(this, strip, "MDIMaximize", "Maximise", 186);
    ScrollButton = StripButton(this, strip, "MDIScroll", "Push out", 276);
    TileButton->OnClick = [this](TObject*) { Skinner->Tile(); };
    CascadeButton->OnClick = [this](TObject*) { Skinner->Cascade(); };
    // Maximises the active document (its siblings follow), or restores it.
    MaximizeButton->OnClick = [this](TObject*) {
        TForm* active = ActiveMDIChild();
        if (!active) return;
        if (TkxNorvane* n = GetNorvaneComponent(active))
            n->SetWindowState(n->WindowState() == wsMaximized ? wsNormal : wsMaximized);
    };
    // Under the strip: the documents' tabs. The skinner links the bar so
    // that each document's skinner adds its tab when the document shows.
    TabsBar = new TkxSkinMDITabsBar(this);
    TabsBar->SetName("MDITabs");
    TabsBar->SetAlign(alTop);
    TabsBar->SetTop(strip->Top() + strip->Height());
    TabsBar->SetShowCloseButtons(true);
    TabsBar->SetShowAddButton(true);
    TabsBar->SetParent(this);
    TabsBar->SetSkinData(Gallery->Skin());
    TabsBar->SetNorvane(Skinner);
    Skinner->SetMDITabsBar(TabsBar);
    // Tabs narrower than this leave the last documents to the right list
    // button's menu.
    TabsBar->SetMinTabWidth(70);
    TabsBar->OnAddButtonClick = [this](TObject*) { AddDocument(); };

    // The first document half out of the client's left and bottom edges.
    ScrollButton->OnClick = [this](TObject*) {
        if (Documents.empty()) return;
        TForm* d = Documents.front();
        if (TkxNorvane* n = GetNorvaneComponent(d); n && n->WindowState() != wsNormal) n->SetWindowState(wsNormal);
        const TRect wa = Skinner->GetMDIWorkArea();
        d->SetBounds(-d->Width() / 2, RectHeight(wa) - d->Height() / 2, d->Width(), d->Height());
    };
    // Closed, it hides with its documents and the gallery is the main form
    // again; opened again, it comes back as it was.
    OnClose = [this](TObject*, TCloseAction& Action) {
        if (Application()->MainForm() == this) Application()->SetMainForm(Gallery);
        Action = caHide;
    };
    OnDestroy = [this](TObject*) {
        if (gOpened == this) gOpened = nullptr;
    };
}

// The documents go with the window, after its list has gone.
TMDIWindow::~TMDIWindow() {
    for (TForm* d : Documents) d->OnDestroy = nullptr;
}

TForm* TMDIWindow::AddDocument() {
    const Integer n = ++FDocumentNumber;
    auto* d = new TForm(this);
    d->SetName("MDIDocument" + std::to_string(n));
    d->SetFormStyle(fsMDIChild);
    d->SetCaption("Document " + std::to_string(n));
    const Integer step = 36 * ((n - 1) % 6);
    d->SetBounds(12 + step, 12 + step, 220, 150);
    auto* skinner = new TkxNorvane(d);
    skinner->SetSkinData(Gallery->Skin());
    // Closed (by its tab, its frame or the menu bar) a document goes for good.
    d->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    d->OnDestroy = [this, d](TObject*) { std::erase(Documents, d); };
    Documents.push_back(d);
    d->Show();
    return d;
}

TMDIWindow* OpenedMDIWindow() { return gOpened && gOpened->Visible() ? gOpened : nullptr; }

TMDIWindow* OpenMDIWindow(TGalleryForm* Gallery) {
    if (gOpened) {
        Application()->SetMainForm(gOpened);
        gOpened->Show();
        return gOpened;
    }
    auto* w = new TMDIWindow(Gallery);
    gOpened = w;
    // The documents are made inside the main form's client.
    Application()->SetMainForm(w);
    w->Show();
    for (int i = 0; i < 3; ++i) w->AddDocument();
    return w;
}

void BuildMDISection(TGalleryForm* Form, TSectionPanel* Panel) {
    const TRect c = Panel->ContentRect();
    auto* b = new TkxSkinButton(Form);
    b->SetName("MDIOpen");
    b->SetCaption("Open the MDI window");
    b->SetBounds(c.Left, c.Top, 170, 30);
    b->SetParent(Panel);
    b->SetSkinData(Form->Skin());
    b->OnClick = [Form](TObject*) { OpenMDIWindow(Form); };
}

} // namespace kx::demo
