// TTimer: a component that fires OnTimer every Interval milliseconds while
// Enabled, on the window system's timers through a hidden window. TBevel: a
// windowless line or frame in two edge colours. Frame3D: the class
// library's 3-D frame.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/ExtCtrlsImage.h"

namespace kx {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return FInterval; }
    void SetInterval(Cardinal Value);
    // The timer runs while Enabled and Interval > 0; a tick without a
    // handler does nothing.
    TNotifyEvent OnTimer;
    void SetOnTimer(TNotifyEvent Value) { OnTimer = std::move(Value); }

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);
    HWND FWindowHandle = nullptr;
    Cardinal FInterval = 1000;
    bool FEnabled = true;
};

// Draws Width nested one-pixel frames just inside Rect: the top and left
// lines in TopColor, the bottom and right lines (with the top-right and
// bottom-left corners) in BottomColor. Rect becomes the rectangle inside.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, Integer Width);

enum TBevelStyle { bsLowered, bsRaised };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// The bevel's drawing in a given pair of edge colours (Light is the
// highlight of a raised bevel), on a canvas of Width x Height.
void DrawBevel(TCanvas* Canvas, Integer Width, Integer Height, TBevelShape Shape, TBevelStyle Style, TColor Light,
               TColor Dark);
// The edges of R: top-left in Colour1 from the bottom-left corner round to
// the top-right one, then right and bottom in Colour2 back to the
// bottom-left corner (which keeps Colour1).
void DrawBevelRect(TCanvas* Canvas, const TRect& R, TColor Colour1, TColor Colour2);

class TBevel : public TGraphicControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;
    // While designing: a spacer shows as a dotted outline only (true:
    // nothing else is drawn); other shapes start from a solid pen.
    bool PaintDesignOutline(TColor OutlineColor);

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

KX_ENUM(TBevelStyle, bsLowered, bsRaised);
KX_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer);

} // namespace kx
