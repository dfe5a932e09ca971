// The skinned edit: record, geometry, fonts and sizes, the frame in the
// non-client area and the text area's background, both from the record or
// in the built-in look.
#include <algorithm>

#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "controls/SkinCtrlsShared.h"
#include "forms/NorvaneSkinFrame.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"
#include "system/KXMessages.h"

namespace kx {

using skinctrls::SetRecordFont;

// Draws an edit from a skin record, or in a built-in look when there is none. GetSkinData copies
// the record into the control, CalcRects turns it into text and button rectangles for the present
// size, and WMNCCalcSize reserves the matching margins, so these must agree. PaintFrame draws the
// frame and button in window coordinates, while DrawEditBackGround fills the client area. Changes
// of skin, size or state end in InvalidateNC, which repaints both. With FUseSkinFont the height is
// the skin's; otherwise it is fitted to the font.
KX_PUBLISHED(TkxSkinEdit,
             Prop("Text", &TkxSkinEdit::Text, &TkxSkinEdit::SetText),
             Prop("DefaultColor", &TkxSkinEdit::DefaultColor, &TkxSkinEdit::SetDefaultColor),
             Prop("DefaultFont", &TkxSkinEdit::DefaultFont, &TkxSkinEdit::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinEdit::UseSkinFont, &TkxSkinEdit::SetUseSkinFont),
             Prop("DefaultWidth", &TkxSkinEdit::DefaultWidth, &TkxSkinEdit::SetDefaultWidth),
             Prop("DefaultHeight", &TkxSkinEdit::DefaultHeight, &TkxSkinEdit::SetDefaultHeight),
             Prop("ButtonMode", &TkxSkinEdit::ButtonMode, &TkxSkinEdit::SetButtonMode),
             Prop("SkinData", &TkxSkinEdit::SkinData, &TkxSkinEdit::SetSkinData),
             Prop("SkinDataName", &TkxSkinEdit::SkinDataName, &TkxSkinEdit::SetSkinDataName),
             Prop("AlphaBlend", &TkxSkinEdit::AlphaBlend, &TkxSkinEdit::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinEdit::AlphaBlendValue, &TkxSkinEdit::SetAlphaBlendValue),
             Prop("ReadOnly", &TkxSkinEdit::ReadOnly, &TkxSkinEdit::SetReadOnly).Default(false),
             Prop("Alignment", &TkxSkinEdit::Alignment, &TkxSkinEdit::SetAlignment).Default(taLeftJustify),
             Prop("Images", &TkxSkinEdit::Images, &TkxSkinEdit::SetImages),
             Prop("ButtonImageIndex", &TkxSkinEdit::ButtonImageIndex, &TkxSkinEdit::SetButtonImageIndex),
             Prop("LeftImageIndex", &TkxSkinEdit::LeftImageIndex, &TkxSkinEdit::SetLeftImageIndex),
             Prop("LeftImageHotIndex", &TkxSkinEdit::LeftImageHotIndex, &TkxSkinEdit::SetLeftImageHotIndex),
             Prop("LeftImageDownIndex", &TkxSkinEdit::LeftImageDownIndex, &TkxSkinEdit::SetLeftImageDownIndex),
             Prop("RightImageIndex", &TkxSkinEdit::RightImageIndex, &TkxSkinEdit::SetRightImageIndex),
             Prop("RightImageHotIndex", &TkxSkinEdit::RightImageHotIndex, &TkxSkinEdit::SetRightImageHotIndex),
             Prop("RightImageDownIndex", &TkxSkinEdit::RightImageDownIndex, &TkxSkinEdit::SetRightImageDownIndex),
             Event("OnLeftButtonClick", &TkxSkinEdit::OnLeftButtonClick),
             Event("OnRightButtonClick", &TkxSkinEdit::OnRightButtonClick),
             Event("OnButtonClick", &TkxSkinEdit::OnButtonClick),
             Prop("AutoSelect", &TkxSkinEdit::AutoSelect, &TkxSkinEdit::SetAutoSelect).Default(true),
             Prop("CharCase", &TkxSkinEdit::CharCase, &TkxSkinEdit::SetCharCase).Default(ecNormal),
             Prop("HideSelection", &TkxSkinEdit::HideSelection, &TkxSkinEdit::SetHideSelection).Default(true),
             Prop("MaxLength", &TkxSkinEdit::MaxLength, &TkxSkinEdit::SetMaxLength).Default(0),
             Prop("OEMConvert", &TkxSkinEdit::OEMConvert, &TkxSkinEdit::SetOEMConvert).Default(false),
             Event("OnChange", &TkxSkinEdit::OnChange));

KX_PUBLISHED(TkxSkinMaskEdit,
             Prop("BorderStyle", &TkxSkinMaskEdit::BorderStyle, &TkxSkinMaskEdit::SetBorderStyle).Default(bsSingle),
             Prop("EditMask", &TkxSkinMaskEdit::EditMask, &TkxSkinMaskEdit::SetEditMask));

KX_REGISTER_CLASSES(TkxSkinEdit, TkxSkinMaskEdit)

namespace {
// The skin walk and the frame skinner reach the edits by this class.
const bool kxEditWalkEntry = [] {
    RegisterSkinWalkClass(kxwcCustomEdit, SkinWalkHookOf<TkxSkinCustomEdit>());
    return true;
}();

// Four zeros mean that the record gives no such rectangle. An empty rectangle elsewhere, such as
// 5,5,5,5, does not count as missing.
bool NullRect(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }
} // namespace

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomEdit)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_FONTCHANGED, CMFontChanged)
KX_MESSAGE(CM_ENABLEDCHANGED, CMEnabledChanged)
KX_MESSAGE(WM_CHECKPARENTBG, WMCheckParentBG)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_BENCPAINT, CMBENCPaint)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_NCLBUTTONDOWN, WMNCLButtonDown)
KX_MESSAGE(WM_NCLBUTTONDBLCLK, WMNCLButtonDblClk)
KX_MESSAGE(WM_NCLBUTTONUP, WMNCLButtonUp)
KX_MESSAGE(WM_NCMOUSEMOVE, WMNCMouseMove)
KX_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
KX_MESSAGE(WM_TIMER, WMTimer)
KX_MESSAGE(WM_DESTROY, WMDestroy)
KX_MESSAGE(WM_SETFOCUS, WMSetFocus)
KX_MESSAGE(WM_KILLFOCUS, WMKillFocus)
KX_END_MESSAGE_MAP

