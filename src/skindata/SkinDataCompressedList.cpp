/*
 * Implements a component that holds a list of compressed skins, each item owning one stored skin
 * beside its names and description. Setting a file name on an item reads that file when the list
 * is being designed and otherwise just keeps the text. The skin's bytes travel in the form data
 * through DefineProperties, apart from the published text properties.
 */
#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/SysUtils.h"
#include "skindata/SkinDataCompressed.h"

namespace kx {

KX_PUBLISHED(TkxSkinListItem, Prop("Name", &TkxSkinListItem::Name, &TkxSkinListItem::SetName),
             Prop("Description", &TkxSkinListItem::Description, &TkxSkinListItem::SetDescription),
             Prop("FileName", &TkxSkinListItem::FileName, &TkxSkinListItem::SetFileName),
             Prop("CompressedFileName", &TkxSkinListItem::CompressedFileName,
                  &TkxSkinListItem::SetCompressedFileName));

KX_PUBLISHED(TkxCompressedSkinList, Prop("Skins", &TkxCompressedSkinList::Skins, &TkxCompressedSkinList::SetSkins));

KX_REGISTER_CLASSES(TkxCompressedSkinList)

TkxSkinListItem::TkxSkinListItem(TCollection* Collection)
    : TCollectionItem(Collection), FSkin(std::make_unique<TkxCompressedStoredSkin>(nullptr)) {
    // The default name carries the index at creation, such as kxSkin2 for index 2; it is not
    // renumbered when items move.
    FName = Format("kxSkin%d", Index());
}

TkxSkinListItem::~TkxSkinListItem() = default;

void TkxSkinListItem::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TkxSkinListItem*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FName = other->FName;
    FDescription = other->FDescription;
    FFileName = other->FFileName;
    FCompressedFileName = other->FCompressedFileName;
    // The packed bytes are copied, so the two items own separate streams and a later load into one
    // leaves the other alone.
    auto copy = std::make_unique<TMemoryStream>();
    other->FSkin->FCompressedStream->SaveToStream(*copy);
    copy->SetPosition(0);
    FSkin->FCompressedStream = std::move(copy);
}

// The item is no component and its stored skin has no owner, so the design state is taken from the
// list.
bool TkxSkinListItem::designing() const {
    auto* items = dynamic_cast<TkxSkinListItems*>(Collection());
    if (!items || !items->FSkinList) return false;
    TComponentState st = items->FSkinList->ComponentState();
    return st.Contains(csDesigning) && !st.Contains(csLoading);
}

void TkxSkinListItem::SetFileName(const String& Value) {
    if (designing()) {
        // Read first, so a load that raises leaves the old file name.
        FSkin->LoadFromIniFile(Value);
        FFileName = ExtractFileName(Value);
    } else {
        FFileName = Value;
    }
}

void TkxSkinListItem::SetCompressedFileName(const String& Value) {
    if (designing()) {
        FSkin->LoadFromCompressFile(Value);
        FCompressedFileName = ExtractFileName(Value);
    } else {
        FCompressedFileName = Value;
    }
}

void TkxSkinListItem::DefineProperties(TFiler& Filer) {
    TCollectionItem::DefineProperties(Filer);
    // Uses the form with the 8-byte header, so it is checked like a skin file.
    Filer.DefineBinaryProperty(
        "Skin", [this](TStream& S) { FSkin->LoadFromCompressStream(S); },
        [this](TStream& S) { FSkin->SaveToCompressStream(S); }, true);
}

TkxSkinListItems::TkxSkinListItems(TkxCompressedSkinList* ASkinList)
    : TCollectionOf<TkxSkinListItem>(ASkinList), FSkinList(ASkinList) {}

TkxCompressedSkinList::TkxCompressedSkinList(TComponent* AOwner)
    : TComponent(AOwner), FSkins(std::make_unique<TkxSkinListItems>(this)) {}

TkxCompressedSkinList::~TkxCompressedSkinList() = default;

void TkxCompressedSkinList::SetSkins(TkxSkinListItems* Value) { FSkins->Assign(Value); }

} // namespace kx
