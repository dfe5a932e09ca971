// The category-button bar and the user: hot tracking and the mouse's
// leaving, presses, clicks and collapsing, the keys, the wheel, the
// selection, hints, and dragging buttons and categories inside the bar
// with insertion marks and the blocking auto-scroll near its edges.
#include <algorithm>
#include <cstdlib>

#include "excontrols/kxCategoryButtons.h"
#include "platform/controls/DragDrop.h"
#include "platform/controls/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Icons.h"
#include "platform/rtl/Scope.h"

namespace kx {

namespace {
// The copy drag's cursor, drawn in code: a black-edged white arrow with its
// hot spot at the top-left corner and a small plus box below its tail, 32 x
// 32 monochrome (the AND half above the XOR half).
HCURSOR MakeCopyDragCursor() {
    constexpr int kW = 32, kH = 32, kStride = kW / 8;
    // 32 / 8 gives 4 bytes a row, so the two 32-row halves take 256 bytes. With the AND half all
    // ones and the XOR half all zeros, every pixel starts transparent; put() then makes single
    // pixels opaque.
    std::vector<uint8_t> bits(size_t(kStride * kH * 2), 0);
    std::fill(bits.begin(), bits.begin() + kStride * kH, uint8_t(0xFF));
    // Clears the pixel's AND bit, then lets the XOR bit choose white (1) or black (0). Bits run
    // from the high end: for x = 10, y = 3 the mask is 0x80 >> 2 = 0x20, in byte 3 * 4 + 1 = 13 of
    // the AND half and byte 35 * 4 + 1 = 141 of the XOR half.
    auto put = [&](int x, int y, bool white) {
        if (x < 0 || x >= kW || y < 0 || y >= kH) return;
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        bits[size_t(y * kStride + x / 8)] &= uint8_t(~bit);
        uint8_t& xorByte = bits[size_t((kH + y) * kStride + x / 8)];
        if (white) xorByte |= bit;
        else xorByte &= uint8_t(~bit);
    };
    // The arrow: rows 0 .. 15, each one pixel wider, edged in black.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x <= y && x < 11; ++x) put(x, y, !(x == 0 || x == y || x == 10 || y == 15));
    // The plus box at (12, 17), 9 x 9.
    for (int y = 17; y < 26; ++y)
        for (int x = 12; x < 21; ++x) {
            const bool edge = y == 17 || y == 25 || x == 12 || x == 20;
            // The arms are five pixels long and cross at (16, 21), the centre of the box, leaving
            // a white ring between the plus and the black edge.
            const bool plus = (y == 21 && x >= 14 && x <= 18) || (x == 16 && y >= 19 && y <= 23);
            put(x, y, !(edge || plus));
        }
    HBITMAP mask = CreateBitmap(kW, kH * 2, 1, 1, bits.data());
    // FALSE asks for a cursor rather than an icon, which makes the 0, 0 hot spot count. A null
    // colour bitmap tells Windows that the mask holds both halves, hence its double height.
    ICONINFO info{FALSE, 0, 0, mask, nullptr};
    HCURSOR cursor = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmap, so the mask still belongs to this function and has to
    // be deleted here.
    DeleteObject(mask);
    return cursor;
}
} // namespace

// Registers the cursor under crKxCatDragCopy, the number DragOver selects for a copy. Once the
// entry differs from the default cursor, further calls leave it alone and create no second cursor.
void InstallCopyDragCursor() {
    // An unknown number gives the default cursor: the entry is still free.
    if (Screen()->Cursors(crKxCatDragCopy) == Screen()->Cursors(crDefault))
        Screen()->SetCursors(crKxCatDragCopy, MakeCopyDragCursor());
}

// ---- selection ----

void TkxSkinCategoryButtons::SetSelectedItem(TkxButtonItem* Value) {
    // Choosing the selected button again does nothing: no scrolling, no repaint and no
    // OnSelectedItemChange. Callers that want a click as well raise it themselves through
    // DoItemClicked.
    if (Value == FSelectedItem) return;
    // A collapsed category draws none of its buttons, so there the whole category rectangle is
    // invalidated instead of the button's own.
    auto repaint = [this](TkxButtonItem* b) {
        if (!b) return;
        TkxButtonCategory* c = b->GetCategory();
        if (c && c->Collapsed() && HandleAllocated()) {
            const TRect r = GetCategoryRect(c);
            InvalidateRect(WindowHandle(), &r, false);
        } else {
            UpdateButton(b);
        }
    };
    // The old focused button may be neither the old nor the new selection, so it gets its own
    // repaint to lose its focus frame.
    if (Value != FFocusedItem) UpdateButton(FFocusedItem);
    repaint(FSelectedItem);
    if (Value) ScrollIntoView(Value);
    FSelectedItem = Value;
    // Clearing the selection keeps FFocusedItem, and CNKeyDown falls back to it, so the keyboard
    // continues from the last place.
    if (Value) FFocusedItem = Value;
    repaint(FSelectedItem);
    // Raised last, when both fields hold their new values, so a handler that reads the bar sees
    // the finished change.
    DoSelectedItemChanged(FSelectedItem);
}

// Moves the focus mark alone: the selection stays, nothing scrolls and no event is raised. The
// whole bar is invalidated, which covers both the old and the new button.
void TkxSkinCategoryButtons::SetFocusedItem(TkxButtonItem* Value) {
    if (FFocusedItem == Value) return;
    FFocusedItem = Value;
    Invalidate();
}

void TkxSkinCategoryButtons::DoSelectedItemChanged(TkxButtonItem* Button) {
    if (OnSelectedItemChange) OnSelectedItemChange(this, Button);
}

// A button's own OnClick takes the place of the bar's OnButtonClicked; the two are not both raised
// for one click. The sender passed to either is the bar, not the button.
void TkxSkinCategoryButtons::DoItemClicked(TkxButtonItem* Button) {
    if (!Button) return;
    if (Button->OnClick) Button->OnClick(this);
    else if (OnButtonClicked) OnButtonClicked(this, Button);
}

// Passes the current FHotButton, so callers must set the field first. A handler gets null when the
// mouse has left the buttons.
void TkxSkinCategoryButtons::DoHotButton() {
    if (OnHotButton) OnHotButton(this, FHotButton);
}

void TkxSkinCategoryButtons::DoMouseLeave() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TkxSkinCategoryButtons::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCategoryButtons>(Message);
    // drawButtons adds the focused state only while the bar has the focus, so gaining or losing it
    // changes how this button looks.
    UpdateButton(FFocusedItem);
}

