#include "skindata/SkinDataRegistry.h"

#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// One line per record class: its type word, and the font fields that
// GlobalChangeFont changes for the kinds that have them. Register a derived
// class with its own word; the writer always picks the most derived class.
//
//   r.Register<TkxDataSkinButtonControl>("button");
//   r.ChangesFont<TkxDataSkinButtonControl>({{&TkxDataSkinButtonControl::FontName,
//                                             &TkxDataSkinButtonControl::FontHeight}});
//
// GlobalChangeFont tests the kinds in ChangesFont order; the first that the
// record belongs to decides. Each table fills itself on first use, so every
// reader of skins finds it complete without a start-up step of its own.

TkxRecordRegistry<TkxDataSkinControl>& ControlRecordClasses() {
    static TkxRecordRegistry<TkxDataSkinControl> r = [] {
        TkxRecordRegistry<TkxDataSkinControl> t;
        RegisterControlRecordClasses(t);
        return t;
    }();
    return r;
}

TkxRecordRegistry<TkxDataSkinObject>& ObjectRecordClasses() {
    static TkxRecordRegistry<TkxDataSkinObject> r = [] {
        TkxRecordRegistry<TkxDataSkinObject> t;
        RegisterObjectRecordClasses(t);
        return t;
    }();
    return r;
}

} // namespace kx
