// The buttons bar: its collections, the section and item buttons, and the
// rebuilding, showing and scrolling of the items.
#include "controls/SkinCtrlsButtonsBar.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"

namespace kx {

// ---- items and sections ----

KX_PUBLISHED(TkxButtonBarEntry, Prop("Enabled", &TkxButtonBarEntry::Enabled, &TkxButtonBarEntry::SetEnabled),
             Prop("Text", &TkxButtonBarEntry::Text, &TkxButtonBarEntry::SetText),
             Prop("Hint", &TkxButtonBarEntry::Hint, &TkxButtonBarEntry::SetHint),
             Prop("ImageIndex", &TkxButtonBarEntry::ImageIndex, &TkxButtonBarEntry::SetImageIndex),
             Prop("Tag", &TkxButtonBarEntry::Tag, &TkxButtonBarEntry::SetTag),
             Prop("Margin", &TkxButtonBarEntry::Margin, &TkxButtonBarEntry::SetMargin),
             Prop("Spacing", &TkxButtonBarEntry::Spacing, &TkxButtonBarEntry::SetSpacing),
             Event("OnClick", &TkxButtonBarEntry::OnClick), Event("OnDblClick", &TkxButtonBarEntry::OnDblClick));
KX_PUBLISHED(TkxButtonBarItem, Prop("Layout", &TkxButtonBarItem::Layout, &TkxButtonBarItem::SetLayout));
KX_PUBLISHED(TkxButtonBarSection, Prop("Items", &TkxButtonBarSection::Items, &TkxButtonBarSection::SetItems));

namespace {
// The collection hears of an item from the item's base, before it is one of
// ours: such notices wait for the item's own, sent once it is whole.
template <class TItem>
bool AllMade(const TCollection& C) {
    // An item's base constructor already puts it in the collection, and at that moment its dynamic
    // type is not yet TItem, so the cast fails and the notice is dropped. An empty collection
    // passes, so clearing one still reaches the bar.
    for (Integer i = 0; i < C.Count(); ++i)
        if (!dynamic_cast<TItem*>(C.Items(i))) return false;
    return true;
}
} // namespace

void TkxButtonBarEntry::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxButtonBarEntry*>(Source);
    // A source of another kind is left to the base class, and none of the fields here are touched.
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are written directly rather than through the setters, so the whole copy ends in
    // one Changed instead of one per property, and the buttons are not rebuilt from a half-copied
    // entry.
    FText = other->FText;
    FImageIndex = other->FImageIndex;
    OnClick = other->OnClick;
    OnDblClick = other->OnDblClick;
    FTag = other->FTag;
    FMargin = other->FMargin;
    FSpacing = other->FSpacing;
    FEnabled = other->FEnabled;
    Changed(false);
}

void TkxButtonBarEntry::SetEnabled(bool Value) {
    // An equal value stops here, which matters because a notice can make the bar throw away and
    // rebuild the open section's item buttons.
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed(false);
}

void TkxButtonBarEntry::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed(false);
}

void TkxButtonBarEntry::SetImageIndex(Integer Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Changed(false);
}

void TkxButtonBarEntry::SetMargin(Integer Value) {
    // Unlike the text and the image index, the margin is not compared first: setting the same
    // value again still sends a notice.
    FMargin = Value;
    Changed(false);
}

void TkxButtonBarEntry::SetSpacing(Integer Value) {
    FSpacing = Value;
    Changed(false);
}