void TkxSkinCategoryButtons::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCategoryButtons>(Message);
    UpdateButton(FFocusedItem);
}

// ---- mouse ----

void TkxSkinCategoryButtons::clearHot(bool Notify) {
    if (!FHotButton) return;
    TkxButtonItem* old = FHotButton;
    // The field is emptied before the repaint and the event, so both already see a bar without a
    // hot button.
    FHotButton = nullptr;
    UpdateButton(old);
    if (Notify) DoHotButton();
}

// Records what was pressed without acting on it. MouseUp turns the record into a click or a
// collapse, while MouseMove turns it into a drag once the pointer has gone far enough.
void TkxSkinCategoryButtons::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FDragStarted = false;
    TkxButtonCategory* category = GetCategoryAt(X, Y);
    FDownButton = GetButtonAt(X, Y, category);
    if (!Focused() && CanFocus() && HandleAllocated()) kx::SetFocus(WindowHandle());
    if (FDownButton) {
        // Remembered even when reordering is off; MouseMove checks GetAllowReorder before it
        // starts a drag. A category, by contrast, is recorded only if reordering is allowed.
        FDragButton = FDownButton;
        FDragStartPos = Point(X, Y);
        UpdateButton(FDownButton);
    } else if (category && GetAllowReorder()) {
        FDragCategory = category;
        FDragStartPos = Point(X, Y);
    }
}

void TkxSkinCategoryButtons::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseMove(Shift, X, Y);
    const Integer threshold = Mouse()->DragThreshold();
    // Movement along either axis is enough. With a threshold of 5, going from (40, 40) to (42, 45)
    // starts the drag because the vertical distance reaches 5.
    if (GetAllowReorder() && (FDragButton || FDragCategory) && !FDragStarted &&
        (std::abs(FDragStartPos.X - X) >= threshold || std::abs(FDragStartPos.Y - Y) >= threshold)) {
        FDragStartPos = Point(X, Y);
        // Once the press has become a drag, the button must neither be drawn as pressed nor count
        // as clicked on release.
        FDownButton = nullptr;
        if (FHotButton) withDragImageHidden([this] { clearHot(true); });
        // Set before DoBeginDrag, so that further mouse moves do not start a second drag and
        // MouseUp does not treat the release as a click.
        FDragStarted = true;
        DoBeginDrag(true, -1);
        return;
    }
    TkxButtonItem* hot = GetButtonAt(X, Y);
    // Repaints and OnHotButton happen only when the button under the pointer changes, not on each
    // mouse move. Moving off the buttons gives a null hot button and is reported too.
    if (hot != FHotButton) {
        TkxButtonItem* old = FHotButton;
        FHotButton = hot;
        UpdateButton(old);
        UpdateButton(hot);
        DoHotButton();
    }
    trackMouseLeave();
}

