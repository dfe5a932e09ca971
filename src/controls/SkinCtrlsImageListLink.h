// An image list a control shows images of: the list, its free notification
// and its change link. The control shows the change at once for a new list,
// a new index, every change of the list's images and the list's going: from
// then on it paints without them. Showing the change is a repaint unless the
// control asks for more (a thumb sized by the list lays itself out again).
//
// The control owns one, keeps its indexes itself and hands it its removals:
//
//   void TkxSkinPanel::Notification(TComponent* AComponent, TOperation Operation) {
//       TkxSkinCustomControl::Notification(AComponent, Operation);
//       FCaptionImage.Notification(AComponent, Operation);
//   }
#pragma once

#include <functional>

#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"

namespace kx::skinctrls {

class TImageListLink {
public:
    // Changed shows a change; without one the control repaints.
    explicit TImageListLink(TControl* Control, std::function<void()> Changed = {});
    TImageListLink(const TImageListLink&) = delete;
    TImageListLink& operator=(const TImageListLink&) = delete;

    TCustomImageList* List() const { return FList; }
    void SetList(TCustomImageList* Value);
    // Stores Value in one of the control's indexes, shown when it differs.
    void SetIndex(Integer& Index, Integer Value);
    // The list holds image Index.
    bool HasImage(Integer Index) const { return FList && Index >= 0 && Index < FList->Count(); }
    // Image Index at X, Y of C, enabled or disabled; nothing without one.
    void Draw(TCanvas* C, Integer X, Integer Y, Integer Index, bool Enabled) const;

    void Notification(TComponent* AComponent, TOperation Operation);

private:
    void changed();

    TControl* FControl;
    std::function<void()> FChanged;
    TCustomImageList* FList = nullptr;
    TChangeLink FChangeLink;
};

} // namespace kx::skinctrls