TkxSkinCustomEdit::TkxSkinCustomEdit(TComponent* AOwner) : TkxCustomEdit(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetColor(clBlack);
    FDefaultFont->SetStyle({});
    TControlStyle cs = ControlStyle();
    cs.Include(csOpaque);
    SetControlStyle(cs);
    SetAutoSize(false);
    SetHeight(20);
    SetBorderStyle(bsNone);
    SetEditTransparent(true);
    Font()->Assign(FDefaultFont.get());
    // Installed after the font is set up, so the settings above do not trigger it. Later changes
    // to the default font reach the control's font only while the edit is unskinned.
    FDefaultFont->OnChange = [this](TObject*) {
        if (Skinned()) return;
        Font()->Assign(FDefaultFont.get());
        if (ComponentState().Contains(csDesigning)) NudgeWidth();
    };
}

// The handler captures this, so it is detached before the members are destroyed.
TkxSkinCustomEdit::~TkxSkinCustomEdit() { FDefaultFont->OnChange = nullptr; }

void TkxSkinCustomEdit::CreateParams(TCreateParams& Params) {
    TkxCustomEdit::CreateParams(Params);
    // Both styles are removed after the base class has filled them in: the border is painted here,
    // in the non-client area, and a system border would take extra room.
    Params.ExStyle &= ~WS_EX_TRANSPARENT;
    Params.Style &= ~WS_BORDER;
}

// ---- properties ----

void TkxSkinCustomEdit::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

void TkxSkinCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TkxCustomEdit::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Drops the pointer to a freed image list, which painting and the height calculation would
    // otherwise still use.
    if (AComponent == FImages) FImages = nullptr;
    // What came from the freed skin goes with it.
    if (FSD.Notify(AComponent, Operation) && !ComponentState().Contains(csDestroying)) ChangeSkinData();
}

void TkxSkinCustomEdit::Loaded() {
    TkxCustomEdit::Loaded();
    if (FSD && FSD->ResourceStrData()) Font()->SetCharSet(FSD->ResourceStrData()->CharSet());
}

void TkxSkinCustomEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (FIndex == -1) DoPaint();
}

void TkxSkinCustomEdit::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    if (FIndex == -1) Font()->Assign(Value);
}