void TkxSkinCategoryButtons::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft && !FDragStarted) {
        // The pressed button is kept in a local because the fields are emptied before any event
        // runs; a handler then finds no press still pending.
        TkxButtonItem* b = FDownButton;
        FDownButton = nullptr;
        FDragButton = nullptr;
        FDragCategory = nullptr;
        UpdateButton(b);
        TkxButtonCategory* category = GetCategoryAt(X, Y);
        // A click needs press and release on the same button. Pressing one and letting go
        // elsewhere selects nothing, though the release may still toggle the category found there.
        if (b && b == GetButtonAt(X, Y, category)) {
            SetSelectedItem(b);
            // The click goes to FSelectedItem rather than b, so if an OnSelectedItemChange handler
            // picks another button, that one receives it. A second click on the selected button
            // raises no change but still clicks.
            DoItemClicked(FSelectedItem);
        } else if (category && category->Items()->Count() > 0) {
            // Reached by a release on a category outside the pressed button. An empty category has
            // nothing to fold and is left as it is. Resize follows because the lengths have
            // changed.
            category->SetCollapsed(!category->Collapsed());
            Resize();
        }
        if (OnClick) OnClick(this);
    }
    FDragStarted = false;
}

void TkxSkinCategoryButtons::wheelTurned(TShiftState Shift, bool Down) {
    // Shift walks the selection through the buttons instead.
    if (!Shift.Contains(ssShift)) return;
    // Without a selection GetNextButton returns null and the wheel has no effect; at either end of
    // the bar the selection stays where it is.
    if (TkxButtonItem* next = GetNextButton(FSelectedItem, Down)) SetSelectedItem(next);
}

// Returns the neighbour within the same category, or null at its ends. Drag code uses null in the
// forward direction to mean "append to the category".
TkxButtonItem* TkxSkinCategoryButtons::GetNextButtonInGroup(TkxButtonItem* Button, bool Forward) const {
    if (!Button || !Button->GetCategory()) return nullptr;
    TkxButtonCollection* items = Button->GetCategory()->Items();
    const Integer i = Button->Index() + (Forward ? 1 : -1);
    return i >= 0 && i < items->Count() ? items->Items(i) : nullptr;
}

// Crosses into the next category when the current one is used up: forward enters at its first
// button, backward at its last. Collapsed and empty categories are skipped and there is no
// wrapping, unlike nextWithButtons, which does accept collapsed ones.
TkxButtonItem* TkxSkinCategoryButtons::GetNextButton(TkxButtonItem* Button, bool Forward) const {
    if (!Button) return nullptr;
    if (TkxButtonItem* b = GetNextButtonInGroup(Button, Forward)) return b;
    TkxButtonCategory* category = Button->GetCategory();
    if (!category) return nullptr;
    for (Integer i = category->Index() + (Forward ? 1 : -1); i >= 0 && i < FButtonCategories->Count();
         i += Forward ? 1 : -1) {
        TkxButtonCategory* c = FButtonCategories->Items(i);
        if (c->Collapsed() || c->Items()->Count() == 0) continue;
        return c->Items()->Items(Forward ? 0 : c->Items()->Count() - 1);
    }
    return nullptr;
}

// ---- hints ----

void TkxSkinCategoryButtons::CMHintShow(TMessage& Message) {
    // A nonzero result suppresses the hint. It is set first so that each early return shows none,
    // and becomes 0 only once the text and rectangle are filled in.
    Message.Result = 1;
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (!info || info->HintControl != this) return;
    TkxButtonCategory* category = GetCategoryAt(info->CursorPos.X, info->CursorPos.Y);
    TkxButtonItem* button = GetButtonAt(info->CursorPos.X, info->CursorPos.Y, category);
    if (!category && !button) return;
    String text;
    bool handled = false;
    // The handler's text counts only if it also sets handled; otherwise the default below
    // overwrites it.
    if (OnGetHint) OnGetHint(this, button, category, text, handled);
    if (button) {
        if (!handled) {
            // The button's own hint comes first, then its caption, and a linked action may still
            // change the result.
            text = button->Hint().empty() ? button->Caption() : button->Hint();
            if (TkxButtonItemActionLink* link = button->ActionLink()) link->DoShowHint(text);
        }
        // The hint stays valid while the cursor is inside this rectangle, so moving to a
        // neighbouring button asks for a new one.
        info->CursorRect = GetButtonRect(button);
    } else {
        if (!handled) text = category->Caption();
        TRect r = GetCategoryRect(category);
        // An expanded category limits its hint to the gutter strip, since the rest of its
        // rectangle is shared with the buttons.
        if (!category->Collapsed()) r.Right = r.Left + FGutterSize;
        info->CursorRect = r;
    }
    info->HintStr = text;
    Message.Result = 0;
}