String TkxButtonBarEntry::GetDisplayName() const {
    // An entry without text falls back on the base class's name, so it does not show as a blank
    // line where display names are listed.
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

TkxButtonBarItem::TkxButtonBarItem(TCollection* Collection) : TkxButtonBarEntry(Collection) {
    // By now the object is a whole TkxButtonBarItem, so AllMade accepts it and this notice gets
    // through where the base's did not. An item made without a collection, such as one meant for
    // AddItem, has nobody to tell.
    if (Collection) Changed(false);
}

void TkxButtonBarItem::Assign(TPersistent* Source) {
    // The layout goes first because the base Assign ends with Changed, which may rebuild the
    // buttons at once; copied afterwards, the new button would still carry the old layout.
    if (auto* other = dynamic_cast<TkxButtonBarItem*>(Source)) FLayout = other->FLayout;
    TkxButtonBarEntry::Assign(Source);
}

void TkxButtonBarItem::SetLayout(TkxButtonLayout Value) {
    FLayout = Value;
    Changed(false);
}

TkxButtonBarItems::TkxButtonBarItems(TkxButtonBarSection* Section)
    : TCollectionOf<TkxButtonBarItem>(Section), FSection(Section) {}

void TkxButtonBarItems::Update(TCollectionItem*) {
    // Which item changed does not matter here. The notice climbs as a change of the owning
    // section: ItemsChanged, then the sections' Update, then the bar's UpdateSection, which
    // rebuilds the item buttons if that section is open.
    if (AllMade<TkxButtonBarItem>(*this)) FSection->ItemsChanged();
}

// Assigning a section copies what the entries share, not its items.
TkxButtonBarSection::TkxButtonBarSection(TCollection* Collection)
    : TkxButtonBarEntry(Collection), FItems(std::make_unique<TkxButtonBarItems>(this)) {
    // Passing true reports the whole collection, so the bar rebuilds its section buttons: a new
    // section has no button yet that UpdateSection could refresh. FItems exists by this point,
    // which the rebuild relies on when it reads the items.
    if (Collection) Changed(true);
}

TkxButtonBarSection::~TkxButtonBarSection() = default;

TkxButtonBarSections::TkxButtonBarSections(TkxSkinButtonsBar* Bar)
    : TCollectionOf<TkxButtonBarSection>(Bar), FBar(Bar) {}

void TkxButtonBarSections::Update(TCollectionItem* Item) {
    if (!AllMade<TkxButtonBarSection>(*this)) return;
    // A notice that names a section refreshes that one button in place; a notice without one
    // (sections added, removed or assigned) rebuilds them all.
    if (Item) FBar->UpdateSection(Item->Index());
    else FBar->UpdateSections();
}

// ---- the section and item buttons ----

KX_BEGIN_MESSAGE_MAP(TkxSectionButton)
KX_END_MESSAGE_MAP

TkxSectionButton::TkxSectionButton(TComponent* AOwner, TkxSkinButtonsBar* AButtonsBar, Integer AIndex)
    : TkxSkinSpeedButton(AOwner), FItemIndex(AIndex), FButtonsBar(AButtonsBar) {
    SetNumGlyphs(1);
    SetSpacing(5);
    // The skin name and the fonts are taken from the bar at construction. The bar's setters for
    // them only store the value, so a change shows on buttons made after it.
    SetSkinDataName(AButtonsBar->SectionButtonSkinDataName());
    SetDefaultFont(AButtonsBar->DefaultSectionFont());
    SetUseSkinFont(AButtonsBar->UseSkinFont());
}

// A closed section opens, and opening fires its OnClick; the open one fires
// it here. Either way a click fires it once.
void TkxSectionButton::ButtonClick() {
    TkxButtonBarSection* section = FButtonsBar->Sections()->Items(FItemIndex);
    // The index kept in the button is compared with the open one, because OpenSection returns
    // without firing anything when asked for the section that is already open.
    if (FButtonsBar->SectionIndex() != FItemIndex) {
        FButtonsBar->OpenSection(FItemIndex);
    } else if (section->OnClick) {
        section->OnClick(section);
    }
    TkxSkinSpeedButton::ButtonClick();
}

void TkxSectionButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinSpeedButton::MouseDown(Button, Shift, X, Y);
    // The second press of a double click arrives as an ordinary press with ssDouble in the shift
    // state, so the double click is picked out here, for the left button alone.
    if (Button != mbLeft || !Shift.Contains(ssDouble)) return;
    if (FItemIndex < FButtonsBar->Sections()->Count()) {
        TkxButtonBarSection* section = FButtonsBar->Sections()->Items(FItemIndex);
        if (section->OnDblClick) section->OnDblClick(section);
    }
}

KX_BEGIN_MESSAGE_MAP(TkxSectionItem)
KX_END_MESSAGE_MAP

TkxSectionItem::TkxSectionItem(TComponent* AOwner, TkxSkinButtonsBar* AButtonsBar, Integer ASectionIndex,
                               Integer AIndex, bool AWebStyle)
    : TkxSkinSpeedButton(AOwner), FItemIndex(AIndex), FButtonsBar(AButtonsBar), FSectionIndex(ASectionIndex),
      FWebStyle(AWebStyle) {
    if (AWebStyle) SetCursor(crHandPoint);
    // These are starting values: UpdateItems sets the flat state, cursor, layout, margin and
    // spacing again from the bar and the item right after construction.
    SetFlat(true);
    SetAlphaBlend(false);
    SetSkinDataName("resizebutton");
    SetNumGlyphs(1);
    SetLayout(blGlyphTop);
    SetSpacing(5);
    SetDefaultFont(AButtonsBar->DefaultItemFont());
    SetUseSkinFont(AButtonsBar->UseSkinFont());
    // A web-style item is text on the panel: the panel paints beneath it
    // always (it ignores the temporary transparency that would switch that).
    if (AWebStyle) {
        TControlStyle style = ControlStyle();
        style.Exclude(csOpaque);
        SetControlStyle(style);
    }
}

void TkxSectionItem::ButtonClick() {
    // The choice is recorded before the item's handler runs, so a handler that asks the bar for
    // GetItemIndex already gets the clicked item.
    FButtonsBar->ItemChosen(FItemIndex);
    TkxButtonBarSection* section = FButtonsBar->Sections()->Items(FSectionIndex);
    // The button knows its item by index, not by pointer, so the index is checked against the
    // collection as it stands now.
    if (FItemIndex < section->Items()->Count()) {
        TkxButtonBarItem* item = section->Items()->Items(FItemIndex);
        if (item->OnClick) {
            // The handler may rebuild the items, this button among them.
            TNotifyEvent handler = item->OnClick;
            handler(item);
        }
    }
    TkxSkinSpeedButton::ButtonClick();
}

