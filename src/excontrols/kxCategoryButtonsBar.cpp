// The category-button bar itself: construction, properties, the text
// metrics, the layout of the categories along the flow, hit tests, the
// gutter-step scrolling with its scroll bar, and the border.
#include <algorithm>

#include "controls/SkinCtrlsInternal.h"
#include "excontrols/kxCategoryButtons.h"
#include "platform/classes/Properties.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// The table binds each published name to a getter and setter or to an event member. OnDrawButton
// is bound as the bare member, so only SetOnDrawButton adds the repaint that goes with a new
// handler.
KX_PUBLISHED(TkxSkinCategoryButtons,
    Prop("UsesSkinFont", &TkxSkinCategoryButtons::UsesSkinFont, &TkxSkinCategoryButtons::SetUsesSkinFont),
    Prop("ShowBoder", &TkxSkinCategoryButtons::ShowBoder, &TkxSkinCategoryButtons::SetShowBorder),
    Prop("ButtonsSkinDataName", &TkxSkinCategoryButtons::ButtonsSkinDataName,
         &TkxSkinCategoryButtons::SetButtonsSkinDataName),
    Prop("CategorySkinDataName", &TkxSkinCategoryButtons::CategorySkinDataName,
         &TkxSkinCategoryButtons::SetCategorySkinDataName),
    Prop("ButtonFlow", &TkxSkinCategoryButtons::ButtonFlow, &TkxSkinCategoryButtons::SetButtonFlow),
    Prop("ButtonHeight", &TkxSkinCategoryButtons::ButtonHeight, &TkxSkinCategoryButtons::SetButtonHeight)
        .Default(24),
    Prop("ButtonWidth", &TkxSkinCategoryButtons::ButtonWidth, &TkxSkinCategoryButtons::SetButtonWidth).Default(24),
    Prop("ButtonOptions", &TkxSkinCategoryButtons::ButtonOptions, &TkxSkinCategoryButtons::SetCatButtonOptions)
        .Default(TkxCatButtonOptions{kxboShowCaptions, kxboVerticalCategoryCaptions}),
    Prop("Images", &TkxSkinCategoryButtons::Images, &TkxSkinCategoryButtons::SetImages),
    Prop("Categories", &TkxSkinCategoryButtons::Categories, &TkxSkinCategoryButtons::SetButtonCategories),
    Prop("HotButtonColor", &TkxSkinCategoryButtons::HotButtonColor, &TkxSkinCategoryButtons::SetHotButtonColor)
        .Default(TColor(0xEFD3C6)),
    Prop("RegularButtonColor", &TkxSkinCategoryButtons::RegularButtonColor,
         &TkxSkinCategoryButtons::SetRegularButtonColor),
    Prop("SelectedButtonColor", &TkxSkinCategoryButtons::SelectedButtonColor,
         &TkxSkinCategoryButtons::SetSelectedButtonColor),
    Prop("SkinData", &TkxSkinCategoryButtons::SkinData, &TkxSkinCategoryButtons::SetSkinData),
    Event("OnAfterDrawButton", &TkxSkinCategoryButtons::OnAfterDrawButton),
    Event("OnBeforeDrawButton", &TkxSkinCategoryButtons::OnBeforeDrawButton),
    Event("OnDrawButton", &TkxSkinCategoryButtons::OnDrawButton),
    Event("OnButtonClicked", &TkxSkinCategoryButtons::OnButtonClicked),
    Event("OnHotButton", &TkxSkinCategoryButtons::OnHotButton),
    Event("OnSelectedItemChange", &TkxSkinCategoryButtons::OnSelectedItemChange),
    Event("OnCategoryCollapase", &TkxSkinCategoryButtons::OnCategoryCollapase),
    Event("OnClick", &TkxSkinCategoryButtons::OnClick),
    Event("OnMouseLeave", &TkxSkinCategoryButtons::OnMouseLeave),
    Event("OnCopyButton", &TkxSkinCategoryButtons::OnCopyButton),
    Event("OnGetHint", &TkxSkinCategoryButtons::OnGetHint),
    Event("OnReorderButton", &TkxSkinCategoryButtons::OnReorderButton),
    Event("OnReorderCategory", &TkxSkinCategoryButtons::OnReorderCategory));

