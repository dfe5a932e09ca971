// Standard controls of the class library that are not windows of a system
// class: the label (a windowless text control) and the value types of the
// standard controls (check-box state, vertical text layout).
//
// A label draws its caption with DrawText in its font, greyed twice (the
// highlight one pixel right and down, the shadow on top) while disabled.
// With AutoSize it takes the size of its text, measured on the screen's
// device context, keeping its right edge when right-aligned. An "&" in the
// caption underlines the next character and, with FocusControl set, its key
// moves the focus there.
#pragma once

#include "platform/controls/Controls.h"
// The list box and the combo box over their window classes.
#include "platform/controls/StdCtrlsLists.h"

namespace kx {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
    KX_MESSAGE_MAP(TCustomLabel, TGraphicControl)

    explicit TCustomLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    void SetAutoSize(bool Value) override;
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Loaded() override;

protected:
    // Sizes the label to its text when AutoSize is on (not while reading).
    virtual void AdjustBounds();
    // Measures (DT_CALCRECT in Flags) or draws the text in Rect.
    virtual void DoDrawText(TRect& Rect, UINT Flags);
    virtual String GetLabelText() const { return Caption(); }
    void Paint() override;
    // The alignment's DrawText flag.
    static UINT AlignmentFlag(TAlignment A);

    void CMTextChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMDialogChar(TWMKey& Message);

private:
    TAlignment FAlignment = taLeftJustify;
    TWinControl* FFocusControl = nullptr;
    bool FShowAccelChar = true;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

// Runs F with the canvas of a windowless control bound to the screen's
// device context, for measuring text outside painting.
template <class F>
void MeasureOnScreen(TCanvas* Canvas, F&& Measure) {
    auto* cc = dynamic_cast<TControlCanvas*>(Canvas);
    HDC dc = GetDC(nullptr);
    if (cc) cc->SetPaintDC(dc);
    else Canvas->SetHandle(dc);
    struct Restore {
        TCanvas* C;
        TControlCanvas* CC;
        HDC DC;
        ~Restore() {
            if (CC) CC->SetPaintDC(nullptr);
            else C->SetHandle(nullptr);
            ReleaseDC(nullptr, DC);
        }
    } restore{Canvas, cc, dc};
    Measure();
}

KX_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);
KX_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);
KX_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);

} // namespace kx

// The edits over the "EDIT" window class.
#include "platform/controls/StdCtrlsEdit.h"
