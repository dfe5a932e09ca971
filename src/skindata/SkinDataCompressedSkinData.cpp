/*
 * Connects skin data to compressed skins: a single stored skin, an entry of a skin list, or a
 * file. The property setters keep the links and, outside the designer, load the chosen skin
 * through LoadCompressedStoredSkin. FCompressedLinks listens for the linked components being
 * freed, so that no link outlives its target.
 */
#include "platform/classes/Properties.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/SkinFiles.h"
#include "skindata/kxzlibcompress.h"

namespace kx {

// Added to the skin data's published properties declared with the component.
[[maybe_unused]] const TPublishedRegistration kxPublishedCompressedSkinData{
    typeid(TkxSkinData),
    {Prop("CompressedStoredSkin", &TkxSkinData::CompressedStoredSkin, &TkxSkinData::SetCompressedStoredSkin),
     Prop("SkinList", &TkxSkinData::SkinList, &TkxSkinData::SetSkinList),
     Prop("SkinIndex", &TkxSkinData::SkinIndex, &TkxSkinData::SetSkinIndex)}};

void TkxCompressedSkinLinks::Watch(TComponent* Old, TComponent* New) {
    if (Old == New) return;
    // Another link may still point at the old component.
    if (Old && Old != FSkinData->FCompressedStoredSkin && Old != FSkinData->FCompressedSkinList)
        RemoveFreeNotification(Old);
    if (New) FreeNotification(New);
}

void TkxCompressedSkinLinks::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Only the link is cleared; the skin already loaded stays in use.
    if (AComponent == FSkinData->FCompressedStoredSkin) FSkinData->FCompressedStoredSkin = nullptr;
    if (AComponent == FSkinData->FCompressedSkinList) FSkinData->FCompressedSkinList = nullptr;
}

void TkxSkinData::LoadCompressedStoredSkin(TkxCompressedStoredSkin* AStoredSkin) {
    if (!AStoredSkin || AStoredSkin->GetEmpty()) return;
    // Decompressed before the skin is touched: a damaged stream raises and
    // leaves the current skin in place.
    TInflatedStream layout(*AStoredSkin->FCompressedStream);
    LoadFromDecompressedStream(layout);
}

void TkxSkinData::LoadFromCompressedFile(const String& FileName) {
    TkxCompressedStoredSkin stored(nullptr);
    try {
        stored.LoadFromCompressFile(FileName);
    } catch (...) {
        RethrowNamingFile(FileName);
    }
    // A file with an empty skin is no error and leaves the current skin.
    if (stored.GetEmpty()) return;
    try {
        LoadCompressedStoredSkin(&stored);
    } catch (Exception& e) {
        // The packed bytes or what they unpack to are corrupt or cut short.
        if (dynamic_cast<EZlibError*>(&e) || dynamic_cast<EStreamError*>(&e) || dynamic_cast<EInvalidGraphic*>(&e))
            e.SetMessage(FileName + ": damaged compressed skin: " + e.Message());
        // The exception was caught by reference, so the rethrown one carries the message set
        // above.
        RethrowNamingFile(FileName);
    }
}

void TkxSkinData::SaveToCompressedFile(const String& FileName) {
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromSkinData(this);
    stored.SaveToCompressFile(FileName);
}

void TkxSkinData::SetCompressedStoredSkin(TkxCompressedStoredSkin* Value) {
    TkxCompressedStoredSkin* old = FCompressedStoredSkin;
    // Set before Watch, which compares the old component with the current links; in the other
    // order it would still find the old one and keep its notification.
    FCompressedStoredSkin = Value;
    FCompressedLinks.Watch(old, Value);
    if (Value && !ComponentState().Contains(csDesigning)) LoadCompressedStoredSkin(Value);
}

void TkxSkinData::SetSkinList(TkxCompressedSkinList* Value) {
    TkxCompressedSkinList* old = FCompressedSkinList;
    FCompressedSkinList = Value;
    FCompressedLinks.Watch(old, Value);
    if (!Value || ComponentState().Contains(csDesigning)) return;
    // An index set before the list takes effect here: index 2 loads the third skin of a list of
    // three and nothing from a list of two.
    if (FCompressedSkinIndex >= 0 && FCompressedSkinIndex < Value->Skins()->Count())
        LoadCompressedStoredSkin(Value->Skins()->Items(FCompressedSkinIndex)->Skin());
}

void TkxSkinData::SetSkinIndex(Integer Value) {
    if (Value == FCompressedSkinIndex) return;
    // Without a list no range can be checked, so the value is kept for SetSkinList. With a list, a
    // value out of range is ignored and the old index stays.
    if (!FCompressedSkinList) {
        FCompressedSkinIndex = Value;
        return;
    }
    if (Value < 0 || Value >= FCompressedSkinList->Skins()->Count()) return;
    FCompressedSkinIndex = Value;
    if (!ComponentState().Contains(csDesigning))
        LoadCompressedStoredSkin(FCompressedSkinList->Skins()->Items(Value)->Skin());
}

} // namespace kx
