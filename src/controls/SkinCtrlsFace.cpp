// The built-in look's faces and font.
#include "controls/SkinCtrlsFace.h"

#include "skindata/SkinData.h"

namespace kx {

TkxFaceColors BuiltInFaceColors(TkxFaceState State, TColor IdleFrame, TColor IdleFill) {
    switch (State) {
    case kxfsPressed: return {kxDefFrameHotColor, kxDefDownColor};
    case kxfsHot: return {kxDefFrameHotColor, kxDefHotColor};
    case kxfsIdle: break;
    }
    return {IdleFrame, IdleFill};
}

void DrawBuiltInFace(TCanvas* C, const TRect& R, TkxFaceState State, TColor IdleFrame, TColor IdleFill) {
    const TkxFaceColors colors = BuiltInFaceColors(State, IdleFrame, IdleFill);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(colors.Frame);
    C->FrameRect(R);
    C->Brush()->SetColor(colors.Fill);
    C->FillRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
}

void ApplyBuiltInFont(TCanvas* C, TFont* DefaultFont, const TkxSkinData* SkinData, bool Enabled) {
    TFont* f = C->Font();
    f->Assign(DefaultFont);
    ApplyCharSet(f, SkinData, DefaultFont);
    if (!Enabled) f->SetColor(clBtnShadow);
}

} // namespace kx
