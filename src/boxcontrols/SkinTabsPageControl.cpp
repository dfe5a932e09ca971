// The skinned page control and its sheets.
#include <algorithm>

#include "boxcontrols/SkinTabs.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsBackground.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "system/KXMessages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

KX_PUBLISHED(TkxSkinCustomTabSheet, Prop("WallPaper", &TkxSkinCustomTabSheet::WallPaper,
                                         &TkxSkinCustomTabSheet::SetWallPaper));

KX_PUBLISHED(TkxSkinPageControl,
             Prop("SkinData", &TkxSkinPageControl::SkinData, &TkxSkinPageControl::SetSkinData),
             Prop("SkinDataName", &TkxSkinPageControl::SkinDataName, &TkxSkinPageControl::SetSkinDataName),
             Prop("DefaultFont", &TkxSkinPageControl::DefaultFont, &TkxSkinPageControl::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinPageControl::UseSkinFont, &TkxSkinPageControl::SetUseSkinFont),
             Prop("DefaultItemHeight", &TkxSkinPageControl::DefaultItemHeight,
                  &TkxSkinPageControl::SetDefaultItemHeight),
             Prop("ButtonTabSkinDataName", &TkxSkinPageControl::ButtonTabSkinDataName,
                  &TkxSkinPageControl::SetButtonTabSkinDataName),
             Prop("MouseWheelSupport", &TkxSkinPageControl::MouseWheelSupport,
                  &TkxSkinPageControl::SetMouseWheelSupport),
             Prop("TabExtededDraw", &TkxSkinPageControl::TabExtededDraw, &TkxSkinPageControl::SetTabExtededDraw),
             Prop("TabMargin", &TkxSkinPageControl::TabMargin, &TkxSkinPageControl::SetTabMargin).Default(-1),
             Prop("TabSpacing", &TkxSkinPageControl::TabSpacing, &TkxSkinPageControl::SetTabSpacing).Default(1),
             Prop("TabLayout", &TkxSkinPageControl::TabLayout, &TkxSkinPageControl::SetTabLayout)
                 .Default(blGlyphLeft),
             Prop("TextInHorizontal", &TkxSkinPageControl::TextInHorizontal,
                  &TkxSkinPageControl::SetTextInHorizontal),
             Prop("FreeOnClose", &TkxSkinPageControl::FreeOnClose, &TkxSkinPageControl::SetFreeOnClose),
             Prop("ShowCloseButtons", &TkxSkinPageControl::ShowCloseButtons,
                  &TkxSkinPageControl::SetShowCloseButtons),
             Prop("Images", &TkxSkinPageControl::Images, &TkxSkinPageControl::SetImages),
             Prop("TabsBGTransparent", &TkxSkinPageControl::TabsBGTransparent,
                  &TkxSkinPageControl::SetTabsBGTransparent),
             Prop("TabsOffset", &TkxSkinPageControl::TabsOffset, &TkxSkinPageControl::SetTabsOffset),
             Prop("TabsInCenter", &TkxSkinPageControl::TabsInCenter, &TkxSkinPageControl::SetTabsInCenter),
             Event("OnClose", &TkxSkinPageControl::OnClose), Event("OnAfterClose", &TkxSkinPageControl::OnAfterClose));

KX_REGISTER_CLASSES(TkxSkinTabSheet, TkxSkinPageControl)

KX_BEGIN_MESSAGE_MAP(TkxSkinCustomTabSheet)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_END_MESSAGE_MAP

KX_BEGIN_MESSAGE_MAP(TkxSkinPageControl)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSizeMsg)
KX_MESSAGE(WM_CHECKPARENTBG, WMCheckParentBG)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {

// The skin walk reaches the page control through its entry.
const bool registered = [] {
    // The constant exists for its initialiser, which does the registering during static
    // initialisation, before any control is made.
    RegisterSkinWalkClass(kxwcPageControl, SkinWalkHookOf<TkxSkinPageControl>());
    return true;
}();

void tile(TCanvas* C, TBitmap* P, Integer W, Integer H) {
    // The picture is repeated at its own size, never stretched; a null picture paints nothing.
    if (P) skinctrls::DrawBackgroundPart(C, P, Rect(0, 0, P->Width(), P->Height()), W, H, false, kxstFull);
}

} // namespace

