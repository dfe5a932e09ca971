// Records of the other controls: panels, check and radio boxes, scroll bars,
// gauges, track bars, edits, lists and tabs, labels, bevels and splitters.
#include <algorithm>
#include <type_traits>
#include <vector>

#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

using namespace palette;

constexpr TkxColor kKey = Rgb(0xFF, 0x00, 0xFF);

// Check marks: the boxes of the check and radio boxes, the check list and
// the panel's caption, in each look.
enum TMarkLook {
    mlCheck,
    mlUnCheck,
    mlActiveCheck,
    mlActiveUnCheck,
    mlDisabledCheck,
    mlDisabledUnCheck,
    mlGrayed,
    mlActiveGrayed,
    mlCount
};
constexpr Integer kMark = 13, kMarkPitch = 14;

void drawMarkBox(TkxBitmap& B, const TRect& R, TMarkLook L, bool Radio) {
    const bool on = L == mlCheck || L == mlActiveCheck || L == mlDisabledCheck;
    const bool grayed = L == mlGrayed || L == mlActiveGrayed;
    const bool hot = L == mlActiveCheck || L == mlActiveUnCheck || L == mlActiveGrayed;
    const bool disabled = L == mlDisabledCheck || L == mlDisabledUnCheck;
    TBoxLook look = Field;
    if (disabled)
        look = FieldDisabled;
    else if (on && !Radio)
        look = Solid(hot ? AccentLight : Accent);
    else if (hot)
        look = FieldHot;
    const Integer radius = Radio ? kMark / 2 : 2;
    DrawRoundBox(B, R, radius, look, Face);
    const TkxColor ink = disabled ? TextDisabled : (Radio ? Accent : TextOnAccent);
    if (on) DrawMark(B, R, Radio ? mkDot : mkCheck, ink);
    if (grayed) DrawMark(B, R, mkDash, Accent);
}

template <class R> void setFont(R& Rec) {
    Rec.FontName = "Tahoma";
    Rec.FontHeight = 13;
    Rec.FontColor = ToColor(Text);
}

// ---------------------------------------------------------------------------
// Panels: a face inside a light one-pixel outline.

struct TPanelShape {
    const char* Name;
    TSize Size;
    TBoxLook Look;
    Integer Radius;
};

// A nine-part record of the shape, its picture Extra rows taller for the
// parts the caller paints below the frame.
template <class R> R& addBox(TSkinBuilder& B, const TPanelShape& S, Integer Extra = 0,
                             void (*PaintExtra)(TkxBitmap&, R&) = nullptr) {
    auto p = TSkinBuilder::NewPicture(S.Size.cx, S.Size.cy + Extra, Face);
    DrawRoundBox(*p, Rect(0, 0, S.Size.cx, S.Size.cy), S.Radius, S.Look, Face);
    auto& r = B.AddControl<R>(S.Name);
    if (PaintExtra) PaintExtra(*p, r);
    r.PictureIndex = B.AddPicture(String(S.Name) + ".bmp", *p);
    SetNinePart(r, Rect(0, 0, S.Size.cx, S.Size.cy), S.Radius + 1);
    setFont(r);
    return r;
}

constexpr TSize kPanel{40, 40};
constexpr Integer kBandH = 20;

// The caption of a panel in caption mode lies below the frame, so that the
// frame itself stays plain: the panel lays the band (the caption rectangle
// less its outline, stretched) over the frame only in caption mode. Beside
// the band's foot: the caption's check box, checked and unchecked.
void paintPanelCaption(TkxBitmap& P, TkxDataSkinPanelControl& R) {
    const TRect band = Bounds(0, kPanel.cy, kPanel.cx, kBandH);
    DrawRoundBox(P, band, 0, TBoxLook{AccentPale, AccentPale, AccentLight, 0}, Face);
    const Integer marks = band.Bottom;
    drawMarkBox(P, Bounds(0, marks, kMark, kMark), mlCheck, false);
    drawMarkBox(P, Bounds(kMarkPitch, marks, kMark, kMark), mlUnCheck, false);
    R.CaptionRect = band;
    R.CheckImageRect = Bounds(0, marks, kMark, kMark);
    R.UnCheckImageRect = Bounds(kMarkPitch, marks, kMark, kMark);
}

