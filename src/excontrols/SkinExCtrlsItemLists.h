// What the item lists share: the clipping they paint their items under and
// the care of their on-demand scroll bar when their skin goes.
#pragma once

#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsRange.h"
#include "platform/graphics/Graphics.h"

namespace kx {

// Keeps the canvas clipped to R (within any clip already set) until the
// scope ends. Only the clip region is saved: restoring a whole saved DC
// would also put back pens and brushes the canvas believes are selected.
class TkxClipScope {
public:
    TkxClipScope(TCanvas* C, const TRect& R) : dc_(C->Handle()), saved_(CreateRectRgn(0, 0, 0, 0)) {
        if (GetClipRgn(dc_, saved_) != 1) {
            DeleteObject(saved_);
            saved_ = nullptr;
        }
        IntersectClipRect(dc_, R.Left, R.Top, R.Right, R.Bottom);
    }
    ~TkxClipScope() {
        SelectClipRgn(dc_, saved_);
        if (saved_) DeleteObject(saved_);
    }
    TkxClipScope(const TkxClipScope&) = delete;
    TkxClipScope& operator=(const TkxClipScope&) = delete;

private:
    HDC dc_;
    HRGN saved_;
};

// A header item of R from the skin: the record RecordName, else "label"
// (nothing without either), stretched from its own picture, its caption on
// one line centred (or from the record's client left with LeftAlignment) in
// the record's font, made bold with Bold.
void DrawSkinItemListHeader(TCanvas* Cnvs, const TkxSkinDataLink& SD, const String& RecordName,
                            const String& Caption, const TRect& R, bool LeftAlignment, bool Bold);

// After the list heard that its skin data Skin is freed: the list's own
// scroll bar, which linked the same skin, drops it now and takes its
// built-in size, so that the list can place it again at once.
inline void DropSkinOfBar(TkxSkinScrollBar* Bar, TComponent* Skin) {
    if (!Bar) return;
    Bar->Notification(Skin, opRemove);
    Bar->ChangeSkinData();
}

} // namespace kx
