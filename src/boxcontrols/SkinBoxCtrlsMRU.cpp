// The MRU combo box and the image combo box.
#include "boxcontrols/SkinBoxCtrlsMRU.h"

#include "platform/classes/Properties.h"

namespace kx {

// Reorders a combo box's strings by recent use, and backs a second combo box with a collection
// whose items add an indent and images to each string. Item and string are paired by index alone,
// so edits to the collection are repeated on the strings. The captions are the source: setters
// push them out one at a time, and loading rebuilds the strings from them. Painting takes its text
// from the strings and its images and indents from the collection.
void TkxSkinMRUComboBox::AddMRUItem(const String& Value) {
    if (Value.empty()) return;
    TStrings* items = Items();
    const Integer at = items->IndexOf(Value);
    if (at == 0) return;
    // IndexOf gives -1 for an unlisted text, so only positions above 0 are moved. With A, B, C
    // listed, adding C gives C, A, B, while adding D gives D, A, B, C.
    if (at > 0) items->Move(at, 0);
    else items->Insert(0, Value);
}


// ---------------------------------------------------------------------------
// Items of the image combo box

KX_PUBLISHED(TkxComboExItem, Prop("Caption", &TkxComboExItem::Caption, &TkxComboExItem::SetCaption),
             Prop("Indent", &TkxComboExItem::Indent, &TkxComboExItem::SetIndent).Default(-1),
             Prop("ImageIndex", &TkxComboExItem::ImageIndex, &TkxComboExItem::SetImageIndex).Default(-1),
             Prop("SelectedImageIndex", &TkxComboExItem::SelectedImageIndex,
                  &TkxComboExItem::SetSelectedImageIndex)
                 .Default(-1));

TkxComboExItem::TkxComboExItem(TCollection* Collection) : TCollectionItem(Collection) {}

// Null when the item sits in no collection or in one of another type; the setters test for that
// before they touch the strings.
TkxSkinComboBoxEx* TkxComboExItem::combo() const {
    auto* items = dynamic_cast<TkxComboExItems*>(Collection());
    return items ? items->ComboBoxEx() : nullptr;
}

// Copies through the setters, so the new caption also reaches the combo box's string. Data is not
// copied.
void TkxComboExItem::Assign(TPersistent* Source) {
    if (auto* o = dynamic_cast<TkxComboExItem*>(Source)) {
        SetSelectedImageIndex(o->FSelectedImageIndex);
        SetIndent(o->FIndent);
        SetImageIndex(o->FImageIndex);
        SetCaption(o->FCaption);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TkxComboExItem::SetCaption(const String& Value) {
    FCaption = Value;
    TkxSkinComboBoxEx* c = combo();
    // While streaming adds items, the strings can be fewer than the items, so the index is checked
    // before writing.
    if (c && Index() < c->Items()->Count()) c->Items()->SetStrings(Index(), Value);
}

void TkxComboExItem::SetIndex(Integer Value) {
    TCollectionItem::SetIndex(Value);
    TkxSkinComboBoxEx* c = combo();
    // An insertion places its new item by this move: the string it would
    // write over belongs to the item that was there.
    auto* items = dynamic_cast<TkxComboExItems*>(Collection());
    if (items && items->FInserting) return;
    if (c && Index() < c->Items()->Count()) c->Items()->SetStrings(Index(), FCaption);
}

TkxComboExItems::TkxComboExItems(TkxSkinComboBoxEx* AComboBoxEx)
    : TCollectionOf<TkxComboExItem>(AComboBoxEx), FComboBoxEx(AComboBoxEx) {}

TkxComboExItem* TkxComboExItems::Add() {
    TkxComboExItem* item = TCollectionOf<TkxComboExItem>::Add();
    // The empty string holds the new item's place until SetCaption overwrites it at the same
    // index.
    FComboBoxEx->Items()->Add("");
    return item;
}

TkxComboExItem* TkxComboExItems::Insert(Integer Index) {
    // Raised only while the base class creates and places the item, so that SetIndex leaves the
    // strings alone. It is lowered on an exception too, or later moves would no longer write their
    // captions.
    FInserting = true;
    TkxComboExItem* item = nullptr;
    try {
        item = TCollectionOf<TkxComboExItem>::Insert(Index);
    } catch (...) {
        FInserting = false;
        throw;
    }
    FInserting = false;
    if (Index >= 0 && Index < FComboBoxEx->Items()->Count()) FComboBoxEx->Items()->Insert(Index, "");
    return item;
}

void TkxComboExItems::Delete(Integer Index) {
    TCollection::Delete(Index);
    if (Index >= 0 && Index < FComboBoxEx->Items()->Count()) FComboBoxEx->Items()->Delete(Index);
}

void TkxComboExItems::Clear() {
    TCollection::Clear();
    FComboBoxEx->Items()->Clear();
}

void TkxComboExItems::SetItem(Integer Index, TkxComboExItem* Value) {
    Items(Index)->Assign(Value);
    if (Value && Index < FComboBoxEx->Items()->Count()) FComboBoxEx->Items()->SetStrings(Index, Value->Caption());
}

// ---------------------------------------------------------------------------
// The image combo box

KX_PUBLISHED(TkxSkinComboBoxEx, Prop("ItemsEx", &TkxSkinComboBoxEx::ItemsEx, &TkxSkinComboBoxEx::SetItemsEx));
KX_REGISTER_CLASSES(TkxSkinMRUComboBox, TkxSkinComboBoxEx)

TkxSkinComboBoxEx::TkxSkinComboBoxEx(TComponent* AOwner) : TkxSkinComboBox(AOwner) {
    // Created before the two handlers are set, as both end up reading it.
    FItemsEx = std::make_unique<TkxComboExItems>(this);
    SetListBoxDrawItem([this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                              TOwnerDrawState) { DrawItem(C, Index, R); });
    OnComboBoxDrawItem = [this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                                TOwnerDrawState) { ComboDrawItem(C, Index, R); };
}

TkxSkinComboBoxEx::~TkxSkinComboBoxEx() = default;

void TkxSkinComboBoxEx::Loaded() {
    TkxSkinComboBox::Loaded();
    LoadItems();
}

// Replaces the whole list, so strings added directly to Items, without an item in the collection,
// are lost.
void TkxSkinComboBoxEx::LoadItems() {
    TStrings* s = Items();
    s->BeginUpdate();
    s->Clear();
    for (Integer i = 0; i < FItemsEx->Count(); ++i) s->Add(FItemsEx->Items(i)->Caption());
    s->EndUpdate();
}

Integer TkxSkinComboBoxEx::ItemIndent(Integer Index) const {
    if (Index < 0 || Index >= FItemsEx->Count()) return 0;
    const Integer indent = FItemsEx->Items(Index)->Indent();
    if (indent == -1) return 0;
    TCustomImageList* images = Images();
    // Half an image width per step, or 10 pixels without images: indent 3 gives 24 with 16-pixel
    // images and 30 without. Multiplying first keeps the halves of odd widths.
    return images ? indent * images->Width() / 2 : indent * 10;
}

void TkxSkinComboBoxEx::drawImageAndText(TCanvas* C, Integer Index, const TRect& R, Integer X, Integer Image) {
    if (TCustomImageList* images = Images(); images && Image != -1) {
        images->Draw(C, X, R.Top + (RectHeight(R) - images->Height()) / 2, Image, true);
        X += images->Width() + 3;
    }
    if (Index < 0 || Index >= Items()->Count()) return;
    // Measured on a fixed text, so the height does not vary with an item's own letters. In a
    // 20-pixel row with a text height of 13, y is 10 - 6 = 4 below the top.
    Integer y = R.Top + RectHeight(R) / 2 - C->TextHeight("Wg") / 2;
    // Comparing with 0 also catches negative odd heights, where the remainder is -1.
    if (C->Font()->Height() % 2 != 0) --y;
    C->Brush()->SetStyle(bsClear);
    C->TextOut(X, y, Items()->Strings(Index));
}

void TkxSkinComboBoxEx::DrawItem(TCanvas* C, Integer Index, const TRect& R) {
    Integer image = -1;
    if (Index >= 0 && Index < FItemsEx->Count()) {
        const TkxComboExItem* item = FItemsEx->Items(Index);
        image = item->ImageIndex();
        // The current item shows its selected image, an item without an
        // image none at all.
        if (Index == FOldItemIndex && image != -1 && item->SelectedImageIndex() != -1)
            image = item->SelectedImageIndex();
    }
    drawImageAndText(C, Index, R, R.Left + ItemIndent(Index), image);
}

void TkxSkinComboBoxEx::ComboDrawItem(TCanvas* C, Integer Index, const TRect& R) {
    Integer image = -1;
    if (Index >= 0 && Index < FItemsEx->Count()) {
        const TkxComboExItem* item = FItemsEx->Items(Index);
        // Unlike in the drop-down, the selected image wins even when ImageIndex is -1: with -1 and
        // 7, the closed box shows 7 and the list shows none.
        image = item->SelectedImageIndex() != -1 ? item->SelectedImageIndex() : item->ImageIndex();
    }
    drawImageAndText(C, Index, R, R.Left + 2, image);
}

} // namespace kx