// ---- keys ----

TkxButtonCategory* TkxSkinCategoryButtons::nextWithButtons(Integer Index, bool Forward) const {
    for (Integer i = Index + (Forward ? 1 : -1); i >= 0 && i < FButtonCategories->Count(); i += Forward ? 1 : -1)
        if (FButtonCategories->Items(i)->Items()->Count() > 0) return FButtonCategories->Items(i);
    return nullptr;
}

void TkxSkinCategoryButtons::moveTo(TkxButtonItem* Button) {
    if (!Button) return;
    // Keyboard movement drops the hot highlight quietly, because drawing prefers hot to selected
    // and would hide the new selection on a button under the pointer.
    clearHot(false);
    SetSelectedItem(Button);
}

// Works in two steps: the first switch passes foreign keys to the inherited handler, the second
// acts on the bar's own. Movement starts from the selected button or, failing that, the focused
// one.
void TkxSkinCategoryButtons::CNKeyDown(TMessage& Message) {
    const Word key = Word(Message.WParam);
    TkxButtonItem* c = FSelectedItem ? FSelectedItem : FFocusedItem;
    switch (key) {
    case VK_DOWN:
    case VK_UP:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_NEXT:
    case VK_PRIOR: break;
    case VK_RETURN:
        // Enter belongs to the bar only when there is a button to click; otherwise it falls
        // through to the inherited handling.
        if (c) break;
        [[fallthrough]];
    default: InheritedMessage<TkxSkinCategoryButtons>(Message); return;
    }
    // The key is marked as handled before the layout check, so a bar that cannot lay out its
    // buttons still consumes it.
    Message.Result = 1;
    if (!canLayOut()) return;
    TkxButtonCategory* cat = c ? c->GetCategory() : nullptr;
    const Integer count = FButtonCategories->Count();
    switch (key) {
    case VK_DOWN:
    case VK_UP: {
        const bool down = key == VK_DOWN;
        // With no current button, Down on a vertical bar enters at the first button; Up and
        // horizontal bars do nothing.
        if (!cat) {
            if (down && vertical())
                if (TkxButtonCategory* first = nextWithButtons(-1, true)) moveTo(first->Items()->Items(0));
            return;
        }
        const Integer r = rowLength(cat), i = c->Index(), k = cat->Items()->Count();
        // Position is split into row and column. With r = 3, k = 7 and i = 5, Down gives row 2,
        // column 2; index 8 does not exist, so the move ends at the last button, 6.
        const Integer row = i / r + (down ? 1 : -1), column = i % r;
        if (row >= 0 && row * r < k && !cat->Collapsed()) {
            moveTo(cat->Items()->Items(std::min(row * r + column, k - 1)));
            return;
        }
        if (!vertical()) return;
        // Past the first or last row, or from a collapsed category, the move goes on to the next
        // category that has buttons, keeping the column where it can.
        TkxButtonCategory* other = nextWithButtons(cat->Index(), down);
        if (!other) return;
        const Integer k2 = other->Items()->Count();
        if (down) {
            moveTo(other->Items()->Items(std::min(column, k2 - 1)));
        } else {
            const Integer r2 = CalcButtonsPerRow();
            // Finds the last row, full or not. With 3 per row, 7 buttons give row 2 and 6 buttons
            // give row 1; from column 1 the targets are min(7, 6) = 6 and min(4, 5) = 4.
            const Integer lastRow = k2 % r2 == 0 ? k2 / r2 - 1 : k2 / r2;
            moveTo(other->Items()->Items(std::min(column + r2 * lastRow, k2 - 1)));
        }
        return;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        if (!c) return;
        const bool right = key == VK_RIGHT;
        // A negative GetKeyState means the key is held. Ctrl+Left collapses and Ctrl+Right
        // expands; if the category is already in that state, the key acts as a plain arrow.
        if (GetKeyState(VK_CONTROL) < 0) {
            if (!right && !cat->Collapsed()) {
                cat->SetCollapsed(true);
                return;
            }
            if (right && cat->Collapsed()) {
                cat->SetCollapsed(false);
                Resize();
                return;
            }
        }
        const Integer r = rowLength(cat), i = c->Index(), k = cat->Items()->Count();
        // Left and Right stay inside the row: with r = 3, Left from index 3 does not go to 2. A
        // vertical bar stops there, while a horizontal one continues in the neighbouring category.
        if (!right && i % r > 0) {
            moveTo(cat->Items()->Items(i - 1));
            return;
        }
        if (right && i % r < r - 1 && i + 1 < k) {
            moveTo(cat->Items()->Items(i + 1));
            return;
        }
        if (vertical()) return;
        TkxButtonCategory* other = nextWithButtons(cat->Index(), right);
        if (!other) return;
        const Integer d = rowLength(other), row = i / r;
        // Keeps the row and enters from the near side. From row 1 into a category with 3 per row,
        // Right aims at 3 and Left at 5; if it has only 5 buttons, Left is cut to 4.
        const Integer target = std::min(row * d + (right ? 0 : d - 1), other->Items()->Count() - 1);
        moveTo(other->Items()->Items(target));
        return;
    }
    case VK_HOME:
        if (TkxButtonCategory* first = nextWithButtons(-1, true)) moveTo(first->Items()->Items(0));
        return;
    case VK_END:
        if (TkxButtonCategory* last = nextWithButtons(count, false))
            moveTo(last->Items()->Items(last->Items()->Count() - 1));
        return;
    case VK_NEXT:
    case VK_PRIOR: {
        if (count == 0) return;
        Integer y = key == VK_NEXT ? ClientHeight() : -ClientHeight();
        if (c) y += GetButtonRect(c).Top + FGutterSize * FSCROLLBARPOS;
        if (y < 0) y = 0;
        const Integer end = FButtonCategories->Items(count - 1)->FEnd;
        if (y > end) y = end - 1;
        TkxButtonCategory* target = nullptr;
        for (Integer i = 0; i < count && !target; ++i) {
            TkxButtonCategory* t = FButtonCategories->Items(i);
            // Takes the first category with buttons that ends beyond y, so a position inside an
            // empty category moves on to the next usable one.
            if (t->Items()->Count() > 0 && t->FEnd > y) target = t;
        }
        if (!target) return;
        // A collapsed target has no rows to measure, so its first button stands for it.
        if (target->Collapsed()) {
            moveTo(target->Items()->Items(0));
            return;
        }
        TRect r, B;
        GetCategoryBounds(target, target->FStart, r, B);
        const Integer d = std::max(y - B.Top, 0);
        // Rounds the distance up to whole button heights: with a height of 24 and d = 50, (50 +
        // 23) / 24 = 3. The result is cut to the last button.
        const Integer index = std::min((d + FButtonHeight - 1) / FButtonHeight, target->Items()->Count() - 1);
        moveTo(target->Items()->Items(index));
        return;
    }
    case VK_RETURN:
        // Enter unfolds the category first, so that the button is visible when its click is
        // raised.
        if (cat && cat->Collapsed()) {
            cat->SetCollapsed(false);
            Resize();
        }
        SetSelectedItem(c);
        DoItemClicked(c);
        return;
    default: return;
    }
}

