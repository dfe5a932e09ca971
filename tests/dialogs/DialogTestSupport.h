// Dialogs run their own modal loop: a test hands its steps to a timer that
// fires inside that loop, on the virtual clock, and looks at the dialog the
// screen has made active.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "controls/SkinTestSupport.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/testing/Driver.h"

namespace kx::test {

// Runs Steps once the modal form is up; Steps gets the form and closes it
// through the input pipeline (or by leaving a modal result). A dialog that
// opens another passes itself as Not, so that the steps wait for the other.
inline void WhenModal(std::function<void(TCustomForm*)> Steps, TCustomForm* Not = nullptr) {
    auto* timer = new TTimer(Application());
    timer->SetInterval(50);
    timer->SetOnTimer([timer, Not, Steps = std::move(Steps)](TObject*) {
        TCustomForm* f = Screen()->ActiveCustomForm();
        if (!f || f == Not || !f->FormState().Contains(fsModal)) return;
        timer->SetEnabled(false);
        Steps(f);
    });
}

inline void Key(UINT vk) {
    KeyDown(vk);
    KeyUp(vk);
}

// A control of the form by its name, of class C.
template <class C> C* Part(TComponent* Form, const String& Name) {
    return dynamic_cast<C*>(Form->FindComponent(Name));
}

inline void ClickControl(TControl* C) {
    const TPoint p = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
    Click(p.X, p.Y);
}

class DialogFixture : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        Main = NewForm(Bounds(0, 0, 200, 100));
        Application()->SetMainForm(Main);
    }
    TForm* Main = nullptr;
};

} // namespace kx::test
