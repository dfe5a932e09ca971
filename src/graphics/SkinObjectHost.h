// The one home of an item host's mouse: which of its items is hot, which is
// held, and what each of them hears when that changes. Every strip of
// skinned items (frame objects, menu bars, menu levels, grids, tabs) owns a
// host and supplies its hit test, its item type and what an item does on
// its notices; the host decides when those notices come.
#pragma once

#include <functional>

#include "platform/rtl/Types.h"

namespace kx {

// Events against states. Hot: the item under the pointer; Held: the item
// the press went to, which keeps the mouse until the release.
//
//   state          event                      next state      notices
//   -------------  -------------------------  --------------  -------------------
//   idle           enter j                    hot j           enter j
//   idle           leave                      idle            -
//   idle           press (over nothing)       idle            -
//   idle           release                    idle            -
//   hot i          enter i (moves on i)       hot i           -
//   hot i          enter j                    hot j           leave i, enter j
//   hot i          leave                      idle            leave i
//   hot i          press                      held i          - (the owner presses)
//   hot i          release                    hot i           -
//   held i         enter j / leave (drag out) held i, out     leave i
//   held i, out    enter j                    held i, out     -
//   held i, out    enter i (drag in)          held i          enter i
//   held i         release                    hot i           - (the owner releases i)
//   held i, out    release over j             hot j           enter j (released i)
//   held i, out    release over nothing       idle            - (released i)
//   any            timer tick                 the same        each running morph
//                                                             steps; the clock
//                                                             stops when none ran
//
// A notice may free the owner and with it the host: the host changes its
// state before each notice and touches nothing after one that reports the
// owner gone.
class TkxHoverState {
public:
    struct TChange {
        Integer Left = -1;    // went cold, or -1
        Integer Entered = -1; // went hot, or -1
    };

    Integer Hot = -1;
    // Hot before the last change.
    Integer Old = -1;
    Integer Captured = -1;

    // The pointer is over item Hit (-1: over none of them, or gone).
    TChange Point(Integer Hit);
    // The press goes to the hot item, which is held from now on; -1 when
    // nothing is hot.
    Integer Press();
    // Ends the hold; the item that was held, or -1. The pointer's place is
    // told with Point afterwards.
    Integer Release();
    // Nothing hot, nothing held, no notices: the items went away.
    void Reset();
};

template <class T>
class TkxObjectHost : public TkxHoverState {
public:
    // The item under P, or -1; what the owner counts as under the pointer.
    std::function<Integer(const TPoint& P)> HitTest;
    // The item at Index, or nil when there is none (any more).
    std::function<T*(Integer Index)> ItemAt;
    // The notices; each returns false when the owner went away in it.
    std::function<bool(T& Item)> OnLeave, OnEnter;
    // Optional: the item whose hint is to show (after it went hot) or to go
    // (Show false, after it went cold).
    std::function<void(T& Item, bool Show)> OnHint;

    // The pointer at P (Inside false: the pointer left the owner). False
    // when the owner went away in a notice.
    bool Test(const TPoint& P, bool Inside = true) {
        return Tell(Point(Inside && HitTest ? HitTest(P) : -1));
    }
    // The pointer over item Hit as the owner found it.
    bool TestIndex(Integer Hit) { return Tell(Point(Hit)); }

    // Delivers a change: the cold item's notices before the hot one's.
    bool Tell(TChange C) {
        if (C.Left != -1 && !notify(C.Left, OnLeave, false)) return false;
        if (C.Entered != -1 && !notify(C.Entered, OnEnter, true)) return false;
        return true;
    }

    T* HotItem() const { return item(Hot); }
    T* CapturedItem() const { return item(Captured); }

    // One clock tick: Step(Item) moves an item's morph or animation and
    // says whether it did; false when none did, and the clock may stop.
    template <class F>
    bool Tick(Integer Count, F&& Step) {
        bool stepped = false;
        for (Integer i = 0; i < Count; ++i)
            if (T* it = item(i); it && Step(*it)) stepped = true;
        return stepped;
    }

private:
    T* item(Integer Index) const { return Index >= 0 && ItemAt ? ItemAt(Index) : nullptr; }
    bool notify(Integer Index, const std::function<bool(T&)>& Notice, bool Show) {
        T* it = item(Index);
        if (!it) return true;
        // Copies: the notice may free the host and the functions with it.
        if (Notice) {
            auto notice = Notice;
            auto hint = OnHint;
            if (!notice(*it)) return false;
            if (hint) hint(*it, Show);
            return true;
        }
        if (OnHint) {
            auto hint = OnHint;
            hint(*it, Show);
        }
        return true;
    }
};

} // namespace kx
