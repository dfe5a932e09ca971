// The fixture of the form skinner's tests: the application's message
// handling as the pump, forms on the test desktop, and a small skin built
// in the test with a frame geometry whose numbers the tests can follow.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/controls/Forms.h"
#include "support/ApplicationFixture.h"
#include "forms/Norvane.h"

namespace kx {
struct TkxNorvaneTestAccess {
    static TkxFormWindowStates& States(TkxNorvane* N) { return N->FStates; }
    static TkxMDIHostState& MDI(TkxNorvane* N) { return N->FMDI; }
    static void SetInChangeSkinData(TkxNorvane* N, bool Value) { N->FInChangeSkinData = Value; }
    static void StoreOldFormBounds(TkxNorvane* N, const TRect& Bounds, Integer FullBorder) {
        N->FOldFormBounds = Bounds;
        N->FOldFullBorder = FullBorder;
    }
};
} // namespace kx

namespace kx::test {

// A window state set directly, for what depends on the state alone.
inline TkxFormWindowStates& StatesOf(TkxNorvane* N) { return TkxNorvaneTestAccess::States(N); }
inline TkxMDIHostState& MDIOf(TkxNorvane* N) { return TkxNorvaneTestAccess::MDI(N); }
// The skinner inside its skin change's work, where the frame objects'
// values go in without a paint.
struct TInSkinChange {
    explicit TInSkinChange(TkxNorvane* AN) : N(AN) { TkxNorvaneTestAccess::SetInChangeSkinData(N, true); }
    ~TInSkinChange() { TkxNorvaneTestAccess::SetInChangeSkinData(N, false); }
    TInSkinChange(const TInSkinChange&) = delete;
    TInSkinChange& operator=(const TInSkinChange&) = delete;
    TkxNorvane* N;
};
// The frame drawn active or inactive, as the system tells a form.
inline void NCActivate(TForm* F, bool Active) { SendMessage(F->WindowHandle(), WM_NCACTIVATE, Active ? 1 : 0, 0); }

// A 100 x 80 frame picture: corners of 20 x 25 (top) and 20 x 10 (bottom),
// client (4, 25, 96, 76), caption (10, 0, 70, 20), buttons (72, 4, 96, 20).
struct TSmallSkin {
    static constexpr Integer W = 100, H = 80;
    std::unique_ptr<TkxSkinData> SD = std::make_unique<TkxSkinData>(nullptr);

    TSmallSkin() {
        TkxSkinData& s = *SD;
        s.FPicture->SetSize(W, H);
        s.FPicture->Canvas()->Brush()->SetColor(RGB(200, 210, 220));
        s.FPicture->Canvas()->FillRect(Rect(0, 0, W, H));
        s.LTPoint = Point(20, 25);
        s.RTPoint = Point(80, 25);
        s.LBPoint = Point(20, 70);
        s.RBPoint = Point(80, 70);
        s.ClRect = Rect(4, 25, 96, 76);
        s.CaptionRect = Rect(10, 0, 70, 20);
        s.ButtonsRect = Rect(72, 4, 96, 20);
        s.ButtonsOffset = 2;
        s.HitTestLTPoint = Point(6, 6);
        s.HitTestRTPoint = Point(94, 6);
        s.HitTestLBPoint = Point(6, 74);
        s.HitTestRBPoint = Point(94, 74);
        s.MaskRectArea = Rect(3, 3, 97, 77);
        s.IconRect = Rect(2, 2, 18, 18);
        s.Empty = false;
    }
    // The quick buttons' background record: a 20 x 20 hot cell and a
    // pressed one beside it in an additional picture of their own.
    void AddQuickButtonRecord(COLORREF Hot, COLORREF Down) {
        auto pic = std::make_unique<TBitmap>();
        pic->SetPixelFormat(pf24bit);
        pic->SetSize(40, 20);
        pic->Canvas()->Brush()->SetColor(Hot);
        pic->Canvas()->FillRect(Rect(0, 0, 20, 20));
        pic->Canvas()->Brush()->SetColor(Down);
        pic->Canvas()->FillRect(Rect(20, 0, 40, 20));
        SD->FActivePictures.push_back(std::move(pic));
        auto rec = std::make_unique<TkxDataSkinButtonControl>("resizetoolbutton");
        rec->PictureIndex = Integer(SD->FActivePictures.size()) - 1;
        rec->SkinRect = rec->ActiveSkinRect = Rect(0, 0, 20, 20);
        rec->DownSkinRect = Rect(20, 0, 40, 20);
        rec->ClRect = Rect(2, 2, 18, 18);
        SD->CtrlList.push_back(std::move(rec));
    }
    // A black-and-white mask of the picture's size: black inside.
    void SetMask(const std::function<bool(Integer, Integer)>& Inside) {
        TBitmap& m = *SD->FMask;
        m.SetPixelFormat(pf24bit);
        m.SetSize(W, H);
        for (Integer y = 0; y < H; ++y)
            for (Integer x = 0; x < W; ++x) m.Canvas()->SetPixels(x, y, Inside(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255));
    }
};

class NorvaneFixture : public ApplicationFixture {
protected:
    // A sizeable form at a place on the screen, its window made.
    TForm* NewForm(TRect bounds = Rect(100, 100, 400, 300), bool show = true) {
        auto* form = new TForm(Application());
        form->SetBoundsRect(bounds);
        form->HandleNeeded();
        if (show) {
            form->Show();
            PumpUntilIdle();
        }
        return form;
    }

    // The client rectangle in window coordinates, as WM_NCCALCSIZE left it.
    static TRect ClientInWindow(TForm* f) {
        RECT w{}, c{};
        GetWindowRect(f->WindowHandle(), &w);
        GetClientRect(f->WindowHandle(), &c);
        POINT o{0, 0};
        ClientToScreen(f->WindowHandle(), &o);
        return Rect(o.X - w.Left, o.Y - w.Top, o.X - w.Left + c.Right, o.Y - w.Top + c.Bottom);
    }
};

} // namespace kx::test
