// Drag and drop inside the application: what a drag carries and how it
// ends. A drag starts with TControl::BeginDrag (or a left press on a control
// of DragMode dmAutomatic); while it runs, the control under the pointer
// (the deepest enabled, visible one) hears CM_DRAG: dmDragEnter when the
// pointer comes to it, dmDragMove on every move, dmDragLeave when the
// pointer goes on to another control or the drag ends; its DragOver answers
// whether it would take the drop, which the cursor shows (the source's
// DragCursor, or crNo). Releasing the left button over a control that takes
// it sends dmDragDrop (DragDrop, OnDragDrop); the drag object's Finished
// ends the drag in either case.
#pragma once

#include "platform/controls/Controls.h"

namespace kx {

class TDragObject : public TObject {
public:
    // The cursor over a control that takes the drop (Accepted) or not; X, Y
    // are the pointer's place on the screen.
    virtual TCursor GetDragCursor(bool Accepted, Integer X, Integer Y);
    virtual TDragImageList* GetDragImages() { return nullptr; }
    // Shows and hides GetDragImages' image while the drag goes on: it shows
    // over the controls whose style holds csDisplayDragImage.
    virtual void ShowDragImage();
    virtual void HideDragImage();
    // The drag is over: Target took it (Accepted) or it ended without a drop
    // (Target null). X, Y: the pointer in the target's client coordinates
    // when there was a control under it, else on the screen.
    virtual void Finished(TObject* Target, Integer X, Integer Y, bool Accepted);

    // The pointer on the screen, and in the client coordinates of the
    // control under it.
    TPoint DragPos() const { return FDragPos; }
    TPoint DragTargetPos() const { return FDragTargetPos; }
    // The control under the pointer, or null.
    TControl* DragTarget() const { return FDragTarget; }
    // The drag is being ended.
    bool Cancelling() const { return FCancelling; }
    // It ended with the left button's release (a drop, taken or not).
    bool Dropped() const { return FDropped; }

private:
    friend class TDragSession;
    TPoint FDragPos;
    TPoint FDragTargetPos;
    TControl* FDragTarget = nullptr;
    bool FCancelling = false;
    bool FDropped = false;
};

// A drag object for a control; what the targets get as Source is the control.
class TBaseDragControlObject : public TDragObject {
public:
    explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
    TControl* Control() const { return FControl; }
    // Tells the control: DragCanceled when nothing took it, then DoEndDrag.
    void Finished(TObject* Target, Integer X, Integer Y, bool Accepted) override;

protected:
    virtual void EndDrag(TObject* Target, Integer X, Integer Y);

private:
    TControl* FControl;
};

// The drag object of a control's own drag: its DragCursor over a control that
// takes the drop, its GetDragImages.
class TDragControlObject : public TBaseDragControlObject {
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    TCursor GetDragCursor(bool Accepted, Integer X, Integer Y) override;
    TDragImageList* GetDragImages() override;
};

// The drag object of the drag that runs, or null.
TDragObject* DragObject();
// Ends a drag, if one runs, without telling anyone, and puts Mouse()'s
// settings back to their defaults: for ResetApplication.
void ResetDragAndDrop();

} // namespace kx
