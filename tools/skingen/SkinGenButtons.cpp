// Push and tool buttons: one picture per record, its states side by side.
#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

using namespace palette;

// The looks in picture order: normal, hot, down, focused, disabled.
TBoxLook stateLook(Integer I) {
    const TBoxLook looks[] = {Normal, Hot, Down, Focused, Disabled};
    return looks[I];
}
constexpr Integer kStateCount = 5;

// Push and resize buttons stretch both ways; tool buttons keep their height
// and stretch across between fixed ends.
enum TDivision { dvNinePart, dvAcross };

struct TButtonShape {
    const char* Name;
    const char* File;
    Integer Width, Height;
    TDivision Division;
    bool Glow;
    // A drop-down part of TrackWidth pixels at the right end (menu buttons).
    Integer TrackWidth = 0;
};

constexpr TButtonShape kButtons[] = {
    {"button", "button.bmp", 64, 24, dvNinePart, true},
    {"resizebutton", "resizebutton.bmp", 48, 22, dvNinePart, false},
    {"resizetoolbutton", "resizetoolbutton.bmp", 48, 22, dvNinePart, false},
    {"toolbutton", "toolbutton.bmp", 28, 26, dvAcross, false},
    {"bigtoolbutton", "bigtoolbutton.bmp", 48, 48, dvAcross, false},
    {"header", "header.bmp", 48, 20, dvNinePart, false},
    {"toolmenubutton", "toolmenubutton.bmp", 64, 24, dvNinePart, false, 15},
    // The names the tool bar gives its menu speed buttons (track-button mode
    // and big bars).
    {"toolmenutrackbutton", "toolmenutrackbutton.bmp", 64, 24, dvNinePart, false, 15},
    {"bigtoolmenubutton", "bigtoolmenubutton.bmp", 64, 48, dvNinePart, false, 15},
    {"bigtoolmenutrackbutton", "bigtoolmenutrackbutton.bmp", 64, 48, dvNinePart, false, 15},
};

constexpr Integer kGlowSpread = 6;

TRect stateRect(const TButtonShape& S, Integer State) {
    return Bounds(State * S.Width, 0, S.Width, S.Height);
}

// A halo in the accent colour around a box of the button's size; its alpha
// mask leaves the button itself clear.
void addGlow(TSkinBuilder& B, TkxDataSkinButtonControl& R, const TButtonShape& S) {
    const Integer w = S.Width + 2 * kGlowSpread, h = S.Height + 2 * kGlowSpread;
    auto picture = TSkinBuilder::NewPicture(w, h, AccentLight);
    auto mask = TSkinBuilder::NewPicture(w, h, Rgb(0, 0, 0));
    DrawHaloMask(*mask, Bounds(kGlowSpread, kGlowSpread, S.Width, S.Height), Radius, kGlowSpread, 160);
    Premultiply(*picture, *mask);
    const String base = String(S.Name) + "_glow";
    R.GlowLayerPictureIndex = B.AddPicture(base + ".bmp", *picture);
    R.GlowLayerMaskPictureIndex = B.AddPicture(base + "_mask.bmp", *mask);
    const Integer fixed = kGlowSpread + Radius + 1;
    R.GlowLayerOffsetLeft = R.GlowLayerOffsetTop = R.GlowLayerOffsetRight = R.GlowLayerOffsetBottom = fixed;
    R.GlowLayerShowOffsetX = R.GlowLayerShowOffsetY = kGlowSpread;
    R.GlowLayerAlphaBlendValue = 255;
}

// The drop-down part: a separator and an arrow in each state's cell.
void drawTrackParts(TkxBitmap& P, const TButtonShape& S) {
    for (Integer i = 0; i < kStateCount; ++i) {
        const TRect cell = stateRect(S, i);
        const TRect track = Rect(cell.Right - S.TrackWidth, cell.Top, cell.Right, cell.Bottom);
        P.FillRect(Rect(track.Left, track.Top + 4, track.Left + 1, track.Bottom - 4), stateLook(i).Border);
        DrawMark(P, track, mkArrowDown, i == kStateCount - 1 ? TextDisabled : Glyph);
    }
}

void addButton(TSkinBuilder& B, const TButtonShape& S) {
    auto picture = TSkinBuilder::NewPicture(S.Width * kStateCount, S.Height, Face);
    for (Integer i = 0; i < kStateCount; ++i)
        DrawRoundBox(*picture, stateRect(S, i), Radius, stateLook(i), Face);
    if (S.TrackWidth > 0) drawTrackParts(*picture, S);

    TkxDataSkinButtonControl& r = S.TrackWidth > 0 ? B.AddControl<TkxDataSkinMenuButtonControl>(S.Name)
                                                   : B.AddControl<TkxDataSkinButtonControl>(S.Name);
    if (auto* m = dynamic_cast<TkxDataSkinMenuButtonControl*>(&r))
        m->TrackButtonRect = Rect(S.Width - S.TrackWidth, 0, S.Width, S.Height);
    r.PictureIndex = B.AddPicture(S.File, *picture);
    const TRect normal = stateRect(S, 0);
    if (S.Division == dvNinePart)
        SetNinePart(r, normal, Radius + 1);
    else
        SetThreePart(r, normal, Radius + 1, true);
    if (S.TrackWidth > 0) {
        // The drop-down part is the fixed right end: it keeps its width and
        // its divider at any size, and the caption stays left of it.
        r.RTPoint.X = S.Width - S.TrackWidth;
        if (S.Division == dvNinePart) r.RBPoint.X = S.Width - S.TrackWidth;
        r.ClRect.Right = S.Width - S.TrackWidth;
    }
    r.ActiveSkinRect = stateRect(S, 1);
    r.DownSkinRect = stateRect(S, 2);
    r.FocusedSkinRect = stateRect(S, 3);
    r.DisabledSkinRect = stateRect(S, 4);
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = ToColor(Text);
    r.ActiveFontColor = ToColor(Text);
    r.DownFontColor = ToColor(AccentDark);
    r.DisabledFontColor = ToColor(TextDisabled);
    r.Morphing = true;
    r.MorphKind = mkDefault;
    r.ShowFocus = false;
    if (S.Glow) addGlow(B, r, S);
}

} // namespace

void AddButtons(TSkinBuilder& B) {
    for (const auto& s : kButtons) addButton(B, s);
}

} // namespace kx::skingen