// ---- drag and drop ----

void TkxSkinCategoryButtons::BeginAutoDrag() {
    FDragStartPos = buttonbars::CursorInClient(this);
    FDragButton = GetButtonAt(FDragStartPos.X, FDragStartPos.Y);
    if (!FDragButton) return;
    FDragStarted = true;
    DoBeginDrag(Mouse()->DragImmediate(), Mouse()->DragThreshold());
}

// Lets code name the dragged button itself. Setting FDragStarted keeps MouseMove from beginning
// another drag for the same button.
void TkxSkinCategoryButtons::SetDragButton(TkxButtonItem* Value) {
    FDragButton = Value;
    FDragStarted = true;
    FDragStartPos = buttonbars::CursorInClient(this);
}

// Draws the dragged button or category into a bitmap that follows the cursor. A button takes
// precedence over a category, and the drawing goes through the same methods as normal painting.
void TkxSkinCategoryButtons::DoStartDrag(TDragObject*& DragObject) {
    TkxSkinControl::DoStartDrag(DragObject);
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    if (FDragButton && canLayOut()) {
        const TRect r = GetButtonRect(FDragButton);
        b.SetSize(r.Width(), r.Height());
        b.Canvas()->Brush()->SetColor(clBtnFace);
        b.Canvas()->FillRect(TRect{0, 0, r.Width(), r.Height()});
        TkxButtonDrawState state{kxbdsDragged};
        if (FDragButton == FSelectedItem) state.Include(kxbdsSelected);
        DrawButton(FDragButton, b.Canvas(), TRect{0, 0, r.Width(), r.Height()}, state);
    } else if (FDragCategory && canLayOut()) {
        const TRect r = GetCategoryRect(FDragCategory);
        b.SetSize(r.Width() + 3, r.Height() + 2);
        b.Canvas()->Brush()->SetColor(clBtnFace);
        b.Canvas()->FillRect(TRect{0, 0, b.Width(), b.Height()});
        DrawCategory(FDragCategory, b.Canvas(), 0);
    } else {
        return;
    }
    FDragImageList->Clear();
    // An image list holds images of one size, so the list takes the bitmap's dimensions before the
    // bitmap is added.
    FDragImageList->SetWidth(b.Width());
    FDragImageList->SetHeight(b.Height());
    FDragImageList->Add(&b, nullptr);
}