KX_REGISTER_CLASSES(TkxSkinCategoryButtons)

KX_BEGIN_MESSAGE_MAP(TkxSkinCategoryButtons)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(CM_HINTSHOW, CMHintShow)
KX_MESSAGE(CN_KEYDOWN, CNKeyDown)
KX_END_MESSAGE_MAP

TkxSkinCategoryButtons::TkxSkinCategoryButtons(TComponent* AOwner) : TkxButtonBarControl(AOwner) {
    Font()->SetName("Tahoma");
    FButtonCategories = std::make_unique<TkxButtonCategories>(this);
    InstallCopyDragCursor();
}

TkxSkinCategoryButtons::~TkxSkinCategoryButtons() {
    // The pointer is cleared as well as deleted because GetScrollSize and Resize take a non-null
    // bar as one that occupies client space.
    delete FSkinScrollBar;
    FSkinScrollBar = nullptr;
    FMouseTimer.reset();
    FDragImageList.reset();
    // Nothing the categories tell while they go reaches a bar half gone.
    FIgnoreUpdate = true;
    // The pointer is already null while the categories are being destroyed, which is why
    // Notification and Resize test it before walking the list.
    FButtonCategories.reset();
    FImageChangeLink.reset();
}

void TkxSkinCategoryButtons::CreateHandle() {
    TkxSkinControl::CreateHandle();
    // The metrics have to come first: CalcBufferSizes needs the handle, and Resize gives up while
    // FGutterSize is still zero.
    CalcBufferSizes();
    Resize();
}

// Guards the divisions by FButtonHeight, FButtonWidth and FGutterSize in the layout and hit tests.
// A full-size bar with vertical flow stretches its buttons across the bar and never divides by
// their width, so it alone may have a width of zero.
bool TkxSkinCategoryButtons::canLayOut() const {
    if (FButtonHeight <= 0 || FGutterSize == 0) return false;
    return FButtonWidth > 0 || (FButtonOptions.Contains(kxboFullSize) && vertical());
}

void TkxSkinCategoryButtons::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HandleAllocated() && (FButtonWidth > 0 || FButtonOptions.Contains(kxboFullSize)) && FButtonHeight > 0) {
        Resize();
        AdjustScrollBar();
    }
}

void TkxSkinCategoryButtons::ChangeSkinData() {
    FSD.Name.clear();
    TkxSkinControl::ChangeSkinData();
    if (FSkinScrollBar) FSkinScrollBar->SetSkinData(SkinData());
    if (FShowBorder && HandleAllocated()) RecreateWnd();
    Resize();
    if (FSkinScrollBar) AdjustScrollBar();
}

// When an action is removed, every item still pointing at it is detached, so no button keeps a
// pointer to a destroyed object. Other operations need nothing beyond the inherited handling.
void TkxSkinCategoryButtons::Notification(TComponent* AComponent, TOperation Operation) {
    TkxButtonBarControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (!FButtonCategories) return;
    for (Integer c = 0; c < FButtonCategories->Count(); ++c) {
        TkxButtonCollection* items = FButtonCategories->Items(c)->Items();
        for (Integer i = 0; i < items->Count(); ++i)
            if (items->Items(i)->GetAction() == AComponent) items->Items(i)->SetAction(nullptr);
    }
}

// From another bar only the categories, the button size and the options are taken over; flow,
// colours, images and events of this bar stay as they are. Sources of other classes go to the
// inherited Assign.
void TkxSkinCategoryButtons::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TkxSkinCategoryButtons*>(Source);
    if (!source) {
        TkxSkinControl::Assign(Source);
        return;
    }
    FButtonCategories->Assign(source->Categories());
    SetButtonHeight(source->ButtonHeight());
    SetButtonWidth(source->ButtonWidth());
    SetCatButtonOptions(source->ButtonOptions());
}

// Drops every reference the bar holds to a button that is going away. The pointer is only
// compared, never followed, so the button may already be partly destroyed.
void TkxSkinCategoryButtons::ButtonFreed(TkxButtonItem* Button) {
    for (TkxButtonItem** held : {&FDownButton, &FDragButton, &FHotButton, &FInsertLeft, &FInsertTop, &FInsertRight,
                                 &FInsertBottom, &FFocusedItem})
        if (*held == Button) *held = nullptr;
    // The selection tells that it went away.
    if (FSelectedItem == Button) {
        // Cleared before the notification, so that a handler asking for the selected item cannot
        // get the button being freed.
        FSelectedItem = nullptr;
        DoSelectedItemChanged(nullptr);
    }
}

