// What the tests of the progress, find, replace and font dialogs share:
// finding the controls of a dialog's window and measuring its character
// size apart from the code under test.
#pragma once

#include "boxcontrols/SkinBoxCtrls.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsCheckBox.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsPanel.h"
#include "dialogs/DialogTestSupport.h"

namespace kx::test {

// The controls of class C on Parent, in their order.
template <class C> std::vector<C*> ControlsOf(TWinControl* Parent) {
    std::vector<C*> v;
    for (Integer i = 0; i < Parent->ControlCount(); ++i)
        if (auto* c = dynamic_cast<C*>(Parent->Controls(i))) v.push_back(c);
    return v;
}

template <class C> C* FirstOf(TWinControl* Parent) {
    const auto v = ControlsOf<C>(Parent);
    return v.empty() ? nullptr : v.front();
}

template <class C> C* OwnedBy(TComponent* Owner) {
    for (Integer i = 0; i < Owner->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<C*>(Owner->Components(i))) return c;
    return nullptr;
}

// The 52 letters in one piece on the window's canvas.
inline TPoint CharSizeOf(TCustomForm* F) {
    SIZE sz{};
    GetTextExtentPoint32(F->Canvas()->Handle(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &sz);
    return {Integer(sz.cx / 52), Integer(sz.cy)};
}

// Lets every exception raised inside a dialog's run reach the caller, as an
// application does that passes them on; put back by the destructor.
struct TExceptionsPassOn {
    TExceptionsPassOn() {
        Application()->OnException = [](TObject*, Exception& E) { throw E; };
    }
    ~TExceptionsPassOn() { Application()->OnException = nullptr; }
};

} // namespace kx::test