void TkxSectionItem::SetTempTransparent(bool Value) {
    if (FWebStyle) return;
    TkxSkinSpeedButton::SetTempTransparent(Value);
}

namespace {
// The item's OnDblClick, when the item is still there.
void fireItemDblClick(TkxSkinButtonsBar* Bar, Integer Section, Integer Index) {
    // Runs after the click, whose handler may have removed sections or items. Both indices are
    // therefore checked afresh, and a double click on something that is gone does nothing.
    if (Section < 0 || Section >= Bar->Sections()->Count()) return;
    TkxButtonBarItems* items = Bar->Sections()->Items(Section)->Items();
    if (Index < 0 || Index >= items->Count()) return;
    TkxButtonBarItem* item = items->Items(Index);
    if (item->OnDblClick) item->OnDblClick(item);
}
} // namespace

void TkxSectionItem::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The click may free this button: what the double click needs is kept.
    TkxSkinButtonsBar* bar = FButtonsBar;
    // Copies on the stack stay valid whatever becomes of the button; after the click below, no
    // member may be read any more.
    const Integer section = FSectionIndex, index = FItemIndex;
    const bool dbl = Button == mbLeft && Shift.Contains(ssDouble);
    if (FWebStyle) {
        // Goes past the speed button's own press handling straight to TControl, since a web-style
        // item has no pressed look and clicks by itself below.
        TControl::MouseDown(Button, Shift, X, Y);
        // Leaves the method altogether, so a disabled web-style item fires neither its click nor
        // its double click.
        if (!Enabled()) return;
        // Web-style items act on the press, of any button.
        ButtonClick();
    } else {
        TkxSkinSpeedButton::MouseDown(Button, Shift, X, Y);
    }
    // Comes after the click. On the second press a web-style item therefore fires OnClick once
    // more and then OnDblClick.
    if (dbl) fireItemDblClick(bar, section, index);
}

void TkxSectionItem::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The press has already done the click, so the release has nothing left to do.
    if (FWebStyle) return;
    TkxSkinSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TkxSectionItem::Paint() {
    if (!FWebStyle) {
        TkxSkinSpeedButton::Paint();
        return;
    }
    GetSkinData();
    // A grouped button that is down counts as hovered. UpdateItems groups the items when
    // ShowSelectedItem is set, so the selected item keeps the hover look after the mouse has left.
    const bool hovered = MouseIn() || (GroupIndex() != 0 && Down());
    // Fallback colours, kept when there is no skin or the skin has no "stdlabel" record.
    TColor normal = DefaultFont()->Color(), hot = clBlue, glow = 0xFFFF00;
    if (FSD && !FSD->Empty)
        if (auto* label =
                FSD.Record<TkxDataSkinStdLabelControl>("stdlabel")) {
            normal = label->FontColor;
            hot = label->ActiveFontColor;
            glow = label->ActiveFontColor;
        }
    TCanvas* C = Canvas();
    TFont* font = C->Font();
    // Without a skin element for the button, the bar's item font is used and hovering turns the
    // text blue.
    if (FIndex == -1) {
        font->Assign(DefaultFont());
        if (hovered) font->SetColor(clBlue);
    } else {
        if (UseSkinFont()) skinctrls::SetRecordFont(font, FontName, FontHeight, FontStyle);
        else font->Assign(DefaultFont());
        // With the glow effect the text keeps its normal colour, as the glow itself marks the
        // hover. The disabled colour is set after this so that it wins over both.
        font->SetColor(hovered && !FButtonsBar->ItemGlowEffect() ? hot : normal);
        if (!Enabled()) font->SetColor(DisabledFontColor);
    }
    // The underline marks hovering here, so it is also taken out explicitly: the font just
    // assigned may be underlined itself.
    TFontStyles style = font->Style();
    if (hovered && !FButtonsBar->ItemGlowEffect()) style.Include(fsUnderline);
    else style.Exclude(fsUnderline);
    font->SetStyle(style);
    // A clear brush keeps the text from filling its background, so the panel painted beneath stays
    // visible.
    C->Brush()->SetStyle(bsClear);
    // Leaves two pixels free on each side: an item 100 wide and 60 high draws from 2,2 to 98,58.
    const TRect r{2, 2, Width() - 2, Height() - 2};
    if (hovered && FButtonsBar->ItemGlowEffect())
        DrawImageAndTextGlow(C, r, Margin(), Spacing(), Layout(), Caption(), ImageIndex(), ImageList(), false,
                             Enabled(), false, 0, glow, 8);
    else
        DrawImageAndText(C, r, Margin(), Spacing(), Layout(), Caption(), ImageIndex(), ImageList(), false, Enabled(),
                         false, 0);
}

// ---- the bar ----