void addPanels(TSkinBuilder& B) {
    auto& panel = addBox<TkxDataSkinPanelControl>(B, {"panel", kPanel, TBoxLook{Face, Face, BorderLight, 0}, Radius},
                                                  kBandH + kMarkPitch, paintPanelCaption);
    panel.Alignment = taLeftJustify;
    const TPanelShape shapes[] = {
        {"toolpanel", {40, 32}, Bar, 0},
        {"resizetoolpanel", {40, 32}, Bar, 0},
        {"bigtoolpanel", {60, 60}, Bar, 0},
        {"statusbar", {40, 22}, TBoxLook{FaceDark, Face, BorderLight, 0}, 0},
    };
    for (const auto& s : shapes) addBox<TkxDataSkinPanelControl>(B, s).Alignment = taCenter;
    // The status panel is a label: it reads its font from a label record.
    addBox<TkxDataSkinLabelControl>(B, {"statuspanel", {40, 20}, TBoxLook{Face, Face, BorderLight, 0}, Radius});
    // The windowed label's plate, its text inside the rounded outline.
    addBox<TkxDataSkinLabelControl>(B, {"label", {40, 21}, TBoxLook{Window, Window, BorderLight, 0}, 2});

    // The group box: its outline runs through the middle of the caption
    // line, and a plate of the face colour below the frame stands behind the
    // caption, so that the line stops short of the text.
    const TSize size{80, 60};
    constexpr Integer captionH = 16;
    constexpr Integer plateW = 24, plateEnd = 6;
    auto p = TSkinBuilder::NewPicture(size.cx, size.cy + captionH, Face);
    DrawRoundBox(*p, Rect(0, captionH / 2, size.cx, size.cy), Radius, TBoxLook{Face, Face, Border, 0}, Face);
    auto& g = B.AddControl<TkxDataSkinPanelControl>("groupbox");
    g.PictureIndex = B.AddPicture("groupbox.bmp", *p);
    SetNinePart(g, Rect(0, 0, size.cx, size.cy), Radius + 1);
    g.LTPoint = Point(8, captionH);
    g.RTPoint = Point(size.cx - 8, captionH);
    g.ClRect = Rect(Radius + 1, captionH, size.cx - Radius - 1, size.cy - Radius - 1);
    g.CaptionRect = Rect(8, 0, size.cx - 8, captionH);
    g.Alignment = taLeftJustify;
    // The plate: fixed ends of plateEnd, a tiled middle as wide as the text.
    g.FrameRect = Rect(0, size.cy, plateW, size.cy + captionH);
    g.FrameTextRect = Rect(plateEnd, 0, plateW - plateEnd, captionH);
    g.FrameLeftOffset = plateEnd;
    g.FrameRightOffset = plateEnd;
    setFont(g);
}

// ---------------------------------------------------------------------------
// The roll-up panel: a framed panel with a caption band, the band alone
// (rolled vertically), the band on its side (rolled horizontally), and the
// close, roll and restore buttons in their normal, hot and pressed looks.

void addExPanel(TSkinBuilder& B) {
    constexpr Integer w = 80, h = 60, band = 20, btn = 14, pitch = 16, gridX = w + band;
    auto p = TSkinBuilder::NewPicture(gridX + 3 * pitch, h + band, Face);
    const TBoxLook frame{Face, Face, Border, 0}, caption{AccentPale, AccentLight, Border, 0};
    DrawRoundBox(*p, Rect(0, 0, w, h), Radius, frame, Face);
    DrawRoundBox(*p, Rect(0, 0, w, band), Radius, caption, Face);
    DrawRoundBox(*p, Rect(0, h, w, h + band), Radius, caption, Face);
    DrawRoundBoxH(*p, Rect(w, 0, w + band, h), Radius, TBoxLook{AccentPale, AccentLight, Border, 0}, Face);
    // Rows: close, roll up, restore down, roll left, restore right.
    const TMark marks[] = {mkCross, mkArrowUp, mkArrowDown, mkArrowLeft, mkArrowRight};
    const TBoxLook looks[] = {Solid(AccentLight), Hot, Down};
    auto cell = [&](Integer row, Integer col) { return Bounds(gridX + col * pitch, row * pitch, btn, btn); };
    for (Integer row = 0; row < 5; ++row)
        for (Integer col = 0; col < 3; ++col) {
            DrawRoundBox(*p, cell(row, col), 2, looks[col], Face);
            DrawMark(*p, cell(row, col), marks[row], col == 0 ? TextOnAccent : Text);
        }
    auto& r = B.AddControl<TkxDataSkinExPanelControl>("expanel");
    r.PictureIndex = B.AddPicture("expanel.bmp", *p);
    SetNinePart(r, Rect(0, 0, w, h), Radius + 1);
    r.LTPoint = Point(Radius + 1, band);
    r.RTPoint = Point(w - Radius - 1, band);
    r.ClRect = Rect(Radius + 1, band, w - Radius - 1, h - Radius - 1);
    r.CaptionRect = Rect(4, 3, w - 4, band - 3);
    r.RollVSkinRect = Rect(0, h, w, h + band);
    r.RollLeftOffset = r.RollRightOffset = Radius + 1;
    r.RollVCaptionRect = Rect(4, 3, w - 4, band - 3);
    r.RollHSkinRect = Rect(w, 0, w + band, h);
    r.RollTopOffset = r.RollBottomOffset = Radius + 1;
    // Rolled on its side the buttons take the top: the caption keeps the
    // rest of the band's length down to the foot.
    r.RollHCaptionRect = Rect(3, 2, band - 3, h - 1);
    r.CloseButtonRect = cell(0, 0);
    r.CloseButtonActiveRect = cell(0, 1);
    r.CloseButtonDownRect = cell(0, 2);
    r.VRollButtonRect = cell(1, 0);
    r.VRollButtonActiveRect = cell(1, 1);
    r.VRollButtonDownRect = cell(1, 2);
    r.VRestoreButtonRect = cell(2, 0);
    r.VRestoreButtonActiveRect = cell(2, 1);
    r.VRestoreButtonDownRect = cell(2, 2);
    r.HRollButtonRect = cell(3, 0);
    r.HRollButtonActiveRect = cell(3, 1);
    r.HRollButtonDownRect = cell(3, 2);
    r.HRestoreButtonRect = cell(4, 0);
    r.HRestoreButtonActiveRect = cell(4, 1);
    r.HRestoreButtonDownRect = cell(4, 2);
    r.ButtonsTransparent = false;
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = ToColor(Text);
}

