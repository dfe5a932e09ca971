/*
 * Helpers for skinned controls that set fonts, look up skin colours, cut marks out of a skin
 * picture and handle a press that takes the focus. They keep no state between calls; the one flag
 * that must last belongs to the caller. The colour functions share one lookup that falls back to a
 * system colour. The mark functions check the rectangle against the picture, copy it into a
 * temporary bitmap and draw that with one colour left out.
 */
#include "controls/SkinCtrlsShared.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/controls/ControlMessages.h"

namespace kx::skinctrls {

void ShowChildren(TWinControl* Parent, bool Show) {
    // Aligning is turned off by the hiding call and on again by the showing call, so each hide
    // needs its matching show.
    if (!Show) Parent->DisableAlign();
    for (Integer i = 0; i < Parent->ControlCount(); ++i) Parent->Controls(i)->SetVisible(Show);
    if (Show) Parent->EnableAlign();
}

void SetRecordFont(TFont* Font, const String& Name, Integer Height, TFontStyles Style) {
    Font->SetName(Name);
    Font->SetHeight(Height);
    Font->SetStyle(Style);
}

void SetRecordFont(TFont* Font, const TkxFontLook& Look) {
    SetRecordFont(Font, Look.FontName, Look.FontHeight, Look.FontStyle);
}

namespace {
// Field is a pointer to member, so one null check serves all the colours. Missing skin data and a
// skin without a colour table both give System.
TColor skinColor(const TkxSkinData* SD, TColor TkxSkinColors::*Field, TColor System) {
    if (!SD || !SD->FSkinColors) return System;
    return (*SD->FSkinColors).*Field;
}
} // namespace

TColor SkinBtnHighlight(const TkxSkinData* SD) {
    return skinColor(SD, &TkxSkinColors::FcBtnHighLight, clBtnHighlight);
}
TColor SkinBtnShadow(const TkxSkinData* SD) { return skinColor(SD, &TkxSkinColors::FcBtnShadow, clBtnShadow); }
TColor SkinBtnText(const TkxSkinData* SD) { return skinColor(SD, &TkxSkinColors::FcBtnText, clBtnText); }
TColor SkinBtnFace(const TkxSkinData* SD) { return skinColor(SD, &TkxSkinColors::FcBtnFace, clBtnFace); }
TColor SkinHighlight(const TkxSkinData* SD) { return skinColor(SD, &TkxSkinColors::FcHighLight, clHighlight); }

namespace {
// The part of R that lies inside the picture, empty when none.
bool insidePicture(const TRect& R, const TBitmap* Source) {
    return Source && RectWidth(R) > 0 && RectHeight(R) > 0 && R.Left >= 0 && R.Top >= 0 &&
           R.Right <= Source->Width() && R.Bottom <= Source->Height();
}
} // namespace

void SkinDrawCheckImage(Integer X, Integer Y, TCanvas* Target, const TRect& R, TBitmap* Source) {
    // A rectangle a skin gives past its picture is a skin fault: nothing to draw.
    if (!insidePicture(R, Source)) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(RectWidth(R), RectHeight(R));
    b.Canvas()->CopyRect(Rect(0, 0, b.Width(), b.Height()), Source->Canvas(), R);
    b.SetTransparentMode(tmAuto);
    b.SetTransparent(true);
    Target->Draw(X, Y, &b);
}

void SkinDrawGrayedCheckImage(Integer X, Integer Y, TCanvas* Target, const TRect& R, TBitmap* Source) {
    if (!insidePicture(R, Source)) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(RectWidth(R), RectHeight(R));
    b.Canvas()->CopyRect(Rect(0, 0, b.Width(), b.Height()), Source->Canvas(), R);
    // The lightened copy is drawn back over b before transparency is set up. The key colour is
    // thus taken from the lightened corner pixel and still matches the lightened background around
    // the mark.
    auto e = TkxEffectBmp::CreateFromhWnd(b.Handle());
    e->ChangeBrightness(0.5);
    e->Draw(b.Canvas()->Handle(), 0, 0);
    b.SetTransparentMode(tmAuto);
    b.SetTransparent(true);
    Target->Draw(X, Y, &b);
}

void DrawKeyedPart(TCanvas* Target, Integer X, Integer Y, TBitmap* Source, const TRect& R, TColor Key) {
    if (!insidePicture(R, Source)) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(RectWidth(R), RectHeight(R));
    b.Canvas()->CopyRect(Rect(0, 0, b.Width(), b.Height()), Source->Canvas(), R);
    // The caller names the key colour here, so the corner pixel of the part does not matter.
    b.SetTransparentColor(Key);
    b.SetTransparent(true);
    Target->Draw(X, Y, &b);
}

} // namespace kx::skinctrls

namespace kx::skinctrls {

bool PassFocusingPress(TWinControl* Control, const TMessage& Message, bool& ClicksDisabled) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Control->Focused()) return true;
        // Taking the focus can make the control send a click command, which comes back here as
        // CN_COMMAND while SetFocus is still running. The flag makes that command drop. Focused is
        // asked last because a focus handler may have moved the focus on.
        ClicksDisabled = true;
        if (Control->CanFocus()) Control->SetFocus();
        ClicksDisabled = false;
        return Control->Focused();
    case CN_COMMAND: return !ClicksDisabled;
    default: return true;
    }
}

} // namespace kx::skinctrls
