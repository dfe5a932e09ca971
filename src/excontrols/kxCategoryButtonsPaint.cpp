// The category-button bar's painting: the visible categories with their
// caption, collapse mark and button grid in the skin's look or the
// built-in one, the buttons in their states, and the panel background
// beyond the last category.
#include <algorithm>

#include "excontrols/kxCategoryButtons.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

// Draws categories from the first visible one onward, carrying the running position in s, and then
// fills what is left. When the bar cannot be laid out, s stays 0 and the whole client area becomes
// background.
void TkxSkinCategoryButtons::Paint() {
    TCanvas* c = Canvas();
    const Integer count = FButtonCategories->Count();
    const Integer i0 = canLayOut() ? GetIndexOfFirstCategory() : -1;
    Integer s = 0;
    if (i0 >= 0 && i0 < count) {
        // Converts a content position to a client one. With FStart 180 and a scroll offset of 200
        // the first category starts at -20; if it is 90 long, the next starts at 70.
        s = FButtonCategories->Items(i0)->FStart - GetScrollOffset();
        const Integer E = vertical() ? ClientHeight() : ClientWidth();
        for (Integer i = i0; i < count; ++i) {
            TkxButtonCategory* category = FButtonCategories->Items(i);
            DrawCategory(category, c, s);
            s += category->FEnd - category->FStart;
            // Categories past the visible end need no drawing, and s is then large enough that no
            // background is filled either.
            if (s > E) break;
        }
    }
    c->Brush()->SetColor(clBtnFace);
    // The remainder lies below the last category on a vertical bar and to its right on a
    // horizontal one. If the categories reach the end there is nothing to fill.
    TRect rest{};
    if (vertical() && s < ClientHeight()) rest = TRect{0, s, ClientWidth(), ClientHeight()};
    else if (!vertical() && s < ClientWidth()) rest = TRect{s, 0, ClientWidth(), ClientHeight()};
    else return;
    TBitmap* picture = nullptr;
    if (const TkxDataSkinCustomControl* panel = panelRecord(&picture))
        buttonbars::FillPanelBackground(c, rest, rest, picture, *panel);
    else
        c->FillRect(rest);
}

namespace {
// The twelve pixels of one chevron with origin (U, V), pointing down for a
// collapsed category and up for an expanded one.
void DrawChevron(TCanvas* C, Integer U, Integer V, bool Down, TColor Color) {
    // Each row lists column offsets from U, and 99 ends it. The rows hold 4, 4, 3 and 1 pixels and
    // narrow to a tip at U + 2.
    static const Integer rows[4][5] = {{-1, 0, 4, 5, 99}, {0, 1, 3, 4, 99}, {1, 2, 3, 99, 99}, {2, 99, 99, 99, 99}};
    for (Integer r = 0; r < 4; ++r) {
        // Pointing up uses the same rows in reverse: the tip, row 3, lands on V instead of V + 3.
        const Integer y = Down ? V + r : V + 3 - r;
        for (Integer k = 0; k < 5 && rows[r][k] != 99; ++k) C->SetPixels(U + rows[r][k], y, Color);
    }
}
} // namespace

void TkxSkinCategoryButtons::drawMark(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& Chevron,
                                      TColor Color) {
    const Integer x = Chevron.Left + 2, y = Chevron.Top + 2;
    if (FButtonOptions.Contains(kxboUsePlusMinus)) {
        Canvas->Pen()->SetColor(Color);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(clWindow);
        // Rectangle leaves out its right and bottom limits, so the box covers x + 2 to x + 10,
        // nine pixels with x + 6 in the middle.
        Canvas->Rectangle(x + 2, y + 2, x + 11, y + 11);
        Canvas->Pen()->SetColor(clWindowText);
        Canvas->MoveTo(x + 4, y + 6);
        // LineTo omits its end point, so the bar runs from x + 4 to x + 8, centred in the box. The
        // upright below is built the same way, turning the minus into a plus.
        Canvas->LineTo(x + 9, y + 6);
        if (Category->Collapsed()) {
            Canvas->MoveTo(x + 6, y + 4);
            Canvas->LineTo(x + 6, y + 9);
        }
        return;
    }
    DrawChevron(Canvas, x + 4, y + 2, Category->Collapsed(), Color);
    // The second chevron sits five pixels lower; each is four rows high, which leaves one empty
    // row between them.
    DrawChevron(Canvas, x + 4, y + 7, Category->Collapsed(), Color);
}

