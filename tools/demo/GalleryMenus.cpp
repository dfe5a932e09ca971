// The skinned menus' section of the gallery.
#include "tools/demo/GalleryMenus.h"

#include <memory>

#include "forms/Norvane.h"
#include "forms/SkinPopupMenu.h"
#include "tools/demo/GalleryControls.h"

namespace kx::demo {
namespace {

// One level of a menu painted into the gallery, never shown as a pop-up:
// what an open menu looks like, without the pointer or the keys.
class TMenuPreview : public TCustomControl {
public:
    TMenuPreview(TComponent* AOwner, TWinControl* AParent, TkxSkinData* ASkin, TMenuItem* AItems, Integer AHot)
        : TCustomControl(AOwner), FEngine(new TkxSkinMenu(this, nullptr)) {
        SetParent(AParent);
        FEngine->SkinData = ASkin;
        FEngine->WorkArea = Rect(0, 0, 4096, 4096);
        FLevel = new TkxSkinPopupWindow(FEngine, FEngine, ASkin && !ASkin->Empty ? ASkin->PopupWindow.get() : nullptr);
        FLevel->CreateMenu(AItems, 0);
        if (TkxSkinMenuItem* hot = FLevel->Item(AHot)) {
            FLevel->ActiveItem = AHot;
            hot->Active = true;
        }
        SetBounds(0, 0, FLevel->Width(), FLevel->Height());
    }

protected:
    void Paint() override { FLevel->PaintMenu(Canvas()->Handle()); }

private:
    TkxSkinMenu* FEngine;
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
    const TRect c = Panel->ContentRect();
    auto* skinned = new TPopupMenu(Form);
    fill(skinned, [](const String&) {});
    auto* preview = new TMenuPreview(Form, Panel, Form->Skin(), skinned->Items(), 2);
    preview->SetName("MenuPreviewSkinned");
    preview->SetLeft(c.Left);
    preview->SetTop(c.Top);
    auto* builtIn = new TMenuPreview(Form, Panel, nullptr, skinned->Items(), 2);
    builtIn->SetName("MenuPreviewBuiltIn");
    builtIn->SetLeft(preview->Left() + preview->Width() + 12);
    builtIn->SetTop(c.Top);

    const Integer x = builtIn->Left() + builtIn->Width() + 12;
    auto* target = new TContextTarget(Form, Panel, Rect(x, c.Top, c.Right, c.Top + 60));
    target->SetName("MenuContextTarget");
    // The whole gallery has the context menu; what it runs shows here and
    // in the gallery's caption.
    auto* popup = new TkxSkinPopupMenu(Form);
    popup->SetName("GalleryContextMenu");
    fill(popup, [Form, target](const String& Command) {
        target->Last = "Ran: " + Command;
        target->Invalidate();
        Form->SetCaption("Context menu ran " + Command);
    });
    target->SetPopupMenu(popup);
    Form->SetPopupMenu(popup);
}

} // namespace kx::demo
