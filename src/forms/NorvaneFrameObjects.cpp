// The value-holding frame objects: each paint builds the object's image in
// a bitmap of its own and puts it on the frame in one copy.
#include "forms/NorvaneFrameObjects.h"

#include <algorithm>
#include <cmath>

#include "forms/Norvane.h"

#include "platform/rtl/Numbers.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Reversed edges count as empty too. Callers use this to tell whether the skin supplies an
// optional picture part at all.
bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }

Integer roundHalfEven(double V) { return static_cast<Integer>(Round(V)); }

// Lo must not lie above Hi, or the answer would depend on which test is met first; callers with
// limits from the skin put them in order beforehand.
Integer clampValue(Integer V, Integer Lo, Integer Hi) { return V < Lo ? Lo : (V > Hi ? Hi : V); }

// The share of a value in its range; a range of nothing puts every value
// at its start.
double fraction(Integer V, Integer Lo, Integer Hi) {
    // Equal limits would divide by zero. In 0 to 200 the value 50 gives 0.25. A reversed range
    // works as well, since both differences change sign: from 200 down to 0, 50 gives -150 / -200
    // = 0.75.
    return Hi == Lo ? 0.0 : double(V - Lo) / double(Hi - Lo);
}

// A value kept inside its range, whichever way round the skin gives it.
Integer inRange(Integer V, Integer Min, Integer Max) { return clampValue(V, std::min(Min, Max), std::max(Min, Max)); }

// Where a value's share F lies along a span of Span pixels from Origin: to
// the right on a horizontal object; upwards from the span's far end on a
// vertical one, whose minimum is at the bottom.
TPoint placeOnSpan(double F, bool Horizontal, TPoint Origin, Integer Span) {
    // On a vertical span of 100 from Y = 20, F = 0.25 gives 20 + 75 = 95, a quarter of the way up
    // from the bottom end at 120.
    if (Horizontal) return {Origin.X + roundHalfEven(F * Span), Origin.Y};
    return {Origin.X, Origin.Y + roundHalfEven((1 - F) * Span)};
}

bool inside(const TBitmap* B, const TRect& R) {
    // Right and Bottom are exclusive, so a part exactly as large as the picture still passes.
    return B && !B->Empty() && !emptyRect(R) && R.Left >= 0 && R.Top >= 0 && R.Right <= B->Width() &&
           R.Bottom <= B->Height();
}

// A W x H part of Source at (SX, SY) into Dst at (DX, DY); nothing for a
// part that leaves the picture.
void copyPart(TBitmap& Dst, Integer DX, Integer DY, Integer W, Integer H, TBitmap* Source, Integer SX, Integer SY) {
    // A part that sticks out is dropped whole, not clipped, and Dst keeps what it had there.
    if (W <= 0 || H <= 0 || !inside(Source, Bounds(SX, SY, W, H))) return;
    BitBlt(Dst.Canvas()->Handle(), DX, DY, W, H, Source->Canvas()->Handle(), SX, SY, SRCCOPY);
}

void newImage(TBitmap& B, Integer W, Integer H) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(W, H);
}

// Part of a W x H image, taken at the same place of From in Source.
void copySamePlace(TBitmap& Dst, const TRect& Part, TBitmap* Source, const TRect& From) {
    // Part is relative to the image, so its offset is added to From's corner. That keeps the
    // filled and the empty picture aligned wherever the fill edge lies.
    copyPart(Dst, Part.Left, Part.Top, RectWidth(Part), RectHeight(Part), Source, From.Left + Part.Left,
             From.Top + Part.Top);
}

// A W x H image cut at its fill edge Pos (kept inside the image): the
// filled part left of it on a horizontal object, below it on a vertical
// one, and the rest.
struct TFillSplit {
    TRect Filled, Rest;
};
TFillSplit splitAtFill(bool Horizontal, const TPoint& Pos, Integer W, Integer H) {
    if (Horizontal) {
        // With W = 100 and Pos.X = 30, Filled covers 0 to 30 and Rest 30 to 100. At either end one
        // of the two has no width, and copyPart skips it.
        const Integer x = clampValue(Pos.X, 0, W);
        return {Rect(0, 0, x, H), Rect(x, 0, W, H)};
    }
    // Y counts downwards while the fill grows from the bottom: with H = 100 and y = 75 the lowest
    // 25 rows are filled.
    const Integer y = clampValue(Pos.Y, 0, H);
    return {Rect(0, y, W, H), Rect(0, 0, W, y)};
}