// ---------------------------------------------------------------------------
// Check and radio boxes: the control's background in two looks above a row
// of marks (checked, unchecked, hot both, disabled both, grayed, hot grayed).

void addCheckRadio(TSkinBuilder& B, const char* Name, bool Radio) {
    const TSize back{120, 20};
    auto p = TSkinBuilder::NewPicture(back.cx, 2 * back.cy + kMarkPitch, Face);
    for (Integer i = 0; i < mlCount; ++i)
        drawMarkBox(*p, Bounds(i * kMarkPitch, 2 * back.cy, kMark, kMark), static_cast<TMarkLook>(i), Radio);
    auto& r = B.AddControl<TkxDataSkinCheckRadioControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetThreePart(r, Rect(0, 0, back.cx, back.cy), 20, true);
    r.ClRect = Rect(20, 2, back.cx - 4, back.cy - 2);
    r.RTPoint = Point(back.cx - 4, 0);
    r.ActiveSkinRect = Rect(0, back.cy, back.cx, 2 * back.cy);
    r.CheckImageArea = Rect(0, 0, 20, back.cy);
    r.TextArea = Rect(20, 0, back.cx - 2, back.cy);
    auto mark = [&](TMarkLook L) { return Bounds(L * kMarkPitch, 2 * back.cy, kMark, kMark); };
    r.CheckImageRect = mark(mlCheck);
    r.UnCheckImageRect = mark(mlUnCheck);
    r.ActiveCheckImageRect = mark(mlActiveCheck);
    r.ActiveUnCheckImageRect = mark(mlActiveUnCheck);
    r.UnEnabledCheckImageRect = mark(mlDisabledCheck);
    r.UnEnabledUnCheckImageRect = mark(mlDisabledUnCheck);
    r.GrayedCheckImageRect = Radio ? TRect{} : mark(mlGrayed);
    r.ActiveGrayedCheckImageRect = Radio ? TRect{} : mark(mlActiveGrayed);
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = r.ActiveFontColor = r.FrameFontColor = ToColor(Text);
    r.UnEnabledFontColor = ToColor(TextDisabled);
    r.Morphing = true;
}

// ---------------------------------------------------------------------------
// Scroll bars: the bar with both arrows in its ends, then the arrows' hot and
// pressed looks and the thumb's three looks, for either direction.

constexpr Integer kBar = 17, kBarLength = 100, kThumb = 30, kEnd = 20;

// Rectangles along the bar's length (A) and across it (B).
TRect along(bool Vertical, Integer A0, Integer A1, Integer B0, Integer B1) {
    return Vertical ? Rect(B0, A0, B1, A1) : Rect(A0, B0, A1, B1);
}

// Corner is the length of the square a horizontal bar leaves free at its
// right end beside a vertical bar (0 for none); the square belongs to the
// bar's fixed right end.
void addScrollBar(TSkinBuilder& B, const char* Name, bool Vertical, Integer Corner = 0) {
    // Along the length: the bar, then arrow cells (hot and pressed, both ends), then thumb cells.
    const Integer barLength = kBarLength + Corner;
    const Integer cellsStart = barLength, thumbsStart = cellsStart + 4 * kBar;
    const Integer length = thumbsStart + 3 * kThumb;
    auto p = Vertical ? TSkinBuilder::NewPicture(kBar, length, Face)
                      : TSkinBuilder::NewPicture(length, kBar, Face);
    const TRect bar = along(Vertical, 0, barLength, 0, kBar);
    const TRect dec = along(Vertical, 0, kBar, 0, kBar),
                inc = along(Vertical, kBarLength - kBar, kBarLength, 0, kBar);
    const TMark decMark = Vertical ? mkArrowUp : mkArrowLeft, incMark = Vertical ? mkArrowDown : mkArrowRight;
    DrawMark(*p, dec, decMark, Glyph);
    DrawMark(*p, inc, incMark, Glyph);
    if (Corner > 0) p->FillRect(along(Vertical, kBarLength, barLength, 0, kBar), FaceDark);
    auto arrowCell = [&](Integer I) {
        return along(Vertical, cellsStart + I * kBar, cellsStart + (I + 1) * kBar, 0, kBar);
    };
    const TBoxLook arrowLooks[] = {Solid(FaceDark), Solid(AccentPale)};
    for (Integer i = 0; i < 4; ++i) {
        const TRect c = arrowCell(i);
        DrawRoundBox(*p, c, Radius, arrowLooks[i % 2], Face);
        DrawMark(*p, c, i < 2 ? incMark : decMark, i % 2 ? AccentDark : Text);
    }
    const TkxColor thumbs[] = {Rgb(0xC9, 0xCE, 0xD6), Rgb(0xAE, 0xB5, 0xBF), Rgb(0x8F, 0xA3, 0xBD)};
    auto thumbCell = [&](Integer I) {
        return along(Vertical, thumbsStart + I * kThumb, thumbsStart + (I + 1) * kThumb, 0, kBar);
    };
    for (Integer i = 0; i < 3; ++i) {
        const TRect c = thumbCell(i);
        const TRect body = Vertical ? Rect(c.Left + 4, c.Top + 1, c.Right - 4, c.Bottom - 1)
                                    : Rect(c.Left + 1, c.Top + 4, c.Right - 1, c.Bottom - 4);
        DrawRoundBox(*p, body, 4, Solid(thumbs[i]), Face);
    }

    auto& r = B.AddControl<TkxDataSkinScrollBarControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetThreePart(r, bar, kEnd, !Vertical);
    // The right end holds the increase arrow and the corner square.
    if (Vertical)
        r.LBPoint.Y = kBarLength - kEnd;
    else
        r.RTPoint.X = kBarLength - kEnd;
    r.ClRect = along(Vertical, kEnd, kBarLength - kEnd, 0, kBar);
    r.TrackArea = along(Vertical, kBar, kBarLength - kBar, 0, kBar);
    r.DownButtonRect = dec;
    r.UpButtonRect = inc;
    r.ActiveUpButtonRect = arrowCell(0);
    r.DownUpButtonRect = arrowCell(1);
    r.ActiveDownButtonRect = arrowCell(2);
    r.DownDownButtonRect = arrowCell(3);
    r.ThumbRect = thumbCell(0);
    r.ActiveThumbRect = thumbCell(1);
    r.DownThumbRect = thumbCell(2);
    r.ThumbOffset1 = r.ThumbOffset2 = 6;
    r.ThumbStretchEffect = true;
    r.ThumbMinSize = 0;
    r.ThumbMinPageSize = 0;
}