KX_PUBLISHED(TkxSkinButtonsBar,
             Prop("ItemGlowEffect", &TkxSkinButtonsBar::ItemGlowEffect, &TkxSkinButtonsBar::SetItemGlowEffect),
             Prop("ShowSelectedItem", &TkxSkinButtonsBar::ShowSelectedItem, &TkxSkinButtonsBar::SetShowSelectedItem),
             Prop("WebStyle", &TkxSkinButtonsBar::WebStyle, &TkxSkinButtonsBar::SetWebStyle),
             Prop("ShowButtons", &TkxSkinButtonsBar::ShowButtons, &TkxSkinButtonsBar::SetShowButtons),
             Prop("ShowItemHint", &TkxSkinButtonsBar::ShowItemHint, &TkxSkinButtonsBar::SetShowItemHint),
             Prop("DefaultSectionFont", &TkxSkinButtonsBar::DefaultSectionFont,
                  &TkxSkinButtonsBar::SetDefaultSectionFont),
             Prop("DefaultButtonHeight", &TkxSkinButtonsBar::DefaultButtonHeight,
                  &TkxSkinButtonsBar::SetDefaultButtonHeight),
             Prop("DefaultItemFont", &TkxSkinButtonsBar::DefaultItemFont, &TkxSkinButtonsBar::SetDefaultItemFont),
             Prop("Align", &TkxSkinButtonsBar::Align, &TkxSkinButtonsBar::SetAlign).Default(alLeft),
             Prop("SectionButtonSkinDataName", &TkxSkinButtonsBar::SectionButtonSkinDataName,
                  &TkxSkinButtonsBar::SetSectionButtonSkinDataName),
             Prop("ItemHeight", &TkxSkinButtonsBar::ItemHeight, &TkxSkinButtonsBar::SetItemHeight),
             Prop("ItemsTransparent", &TkxSkinButtonsBar::ItemsTransparent, &TkxSkinButtonsBar::SetItemsTransparent),
             Prop("ItemImages", &TkxSkinButtonsBar::ItemImages, &TkxSkinButtonsBar::SetItemImages),
             Prop("SectionImages", &TkxSkinButtonsBar::SectionImages, &TkxSkinButtonsBar::SetSectionImages),
             Prop("Sections", &TkxSkinButtonsBar::Sections, &TkxSkinButtonsBar::SetSections),
             Prop("SectionIndex", &TkxSkinButtonsBar::SectionIndex, &TkxSkinButtonsBar::SetSectionIndex),
             Event("OnChanging", &TkxSkinButtonsBar::OnChanging), Event("OnChange", &TkxSkinButtonsBar::OnChange));

KX_REGISTER_CLASSES(TkxSkinButtonsBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinButtonsBar)
KX_END_MESSAGE_MAP

namespace {
// Each call makes a separate font, so changing the section font leaves the item font as it was.
std::unique_ptr<TFont> tahoma() {
    auto f = std::make_unique<TFont>();
    f->SetName("Tahoma");
    f->SetHeight(13);
    f->SetStyle({});
    return f;
}
} // namespace

TkxSkinButtonsBar::TkxSkinButtonsBar(TComponent* AOwner)
    : TkxSkinPanel(AOwner), FDefaultSectionFont(tahoma()), FDefaultItemFont(tahoma()),
      FSections(std::make_unique<TkxButtonBarSections>(this)) {
    SetBorderStyle(bvFrame);
    FItemsPanel = new TkxSkinPanel(this);
    // The panel takes whatever room the top and bottom section buttons leave. Its size thus
    // changes whenever they do, and the resize handler below works out again how many items fit.
    FItemsPanel->SetAlign(alClient);
    FItemsPanel->SetBorderStyle(bvNone);
    FItemsPanel->SetParent(this);
    FItemsPanel->OnResize = [this](TObject*) { CheckVisibleItems(); };
    SetWidth(150);
    SetAlign(alLeft);
}

TkxSkinButtonsBar::~TkxSkinButtonsBar() {
    // Must come first. Clearing the sections below sends notices back to the bar, and with this
    // flag set Ready refuses them; otherwise buttons would be rebuilt in the middle of the
    // destruction.
    FDestroying = true;
    // The handler captures the bar, while the panel is still alive when this body ends, so it is
    // detached before the bar's members go.
    FItemsPanel->OnResize = nullptr;
    HideUpButton();
    HideDownButton();
    ClearItems();
    ClearSections();
    // The sections are emptied while the bar is still whole, since their notices call its methods.
    FSections->Clear();
}

bool TkxSkinButtonsBar::Ready() const {
    // Until the window exists, changes are merely kept in the collections and fields, and
    // CreateWnd builds the buttons from them. The rebuilding methods start with this check, so
    // they can be called at any time.
    return !FDestroying && HandleAllocated() && FSections->Count() > 0;
}

void TkxSkinButtonsBar::CreateWnd() {
    TkxSkinPanel::CreateWnd();
    // Builds from everything that was set before the window existed. It also runs when the window
    // is created again, which is why the rebuild clears the old buttons first.
    UpdateSections();
    UpdateItems();
}

void TkxSkinButtonsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A list about to be freed is dropped here, and the buttons using it are rebuilt or refreshed
    // without images. The two tests are independent because one list may serve both items and
    // sections.
    if (AComponent == FItemImages) SetItemImages(nullptr);
    if (AComponent == FSectionImages) SetSectionImages(nullptr);
}