void TkxSkinCategoryButtons::drawCaption(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& R, TFont* Font,
                                         TCanvas* MeasureOn, Integer BottomInset) {
    const bool empty = Category->Items()->Count() == 0;
    const bool verticalCaptions = FButtonOptions.Contains(kxboVerticalCategoryCaptions);
    // On a vertical bar a caption is turned only if the option is set and the category is open
    // with buttons beside it. On a horizontal bar a collapsed or empty category is turned even
    // without the option.
    const bool rotated = vertical() ? verticalCaptions && !Category->Collapsed() && !empty
                                    : verticalCaptions || Category->Collapsed() || empty;
    Canvas->Brush()->SetStyle(bsClear);
    const String& text = Category->Caption();
    if (rotated) {
        const TRect T{R.Left + 3, R.Top + 18, R.Left + 18 + FCollapsedHeight, R.Bottom - BottomInset};
        // Taken before the font is turned, so it is the length the text will cover vertically.
        const Integer tw = Canvas->TextWidth(text);
        // Orientation counts tenths of a degree, so 900 makes the text run upward. It is put back
        // to 0 below because the same font goes on to draw the buttons.
        Font->SetOrientation(900);
        // Upward text starts at its lower end. For T from 18 to 118 and a text of 40, y = 118 - 50
        // + 20 = 88, so it spans 88 to 48, centred on 68. A text of 160 would start at 148 and is
        // held at 118.
        const Integer y = std::min(T.Bottom, T.Bottom - T.Height() / 2 + tw / 2);
        Canvas->TextRect(T, T.Left, y, text);
        Font->SetOrientation(0);
    } else {
        const TRect T{R.Left + 18, R.Top + 3, R.Right - 5, R.Top + 3 + MeasureOn->TextHeight(text)};
        Canvas->TextRect(T, T.Left, T.Top, text);
    }
    Canvas->Brush()->SetStyle(bsSolid);
}

// B and the visibility tests use the bar's client coordinates, while Offset shifts the drawing
// onto the given canvas: zero when painting directly, the negated category origin when painting
// into a bitmap.
void TkxSkinCategoryButtons::drawButtons(TkxButtonCategory* Category, TCanvas* Canvas, const TRect& B, TPoint Offset) {
    const bool full = vertical() && FButtonOptions.Contains(kxboFullSize);
    const Integer w = full ? ClientWidth() - FSideBufferSize - GetScrollSize() - 5 : FButtonWidth;
    Integer x = B.Left, y = B.Top;
    const bool focused = Focused();
    for (Integer i = 0; i < Category->Items()->Count(); ++i) {
        TkxButtonItem* button = Category->Items()->Items(i);
        if (vertical() && y > ClientHeight()) break;
        // Buttons scrolled off above or to the left are not drawn, but x and y still advance past
        // them so that later ones land in the right place.
        if (y + FButtonHeight >= 0 && x + w >= 0) {
            TkxButtonDrawState state;
            if (button == FHotButton) {
                state.Include(kxbdsHot);
                // The down state needs the pointer over the pressed button, so sliding off shows
                // it released while FDownButton is still held.
                if (button == FDownButton) state.Include(kxbdsDown);
            }
            if (button == FSelectedItem) state.Include(kxbdsSelected);
            else if (button == FFocusedItem && focused && !FDownButton) state.Include(kxbdsFocused);
            if (button == FInsertTop) state.Include(kxbdsInsertTop);
            else if (button == FInsertBottom) state.Include(kxbdsInsertBottom);
            else if (button == FInsertRight) state.Include(kxbdsInsertRight);
            else if (button == FInsertLeft) state.Include(kxbdsInsertLeft);
            DrawButton(button, Canvas,
                       TRect{x + Offset.X, y + Offset.Y, x + w + Offset.X, y + FButtonHeight + Offset.Y}, state);
        }
        const Integer before = x;
        x += w;
        // Starts a new row when the next button would not fit. With B from 20 to 125 and w = 50,
        // the first test is 125 < 120 and stays in the row; the second is 125 < 170 and wraps,
        // giving two columns.
        if (B.Right < before + 2 * w) {
            x = B.Left;
            y += FButtonHeight;
        }
    }
}