// Accepts the bar itself or a drag object that wraps it. Drags from other controls, including
// another bar of this type, go to the base class.
bool TkxSkinCategoryButtons::isDragSource(TObject* Source) const {
    if (Source == this) return true;
    auto* object = dynamic_cast<TBaseDragControlObject*>(Source);
    return object && object->Control() == this;
}

// Turns a point into an insertion place: TargetButton is the button to insert before, and null
// with a category means its end. In the far half of a button the next one becomes the target, so
// the far half of the last button gives null.
void TkxSkinCategoryButtons::GetTargetAt(Integer X, Integer Y, TkxButtonItem*& TargetButton,
                                         TkxButtonCategory*& TargetCategory) const {
    TargetCategory = GetCategoryAt(X, Y);
    TargetButton = GetButtonAt(X, Y, TargetCategory);
    const bool oneColumn = vertical() && CalcButtonsPerRow() == 1;
    if (TargetButton) {
        const TRect r = GetButtonRect(TargetButton);
        const bool after = oneColumn ? Y > r.Top + r.Height() / 2 : X > r.Left + r.Width() / 2;
        if (after) TargetButton = GetNextButtonInGroup(TargetButton, true);
        return;
    }
    if (!TargetCategory || TargetCategory->Items()->Count() == 0 || TargetCategory->Collapsed()) return;
    // FStart and FEnd count from the start of the scrolled content, so the client position must be
    // shifted before it is compared with them.
    if (vertical()) Y += GetScrollOffset();
    else X += GetScrollOffset();
    if (oneColumn) {
        // In the empty parts of a category the nearer half decides. With FStart 100 and FEnd 200
        // the middle is 150: 130 inserts before the first button, 170 leaves the target null and
        // so appends.
        if (TargetCategory->FStart + (TargetCategory->FEnd - TargetCategory->FStart) / 2 > Y)
            TargetButton = TargetCategory->Items()->Items(0);
    } else if ((ClientWidth() - GetScrollSize()) / 2 > X) {
        TargetButton = TargetCategory->Items()->Items(0);
    }
}

void TkxSkinCategoryButtons::RemoveInsertionPoints() {
    for (TkxButtonItem** held : {&FInsertTop, &FInsertLeft, &FInsertRight, &FInsertBottom}) {
        // Each field is emptied before its button is repainted; otherwise the button would be
        // drawn with the mark again.
        if (!*held) continue;
        TkxButtonItem* old = *held;
        *held = nullptr;
        UpdateButton(old);
    }
}

// Marks the gap from both sides: the button after it and the one before it. Single columns use top
// and bottom marks, wider rows left and right ones. A null button marks the far side of the
// category's last button.
void TkxSkinCategoryButtons::SetInsertionButton(TkxButtonItem* InsertionButton, TkxButtonCategory* InsertionCategory) {
    if (FDragCategory) return;
    if (!InsertionCategory) {
        withDragImageHidden([this] { RemoveInsertionPoints(); });
        return;
    }
    const Integer n = rowLength(InsertionCategory);
    const bool showing = FDragImageList->DragImageShowing();
    if (!InsertionButton) {
        const Integer k = InsertionCategory->Items()->Count();
        if (k < 1) return;
        if (showing) FDragImageList->HideDragImage();
        RemoveInsertionPoints();
        TkxButtonItem* last = InsertionCategory->Items()->Items(k - 1);
        if (n == 1) FInsertBottom = last;
        else FInsertRight = last;
    } else {
        // The mark is already in place, so repainting it on every mouse move would only flicker.
        if ((n == 1 && InsertionButton == FInsertTop) || (n > 1 && InsertionButton == FInsertLeft) || n < 1) return;
        if (showing) FDragImageList->HideDragImage();
        RemoveInsertionPoints();
        TkxButtonItem* before = GetNextButtonInGroup(InsertionButton, false);
        if (n == 1) {
            FInsertTop = InsertionButton;
            FInsertBottom = before;
        } else {
            FInsertLeft = InsertionButton;
            FInsertRight = before;
        }
    }
    for (TkxButtonItem* b : {FInsertTop, FInsertLeft, FInsertBottom, FInsertRight}) UpdateButton(b);
    // Paints at once, while the drag image is hidden; leaving it for later would paint underneath
    // the visible image and spoil it.
    if (HandleAllocated()) UpdateWindow(WindowHandle());
    if (showing) FDragImageList->ShowDragImage();
}