void TkxSkinButtonsBar::SetShowButtons(bool Value) {
    FShowButtons = Value;
    // A full rebuild either way: it deletes the section buttons and makes new ones only if they
    // are to be shown. Without them the items panel fills the bar.
    UpdateSections();
}

void TkxSkinButtonsBar::SetDefaultButtonHeight(Integer Value) {
    FDefaultButtonHeight = Value;
    UpDateSectionButtons();
}

void TkxSkinButtonsBar::SetItemHeight(Integer Value) {
    FItemHeight = Value;
    UpdateItems();
}

void TkxSkinButtonsBar::SetItemsTransparent(bool Value) {
    FItemsTransparent = Value;
    UpdateItems();
}

void TkxSkinButtonsBar::SetItemImages(TCustomImageList* Value) {
    // The bar signs off from the old list before the pointer is replaced and signs on with the new
    // one, so that Notification hears when the current list is freed.
    if (FItemImages) FItemImages->RemoveFreeNotification(this);
    FItemImages = Value;
    if (FItemImages) FItemImages->FreeNotification(this);
    UpdateItems();
}

void TkxSkinButtonsBar::SetSectionImages(TCustomImageList* Value) {
    if (FSectionImages) FSectionImages->RemoveFreeNotification(this);
    FSectionImages = Value;
    if (FSectionImages) FSectionImages->FreeNotification(this);
    UpDateSectionButtons();
}

void TkxSkinButtonsBar::SetSectionIndex(Integer Value) {
    // With three sections the accepted values are -1 to 2, where -1 means that no section is open.
    // Anything else is ignored and the current section stays.
    if (Value == FSectionIndex || Value < -1 || Value >= FSections->Count()) return;
    OpenSection(Value);
}

void TkxSkinButtonsBar::SetSkinData(TkxSkinData* Value) {
    TkxSkinPanel::SetSkinData(Value);
    FItemsPanel->SetSkinDataName(SkinDataName());
    FItemsPanel->SetSkinData(Value);
    // Section buttons are handed their skin only when they are made, so they are made anew rather
    // than refreshed.
    UpdateSections();
}

void TkxSkinButtonsBar::ChangeSkinData() {
    TkxSkinPanel::ChangeSkinData();
    // A new skin may leave the items panel another size, so the number of items that fit is worked
    // out again.
    CheckVisibleItems();
    UpDateSectionButtons();
    // Has to come last: refreshing the section buttons also rebuilds the item buttons, and the new
    // ones start out not pressed. The size is checked because the remembered index may lie beyond
    // the items that are left.
    if (FItemIndex >= 0 && FShowSelectedItem && FItemIndex < static_cast<Integer>(FSectionItems.size()))
        FSectionItems[size_t(FItemIndex)]->SetDown(true);
}

void TkxSkinButtonsBar::TakeImage(TkxSkinSpeedButton* B, TCustomImageList* List, Integer Index) {
    if (Index != -1 && List && Index >= 0 && Index < List->Count()) {
        B->SetImageList(List);
        B->SetImageIndex(Index);
    } else {
        // Clearing matters for buttons that are refreshed in place: without it a section whose
        // image was removed would keep showing the old one.
        B->SetImageList(nullptr);
        B->SetImageIndex(-1);
    }
}

void TkxSkinButtonsBar::ClearItems() {
    // The vectors hold plain pointers to the buttons, so each is emptied straight after the
    // deletion and no later loop meets a freed button.
    for (TkxSectionItem* b : FSectionItems) delete b;
    FSectionItems.clear();
}

void TkxSkinButtonsBar::ClearSections() {
    for (TkxSectionButton* b : FSectionButtons) delete b;
    FSectionButtons.clear();
}

// ---- sections ----

void TkxSkinButtonsBar::UpdateSections() {
    if (!Ready()) return;
    // Sections may have been removed since the last build: with index 2 and two sections left, the
    // last one, 1, becomes the open one. An index of -1 stays as it is.
    if (FSectionIndex > FSections->Count() - 1) FSectionIndex = FSections->Count() - 1;
    ClearSections();
    if (FShowButtons) {
        auto make = [&](Integer i, TAlign align) {
            TkxButtonBarSection* s = FSections->Items(i);
            auto* b = new TkxSectionButton(this, this, i);
            b->SetBounds(0, i, Width(), FDefaultButtonHeight);
            b->SetDefaultHeight(FDefaultButtonHeight);
            b->SetSkinData(FSD);
            b->SetCaption(s->Text());
            b->SetHint(s->Hint());
            b->SetMargin(s->Margin());
            b->SetSpacing(s->Spacing());
            b->SetEnabled(s->Enabled());
            b->SetShowHint(FShowItemHint);
            TakeImage(b, FSectionImages, s->ImageIndex());
            b->SetParent(this);
            // Placed by its index: whether the bar aligns each new button
            // at once (a new one goes first among the top ones and last
            // among the bottom ones) or all of them once its window stands
            // (by their tops), both groups end in section order.
            b->SetAlign(align);
            FSectionButtons.push_back(b);
        };
        // With four sections and section 1 open, this makes 1 and 0 for the top, and the next loop
        // makes 3 and 2 for the bottom.
        for (Integer i = FSectionIndex; i >= 0; --i) make(i, alTop);
        for (Integer i = FSections->Count() - 1; i > FSectionIndex; --i) make(i, alBottom);
    }
    // A change of the whole collection may have changed the open section's
    // items as well (sections added at run time with their items arrive
    // here in one go): its buttons are rebuilt too.
    UpdateItems();
}