void TkxSkinCategoryButtons::CategoryFreed(TkxButtonCategory* Category) {
    if (FDragCategory == Category) FDragCategory = nullptr;
}

// ---- properties ----

void TkxSkinCategoryButtons::SetShowBorder(bool Value) {
    if (FShowBorder == Value) return;
    FShowBorder = Value;
    // Recreating the window comes before the two calls below because both read the client size of
    // the window as it then stands.
    if (HandleAllocated()) RecreateWnd();
    AdjustScrollBar();
    Resize();
}

void TkxSkinCategoryButtons::SetButtonFlow(TkxCatButtonFlow Value) {
    if (FButtonFlow == Value) return;
    FButtonFlow = Value;
    // The side buffer depends on the flow as well as on the caption direction, so it is measured
    // again before any layout uses it.
    CalcBufferSizes();
    // The old position counts steps along the other axis and means nothing after the turn.
    FSCROLLBARPOS = 0;
    if (FSkinScrollBar) {
        ShowSkinScrollBar(false);
    } else {
        Resize();
        Invalidate();
    }
}

void TkxSkinCategoryButtons::SetButtonHeight(Integer Value) {
    if (FButtonHeight == Value) return;
    FButtonHeight = Value;
    Resize();
    UpdateAllButtons();
}

void TkxSkinCategoryButtons::SetButtonWidth(Integer Value) {
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    Resize();
    UpdateAllButtons();
}

void TkxSkinCategoryButtons::SetCatButtonOptions(TkxCatButtonOptions Value) {
    if (FButtonOptions == Value) return;
    FButtonOptions = Value;
    // The caption direction decides between the gutter and the narrow margin as side buffer, and
    // Resize counts the buttons per line from that.
    CalcBufferSizes();
    Resize();
    UpdateAllButtons();
}

// The contents are copied into the collection the bar owns; the bar does not take over the passed
// object.
void TkxSkinCategoryButtons::SetButtonCategories(TkxButtonCategories* Value) { FButtonCategories->Assign(Value); }

void TkxSkinCategoryButtons::SetHotButtonColor(TColor Value) {
    if (FHotButtonColor == Value) return;
    FHotButtonColor = Value;
    Invalidate();
}

void TkxSkinCategoryButtons::SetRegularButtonColor(TColor Value) {
    if (FRegularButtonColor == Value) return;
    FRegularButtonColor = Value;
    Invalidate();
}

void TkxSkinCategoryButtons::SetSelectedButtonColor(TColor Value) {
    if (FSelectedButtonColor == Value) return;
    FSelectedButtonColor = Value;
    Invalidate();
}

void TkxSkinCategoryButtons::SetOnDrawButton(const TkxCatButtonDrawEvent& Value) {
    OnDrawButton = Value;
    Invalidate();
}

// ---- metrics and layout ----

void TkxSkinCategoryButtons::CalcBufferSizes() {
    if (!HandleAllocated()) return;
    TCanvas* c = Canvas();
    auto* label = FSD && !FSD->Empty ? FSD.Record<TkxDataSkinStdLabelControl>("stdlabel") : nullptr;
    // The control's own font is the base; the skin's label font replaces name, style, height and
    // colour only when a skin is loaded and FUseSkinFont is set. This must precede TextHeight,
    // which measures with the canvas font.
    c->Font()->Assign(Font());
    if (label && FUseSkinFont) {
        c->Font()->SetName(label->FontName);
        c->Font()->SetStyle(label->FontStyle);
        c->Font()->SetHeight(label->FontHeight);
        c->Font()->SetColor(label->FontColor);
        ApplyCharSet(c->Font(), FSD, Font());
    }
    FCollapsedHeight = c->TextHeight("Wg");
    FGutterSize = FCollapsedHeight + 5;
    const bool verticalCaptions = FButtonOptions.Contains(kxboVerticalCategoryCaptions);
    // The buffer lies across the flow. It needs a full gutter only when the captions stand there:
    // vertical captions with vertical flow, or horizontal captions with horizontal flow. Otherwise
    // a margin of 8 is enough.
    FSideBufferSize = (verticalCaptions && vertical()) || (!verticalCaptions && !vertical()) ? FGutterSize : 8;
}

