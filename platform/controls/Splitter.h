// TSplitter: the class library's splitter, a windowless strip between a
// control aligned to one side of the parent and what fills the rest; a drag
// on it resizes that neighbour. How the size follows the mouse is its
// ResizeStyle: an inverted line (rsLine) or a halftone bar (rsPattern) drawn
// over the parent while the button is held and the size applied on release,
// the neighbour resized live (rsUpdate), or nothing shown until the release
// (rsNone).
//
// TSplitterSizing is the sizing itself (finding the neighbour, the clamps,
// AutoSnap, Escape through the form's active control), kept apart from the
// control so that a splitter on another base can size by the same rules.
#pragma once

#include "platform/controls/Controls.h"

namespace kx {

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

using TSplitterCanResizeEvent = std::function<void(TObject* Sender, Integer& NewSize, bool& Accept)>;

class TSplitterSizing {
public:
    // Splitter is the control the user drags; it must have a parent while
    // sizing. The owner's settings are read through the references.
    TSplitterSizing(TControl* Splitter, const Integer& MinSize, const bool& AutoSnap)
        : FSplitter(Splitter), FMinSizeRef(MinSize), FAutoSnapRef(AutoSnap) {}
    TSplitterSizing(const TSplitterSizing&) = delete;
    TSplitterSizing& operator=(const TSplitterSizing&) = delete;

    // The neighbour the splitter sizes: the first visible, enabled control of
    // the parent (in the parent's order) whose bounds hold the point just
    // outside the splitter on its aligned side; nil for alNone, alClient and
    // alCustom.
    TControl* FindControl() const;
    // Starts sizing at X, Y (splitter coordinates): false without a neighbour.
    // The form's active control lends its key-down event for Escape.
    bool Start(Integer X, Integer Y);
    // The size the mouse at X, Y asks for, clamped to MinSize .. the maximum,
    // and the mouse offset corrected by the clamping.
    void CalcSplitSize(Integer X, Integer Y, Integer& NewSize, Integer& Split) const;
    // OnCanResize, then AutoSnap: a size at or below MinSize becomes 0.
    bool DoCanResize(Integer& NewSize);
    // CalcSplitSize into FNewSize and FSplit.
    void UpdateSize(Integer X, Integer Y);
    // Applies FNewSize to the neighbour when it changed; a right or bottom
    // neighbour keeps its far edge. OnMoved fires after each change.
    void UpdateControlSize();
    // Ends sizing (the size reached stays), gives the key-down event back,
    // fires OnMoved (also when nothing was being sized).
    void StopSizing();
    bool Sizing() const { return FControl != nullptr; }

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    // Called by Escape before the sizing stops (the ghost line's owner
    // erases its line here).
    std::function<void()> OnCancel;

    TWinControl* FActiveControl = nullptr;
    TControl* FControl = nullptr;
    TPoint FDownPos{};
    Integer FMaxSize = 0;
    Integer FNewSize = 0;
    TKeyEvent FOldKeyDown;
    Integer FOldSize = -1;
    Integer FSplit = 0;

private:
    void FocusKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    Integer MinSize() const { return FMinSizeRef; }
    TControl* FSplitter;
    const Integer& FMinSizeRef;
    const bool& FAutoSnapRef;
};

class TSplitter : public TGraphicControl {
    KX_MESSAGE_MAP(TSplitter, TGraphicControl)

    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;

    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    bool Beveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    Integer MinSize() const { return FMinSize; }
    void SetMinSize(Integer Value) { FMinSize = Value < 0 ? 0 : Value; }
    TResizeStyle ResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
    // The ghost line is on the parent's surface now.
    bool LineVisible() const { return FLineVisible; }

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    // The control's width-and-height rule stays visible beside the one-size rule.
    using TControl::CanResize;
    virtual bool CanResize(Integer& NewSize);
    virtual bool DoCanResize(Integer& NewSize);
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    // Draws (or, drawn a second time, erases) the ghost line at the place
    // the neighbour's edge would move to.
    void DrawLine();
    void StopSizing();

    TSplitterSizing FSizing;

private:
    void AllocateLineDC();
    void ReleaseLineDC();
    bool FAutoSnap = true;
    bool FBeveled = false;
    Integer FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    HDC FLineDC = nullptr;
    HBRUSH FBrush = nullptr;
    HGDIOBJ FPrevBrush = nullptr;
    bool FLineVisible = false;
};

KX_ENUM(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern);

} // namespace kx
