// A caption image taken from an image list: the list and the index of the
// image, the list's free notification and its change link. The control
// repaints for a new list or index, for every change of the list's images,
// and at once when the list goes: from then on it paints without them.
//
// The control owns one and hands it its removals:
//
//   void TkxSkinPanel::Notification(TComponent* AComponent, TOperation Operation) {
//       TkxSkinCustomControl::Notification(AComponent, Operation);
//       FCaptionImage.Notification(AComponent, Operation);
//   }
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/ImageList.h"

namespace kx::skinctrls {

class TCaptionImageListLink {
public:
    explicit TCaptionImageListLink(TControl* Control);
    TCaptionImageListLink(const TCaptionImageListLink&) = delete;
    TCaptionImageListLink& operator=(const TCaptionImageListLink&) = delete;

    TCustomImageList* List() const { return FList; }
    void SetList(TCustomImageList* Value);
    Integer Index() const { return FIndex; }
    void SetIndex(Integer Value);
    // The list holds image Index.
    bool HasImage() const { return FList && FIndex >= 0 && FIndex < FList->Count(); }
    // Image Index at X, Y of C, enabled or disabled; nothing without one.
    void Draw(TCanvas* C, Integer X, Integer Y, bool Enabled) const;

    void Notification(TComponent* AComponent, TOperation Operation);

private:
    void repaint();

    TControl* FControl;
    TCustomImageList* FList = nullptr;
    Integer FIndex = -1;
    TChangeLink FChangeLink;
};

} // namespace kx::skinctrls
