// What the windowed and windowless skinned bases share: the record copy,
// the size rule, the rectangle mapping and the skin image, written once for
// any class with the record fields.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "controls/SkinCtrls.h"

namespace kx::skinctrls {

Integer LookUpRecord(const TkxSkinData* SD, const String& Name);
TBitmap* SkinPicture(const TkxSkinData* SD, Integer Index);
// Mixes B with the parent's image under Control (own weight
// AlphaBlendValue / 255) and draws the result at 0,0 of DC.
void MixWithParent(TControl* Control, TBitmap* B, Byte AlphaBlendValue, HDC DC);
} // namespace kx::skinctrls
namespace kx {
class TkxEffectBmp;
class TkxImagesMenuItem;
}
namespace kx::skinctrls {
// Moves A toward B by Kf with the transition of Kind.
void MorphBy(TkxEffectBmp* A, const TkxEffectBmp* B, Double Kf, TMorphKind Kind);

template <class C>
void CopyRecord(C& c, const TkxDataSkinCustomControl& r) {
    c.LTPt = r.LTPoint;
    c.RTPt = r.RTPoint;
    c.LBPt = r.LBPoint;
    c.RBPt = r.RBPoint;
    c.SkinRect = r.SkinRect;
    c.ClRect = r.ClRect;
    c.CursorIndex = r.CursorIndex;
    c.StretchEffect = r.StretchEffect;
    c.LeftStretch = r.LeftStretch;
    c.TopStretch = r.TopStretch;
    c.RightStretch = r.RightStretch;
    c.BottomStretch = r.BottomStretch;
    c.StretchType = r.StretchType;
}

template <class C>
void CalcSize(C& c, Integer Index, Integer& W, Integer& H) {
    const Integer dW = W - RectWidth(c.SkinRect), dH = H - RectHeight(c.SkinRect);
    switch (c.ResizeMode) {
    case 1:
        c.NewLTPoint = c.LTPt;
        c.NewRTPoint = Point(c.RTPt.X + dW, c.RTPt.Y);
        c.NewLBPoint = Point(c.LBPt.X, c.LBPt.Y + dH);
        c.NewRBPoint = Point(c.RBPt.X + dW, c.RBPt.Y + dH);
        c.NewClRect = Rect(c.ClRect.Left, c.ClRect.Top, c.ClRect.Right + dW, c.ClRect.Bottom + dH);
        break;
    case 2:
        H = RectHeight(c.SkinRect);
        c.NewLTPoint = c.LTPt;
        c.NewRTPoint = Point(c.RTPt.X + dW, c.RTPt.Y);
        c.NewClRect = Rect(c.ClRect.Left, c.ClRect.Top, c.ClRect.Right + dW, c.ClRect.Bottom);
        break;
    case 3:
        W = RectWidth(c.SkinRect);
        c.NewLTPoint = c.LTPt;
        c.NewLBPoint = Point(c.LBPt.X, c.LBPt.Y + dH);
        c.NewClRect = Rect(c.ClRect.Left, c.ClRect.Top, c.ClRect.Right, c.ClRect.Bottom + dH);
        break;
    case 0:
        if (Index == -1) break;
        W = RectWidth(c.SkinRect);
        H = RectHeight(c.SkinRect);
        c.NewClRect = c.ClRect;
        break;
    default:
        break;
    }
}

template <class C>
TRect GetNewRect(const C& c, const TRect& R) {
    const Integer sw = RectWidth(c.SkinRect), sh = RectHeight(c.SkinRect);
    const Integer dW = c.Width() - sw, dH = c.Height() - sh;
    TRect n = R;
    auto moved = [&](Integer dx, Integer dy) { return Rect(R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy); };
    switch (c.ResizeMode) {
    case 1: {
        const TRect LT = Rect(0, 0, c.LTPt.X, c.LTPt.Y);
        const TRect RT = Rect(c.RTPt.X, 0, sw, c.RTPt.Y);
        const TRect LB = Rect(0, c.LBPt.Y, c.LBPt.X, sh);
        const TRect RB = Rect(c.RBPt.X, c.RBPt.Y, sw, sh);
        const TPoint tl = Point(R.Left, R.Top), br = Point(R.Right, R.Bottom);
        if (RectInRect(R, LT)) return R;
        if (RectInRect(R, RT)) return moved(dW, 0);
        if (RectInRect(R, LB)) return moved(0, dH);
        if (RectInRect(R, RB)) return moved(dW, dH);
        if (PointInRect(LT, tl) && PointInRect(RB, br)) {
            n.Right += dW;
            n.Bottom += dH;
        } else if (PointInRect(LT, tl) && PointInRect(RT, br)) {
            n.Right += dW;
        } else if (PointInRect(LB, tl) && PointInRect(RB, br)) {
            n.Right += dW;
            n.Top += dH;
            n.Bottom += dH;
        } else if (PointInRect(LT, tl) && PointInRect(LB, br)) {
            n.Bottom += dH;
        } else if (PointInRect(RT, tl) && PointInRect(RB, br)) {
            n.Left += dW;
            n.Right += dW;
            n.Bottom += dH;
        }
        return n;
    }
    case 2:
        if (R.Left <= c.LTPt.X && R.Right >= c.RTPt.X) n.Right += dW;
        else if (R.Left >= c.RTPt.X && R.Right > c.RTPt.X) n = moved(dW, 0);
        return n;
    case 3:
        if (R.Top <= c.LTPt.Y && R.Bottom >= c.LBPt.Y) n.Bottom += dH;
        else if (R.Top >= c.LBPt.Y && R.Bottom > c.LBPt.Y) n = moved(0, dH);
        return n;
    default:
        return R;
    }
}

// The record image cut from R of APicture into B by the resize mode, for
// the control's current size.
template <class C>
void CreateImage(C& c, TBitmap* B, TBitmap* APicture, const TRect& R) {
    const Integer sw = RectWidth(R), sh = RectHeight(R);
    switch (c.ResizeMode) {
    case 0:
        if (sw <= 0 || sh <= 0) return;
        B->SetSize(sw, sh);
        if (APicture) B->Canvas()->CopyRect(Rect(0, 0, sw, sh), APicture->Canvas(), R);
        break;
    case 1:
        if (!APicture) return;
        CreateSkinImage(c.LTPt, c.RTPt, c.LBPt, c.RBPt, c.ClRect, c.NewLTPoint, c.NewRTPoint, c.NewLBPoint,
                        c.NewRBPoint, c.NewClRect, B, APicture, R, c.Width(), c.Height(), true, c.LeftStretch,
                        c.TopStretch, c.RightStretch, c.BottomStretch, c.StretchEffect, c.StretchType);
        break;
    case 2:
        if (!APicture) return;
        CreateHSkinImage(c.LTPt.X, sw - c.RTPt.X, B, APicture, R, c.Width(), c.Height(), c.StretchEffect);
        break;
    case 3:
        if (!APicture) return;
        CreateVSkinImage(c.LTPt.Y, sh - c.LBPt.Y, B, APicture, R, c.Width(), c.Height(), c.StretchEffect);
        break;
    default:
        break;
    }
}

// Makes Value the button's image-grid menu in Field: free notification
// moves to it, and its change event repaints the button while Alive holds.
void LinkImagesMenu(TComponent* Button, TkxSkinImagesMenu*& Field, TkxSkinImagesMenu* Value,
                    const std::shared_ptr<bool>& Alive, std::function<void()> Repaint);
// The menu's chosen item when the button shows it (UseImage on), else nil.
TkxImagesMenuItem* ShownMenuItem(const TkxSkinImagesMenu* Menu, bool UseImage);

// Buttons morph between their idle and hot looks in steps of a fifth, one
// step a tick; the repeat of a held button starts after half a second.
constexpr Cardinal kMorphInterval = 20;
constexpr Cardinal kRepeatDelay = 500;
constexpr Double kMorphStep = 0.2;

// One morph step towards the hot (1) or idle (0) look. False once the look
// has arrived: the morph timer is then stopped.
inline bool StepMorph(Double& Kf, bool Hot) {
    if (Hot && Kf < 1) {
        Kf = std::min<Double>(1, Kf + kMorphStep);
        return true;
    }
    if (!Hot && Kf > 0) {
        Kf = std::max<Double>(0, Kf - kMorphStep);
        return true;
    }
    Kf = Hot ? 1 : 0;
    return false;
}

// A held button's repeat timer: it first fires after kRepeatDelay, which
// only switches it to the button's own interval; every later tick clicks.
inline std::unique_ptr<TTimer> NewRepeatTimer(std::function<void()> OnTick) {
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(kRepeatDelay);
    timer->OnTimer = [tick = std::move(OnTick)](TObject*) { tick(); };
    return timer;
}

// True when this tick of the repeat timer is a click.
inline bool RepeatTickClicks(TTimer* Timer, bool& Repeating, Integer Interval) {
    if (!Timer) return false;
    if (Repeating) return true;
    Repeating = true;
    Timer->SetInterval(static_cast<Cardinal>(std::max<Integer>(Interval, 1)));
    return false;
}

// The press, drag and release rules of the push and speed buttons, for
// either class (they are friends of it).
template <class B>
struct TButtonPress {
    // While held, the pointer leaving and coming back toggles the hot look.
    static void Move(B& b, Integer X, Integer Y) {
        if (!b.FDown) return;
        const bool outside = X < 0 || Y < 0 || X > b.Width() || Y > b.Height();
        if (outside && b.FMouseIn) b.Perform(CM_MOUSELEAVE, 0, 0);
        else if (!outside && !b.FMouseIn) b.Perform(CM_MOUSEENTER, 0, 0);
    }