// Hovering that shows nothing: the pointer's state and the skinner's event.
void hoverQuietly(TkxActiveSkinObject& O, bool In, bool FollowActive) {
    // FollowActive is for objects whose Active flag may mirror the pointer. The switch passes
    // false, because its Active holds the on state and hovering must not overwrite it.
    O.FMouseIn = In;
    if (FollowActive) O.Active = In;
    if (!O.Parent) return;
    if (In) O.Parent->MouseEnterEvent(O.IDName);
    else O.Parent->MouseLeaveEvent(O.IDName);
}

void putImage(TCanvas* Cnvs, TBitmap& B, const TRect& ObjectRect) {
    // The image goes out unscaled at the object's top-left corner; its own size, not ObjectRect's,
    // decides how much of the frame is covered.
    if (Cnvs && !B.Empty()) BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, B.Width(), B.Height(),
                                   B.Canvas()->Handle(), 0, 0, SRCCOPY);
}

} // namespace

// ---- track bar ----

TkxSkinTrackBarObject::TkxSkinTrackBarObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    // The assignment through the look base copies just the settings shared with the skin data.
    // With data of another type the look keeps its defaults.
    if (auto* t = dynamic_cast<TkxDataSkinTrackBar*>(AData)) {
        static_cast<TkxTrackBarObjectLook&>(*this) = *t;
    }
    // The longer axis decides the direction, and a tie counts as vertical: from (10, 50) to (10,
    // 5) the differences are 45 and 0, so the track is vertical.
    TrackKind = std::abs(BeginPoint.Y - EndPoint.Y) >= std::abs(EndPoint.X - BeginPoint.X) ? tkVertical : tkHorizontal;
    // TrackKind and FValue have to be set before CalcButtonPos, which reads both.
    FValue = MinValue;
    FButtonPos = FOldButtonPos = CalcButtonPos();
}

// The minimum lies at BeginPoint: the left end, or the bottom end of a
// vertical track.
TPoint TkxSkinTrackBarObject::CalcButtonPos() const {
    const double f = fraction(FValue, MinValue, MaxValue);
    if (TrackKind == tkHorizontal) return placeOnSpan(f, true, BeginPoint, EndPoint.X - BeginPoint.X);
    // The top end, EndPoint, is the origin here. With a range of 0 to 100, BeginPoint.Y = 110 and
    // EndPoint.Y = 10, the value 25 gives 10 + 75 = 85.
    return placeOnSpan(f, false, {BeginPoint.X, EndPoint.Y}, BeginPoint.Y - EndPoint.Y);
}

// The inverse of CalcButtonPos: on a vertical track from Y = 110 up to 10, the position 85 gives f
// = 1 - 75 / 100 = 0.25, so 25 in a range of 0 to 100. A track without length leaves f at 0 and
// gives MinValue. On a track shorter than the range some values cannot be reached by pointer.
Integer TkxSkinTrackBarObject::CalcValue() const {
    double f = 0;
    if (TrackKind == tkHorizontal) {
        if (EndPoint.X != BeginPoint.X) f = double(FButtonPos.X - BeginPoint.X) / (EndPoint.X - BeginPoint.X);
    } else if (BeginPoint.Y != EndPoint.Y) {
        f = 1 - double(FButtonPos.Y - EndPoint.Y) / (BeginPoint.Y - EndPoint.Y);
    }
    return MinValue + roundHalfEven((MaxValue - MinValue) * f);
}

// Centres the thumb on Pos with whole-number halves: a thumb 9 wide at X = 50 runs from 46 to 55,
// the right edge exclusive.
TRect TkxSkinTrackBarObject::CalcButtonRect(const TPoint& Pos) const {
    const Integer w = RectWidth(ButtonRect), h = RectHeight(ButtonRect);
    const Integer l = Pos.X - w / 2, t = Pos.Y - h / 2;
    return Rect(l, t, l + w, t + h);
}

// Repaint governs the drawing only; the event is raised either way, so SimplySetValue still
// reports its value to the skinner.
void TkxSkinTrackBarObject::changed(bool Repaint) {
    if (Repaint && Parent) Parent->DrawSkinObject(this);
    if (Parent) Parent->TrackBarChangeValueEvent(IDName, FValue);
}

// The value is limited first and the position derived from it, so that the two agree.
void TkxSkinTrackBarObject::store(Integer AValue) {
    FValue = inRange(AValue, MinValue, MaxValue);
    FOldButtonPos = FButtonPos;
    FButtonPos = CalcButtonPos();
}

