// A skinned form's window state as the skinner keeps it: the state its
// WindowState asks for and the state applied, the roll-up that holds beside
// the normal and the maximised state, and what the form goes back to when a
// state ends. The skinner moves and sizes the form; this part only keeps the
// state straight, so each transition says what it means.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/rtl/Types.h"
#include "system/KXUtilsSystem.h"

namespace kx {

class TkxFormWindowStates {
public:
    // What WindowState asks for; after every change it is the applied one.
    TWindowState Wanted() const { return FWanted; }
    TWindowState Applied() const { return FApplied; }
    bool RolledUp() const { return FRolledUp; }
    bool RolledUpWhileMaximized() const { return FMaxRolledUp; }
    bool RolledUpBeforeMaximize() const { return FRolledUpBeforeMaximize; }
    Integer HeightBeforeRollUp() const { return FHeightBeforeRollUp; }
    // The bounds a restore goes back to; empty while normal.
    const TRect& RestoreBounds() const { return FRestoreBounds; }
    // Until the first show has placed the form.
    bool FirstShow() const { return FFirstShow; }

    void Want(TWindowState Value) { FWanted = Value; }
    void Apply(TWindowState Value) { FApplied = Value; }
    void SettleOnApplied() { FWanted = FApplied; }
    void Reset() { FWanted = FApplied = wsNormal; }

    // The roll-up while maximised goes with it, so a restore knows whether
    // the roll-up came with the maximise.
    void RollUp(bool Value) {
        if (FApplied == wsMaximized) FMaxRolledUp = Value;
        FRolledUp = Value;
    }
    // A roll-up the frame cannot show ends without a roll-down.
    void DropRollUp() { FRolledUp = false; }
    void KeepHeight(Integer Height) { FHeightBeforeRollUp = Height; }
    void Maximizing() { FRolledUpBeforeMaximize = FRolledUp; }
    void LeavingMaximize() { FRolledUpBeforeMaximize = false; }

    // Only the first departure from normal keeps the bounds, so minimising
    // a maximised form and restoring it returns to the bounds before both.
    void Leaving(const TRect& Bounds) {
        if (IsNullRect(FRestoreBounds)) FRestoreBounds = Bounds;
    }
    // A restore to normal ends the maximised roll-up first and forgets the
    // bounds once the form is back on them.
    void Normalizing() { FMaxRolledUp = false; }
    void Normalized() { FRestoreBounds = NullRect(); }
    // The first show has placed the form (on its monitor, or where it was).
    void Placed() { FFirstShow = false; }

private:
    TWindowState FWanted = wsNormal;
    TWindowState FApplied = wsNormal;
    TRect FRestoreBounds{};
    bool FRolledUp = false;
    bool FMaxRolledUp = false;
    bool FRolledUpBeforeMaximize = false;
    Integer FHeightBeforeRollUp = 0;
    bool FFirstShow = true;
};

} // namespace kx