// Example: a client width of 200, a bar of 19, a side buffer of 18 and buttons 24 wide leave 162
// pixels, so 6 fit. The result is at least 1, even when the bar is narrower than one button,
// because callers divide by it.
Integer TkxSkinCategoryButtons::CalcButtonsPerRow() const {
    if (FButtonOptions.Contains(kxboFullSize)) return 1;
    if (FButtonWidth <= 0) return 1;
    const Integer n = (ClientWidth() - GetScrollSize() - FSideBufferSize - 1) / FButtonWidth;
    return n <= 0 ? 1 : n;
}

Integer TkxSkinCategoryButtons::CalcButtonsPerCol() const {
    if (FButtonHeight <= 0) return 1;
    const Integer n = (ClientHeight() - FSideBufferSize - GetScrollSize() - 1) / FButtonHeight;
    return n <= 0 ? 1 : n;
}

namespace {
// Rounds up, so a partly filled row counts as a whole one: 7 buttons in rows of 3 give 3 rows. A
// divisor of zero or less yields 0.
Integer CeilDiv(Integer A, Integer B) { return B <= 0 ? 0 : (A + B - 1) / B; }
} // namespace

// Example: 7 buttons, 3 per row and 24 high, take 3 * 24 + 15 = 87 pixels, and 105 with a gutter
// of 18 for a horizontal caption. A collapsed or empty category keeps just the text height plus
// 15. The 15 must match GetCategoryBounds, which puts 8 before the buttons and so leaves 7 after
// them.
Integer TkxSkinCategoryButtons::CalcCategoryHeight(const TkxButtonCategory* Category, Integer ButtonsPerRow) const {
    const Integer c = Category->Items()->Count();
    if (Category->Collapsed() || c == 0) return FCollapsedHeight + 15;
    Integer h = CeilDiv(c, ButtonsPerRow) * FButtonHeight + 15;
    if (!FButtonOptions.Contains(kxboVerticalCategoryCaptions)) h += FGutterSize;
    return h;
}

Integer TkxSkinCategoryButtons::CalcCategoryWidth(const TkxButtonCategory* Category, Integer ButtonsPerCol) const {
    const Integer c = Category->Items()->Count();
    if (Category->Collapsed() || c == 0) return FCollapsedHeight + 15;
    Integer w = CeilDiv(c, ButtonsPerCol) * FButtonWidth + 15;
    if (FButtonOptions.Contains(kxboVerticalCategoryCaptions)) w += FGutterSize;
    return w;
}

// Computes both rectangles from a start along the flow. The result is in the coordinates of
// StartingPos: FStart alone gives content coordinates, FStart less the scroll offset gives client
// coordinates. ButtonBounds stays empty for a collapsed category and has no extent along the flow
// for one without buttons.
void TkxSkinCategoryButtons::GetCategoryBounds(const TkxButtonCategory* Category, Integer StartingPos,
                                               TRect& CategoryBounds, TRect& ButtonBounds) const {
    const Integer P = StartingPos;
    const Integer c = Category->Items()->Count();
    const bool verticalCaptions = FButtonOptions.Contains(kxboVerticalCategoryCaptions);
    ButtonBounds = TRect{};
    if (vertical()) {
        const Integer W = ClientWidth() - GetScrollSize();
        const Integer n = CalcButtonsPerRow();
        CategoryBounds = TRect{0, P, W, P + CalcCategoryHeight(Category, n)};
        if (Category->Collapsed()) return;
        ButtonBounds.Top = P + 8;
        if (verticalCaptions) {
            ButtonBounds.Left = FGutterSize;
        } else {
            ButtonBounds.Left = 8;
            ButtonBounds.Top = P + 8 + FGutterSize;
        }
        // Across the flow the area runs to the edge of the client space, so it can end in a strip
        // too narrow for a button. GetButtonAt has to reject hits there.
        ButtonBounds.Right = W - 1;
        ButtonBounds.Bottom = ButtonBounds.Top + CeilDiv(c, n) * FButtonHeight;
    } else {
        const Integer H = ClientHeight() - GetScrollSize();
        const Integer n = CalcButtonsPerCol();
        CategoryBounds = TRect{P, 0, P + CalcCategoryWidth(Category, n), H};
        if (Category->Collapsed()) return;
        ButtonBounds.Left = P + 8;
        if (!verticalCaptions) {
            ButtonBounds.Top = FGutterSize;
        } else {
            ButtonBounds.Top = 8;
            ButtonBounds.Left = P + 8 + FGutterSize;
        }
        ButtonBounds.Bottom = H - 1;
        // Here the number of buttons per column fixes how many columns are needed. The width is an
        // exact multiple of FButtonWidth, from which rowLength, GetButtonRect and GetButtonAt
        // recover the column count.
        ButtonBounds.Right = ButtonBounds.Left + CeilDiv(c, n) * FButtonWidth;
    }
}

