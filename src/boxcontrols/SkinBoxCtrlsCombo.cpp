// The drop-down list window and the skinned combo box: selection and text,
// the inner edit, layout, painting of the closed box, the drop-down with
// its tracking, the keys and the type-ahead.
#include "boxcontrols/SkinBoxCtrlsCombo.h"

#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsEvents.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

// Either side at zero or below counts as missing, so Rect(5, 5, 5, 20) is null although it has a
// height. The skin code uses this as its test for "the record has no such picture".
bool IsNull(const TRect& R) { return RectWidth(R) <= 0 || RectHeight(R) <= 0; }

// Right and bottom are exclusive, so two rectangles that share an edge cannot both claim the same
// pixel.
bool Inside(const TRect& R, Integer X, Integer Y) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; }

} // namespace

// ---------------------------------------------------------------------------
// The drop-down list window

KX_BEGIN_MESSAGE_MAP(TkxPopupListBox)
KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

TkxPopupListBox::TkxPopupListBox(TComponent* AOwner) : TkxSkinListBox(AOwner) {
    SetPopupListStyle(this);
    SetCtl3D(false);
    SetParentCtl3D(false);
    SetVisible(false);
}

void TkxPopupListBox::CreateParams(TCreateParams& Params) {
    TkxSkinListBox::CreateParams(Params);
    SetPopupListParams(Params);
}

// A press on the list must not activate its window: the combo box or its inner edit keeps the
// focus. If the focus moved, the WM_KILLFOCUS handling would close the list with CloseUp(false)
// before the choice was taken.
void TkxPopupListBox::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

// Shows the list at Origin in screen coordinates and, when the owner is a combo box with blending
// and animation on, fades it in before returning. Without such an owner, or when CheckW2KWXP
// answers false, combo stays null and the list simply appears.
void TkxPopupListBox::Show(const TPoint& Origin) {
    TkxSkinCustomComboBox* combo = nullptr;
    if (CheckW2KWXP()) combo = dynamic_cast<TkxSkinCustomComboBox*>(Owner());
    if (combo)
        PreparePopupListBlend(Handle(), combo->ListBoxAlphaBlend(), combo->ListBoxAlphaBlendValue(),
                              combo->ListBoxAlphaBlendAnimation(), FOldAlphaBlend, FOldAlphaBlendValue);
    ShowPopupAt(this, Origin);
    if (!combo || !combo->ListBoxAlphaBlendAnimation() || !combo->ListBoxAlphaBlend()) return;
    // The fade pumps messages: one of them may free the list or its combo
    // box (the combo box owns the list, so the list's flag tells of both).
    const std::shared_ptr<bool> alive = FAlive;
    const HWND wnd = Handle();
    Application()->ProcessMessages();
    if (!*alive) return;
    Integer current = 0;
    DWORD last = 0;
    for (;;) {
        const Integer target = combo->ListBoxAlphaBlendValue();
        // About fifteen steps lead to the target, with at least 1 per step so that small values
        // still advance. For a target of 200 the step is 13: fifteen steps give 195, and the
        // sixteenth is cut to 200 by the min below.
        const Integer step = std::max(1, target / 15);
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps. With
        // last at 0 the first step is normally taken at once.
        if (GetTickCount() - last > 5) {
            last = GetTickCount();
            current = std::min(current + step, target);
            SetAlphaBlendTransparent(wnd, static_cast<Byte>(current));
        } else {
            Sleep(1);
        }
        Application()->ProcessMessages();
        // The flag is tested first because combo may be gone after the messages were pumped. The
        // target is read again here and at the top of the loop, so a value changed during the fade
        // is followed.
        if (!*alive || current >= combo->ListBoxAlphaBlendValue()) break;
    }
}

// ---------------------------------------------------------------------------
// The combo box

KX_PUBLISHED(TkxSkinComboBox,
             Prop("Style", &TkxSkinComboBox::Style, &TkxSkinComboBox::SetStyle).Default(kxcbFixedStyle),
             Prop("ToolButtonStyle", &TkxSkinComboBox::ToolButtonStyle, &TkxSkinComboBox::SetToolButtonStyle),
             Prop("UseSkinSize", &TkxSkinComboBox::UseSkinSize, &TkxSkinComboBox::SetUseSkinSize),
             Prop("Text", &TkxSkinComboBox::Text, &TkxSkinComboBox::SetText),
             Prop("Items", &TkxSkinComboBox::Items, &TkxSkinComboBox::SetItems),
             Prop("ItemIndex", &TkxSkinComboBox::ItemIndex, &TkxSkinComboBox::SetItemIndex),
             Prop("Sorted", &TkxSkinComboBox::Sorted, &TkxSkinComboBox::SetSorted),
             Prop("DropDownCount", &TkxSkinComboBox::DropDownCount, &TkxSkinComboBox::SetDropDownCount),
             Prop("AutoComplete", &TkxSkinComboBox::AutoComplete, &TkxSkinComboBox::SetAutoComplete),
             Prop("HideSelection", &TkxSkinComboBox::HideSelection, &TkxSkinComboBox::SetHideSelection),
             Prop("CharCase", &TkxSkinComboBox::CharCase, &TkxSkinComboBox::SetCharCase).Default(ecNormal),
             Prop("DefaultColor", &TkxSkinComboBox::DefaultColor, &TkxSkinComboBox::SetDefaultColor),
             Prop("Images", &TkxSkinComboBox::Images, &TkxSkinComboBox::SetImages),
             Prop("ImageIndex", &TkxSkinComboBox::ImageIndex, &TkxSkinComboBox::SetImageIndex),
             Prop("TabWidths", &TkxSkinComboBox::TabWidths, &TkxSkinComboBox::SetTabWidths),
             Prop("HorizontalExtent", &TkxSkinComboBox::HorizontalExtent, &TkxSkinComboBox::SetHorizontalExtent),
             Prop("ListBoxWidth", &TkxSkinComboBox::ListBoxWidth, &TkxSkinComboBox::SetListBoxWidth),
             Prop("ListBoxAlphaBlend", &TkxSkinComboBox::ListBoxAlphaBlend, &TkxSkinComboBox::SetListBoxAlphaBlend),
             Prop("ListBoxAlphaBlendAnimation", &TkxSkinComboBox::ListBoxAlphaBlendAnimation,
                  &TkxSkinComboBox::SetListBoxAlphaBlendAnimation),
             Prop("ListBoxAlphaBlendValue", &TkxSkinComboBox::ListBoxAlphaBlendValue,
                  &TkxSkinComboBox::SetListBoxAlphaBlendValue),
             Prop("ListBoxCaption", &TkxSkinComboBox::ListBoxCaption, &TkxSkinComboBox::SetListBoxCaption),
             Prop("ListBoxCaptionMode", &TkxSkinComboBox::ListBoxCaptionMode, &TkxSkinComboBox::SetListBoxCaptionMode),
             Prop("ListBoxCaptionAlignment", &TkxSkinComboBox::ListBoxCaptionAlignment,
                  &TkxSkinComboBox::SetListBoxCaptionAlignment),
             Prop("ListBoxUseSkinFont", &TkxSkinComboBox::ListBoxUseSkinFont, &TkxSkinComboBox::SetListBoxUseSkinFont),
             Prop("ListBoxUseSkinItemHeight", &TkxSkinComboBox::ListBoxUseSkinItemHeight,
                  &TkxSkinComboBox::SetListBoxUseSkinItemHeight),
             Prop("ListBoxDefaultFont", &TkxSkinComboBox::ListBoxDefaultFont, &TkxSkinComboBox::SetListBoxDefaultFont),
             Prop("ListBoxDefaultCaptionFont", &TkxSkinComboBox::ListBoxDefaultCaptionFont,
                  &TkxSkinComboBox::SetListBoxDefaultCaptionFont),
             Prop("ListBoxDefaultItemHeight", &TkxSkinComboBox::ListBoxDefaultItemHeight,
                  &TkxSkinComboBox::SetListBoxDefaultItemHeight),
             Prop("Enabled", &TkxSkinComboBox::Enabled, &TkxSkinComboBox::SetEnabled),
             Prop("Font", &TkxSkinComboBox::Font, &TkxSkinComboBox::SetFont),
             Prop("TabStop", &TkxSkinComboBox::TabStop, &TkxSkinComboBox::SetTabStop).Default(true),
             Prop("Align", &TkxSkinComboBox::Align, &TkxSkinComboBox::SetAlign).Default(alNone),
             Prop("SkinData", &TkxSkinComboBox::SkinData, &TkxSkinComboBox::SetSkinData),
             Prop("SkinDataName", &TkxSkinComboBox::SkinDataName, &TkxSkinComboBox::SetSkinDataName),
             Event("OnChange", &TkxSkinComboBox::OnChange), Event("OnClick", &TkxSkinComboBox::OnClick),
             Event("OnCloseUp", &TkxSkinComboBox::OnCloseUp), Event("OnDropDown", &TkxSkinComboBox::OnDropDown),
             Event("OnComboBoxDrawItem", &TkxSkinComboBox::OnComboBoxDrawItem),
             // The drop-down draws with the same handler.
             EventThrough<TkxSkinComboBox>(
                 "OnListBoxDrawItem", [](const TkxSkinComboBox& C) { return C.OnListBoxDrawItem; },
                 [](TkxSkinComboBox& C, TkxDrawSkinItemEvent E) { C.SetListBoxDrawItem(std::move(E)); }));