void TkxSkinButtonsBar::UpdateSection(Integer Index) {
    if (!Ready()) return;
    // With no section buttons there is nothing to refresh but the items, so a change of any
    // section rebuilds those of the open one.
    if (!FShowButtons) {
        UpdateItems();
        return;
    }
    TkxSectionButton* b = nullptr;
    // FSectionButtons is in order of creation, not of sections, so a button is found by the index
    // it carries and not by its position.
    for (TkxSectionButton* x : FSectionButtons)
        if (x->FItemIndex == Index) b = x;
    if (!b || Index < 0 || Index >= FSections->Count()) return;
    TkxButtonBarSection* s = FSections->Items(Index);
    b->SetDefaultHeight(FDefaultButtonHeight);
    b->SetHint(s->Hint());
    b->SetMargin(s->Margin());
    b->SetSpacing(s->Spacing());
    b->SetShowHint(FShowItemHint);
    b->SetEnabled(s->Enabled());
    // Compared before the caption is replaced, because the result is needed again at the end.
    const bool textChanged = b->Caption() != s->Text();
    if (textChanged) b->SetCaption(s->Text());
    TakeImage(b, FSectionImages, s->ImageIndex());
    b->Repaint();
    // A changed text concerns the section button alone. When the text is the same, the notice may
    // have come from the section's items, so the open section rebuilds them.
    if (Index == FSectionIndex && !textChanged) UpdateItems();
}

void TkxSkinButtonsBar::UpDateSectionButtons() {
    for (Integer i = 0; i < FSections->Count(); ++i) UpdateSection(i);
}

void TkxSkinButtonsBar::OpenSection(Integer Index) {
    if (Index == FSectionIndex) return;
    // Holds back the bar's own OnChanging and OnChange in the designer and while the form loads;
    // the section's OnClick below does not depend on it.
    const bool quiet = Designing() || ComponentState().Contains(csLoading);
    // Fires while SectionIndex still gives the old section, so the handler can see what is being
    // left.
    if (OnChanging && !quiet) OnChanging(this);
    FSectionIndex = Index;
    // The chosen item belonged to the section being closed; its index would mean a different item
    // in the new one.
    FItemIndex = -1;
    if (FShowButtons && !FSectionButtons.empty()) {
        // A button turned to the bottom from the top edge goes to the top of
        // the bottom group; one turned to the top from the bottom edge to the
        // end of the top group: both groups keep section order.
        auto turn = [this](TkxSectionButton* b, TAlign align) {
            // Taken out of the alignment first, so that the top set next holds; once aligned
            // again, the button finds its place in the group by that top.
            b->SetAlign(alNone);
            b->SetTop(align == alBottom ? 0 : Height());
            b->SetAlign(align);
        };
        if (Index >= 0) {
            for (TkxSectionButton* b : FSectionButtons)
                if (b->FItemIndex > Index && b->Align() != alBottom) turn(b, alBottom);
            for (auto it = FSectionButtons.rbegin(); it != FSectionButtons.rend(); ++it)
                if ((*it)->FItemIndex <= Index && (*it)->Align() != alTop) turn(*it, alTop);
        } else {
            for (auto it = FSectionButtons.rbegin(); it != FSectionButtons.rend(); ++it)
                if ((*it)->Align() != alTop) turn(*it, alTop);
        }
    }
    // Comes before the events below, so their handlers find the new section's item buttons in
    // place.
    UpdateItems();
    if (Index >= 0 && Index < FSections->Count()) {
        TkxButtonBarSection* s = FSections->Items(Index);
        if (s->OnClick) s->OnClick(s);
    }
    if (OnChange && !quiet) OnChange(this);
}

// ---- items ----

void TkxSkinButtonsBar::AddItem(Integer ASectionIndex, TkxButtonBarItem* AItem) {
    // The bar takes over AItem: its content is copied into a new item of the section and AItem
    // itself is freed on return, even if something below throws. The caller must not use it
    // afterwards. A null AItem adds an item with default values.
    std::unique_ptr<TkxButtonBarItem> taken(AItem);
    TkxButtonBarSection* s = FSections->Items(ASectionIndex);
    TkxButtonBarItem* item = s->Items()->Add();
    if (AItem) item->Assign(AItem);
}

void TkxSkinButtonsBar::InsertItem(Integer AItemIndex, Integer ASectionIndex, TkxButtonBarItem* AItem) {
    // Owned and freed as in AddItem; only the place of the new item differs.
    std::unique_ptr<TkxButtonBarItem> taken(AItem);
    TkxButtonBarSection* s = FSections->Items(ASectionIndex);
    TkxButtonBarItem* item = s->Items()->Insert(AItemIndex);
    if (AItem) item->Assign(AItem);
}