// ---------------------------------------------------------------------------
// Gauges: a sunken track and an accent fill with rounded caps.

void addGauge(TSkinBuilder& B, const char* Name, bool Vertical) {
    constexpr Integer length = 100, thick = 16, fill = 20;
    auto p = Vertical ? TSkinBuilder::NewPicture(thick, length + fill, Face)
                      : TSkinBuilder::NewPicture(length + fill, thick, Face);
    const TRect track = along(Vertical, 0, length, 0, thick);
    const TRect cell = along(Vertical, length, length + fill, 0, thick);
    const TRect body = along(Vertical, length, length + fill, 2, thick - 2);
    if (Vertical) {
        DrawRoundBoxH(*p, track, Radius, Track, Face);
        DrawRoundBoxH(*p, body, 2, GaugeFill, Track.Top);
    } else {
        DrawRoundBox(*p, track, Radius, Track, Face);
        DrawRoundBox(*p, body, 2, GaugeFill, Track.Top);
    }
    p->FillRect(Vertical ? Rect(cell.Left, cell.Top, cell.Left + 2, cell.Bottom)
                         : Rect(cell.Left, cell.Top, cell.Right, cell.Top + 2),
                Track.Top);
    auto& r = B.AddControl<TkxDataSkinGaugeControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetThreePart(r, track, Radius + 1, !Vertical);
    r.ProgressArea = along(Vertical, 1, length - 1, 0, thick);
    r.ProgressRect = cell;
    r.BeginOffset = r.EndOffset = 3;
    r.Vertical = Vertical;
    r.ProgressStretch = true;
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = ToColor(GaugeText);
}

// ---------------------------------------------------------------------------
// Track bars: a thin groove, its filled twin and a round knob on a key colour.

void addTrackBar(TSkinBuilder& B, const char* Name, bool Vertical) {
    constexpr Integer length = 100, thick = 22, knobL = 12, knobT = 18;
    auto p = Vertical ? TSkinBuilder::NewPicture(2 * thick + knobT + knobT, length, Face)
                      : TSkinBuilder::NewPicture(length, 2 * thick + knobT + knobT, Face);
    // Across the bar: normal look, filled look, then the two knob looks.
    auto across = [&](Integer A0, Integer A1, Integer B0, Integer B1) {
        return along(Vertical, A0, A1, B0, B1);
    };
    for (Integer look = 0; look < 2; ++look) {
        const Integer c = look * thick + thick / 2;
        const TRect groove = across(6, length - 6, c - 2, c + 2);
        DrawRoundBox(*p, groove, 2, look ? Progress : Track, Face);
    }
    const Integer knobs = 2 * thick;
    for (Integer i = 0; i < 2; ++i) {
        const TRect cell = Vertical ? Bounds(knobs + i * knobT, 0, knobT, knobL)
                                    : Bounds(0, knobs + i * knobT, knobL, knobT);
        const TRect knob =
            Vertical ? Bounds(cell.Left, cell.Top, knobT, knobL) : Bounds(cell.Left, cell.Top, knobL, knobT);
        DrawRoundBox(*p, knob, knobL / 2 - 1, i ? Down : Normal, Face);
        KeyOutside(*p, knob, knobL / 2 - 1, kKey);
    }
    auto& r = B.AddControl<TkxDataSkinTrackBarControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetThreePart(r, across(0, length, 0, thick), 8, !Vertical);
    r.ActiveSkinRect = across(0, length, thick, 2 * thick);
    r.TrackArea = across(6, length - 6, 0, thick);
    r.ButtonRect = Vertical ? Bounds(knobs, 0, knobT, knobL) : Bounds(0, knobs, knobL, knobT);
    r.ActiveButtonRect =
        Vertical ? Bounds(knobs + knobT, 0, knobT, knobL) : Bounds(0, knobs + knobT, knobL, knobT);
    r.Vertical = Vertical;
    r.ButtonTransparent = true;
    r.ButtonTransparentColor = ToColor(kKey);
}

