// The skinned menus' section of the gallery.
#include "tools/demo/GalleryMenus.h"

#include <memory>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "menus/SkinPopupMenu.h"
#include "platform/controls/StdCtrlsEdit.h"
#include "platform/rtl/SysUtils.h"
#include "tools/demo/GalleryControls.h"

namespace kx::demo {
namespace {

// One level of a menu painted into the gallery, never shown as a pop-up:
// what an open menu looks like, without the pointer or the keys. The level
// draws from the skin's pictures, so it goes before the skin is replaced
// and is made again from the new one, as a skinned control of the form.
class TMenuPreview : public TkxSkinControl {
public:
    TMenuPreview(TComponent* AOwner, TWinControl* AParent, TkxSkinData* ASkin, TMenuItem* AItems, Integer AHot,
                 Integer AMaxItems = 0)
        : TkxSkinControl(AOwner), FEngine(new TkxSkinMenu(this, nullptr)), FItems(AItems), FHot(AHot) {
        SetParent(AParent);
        FEngine->SkinData = ASkin;
        FEngine->MaxMenuItemsInWindow = AMaxItems;
        FEngine->WorkArea = Rect(0, 0, 4096, 4096);
        // The level is made just below, so the link's re-skin is not wanted.
        FSD.Set(ASkin);
        makeLevel();
    }
    void BeforeChangeSkinData() override {
        TkxSkinControl::BeforeChangeSkinData();
        delete FLevel;
        FLevel = nullptr;
    }
    void ChangeSkinData() override {
        delete FLevel;
        FLevel = nullptr;
        makeLevel();
        TkxSkinControl::ChangeSkinData();
    }

protected:
    void Paint() override {
        if (FLevel) FLevel->PaintMenu(Canvas()->Handle());
    }

private:
    void makeLevel() {
        TkxSkinData* sd = FEngine->SkinData;
        FLevel = new TkxSkinPopupWindow(FEngine, FEngine, sd && !sd->Empty ? sd->PopupWindow.get() : nullptr);
        FLevel->CreateMenu(FItems, 0);
        if (TkxSkinMenuItem* hot = FLevel->Item(FHot)) {
            FLevel->ActiveItem = FHot;
            hot->Active = true;
        }
        SetBounds(Left(), Top(), FLevel->Width(), FLevel->Height());
    }