void TkxSkinTrackBarObject::SimplySetValue(Integer AValue) {
    store(AValue);
    changed(false);
}

void TkxSkinTrackBarObject::SetValue(Integer AValue) {
    if (AValue == FValue) return;
    store(AValue);
    changed(true);
}

// Here the position leads and the value is derived from it, the reverse of store. The thumb thus
// stays where the pointer put it and does not jump to the place of the rounded value. Nothing is
// limited here: P must already lie on the track, which both mouse methods see to. The event
// follows each new position, even one that rounds to the same value.
void TkxSkinTrackBarObject::SetButtonPos(const TPoint& P) {
    if (P == FButtonPos) return;
    FOldButtonPos = FButtonPos;
    FButtonPos = P;
    FValue = CalcValue();
    changed(true);
}

void TkxSkinTrackBarObject::Draw(TCanvas* Cnvs, bool) {
    if (!skinLoaded() || !Cnvs) return;
    const Integer w = RectWidth(SkinRect), h = RectHeight(SkinRect);
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    newImage(b, w, h);
    copyPart(b, 0, 0, w, h, Picture, SkinRect.Left, SkinRect.Top);
    // The filled part: left of the thumb, or below it on a vertical track.
    if (!emptyRect(ActiveSkinRect))
        copySamePlace(b, splitAtFill(TrackKind == tkHorizontal, FButtonPos, w, h).Filled, ActivePicture,
                      ActiveSkinRect);
    // Both thumb pictures come from ActivePicture. The place is reckoned from ButtonRect's size;
    // an active thumb of another size is stretched to it by the transparent copy, but keeps its
    // own size in the opaque one.
    const TRect thumb = MoveActive && !emptyRect(ActiveButtonRect) ? ActiveButtonRect : ButtonRect;
    const TRect at = CalcButtonRect(FButtonPos);
    if (inside(ActivePicture, thumb)) {
        HDC src = ActivePicture->Canvas()->Handle();
        if (ButtonTransparent)
            TransparentBlt(b.Canvas()->Handle(), at.Left, at.Top, RectWidth(at), RectHeight(at), src, thumb.Left,
                           thumb.Top, RectWidth(thumb), RectHeight(thumb), ColorToRGB(ButtonTransparentColor));
        else
            BitBlt(b.Canvas()->Handle(), at.Left, at.Top, RectWidth(thumb), RectHeight(thumb), src, thumb.Left,
                   thumb.Top, SRCCOPY);
    }
    putImage(Cnvs, b, ObjectRect);
}

void TkxSkinTrackBarObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    // Track ends, thumb and stored pointer places are all relative to the object's corner, so the
    // pointer is converted first.
    const TPoint p{X - ObjectRect.Left, Y - ObjectRect.Top};
    // The thumb is tested before the track. A press beside it moves the thumb at most once and
    // starts no drag, as MoveActive stays false.
    if (Button == mbLeft && PtInRect(CalcButtonRect(FButtonPos), p)) {
        MoveActive = true;
        FOldMPoint = p;
        if (!emptyRect(ActiveButtonRect) && Parent) Parent->DrawSkinObject(this);
    } else if (Button == mbLeft && MouseDownChangeValue) {
        // A press beyond an end goes to that end: on a track from X = 5 to 105, a press at 120
        // gives 105. This relies on BeginPoint being the left or the bottom end.
        if (TrackKind == tkHorizontal)
            SetButtonPos({std::min(EndPoint.X, std::max(BeginPoint.X, p.X)), BeginPoint.Y});
        else
            SetButtonPos({BeginPoint.X, std::min(BeginPoint.Y, std::max(EndPoint.Y, p.Y))});
    }
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

// A step that would leave the track is dropped: the thumb stays at the last
// place inside it.
void TkxSkinTrackBarObject::MouseMove(Integer X, Integer Y) {
    const TPoint p{X - ObjectRect.Left, Y - ObjectRect.Top};
    if (MoveActive) {
        if (TrackKind == tkHorizontal) {
            // The thumb moves by the pointer's travel since the last event, not to the pointer, so
            // it does not jump when grabbed off centre: gripped at 52 with the thumb at 50, a move
            // to 60 gives 60 + 50 - 52 = 58.
            const Integer a = p.X + FButtonPos.X - FOldMPoint.X;
            if (BeginPoint.X <= a && a <= EndPoint.X) SetButtonPos({a, FButtonPos.Y});
        } else {
            const Integer a = p.Y + FButtonPos.Y - FOldMPoint.Y;
            if (EndPoint.Y <= a && a <= BeginPoint.Y) SetButtonPos({FButtonPos.X, a});
        }
    }
    // Stored after the step was worked out, because the step needs the previous point.
    FOldMPoint = p;
    TkxActiveSkinObject::MouseMove(X, Y);
}

void TkxSkinTrackBarObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    if (Button == mbLeft && MoveActive) {
        // Draw picks the thumb picture by MoveActive, so the flag is cleared before the repaint.
        // Without an active thumb picture there is nothing to change back.
        MoveActive = false;
        if (!emptyRect(ActiveButtonRect) && Parent) Parent->DrawSkinObject(this);
    }
    TkxActiveSkinObject::MouseUp(X, Y, Button);
}

// ---- switch ----

TkxSkinSwitchObject::TkxSkinSwitchObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {}

// Redraws and raises the event even when Value is the state already held; SimpleSetState does
// neither.
void TkxSkinSwitchObject::SetState(TSwitchState Value) {
    FState = Value;
    Active = Value == swsOn;
    Redraw();
    if (Parent) Parent->SwitchChangeStateEvent(IDName, FState);
}

// A fresh object's morph factor is 0: an "on" set quietly shows its on
// image at the first paint, without a transition.
void TkxSkinSwitchObject::SimpleSetState(TSwitchState Value) {
    FState = Value;
    Active = Value == swsOn;
    if (Value == swsOn) SetMorphKf(1);
}

void TkxSkinSwitchObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    // The state flips on the press, not on the release, and only for the left button.
    if (Button == mbLeft) SetState(FState == swsOff ? swsOn : swsOff);
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

// Hovering changes neither the image nor shows a glow.
void TkxSkinSwitchObject::MouseEnter() { hoverQuietly(*this, true, false); }

void TkxSkinSwitchObject::MouseLeave() { hoverQuietly(*this, false, false); }

// ---- gauge ----

TkxSkinGaugeObject::TkxSkinGaugeObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    if (auto* g = dynamic_cast<TkxDataSkinGauge*>(AData)) {
        static_cast<TkxGaugeObjectLook&>(*this) = *g;
    }
    // The gauge starts empty: at MinValue the fill edge is at 0 on a horizontal gauge and at the
    // full height on a vertical one, and both give an empty Filled part.
    FValue = MinValue;
    FProgressPos = FOldProgressPos = CalcProgressPos();
}

TPoint TkxSkinGaugeObject::CalcProgressPos() const {
    // For a range of 0 to 50, the value 20 is a share of 0.4. A width of 200 puts the edge at X =
    // 80; a height of 200 puts it at Y = 120, leaving the lower 80 rows filled.
    const bool horizontal = Kind == gkHorizontal;
    return placeOnSpan(fraction(FValue, MinValue, MaxValue), horizontal, {0, 0},
                       horizontal ? RectWidth(SkinRect) : RectHeight(SkinRect));
}

void TkxSkinGaugeObject::SimplySetValue(Integer AValue) {
    if (AValue == FValue) return;
    FValue = inRange(AValue, MinValue, MaxValue);
    FOldProgressPos = FProgressPos;
    FProgressPos = CalcProgressPos();
}

// Asks for a paint even when the value is unchanged, since SimplySetValue gives no answer about
// it. No event is raised for a gauge.
void TkxSkinGaugeObject::SetValue(Integer AValue) {
    SimplySetValue(AValue);
    if (Parent) Parent->DrawSkinObject(this);
}

// A full frame paint already shows the empty gauge.
void TkxSkinGaugeObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!skinLoaded() || !Cnvs || (FValue == MinValue && !UpDate)) return;
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    newImage(b, w, h);
    const TFillSplit split = splitAtFill(Kind == gkHorizontal, FProgressPos, w, h);
    // The two parts share an edge but no pixels, so neither copy can cover the other.
    copySamePlace(b, split.Rest, Picture, SkinRect);
    copySamePlace(b, split.Filled, ActivePicture, ActiveSkinRect);
    putImage(Cnvs, b, ObjectRect);
}

void TkxSkinGaugeObject::MouseEnter() { hoverQuietly(*this, true, true); }

void TkxSkinGaugeObject::MouseLeave() { hoverQuietly(*this, false, true); }