// ---------------------------------------------------------------------------
// Edits and lists: white fields, the hot look with the accent outline, a
// drop-down button for the combo box, selected items in the accent colour.

constexpr TSize kField{60, 22};

template <class R> void setFieldFont(R& Rec) {
    Rec.FontName = "Tahoma";
    Rec.FontHeight = 13;
    Rec.FontColor = ToColor(Text);
    Rec.ActiveFontColor = ToColor(Text);
}

// Draws the normal and hot field looks side by side, FieldH high; returns
// the picture.
std::unique_ptr<TkxBitmap> fieldPicture(Integer ExtraHeight, Integer FieldH = kField.cy) {
    auto p = TSkinBuilder::NewPicture(2 * kField.cx, FieldH + ExtraHeight, Face);
    DrawRoundBox(*p, Bounds(0, 0, kField.cx, FieldH), Radius, Field, Face);
    DrawRoundBox(*p, Bounds(kField.cx, 0, kField.cx, FieldH), Radius, FieldHot, Face);
    return p;
}

// A field with buttons in its right band: the normal look of each button is
// part of the field's two looks; below them, per button, its hot, pressed and
// disabled looks side by side.
struct TFieldButtons {
    std::vector<TRect> InField; // in skin coordinates
    std::vector<TRect> Hot, Down, Disabled;
    Integer TextRight = 0;
    Integer Picture = -1;
};

TFieldButtons paintButtonField(TSkinBuilder& B, const char* Name, Integer ButtonW,
                               std::initializer_list<TMark> Marks) {
    TFieldButtons f;
    const Integer n = static_cast<Integer>(Marks.size());
    const Integer inner = kField.cy - 2, h = inner / n;
    for (Integer i = 0; i < n; ++i)
        f.InField.push_back(Rect(kField.cx - ButtonW - 1, 1 + i * h, kField.cx - 1,
                                 i == n - 1 ? kField.cy - 1 : 1 + (i + 1) * h));
    f.TextRight = kField.cx - ButtonW - 2;
    auto p = fieldPicture(kField.cy);
    const TBoxLook looks[] = {Field, Hot, Down, FieldDisabled};
    auto drawButton = [&](const TRect& R, Integer Look, TMark M) {
        DrawRoundBox(*p, R, Radius - 1, looks[Look], Window);
        DrawMark(*p, R, M, Look == 3 ? TextDisabled : Glyph);
    };
    Integer i = 0;
    for (TMark m : Marks) {
        for (Integer field = 0; field < 2; ++field) {
            TRect r = f.InField[static_cast<size_t>(i)];
            OffsetRect(r, field * kField.cx, 0);
            drawButton(r, 0, m);
        }
        const TRect& r = f.InField[static_cast<size_t>(i)];
        std::vector<TRect>* cells[] = {&f.Hot, &f.Down, &f.Disabled};
        for (Integer look = 1; look < 4; ++look) {
            const TRect cell = Bounds(((look - 1) * n + i) * ButtonW, kField.cy + r.Top, ButtonW, r.Height());
            drawButton(cell, look, m);
            cells[look - 1]->push_back(cell);
        }
        ++i;
    }
    f.Picture = B.AddPicture(String(Name) + ".bmp", *p);
    return f;
}

// The field's division with its text part ending before the buttons.
template <class R> void setButtonFieldDivision(R& Rec, const TFieldButtons& F) {
    SetNinePart(Rec, Bounds(0, 0, kField.cx, kField.cy), Radius + 1);
    Rec.PictureIndex = F.Picture;
    Rec.RTPoint.X = Rec.RBPoint.X = F.TextRight;
    Rec.ClRect.Right = F.TextRight;
    Rec.ActiveSkinRect = Bounds(kField.cx, 0, kField.cx, kField.cy);
    setFieldFont(Rec);
}

template <class R> void setSingleButton(R& Rec, const TFieldButtons& F) {
    Rec.ButtonRect = F.InField[0];
    Rec.ActiveButtonRect = F.Hot[0];
    Rec.DownButtonRect = F.Down[0];
    Rec.UnEnabledButtonRect = F.Disabled[0];
}

void addButtonFields(TSkinBuilder& B) {
    constexpr Integer btn = 18;
    const TFieldButtons combo = paintButtonField(B, "combobox", btn, {mkArrowDown});
    auto& c = B.AddControl<TkxDataSkinComboBox>("combobox");
    setButtonFieldDivision(c, combo);
    setSingleButton(c, combo);
    // The item's text rectangle is in the text part's own coordinates: all
    // of it, so that the fixed style centres its text where the edit style's
    // inner edit stands.
    c.ItemTextRect = Rect(0, 0, c.ClRect.Width(), c.ClRect.Height());
    // The focused text stands on the field itself (the record has no item
    // picture of its own): in the field's text colour, with the focus
    // rectangle around it to tell the focus.
    c.FocusFontColor = ToColor(Text);
    c.ShowFocus = true;
    c.ListBoxName = "listbox";

    const TFieldButtons edit = paintButtonField(B, "buttonedit", btn, {mkDot});
    auto& e = B.AddControl<TkxDataSkinEditControl>("buttonedit");
    setButtonFieldDivision(e, edit);
    setSingleButton(e, edit);
    e.DisabledFontColor = ToColor(TextDisabled);

    // The spin edit's "up" button raises the value: the upper one.
    const TFieldButtons spin = paintButtonField(B, "spinedit", 14, {mkArrowUp, mkArrowDown});
    auto& s = B.AddControl<TkxDataSkinSpinEditControl>("spinedit");
    setButtonFieldDivision(s, spin);
    s.DisabledFontColor = ToColor(TextDisabled);
    s.UpButtonRect = spin.InField[0];
    s.ActiveUpButtonRect = spin.Hot[0];
    s.DownUpButtonRect = spin.Down[0];
    s.DownButtonRect = spin.InField[1];
    s.ActiveDownButtonRect = spin.Hot[1];
    s.DownDownButtonRect = spin.Down[1];
}

