#include "skindata/SkinData.h"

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
// record belongs to decides.

TkxRecordRegistry<TkxDataSkinControl>& ControlRecordClasses() {
    static TkxRecordRegistry<TkxDataSkinControl> r = [] {
        TkxRecordRegistry<TkxDataSkinControl> t;
        return t;
    }();
    return r;
}

TkxRecordRegistry<TkxDataSkinObject>& ObjectRecordClasses() {
    static TkxRecordRegistry<TkxDataSkinObject> r = [] {
        TkxRecordRegistry<TkxDataSkinObject> t;
        return t;
    }();
    return r;
}

} // namespace kx