KX_REGISTER_CLASSES(TkxSkinComboBox)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomComboBox)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_MESSAGE(WM_MOUSEWHEEL, WMMouseWheel)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_MESSAGE(CM_TEXTCHANGED, CMTextChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(CM_CANCELMODE, CMCancelMode)
KX_MESSAGE(CM_WANTSPECIALKEY, CMWantSpecialKey)
KX_END_MESSAGE_MAP

TkxSkinCustomComboBox::TkxSkinCustomComboBox(TComponent* AOwner) : TkxSkinCustomControl(AOwner) {
    SetTabStop(true);
    TControlStyle style;
    // csCaptureMouse matters for the drop-down: with the button held after opening, moves over the
    // list still arrive at the combo box, which passes them on in ProcessListBox.
    for (auto s : {csAcceptsControls, csCaptureMouse, csOpaque, csDoubleClicks}) style.Include(s);
    SetControlStyle(style);
    Font()->SetName("Tahoma");
    Font()->SetColor(clWindowText);
    Font()->SetStyle({});
    Font()->SetHeight(13);
    SetBounds(Left(), Top(), 120, 20);
    takeListBox(new TkxPopupListBox(this));
    // The list's check caption button closes the drop-down as an accepted choice, like Return.
    FListBox->OnCheckButtonClick = [this](TObject*) { CloseUp(true); };
    FSD.Name = "combobox";
    CalcRects();
}

// Puts List in the place of the present drop-down and takes ownership; the destructor deletes it.
// The hook comes off first because it sits on the inner list box of the list about to be deleted,
// and it is installed again on the new one at the end.
void TkxSkinCustomComboBox::takeListBox(TkxPopupListBox* List) {
    FListBoxWindowProc.Remove();
    delete FListBox;
    FListBox = List;
    FListBox->SetVisible(false);
    if (!Designing()) FListBox->SetParent(this);
    FListBox->ListBox->SetTabStop(false);
    // Hovering is what moves the highlight in the open list, so a new list needs this handler as
    // well as the window hook.
    FListBox->ListBox->OnMouseMove = [this](TObject* S, TShiftState Sh, Integer X, Integer Y) {
        ListBoxMouseMove(S, Sh, X, Y);
    };
    FListBoxWindowProc.Install(FListBox->ListBox, [this](TMessage& M) { ListBoxWindowProcHook(M); });
}

TkxSkinCustomComboBox::~TkxSkinCustomComboBox() {
    *FAlive = false;
    // The flag cleared above tells a CloseUp, SetItemIndex or MouseUp still on the stack that the
    // object is gone. The window is destroyed while the edit and the list still exist, since
    // messages sent during destruction can reach handlers that use them.
    DestroyHandle();
    FEditWindowProc.Remove();
    FListBoxWindowProc.Remove();
    delete FEdit;
    FEdit = nullptr;
    // The member is cleared before the delete, so a CloseUp that comes while the list is being
    // torn down finds no list and returns.
    TkxPopupListBox* l = FListBox;
    FListBox = nullptr;
    delete l;
}

// ---- record and layout ----

void TkxComboRecordCopy::CopyComboRecord(const TkxDataSkinComboBox& R) {
    ActiveSkinRect = R.ActiveSkinRect;
    SItemRect = R.SItemRect;
    ActiveItemRect = R.ActiveItemRect;
    // A record without a focus picture uses the plain item picture for focus too. After this copy
    // FocusItemRect is null only when SItemRect is null as well, which the painting code relies on
    // when it falls back to the body.
    FocusItemRect = IsNull(R.FocusItemRect) ? R.SItemRect : R.FocusItemRect;
    ItemLeftOffset = R.ItemLeftOffset;
    ItemRightOffset = R.ItemRightOffset;
    ItemTextRect = R.ItemTextRect;
    FontName = R.FontName;
    FontStyle = R.FontStyle;
    FontHeight = R.FontHeight;
    FontColor = R.FontColor;
    FocusFontColor = R.FocusFontColor;
    ActiveFontColor = R.ActiveFontColor;
    ListBoxName = R.ListBoxName;
    ButtonRect = R.ButtonRect;
    ActiveButtonRect = R.ActiveButtonRect;
    DownButtonRect = R.DownButtonRect;
    UnEnabledButtonRect = R.UnEnabledButtonRect;
    ItemStretchEffect = R.ItemStretchEffect;
    FocusItemStretchEffect = R.FocusItemStretchEffect;
    ShowFocus = R.ShowFocus;
}

// Refreshes the copied fields from the record. When there is none they keep their former values,
// so their contents alone do not tell whether a skin is in force; the layout asks hasRecord() for
// that.
void TkxSkinCustomComboBox::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    if (auto* r = FIndex != -1 ? SkinRecord<TkxDataSkinComboBox>() : nullptr) CopyComboRecord(*r);
}

// Computes where the button and the item area lie in a control of Width x Height. The skinned
// rectangles are given at the picture's own size and are moved or stretched by the difference
// between that size and the control's.
void PlaceComboParts(TkxCBButtonX& Button, TkxCBItem& Item, bool Skinned, Integer Width, Integer Height,
                     const TRect& ButtonRect, const TRect& SkinRect, const TRect& ClRect, Integer RightX,
                     bool UseSkinSize) {
    if (!Skinned) {
        // The built-in look has a 19 pixel button at the right. At 120 x 20 the button spans 101
        // to 120 and the item area is (2, 2, 100, 18).
        Button.R = Rect(Width - 19, 0, Width, Height);
        Item.R = Rect(2, 2, Button.R.Left - 1, Height - 2);
        return;
    }
    const Integer dw = Width - RectWidth(SkinRect);
    Button.R = ButtonRect;
    // The button follows the right edge when it starts at or beyond the picture's width less
    // RightX, and otherwise stays at its place on the left. With a picture 100 wide, RightX 80 and
    // a control 150 wide, a button starting at 82 moves by 50 to 132.
    if (ButtonRect.Left >= RectWidth(SkinRect) - RightX) Button.R = ButtonRect.Offset(dw, 0);
    Item.R = ClRect;
    Item.R.Right += dw;
    // With the skin's own size the height is the picture's, so the rectangles fit as they are. At
    // a free height both bottoms take up the difference; the tops stay.
    if (!UseSkinSize) {
        const Integer dh = Height - RectHeight(SkinRect);
        Button.R.Bottom += dh;
        Item.R.Bottom += dh;
    }
}

// Reads the record again before placing, so the layout cannot lag behind a changed skin. The
// tool-button look uses the built-in layout even with a skin, because its face is not drawn from
// the combo record.
void TkxSkinCustomComboBox::CalcRects() {
    GetSkinData();
    PlaceComboParts(Button, CBItem, hasRecord() && !FToolButtonStyle, Width(), Height(), ButtonRect, SkinRect, ClRect,
                    RTPt.X, FUseSkinSize);
}

void TkxSkinCustomComboBox::CalcSize(Integer& W, Integer& H) {
    // The base class settles the size for the skin's own size. In the free case below W and H are
    // left as passed, and just the right corner point and the client rectangle are adapted.
    if (FUseSkinSize) {
        TkxSkinCustomControl::CalcSize(W, H);
        return;
    }
    // Any size: only the right side follows the width.
    const Integer dw = W - RectWidth(SkinRect);
    NewRTPoint = Point(RTPt.X + dw, RTPt.Y);
    NewClRect = ClRect;
    NewClRect.Right += dw;
}

void TkxSkinCustomComboBox::SetControlRegion() {
    if (FUseSkinSize) TkxSkinCustomControl::SetControlRegion();
}

void TkxSkinCustomComboBox::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    // The rectangles must be computed before the edit is placed: AdjustEditPos reads CBItem.R,
    // which CalcRects sets.
    CalcRects();
    AdjustEditPos();
}