void TkxSkinCustomEdit::SetDefaultWidth(Integer Value) {
    FDefaultWidth = Value;
    if (FIndex == -1 && Value > 0) SetWidth(Value);
}

void TkxSkinCustomEdit::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    if (FIndex == -1 && Value > 0 && FUseSkinFont) SetHeight(Value);
    else AdjustEditHeight();
}

void TkxSkinCustomEdit::SetAlphaBlend(bool Value) {
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    InvalidateNC();
}

void TkxSkinCustomEdit::SetAlphaBlendValue(Byte Value) {
    FAlphaBlendValue = Value;
    if (FAlphaBlend) InvalidateNC();
}

// Ends at the width it began with, for example 120, 119, 120, but makes the control pass through
// real size changes, so that its bounds, text rectangle and frame are worked out again.
void TkxSkinCustomEdit::NudgeWidth() {
    const Integer w = Width();
    SetWidth(w - 1);
    SetWidth(w);
}

void TkxSkinCustomEdit::SetButtonMode(bool Value) {
    FButtonMode = Value;
    // Switches to the record that suits the mode in the designer only. While a form loads, the
    // stored record name must not be overwritten.
    if (ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
        SetSkinDataName(Value ? "buttonedit" : "edit");
    // The room for the button is part of the non-client area, which a new window calculates afresh
    // through WMNCCalcSize.
    RecreateWnd();
}

void TkxSkinCustomEdit::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    // The free notification moves from the old list to the new one, so that Notification hears of
    // the list actually in use.
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    AdjustTextRect(true);
    // Images can raise the height in CalcEditHeight, except for a skinned edit with the skin's
    // font, whose height is the skin's.
    if (!(Skinned() && FUseSkinFont)) {
        AdjustEditHeight();
        if (ComponentState().Contains(csDesigning) && Align() == alNone) NudgeWidth();
    }
}

void TkxSkinCustomEdit::SetLeftImageIndex(Integer Value) {
    FLeftImageIndex = Value;
    AdjustTextRect(true);
    if (ComponentState().Contains(csDesigning) && Align() == alNone) NudgeWidth();
}

void TkxSkinCustomEdit::SetRightImageIndex(Integer Value) {
    FRightImageIndex = Value;
    AdjustTextRect(true);
    if (ComponentState().Contains(csDesigning) && Align() == alNone) NudgeWidth();
}

void TkxSkinCustomEdit::SetButtonImageIndex(Integer Value) {
    if (FButtonImageIndex == Value) return;
    FButtonImageIndex = Value;
    Invalidate();
}

// ---- the record ----

void TkxSkinCustomEdit::GetSkinData() {
    // The index is looked up again on each call, which is why geometry and painting code calls
    // this first. Without a matching record it returns early and the fields copied from an earlier
    // record stay as they were, so callers must test Skinned() before using them.
    FIndex = FSD.Index();
    auto* r = SkinRecordAs<TkxDataSkinEditControl>(FSD, FIndex);
    if (!r) return;
    Take(*r);
    static_cast<TkxEditLook&>(*this) = *r;
    Picture = FSD.StoredPicture(r->PictureIndex);
    LOffset = LTPt.X;
    // Width of the part at the right end: a skin 100 wide with RTPt.X at 80 gives 20.
    ROffset = SkinRect.Width() - RTPt.X;
    // A record without a hot look uses the normal one, and one without a pressed button uses the
    // active one, so those states have a source to draw from.
    if (NullRect(ActiveSkinRect)) ActiveSkinRect = SkinRect;
    if (NullRect(DownButtonRect)) DownButtonRect = ActiveButtonRect;
}

void TkxSkinCustomEdit::ApplyStateFontColor() {
    // Being disabled comes before focus. An unskinned edit keeps the default font's colour whether
    // focused or not.
    if (!Enabled()) Font()->SetColor(Skinned() ? DisabledFontColor : clGrayText);
    else if (!Skinned()) Font()->SetColor(FDefaultFont->Color());
    else Font()->SetColor(Focused() ? ActiveFontColor : FontColor);
}