// The thickness of the bar across the flow, which the layout keeps free, and 0 without a bar.
Integer TkxSkinCategoryButtons::GetScrollSize() const {
    if (!FSkinScrollBar) return 0;
    return vertical() ? FSkinScrollBar->Width() : FSkinScrollBar->Height();
}

TRect TkxSkinCategoryButtons::GetCategoryRect(const TkxButtonCategory* Category) const {
    TRect r, b;
    GetCategoryBounds(Category, Category->FStart - GetScrollOffset(), r, b);
    return r;
}

// With horizontal flow the length differs by category, as it follows from the button count: 5
// buttons at 3 per column make 2 columns, hence rows of 2. The minimum of 1 covers collapsed and
// empty categories, whose button area has no width.
Integer TkxSkinCategoryButtons::rowLength(const TkxButtonCategory* Category) const {
    if (vertical()) return CalcButtonsPerRow();
    TRect r, b;
    GetCategoryBounds(Category, 0, r, b);
    return FButtonWidth > 0 ? std::max(1, b.Width() / FButtonWidth) : 1;
}

// Returns client coordinates, which may lie outside the visible part. Buttons are numbered row by
// row in both flows: with 6 per row, index 8 is row 1, column 2. A button in a collapsed category
// answers with the rectangle of the category, and one that cannot be laid out with an empty
// rectangle.
TRect TkxSkinCategoryButtons::GetButtonRect(const TkxButtonItem* Button) const {
    TkxButtonCategory* category = Button ? Button->GetCategory() : nullptr;
    if (!category || !canLayOut()) return TRect{};
    TRect r, B;
    GetCategoryBounds(category, category->FStart - GetScrollOffset(), r, B);
    if (category->Collapsed()) return r;
    const Integer n = vertical() ? CalcButtonsPerRow() : std::max(1, B.Width() / FButtonWidth);
    const Integer i = Button->Index();
    TRect result;
    result.Top = (i / n) * FButtonHeight + B.Top;
    if (vertical() && FButtonOptions.Contains(kxboFullSize)) {
        result.Left = B.Left;
        result.Right = B.Right - 5;
    } else {
        result.Left = (i % n) * FButtonWidth + B.Left;
        result.Right = result.Left + FButtonWidth;
    }
    result.Bottom = result.Top + FButtonHeight;
    return result;
}

Integer TkxSkinCategoryButtons::GetIndexOfFirstCategory() const {
    const Integer offset = GetScrollOffset();
    for (Integer i = 0; i < FButtonCategories->Count(); ++i)
        if (FButtonCategories->Items(i)->FEnd >= offset) return i;
    return -1;
}

TkxButtonCategory* TkxSkinCategoryButtons::GetCategoryAt(Integer X, Integer Y) const {
    if (X < 0 || X >= Width() || Y < 0 || Y >= Height()) return nullptr;
    // FStart and FEnd are content coordinates, so the scroll offset is added along the flow. FEnd
    // itself belongs to the next category: if the first ends at 87, position 86 is still in it and
    // 87 is not. The search relies on the ascending order Resize gives.
    const Integer along = (vertical() ? Y : X) + GetScrollOffset();
    for (Integer i = 0; i < FButtonCategories->Count(); ++i)
        if (FButtonCategories->Items(i)->FEnd - 1 >= along) return FButtonCategories->Items(i);
    return nullptr;
}