// Applies a new skin to the box, its edit and its list. The edit's font is set before
// AdjustEditPos because the edit's height and position come from that font's text height. At the
// end a skinned box with an edit passes its size through CalcSize again.
void TkxSkinCustomComboBox::ChangeSkinData() {
    TkxSkinCustomControl::ChangeSkinData();
    CalcRects();
    if (FEdit) applyEditFont();
    Invalidate();
    FListBox->SetSkinDataName(hasRecord() ? ListBoxName : String());
    FListBox->SetSkinData(FSD);
    FListBox->UpDateScrollBar();
    CalcRects();
    AdjustEditPos();
    if (FEdit && hasRecord()) {
        Integer w = Width(), h = Height();
        CalcSize(w, h);
        SetBounds(Left(), Top(), w, h);
    }
}

void TkxSkinCustomComboBox::Invalidate() {
    TkxSkinCustomControl::Invalidate();
    // A skinned edit is transparent and shows the combo box's picture behind its text, so it has
    // to be repainted with the box. The handle test keeps this from touching an edit that has no
    // window yet.
    if (FEdit && hasRecord() && FEdit->HandleAllocated()) FEdit->DoPaint();
}

// ---- selection and text ----

void TkxSkinCustomComboBox::SetItemIndex(Integer Value) {
    // Selects in the list, then carries the item's text to the face and fires OnClick and Change.
    // The index is read back from the list, so FOldItemIndex holds what the list accepted. With no
    // selection (-1) the text stays as it was.
    FListBox->SetItemIndex(Value);
    const Integer i = FListBox->ItemIndex();
    if (FListBox->Items()->Count() > 0 && i != -1) SetText(FListBox->Items()->Strings(i));
    FOldItemIndex = i;
    if (FStyle == kxcbFixedStyle) Invalidate();
    // While designing or loading, the selection is set without OnClick or Change, so reading a
    // form does not run the user's handlers as if an item had been picked.
    if (Designing() || ComponentState().Contains(csLoading)) return;
    const std::shared_ptr<bool> alive = FAlive;
    if (OnClick) OnClick(this);
    // An OnClick handler may free the combo box; the shared flag outlives the object and can still
    // be asked.
    if (*alive) Change();
}

// Text can change from the program or from typing. FromEdit marks typing: the text is then not
// written back into the edit it came from, which would disturb the caret, and Change is called
// here. SetItemIndex and CloseUp call Change on their own.
void TkxSkinCustomComboBox::CMTextChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    if (FEdit && !FromEdit) FEdit->SetText(Text());
    if (OnChange) OnChange(this);
    if (FromEdit) Change();
}

void TkxSkinCustomComboBox::SetListBoxDrawItem(TkxDrawSkinItemEvent Handler) {
    // The copy in OnListBoxDrawItem is what the published property reads back; the one given to
    // the list does the drawing.
    OnListBoxDrawItem = Handler;
    FListBox->OnDrawItem = Handler;
}

void TkxSkinCustomComboBox::SetImages(TCustomImageList* Value) {
    FListBox->SetImages(Value);
    Invalidate();
}

void TkxSkinCustomComboBox::SetImageIndex(Integer Value) {
    FListBox->SetImageIndex(Value);
    Invalidate();
}

void TkxSkinCustomComboBox::SetToolButtonStyle(bool Value) {
    if (FToolButtonStyle == Value) return;
    FToolButtonStyle = Value;
    // The tool-button look has no inner edit and takes any size, so it forces the fixed style and
    // free sizing. Switching the look off again restores neither setting.
    if (Value) {
        SetStyle(kxcbFixedStyle);
        FUseSkinSize = false;
    }
    CalcRects();
    Invalidate();
}

void TkxSkinCustomComboBox::SetUseSkinSize(bool Value) {
    FUseSkinSize = Value;
    SetBounds(Left(), Top(), Width(), Height());
    CalcRects();
    Invalidate();
}

void TkxSkinCustomComboBox::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // A result of 1 tells Windows that the background is done, so it is not erased in a flash
    // before painting. Inside WM_PAINT nothing more is needed; for an erase from elsewhere the
    // whole control is painted into the given device context.
    Message.Result() = 1;
    HDC dc = Message.DC();
    if (FromWMPaint || !dc) return;
    PaintWindow(dc);
    if (!FEdit || !FEdit->HandleAllocated()) return;
    const int saved = SaveDC(dc);
    // The clip must be set before the origin moves, because IntersectClipRect takes coordinates in
    // the current origin. The edit then paints at its own (0, 0) inside its area, and RestoreDC
    // undoes both steps.
    IntersectClipRect(dc, FEdit->Left(), FEdit->Top(), FEdit->Left() + FEdit->Width(), FEdit->Top() + FEdit->Height());
    OffsetViewportOrgEx(dc, FEdit->Left(), FEdit->Top(), nullptr);
    SendMessage(FEdit->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

void TkxSkinCustomComboBox::SetCharCase(TEditCharCase Value) {
    // Kept even without an edit, since ShowEditor applies it to an edit made later.
    FCharCase = Value;
    if (FEdit) FEdit->SetCharCase(Value);
}

void TkxSkinCustomComboBox::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    // With a skin the pictures give the background, so the colour is stored without a repaint.
    if (!hasRecord()) {
        if (FEdit) FEdit->SetColor(Value);
        Invalidate();
    }
}

bool TkxSkinCustomComboBox::CanCancelDropDown() const { return IsPopupVisible() && !FMouseIn; }

// Without an inner edit the selection reads as 0, and the setters below do nothing.
Integer TkxSkinCustomComboBox::GetSelStart() const { return FEdit ? FEdit->SelStart() : 0; }
void TkxSkinCustomComboBox::SetSelStart(Integer Value) {
    if (FEdit) FEdit->SetSelStart(Value);
}
Integer TkxSkinCustomComboBox::GetSelLength() const { return FEdit ? FEdit->SelLength() : 0; }
void TkxSkinCustomComboBox::SetSelLength(Integer Value) {
    if (FEdit) FEdit->SetSelLength(Value);
}

// ---- inner edit ----