void TkxSkinCategoryButtons::DrawCategory(TkxButtonCategory* Category, TCanvas* Canvas, Integer StartingPos) {
    if (!canLayOut()) return;
    // The skinned look needs both the panel's record and the category's; if either is missing, the
    // whole category takes the built-in look.
    if (FSD && !FSD->Empty && panelRecord() && FSD.Record<TkxDataSkinCustomControl>(FCategorySkinDataName)) {
        DrawSkinCategory(Category, Canvas, StartingPos);
        return;
    }
    TRect R, B;
    GetCategoryBounds(Category, StartingPos, R, B);
    Canvas->Font()->Assign(Font());
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(R);
    Canvas->Brush()->SetColor(clBtnShadow);
    Canvas->FrameRect(R);
    if (Category->Items()->Count() > 0) drawMark(Category, Canvas, GetChevronBounds(R), clBtnShadow);
    // Saved so that the bold caption style can be undone before the buttons are drawn with the
    // same canvas font.
    const TFontStyles style = Canvas->Font()->Style();
    if (FButtonOptions.Contains(kxboBoldCaptions)) Canvas->Font()->SetStyle(style + fsBold);
    Canvas->Font()->SetColor(clBlack);
    drawCaption(Category, Canvas, R, Canvas->Font(), Canvas, 5);
    Canvas->Font()->SetStyle(style);
    if (Category->Collapsed()) return;
    drawButtons(Category, Canvas, B, Point(0, 0));
}

// Composes the category in a bitmap of its own size and copies it to the canvas in one step.
// Inside the bitmap everything is relative to its corner, so the category's position has to be
// subtracted.
void TkxSkinCategoryButtons::DrawSkinCategory(TkxButtonCategory* Category, TCanvas* Canvas, Integer StartingPos) {
    TRect R, B;
    GetCategoryBounds(Category, StartingPos, R, B);
    auto* rec = FSD.Record<TkxDataSkinCustomControl>(FCategorySkinDataName);
    // Leaves before a bitmap without area would be created; without the record there is no skin to
    // draw.
    if (!rec || R.Width() <= 0 || R.Height() <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(R.Width(), R.Height());
    if (TBitmap* picture = FSD.StoredPicture(rec->PictureIndex)) {
        const TkxNinePartGeometry& skin = *rec;
        CreateSkinImage(skin, skin.Place(rec->SkinRect, R.Width(), R.Height()), &b, picture, rec->SkinRect,
                        R.Width(), R.Height(), true, *rec);
    }
    TCanvas* c = b.Canvas();
    c->Font()->Assign(Font());
    // The label record always supplies the text colour when it exists, but the typeface, style and
    // height only if FUseSkinFont is set.
    if (auto* label = FSD.Record<TkxDataSkinStdLabelControl>("stdlabel")) {
        if (FUseSkinFont) {
            c->Font()->SetName(label->FontName);
            c->Font()->SetStyle(label->FontStyle);
            c->Font()->SetHeight(label->FontHeight);
            ApplyCharSet(c->Font(), FSD, Font());
        }
        c->Font()->SetColor(label->FontColor);
    }
    const TRect local = R.Offset(-R.Left, -R.Top);
    // The mark takes the caption's colour, so the two match in any skin.
    if (Category->Items()->Count() > 0) drawMark(Category, c, GetChevronBounds(local), c->Font()->Color());
    const TFontStyles plain = c->Font()->Style();
    if (FButtonOptions.Contains(kxboBoldCaptions)) c->Font()->SetStyle(Canvas->Font()->Style() + fsBold);
    drawCaption(Category, c, local, c->Font(), Canvas, 3);
    if (FButtonOptions.Contains(kxboBoldCaptions)) c->Font()->SetStyle(Canvas->Font()->Style() - fsBold);
    else c->Font()->SetStyle(plain);
    // B stays in bar coordinates for the visibility tests; the negative offset carries each button
    // into the bitmap.
    if (!Category->Collapsed()) drawButtons(Category, c, B, Point(-R.Left, -R.Top));
    Canvas->Draw(R.Left, R.Top, &b);
}

// Outside the designer an OnDrawButton handler replaces the drawing entirely. Otherwise
// OnBeforeDrawButton runs first, then the skinned or the built-in look is drawn.
void TkxSkinCategoryButtons::DrawButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect, TkxButtonDrawState State) {
    if (OnDrawButton && !Designing()) {
        OnDrawButton(this, Button, Canvas, Rect, State);
    } else {
        if (OnBeforeDrawButton) OnBeforeDrawButton(this, Button, Canvas, Rect, State);
        TRect r = Rect;
        // Shrinking by one pixel on each side leaves a gap of two between neighbours. The handlers
        // still receive the full Rect.
        InflateRect(r, -1, -1);
        if (FSD && !FSD->Empty && FSD.Record<TkxDataSkinButtonControl>("resizebutton")) {
            DrawSkinButton(Button, Canvas, r, State);
            return;
        }
        Canvas->Font()->SetColor(clBtnText);
        TColor fill = clBtnFace, frame = Darker(clBtnFace, 15);
        // The order sets the precedence: a button both hot and selected looks hot, and focus shows
        // only when neither applies.
        if (State.Contains(kxbdsHot)) {
            fill = kxDefHotColor;
            frame = kxDefFrameHotColor;
        } else if (State.Contains(kxbdsSelected)) {
            fill = kxDefDownColor;
            frame = clBtnShadow;
        } else if (State.Contains(kxbdsFocused)) {
            frame = kxDefFrameHotColor;
        }
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(fill);
        Canvas->FillRect(r);
        Canvas->Brush()->SetColor(frame);
        Canvas->FrameRect(r);
        if (State.Contains(kxbdsFocused)) {
            // Focus gets a second frame just inside the first, doubling its thickness.
            InflateRect(r, -1, -1);
            Canvas->FrameRect(r);
        }
        Canvas->Brush()->SetColor(fill);
        InflateRect(r, -2, -2);
        Canvas->Brush()->SetStyle(bsClear);
        if (FButtonOptions.Contains(kxboShowCaptions))
            DrawImageAndText(Canvas, r, 5, 2, blGlyphLeft, Button->Caption(), Button->ImageIndex(), FImages, false,
                             true, false, 0);
        else
            DrawImageAndText(Canvas, r, -1, 0, blGlyphLeft, String(), Button->ImageIndex(), FImages, false, true,
                             false, 0);
        Canvas->Brush()->SetStyle(bsSolid);
        if (OnAfterDrawButton) OnAfterDrawButton(this, Button, Canvas, Rect, State);
    }
    // Leaves the brush in the face colour whichever way the button was drawn, a handler's drawing
    // included; only the skinned path returns earlier.
    Canvas->Brush()->SetColor(clBtnFace);
}