template <class R> R& addField(TSkinBuilder& B, const char* Name) {
    auto p = fieldPicture(0);
    auto& r = B.AddControl<R>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetNinePart(r, Bounds(0, 0, kField.cx, kField.cy), Radius + 1);
    r.ActiveSkinRect = Bounds(kField.cx, 0, kField.cx, kField.cy);
    setFieldFont(r);
    r.DisabledFontColor = ToColor(TextDisabled);
    return r;
}

void addEdits(TSkinBuilder& B) {
    addField<TkxDataSkinEditControl>(B, "edit");
    auto& memo = addField<TkxDataSkinMemoControl>(B, "memo");
    memo.BGColor = memo.ActiveBGColor = ToColor(Window);

    addButtonFields(B);
}

// The caption of a captioned list: a band across the field's top with the
// up, down and check buttons at its right end. Below the list's other parts:
// the buttons' hot row, their pressed row, and a band without buttons that
// covers them when the list hides its buttons.
constexpr Integer kListCaptionH = 20, kCaptionBtn = 14, kCaptionBtnPitch = 16;

template <class R> void paintListCaption(TkxBitmap& P, R& Rec, Integer Below) {
    const TBoxLook band{AccentPale, AccentLight, Border, 0};
    DrawRoundBox(P, Bounds(0, 0, kField.cx, kListCaptionH), Radius, band, Face);
    const Integer bare = Below + 2 * kCaptionBtnPitch;
    DrawRoundBox(P, Bounds(0, bare, kField.cx, kListCaptionH), Radius, band, Face);
    // Button 0 steps up: the rightmost; the check button is the leftmost.
    const TMark marks[] = {mkArrowUp, mkArrowDown, mkCheck};
    const TBoxLook looks[] = {Solid(AccentLight), Hot, Down};
    const Integer top = (kListCaptionH - kCaptionBtn) / 2;
    TRect cells[3][3]; // [button][look]
    for (Integer i = 0; i < 3; ++i) {
        const Integer left = kField.cx - 3 - kCaptionBtn - i * kCaptionBtnPitch;
        cells[i][0] = Bounds(left, top, kCaptionBtn, kCaptionBtn);
        for (Integer look = 1; look < 3; ++look)
            cells[i][look] = Bounds(i * kCaptionBtnPitch, Below + (look - 1) * kCaptionBtnPitch, kCaptionBtn,
                                    kCaptionBtn);
        for (Integer look = 0; look < 3; ++look) {
            DrawRoundBox(P, cells[i][look], 2, looks[look], Face);
            DrawMark(P, cells[i][look], marks[i], look == 0 ? TextOnAccent : Text);
        }
    }
    Rec.UpButtonRect = cells[0][0];
    Rec.ActiveUpButtonRect = cells[0][1];
    Rec.DownUpButtonRect = cells[0][2];
    Rec.DownButtonRect = cells[1][0];
    Rec.ActiveDownButtonRect = cells[1][1];
    Rec.DownDownButtonRect = cells[1][2];
    Rec.CheckButtonRect = cells[2][0];
    Rec.ActiveCheckButtonRect = cells[2][1];
    Rec.DownCheckButtonRect = cells[2][2];
    Rec.ButtonsArea = Rect(cells[2][0].Left, top, cells[0][0].Right, top + kCaptionBtn);
    Rec.DisabledButtonsRect = Rec.ButtonsArea;
    OffsetRect(Rec.DisabledButtonsRect, 0, bare);
    // The band stretches between the rounded left end and the buttons,
    // which follow the right edge.
    const Integer stretchRight = cells[2][0].Left - 2;
    Rec.LTPoint = Point(Radius + 1, kListCaptionH);
    Rec.RTPoint = Point(stretchRight, kListCaptionH);
    Rec.ClRect.Top = kListCaptionH;
    Rec.CaptionRect = Rect(4, 2, stretchRight, kListCaptionH - 2);
    Rec.CaptionFontName = "Tahoma";
    Rec.CaptionFontHeight = 13;
    Rec.CaptionFontColor = ToColor(Text);
}