void TkxSkinCustomComboBox::SetStyle(TkxSkinCustomComboBoxStyle Value) {
    // Setting the same style again is ignored only if the edit's presence already agrees with it.
    // At run time an edit style whose edit does not exist yet therefore still goes through and
    // creates it; while designing an equal value returns at once.
    if (Value == FStyle && (Designing() || (Value == kxcbEditStyle) == (FEdit != nullptr))) return;
    FStyle = Value;
    if (Value == kxcbEditStyle) {
        if (!FEdit) ShowEditor();
        if (!Designing()) {
            // In the edit style the edit takes over the tab stop, otherwise Tab would halt twice
            // in one control. The box's text and, if it has it, the focus move to the edit too.
            const bool had = TabStop();
            SetTabStop(false);
            FEdit->SetTabStop(had);
            FEdit->SetText(Text());
            if (Focused()) FEdit->SetFocus();
        }
    } else if (FEdit) {
        HideEditor();
    }
    CalcRects();
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

// Creates the inner edit, hooks its window procedure and sends its events to the combo box. The
// font is applied before AdjustEditPos, which measures it, and CalcRects runs between them to
// supply the item area.
void TkxSkinCustomComboBox::ShowEditor() {
    FEdit = FNumEdit ? new TkxSkinNumEdit(this) : new TkxCustomEdit(this);
    FEdit->SetParent(this);
    FEdit->SetColor(FDefaultColor);
    FEdit->SetAutoSize(false);
    FEdit->SetHideSelection(FHideSelection);
    FEdit->SetVisible(true);
    FEditWindowProc.Install(FEdit, [this](TMessage& M) { EditWindowProcHook(M); });
    FEdit->OnEditCancelMode = [this](TControl* C) { EditCancelMode(C); };
    FEdit->OnChange = [this](TObject* S) { EditChange(S); };
    // The edit holds the focus, so the box itself gets no keys in this style. Its key events are
    // passed on here with the combo box as the sender.
    FEdit->OnKeyDown = [this](TObject*, Word& K, TShiftState S) {
        if (OnKeyDown) OnKeyDown(this, K, S);
    };
    FEdit->OnKeyUp = [this](TObject*, Word& K, TShiftState S) {
        if (OnKeyUp) OnKeyUp(this, K, S);
    };
    FEdit->OnKeyPress = [this](TObject*, char& K) {
        if (OnKeyPress) OnKeyPress(this, K);
    };
    FEdit->SetCharCase(FCharCase);
    applyEditFont();
    CalcRects();
    AdjustEditPos();
}

void TkxSkinCustomComboBox::HideEditor() {
    // The hook comes off first because EditWindowProcHook uses FEdit without testing it in several
    // cases. The member is cleared before hiding and deleting, so handlers run by the lost focus
    // already see a box without an edit.
    FEditWindowProc.Remove();
    TkxCustomEdit* e = FEdit;
    FEdit = nullptr;
    e->SetVisible(false);
    delete e;
}

// Chooses the edit's font: the box's own without a skin, the record's with UseSkinFont, otherwise
// the default font in the record's colour. The colour is set after Assign, which copies a colour
// too, and the disabled colour comes last so that it overrides the active one.
void TkxSkinCustomComboBox::applyEditFont() {
    TFont* f = FEdit->Font();
    if (!hasRecord()) {
        f->SetName(Font()->Name());
        f->SetStyle(Font()->Style());
        f->SetColor(Font()->Color());
        f->SetHeight(Font()->Height());
    } else if (FUseSkinFont) {
        f->SetStyle(FontStyle);
        f->SetHeight(FontHeight);
        f->SetName(FontName);
        f->SetColor(FontColor);
    } else {
        f->Assign(DefaultFont());
        f->SetColor(FontColor);
    }
    if (hasRecord() && !IsNull(ActiveSkinRect) && (FEdit->Focused() || FMouseIn)) f->SetColor(ActiveFontColor);
    ApplyCharSet(f, SkinData(), DefaultFont());
    FEdit->SetEditTransparent(hasRecord());
    if (!Enabled()) f->SetColor(GetDisabledFontColor());
}

// Runs when the edit's text changes and brings the list and the box's text in line with it.
// FromEdit is up for the whole call so that CMTextChanged does not write the text back.
void TkxSkinCustomComboBox::EditChange(TObject*) {
    FromEdit = true;
    const String t = FEdit->Text();
    if (!t.empty()) {
        const LRESULT found =
            SendMessage(FListBox->ListBox->Handle(), LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(t.c_str()));
        if (found != LB_ERR) {
            if (FAutoComplete) FListBox->SetItemIndex(Integer(found));
            else FListBox->SetTopIndex(Integer(found));
        }
    }
    SetText(t);
    FromEdit = false;
}

void TkxSkinCustomComboBox::AdjustEditPos() {
    if (!FEdit) return;
    const Integer h = FontTextHeight(FEdit->Font());
    // Centres one line of text in the item area. With an area from 2 to 18 and a text height of 13
    // the top is 2 + (16 - 13) / 2 = 3, the odd pixel going below.
    FEdit->SetBounds(CBItem.R.Left, CBItem.R.Top + (RectHeight(CBItem.R) - h) / 2, RectWidth(CBItem.R), h);
}

TColor TkxSkinCustomComboBox::GetDisabledFontColor() const {
    if (!hasRecord()) return clGrayText;
    // The colour for disabled text is taken from the skin's "edit" record, not from the combo
    // record; without that record the system grey is used.
    auto* e = FSD.Record<TkxDataSkinEditControl>("edit");
    return e ? e->DisabledFontColor : clGrayText;
}

void TkxSkinCustomComboBox::EditCancelMode(TControl* C) {
    // Presses on the box or on a part of its list are dealt with by those controls and must not
    // close the drop-down first. A press on another control, or a message without a control,
    // cancels it.
    if (C && (C == this || C == FListBox || C == FListBox->ScrollBar || C == FListBox->HScrollBar ||
              C == FListBox->ListBox))
        return;
    CloseUp(false);
}

void TkxSkinCustomComboBox::CMCancelMode(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    EditCancelMode(reinterpret_cast<TControl*>(Message.LParam));
}

void TkxSkinCustomComboBox::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    if (FEdit) {
        FEdit->SetEnabled(Enabled());
        if (!Enabled()) FEdit->Font()->SetColor(GetDisabledFontColor());
        else FEdit->Font()->SetColor(hasRecord() ? FontColor : DefaultFont()->Color());
    }
    Invalidate();
}

void TkxSkinCustomComboBox::WMSetFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    if (FEdit) {
        // SetFocus makes Windows send WM_KILLFOCUS to the box before it returns, and WMKillFocus
        // sets the edit to the plain font colour. The active colour therefore has to be set after
        // this call.
        FEdit->SetFocus();
        if (hasRecord() && !IsNull(ActiveSkinRect)) {
            FEdit->Font()->SetColor(ActiveFontColor);
            Invalidate();
        }
    } else {
        Invalidate();
    }
}

void TkxSkinCustomComboBox::WMKillFocus(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    // With an inner edit the box also loses the focus when it hands it to that edit, so closing is
    // left to the edit's own WM_KILLFOCUS in EditWindowProcHook.
    if (!FEdit && IsPopupVisible()) CloseUp(false);
    Invalidate();
    if (FEdit && hasRecord() && !IsNull(ActiveSkinRect)) FEdit->Font()->SetColor(FontColor);
}

void TkxSkinCustomComboBox::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    FMouseIn = true;
    // A focused edit already has the active colour, so hovering changes it just for one without
    // focus; leaving applies the same test.
    if (FEdit && hasRecord() && !IsNull(ActiveSkinRect) && !FEdit->Focused()) FEdit->Font()->SetColor(ActiveFontColor);
    if ((hasRecord() && !IsNull(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
}

void TkxSkinCustomComboBox::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    FMouseIn = false;
    if (FEdit && hasRecord() && !IsNull(ActiveSkinRect) && !FEdit->Focused()) FEdit->Font()->SetColor(FontColor);
    if ((hasRecord() && !IsNull(ActiveSkinRect)) || FToolButtonStyle) Invalidate();
    // No further MouseMove comes once the pointer is outside, so the button's hot state has to be
    // cleared here.
    if (Button.MouseIn) {
        Button.MouseIn = false;
        Invalidate();
    }
}

// ---- drop-down ----

void TkxSkinCustomComboBox::DropDown() {
    // An empty list does not open, and OnDropDown is not fired for it.
    const Integer count = FListBox->Items()->Count();
    if (count == 0) return;
    WasInLB = false;
    if (TimerMode != 0) StopTimer();
    if (OnDropDown) OnDropDown(this);
    FListBox->SetWidth(FListBoxWidth > 0 ? FListBoxWidth : Width());
    FListBox->SetHeight(FListBox->CalcHeight(std::min(FDropDownCount, count)));
    TPoint p = ClientToScreen(Point(0, Height()));
    TRect work;
    GetMonitorWorkArea(Handle(), true, work);
    // Flips the list above the box if it would pass the bottom of the work area. For a box from
    // 980 to 1000, a list 100 high and a work area ending at 1040, 1100 is too far, so the list
    // starts at 1000 - 20 - 100 = 880 and ends at the box's top.
    if (p.Y + FListBox->Height() > work.Bottom) p.Y = p.Y - Height() - FListBox->Height();
    // Kept inside the work area across as well.
    if (p.X + FListBox->Width() > work.Right) p.X = work.Right - FListBox->Width();
    // The left edge is checked last, so a list wider than the work area starts at its left side
    // and loses its right part.
    if (p.X < work.Left) p.X = work.Left;
    if (FEdit) FEdit->SetFocus();
    // Remembered for two uses: CloseUp(false) puts this selection back, and shownIndex keeps this
    // item on the face while hovering moves the list's own selection.
    FOldItemIndex = FListBox->ItemIndex();
    if (FOldItemIndex == 0 && count >= 2) {
        FListBox->SetItemIndex(1);
        FListBox->SetItemIndex(0);
    }
    // Set before Show, which may pump messages until the fade ends, so the face is painted open
    // meanwhile. Show comes last because the box may have been freed when it returns; no member
    // may be touched after it.
    FDropDown = true;
    if (FToolButtonStyle) Invalidate();
    FListBox->SetTopIndex(FListBox->ItemIndex());
    FListBox->Show(p);
}

// Closes the list. With Value the highlighted item becomes the text and OnClick, Change and
// OnCloseUp fire; without it the selection from before the opening returns silently. Opened at
// item 2 and hovered to 5, Escape gives 2 again.
void TkxSkinCustomComboBox::CloseUp(bool Value) {
    if (!FListBox || !IsPopupVisible()) return;
    // Hidden before anything else, so a second CloseUp set off by the steps below, such as a focus
    // change in a handler, finds no visible list and returns.
    FListBox->Hide();
    const Integer i = FListBox->ItemIndex();
    if (i < 0) {
        FListBox->SetItemIndex(FOldItemIndex);
    } else if (Value && i < FListBox->Items()->Count()) {
        const String t = FListBox->Items()->Strings(i);
        if (FEdit) {
            // Setting the edit's text is enough here: its change event reaches EditChange, which
            // updates the box's text.
            FEdit->SetText(t);
            FEdit->SelectAll();
        } else {
            SetText(t);
            Invalidate();
        }
        // Updated before the events, so a handler that asks for the shown item already meets the
        // accepted one as the old index.
        FOldItemIndex = i;
        const std::shared_ptr<bool> alive = FAlive;
        if (OnClick) OnClick(this);
        if (!*alive) return;
        Change();
        if (!*alive) return;
    }
    if (!Value) FListBox->SetItemIndex(FOldItemIndex);
    FDropDown = false;
    Invalidate();
    if (Value && OnCloseUp) OnCloseUp(this);
}

void TkxSkinCustomComboBox::ListBoxWindowProcHook(TMessage& Message) {
    TkxComboSteps::ListBoxMessage(*this, Message);
}

void TkxSkinCustomComboBox::ListBoxMouseMove(TObject*, TShiftState, Integer X, Integer Y) {
    // Moves the highlight in the list alone. The text and the events wait until the list is closed
    // with an accepted choice.
    const Integer i = FListBox->ItemAtPos(Point(X, Y), true);
    if (i >= 0 && i < FListBox->Items()->Count()) FListBox->SetItemIndex(i);
}

// While the button is held after opening, the box has the mouse capture and the list gets no moves
// of its own. The cursor is converted to list coordinates and, when TrackListPointer allows it,
// sent on as a WM_MOUSEMOVE.
void TkxSkinCustomComboBox::ProcessListBox() {
    TkxListBox* l = FListBox->ListBox;
    TPoint p;
    GetCursorPos(&p);
    p = l->ScreenToClient(p);
    if (TkxComboSteps::TrackListPointer(*this, p.Y, l->Height(), FListBox->ScrollBar != nullptr)) {
        // The x given is a fixed 1, so the row is chosen by height alone, even if the pointer has
        // strayed sideways. WasInLB then tells MouseUp that the release belongs to the list.
        l->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(1, p.Y));
        WasInLB = true;
    }
}