// Applies a new, changed or removed record: first fonts and size, then a new window with matching
// margins, then the colour for the present state, and at last a repaint.
void TkxSkinCustomEdit::ChangeSkinData() {
    GetSkinData();
    if (!Skinned()) {
        Font()->Assign(FDefaultFont.get());
        if (FDefaultWidth > 0) SetWidth(FDefaultWidth);
        if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    } else if (FUseSkinFont) {
        Font()->SetName(FontName);
        Font()->SetStyle(FontStyle);
        SetHeight(SkinRect.Height());
        Font()->SetHeight(FontHeight);
        Font()->SetColor(Focused() ? ActiveFontColor : FontColor);
    } else {
        Font()->Assign(FDefaultFont.get());
        Font()->SetColor(Focused() ? ActiveFontColor : FontColor);
    }
    // Comes after the font assignments above, since Assign would overwrite the character set.
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    // An unskinned edit's height follows its font, so the skin's height goes
    // with the skin: SetBounds fits it as for an edit never skinned.
    if (!Skinned()) SetBounds(Left(), Top(), Width(), Height());
    // The margins depend on the record, and the new window asks for them again through
    // WMNCCalcSize.
    RecreateWnd();
    // The branches above look only at focus; this gives a disabled edit its disabled colour.
    ApplyStateFontColor();
    if (!FUseSkinFont) AdjustEditHeight();
    if (FImages) {
        AdjustTextRect(true);
        Invalidate();
    }
    InvalidateNC();
}

// ---- geometry ----

void TkxSkinCustomEdit::CalcEditHeight(Integer& H) {
    // Measures on the screen's device context, so the height can be worked out before the edit has
    // a window.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    H = tm.tmHeight;
    const Integer images = FImages ? FImages->Height() : 0;
    // Text 16 high gives 16 + 2 + 4 = 22; with images 24 high it becomes 24 + 4 = 28.
    if (!Skinned()) H = std::max(H + 2, images) + 4;
    else H = std::max(H, images) + (SkinRect.Height() - ClRect.Height());
}

void TkxSkinCustomEdit::AdjustEditHeight() {
    Integer h = 0;
    CalcEditHeight(h);
    SetHeight(h);
}

void TkxSkinCustomEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // The record decides the height below, so it is read before anything else.
    GetSkinData();
    // An unskinned edit with FUseSkinFont never counts as changed, which leaves it the given
    // height when it is aligned left, right or client.
    const bool changed = (AWidth != Width() || AHeight != Height()) && !(!Skinned() && FUseSkinFont);
    const TAlign a = Align();
    // Outside those three alignments an unskinned edit ignores the height asked for and takes the
    // one its font needs.
    if (!Skinned() && a != alClient && a != alLeft && a != alRight) CalcEditHeight(AHeight);
    else if (changed) {
        // The skin's height wins over the request: asking for 40 with a skin 24 high gives 24.
        if (FUseSkinFont && Skinned()) AHeight = SkinRect.Height();
        else if (!FUseSkinFont) CalcEditHeight(AHeight);
    }
    // An aligned edit in a skinned tool bar keeps the middle of the bar's
    // skin client area, whatever top the alignment gives it.
    if (a != alNone) skinctrls::CentreInToolBar(this, AHeight, ATop, true);
    TkxCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    InvalidateNC();
}

void TkxSkinCustomEdit::CalcRects() {
    // The rectangles are in window coordinates and go stale when the size or record changes, so
    // painting calls this first.
    const Integer w = Width(), h = Height();
    if (!Skinned()) {
        if (FButtonMode) {
            // The button is a square at the right end. An edit of 120 by 20 gets its button from
            // 100 to 120 and its text from 2 to 98.
            FButtonRect = Rect(w - h, 0, w, h);
            FEditRect = Rect(2, 2, FButtonRect.Left - 2, h - 2);
        } else {
            FEditRect = Rect(2, 2, w - 2, h - 2);
        }
        return;
    }
    // How much wider the edit is than its skin: 50 for an edit of 150 and a skin of 100. The
    // text's right edge moves by that much.
    const Integer dw = w - SkinRect.Width();
    FEditRect = ClRect;
    FEditRect.Right += dw;
    FButtonRect = ButtonRect;
    // A button lying in the right end part moves with the right edge. With a skin 100 wide and
    // ROffset 20, one starting at 80 moves to 130 in an edit of 150; one starting further left
    // stays.
    if (ButtonRect.Left >= SkinRect.Width() - ROffset) OffsetRect(FButtonRect, dw, 0);
    // With its own font the edit may be taller or lower than the skin. Only the bottoms move, so
    // the top margin stays the skin's.
    if (!FUseSkinFont) {
        const Integer dh = h - SkinRect.Height();
        FEditRect.Bottom += dh;
        FButtonRect.Bottom += dh;
    }
}

