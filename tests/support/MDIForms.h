// The MDI forms of the tests: a main form that is the application's main
// form, its children, and a form shown with its own form skinner.
#pragma once

#include "forms/Norvane.h"
#include "platform/controls/Forms.h"
#include "platform/testing/Driver.h"

namespace kx::test {

// The application's MDI main form at Bounds, not shown yet.
inline TForm* NewMDIMainForm(const TRect& Bounds = Rect(0, 0, 640, 480)) {
    auto* f = new TForm(Application());
    f->SetFormStyle(fsMDIForm);
    f->SetBoundsRect(Bounds);
    Application()->SetMainForm(f);
    return f;
}

// An MDI child of the main form at Bounds, owned by Owner (the application
// when none), not shown yet.
inline TForm* NewMDIChildForm(const TRect& Bounds, TComponent* Owner = nullptr) {
    auto* c = new TForm(Owner ? Owner : Application());
    c->SetFormStyle(fsMDIChild);
    c->SetBoundsRect(Bounds);
    return c;
}

// Puts a form skinner on F and shows F with it.
inline TkxNorvane* ShowSkinned(TForm* F) {
    auto* n = new TkxNorvane(F);
    F->Show();
    PumpUntilIdle();
    return n;
}

} // namespace kx::test