void TkxSkinCustomComboBox::StartTimer() { TkxComboSteps::StartScrollTimer(*this); }
void TkxSkinCustomComboBox::StopTimer() { TkxComboSteps::StopScrollTimer(*this); }

void TkxSkinCustomComboBox::WMTimer(TMessage& Message) {
    InheritedMessage<TkxSkinCustomComboBox>(Message);
    // Other timers of this window are left to the inherited handler. Mode 1 scrolls up and mode 2
    // down, one item per tick, stopping at the first and last item.
    if (Message.WParam != TkxComboSteps::kScrollTimer) return;
    const Integer i = FListBox->ItemIndex();
    if (TimerMode == 1 && i >= 1) FListBox->SetItemIndex(i - 1);
    else if (TimerMode == 2 && i < FListBox->Items()->Count() - 1) FListBox->SetItemIndex(i + 1);
}

void TkxSkinCustomComboBox::MouseDown(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Btn, Shift, X, Y);
    if (!Focused() && !FEdit && CanFocus()) SetFocus();
    if (Btn != mbLeft) return;
    // Opens from the button, from the item area of a box without an edit, or from anywhere in the
    // tool-button look. With an edit the item area belongs to the edit. Button.MouseIn is the
    // state left by the last MouseMove.
    const bool hit = Button.MouseIn || (Inside(CBItem.R, X, Y) && !FEdit) || FToolButtonStyle;
    if (hit) {
        Button.Down = true;
        Invalidate();
        if (!IsPopupVisible()) {
            WasInLB = false;
            // Set before DropDown, whose fade may pump messages: a move or release that arrives
            // meanwhile must already be treated as part of this press.
            FLBDown = true;
            DropDown();
        } else {
            CloseUp(false);
        }
    } else if (IsPopupVisible()) {
        CloseUp(false);
    }
}

void TkxSkinCustomComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    // Until the button is released the moves steer the open list, and the button's hot state is
    // left alone.
    if (FLBDown) {
        ProcessListBox();
        return;
    }
    const bool in = Inside(Button.R, X, Y);
    if (in != Button.MouseIn) {
        Button.MouseIn = in;
        Invalidate();
    }
}

// Ends a press that opened the list. If the pointer reached the list during the press, the release
// counts as a choice there; otherwise it just ends the tracking, and the list stays open for a
// separate click.
void TkxSkinCustomComboBox::MouseUp(TMouseButton Btn, TShiftState Shift, Integer X, Integer Y) {
    if (FLBDown && WasInLB) {
        SetMouseCapture(false);
        FLBDown = false;
        // Where the button came up, not where the pointer is now: by the
        // time the release is handled the pointer may have left the list.
        const TPoint p = ClientToScreen(Point(X, Y));
        const bool overRows = WindowFromPoint(p) == FListBox->ListBox->Handle();
        if (TimerMode != 0) StopTimer();
        const std::shared_ptr<bool> alive = FAlive;
        // Virtual, so a derived box decides what a release means; the check combo box toggles the
        // item and keeps the list open. Handlers run from here may free the box, hence the test
        // that follows.
        ListPressEnded(overRows);
        if (!*alive) return;
    } else {
        FLBDown = false;
    }
    TkxSkinCustomControl::MouseUp(Btn, Shift, X, Y);
    if (Button.Down) {
        Button.Down = false;
        Invalidate();
    }
}

// ---- keys ----

void TkxSkinCustomComboBox::EditUp1(bool AChange) {
    // With AChange the box's SetItemIndex is used, which sets the text and fires the events;
    // without it just the list's highlight moves, as wanted while the list is open. At the first
    // item or with none selected nothing happens.
    const Integer i = FListBox->ItemIndex();
    if (i <= 0) return;
    if (AChange) SetItemIndex(i - 1);
    else FListBox->SetItemIndex(i - 1);
}

void TkxSkinCustomComboBox::EditDown1(bool AChange) {
    const Integer i = FListBox->ItemIndex();
    // With nothing selected, -1 leads on to item 0. For an empty list the test is -1 >= -1, so it
    // returns.
    if (i >= FListBox->Items()->Count() - 1) return;
    if (AChange) SetItemIndex(i + 1);
    else FListBox->SetItemIndex(i + 1);
}

void TkxSkinCustomComboBox::EditPageUp1(bool AChange) {
    const Integer i = std::max(0, FListBox->ItemIndex() - FDropDownCount - 1);
    if (AChange) SetItemIndex(i);
    else FListBox->SetItemIndex(i);
}

void TkxSkinCustomComboBox::EditPageDown1(bool AChange) {
    // Cut to the last item: with 25 items, a DropDownCount of 8 and item 20 selected, 27 becomes
    // 24.
    const Integer i = std::min(FListBox->Items()->Count() - 1, FListBox->ItemIndex() + FDropDownCount - 1);
    if (AChange) SetItemIndex(i);
    else FListBox->SetItemIndex(i);
}

void TkxSkinCustomComboBox::selectAllInEdit() {
    if (FEdit) FEdit->SelectAll();
}

// The step used with an inner edit. It writes the new text and selects all of it, so the next
// typed character replaces the item's text. OnClick comes last because its handler may free the
// box.
void TkxSkinCustomComboBox::EditUp(bool AChange) {
    const Integer i = FListBox->ItemIndex();
    if (i <= 0) return;
    FListBox->SetItemIndex(i - 1);
    if (!AChange) return;
    SetText(FListBox->Items()->Strings(i - 1));
    selectAllInEdit();
    if (OnClick) OnClick(this);
}

void TkxSkinCustomComboBox::EditDown(bool AChange) {
    const Integer i = FListBox->ItemIndex();
    if (i >= FListBox->Items()->Count() - 1) return;
    FListBox->SetItemIndex(i + 1);
    if (!AChange) return;
    SetText(FListBox->Items()->Strings(i + 1));
    selectAllInEdit();
    if (OnClick) OnClick(this);
}

void TkxSkinCustomComboBox::CMWantSpecialKey(TMessage& Message) {
    const WPARAM k = Message.WParam;
    // Claims the arrow keys, which a form would otherwise use to move between controls; other keys
    // get the inherited answer.
    if (k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN) Message.Result = 1;
    else InheritedMessage<TkxSkinCustomComboBox>(Message);
}

void TkxSkinCustomComboBox::KeyDown(Word& Key, TShiftState Shift) {
    TkxSkinCustomControl::KeyDown(Key, Shift);
    TkxComboSteps::KeyDown(*this, Key, Shift);
}