void TkxSkinButtonsBar::DeleteItem(Integer AItemIndex, Integer ASectionIndex) {
    TkxButtonBarSection* s = FSections->Items(ASectionIndex);
    // No button is touched here: the collection's notice leads to the rebuild if this section is
    // open.
    s->Items()->Delete(AItemIndex);
}

void TkxSkinButtonsBar::SetItemIndex(Integer ASectionIndex, Integer AItemIndex) {
    TkxButtonBarSection* s = FSections->Items(ASectionIndex);
    OpenSection(ASectionIndex);
    // The buttons are checked as well as the collection, because before the window exists there
    // are none. The section is then opened, but no item is chosen.
    if (AItemIndex < 0 || AItemIndex >= s->Items()->Count() ||
        AItemIndex >= static_cast<Integer>(FSectionItems.size()))
        return;
    TkxSectionItem* b = FSectionItems[size_t(AItemIndex)];
    // Pressed before the click, since the item's handler may rebuild the items and free this
    // button.
    if (FShowSelectedItem) b->SetDown(true);
    b->ButtonClick();
}

void TkxSkinButtonsBar::UpdateItems() {
    // While section buttons are wanted but not yet made, the items wait: UpdateSections makes the
    // buttons and then calls this method itself.
    if (!Ready() || (FShowButtons && FSectionButtons.empty())) return;
    // The old buttons go before the checks that follow, so a closed bar or an empty section ends
    // up with a bare panel.
    ClearItems();
    HideUpButton();
    HideDownButton();
    if (FSectionIndex < 0 || FSectionIndex >= FSections->Count()) return;
    TkxButtonBarSection* s = FSections->Items(FSectionIndex);
    if (s->Items()->Count() == 0) return;
    // A rebuild starts again from the first item; the earlier scroll position is not kept.
    TopIndex = 0;
    for (Integer i = 0; i < s->Items()->Count(); ++i) {
        TkxButtonBarItem* item = s->Items()->Items(i);
        // The panel owns the button, but it gets no parent yet: CheckVisibleItems gives one to
        // those that fit. Web style, selection and hint settings are read in this loop, so setters
        // that only store them take effect at the next rebuild.
        auto* b = new TkxSectionItem(FItemsPanel, this, FSectionIndex, i, FWebStyle);
        b->SetFlat(FItemsTransparent || FWebStyle);
        b->SetCursor(FWebStyle ? crHandPoint : crDefault);
        b->SetDefaultHeight(FItemHeight);
        b->SetSkinData(FSD);
        b->SetCaption(item->Text());
        b->SetHint(item->Hint());
        b->SetEnabled(item->Enabled());
        b->SetShowHint(FShowItemHint);
        // Sharing one non-zero group lets a single item stay pressed at a time.
        if (FShowSelectedItem) b->SetGroupIndex(1);
        TakeImage(b, FItemImages, item->ImageIndex());
        b->SetLayout(item->Layout());
        b->SetMargin(item->Margin());
        b->SetSpacing(item->Spacing());
        // Starting hidden makes CheckVisibleItems treat each button that fits as newly shown and
        // place it.
        b->SetVisible(false);
        FSectionItems.push_back(b);
    }
    CheckVisibleItems();
}

void TkxSkinButtonsBar::CheckVisibleItems() {
    const Integer count = static_cast<Integer>(FSectionItems.size());
    const Integer old = VisibleCount;
    // Whole rows only: a panel 200 high with items of 60 shows 3, and the rest of the height stays
    // empty. An item height of zero or less would break the division, so all items then count as
    // visible.
    VisibleCount = FItemHeight > 0 ? std::min(FItemsPanel->Height() / FItemHeight, count) : count;
    VisibleCount = std::max<Integer>(VisibleCount, 0);
    if (VisibleCount >= count) {
        TopIndex = 0;
    } else if (TopIndex + VisibleCount > count && TopIndex > 0) {
        // When the panel grows at the end of the list, the list moves down to fill the new room.
        // With 10 items, top 6 and 4 visible, growing to 6 rows moves the top back by 2 to 4,
        // showing items 4 to 9.
        TopIndex = std::max<Integer>(0, TopIndex - std::max<Integer>(VisibleCount - old, 0));
        // Keeps the last row filled even when the step above was too small, for instance because
        // the number visible did not grow.
        TopIndex = std::min(TopIndex, count - VisibleCount);
    }
    const Integer oldTop = TopIndex;
    for (Integer i = 0; i < count; ++i) {
        TkxSectionItem* b = FSectionItems[size_t(i)];
        // With no visible rows the range is empty, and every button is hidden.
        const bool show = i >= TopIndex && i <= TopIndex + VisibleCount - 1;
        if (show && !b->Visible()) {
            b->SetTop(i < oldTop ? 0 : FItemsPanel->Height());
            b->SetParent(FItemsPanel);
            b->SetVisible(true);
        } else if (!show) {
            // Items out of view lose their parent as well as their visibility; ScrollUp and
            // ScrollDown keep to the same rule.
            b->SetVisible(false);
            b->SetParent(nullptr);
        } else if (!b->Parent()) {
            b->SetParent(FItemsPanel);
        }
    }
    ArangeItems();
}

