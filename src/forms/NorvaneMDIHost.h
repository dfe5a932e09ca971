// What the skinner of an MDI main form keeps of its children: whether one
// of them is maximised, the guards that keep the children's notices out
// while the skinner itself maximises, restores or scrolls them, the child
// being hidden or destroyed (outside the scroll range meanwhile), and the
// scroll bars' positions after the last scroll.
#pragma once

#include "platform/controls/Forms.h"

namespace kx {

class TkxMDIHostState {
public:
    bool ChildMaximized() const { return FChildMaximized; }
    void SetChildMaximized(bool Value) { FChildMaximized = Value; }
    bool InMaximizeAll() const { return FInMaximizeAll; }
    bool InRestoreAll() const { return FInRestoreAll; }
    bool MovingChildren() const { return FMovingChildren; }
    HWND ChangingChild() const { return FChangingChild; }

    // Each runs Work with its guard up.
    template <class F>
    void MaximizingAll(F&& Work) {
        guarded(FInMaximizeAll, Work);
    }
    template <class F>
    void RestoringAll(F&& Work) {
        guarded(FInRestoreAll, Work);
    }
    template <class F>
    void MoveChildren(F&& Work) {
        guarded(FMovingChildren, Work);
    }
    template <class F>
    void ChildChanging(HWND Child, F&& Work) {
        FChangingChild = Child;
        Work();
        FChangingChild = nullptr;
    }

    // The position a bar was left at, and the distance a bar at Position
    // has moved since; the position is kept.
    Integer& KeptPosition(bool Horizontal) { return Horizontal ? FHPosition : FVPosition; }
    Integer ScrolledTo(bool Horizontal, Integer Position) {
        Integer& old = KeptPosition(Horizontal);
        const Integer distance = old - Position;
        old = Position;
        return distance;
    }
    void ForgetPositions() { FHPosition = FVPosition = 0; }

private:
    template <class F>
    static void guarded(bool& Guard, F& Work) {
        Guard = true;
        Work();
        Guard = false;
    }

    bool FChildMaximized = false;
    bool FInMaximizeAll = false;
    bool FInRestoreAll = false;
    bool FMovingChildren = false;
    HWND FChangingChild = nullptr;
    Integer FHPosition = 0, FVPosition = 0;
};

} // namespace kx