void TkxSkinCustomComboBox::WMMouseWheel(TMessage& Message) {
    // With an edit the wheel is handled in EditWindowProcHook. Here a closed box changes its value
    // and fires events, while an open list just moves its highlight.
    if (FEdit) return;
    const bool change = !IsPopupVisible();
    // The wheel delta is signed and must be cast before the comparison: -120 arrives as 0xFF88,
    // which unsigned would be 65416 and look like a turn upwards.
    if (static_cast<SHORT>(HIWORD(Message.WParam)) <= 0) EditDown1(change);
    else EditUp1(change);
}

void TkxSkinCustomComboBox::KeyPress(char& Key) {
    TkxSkinCustomControl::KeyPress(Key);
    // The inherited call comes first so that an OnKeyPress handler can clear the key and thereby
    // stop the search.
    if (Key) FindLBItem(String(1, Key));
}

// Type-ahead for a box without typing in an edit. With AutoComplete, letters less than 500 ms
// apart add up to one prefix, so "b" and then "l" look for "bl"; after a longer pause the prefix
// starts anew.
void TkxSkinCustomComboBox::FindLBItem(const String& S) {
    TkxListBox* l = FListBox->ListBox;
    if (!l) return;
    String search = S;
    if (FAutoComplete) {
        const DWORD now = GetTickCount();
        if (now - FLastTime >= 500) FFilter.clear();
        FLastTime = now;
        FFilter += S;
        search = FFilter;
    }
    if (search.empty()) return;
    // LB_FINDSTRING starts after the given item and wraps round. A single letter thus steps
    // through its matches: in Apple, Blue, Brown, "b" goes from Blue to Brown and, after a pause,
    // back to Blue. A longer prefix searches from the top so that the current item can still
    // match.
    const WPARAM from = search.size() == 1 ? static_cast<WPARAM>(FListBox->ItemIndex()) : WPARAM(-1);
    const LRESULT found = SendMessage(l->Handle(), LB_FINDSTRING, from, reinterpret_cast<LPARAM>(search.c_str()));
    if (found != LB_ERR) SetItemIndex(Integer(found));
}

void TkxSkinCustomComboBox::FindLBItemFromEdit() {
    const DWORD now = GetTickCount();
    // Calls within 200 ms of the last search are skipped, so quick typing does not complete after
    // every key.
    if (now - FLastTime <= 200) return;
    FLastTime = now;
    TkxListBox* l = FListBox->ListBox;
    if (!FEdit || !l) return;
    const String t = FEdit->Text();
    if (t.empty()) return;
    const WPARAM from = t.size() == 1 ? static_cast<WPARAM>(FListBox->ItemIndex()) : WPARAM(-1);
    const LRESULT found = SendMessage(l->Handle(), LB_FINDSTRING, from, reinterpret_cast<LPARAM>(t.c_str()));
    if (found == LB_ERR) return;
    SetItemIndex(Integer(found));
    // t was read before SetItemIndex replaced the edit's text, so its length marks where the
    // user's typing ends. After "bl" finds "Blue", the selection starts at 2 with length 2, and
    // the next key overwrites the suggested "ue".
    const Integer n = static_cast<Integer>(t.size());
    FEdit->SetSelStart(n);
    FEdit->SetSelLength(static_cast<Integer>(FEdit->Text().size()) - n);
}

// Sees the edit's messages before the edit does. Cases that break are passed on at the end; those
// that return have either consumed the message or passed it on themselves. The open state is taken
// once at the top, before a case can close the list.
void TkxSkinCustomComboBox::EditWindowProcHook(TMessage& Message) {
    const bool open = IsPopupVisible();
    switch (Message.Msg) {
    case WM_SETFOCUS:
        if (hasRecord() && !IsNull(ActiveSkinRect)) {
            FEdit->Font()->SetColor(ActiveFontColor);
            Invalidate();
        }
        break;
    case WM_KILLFOCUS:
        if (open) CloseUp(false);
        if (hasRecord() && !IsNull(ActiveSkinRect)) {
            FEdit->Font()->SetColor(FontColor);
            Invalidate();
        }
        break;
    case WM_KEYDOWN:
        switch (Message.WParam) {
        case VK_RETURN:
            if (open) CloseUp(true);
            break;
        case VK_ESCAPE:
            if (open) CloseUp(false);
            break;
        case VK_PRIOR:
            if (open) EditPageUp1(false);
            break;
        case VK_NEXT:
            if (open) EditPageDown1(false);
            break;
        // Up and Down choose items and are not passed on, because the edit would also move its
        // caret.
        case VK_UP: EditUp(true); return;
        case VK_DOWN: EditDown(true); return;
        default: break;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // The probe font just finds out which character set ApplyCharSet yields for this skin; the
        // three East Asian sets below take their own path on key release.
        TFont probe;
        ApplyCharSet(&probe, SkinData(), DefaultFont());
        const Byte cs = probe.CharSet();
        const WPARAM key = Message.WParam;
        if (cs == SHIFTJIS_CHARSET || cs == GB2312_CHARSET || cs == CHINESEBIG5_CHARSET) {
            // Deleting must not trigger completion, which would put the removed letters straight
            // back.
            if (key == VK_DELETE || key == VK_BACK) break;
            // A selection survives keys that typed nothing (Ctrl+C, Shift
            // and the arrows, Tab): only a key that produced a character
            // replaces it.
            if (FCharTyped && FEdit) FEdit->SetSelText(String());
            FCharTyped = false;
            FEditWindowProc.CallPrevious(Message);
            if (FAutoComplete) FindLBItemFromEdit();
            return;
        }
        // Virtual keys from 0x30 start with the digits and letters. Backspace, Delete, Shift and
        // the arrows lie below it and do not complete. The message goes to the edit first, then
        // the search runs on its text.
        if (Message.Msg == WM_KEYUP && key >= 0x30) {
            FEditWindowProc.CallPrevious(Message);
            if (FAutoComplete) FindLBItemFromEdit();
            return;
        }
        break;
    }
    case WM_CHAR:
        // Control characters such as Backspace (8) or Ctrl+C (3) arrive as WM_CHAR too but type
        // nothing; the printable ones begin at 0x20. The flag is used by the next key release.
        FCharTyped = Message.WParam >= 0x20;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (open) CloseUp(false);
        break;
    case WM_MOUSEWHEEL:
        if (static_cast<SHORT>(HIWORD(Message.WParam)) < 1) EditDown(!open);
        else EditUp(!open);
        break;
    default:
        break;
    }
    FEditWindowProc.CallPrevious(Message);
}

// ---- painting ----

Integer TkxSkinCustomComboBox::shownIndex() const {
    // While the list is open its selection follows the pointer, so the face keeps the item from
    // before the opening until the choice is accepted. An index outside the items becomes -1, and
    // DrawItemIn then draws nothing.
    const Integer i = IsPopupVisible() ? FOldItemIndex : FListBox->ItemIndex();
    return (i < 0 || i >= FListBox->Items()->Count()) ? -1 : i;
}

bool TkxSkinCustomComboBox::hasFocus() const { return Focused() || (FEdit && FEdit->Focused()); }

void TkxSkinCustomComboBox::DrawItemIn(TCanvas* C, const TRect& TextRect, Integer W, Integer H) {
    const Integer i = shownIndex();
    if (i < 0) return;
    TOwnerDrawState state;
    if (Focused()) state.Include(odFocused);
    // A handler replaces the whole drawing of the item, image and text alike.
    if (OnComboBoxDrawItem) {
        OnComboBoxDrawItem(this, C, i, W, H, TextRect, state);
        return;
    }
    TRect tr = TextRect;
    if (TCustomImageList* images = Images()) {
        // A negative ImageIndex gives each item the picture of its own number; any other value
        // shows that one picture for all items.
        const Integer img = ImageIndex() < 0 ? i : ImageIndex();
        if (img < images->Count())
            images->Draw(C, tr.Left, tr.Top + RectHeight(tr) / 2 - images->Height() / 2, img, true);
        // The text is shifted even when the list has no picture for this index, so items with and
        // without one line up.
        tr.Left += images->Width() + 2;
    }
    C->Brush()->SetStyle(bsClear);
    const String text = FListBox->Items()->Strings(i);
    if (FListBox->TabWidths()->Count() > 0) TkxListBox::DrawTabbedString(text, FListBox->TabWidths(), 0, tr, C);
    else KXDrawText2(C, text, tr);
}