TkxButtonItem* TkxSkinCategoryButtons::GetButtonAt(Integer X, Integer Y, TkxButtonCategory* Category) const {
    if (!canLayOut()) return nullptr;
    if (!Category) Category = GetCategoryAt(X, Y);
    if (!Category || Category->Collapsed()) return nullptr;
    // The shift comes after the category lookup because GetCategoryAt adds the offset itself. From
    // here on the point is in content coordinates, matching the bounds computed from the bare
    // FStart.
    if (vertical()) Y += GetScrollOffset();
    else X += GetScrollOffset();
    TRect r, B;
    GetCategoryBounds(Category, Category->FStart, r, B);
    if (X < B.Left || X > B.Right || Y < B.Top || Y > B.Bottom) return nullptr;
    const Integer row = (Y - B.Top) / FButtonHeight;
    Integer col = 0;
    if (!(vertical() && FButtonOptions.Contains(kxboFullSize))) {
        col = (X - B.Left) / FButtonWidth;
        // Rejects the strip that is too narrow for another column. With Left 18, Right 180 and
        // width 24, X = 165 gives column 6, which would end at 186. Without the test it would
        // count as the first button of the next row.
        if ((col + 1) * FButtonWidth + B.Left > B.Right) return nullptr;
    }
    const Integer n = vertical() ? CalcButtonsPerRow() : std::max(1, B.Width() / FButtonWidth);
    const Integer k = row * n + col;
    // The bounds tests include the far edges, and the last row may be partly filled, so the index
    // can run past the end; such hits find no button.
    return k < Category->Items()->Count() ? Category->Items()->Items(k) : nullptr;
}

void TkxSkinCategoryButtons::UpdateButton(TkxButtonItem* Button) {
    if (!Button || !HandleAllocated()) return;
    const TRect r = GetButtonRect(Button);
    InvalidateRect(WindowHandle(), &r, false);
}

void TkxSkinCategoryButtons::UpdateAllButtons() { Invalidate(); }

// Lays the categories end to end in content pixels, then derives the scroll range in gutter steps.
// The hit tests and rectangles read the FStart and FEnd stored here, so any change in size,
// options or content has to pass through this method before they are used.
void TkxSkinCategoryButtons::Resize() {
    TkxSkinControl::Resize();
    if (!HandleAllocated() || !canLayOut() || !FButtonCategories) return;
    Integer s = 0;
    const Integer n = vertical() ? CalcButtonsPerRow() : CalcButtonsPerCol();
    for (Integer i = 0; i < FButtonCategories->Count(); ++i) {
        TkxButtonCategory* c = FButtonCategories->Items(i);
        c->FStart = s;
        s += vertical() ? CalcCategoryHeight(c, n) : CalcCategoryWidth(c, n);
        c->FEnd = s;
    }
    const Integer T = s;
    const Integer E = vertical() ? ClientHeight() : ClientWidth();
    // Everything fits, so the position returns to 0; otherwise the content would stay shifted with
    // no bar to bring it back.
    if (E >= T) {
        FSCROLLBARPOS = 0;
        FScrollBarMax = 0;
        if (FSkinScrollBar) ShowSkinScrollBar(false);
        return;
    }
    const Integer M = T / FGutterSize;
    const Integer page = std::min(E / FGutterSize, M);
    FPageAmount = page;
    // The extra step makes up for both divisions rounding down. With T = 500, E = 200 and a gutter
    // of 18, M is 27 and page 11, so the maximum is 17; 17 * 18 = 306 covers the 300 hidden
    // pixels, where 16 steps would give only 288.
    FScrollBarMax = M - page + 1;
    if (FSCROLLBARPOS > FScrollBarMax) FSCROLLBARPOS = FScrollBarMax;
    if (!FSkinScrollBar) {
        // The sums above were made without room for the bar, and its thickness can reduce the
        // buttons per line, so the range is not set from them.
        ShowSkinScrollBar(true);
        return;
    }
    FSkinScrollBar->SetRange(0, M, FSCROLLBARPOS, page);
}

// ---- scrolling ----

void TkxSkinCategoryButtons::SetScrollPos(Integer Value) {
    if (FSCROLLBARPOS == Value) return;
    FSCROLLBARPOS = Value;
    // During a batch update only the position is stored. It is not limited here; Resize cuts it to
    // the maximum or resets it when everything fits.
    if (FButtonCategories->UpdateCount() > 0) return;
    Resize();
    Invalidate();
}