void TkxSkinCustomEdit::WMNCCalcSize(TMessage& Message) {
    GetSkinData();
    // Windows passes either a parameter block or a bare rectangle, depending on WParam. In both
    // cases the rectangle arrives as the window's and must leave as the client area.
    RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                             : reinterpret_cast<RECT*>(Message.LParam);
    if (!r) return;
    if (!Skinned()) {
        // Must match CalcRects: at a height of 20 the right margin is 22, which puts the client
        // edge of an edit 120 wide at 98, as in FEditRect.
        const Integer right = FButtonMode ? (r->Bottom - r->Top) + 2 : 2;
        r->Left += 2;
        r->Top += 2;
        r->Bottom -= 2;
        r->Right -= right;
    } else {
        r->Left += ClRect.Left;
        r->Top += ClRect.Top;
        // The right and bottom margins are measured from the skin's far edges, so they stay the
        // same at any size of the edit.
        r->Right -= SkinRect.Width() - ClRect.Right;
        r->Bottom -= SkinRect.Height() - ClRect.Bottom;
    }
    // A window smaller than its margins gets an empty client area, not an inverted one: 3 wide
    // gives left 2 and right 1, and right is raised to 2.
    if (r->Right < r->Left) r->Right = r->Left;
    if (r->Bottom < r->Top) r->Bottom = r->Top;
    Message.Result = 0;
}

void TkxSkinCustomEdit::InvalidateNC() {
    // Without a parent or a window there is nothing to paint on, so setters may call this at any
    // stage of creation.
    if (!Parent() || !HandleAllocated()) return;
    // Sent, not posted: the frame is repainted before this returns, and DoPaint then does the
    // client area.
    SendMessage(Handle(), WM_NCPAINT, 0, 0);
    DoPaint();
}

// ---- painting ----

void TkxSkinCustomEdit::SetParentImage() {
    // Fills the image only if the caller has created it. It covers the whole window, so client
    // painting must offset into it by FEditRect.
    if (!ParentImage) return;
    ParentImage->SetSize(Width(), Height());
    GetParentImage(this, ParentImage->Canvas());
}

void TkxSkinCustomEdit::DrawSkinEdit(TCanvas* Canvas) {
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    GetSkinData();
    CalcRects();
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    TCanvas* c = b.Canvas();
    const bool hot = FMouseIn || Focused();
    // A record whose picture is missing also falls back to the built-in look.
    if (!Skinned() || !Picture) {
        // The frame ends one pixel inside the button: with the button at 100 in a width of 120, a
        // is 19 and the frame is 101 wide. The button face is drawn later, over that pixel.
        const Integer a = FButtonMode ? w - FButtonRect.Left - 1 : 0;
        TRect r = Rect(0, 0, w - a, h);
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(r);
        InflateRect(r, -1, -1);
        c->Brush()->SetColor(Color());
        c->FrameRect(r);
        InflateRect(r, -1, -1);
        c->Brush()->SetColor(FDefaultColor);
        c->FillRect(r);
        if (FButtonMode) DrawBuiltInFace(c, FButtonRect, FaceState(FButtonDown && FButtonActive, FButtonActive));
    } else {
        CreateHSkinImage(LOffset, ROffset, &b, Picture, hot ? ActiveSkinRect : SkinRect, w, h, StretchEffect);
        if (FButtonMode) {
            TRect src{};
            // Disabled comes first, then pressed, then active. FButtonDown alone does not give the
            // pressed look; the button must be active as well. With no source chosen, the button
            // already in the skin picture stays visible.
            if (!Enabled() && !NullRect(UnEnabledButtonRect)) src = UnEnabledButtonRect;
            else if (FButtonDown && FButtonActive) src = DownButtonRect;
            else if (FButtonActive) src = ActiveButtonRect;
            if (!NullRect(src)) c->CopyRect(FButtonRect, Picture->Canvas(), src);
        }
    }
    // An index outside the list draws nothing. The image is centred: one 16 wide in a button from
    // 100 to 120 starts at 102.
    if (FButtonMode && FImages && FButtonImageIndex >= 0 && FButtonImageIndex < FImages->Count())
        FImages->Draw(c, FButtonRect.Left + FButtonRect.Width() / 2 - FImages->Width() / 2,
                      FButtonRect.Top + FButtonRect.Height() / 2 - FImages->Height() / 2, FButtonImageIndex, Enabled());
    if (FAlphaBlend) editshare::MixAndDraw(Canvas, &b, ParentImage.get(), 0, 0, FAlphaBlendValue);
    else Canvas->Draw(0, 0, &b);
}