namespace {
// A bar's selected button shows pressed, its hot one lit.
buttonbars::TSkinButtonFace BarFace(const TkxDataSkinButtonControl* Record, TBitmap* Picture,
                                    TkxButtonDrawState State, bool Stretch) {
    return buttonbars::FaceOf(Record, Picture, State.Contains(kxbdsSelected), State.Contains(kxbdsHot), Stretch);
}
} // namespace

void TkxSkinCategoryButtons::DrawSkinButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect,
                                            TkxButtonDrawState State) {
    // A button skin with another name is drawn stretched if its record exists. If it does not, the
    // button falls back to "resizebutton", whose presence DrawButton has already checked.
    if (FButtonsSkinDataName != "resizebutton" && FSD.Record<TkxDataSkinButtonControl>(FButtonsSkinDataName)) {
        DrawStretchSkinButton(Button, Canvas, Rect, State);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinButtonControl>("resizebutton");
    if (!rec) return;
    buttonbars::DrawSkinButtonFace(Canvas, Rect, BarFace(rec, FSD.StoredPicture(rec->PictureIndex), State, false),
                                   Font(), FUseSkinFont, FSD, Button->Caption(),
                                   FButtonOptions.Contains(kxboShowCaptions), Button->ImageIndex(), FImages, false);
}

// Differs from the "resizebutton" path in the record it reads and in asking BarFace for a
// stretched face; the text, font and image are passed on in the same way.
void TkxSkinCategoryButtons::DrawStretchSkinButton(TkxButtonItem* Button, TCanvas* Canvas, TRect Rect,
                                                   TkxButtonDrawState State) {
    auto* rec = FSD.Record<TkxDataSkinButtonControl>(FButtonsSkinDataName);
    if (!rec) return;
    buttonbars::DrawSkinButtonFace(Canvas, Rect, BarFace(rec, FSD.StoredPicture(rec->PictureIndex), State, true),
                                   Font(), FUseSkinFont, FSD, Button->Caption(),
                                   FButtonOptions.Contains(kxboShowCaptions), Button->ImageIndex(), FImages, false);
}

} // namespace kx