    TkxSkinMenu* FEngine;
    TMenuItem* FItems;
    Integer FHot;
    TkxSkinPopupWindow* FLevel = nullptr;
};

TMenuItem* addItem(TMenu* Menu, TMenuItem* Parent, const String& Caption) {
    auto* item = new TMenuItem(Menu);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

// The items every menu of the section shows.
void fill(TMenu* Menu, const std::function<void(const String&)>& Ran) {
    TMenuItem* root = Menu->Items();
    auto command = [&](const String& Caption, const String& Name) {
        TMenuItem* i = addItem(Menu, root, Caption);
        i->SetName(Name);
        i->OnClick = [Ran, Caption](TObject*) { Ran(StripHotkey(Caption)); };
        return i;
    };
    addItem(Menu, root, "-Edit-")->SetEnabled(false);
    command("&Copy", "MenuCopy")->SetShortCut(TextToShortCut("Ctrl+C"));
    command("&Paste", "MenuPaste")->SetShortCut(TextToShortCut("Ctrl+V"));
    command("&Delete", "MenuDelete")->SetEnabled(false);
    addItem(Menu, root, "-");
    TMenuItem* wrap = command("&Wrap lines", "MenuWrap");
    wrap->SetAutoCheck(true);
    wrap->SetChecked(true);
    for (const char* c : {"&Left", "&Centre"}) {
        TMenuItem* r = command(c, String("MenuAlign") + (c + 1));
        r->SetRadioItem(true);
        r->SetAutoCheck(true);
        r->SetGroupIndex(1);
    }
    root->Items(root->Count() - 2)->SetChecked(true);
    TMenuItem* more = addItem(Menu, root, "&More");
    for (const char* c : {"&First", "&Second"}) {
        TMenuItem* i = addItem(Menu, more, c);
        const String caption = c;
        i->OnClick = [Ran, caption](TObject*) { Ran(StripHotkey(caption)); };
    }
}

} // namespace

TContextTarget::TContextTarget(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds)
    : TCustomControl(AOwner) {
    SetParent(AParent);
    SetBoundsRect(Bounds);
}

void TContextTarget::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(look::Face);
    c->Pen()->SetColor(look::Border);
    c->Rectangle(0, 0, Width(), Height());
    c->Font()->SetColor(look::Text);
    TRect t = Rect(6, 0, Width() - 6, Height());
    c->TextRect(t, Last, TTextFormat{tfVerticalCenter, tfSingleLine, tfCenter});
}

void BuildSkinMenus(TGalleryForm* Form, TSectionPanel* Panel) {
    auto* skinned = new TPopupMenu(Form);
    fill(skinned, [](const String&) {});
    auto* preview = new TMenuPreview(Form, Panel, Form->Skin(), skinned->Items(), 2);
    preview->SetName("MenuPreviewSkinned");
    auto* builtIn = new TMenuPreview(Form, Panel, nullptr, skinned->Items(), 2);
    builtIn->SetName("MenuPreviewBuiltIn");
    auto* target = new TContextTarget(Form, Panel, TRect{});
    target->SetName("MenuContextTarget");
    target->SetPopupMenu(Form->PopupMenu());

    // A level holding more items than its limit scrolls between markers.
    auto* many = new TPopupMenu(Form);
    for (Integer i = 1; i <= 9; ++i) addItem(many, many->Items(), "Item " + IntToStr(i));
    auto* scrolling = new TMenuPreview(Form, Panel, Form->Skin(), many->Items(), 0, 5);
    scrolling->SetName("MenuPreviewScrolling");

    // Side by side by the sizes the levels have: placed again when a skin
    // switch gives the skinned levels other sizes, as a section built in
    // the new skin places them.
    auto place = [Panel, preview, builtIn, target, scrolling](TObject*) {
        const TRect c = Panel->ContentRect();
        preview->SetLeft(c.Left);
        preview->SetTop(c.Top);
        builtIn->SetLeft(preview->Left() + preview->Width() + 12);
        builtIn->SetTop(c.Top);
        const Integer x = builtIn->Left() + builtIn->Width() + 12;
        target->SetBoundsRect(Rect(x, c.Top, c.Right, c.Top + 60));
        scrolling->SetLeft(x);
        scrolling->SetTop(target->Top() + target->Height() + 12);
    };
    place(nullptr);
    preview->OnResize = place;
}

void BuildGalleryMenus(TGalleryForm* Form) {
    // What the menus ran shows in the target of the menus' section once its
    // page is built, and in the gallery's caption on any page.
    auto ran = [Form](const String& What) {
        if (auto* target = dynamic_cast<TContextTarget*>(Form->FindComponent("MenuContextTarget"))) {
            target->Last = "Ran: " + What;
            target->Invalidate();
        }
    };
    auto* popup = new TkxSkinPopupMenu(Form);
    popup->SetName("GalleryContextMenu");
    fill(popup, [Form, ran](const String& Command) {
        // The form's context menu takes its short-cuts before any control
        // sees them: its Copy and Paste are those of the edit that has the
        // focus (a combo box's field too), as an application's edit
        // commands are.
        const HWND focus = GetFocus();
        const bool edit = focus && (dynamic_cast<TCustomEdit*>(FindControl(focus)) || GetClassNameString(focus) == WC_EDIT);
        if ((Command == "Copy" || Command == "Paste") && edit) {
            SendMessage(focus, Command == "Copy" ? WM_COPY : WM_PASTE, 0, 0);
            return;
        }
        ran(Command);
        Form->SetCaption("Context menu ran " + Command);
    });
    Form->SetPopupMenu(popup);

    auto* main = new TMainMenu(Form);
    main->SetName("GalleryMainMenu");
    for (const char* top : {"&File", "&View", "&Help"}) {
        TMenuItem* t = addItem(main, main->Items(), top);
        t->SetName(String("Main") + (top + 1));
        for (const char* sub : {"&Open", "&Close"}) {
            TMenuItem* i = addItem(main, t, sub);
            const String what = StripHotkey(top) + " " + StripHotkey(sub);
            i->OnClick = [Form, ran, what](TObject*) {
                ran(what);
                Form->SetCaption("Main menu ran " + what);
            };
        }
    }
    // Given to the form, as the class library has it: the skinner takes it
    // into its frame when the form shows.
    Form->SetMenu(main);
}

} // namespace kx::demo