// ---------------------------------------------------------------------------
// TkxSkinCustomTabSheet

TkxSkinCustomTabSheet::TkxSkinCustomTabSheet(TComponent* AOwner)
    : TTabSheet(AOwner), FWallPaper(std::make_unique<TBitmap>()) {
    SetAlign(alClient);
    TControlStyle s = ControlStyle();
    s.Include(csAcceptsControls);
    s.Include(csNoDesignVisible);
    SetControlStyle(s);
    // A sheet starts hidden; the page control shows it when it becomes the active page.
    SetVisible(false);
}

// The sheet leaves its page control in the destructor body, while FWallPaper and the other members
// still exist.
TkxSkinCustomTabSheet::~TkxSkinCustomTabSheet() { SetPageControl(nullptr); }

void TkxSkinCustomTabSheet::CreateParams(TCreateParams& Params) {
    TTabSheet::CreateParams(Params);
    // Windows would repaint the whole window on every resize with these class styles. WMSize
    // invalidates the sheet itself instead.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

TkxSkinPageControl* TkxSkinCustomTabSheet::SkinPageControl() const {
    // Null when the sheet has no page control or sits on a plain one, so callers have to test it.
    return dynamic_cast<TkxSkinPageControl*>(PageControl());
}

void TkxSkinCustomTabSheet::SetWallPaper(TBitmap* Value) {
    // Value is assigned into the sheet's own bitmap and the pointer is not kept, so the caller
    // still owns it.
    FWallPaper->Assign(Value);
    if (ComponentState().Contains(csDesigning)) Invalidate();
}

void TkxSkinCustomTabSheet::PaintBG(HDC DC) {
    const Integer w = Width(), h = Height();
    TkxSkinPageControl* pc = SkinPageControl();
    // The skin comes from the page control, so a sheet without a skinned one paints nothing here.
    if (!DC || w < 1 || h < 1 || !pc) return;
    TCanvas c;
    c.SetHandle(DC);
    // The sheet's own wallpaper comes before everything the skin offers. After it come the skin's
    // background picture, the plain button colour if there is no skin, and last the skin's client
    // part.
    if (!FWallPaper->Empty()) {
        tile(&c, FWallPaper.get(), w, h);
    } else {
        const TkxTabLook skin = pc->Look();
        // Drawable has to be tested before the record is read, and a negative index means that the
        // skin has no background picture.
        TBitmap* bg = skin.Drawable() && skin->BGPictureIndex >= 0 ? SkinDataPicture(pc->SkinData(), skin->BGPictureIndex)
                                                                   : nullptr;
        if (bg) {
            skinctrls::DrawBackgroundPart(&c, bg, Rect(0, 0, bg->Width(), bg->Height()), w, h, skin->StretchEffect,
                                          skin->StretchType);
        } else if (!skin.Drawable()) {
            c.Brush()->SetColor(clBtnFace);
            c.FillRect(Rect(0, 0, w, h));
        } else if (skin->StretchEffect) {
            // A stretched client part spans the whole control, so that the
            // sheet shows its share of one picture.
            skinctrls::DrawBackgroundPart(&c, skin.Picture(), skin.ClientPart(), pc->Width(), pc->Height(), true,
                                          skin->StretchType);
        } else {
            skinctrls::DrawBackgroundPart(&c, skin.Picture(), skin.ClientPart(), w, h, false, kxstFull);
        }
    }
    c.SetHandle(nullptr);
}

void TkxSkinCustomTabSheet::CheckControlsBackground() {
    CheckWindowedChildrenBackground(this);
}

void TkxSkinCustomTabSheet::WMEraseBkgnd(TMessage& Message) {
    PaintBG(reinterpret_cast<HDC>(Message.WParam));
    // A result of 1 tells Windows that the background is done, so it does not fill it again with
    // the class brush.
    Message.Result = 1;
}

void TkxSkinCustomTabSheet::WMSize(TMessage& Message) {
    InheritedMessage<TTabSheet>(Message);
    Invalidate();
    TkxSkinPageControl* pc = SkinPageControl();
    // A tiled background keeps its pixels under a child when the sheet grows, but a stretched one
    // changes everywhere, so only then are the children told.
    if (pc && pc->SkinData() && !pc->SkinData()->Empty)
        if (const TkxTabLook L = pc->Look(); L.Drawable() && L->StretchEffect) CheckControlsBackground();
}

void TkxSkinCustomTabSheet::CMSENCPaint(TMessage& Message) { Message.Result = KX_PAINTREQUEST_REPLY; }

// ---------------------------------------------------------------------------
// TkxSkinPageControl

TkxSkinPageControl::TkxSkinPageControl(TComponent* AOwner)
    : TkxSkinTabsCore(AOwner, {.Scroller = {.CountsOwnWidth = false, .FreesWhenMultiLine = true},
                               .SkinColourOverDefaultFont = true,
                               .ScrollsWhileDesigning = false}) {}

TkxSkinPageControl::~TkxSkinPageControl() = default;

void TkxSkinPageControl::ResetCloseStates(bool) {
    // Close states live in the skinned sheets, so plain sheets are passed over. The states are
    // cleared whether the buttons are turned on or off.
    for (Integer i = 0; i < PageCount(); ++i)
        if (auto* p = dynamic_cast<TkxSkinCustomTabSheet*>(Pages(i))) p->CloseState() = {};
}

void TkxSkinPageControl::RepaintSkin() {
    if (ActivePage()) ActivePage()->Repaint();
    Invalidate();
}

// --- tabs ------------------------------------------------------------------

Integer TkxSkinPageControl::VisibleTabCount() {
    // The native control has tabs only for pages with TabVisible set, so this is the number of
    // tabs and may be lower than PageCount.
    Integer n = 0;
    for (Integer i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible()) ++n;
    return n;
}

bool TkxSkinPageControl::CheckVisibleTabs() const {
    for (Integer i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible()) return true;
    return false;
}

TTabSheet* TkxSkinPageControl::PageOfTab(Integer I) const {
    if (I < 0) return nullptr;
    for (Integer i = 0; i < PageCount(); ++i)
        if (Pages(i)->TabVisible() && I-- == 0) return Pages(i);
    return nullptr;
}

TkxSkinCustomTabSheet* TkxSkinPageControl::SkinPageOfTab(Integer I) const {
    return dynamic_cast<TkxSkinCustomTabSheet*>(PageOfTab(I));
}

String TkxSkinPageControl::TabCaption(Integer I) {
    TTabSheet* p = PageOfTab(I);
    return p ? p->Caption() : String();
}

Integer TkxSkinPageControl::TabImage(Integer I) {
    TTabSheet* p = PageOfTab(I);
    if (!p || !FOpt.Images) return -1;
    const Integer i = p->ImageIndex();
    // An index outside the list becomes -1, meaning no image: with 10 images, index 10 gives -1.
    return i >= 0 && i < FOpt.Images->Count() ? i : -1;
}

bool TkxSkinPageControl::TabEnabled(Integer I) {
    TTabSheet* p = PageOfTab(I);
    return p && p->Enabled();
}

TkxTabCloseState* TkxSkinPageControl::TabCloseState(Integer I) {
    TkxSkinCustomTabSheet* p = SkinPageOfTab(I);
    // The state is part of the sheet, so the pointer is good only as long as the sheet lives.
    return p ? &p->CloseState() : nullptr;
}

Integer TkxSkinPageControl::TabEventIndex(Integer I) {
    TTabSheet* p = PageOfTab(I);
    // Callers get the page index here, not the tab number; the two differ once a page before this
    // one is hidden.
    return p ? p->PageIndex() : -1;
}

void TkxSkinPageControl::CorrectItemRect(TRect& R) {
    if (Style() != tsTabs) return;
    TkxSkinTabsCore::CorrectItemRect(R);
    // The shift comes after the base correction. GetItemRect therefore reports a tab where the
    // user sees it, which lets TestActive compare it with the real pointer.
    if (Shifted() && TabPosition() == tpTop) OffsetRect(R, GetItemOffset(), 0);
}

Integer TkxSkinPageControl::GetItemOffset() {
    // A fixed offset wins over centring, and tabs without a set width cannot be centred. In a
    // control 400 wide, 3 tabs of 80 start at 200 - 120 = 80; 6 such tabs would give -40, which is
    // held at 0.
    if (FTabsOffset > 0) return FTabsOffset;
    if (TabWidth() == 0) return 0;
    return std::max(0, Width() / 2 - (VisibleTabCount() * TabWidth()) / 2);
}

void TkxSkinPageControl::SetTabsOffset(Integer Value) {
    FTabsOffset = Value;
    // Shifting works for a single row at the top with a transparent row behind it, so a positive
    // offset forces all three. Going back to 0 does not undo them.
    if (Value > 0) {
        SetTabPosition(tpTop);
        SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

void TkxSkinPageControl::SetTabsInCenter(bool Value) {
    // Centring needs tabs of one width.
    FTabsInCenter = Value && TabWidth() != 0;
    if (FTabsInCenter) {
        SetTabPosition(tpTop);
        SetMultiLine(false);
        SetTabsBGTransparent(true);
    }
    Invalidate();
}

void TkxSkinPageControl::HideTabs() {
    // FOldTabHeight at -1 means that nothing is saved. A second call returns here, as it would
    // otherwise save the hidden state over the real one.
    if (FOldTabHeight != -1 || !CheckVisibleTabs()) return;
    FHideTabs = true;
    FOldTabPosition = TabPosition();
    FOldMultiLine = MultiLine();
    if (TabPosition() == tpLeft || TabPosition() == tpRight) SetTabPosition(tpTop);
    SetMultiLine(false);
    FOldTabHeight = TabHeight();
    // The height is 1 because 0 would mean automatic height and bring back a full row.
    // AdjustPageArea gives the remaining pixel to the page.
    SetTabHeight(1);
    FScroller.HideSkinUpDown();
}

void TkxSkinPageControl::ShowTabs() {
    if (FOldTabHeight == -1) return;
    SetTabPosition(FOldTabPosition);
    SetMultiLine(FOldMultiLine);
    // The flag is cleared before the height is set, so that the page area is worked out for
    // visible tabs again.
    FHideTabs = false;
    SetTabHeight(SmallInt(FOldTabHeight));
    // A saved height of 0 means automatic, which the native control would take from the font. The
    // height of the skin's tab has to be sent separately.
    if (const TkxTabLook L = Look(); FOldTabHeight <= 0 && L.Drawable())
        SetItemSize(TabWidth(), L.TabPart(false, false, false).Height());
    // The saved height is still needed above, so the mark for nothing saved is set only now.
    FOldTabHeight = -1;
    if (!MultiLine()) CheckScroll();
    Invalidate();
}

void TkxSkinPageControl::HideBorderAndTabs() {
    SetTabPosition(tpTop);
    FHideTabs = FHideBorder = true;
    FScroller.HideSkinUpDown();
    Realign();
    Invalidate();
}

void TkxSkinPageControl::ShowBorderAndTabs() {
    // HideBorderAndTabs saves no height, so ShowTabs returns at once unless HideTabs was used too.
    // Both flags are therefore cleared here first.
    FHideTabs = FHideBorder = false;
    ShowTabs();
    Realign();
    Invalidate();
}

void TkxSkinPageControl::AdjustPageArea(TRect& R) {
    const Integer w = ClientWidth(), h = ClientHeight();
    const TTabPosition pos = TabPosition();
    if (FHideBorder) {
        // Without a border the native answer is dropped and the page takes the whole control.
        R = Rect(0, -2, Width(), Height());
        return;
    }
    R = FPainter.PageAreaFrom(R, w, h, pos, false);
    // Hidden tabs leave a row one pixel high: the page takes it.
    if (!FHideTabs) return;
    // The edge next to the tabs moves outwards by one: a top of 5 becomes 4.
    switch (pos) {
    case tpTop: R.Top -= 1; break;
    case tpBottom: if (Look().Drawable()) R.Bottom += 1; break;
    case tpLeft: R.Left -= 1; break;
    case tpRight: R.Right += 1; break;
    }
}

void TkxSkinPageControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case TCM_SETCURSEL:
        TkxSkinTabsCore::WndProc(Message);
        // The tabs are drawn by this code, so a selection made by message needs a repaint of its
        // own. While a form is loading it is left out.
        if (!ComponentState().Contains(csLoading)) Invalidate();
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_NCHITTEST:
        // The native control hit-tests its tabs where it laid them out.
        if (Shifted())
            Message.LParam = MAKELPARAM(WORD(SmallInt(LOWORD(Message.LParam)) - GetItemOffset()), HIWORD(Message.LParam));
        TkxSkinTabsCore::WndProc(Message);
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TkxSkinTabsCore::WndProc(Message);
        if (Shifted()) Invalidate();
        return;
    default: TkxSkinTabsCore::WndProc(Message);
    }
}

// --- painting --------------------------------------------------------------

void TkxSkinPageControl::WMPaint(TWMPaint& Message) { PaintHandler(Message); }

void TkxSkinPageControl::PaintSkinWindow(TCanvas* C, const TkxTabLook&) {
    // Under the frame and the page the background shows only where no
    // sheet covers it, as with no pages at all.
    if (!CheckVisibleTabs()) FPainter.PaintBackground(C, Width(), Height());
    FPainter.PaintFrame(C);
}

void TkxSkinPageControl::WMEraseBkgnd(TMessage& Message) {
    // With a visible page, painting covers the whole control, so erasing first would only flicker.
    if (PageCount() > 0 && CheckVisibleTabs()) {
        Message.Result = 1;
        return;
    }
    if (!Look().Drawable()) {
        InheritedMessage<TPageControl>(Message);
        return;
    }
    TCanvas c;
    c.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    FPainter.PaintBackground(&c, Width(), Height());
    // The DC belongs to whoever sent the message, so the canvas gives it up before it is
    // destroyed.
    c.SetHandle(nullptr);
    Message.Result = 1;
}

void TkxSkinPageControl::WMSizeMsg(TMessage& Message) { InheritedMessage<TPageControl>(Message); }

void TkxSkinPageControl::WMCheckParentBG(TMessage&) {
    // Only a transparent tab row shows the parent's background, so only then does a change there
    // matter.
    if (FOpt.TabsBGTransparent) Repaint();
}

void TkxSkinPageControl::CMSENCPaint(TMessage& Message) { Message.Result = KX_PAINTREQUEST_REPLY; }

void TkxSkinPageControl::Change() {
    TkxSkinTabsCore::Change();
    if (ActivePage()) ActivePage()->Invalidate();
}

// --- mouse -----------------------------------------------------------------

void TkxSkinPageControl::TestActive(Integer X, Integer Y) {
    // The tab row cannot be seen, so nothing may become hot in it.
    if (FHideTabs) return;
    // FActiveTab holds a page index and FActiveTabIndex a tab number. Both old values are kept to
    // tell whether the pointer has moved to another tab.
    FOldActiveTab = FActiveTab;
    FOldActiveTabIndex = FActiveTabIndex;
    // Over no tab both the place and the page are none: a page kept from
    // the tab the pointer left would name a hot tab that is not there.
    FActiveTab = FActiveTabIndex = -1;
    const Integer count = VisibleTabCount();
    for (Integer i = 0; i < count; ++i) {
        if (PtInRect(GetItemRect(i), TPoint{X, Y})) {
            FActiveTabIndex = i;
            // PageOfTab cannot return null here, as i is below the number of visible pages.
            FActiveTab = PageOfTab(i)->PageIndex();
            break;
        }
    }
    const Integer sel = TabIndex();
    if (FActiveTabIndex != FOldActiveTabIndex) {
        // The selected tab is not redrawn for hovering alone. The test against count covers an old
        // number left from before a page was hidden or removed.
        if (FOldActiveTabIndex != -1 && FOldActiveTabIndex != sel && FOldActiveTabIndex < count) {
            if (auto* st = TabCloseState(FOldActiveTabIndex)) st->Clear();
            DrawTabs(Canvas());
        }
        if (FActiveTabIndex != -1 && FActiveTabIndex != sel) DrawTabs(Canvas());
    }
    if (FActiveTabIndex < 0 || !FOpt.ShowCloseButtons) return;
    TkxTabCloseState* st = TabCloseState(FActiveTabIndex);
    if (!st) return;
    // This runs on every move, even within the same tab or on the selected one, because the
    // pointer may enter or leave the close button there. The row is redrawn only when Track asks
    // for it.
    if (st->Track(GetItemRect(FActiveTabIndex), TPoint{X, Y})) DrawTabs(Canvas());
}

void TkxSkinPageControl::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TPageControl>(Message);
    if (FHideTabs) return;
    // The point -1, -1 lies in no tab, so TestActive clears the hot tab and moves it into the old
    // pair, which is read next.
    TestActive(-1, -1);
    const Integer sel = TabIndex();
    if (FOldActiveTabIndex != -1 && FOldActiveTabIndex != sel && FOldActiveTabIndex < VisibleTabCount()) {
        FOldActiveTab = FOldActiveTabIndex = -1;
        DrawTabs(Canvas());
    }
}