// The list box and the check list box: the field, then an idle, a focused
// and a selected item, and for the check list its two marks; a captioned
// list has its caption above the field.
template <class R> R& addList(TSkinBuilder& B, const char* Name, bool Caption = false) {
    constexpr Integer itemH = 18;
    const Integer frameH = kField.cy + (Caption ? kListCaptionH : 0);
    const Integer captionParts = Caption ? 2 * kCaptionBtnPitch + kListCaptionH : 0;
    auto p = fieldPicture(3 * itemH + kMarkPitch + captionParts, frameH);
    const TBoxLook items[] = {Solid(Window), Solid(AccentPale), Solid(Accent)};
    for (Integer i = 0; i < 3; ++i)
        DrawRoundBox(*p, Bounds(0, frameH + i * itemH, kField.cx, itemH), 2, items[i], Window);
    const Integer marks = frameH + 3 * itemH;
    drawMarkBox(*p, Bounds(0, marks, kMark, kMark), mlCheck, false);
    drawMarkBox(*p, Bounds(kMarkPitch, marks, kMark, kMark), mlUnCheck, false);
    auto& r = B.AddControl<R>(Name);
    SetNinePart(r, Bounds(0, 0, kField.cx, frameH), Radius + 1);
    if (Caption) paintListCaption(*p, r, marks + kMarkPitch);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    r.SItemRect = Bounds(0, frameH, kField.cx, itemH);
    r.ActiveItemRect = Bounds(0, frameH + 2 * itemH, kField.cx, itemH);
    r.FocusItemRect = Bounds(0, frameH + itemH, kField.cx, itemH);
    r.ItemLeftOffset = r.ItemRightOffset = 3;
    r.ItemTextRect = Rect(4, 1, kField.cx - 4, itemH - 1);
    setFieldFont(r);
    r.ActiveFontColor = ToColor(TextOnAccent);
    r.FocusFontColor = ToColor(Text);
    if constexpr (std::is_same_v<R, TkxDataSkinCheckListBox>) {
        r.CheckImageRect = Bounds(0, marks, kMark, kMark);
        r.UnCheckImageRect = Bounds(kMarkPitch, marks, kMark, kMark);
        r.ItemCheckRect = Rect(3, 2, 3 + kMark, 2 + kMark);
        r.ItemTextRect.Left = kMark + 8;
    }
    return r;
}

// Tabs: a page with a light outline under a row of tabs; the selected tab
// joins the page, a hot tab takes the accent's pale tint. A strip of the
// face with the page's outline at its foot is the background a row of tabs
// stands on (the MDI tabs bar tiles it).
void addTabs(TSkinBuilder& B) {
    constexpr Integer tabW = 40, tabH = 22, pageW = 60, pageH = 40, bgW = 8;
    auto p = TSkinBuilder::NewPicture(pageW + 4 * tabW + bgW, std::max(pageH, tabH), Face);
    const TRect bg = Bounds(pageW + 4 * tabW, 0, bgW, tabH);
    p->FillRect(Rect(bg.Left, bg.Bottom - 1, bg.Right, bg.Bottom), Border);
    DrawRoundBox(*p, Rect(0, 0, pageW, pageH), Radius, TBoxLook{Window, Window, Border, 0}, Face);
    const TBoxLook tabs[] = {TBoxLook{Face, FaceDark, Border, 0}, TBoxLook{Window, Window, Border, 0},
                             TBoxLook{Window, Window, Accent, 0},
                             TBoxLook{Rgb(0xF4, 0xF8, 0xFE), AccentPale, AccentLight, 0}};
    for (Integer i = 0; i < 4; ++i) {
        const TRect t = Bounds(pageW + i * tabW, 0, tabW, tabH);
        // The tab's lower corners stay square: it stands on the page.
        DrawRoundBox(*p, Rect(t.Left, t.Top, t.Right, t.Bottom + Radius + 1), Radius, tabs[i], Face);
        const bool joinsPage = i == 1 || i == 2;
        p->FillRect(joinsPage ? Rect(t.Left + 1, t.Bottom - 1, t.Right - 1, t.Bottom)
                              : Rect(t.Left, t.Bottom - 1, t.Right, t.Bottom),
                    joinsPage ? Window : Border);
    }
    auto& r = B.AddControl<TkxDataSkinTabControl>("tab");
    r.PictureIndex = B.AddPicture("tab.bmp", *p);
    const Integer e = Radius + 1;
    SetNinePart(r, Rect(0, 0, pageW, pageH), e);
    r.TabRect = Bounds(pageW, 0, tabW, tabH);
    r.ActiveTabRect = Bounds(pageW + tabW, 0, tabW, tabH);
    r.FocusTabRect = Bounds(pageW + 2 * tabW, 0, tabW, tabH);
    r.MouseInTabRect = Bounds(pageW + 3 * tabW, 0, tabW, tabH);
    r.TabsBGRect = bg;
    r.TabLeftOffset = r.TabRightOffset = e;
    r.TabStretchEffect = true;
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = ToColor(Glyph);
    r.ActiveFontColor = r.FocusFontColor = r.MouseInFontColor = ToColor(Text);
}

// The scroll box: a window-coloured plate in a thin outline, its client
// part tiled behind the scrolled children.
void addScrollBox(TSkinBuilder& B) {
    constexpr TSize size{40, 40};
    constexpr Integer radius = 2;
    auto p = TSkinBuilder::NewPicture(size.cx, size.cy, Face);
    DrawRoundBox(*p, Rect(0, 0, size.cx, size.cy), radius, TBoxLook{Window, Window, Border, 0}, Face);
    auto& r = B.AddControl<TkxDataSkinScrollBoxControl>("scrollbox");
    r.PictureIndex = B.AddPicture("scrollbox.bmp", *p);
    SetNinePart(r, Rect(0, 0, size.cx, size.cy), radius + 1);
}

