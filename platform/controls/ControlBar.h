// TCustomControlBar: the class library's control bar. Every visible child
// is a band: the child inside a frame of insets (11 pixels on the left for
// the grabber, 2 on the other sides), bands laid out in rows from their
// positions. With RowSnap a row is a whole number of RowSize rows and a
// dragged band snaps to the nearest row; a band dragged below the last row
// opens a new one, a row left empty closes. Bands in a row never overlap:
// one that would is pushed right. A press on a band's frame drags it.
// BevelKind other than bkNone gives the bar a 2-pixel etched non-client
// border.
#pragma once

#include <vector>

#include "platform/controls/Controls.h"

namespace kx {

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBandPaintOption { bpoGrabber, bpoFrame, bpoGradient, bpoRoundRect };
using TBandPaintOptions = TSet<TBandPaintOption>;

using TBandDragEvent = std::function<void(TObject* Sender, TControl* Control, bool& Drag)>;
using TBandInfoEvent =
    std::function<void(TObject* Sender, TControl* Control, TRect& Insets, Integer& PreferredSize, Integer& RowCount)>;
using TBandMoveEvent = std::function<void(TObject* Sender, TControl* Control, TRect& ARect)>;
using TBandPaintEvent = std::function<void(TObject* Sender, TControl* Control, TCanvas* Canvas, TRect& ARect,
                                           TBandPaintOptions& Options)>;

class TCustomControlBar : public TCustomControl {
    KX_MESSAGE_MAP(TCustomControlBar, TCustomControl)

    explicit TCustomControlBar(TComponent* AOwner);
    ~TCustomControlBar() override;

    bool AutoDrag() const { return FAutoDrag; }
    void SetAutoDrag(bool Value) { FAutoDrag = Value; }
    Integer RowSize() const { return FRowSize; }
    void SetRowSize(Integer Value);
    bool RowSnap() const { return FRowSnap; }
    void SetRowSnap(bool Value);
    TBevelKind BevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind Value);
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value);

    // The band frame around a child: its bounds widened by the insets.
    TRect BandRect(TControl* Control);
    // The child whose band frame holds the client point, or nil.
    TControl* BandAt(const TPoint& P);
    // The band being dragged, nil when none.
    TControl* DragBand() const { return FDragControl; }
    // The rows of the last layout: the top of each.
    const std::vector<Integer>& RowTops() const { return FRowTops; }

    void SetAutoSize(bool Value) override;

    TBandDragEvent OnBandDrag;
    TBandInfoEvent OnBandInfo;
    TBandMoveEvent OnBandMove;
    TBandPaintEvent OnBandPaint;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Paint() override;
    // Draws the frame and grabber of one band in R (the widened child
    // bounds) with the options the band-paint event left.
    virtual void PaintControlFrame(TCanvas* Canvas, TControl* AControl, const TRect& ARect);
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TWMEraseBkgnd& Message);

    TBandPaintOptions FPaintOptions{bpoGrabber, bpoFrame};

private:
    TRect Insets(TControl* Control, Integer& PreferredSize, Integer& RowCount);
    void Layout(TControl* Priority);
    bool FAutoDrag = true;
    Integer FRowSize = 26;
    bool FRowSnap = true;
    TBevelKind FBevelKind = bkTile;
    std::unique_ptr<TPicture> FPicture;
    TControl* FDragControl = nullptr;
    TPoint FDragOffset{};
    std::vector<Integer> FRowTops;
    bool FInLayout = false;
};

class TControlBar : public TCustomControlBar {
    KX_MESSAGE_MAP(TControlBar, TCustomControlBar)
    using TCustomControlBar::TCustomControlBar;
};

KX_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat);

} // namespace kx