    static void Press(B& b) {
        if (b.AnimateTimer) b.StopAnimate();
        b.FMouseDown = true;
        const bool grouped = b.FGroupIndex != 0;
        if (!b.FDown) {
            b.FMouseIn = true;
            b.SetDown(true);
            if (b.FCheckedMode) {
                b.FStopMouseUp = true;
                b.ButtonClick();
            } else if (b.FRepeatMode && !grouped) {
                b.StartRepeat();
            } else if (grouped) {
                b.ButtonClick();
            }
            b.FAllowAllUpCheck = false;
        } else if (grouped) {
            b.FAllowAllUpCheck = true;
        }
    }

    // False when the click freed or hid the button: the caller then touches
    // nothing of it any more.
    static bool Release(B& b, Integer X, Integer Y) {
        const std::shared_ptr<bool> alive = b.FAlive;
        b.FMouseDown = false;
        const bool over = X >= 0 && Y >= 0 && X < b.Width() && Y < b.Height();
        if (b.FCheckedMode) {
            if (b.FStopMouseUp) b.FStopMouseUp = false;
            else {
                b.SetDown(false);
                b.ButtonClick();
            }
        } else if (b.FGroupIndex == 0) {
            const bool wasDown = b.FDown;
            if (over) {
                b.SetDown(false);
                b.StopRepeat();
                if (wasDown) b.ButtonClick();
            } else {
                b.FDown = false;
                b.StopRepeat();
                b.Repaint();
            }
        } else if (b.FDown && b.FAllowAllUp && b.FAllowAllUpCheck && over) {
            b.SetDown(false);
            b.ButtonClick();
        }
        return *alive && b.Visible();
    }
};

} // namespace kx::skinctrls
