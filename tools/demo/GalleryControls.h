// The controls the gallery shows while no skinned controls exist: small
// controls drawn with TCanvas in a plain light look, each with the states a
// user sees (hot, pressed, disabled, focused, checked).
#pragma once

#include <memory>

#include "platform/controls/Forms.h"

namespace kx::demo {

// The colours of the built-in look.
namespace look {
constexpr TColor Window = 0x00FAF7F5;     // form background
constexpr TColor Panel = 0x00FFFFFF;
constexpr TColor PanelBorder = 0x00DCD6D2;
constexpr TColor Title = 0x00504030;
constexpr TColor Text = 0x00202020;
constexpr TColor Face = 0x00F0F0F0;
constexpr TColor Border = 0x00ADADAD;
constexpr TColor HotFace = 0x00FBF1E5;
constexpr TColor Accent = 0x00D77800;     // RGB(0, 120, 215)
constexpr TColor PressedFace = 0x00F7E4CC;
constexpr TColor PressedBorder = 0x00995400;
constexpr TColor DisabledFace = 0x00F5F5F5;
constexpr TColor DisabledBorder = 0x00CCCCCC;
constexpr TColor DisabledText = 0x00A0A0A0;
} // namespace look

enum TShowState { ssLive, ssHot, ssPressed, ssFocused };

// A push button. A live button shows what the pointer and the focus do to
// it; the others always show the state they were made with.
class TDemoButton : public TCustomControl {
public:
    TDemoButton(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& ACaption,
                TShowState AShow = ssLive);
    bool Hot() const { return FShow == ssHot || (FShow == ssLive && FHot); }
    bool Pressed() const { return FShow == ssPressed || (FShow == ssLive && FPressed && FHot); }
    bool ShowsFocus() const { return FShow == ssFocused || (FShow == ssLive && Focused()); }

protected:
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    TShowState FShow;
    bool FHot = false;
    bool FPressed = false;
};

// A check box without a window of its own: painted by its parent.
class TDemoCheckBox : public TGraphicControl {
public:
    TDemoCheckBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& ACaption,
                  bool AChecked);
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value);
    void Click() override;

protected:
    void Paint() override;
    void MouseEnter() override;
    void MouseLeave() override;

private:
    bool FChecked;
    bool FHot = false;
};

// A text box that takes the focus and shows what is typed into it.
class TDemoTextBox : public TCustomControl {
public:
    TDemoTextBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, const String& APrompt);

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DoEnter() override;
    void DoExit() override;

private:
    String FPrompt;
};

// A windowless control that paints itself with a function of its canvas.
class TPaintBox : public TGraphicControl {
public:
    using TPaintProc = std::function<void(TCanvas* Canvas, const TRect& Client)>;
    TPaintBox(TComponent* AOwner, TWinControl* AParent, const TRect& Bounds, TPaintProc APaint);

protected:
    void Paint() override;

private:
    TPaintProc FPaint;
};

// A top-level pop-up that floats over the gallery: layered with constant
// alpha, click-through and never active.
class TLayeredPopup : public TCustomControl {
public:
    TLayeredPopup(TComponent* AOwner, const String& AText, Byte AAlpha);
    // Shows it at the screen rectangle without activating it.
    void Popup(const TRect& ScreenRect);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;

private:
    Byte FAlpha;
};

} // namespace kx::demo