// The frame for a skinned edit with its own font, whose height need not be the skin's. The picture
// is stretched around ClRect, and the button is drawn from a record of its own, since the frame's
// picture is no longer at its own scale.
void TkxSkinCustomEdit::DrawSkinEdit2(TCanvas* Canvas) {
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    GetSkinData();
    if (!Picture) {
        DrawSkinEdit(Canvas);
        return;
    }
    CalcRects();
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    CreateStretchImage(&b, Picture, (FMouseIn || Focused()) ? ActiveSkinRect : SkinRect, ClRect, true);
    if (FButtonMode) DrawResizeButton(b.Canvas(), FButtonRect);
    if (FAlphaBlend) editshare::MixAndDraw(Canvas, &b, ParentImage.get(), 0, 0, FAlphaBlendValue);
    else Canvas->Draw(0, 0, &b);
}

void TkxSkinCustomEdit::DrawResizeButton(TCanvas* Canvas, const TRect& R) {
    TkxDataSkinButtonControl* rec = nullptr;
    // The first of these records that the skin has is used. If it has none, the button's place
    // shows just the stretched frame.
    for (const char* name : {"editbutton", "combobutton", "resizebutton"})
        if ((rec = FSD.Record<TkxDataSkinButtonControl>(name))) break;
    if (!rec || R.Width() <= 0 || R.Height() <= 0) return;
    TBitmap* pic = FSD.StoredPicture(rec->PictureIndex);
    if (!pic) return;
    TRect src = rec->SkinRect;
    if (FButtonDown && FButtonActive) {
        // A missing pressed look falls back to the active one, and that to the normal one.
        src = !NullRect(rec->DownSkinRect) ? rec->DownSkinRect : !NullRect(rec->ActiveSkinRect) ? rec->ActiveSkinRect : rec->SkinRect;
    } else if (FButtonActive) {
        src = !NullRect(rec->ActiveSkinRect) ? rec->ActiveSkinRect : rec->SkinRect;
    }
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(R.Width(), R.Height());
    const TkxNinePartGeometry& g = *rec;
    // The layout comes from the normal rectangle in each state; only the source in the picture
    // changes.
    CreateSkinImage(g, g.Place(rec->SkinRect, R.Width(), R.Height()), &b, pic, src, R.Width(), R.Height(), true, *rec);
    if (FImages && FButtonImageIndex >= 0 && FButtonImageIndex < FImages->Count())
        FImages->Draw(b.Canvas(), R.Width() / 2 - FImages->Width() / 2, R.Height() / 2 - FImages->Height() / 2,
                      FButtonImageIndex, Enabled());
    Canvas->Draw(R.Left, R.Top, &b);
}