// Tells whether the cursor is in the strip of D pixels at the far edge while there is still room
// to scroll. Wait is written only when the answer is true.
bool TkxSkinCategoryButtons::ShouldScrollDown(Integer& Wait) const {
    if (FSCROLLBARPOS >= FScrollBarMax) return false;
    const TPoint P = buttonbars::CursorInClient(this);
    const Integer D = GetScrollBuffer();
    if (vertical()) {
        if (P.X < 0 || P.X > Width() || P.Y < Height() - D || P.Y > Height()) return false;
        // The closer to the edge, the shorter the wait: with D = 20, a cursor 10 pixels away gives
        // 10 * 400 / 20 + 20 = 220, and one on the edge gives 20.
        Wait = Integer((Height() - P.Y) * 400 / D) + 20;
    } else {
        if (P.Y < 0 || P.Y > Height() || P.X < Width() - D || P.X > Width()) return false;
        Wait = Integer((Width() - P.X) * 400 / D) + 20;
    }
    return true;
}

// The mirror of ShouldScrollDown for the near edge, where the distance is simply the cursor's
// coordinate. At scroll position 0 it refuses, which also ends a running scroll.
bool TkxSkinCategoryButtons::ShouldScrollUp(Integer& Wait) const {
    if (FSCROLLBARPOS <= 0) return false;
    const TPoint P = buttonbars::CursorInClient(this);
    const Integer D = GetScrollBuffer();
    if (vertical()) {
        if (P.X < 0 || P.X > Width() || P.Y < 0 || P.Y > D) return false;
        Wait = Integer(P.Y * 400 / D) + 20;
    } else {
        if (P.Y < 0 || P.Y > Height() || P.X < 0 || P.X > D) return false;
        Wait = Integer(P.X * 400 / D) + 20;
    }
    return true;
}

void TkxSkinCategoryButtons::AutoScroll(TScrollCode ScrollCode) {
    // The marks belong to the layout before scrolling, so they are removed first; DragOver places
    // new ones once the scrolling has ended.
    withDragImageHidden([this] { RemoveInsertionPoints(); });
    // The condition reads the cursor and scroll position anew at each call, so it follows a
    // pointer that moves during the scroll. Each step hides the drag image while the content
    // shifts.
    buttonbars::RunAutoScroll(
        [this, ScrollCode](Integer& Wait) { return ScrollCode == scLineDown ? ShouldScrollDown(Wait) : ShouldScrollUp(Wait); },
        [this, ScrollCode] { withDragImageHidden([this, ScrollCode] { ScrollPosChanged(ScrollCode, 0); }); });
}

void TkxSkinCategoryButtons::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    if (!FButtonOptions.Contains(kxboAllowReorder) || !isDragSource(Source)) {
        TkxSkinControl::DragOver(Source, X, Y, State, Accept);
        return;
    }
    Integer wait = 0;
    if (ShouldScrollDown(wait)) AutoScroll(scLineDown);
    else if (ShouldScrollUp(wait)) AutoScroll(scLineUp);
    TkxButtonItem* target = nullptr;
    TkxButtonCategory* category = nullptr;
    GetTargetAt(X, Y, target, category);
    // Inserting before the dragged button or before its successor changes nothing. Dragging index
    // 2 with the target at index 3 would put it back at 2.
    const bool sameSlot = FDragButton && target && (target == FDragButton ||
                                                    (target->GetCategory() == FDragButton->GetCategory() &&
                                                     target->Index() == FDragButton->Index() + 1));
    // A copy may land anywhere, even in the slot next to its source, so with Ctrl held a dragged
    // button is enough here.
    if (FButtonOptions.Contains(kxboAllowCopyingButtons) && buttonbars::CtrlDown()) {
        Accept = FDragButton != nullptr;
        SetDragCursor(crKxCatDragCopy);
    } else {
        Accept = FDragButton && target && !sameSlot;
        SetDragCursor(crDrag);
    }
    // Another category is a valid goal even without a target button, for instance when it is empty
    // or the pointer is past its last button.
    if (!Accept)
        Accept = FDragButton && category && (category != FDragButton->GetCategory() || (target && !sameSlot));
    // A category can be dropped on any other category. Outside them all it goes to the end, which
    // is refused if it is already last.
    if (!Accept && FDragCategory) {
        target = nullptr;
        if (category) Accept = category != FDragCategory;
        else Accept = FDragCategory->Index() != FButtonCategories->Count() - 1;
    }
    // Insertion marks exist for buttons alone; a category drag ends here with just its cursor and
    // drag image.
    if (!FDragButton) return;
    if (Accept && State != dsDragLeave) {
        SetInsertionButton(target, category);
    } else {
        const bool showing = FDragImageList->DragImageShowing();
        if (showing) FDragImageList->HideDragImage();
        RemoveInsertionPoints();
        if (FDragImageList->Dragging() && HandleAllocated()) UpdateWindow(WindowHandle());
        if (showing) FDragImageList->ShowDragImage();
    }
}