// ---------------------------------------------------------------------------
// Records without pictures of their own.

template <class R> void addView(TSkinBuilder& B, const char* Name) {
    auto& v = B.AddControl<R>(Name);
    v.FontColor = ToColor(Text);
    v.BGColor = ToColor(Window);
}

void addPlainRecords(TSkinBuilder& B) {
    auto& stdLabel = B.AddControl<TkxDataSkinStdLabelControl>("stdlabel");
    stdLabel.FontColor = ToColor(Text);
    stdLabel.ActiveFontColor = ToColor(Accent);
    auto& bevel = B.AddControl<TkxDataSkinBevel>("bevel");
    bevel.LightColor = ToColor(Window);
    bevel.DarkColor = ToColor(Border);
    addView<TkxDataSkinTreeView>(B, "treeview");
    addView<TkxDataSkinListView>(B, "listview");
    addView<TkxDataSkinRichEdit>(B, "richedit");
}

// Splitters: a face with a dotted grip, stretched along their length.
void addSplitter(TSkinBuilder& B, const char* Name, bool Vertical) {
    constexpr Integer length = 40, thick = 6;
    auto p = Vertical ? TSkinBuilder::NewPicture(thick, length, Face)
                      : TSkinBuilder::NewPicture(length, thick, Face);
    for (Integer i = 0; i < 5; ++i) {
        const Integer a = length / 2 - 8 + 4 * i;
        p->FillRect(along(Vertical, a, a + 2, 2, 4), Border);
    }
    auto& r = B.AddControl<TkxDataSkinSplitterControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    SetThreePart(r, along(Vertical, 0, length, 0, thick), 2, !Vertical);
    r.ClRect = along(Vertical, 2, length - 2, 0, thick);
    r.GripperRect = along(Vertical, length / 2 - 8, length / 2 + 10, 0, thick);
}

// The up-down pair at its own size, one to one: the pair, then its hot
// buttons, then its pressed ones, side by side.
void addUpDown(TSkinBuilder& B, const char* Name, bool Vertical) {
    const Integer w = Vertical ? kBar : 2 * kBar, h = Vertical ? 2 * kBar : kBar;
    auto p = TSkinBuilder::NewPicture(3 * w, h, Face);
    // Button 0 raises the value: the upper one, or the right one across.
    const TRect up = Vertical ? Rect(0, 0, w, h / 2) : Rect(w / 2, 0, w, h);
    const TRect down = Vertical ? Rect(0, h / 2, w, h) : Rect(0, 0, w / 2, h);
    const TMark upMark = Vertical ? mkArrowUp : mkArrowRight, downMark = Vertical ? mkArrowDown : mkArrowLeft;
    const TBoxLook looks[] = {Solid(Face), Solid(FaceDark), Solid(AccentPale)};
    auto moved = [w](TRect R, Integer I) {
        OffsetRect(R, I * w, 0);
        return R;
    };
    for (Integer i = 0; i < 3; ++i) {
        DrawRoundBox(*p, moved(up, i), Radius, looks[i], Face);
        DrawRoundBox(*p, moved(down, i), Radius, looks[i], Face);
        DrawMark(*p, moved(up, i), upMark, i == 2 ? AccentDark : Glyph);
        DrawMark(*p, moved(down, i), downMark, i == 2 ? AccentDark : Glyph);
    }
    auto& r = B.AddControl<TkxDataSkinUpDownControl>(Name);
    r.PictureIndex = B.AddPicture(String(Name) + ".bmp", *p);
    r.SkinRect = Rect(0, 0, w, h);
    r.UpButtonRect = up;
    r.DownButtonRect = down;
    r.ActiveUpButtonRect = moved(up, 1);
    r.ActiveDownButtonRect = moved(down, 1);
    r.DownUpButtonRect = moved(up, 2);
    r.DownDownButtonRect = moved(down, 2);
}

} // namespace

void AddControls(TSkinBuilder& B) {
    addPanels(B);
    addExPanel(B);
    addCheckRadio(B, "checkbox", false);
    addCheckRadio(B, "radiobox", true);
    addScrollBar(B, "hscrollbar", false);
    addScrollBar(B, "vscrollbar", true);
    addScrollBar(B, "bothhscrollbar", false, kBar);
    addGauge(B, "gauge", false);
    addGauge(B, "vgauge", true);
    addTrackBar(B, "htrackbar", false);
    addTrackBar(B, "trackbar", true);
    addEdits(B);
    addList<TkxDataSkinListBox>(B, "listbox");
    addList<TkxDataSkinCheckListBox>(B, "checklistbox");
    addList<TkxDataSkinListBox>(B, "captionlistbox", true);
    addList<TkxDataSkinCheckListBox>(B, "captionchecklistbox", true);
    addTabs(B);
    addScrollBox(B);
    addPlainRecords(B);
    // The splitter's names say which way it divides: "vsplitter" stands between columns.
    addSplitter(B, "vsplitter", true);
    addSplitter(B, "hsplitter", false);
    addUpDown(B, "hupdown", false);
    addUpDown(B, "vupdown", true);
    AddBars(B);
}

} // namespace kx::skingen