// Fills the text area, with the canvas origin at the client corner. FEditRect must be up to date,
// so callers run CalcRects first.
void TkxSkinCustomEdit::DrawEditBackGround(TCanvas* Canvas) {
    if (FEditRect.Width() < 1 || FEditRect.Height() < 1) return;
    // Inside PaintFrame the parent image exists already; for a client repaint it is made here, and
    // only the one made here is freed at the end.
    const bool madeParent = FAlphaBlend && !ParentImage;
    if (madeParent) {
        ParentImage = std::make_unique<TBitmap>();
        SetParentImage();
    }
    TScopeExit freeParent([&] {
        if (madeParent) ParentImage.reset();
    });
    const Integer ew = FEditRect.Width(), eh = FEditRect.Height();
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(ew, eh);
    GetSkinData();
    if (!Skinned() || !Picture) {
        b.Canvas()->Brush()->SetColor(FDefaultColor);
        b.Canvas()->FillRect(Rect(0, 0, ew, eh));
        if (FAlphaBlend) editshare::MixAndDraw(Canvas, &b, ParentImage.get(), FEditRect.Left, FEditRect.Top, FAlphaBlendValue);
        else Canvas->Draw(0, 0, &b);
        return;
    }
    TRect src = (FMouseIn || Focused()) ? ActiveSkinRect : SkinRect;
    // ClRect is relative to the skin rectangle's corner: with the active look starting at 24 and
    // ClRect.Top at 3, the source starts at 27.
    src = Rect(src.Left + ClRect.Left, src.Top + ClRect.Top, src.Left + ClRect.Right, src.Top + ClRect.Bottom);
    // The part of the left end that reaches into the text area: LOffset 10 and ClRect.Left 4 leave
    // 6, while LOffset 3 leaves none.
    const Integer lp = std::max(LOffset - ClRect.Left, 0);
    // The same at the right: ClRect.Right 95, a skin 100 wide and ROffset 20 give 95 - 80 = 15.
    const Integer rp = std::max(ClRect.Right - (SkinRect.Width() - ROffset), 0);
    CreateHSkinImage(lp, rp, &b, Picture, src, ew, ClRect.Height(), StretchEffect);
    TBitmap* shown = &b;
    TBitmap stretched;
    // The background was made at the skin's client height, which an edit with its own font need
    // not have, so it is stretched to the real one.
    if (!FUseSkinFont) {
        stretched.SetPixelFormat(pf32bit);
        stretched.SetSize(ew, eh);
        stretched.Canvas()->StretchDraw(Rect(0, 0, ew, eh), &b);
        shown = &stretched;
    }
    if (FAlphaBlend) editshare::MixAndDraw(Canvas, shown, ParentImage.get(), FEditRect.Left, FEditRect.Top, FAlphaBlendValue);
    else Canvas->Draw(0, 0, shown);
}

void TkxSkinCustomEdit::DoPaint() {
    if (HandleAllocated()) editshare::PaintBufferedToWindow(this, FStopDraw, ClientWidth(), ClientHeight());
}

void TkxSkinCustomEdit::PaintFrame(HDC DC, bool Exclude) {
    if (FAlphaBlend) {
        ParentImage = std::make_unique<TBitmap>();
        SetParentImage();
    }
    // The scope exits run in reverse order: the canvas lets go of the DC, the DC gets its state
    // back, and the parent image is freed last, after the drawing that needs it.
    TScopeExit freeParent([&] { ParentImage.reset(); });
    CalcRects();
    const int saved = SaveDC(DC);
    TScopeExit restore([&] { RestoreDC(DC, saved); });
    // Keeps the frame from painting over the text. The clip change ends with RestoreDC, so the
    // caller's DC is not left clipped.
    if (Exclude) ExcludeClipRect(DC, FEditRect.Left, FEditRect.Top, FEditRect.Right, FEditRect.Bottom);
    TCanvas c;
    c.SetHandle(DC);
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    if (FUseSkinFont || !Skinned()) DrawSkinEdit(&c);
    else DrawSkinEdit2(&c);
}

void TkxSkinCustomEdit::WMNCPaint(TMessage&) {
    if (!HandleAllocated()) return;
    // A window DC has its origin at the window's corner, as the rectangles from CalcRects expect;
    // a client DC could not reach the frame.
    HDC dc = GetWindowDC(Handle());
    {
        TScopeExit release([&] { ReleaseDC(Handle(), dc); });
        PaintFrame(dc, true);
    }
    // The client area is repainted too, without an erase first, as the background is drawn here
    // anyway.
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TkxSkinCustomEdit::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    // In the designer the base class paints the background, and the images are added on top.
    if (ComponentState().Contains(csDesigning)) {
        InheritedMessage<TkxSkinCustomEdit>(Message);
        if (FImages) {
            TCanvas c;
            c.SetHandle(Message.DC());
            DrawButtonImages(&c);
            c.SetHandle(nullptr);
        }
        return;
    }
    // Tells Windows that the background is done, so it does not erase again and cause flicker.
    Message.Result() = 1;
    // An ordinary erase becomes a complete buffered repaint. While FStopDraw is set, the
    // background goes straight into the message's DC, and DoPaint is not entered again from here.
    if (!FStopDraw) {
        DoPaint();
        return;
    }
    TCanvas c;
    c.SetHandle(Message.DC());
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    CalcRects();
    DrawEditBackGround(&c);
    DrawButtonImages(&c);
}