void TkxSkinPageControl::DoClose() {
    // The active page is the one closed; the hot tab is not looked up again.
    TTabSheet* page = ActivePage();
    if (!page) return;
    bool canClose = true;
    if (OnClose) OnClose(page, canClose);
    if (canClose) {
        // Hiding takes the tab out of the row. Without FreeOnClose the page lives on and can be
        // shown again through TabVisible.
        page->SetTabVisible(false);
        if (FFreeOnClose) delete page;
        // The page may be gone by now, so the event gets the control and not the page.
        if (OnAfterClose) OnAfterClose(this);
        return;
    }
    auto* sp = dynamic_cast<TkxSkinCustomTabSheet*>(page);
    CloseRefused(sp ? &sp->CloseState() : nullptr);
}

bool TkxSkinPageControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    const bool handled = TkxSkinTabsCore::DoMouseWheel(Shift, WheelDelta, MousePos);
    // The wheel changes pages only while the control itself has the focus; otherwise the base's
    // answer stands.
    if (!FMouseWheelSupport || !Focused() || !ActivePage() || WheelDelta == 0) return handled;
    const Integer from = ActivePage()->PageIndex();
    // Turning the wheel down, a negative delta, goes to the next page, turning it up to the one
    // before.
    const Integer step = WheelDelta < 0 ? 1 : -1;
    // Hidden pages are skipped and the walk stops at either end without wrapping. From page 0,
    // with page 1 hidden, one notch down lands on page 2.
    for (Integer i = from + step; i >= 0 && i < PageCount(); i += step) {
        if (Pages(i)->TabVisible()) {
            SetActivePage(Pages(i));
            break;
        }
    }
    // The wheel counts as handled even at the last page, so it does not go on to scroll a parent.
    return true;
}

} // namespace kx