// ---- label ----

TkxSkinLabelObject::TkxSkinLabelObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    if (auto* l = dynamic_cast<TkxDataSkinLabel*>(AData)) {
        // The object works on its own copy of the text, so SetTextValue leaves the skin data as it
        // was loaded.
        FTextValue = l->TextValue;
        static_cast<TkxLabelObjectLook&>(*this) = *l;
    }
}

// With AUpDate false the text is only stored and appears at the next paint, whatever causes it.
void TkxSkinLabelObject::SetTextValue(const String& AValue, bool AUpDate) {
    FTextValue = AValue;
    if (AUpDate && Parent) Parent->DrawSkinObject(this);
}

// Without a hover picture and with equal font colours both states look the same, so the mouse
// methods save the redraw.
bool TkxSkinLabelObject::hoverShows() const { return !emptyRect(ActiveSkinRect) || ActiveFontColor != FontColor; }

void TkxSkinLabelObject::MouseEnter() {
    // The flags change before Redraw, because Draw chooses picture and colour by Active.
    FMouseIn = Active = true;
    if (hoverShows()) Redraw();
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TkxSkinLabelObject::MouseLeave() {
    FMouseIn = Active = false;
    if (hoverShows()) Redraw();
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

// Builds one whole state of the label, background and text, in B. Draw needs one such image for a
// still label and two during a morph.
void TkxSkinLabelObject::image(TBitmap& B, TBitmap* Source, const TRect& R, TColor Color) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    newImage(B, w, h);
    if (inside(Source, R)) {
        // The background is stretched to the object's size. COLORONCOLOR drops surplus rows and
        // columns when shrinking, where the default mode would combine their bits and spoil the
        // colours.
        const int old = SetStretchBltMode(B.Canvas()->Handle(), COLORONCOLOR);
        StretchBlt(B.Canvas()->Handle(), 0, 0, w, h, Source->Canvas()->Handle(), R.Left, R.Top, RectWidth(R),
                   RectHeight(R), SRCCOPY);
        SetStretchBltMode(B.Canvas()->Handle(), old);
    }
    TCanvas* c = B.Canvas();
    c->Font()->SetName(FontName);
    c->Font()->SetStyle(FontStyle);
    c->Font()->SetHeight(FontHeight);
    c->Font()->SetColor(Color);
    // Measured only after the font is set, as the size depends on it. With w = 100 and tw = 30 the
    // text starts at 70 when right-justified and at 35 when centred. A text of 120 starts at -20
    // on the right and loses its beginning.
    const Integer tw = c->TextWidth(FTextValue), th = c->TextHeight(FTextValue);
    Integer x = 0;
    if (Alignment == taRightJustify) x = w - tw;
    else if (Alignment == taCenter) x = w / 2 - tw / 2;
    // A clear brush keeps TextOut from filling the box behind the letters and covering the
    // background.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(x, h / 2 - th / 2, FTextValue);
}

void TkxSkinLabelObject::Draw(TCanvas* Cnvs, bool) {
    if (!skinLoaded() || !Cnvs || emptyRect(ObjectRect)) return;
    const bool hot = !emptyRect(ActiveSkinRect);
    TBitmap normal;
    // Both images have ObjectRect's size, so one rectangle serves for both. The normal state is
    // passed first and the hover state second, whichever way the pointer went.
    if (morphRunning()) {
        image(normal, Picture, SkinRect, FontColor);
        TBitmap toward;
        if (hot) image(toward, ActivePicture, ActiveSkinRect, ActiveFontColor);
        else image(toward, Picture, SkinRect, ActiveFontColor);
        const TRect whole = Rect(0, 0, normal.Width(), normal.Height());
        drawMorph(Cnvs, &normal, whole, &toward, whole);
        return;
    }
    if (!Active) image(normal, Picture, SkinRect, FontColor);
    else if (hot) image(normal, ActivePicture, ActiveSkinRect, ActiveFontColor);
    else image(normal, Picture, SkinRect, ActiveFontColor);
    putImage(Cnvs, normal, ObjectRect);
}

// ---- bit label ----

TkxSkinBitLabelObject::TkxSkinBitLabelObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxActiveSkinObject(AParent, AData) {
    if (auto* l = dynamic_cast<TkxDataSkinBitLabel*>(AData)) {
        FTextValue = l->TextValue;
        SymbolWidth = l->SymbolWidth;
        SymbolHeight = l->SymbolHeight;
        // A borrowed pointer: the skin data keeps the table, so it must outlive this object.
        Symbols = l->Symbols.get();
        Transparent = l->Transparent;
        TransparentColor = l->TransparentColor;
    }
}

void TkxSkinBitLabelObject::SetTextValue(const String& AValue, bool AUpDate) {
    FTextValue = AValue;
    if (AUpDate && Parent) Parent->DrawSkinObject(this);
}

void TkxSkinBitLabelObject::Draw(TCanvas* Cnvs, bool) {
    if (!skinLoaded() || !Cnvs) return;
    const Integer w = RectWidth(SkinRect), h = RectHeight(SkinRect);
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    newImage(b, w, h);
    copyPart(b, 0, 0, w, h, Picture, SkinRect.Left, SkinRect.Top);
    if (Symbols && SymbolWidth > 0 && SymbolHeight > 0) {
        for (size_t i = 0; i < FTextValue.size(); ++i) {
            const Integer x = static_cast<Integer>(i) * SymbolWidth;
            if (x >= w) break;
            Integer row = -1, col = -1;
            for (Integer r = 0; r < Symbols->Count() && row < 0; ++r) {
                const size_t c = Symbols->Strings(r).find(FTextValue[i]);
                if (c != String::npos) {
                    row = r;
                    col = static_cast<Integer>(c);
                }
            }
            // A character without a cell leaves its place showing the background.
            if (row < 0) continue;
            // With cells of 8 x 12, row 1 and column 2 lie 16 right of and 12 below the corner of
            // ActiveSkinRect.
            const Integer sx = ActiveSkinRect.Left + col * SymbolWidth, sy = ActiveSkinRect.Top + row * SymbolHeight;
            // The last cell is cut at the image's edge: with w = 50 and cells 8 wide, the seventh
            // character starts at 48 and shows 2 columns.
            const Integer cw = std::min(SymbolWidth, w - x);
            copyPart(b, x, 0, cw, SymbolHeight, ActivePicture, sx, sy);
            if (cw < SymbolWidth) break;
        }
    }
    if (!Transparent) {
        putImage(Cnvs, b, ObjectRect);
        return;
    }
    TBitmap back;
    newImage(back, w, h);
    // SD's picture is laid down first. Pixels of TransparentColor in b then let it show through,
    // whether they belong to the background or to a symbol.
    copyPart(back, 0, 0, w, h, SD->FPicture.get(), SkinRect.Left, SkinRect.Top);
    TransparentBlt(back.Canvas()->Handle(), 0, 0, w, h, b.Canvas()->Handle(), 0, 0, w, h,
                   ColorToRGB(TransparentColor));
    putImage(Cnvs, back, ObjectRect);
}

// ---- frame strips ----

void TkxSkinFrameObject::initStrip(Integer ACountFrames, TFramesPlacement APlacement) {
    // Frame sizes come from whole-number division: a horizontal strip 120 wide with 10 frames
    // gives frames 12 wide, and columns left over at the end belong to no frame. A count of zero
    // or less leaves the sizes alone and avoids the division.
    CountFrames = ACountFrames;
    FramesPlacement = APlacement;
    if (CountFrames <= 0) return;
    if (FramesPlacement == fpHorizontal) {
        FrameW = RectWidth(ActiveSkinRect) / CountFrames;
        FrameH = RectHeight(ActiveSkinRect);
    } else {
        FrameH = RectHeight(ActiveSkinRect) / CountFrames;
        FrameW = RectWidth(ActiveSkinRect);
    }
}

// Frames are numbered from 1, hence N - 1: with frames 12 wide, frame 3 starts 24 right of the
// strip's left edge.
TRect TkxSkinFrameObject::FrameRect(Integer N) const {
    if (FramesPlacement == fpHorizontal) return Bounds(ActiveSkinRect.Left + FrameW * (N - 1), ActiveSkinRect.Top, FrameW, FrameH);
    return Bounds(ActiveSkinRect.Left, ActiveSkinRect.Top + FrameH * (N - 1), FrameW, FrameH);
}

void TkxSkinFrameObject::Draw(TCanvas* Cnvs, bool) {
    // The frame is derived from FValue at each paint, so takeValue need not touch FFrame.
    FFrame = CalcFrame();
    if (!skinLoaded()) return;
    drawPart(Cnvs, ActivePicture, FrameRect(FFrame));
}

void TkxSkinFrameObject::SetFrame(Integer N) {
    if (N <= CountFrames) FFrame = N;
    if (Parent) Parent->DrawSkinObject(this);
}

// A range smaller than the strip gives every value the first frame.
Integer TkxSkinFrameObject::CalcFrame() const {
    if (CountFrames < 2) return 1;
    // One frame shows the minimum, so the range is divided among the others: 0 to 100 with 11
    // frames gives a step of 10, and the value 37 gives 37 / 10 + 1 = frame 4.
    const Integer step = (MaxValue - MinValue) / (CountFrames - 1);
    if (step == 0) return 1;
    return std::abs(FValue - MinValue) / step + 1;
}

bool TkxSkinFrameObject::takeValue(Integer AValue) {
    // A value outside the range is refused, not limited as in the track bar and the gauge. The
    // answer false spares callers the repaint and the notification.
    if (AValue == FValue || AValue < MinValue || AValue > MaxValue) return false;
    FValue = AValue;
    return true;
}

void TkxSkinFrameObject::SimplySetValue(Integer AValue) {
    if (takeValue(AValue)) valueChanged();
}

void TkxSkinFrameObject::SetValue(Integer AValue) {
    if (!takeValue(AValue)) return;
    if (Parent) Parent->DrawSkinObject(this);
    valueChanged();
}

TkxSkinFrameGaugeObject::TkxSkinFrameGaugeObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxSkinFrameObject(AParent, AData) {
    if (auto* g = dynamic_cast<TkxDataSkinFrameGaugeObject*>(AData)) {
        MinValue = g->MinValue;
        MaxValue = g->MaxValue;
        initStrip(g->CountFrames, g->FramesPlacement);
    }
}

void TkxSkinFrameGaugeObject::MouseEnter() { hoverQuietly(*this, true, true); }

void TkxSkinFrameGaugeObject::MouseLeave() { hoverQuietly(*this, false, true); }

TkxSkinFrameRegulatorObject::TkxSkinFrameRegulatorObject(TkxNorvane* AParent, TkxDataSkinObject* AData)
    : TkxSkinFrameObject(AParent, AData) {
    if (auto* g = dynamic_cast<TkxDataSkinFrameRegulatorObject*>(AData)) {
        MinValue = g->MinValue;
        MaxValue = g->MaxValue;
        Kind = g->Kind;
        initStrip(g->CountFrames, g->FramesPlacement);
    }
    // Brings a starting value into the skin's range: with 10 to 50, 0 becomes 10. If the skin's
    // maximum lies below its minimum, the value becomes MinValue.
    FValue = clampValue(FValue, MinValue, std::max(MinValue, MaxValue));
}

void TkxSkinFrameRegulatorObject::valueChanged() {
    if (Parent) Parent->FrameRegulatorChangeValueEvent(IDName, FValue);
}

// Gives the pointer's direction from the object's centre in whole degrees, clockwise from the
// bottom: below is 0, left 90, above 180, right 270. Internally l runs counter-clockwise from the
// right, so a pointer straight to the left has l = 180 and gives 270 - 180 = 90.
Integer TkxSkinFrameRegulatorObject::GetRoundValue(Integer X, Integer Y) const {
    const Integer w = RectWidth(ObjectRect), h = RectHeight(ObjectRect);
    // A pointer dragged outside the object counts as being at its edge, so a drag can go on there.
    X = clampValue(X, 0, w);
    Y = clampValue(Y, 0, h);
    const Integer cx = w / 2, cy = h / 2;
    // At the very centre no direction is pointed at: the angle stays.
    if (X == cx && Y == cy) return CurV;
    const double dx = cx - X, dy = cy - Y, r = std::sqrt(dx * dx + dy * dy);
    Integer base = 0;
    if (X <= cx && Y < cy) base = 90;
    else if (X < cx && Y >= cy) base = 180;
    else if (X >= cx && Y > cy) base = 270;
    // The sine of the angle past base. Taking dy in two quarters and dx in the other two makes it
    // grow counter-clockwise in each.
    const double s = (base == 0 || base == 180 ? std::abs(dy) : std::abs(dx)) / r;
    // This is the arcsine written with atan; at s = 1 the root would be 0 and the division fail,
    // so 90 is given directly.
    const double a = s >= 1 ? 90.0 : std::atan(s / std::sqrt(1 - s * s)) * 180 / M_PI;
    const Integer l = static_cast<Integer>(std::trunc(base + a));
    const Integer result = 270 - l;
    return result < 0 ? result + 360 : result;
}

void TkxSkinFrameRegulatorObject::step(bool Up) {
    // Limited before SetValue, because takeValue refuses a value past the end and the last short
    // step would be lost: from 95 with a step of 10 and a maximum of 100, this gives 100.
    TempValue = clampValue(TempValue + (Up ? FValInc : -FValInc), MinValue, std::max(MinValue, MaxValue));
    SetValue(TempValue);
}

void TkxSkinFrameRegulatorObject::CalcRoundValue() {
    const Integer n = CountFrames == 0 ? 1 : CountFrames;
    // A full turn is shared among the frames: 20 frames and a range of 0 to 100 give a step of 5
    // for each 18 degrees. The lower limit of 1 keeps both steps from becoming zero.
    FPixInc = std::max<Integer>(360 / n, 1);
    FValInc = std::max<Integer>((MaxValue - MinValue) / n, 1);
    bool up = false;
    Integer travel = 0;
    if (std::abs(CurV - OldCurV) > 300) {
        // Across the 0/360 seam: one full step the way the pointer went.
        StartV = CurV;
        // From 355 to 5 the angle falls by 350, yet the pointer went on clockwise, so a smaller
        // new angle means up here.
        up = CurV < OldCurV;
        travel = FPixInc;
    } else {
        up = CurV >= StartV;
        travel = std::abs(CurV - StartV);
    }
    // StartV stays put until a full step has gathered, so slow drags count too: at 18 degrees a
    // step, travels of 7 and 14 do nothing and 21 steps once. A longer travel still gives a single
    // step.
    if (travel < FPixInc) return;
    StartV = CurV;
    step(up);
}

// A strip of one frame steps by its whole frame and its whole range.
void TkxSkinFrameRegulatorObject::CalcValue() {
    // The drag distance is one frame's size, shared among the steps between frames: a frame 60
    // wide, 11 frames and a range of 0 to 100 give a step of 10 for each 6 pixels.
    const Integer d = Kind == rkHorizontal ? FrameW : FrameH;
    const Integer steps = std::max<Integer>(CountFrames - 1, 1);
    FPixInc = std::max<Integer>(d / steps, 1);
    FValInc = std::max<Integer>((MaxValue - MinValue) / steps, 1);
    if (std::abs(CurV - StartV) < FPixInc) return;
    // The old start is kept for the direction, as StartV moves on before step can raise the event.
    const Integer oldStart = StartV;
    StartV = CurV;
    step(CurV >= oldStart);
}

void TkxSkinFrameRegulatorObject::MouseDown(Integer X, Integer Y, TMouseButton Button) {
    FDown = true;
    // The drag counts from the present value, which SetValue may have changed since the last drag.
    TempValue = FValue;
    switch (Kind) {
        // All three angles start equal, so the first move finds neither travel nor a seam
        // crossing.
        case rkRound: StartV = OldCurV = CurV = GetRoundValue(X - ObjectRect.Left, Y - ObjectRect.Top); break;
        case rkHorizontal: StartV = X - ObjectRect.Left; break;
        // The negated Y is below zero inside the object, which does no harm, as only differences
        // are used: moving from 30 to 20 below the top goes from -30 to -20, a travel of 10
        // upwards.
        case rkVertical: StartV = ObjectRect.Top - Y; break;
    }
    TkxActiveSkinObject::MouseDown(X, Y, Button);
}

void TkxSkinFrameRegulatorObject::MouseMove(Integer X, Integer Y) {
    if (FDown) {
        switch (Kind) {
            case rkRound: CurV = GetRoundValue(X - ObjectRect.Left, Y - ObjectRect.Top); break;
            case rkHorizontal: CurV = X - ObjectRect.Left; break;
            // Moving up increases it.
            case rkVertical: CurV = ObjectRect.Top - Y; break;
        }
        if (Kind == rkRound) CalcRoundValue();
        else CalcValue();
        // Set after the calculation, because CalcRoundValue finds the seam by comparing with the
        // previous move's angle.
        OldCurV = CurV;
    }
    TkxActiveSkinObject::MouseMove(X, Y);
}

void TkxSkinFrameRegulatorObject::MouseUp(Integer X, Integer Y, TMouseButton Button) {
    // The value was applied step by step during the drag, so the release only ends it.
    FDown = false;
    TkxActiveSkinObject::MouseUp(X, Y, Button);
}

} // namespace kx
