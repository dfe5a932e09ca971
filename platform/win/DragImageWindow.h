// The drag image on the screen: a layered pop-up above every other window,
// which the pointer passes through and which never takes activation, placed
// so that the image's hot spot sits under the drag's point.
#pragma once

#include <vector>

#include "platform/graphics/ImageList.h"
#include "platform/win/Windows.h"

namespace kx {

class TDragImageWindow : public TDragImageScreen {
public:
    TDragImageWindow() = default;
    TDragImageWindow(const TDragImageWindow&) = delete;
    TDragImageWindow& operator=(const TDragImageWindow&) = delete;
    // The window stays with the window system, which may be gone by then.
    ~TDragImageWindow() override = default;

    void DragImageChanged(TDragImageList* List) override;
    void DragImageEnded(TDragImageList* List) override;

    // The window, made when a drag image first shows and destroyed when
    // the drag image ends; null without one.
    HWND Handle() const;

private:
    HWND window();
    void hide();

    HWND handle_ = nullptr;
    // What the window holds: the list and the picture, so that a move does
    // not upload the picture again.
    TDragImageList* list_ = nullptr;
    std::vector<uint32_t> picture_;
    TPoint size_;
};

// The platform's one drag image window.
TDragImageWindow& DragImageWindow();

} // namespace kx