void DrawComboDefaultItem(TCanvas* C, const TRect& R, const TFont* Font, const TkxSkinData* SD,
                          const TFont* DefaultFont, TColor Fill, TColor TextColor,
                          const std::function<void(TCanvas* Canvas, const TRect& TextRect)>& DrawItem) {
    // Draws the item into a bitmap of its own and copies it over in one go. DrawItem therefore
    // works in coordinates that start at (0, 0), with a margin of 2 pixels on the left and right.
    if (RectWidth(R) <= 0 || RectHeight(R) <= 0) return;
    TBitmap b;
    b.SetSize(RectWidth(R), RectHeight(R));
    TCanvas* bc = b.Canvas();
    bc->Font()->SetName(Font->Name());
    bc->Font()->SetStyle(Font->Style());
    bc->Font()->SetHeight(Font->Height());
    ApplyCharSet(bc->Font(), SD, DefaultFont);
    bc->Brush()->SetStyle(bsSolid);
    bc->Brush()->SetColor(Fill);
    bc->Font()->SetColor(TextColor);
    bc->FillRect(Rect(0, 0, b.Width(), b.Height()));
    DrawItem(bc, Rect(2, 0, b.Width() - 2, b.Height()));
    C->Draw(R.Left, R.Top, &b);
}

void TkxSkinCustomComboBox::DrawDefaultItem(TCanvas* C) {
    const bool focus = hasFocus();
    DrawComboDefaultItem(C, CBItem.R, Font(), SkinData(), DefaultFont(), focus ? clHighlight : FDefaultColor,
                         focus ? clHighlightText : DefaultFont()->Color(), [&](TCanvas* bc, const TRect& tr) {
                             DrawItemIn(bc, tr, RectWidth(CBItem.R), RectHeight(CBItem.R));
                         });
}

void DrawComboDefaultButton(TCanvas* C, const TkxCBButtonX& Button, bool Enabled) {
    const TRect& r = Button.R;
    // A button pressed but no longer under the pointer is drawn idle, showing the user that the
    // pointer has moved off it.
    DrawBuiltInFace(C, r, Button.MouseIn ? FaceState(Button.Down, true) : kxfsIdle);
    DrawArrowImage(C, r, Enabled ? clBlack : clBtnShadow, 4);
}

void DrawComboToolDefaultFace(TCanvas* C, const TRect& R, bool Open, bool Hot) {
    DrawBuiltInFace(C, R, FaceState(Open, Hot));
}

// Takes the first of two records that exists; the result can be null when the skin has neither, so
// callers must test it.
TkxDataSkinButtonControl* ComboToolRecord(const TkxSkinDataLink& SD) {
    auto* r = SD.Record<TkxDataSkinButtonControl>("resizetoolbutton");
    return r ? r : SD.Record<TkxDataSkinButtonControl>("resizebutton");
}

void TkxSkinCustomComboBox::DrawButton(TCanvas* C) {
    if (!hasRecord()) {
        DrawComboDefaultButton(C, Button, Enabled());
        return;
    }
    DrawComboSkinButton(C, Button, Enabled(), Picture, UnEnabledButtonRect, DownButtonRect, ActiveButtonRect);
}

void DrawComboSkinButton(TCanvas* C, const TkxCBButtonX& Button, bool Enabled, TBitmap* Picture,
                         const TRect& UnEnabledRect, const TRect& DownRect, const TRect& ActiveRect) {
    if (!Picture) return;
    TRect from{};
    // The checks run from the strongest state down. A disabled button without a picture of its own
    // falls through to the others, and if nothing fits, the button already present in the body
    // picture is left as it is.
    if (!Enabled && !IsNull(UnEnabledRect)) from = UnEnabledRect;
    else if (Button.Down && Button.MouseIn) from = DownRect;
    else if (Button.MouseIn) from = ActiveRect;
    if (!IsNull(from)) C->CopyRect(Button.R, Picture->Canvas(), from);
}

void TkxSkinCustomComboBox::DrawSkinItem(TCanvas* C, TBitmap* Body) {
    const Integer w = RectWidth(CBItem.R);
    if (w <= 0) return;
    const Integer h = !IsNull(SItemRect) ? RectHeight(SItemRect)
                      : !IsNull(FocusItemRect) ? RectHeight(FocusItemRect)
                                               : RectHeight(CBItem.R);
    const bool focus = hasFocus();
    TBitmap b;
    // An item without its own picture takes the matching part of the body already painted, so the
    // text lies on the skin's background.
    auto copyBody = [&] {
        b.SetSize(w, h);
        b.Canvas()->CopyRect(Rect(0, 0, w, h), Body->Canvas(), Bounds(CBItem.R.Left, CBItem.R.Top, w, h));
    };
    // Focus goes before hovering, and hovering before the plain look.
    if (focus) {
        if (IsNull(FocusItemRect)) copyBody();
        else CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, FocusItemRect, w, h, FocusItemStretchEffect);
    } else if (FMouseIn && !IsNull(ActiveItemRect) && !IsNull(ActiveSkinRect)) {
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, ActiveItemRect, w, h, ItemStretchEffect);
    } else if (!IsNull(SItemRect)) {
        CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &b, Picture, SItemRect, w, h, ItemStretchEffect);
    } else {
        copyBody();
    }
    TRect tr = ItemTextRect;
    // The text rectangle is measured on the item picture and grows by as much as the item does:
    // with a picture 80 wide and an item 130 wide, a right edge of 76 becomes 126.
    tr.Right += w - RectWidth(!IsNull(SItemRect) ? SItemRect : ClRect);
    drawSkinItemOn(C, b, tr, focus, true);
}

void TkxSkinCustomComboBox::drawSkinItemOn(TCanvas* C, TBitmap& B, const TRect& TextRect, bool Focus,
                                           bool ShowDisabled) {
    TCanvas* bc = B.Canvas();
    if (FUseSkinFont) {
        bc->Font()->SetName(FontName);
        bc->Font()->SetStyle(FontStyle);
        bc->Font()->SetHeight(FontHeight);
    } else {
        bc->Font()->Assign(DefaultFont());
    }
    ApplyCharSet(bc->Font(), SkinData(), DefaultFont());
    // Each later test overrides the former: plain, then focused or hovered, then disabled when the
    // caller wants that shown.
    TColor color = FontColor;
    if (Focus) color = FocusFontColor;
    else if (FMouseIn && !IsNull(ActiveSkinRect)) color = ActiveFontColor;
    if (ShowDisabled && !Enabled()) color = GetDisabledFontColor();
    bc->Font()->SetColor(color);
    bc->Brush()->SetStyle(bsClear);
    // With an OnComboBoxDrawItem handler the focus mark is left to that handler.
    if (!OnComboBoxDrawItem && Focus && ShowFocus) DrawSkinFocusRect(bc, Rect(0, 0, B.Width(), B.Height()));
    DrawItemIn(bc, TextRect, B.Width(), B.Height());
    C->Draw(CBItem.R.Left, CBItem.R.Top, &B);
}

void DrawComboResizeButton(TCanvas* C, const TkxSkinDataLink& SD, const TkxCBButtonX& Button, bool Enabled,
                           TBitmap* MarkerPicture) {
    TkxDataSkinButtonControl* r = nullptr;
    // The first record found wins, so a skin can give combo buttons their own look and otherwise
    // share a more general one.
    for (const char* name : {"combobutton", "editbutton", "resizebutton"})
        if ((r = SD.Record<TkxDataSkinButtonControl>(name))) break;
    TBitmap* pic = r ? SD.StoredPicture(r->PictureIndex) : nullptr;
    const Integer w = RectWidth(Button.R), h = RectHeight(Button.R);
    // pic is null when no record was found, so this test also guards the uses of r below.
    if (!pic || w <= 0 || h <= 0) return;
    const bool pressed = Button.Down && Button.MouseIn;
    // Missing state pictures fall back step by step: down to active, active to the plain one.
    const TRect active = IsNull(r->ActiveSkinRect) ? r->SkinRect : r->ActiveSkinRect;
    const TRect down = IsNull(r->DownSkinRect) ? active : r->DownSkinRect;
    const TRect& from = pressed ? down : Button.MouseIn ? active : r->SkinRect;
    const TkxNinePartGeometry g{r->LTPoint, r->RTPoint, r->LBPoint, r->RBPoint, r->ClRect};
    const TkxStretchRules rules{r->LeftStretch, r->TopStretch, r->RightStretch, r->BottomStretch, r->StretchEffect,
                                r->StretchType};
    TBitmap b;
    CreateSkinImage(g, g.Place(r->SkinRect, w, h), &b, pic, from, w, h, true, rules);
    const TColor arrow = pressed ? r->DownFontColor : Button.MouseIn ? r->ActiveFontColor : r->FontColor;
    if (IsNull(r->MenuMarkerRect)) {
        // When pressed, the arrow's rectangle starts 2 pixels lower, which moves its centre down
        // by 1, the same shift the marker picture gets through DY below. A disabled button shows
        // no built-in arrow.
        if (Enabled) DrawArrowImage(b.Canvas(), pressed ? Rect(0, 2, w, h) : Rect(0, 0, w, h), arrow, 4);
    } else {
        DrawComboMenuMarker(b.Canvas(), Rect(0, 0, w, h), Button.MouseIn, pressed, *r, MarkerPicture, pressed ? 1 : 0);
    }
    C->Draw(Button.R.Left, Button.R.Top, &b);
}