void TkxSkinCategoryButtons::ScrollPosChanged(TScrollCode ScrollCode, Integer ScrollPos) {
    const Integer q = scrolledPos(ScrollCode, FSCROLLBARPOS, ScrollPos);
    if (q != FSCROLLBARPOS) {
        FSCROLLBARPOS = q;
        showScrollPos(q);
    }
    // Runs even when the position did not move, so the range and the bar are brought in line with
    // the current content.
    Resize();
}

void TkxSkinCategoryButtons::ScrollIntoView(TkxButtonItem* Button) {
    TkxButtonCategory* category = Button ? Button->GetCategory() : nullptr;
    if (!category || !canLayOut()) return;
    if (category->Collapsed()) ScrollIntoView(category);
    else ScrollRectIntoView(GetButtonRect(Button));
}

void TkxSkinCategoryButtons::ScrollIntoView(TkxButtonCategory* Category) {
    if (!Category || !canLayOut()) return;
    ScrollRectIntoView(GetCategoryRect(Category));
}

// Takes client coordinates and moves by whole gutter steps, rounded up so that the edge aimed at
// really comes into view. Nothing happens when the rectangle already lies inside.
void TkxSkinCategoryButtons::ScrollRectIntoView(const TRect& R) {
    if (FGutterSize <= 0) return;
    const Integer a = vertical() ? R.Top : R.Left;
    const Integer b = vertical() ? R.Bottom : R.Right;
    const Integer E = vertical() ? ClientHeight() : ClientWidth();
    auto steps = [this](Integer d) { return CeilDiv(d, FGutterSize); };
    if (a < 0) {
        // Limited to the current position so that the result never falls below 0. With a gutter of
        // 18, a start at -20 needs 2 steps and ends up at 16.
        const Integer k = std::min(steps(-a), FSCROLLBARPOS);
        ScrollPosChanged(scPosition, FSCROLLBARPOS - k);
    } else if (a > E) {
        // A rectangle longer than the view is brought up by its start, a shorter one by its end.
        // With E = 200, a rectangle from 210 to 234 needs 2 steps of 18 and lands at 174 to 198.
        const Integer k = b - a > E ? steps(a) : steps(b - E);
        ScrollPosChanged(scPosition, std::min(FScrollBarMax, FSCROLLBARPOS + k));
    } else if (b > E) {
        ScrollPosChanged(scPosition, std::min(FScrollBarMax, FSCROLLBARPOS + steps(b - E)));
    }
}

void TkxSkinCategoryButtons::AdjustScrollBar() {
    TkxSkinScrollBar* b = FSkinScrollBar;
    if (!b) return;
    const TScrollBarKind kind = vertical() ? sbVertical : sbHorizontal;
    // The skin name changes together with the kind, since each direction has its own skin entry;
    // an unchanged direction leaves both alone.
    if (b->Kind() != kind) {
        b->SetKind(kind);
        b->SetSkinDataName(vertical() ? "vscrollbar" : "hscrollbar");
    }
    if (vertical()) {
        b->SetDefaultWidth(19);
        b->SetDefaultHeight(0);
        // The bar lies against the far edge over the full client length and keeps its own
        // thickness, the same value GetScrollSize takes off the layout.
        b->SetBounds(ClientWidth() - b->Width(), 0, b->Width(), ClientHeight());
    } else {
        b->SetDefaultHeight(19);
        b->SetDefaultWidth(0);
        b->SetBounds(0, ClientHeight() - b->Height(), ClientWidth(), b->Height());
    }
    if (!b->Visible()) b->SetVisible(true);
}

// ---- border and non-client messages ----

const TkxDataSkinCustomControl* TkxSkinCategoryButtons::panelRecord(TBitmap** Picture) const {
    if (!FSD || FSD->Empty) return nullptr;
    auto* r = FSD.Record<TkxDataSkinCustomControl>("panel");
    if (r && Picture) *Picture = FSD.StoredPicture(r->PictureIndex);
    return r;
}

void TkxSkinCategoryButtons::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCategoryButtons>(Message);
    CalcBufferSizes();
    Invalidate();
}

} // namespace kx