void TkxSkinButtonsBar::ArangeItems() {
    const Integer count = static_cast<Integer>(FSectionItems.size());
    // The scroll buttons are made and deleted rather than hidden: the upper one exists while items
    // lie above the view, the lower one while some lie below.
    if (TopIndex > 0) ShowUpButton();
    else HideUpButton();
    if (TopIndex + VisibleCount < count) ShowDownButton();
    else HideDownButton();
    const Integer pw = FItemsPanel->Width(), ph = FItemsPanel->Height();
    // Five pixels in from the right edge: on a panel 150 wide, a button of 18 starts at 127.
    if (FUpButton) FUpButton->SetBounds(pw - FUpButton->Width() - 5, 5, FUpButton->Width(), FUpButton->Height());
    if (FDownButton)
        FDownButton->SetBounds(pw - FDownButton->Width() - 5, ph - FDownButton->Height() - 5, FDownButton->Width(),
                               FDownButton->Height());
    Integer y = 0;
    for (Integer i = TopIndex; i < std::min(count, TopIndex + VisibleCount); ++i) {
        TkxSectionItem* b = FSectionItems[size_t(i)];
        // Rows are counted from the top visible item: with top 2 and a height of 60, item 3 stands
        // at 60.
        b->SetBounds(0, y, pw, FItemHeight);
        y += FItemHeight;
    }
    // The scroll buttons stand over the items.
    if (FUpButton) FUpButton->BringToFront();
    if (FDownButton) FDownButton->BringToFront();
}

TkxSkinButton* TkxSkinButtonsBar::NewScrollButton(const char* Glyph, bool Up) {
    auto* b = new TkxSkinButton(this);
    b->SetCanFocused(false);
    // The 23 is the width of 18 plus the margin of 5. The top lies above the panel, out of sight,
    // until ArangeItems puts the button in its corner.
    b->SetBounds(FItemsPanel->Width() - 23, -20, 18, 18);
    b->SetSpacing(0);
    b->SetSkinDataName("resizebutton");
    b->SetRepeatMode(true);
    b->SetRepeatInterval(150);
    b->SetCaption("");
    TBitmap glyph;
    glyph.LoadFromResourceName(nullptr, Glyph);
    b->SetGlyph(&glyph);
    b->SetNumGlyphs(1);
    // A direct call: b is a plain button, and GCC 12 otherwise guesses this
    // bar's own override here and warns about the guess.
    b->TkxSkinButton::SetSkinData(FSD);
    b->OnClick = [this, Up](TObject*) {
        if (Up) ScrollUp();
        else ScrollDown();
    };
    b->SetParent(FItemsPanel);
    b->SetVisible(true);
    return b;
}

void TkxSkinButtonsBar::ShowUpButton() {
    // ArangeItems asks for the button on every layout, so one that is already there is kept.
    if (!FUpButton) FUpButton = NewScrollButton("KX_BB_UP", true);
}

void TkxSkinButtonsBar::ShowDownButton() {
    if (!FDownButton) FDownButton = NewScrollButton("KX_BB_DOWN", false);
}

void TkxSkinButtonsBar::HideUpButton() {
    delete FUpButton;
    // Reset because ShowUpButton and ArangeItems take a non-null pointer to mean the button
    // exists.
    FUpButton = nullptr;
}

void TkxSkinButtonsBar::HideDownButton() {
    delete FDownButton;
    FDownButton = nullptr;
}

void TkxSkinButtonsBar::ScrollUp() {
    if (TopIndex <= 0 || VisibleCount <= 0) return;
    // Moves the view by one item: with items 2 to 4 shown, 4 is taken off the panel and 1 is put
    // on, leaving 1 to 3.
    const Integer last = TopIndex + VisibleCount - 1;
    if (last < static_cast<Integer>(FSectionItems.size())) {
        FSectionItems[size_t(last)]->SetVisible(false);
        FSectionItems[size_t(last)]->SetParent(nullptr);
    }
    --TopIndex;
    TkxSectionItem* first = FSectionItems[size_t(TopIndex)];
    first->SetTop(0);
    first->SetParent(FItemsPanel);
    first->SetVisible(true);
    ArangeItems();
}

void TkxSkinButtonsBar::ScrollDown() {
    const Integer count = static_cast<Integer>(FSectionItems.size());
    // Stops once the last item is in view: with 5 items and 3 visible, the top goes no further
    // than 2.
    if (VisibleCount <= 0 || TopIndex + VisibleCount >= count) return;
    FSectionItems[size_t(TopIndex)]->SetVisible(false);
    FSectionItems[size_t(TopIndex)]->SetParent(nullptr);
    ++TopIndex;
    // The top has already moved, so this is the row just below the old view; the check at the
    // start guarantees that such an item exists.
    TkxSectionItem* next = FSectionItems[size_t(TopIndex + VisibleCount - 1)];
    next->SetTop(FItemsPanel->Height());
    next->SetParent(FItemsPanel);
    next->SetVisible(true);
    ArangeItems();
}

} // namespace kx
