/*
 * Implements the link between a component and its skin data, and the lookups made through it. Set
 * moves the pointer and the free notification together, then answers whether to re-skin; Notify
 * clears the pointer when the skin data is removed.
 */
#include "skindata/SkinDataLink.h"

namespace kx {

Integer SkinRecordIndex(const TkxSkinData* SD, const String& Name) {
    if (!SD || SD->Empty) return -1;
    return SD->GetControlIndex(Name);
}

TBitmap* SkinDataPicture(const TkxSkinData* SD, Integer Index) {
    TBitmap* b = SkinDataStoredPicture(SD, Index);
    return b && !b->Empty() ? b : nullptr;
}

TBitmap* SkinDataStoredPicture(const TkxSkinData* SD, Integer Index) { return SD ? SD->ActivePicture(Index) : nullptr; }

bool TkxSkinDataLink::Set(TkxSkinData* Value) {
    // Taken before FSD changes, since afterwards a dropped link looks like one that was never set.
    const bool dropped = FSD && !Value;
    if (FSD != Value) {
        // The sibling's notice is kept while it still links this skin.
        if (FSD && !(FSibling && FSibling->FSD == FSD)) FSD->RemoveFreeNotification(FOwner);
        FSD = Value;
        if (FSD) FSD->FreeNotification(FOwner);
    }
    switch (FRule) {
    case TReSkin::Always: return true;
    case TReSkin::WhenGiven: return Value != nullptr;
    case TReSkin::WhenSkinned: break;
    }
    return dropped ? !FOwner->ComponentState().Contains(csDesigning) : ReSkinDue();
}

bool TkxSkinDataLink::ReSkinDue() const {
    return FSD && !FSD->Empty && !FOwner->ComponentState().Contains(csDesigning);
}

bool TkxSkinDataLink::Notify(TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove || !FSD || AComponent != FSD) return false;
    FSD = nullptr;
    return true;
}

bool TkxSkinDataLink::NotifyReSkin(TComponent* AComponent, TOperation Operation) {
    // Notify comes first so the link is cleared even when the owner is being destroyed.
    return Notify(AComponent, Operation) && !FOwner->ComponentState().Contains(csDestroying);
}

} // namespace kx
