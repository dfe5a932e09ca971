// The fixture of the control tests: a clean desktop, the application's
// message handling as the pump, and small controls that record what they
// get.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/testing/AppFixture.h"

namespace kx::test {

class ControlsFixture : public TAppFixture {
protected:
    void SetUp() override {
        TAppFixture::SetUp();
        Application();
        SetPumpStep([] { return Application()->PumpStep(); });
    }
    void TearDown() override {
        ResetApplication();
        SetPumpStep(nullptr);
        TAppFixture::TearDown();
    }

    // A borderless form at a place on the screen, shown and active.
    TForm* NewForm(TRect bounds, TColor color = RGB(255, 255, 255), bool show = true) {
        auto* form = new TForm(Application());
        form->SetBorderStyle(bsNone);
        form->SetBoundsRect(bounds);
        form->SetColor(color);
        if (show) {
            form->Show();
            PumpUntilIdle();
        }
        return form;
    }
};

using TLog = std::vector<std::string>;

// A windowless control filling its bounds with its colour.
class TBlock : public TGraphicControl {
public:
    TBlock(TComponent* owner, TWinControl* parent, TRect bounds, TColor color, TLog* log = nullptr,
           const char* name = "block")
        : TGraphicControl(owner), Log(log), Label(name) {
        SetBoundsRect(bounds);
        SetColor(color);
        SetParent(parent);
    }
    TLog* Log;
    std::string Label;
    bool Overpaint = false;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        // Overpaint draws past the bounds: the clip must hold it in.
        Canvas()->FillRect(Overpaint ? TRect{-50, -50, Width() + 50, Height() + 50} : ClientRect());
    }
    void MouseEnter() override {
        if (Log) Log->push_back("enter " + Label);
        TGraphicControl::MouseEnter();
    }
    void MouseLeave() override {
        if (Log) Log->push_back("leave " + Label);
        TGraphicControl::MouseLeave();
    }
};

// A windowed control filling its client area with its colour.
class TPanelBox : public TCustomControl {
public:
    TPanelBox(TComponent* owner, TWinControl* parent, TRect bounds, TColor color, TLog* log = nullptr,
              const char* name = "box")
        : TCustomControl(owner), Log(log), Label(name) {
        SetBoundsRect(bounds);
        SetColor(color);
        SetTabStop(true);
        SetParent(parent);
    }
    TLog* Log;
    std::string Label;

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
    void MouseEnter() override {
        if (Log) Log->push_back("enter " + Label);
        TCustomControl::MouseEnter();
    }
    void MouseLeave() override {
        if (Log) Log->push_back("leave " + Label);
        TCustomControl::MouseLeave();
    }
    void DoEnter() override {
        if (Log) Log->push_back("focus " + Label);
        TCustomControl::DoEnter();
    }
    void DoExit() override {
        if (Log) Log->push_back("blur " + Label);
        TCustomControl::DoExit();
    }
};

} // namespace kx::test