// Draws background and text itself, so that a disabled edit shows the skin's disabled colour and
// not the system's grey text.
void TkxSkinCustomEdit::PaintDisabled(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    CalcRects();
    DrawEditBackGround(&c);
    if (Skinned() && FUseSkinFont) {
        SetRecordFont(c.Font(), *this);
        c.Font()->SetColor(DisabledFontColor);
    } else {
        c.Font()->Assign(FDefaultFont.get());
        c.Font()->SetColor(Skinned() ? DisabledFontColor : clGrayText);
    }
    ApplyCharSet(c.Font(), FSD, FDefaultFont.get());
    const TRect r = Rect(0, 0, FEditRect.Width(), FEditRect.Height());
    const String t = Text();
    const Integer tw = c.TextWidth(t);
    // In a client area 96 wide, text 40 wide starts at 2 when left-aligned, at 55 when
    // right-aligned and at 29 when centred. Longer text can start below zero and is clipped by
    // TextRect.
    Integer x = 2;
    if (Alignment() == taRightJustify) x = r.Right - 1 - tw;
    else if (Alignment() == taCenter) x = r.Width() / 2 + 2 - tw / 2 - 1;
    // A clear brush leaves the background just drawn visible behind the letters.
    c.Brush()->SetStyle(bsClear);
    c.TextRect(r, x, 0, t);
}

void TkxSkinCustomEdit::WMPaint(TWMPaint& Message) {
    if (ComponentState().Contains(csDesigning) || Enabled()) {
        InheritedMessage<TkxSkinCustomEdit>(Message);
        return;
    }
    // A caller that brings its own DC gets the drawing there, without BeginPaint, which belongs to
    // the window's own update region.
    if (Message.DC()) {
        PaintDisabled(Message.DC());
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    TScopeExit end([&] { EndPaint(Handle(), &ps); });
    // Off-screen first, then one copy.
    const Integer w = ClientWidth(), h = ClientHeight();
    HDC mem = CreateCompatibleDC(dc);
    // An empty client area still gets a bitmap of one pixel.
    HBITMAP bmp = CreateCompatibleBitmap(dc, std::max(w, 1), std::max(h, 1));
    HGDIOBJ old = SelectObject(mem, bmp);
    TScopeExit free([&] {
        // The bitmap must be out of the DC before it can be deleted. This runs before EndPaint, as
        // it was declared later.
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    });
    PaintDisabled(mem);
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
}

void TkxSkinCustomEdit::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    AdjustTextRect(true);
    InvalidateNC();
}

void TkxSkinCustomEdit::CMFontChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    // With the skin's font the height does not follow the font, and while a form loads in the
    // designer the stored size must stand.
    if (FUseSkinFont || (ComponentState().Contains(csDesigning) && ComponentState().Contains(csLoading))) return;
    AdjustEditHeight();
    if (!Skinned()) RecreateWnd();
}

void TkxSkinCustomEdit::CMEnabledChanged(TMessage& Message) {
    InheritedMessage<TkxSkinCustomEdit>(Message);
    // Focus is not looked at here, unlike in ApplyStateFontColor: an edit just enabled starts with
    // the normal colour.
    if (Enabled()) Font()->SetColor(Skinned() ? FontColor : FDefaultFont->Color());
    else Font()->SetColor(Skinned() ? DisabledFontColor : clGrayText);
    InvalidateNC();
    Invalidate();
}

void TkxSkinCustomEdit::WMCheckParentBG(TMessage&) {
    // Only a blended edit lets the parent show through, so only that one must follow a change
    // behind it.
    if (FAlphaBlend) DoPaint();
}

void TkxSkinCustomEdit::CMSENCPaint(TMessage& Message) {
    // WParam carries the DC to paint on. Without one the request stays unanswered; otherwise the
    // whole window is painted, text area included, and the reply tells the sender so.
    if (!Message.WParam) return;
    PaintFrame(reinterpret_cast<HDC>(Message.WParam), false);
    Message.Result = KX_PAINTREQUEST_REPLY;
}

void TkxSkinCustomEdit::CMBENCPaint(TMessage& Message) {
    // Only a request with the tag in LParam is meant for this handler; others go on to the default
    // one. A tagged request is answered even without a DC, and the text area is left out of the
    // painting.
    if (Message.LParam != KX_PAINTREQUEST_TAG) {
        DefaultHandler(Message);
        return;
    }
    if (Message.WParam) PaintFrame(reinterpret_cast<HDC>(Message.WParam), true);
    Message.Result = KX_PAINTREQUEST_TAG;
}

} // namespace kx