void DrawComboMenuMarker(TCanvas* C, const TRect& R, bool Over, bool Open, const TkxDataSkinButtonControl& Rec,
                         TBitmap* Picture, Integer DY) {
    // Starts from the plain marker and replaces it with the down or active one if the record has
    // it; an open button without a down marker uses the active one.
    TRect m = Rec.MenuMarkerRect;
    if (Open && !IsNull(Rec.MenuMarkerDownRect)) m = Rec.MenuMarkerDownRect;
    else if ((Open || Over) && !IsNull(Rec.MenuMarkerActiveRect)) m = Rec.MenuMarkerActiveRect;
    if (!Picture) return;
    TBitmap marker;
    marker.SetSize(RectWidth(m), RectHeight(m));
    marker.Canvas()->CopyRect(Rect(0, 0, marker.Width(), marker.Height()), Picture->Canvas(), m);
    // The background colour of the marker is made transparent, so the button face shows around it
    // when it is drawn centred in R.
    marker.SetTransparentColor(Rec.MenuMarkerTransparentColor);
    marker.SetTransparent(true);
    C->Draw(R.Left + (RectWidth(R) - marker.Width()) / 2, R.Top + (RectHeight(R) - marker.Height()) / 2 + DY, &marker);
}

void TkxSkinCustomComboBox::DrawResizeButton(TCanvas* C) { DrawComboResizeButton(C, FSD, Button, Enabled(), Picture); }

void TkxSkinCustomComboBox::DrawMenuMarker(TCanvas* C, const TRect& R, bool Over, bool Open,
                                           const TkxDataSkinButtonControl& Rec, Integer DY) {
    DrawComboMenuMarker(C, R, Over, Open, Rec, Picture, DY);
}

void TkxSkinCustomComboBox::DrawResizeSkinItem(TCanvas* C, TBitmap* Body) {
    const Integer w = RectWidth(CBItem.R), h = RectHeight(CBItem.R);
    if (w <= 0 || h <= 0) return;
    const bool focus = hasFocus();
    TBitmap b;
    b.SetSize(w, h);
    const auto inset = [](const TRect& R, Integer D) { return Rect(R.Left + D, R.Top + D, R.Right - D, R.Bottom - D); };
    if (focus && !IsNull(FocusItemRect)) {
        TRect inner = inset(ItemTextRect, 1);
        inner.Right -= RectWidth(SItemRect) - RectWidth(FocusItemRect);
        inner.Top -= RectHeight(SItemRect) - RectHeight(FocusItemRect);
        CreateStretchImage(&b, Picture, FocusItemRect, inner, true);
    } else if (FMouseIn && !IsNull(ActiveItemRect) && !IsNull(ActiveSkinRect)) {
        TRect inner = ItemTextRect;
        inner.Right -= RectWidth(SItemRect) - RectWidth(ActiveItemRect);
        inner.Top -= RectHeight(SItemRect) - RectHeight(ActiveItemRect);
        CreateStretchImage(&b, Picture, ActiveItemRect, inner, true);
    } else if (!IsNull(SItemRect)) {
        CreateStretchImage(&b, Picture, SItemRect, ItemTextRect, true);
    } else {
        b.Canvas()->CopyRect(Rect(0, 0, w, h), Body->Canvas(), CBItem.R);
    }
    TRect tr = ItemTextRect;
    tr.Right += w - RectWidth(!IsNull(SItemRect) ? SItemRect : ClRect);
    // At a free height the text area grows with the control: with a picture 20 high and a box 30
    // high the bottom moves down by 10.
    tr.Bottom += Height() - RectHeight(SkinRect);
    // The stretched look keeps the state's colour while disabled.
    drawSkinItemOn(C, b, tr, focus, false);
}

void TkxSkinCustomComboBox::CreateControlDefaultImage(TBitmap* B) {
    CalcRects();
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    if (FToolButtonStyle) {
        DrawComboToolDefaultFace(C, Rect(0, 0, Width(), Height()), FDropDown, FMouseIn || hasFocus());
        C->Font()->Assign(DefaultFont());
        // The arrow has the right 15 pixels and the text ends 2 before it: at a width of 120 the
        // text runs from 2 to 103 and the arrow from 105 to 120.
        DrawItemIn(C, Rect(2, 2, Width() - 17, Height() - 2), Width(), Height());
        DrawTrackArrowImage(C, Rect(Width() - 15, 0, Width(), Height()), C->Font()->Color());
        return;
    }
    C->Brush()->SetColor(FDefaultColor);
    C->FillRect(Rect(0, 0, Width(), Height()));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(Rect(0, 0, Width(), Height()));
    DrawButton(C);
    // In the edit style the inner edit lies over the item area and shows the text, so no item is
    // drawn.
    if (FStyle == kxcbFixedStyle) DrawDefaultItem(C);
}

void TkxSkinCustomComboBox::CreateControlSkinImage(TBitmap* B) {
    CalcRects();
    if (FToolButtonStyle) {
        // The tool-button look draws its body from a button record.
        auto* r = ComboToolRecord(FSD);
        TBitmap* pic = r ? FSD.StoredPicture(r->PictureIndex) : nullptr;
        if (!pic) return;
        // An open list outranks hovering or focus. A state without its own picture falls back to
        // the plain one on the next line.
        TRect from = FDropDown ? r->DownSkinRect : (FMouseIn || hasFocus()) ? r->ActiveSkinRect : r->SkinRect;
        if (IsNull(from)) from = r->SkinRect;
        CreateStretchImage(B, pic, from, r->ClRect, true);
        TCanvas* C = B->Canvas();
        if (FUseSkinFont) {
            C->Font()->SetName(r->FontName);
            C->Font()->SetStyle(r->FontStyle);
            C->Font()->SetHeight(r->FontHeight);
        } else {
            C->Font()->Assign(DefaultFont());
        }
        ApplyCharSet(C->Font(), SkinData(), DefaultFont());
        C->Font()->SetColor(FDropDown               ? r->DownFontColor
                            : (FMouseIn || hasFocus()) ? r->ActiveFontColor
                            : Enabled()              ? r->FontColor
                                                     : r->DisabledFontColor);
        DrawItemIn(C, Rect(2, 2, Width() - 17, Height() - 2), Width(), Height());
        const TRect arrow = Rect(Width() - 15, 0, Width(), Height());
        if (!IsNull(r->MenuMarkerRect)) DrawMenuMarker(C, arrow, FMouseIn || hasFocus(), FDropDown, *r);
        else DrawTrackArrowImage(C, arrow, FDropDown ? r->DownFontColor : C->Font()->Color());
        return;
    }
    // Focus counts as active even when there is no active picture, so the branches below test
    // ActiveSkinRect again before using it.
    const bool active = (!IsNull(ActiveSkinRect) && FMouseIn) || hasFocus();
    if (!FUseSkinSize) {
        if (Picture) {
            const TRect cl = Rect(ClRect.Left + 3, ClRect.Top + 1, ClRect.Right - 3, ClRect.Bottom - 1);
            CreateStretchImage(B, Picture, active && !IsNull(ActiveSkinRect) ? ActiveSkinRect : SkinRect, cl, true);
        }
    } else if (active && !IsNull(ActiveSkinRect) && Picture) {
        // Built like the plain look, at the combo's own height: one at the
        // record's height would lose its bottom border on a shorter combo.
        CreateSkinControlImage(B, Picture, ActiveSkinRect);
    } else {
        TkxSkinCustomControl::CreateControlSkinImage(B);
    }
    if (FUseSkinSize) DrawButton(B->Canvas());
    else DrawResizeButton(B->Canvas());
    if (FStyle != kxcbFixedStyle) return;
    // Drawn after the body and the button because an item without a picture of its own copies its
    // background from the finished body.
    if (FUseSkinSize) DrawSkinItem(B->Canvas(), B);
    else DrawResizeSkinItem(B->Canvas(), B);
}

} // namespace kx
