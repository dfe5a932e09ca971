// Splitters: the class library's splitter painted from a splitter record
// ("vsplitter" between columns, "hsplitter" between rows), the library's own
// windowed splitter that resizes its neighbour live, and that one painted
// from the same records.
#pragma once

#include "platform/controls/Splitter.h"
#include "controls/SkinCtrls.h"

namespace kx {

// What both painted splitters copy from their record, and how they paint it.
class TkxSplitterSkinPart : public TkxSplitterGripLook, public TkxSkinPartLook {
public:
    TBitmap* FSkinPicture = nullptr;

protected:
    // The record's index in SD (-1 without skin data, with an empty skin or
    // without the record); the picture is cleared and, for a splitter
    // record, the part copied.
    Integer TakeSkinPart(TkxSkinData* SD, const String& Name);
    // The three-part image along the splitter with the grip centred on it,
    // drawn at 0, 0 of C.
    void PaintSkinPart(TCanvas* C, TAlign Align, Integer W, Integer H) const;

    Integer FDefaultSize = 10;
};

// Splitters laid across rows (top and bottom) use the horizontal record.
inline bool SplitsRows(TAlign Align) { return Align == alTop || Align == alBottom; }

class TkxSkinSplitter : public TSplitter, public TkxSplitterSkinPart {
    KX_MESSAGE_MAP(TkxSkinSplitter, TSplitter)

    explicit TkxSkinSplitter(TComponent* AOwner);
    Integer DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(Integer Value) { FDefaultSize = Value; }

    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    const String& SkinDataName() const { return FSD.Name; }
    void SetSkinDataName(const String& Value) { FSD.Name = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    Integer SkinIndex() const { return FIndex; }

    void GetSkinData();
    void ChangeSkinData();
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Paint() override;
    void RequestAlign() override;

    bool FTransparent = false;
    Integer FIndex = -1;
    TkxSkinDataLink FSD{this, "vsplitter", TkxSkinDataLink::TReSkin::Always};
};

// The sizing of the class library's splitter on the windowed skinned base,
// without a ghost line: the neighbour follows the mouse. Paints nothing.
class TkxCustomSplitter : public TkxSkinControl {
    KX_MESSAGE_MAP(TkxCustomSplitter, TkxSkinControl)

    explicit TkxCustomSplitter(TComponent* AOwner);
    ~TkxCustomSplitter() override;

    bool AutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    Integer MinSize() const { return FMinSize; }
    void SetMinSize(Integer Value) { FMinSize = Value < 0 ? 0 : Value; }

    using TkxSkinControl::CanResize;
    virtual bool CanResize(Integer& NewSize);
    virtual bool DoCanResize(Integer& NewSize);
    TControl* FindControl() const { return FSizing.FindControl(); }
    void StopSizing() { FSizing.StopSizing(); }

    TSplitterCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    void Paint() override {}
    void RequestAlign() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

    bool FAutoSnap = true;
    Integer FMinSize = 30;
    TSplitterSizing FSizing;
};

// The live splitter painted from the splitter records, or a clBtnFace strip.
class TkxSkinSplitterEx : public TkxCustomSplitter, public TkxSplitterSkinPart {
    KX_MESSAGE_MAP(TkxSkinSplitterEx, TkxCustomSplitter)

    explicit TkxSkinSplitterEx(TComponent* AOwner);
    Integer DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(Integer Value) { FDefaultSize = Value; }

    void GetSkinData() override;
    void ChangeSkinData() override;

protected:
    void Paint() override;
};

} // namespace kx
