// The two 12-pixel arrows in the non-client area of a container whose
// children may not fit (the scroll panel, the tool bar): the range from the
// children's extent, the steps, the repeat and hover timers, the hit codes,
// the non-client size and the arrows' painting. The container owns one and
// hands it the messages; the arrows ask it back for what only it knows.
#pragma once

#include <functional>

#include "controls/SkinCtrls.h"

namespace kx {

enum TkxScrollType { stHorizontal, stVertical };

namespace skinctrls {

class TScrollArrows {
public:
    static constexpr Integer kThickness = 12;
    static constexpr LRESULT kHitBack = 119;
    static constexpr LRESULT kHitForward = 120;
    static constexpr UINT_PTR kRepeatTimer = 1;
    static constexpr UINT_PTR kLeaveTimer = 2;
    static constexpr UINT kLeavePoll = 100;

    explicit TScrollArrows(TWinControl* Owner) : FOwner(Owner) {}
    TScrollArrows(const TScrollArrows&) = delete;
    TScrollArrows& operator=(const TScrollArrows&) = delete;

    // What the owner supplies.
    // Moves the children by -Distance along the scroll direction.
    std::function<void(Integer Distance)> ScrollControls;
    // Shows or hides both arrows (the owner changes its non-client area).
    std::function<void(bool Visible)> SetButtonsVisible;
    // The arrows work at all (the tool bar's CanScroll).
    std::function<bool()> Active = [] { return true; };

    // The range from the visible children's extent (see the class comment).
    void GetRange();
    // One step back (0) or forward (1); other indexes do nothing.
    void ButtonClick(Integer Index);
    void ButtonDown(Integer Index);
    void ButtonUp(Integer Index);
    void StartTimer();
    void StopTimer();
    bool CheckActivation() const { return Buttons[0].Visible; }
    // Marks both arrows shown or hidden; false when nothing changed.
    bool MarkButtonsVisible(bool Value);
    // Negative values are ignored.
    void SetScrollOffset(Integer Value);
    // Values below 1 are ignored.
    void SetScrollTimerInterval(Integer Value);
    // The owner's frame recalculated in place for arrows shown or hidden
    // (the window is kept, so the focus and the capture of a press stay).
    void FrameChanged();

    // The owner's ancestors' handling of a message (its "inherited"), which
    // the message handlers below pass on to where the owner would.
    std::function<void(TMessage&)> Inherited;

    // Whole messages: the owner's entries for them delegate here. A hit on
    // an arrow answers the arrow's own code, which the cursor message then
    // takes as the client's.
    void WMNCHitTest(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void WMNCMouseMove(TMessage& Message);
    // True when the press was on an arrow: it goes no further.
    bool WMNCLButtonDown(TMessage& Message);
    void WMNCLButtonUp(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMTimer(TMessage& Message);
    void WMDestroy(TMessage& Message);
    // Ahead of the owner's WndProc: a move or size on its way re-reads the
    // range.
    void BeforeWndProc(const TMessage& Message);

    // The arrows' parts of messages the owners handle each in their own way.
    void NCCalcSize(TMessage& Message);
    void Size();
    // Draws each shown arrow into DC (the window's DC when 0).
    void PaintArrows(HDC DC);
    // CM_SENCPAINT and CM_BENCPAINT: the arrows into WParam.
    void SENCPaint(TMessage& Message);
    bool BENCPaint(TMessage& Message);
    void DrawButton(TCanvas* C, Integer Index);
    // The repaint of the arrows (WM_NCPAINT to the owner).
    void RepaintArrows();
    void MouseLeave();

    TkxScrollType ScrollType = stHorizontal;
    TkxControlButton Buttons[2]{{{}, false, false, false}, {{}, false, false, false}};
    bool FMouseIn = false;
    bool FHotScroll = false;
    Integer TimerMode = 0;
    Integer SMax = 0, SPosition = 0, SPage = 0, SOldPosition = 0;
    // How much the last bounds change made the owner grow along the scroll
    // direction.
    Integer SizeOffset = 0;
    Integer FScrollOffset = 0;
    Integer FScrollTimerInterval = 50;
    TkxDataSkinButtonControl* ButtonData = nullptr;
    TkxSkinData* SkinData = nullptr;

private:
    bool Vertical() const { return ScrollType == stVertical; }
    Integer ClientExtent() const;
    LRESULT HitCode(const TPoint& Screen) const;
    void Timer(UINT_PTR Id);
    TWinControl* FOwner;
};

} // namespace skinctrls
} // namespace kx