// Works out the target again from the drop point instead of relying on the last DragOver, then
// moves, copies or reorders.
void TkxSkinCategoryButtons::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (!FButtonOptions.Contains(kxboAllowReorder) || !isDragSource(Source)) {
        TkxSkinControl::DragDrop(Source, X, Y);
        return;
    }
    RemoveInsertionPoints();
    TkxButtonItem* target = nullptr;
    TkxButtonCategory* category = nullptr;
    GetTargetAt(X, Y, target, category);
    if (!category || !FDragButton) {
        if (FDragCategory) DoReorderCategory(FDragCategory, category);
    } else if (!FButtonOptions.Contains(kxboAllowCopyingButtons)) {
        DoReorderButton(FDragButton, category, target);
    } else if (buttonbars::CtrlDown()) {
        DoCopyButton(FDragButton, category, target);
    } else {
        DoReorderButton(FDragButton, category, target);
    }
    FDragButton = nullptr;
    FDragCategory = nullptr;
}

void TkxSkinCategoryButtons::DoReorderButton(TkxButtonItem* Button, TkxButtonCategory* TargetCategory,
                                             TkxButtonItem* TargetButton) {
    // Remembered before the move, because afterwards the button reports its new category, while
    // OnReorderButton needs the old one.
    TkxButtonCategory* source = Button->GetCategory();
    {
        FIgnoreUpdate = true;
        // Clears the flag at the end of the inner block even if a step throws, and before the
        // Invalidate below.
        TScopeExit clear([this] { FIgnoreUpdate = false; });
        if (TargetButton && TargetButton->GetCategory() == source) {
            Integer index = TargetButton->Index();
            // Taking the button out shifts later ones down by one. Moving index 1 before index 4
            // therefore means index 3; moving backward needs no correction.
            if (index > Button->Index()) --index;
            Button->SetIndex(index);
        } else if (TargetCategory) {
            if (TargetCategory == source) {
                Button->SetIndex(source->Items()->Count() - 1);
            } else {
                Button->SetCollection(TargetCategory->Items());
                // No correction as above: the button comes from another collection, so the
                // target's index is already the right place.
                if (TargetButton) Button->SetIndex(TargetButton->Index());
            }
            Resize();
        }
    }
    Invalidate();
    if (OnReorderButton) OnReorderButton(this, Button, source, TargetCategory);
}

void TkxSkinCategoryButtons::DoCopyButton(TkxButtonItem* Button, TkxButtonCategory* TargetCategory,
                                          TkxButtonItem* TargetButton) {
    if (!TargetCategory) return;
    TkxButtonItem* copy = TargetCategory->Items()->Add();
    // Places the copy before the target button; without one it stays where Add put it. The source
    // button is not touched.
    if (TargetButton && TargetButton->GetCategory() == TargetCategory) copy->SetIndex(TargetButton->Index());
    copy->Assign(Button);
    if (OnCopyButton) OnCopyButton(this, Button, copy);
}

void TkxSkinCategoryButtons::DoReorderCategory(TkxButtonCategory* SourceCategory,
                                               TkxButtonCategory* TargetCategory) {
    // With no target the category goes to the last place. DragOver relies on this when it accepts
    // a drop beyond the categories.
    SourceCategory->SetIndex(TargetCategory ? TargetCategory->Index() : FButtonCategories->Count() - 1);
}

void TkxSkinCategoryButtons::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    TkxSkinControl::DoEndDrag(Target, X, Y);
    FDragImageList->EndDrag();
    // DragDrop clears these as well, but a cancelled drag, or one dropped elsewhere, never gets
    // there, and a leftover button would mislead the next mouse move.
    FDragButton = nullptr;
    FDragCategory = nullptr;
    RemoveInsertionPoints();
}

} // namespace kx
