// The skinned memo: record, background and frame painted inside the client
// area, double-buffered; the external skinned scroll bars kept in step with
// the window's scroll information both ways; read-only input and the
// skinned context menu.
#include "boxcontrols/SkinBoxCtrlsMemo.h"

#include <algorithm>

#include "controls/SkinCtrlsShared.h"
#include "forms/NorvaneSkinFrame.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"
#include "skindata/SkinDataResStr.h"
#include "system/KXMessages.h"

namespace kx {

using skinctrls::SetRecordFont;

// ReadOnly's declared default of false equals the FReadOnly initialiser in the class; change the
// two together.
KX_PUBLISHED(TkxSkinMemo,
             Prop("Wallpaper", &TkxSkinMemo::Wallpaper, &TkxSkinMemo::SetWallPaper),
             Prop("WallpaperStretch", &TkxSkinMemo::WallpaperStretch, &TkxSkinMemo::SetWallPaperStretch),
             Prop("BitMapBG", &TkxSkinMemo::BitMapBG, &TkxSkinMemo::SetBitMapBG),
             Prop("ReadOnly", &TkxSkinMemo::ReadOnly, &TkxSkinMemo::SetReadOnly).Default(false),
             Prop("SkinData", &TkxSkinMemo::SkinData, &TkxSkinMemo::SetSkinData),
             Prop("SkinDataName", &TkxSkinMemo::SkinDataName, &TkxSkinMemo::SetSkinDataName),
             Prop("AlphaBlend", &TkxSkinMemo::AlphaBlend, &TkxSkinMemo::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinMemo::AlphaBlendValue, &TkxSkinMemo::SetAlphaBlendValue),
             Prop("VScrollBar", &TkxSkinMemo::VScrollBar, &TkxSkinMemo::SetVScrollBar),
             Prop("HScrollBar", &TkxSkinMemo::HScrollBar, &TkxSkinMemo::SetHScrollBar),
             Prop("DefaultFont", &TkxSkinMemo::DefaultFont, &TkxSkinMemo::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinMemo::UseSkinFont, &TkxSkinMemo::SetUseSkinFont),
             Prop("UseSkinFontColor", &TkxSkinMemo::UseSkinFontColor, &TkxSkinMemo::SetUseSkinFontColor),
             Prop("Transparent", &TkxSkinMemo::Transparent, &TkxSkinMemo::SetTransparent),
             Prop("Alignment", &TkxSkinMemo::Alignment, &TkxSkinMemo::SetAlignment).Default(taLeftJustify),
             Prop("HideSelection", &TkxSkinMemo::HideSelection, &TkxSkinMemo::SetHideSelection).Default(true),
             Prop("Lines", &TkxSkinMemo::Lines, &TkxSkinMemo::SetLines),
             Prop("MaxLength", &TkxSkinMemo::MaxLength, &TkxSkinMemo::SetMaxLength).Default(0),
             Prop("OEMConvert", &TkxSkinMemo::OEMConvert, &TkxSkinMemo::SetOEMConvert).Default(false),
             Prop("WantReturns", &TkxSkinMemo::WantReturns, &TkxSkinMemo::SetWantReturns).Default(true),
             Prop("WantTabs", &TkxSkinMemo::WantTabs, &TkxSkinMemo::SetWantTabs).Default(false),
             Prop("WordWrap", &TkxSkinMemo::WordWrap, &TkxSkinMemo::SetWordWrap).Default(true),
             Event("OnChange", &TkxSkinMemo::OnChange));
KX_REGISTER_CLASSES(TkxSkinMemo)

namespace {
// The bool exists only so that its initialiser runs at program start and registers the memo's walk
// hook without an explicit call.
const bool kxMemoWalkEntry = [] {
    RegisterSkinWalkClass(kxwcMemo, SkinWalkHookOf<TkxSkinMemo>());
    return true;
}();

// Tests for four zero coordinates, not for emptiness: (5, 5, 5, 5) has no area but is not null.
bool NullRect(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }
} // namespace

namespace editshare {

// Reads the window's own scroll information and pushes it to each linked bar. The handlers that
// can move or resize the text end with this call, through UpDateScrollRange, so the bars follow
// the window. A null bar is skipped.
void SyncScrollBars(TWinControl* Memo, TkxSkinScrollBar* V, TkxSkinScrollBar* H) {
    if (!Memo->HandleAllocated()) return;
    auto sync = [Memo](TkxSkinScrollBar* bar, int which) {
        if (!bar) return;
        if (!Memo->Enabled()) {
            bar->SetEnabled(false);
            return;
        }
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        // The scroll information survives although no system bar is seen, because the window keeps
        // its scroll styles while WMNCCalcSize leaves the bars no room.
        GetScrollInfo(Memo->Handle(), which, &si);
        // Both bars take the same test: a page short of the whole range.
        if (static_cast<Integer>(si.nPage) < si.nMax + 1) {
            // With nMax 99 and nPage 20, 20 < 100 holds and the bar shows 0 to 99. With nMax 9 and
            // nPage 10 the whole text fits, 10 < 10 fails, and the bar is emptied and disabled.
            // The cast keeps the comparison signed, since nPage is unsigned.
            bar->SetRange(0, si.nMax, si.nPos, static_cast<Integer>(si.nPage));
            if (!bar->Enabled()) bar->SetEnabled(true);
        } else {
            bar->SetRange(0, 0, 0, 0);
            if (bar->Enabled()) bar->SetEnabled(false);
        }
    };
    sync(V, SB_VERT);
    sync(H, SB_HORZ);
}

// Bar refers to the owner's own field, so the old bar's handler is cleared before ReplaceLink
// overwrites the pointer. Passing a null Value only unlinks, which is how the memo's destructor
// uses it. Passing the bar already linked resets its range and handler again.
void LinkMemoScrollBar(TComponent* Memo, TkxSkinScrollBar*& Bar, TkxSkinScrollBar* Value,
                       TNotifyEvent OnChange) {
    if (Bar && Bar != Value) Bar->OnChange = nullptr;
    Memo->ReplaceLink(Bar, Value);
    if (!Bar) return;
    Bar->SetRange(0, 0, 0, Bar->PageSize());
    // Attached after the range reset, so that resetting a newly linked bar does not reach the memo
    // through this handler.
    Bar->OnChange = std::move(OnChange);
}

// The delta is the signed high word: 120 scrolls up, while 0xFF88 becomes -120 and scrolls down.
// The inherited wheel handling is not called, so the memo does not scroll a second time. The
// WM_VSCROLL sent here reaches the memo's own scroll handler, which also repaints and syncs the
// bars.
void WheelOneLine(TWinControl* Memo, TMessage& Message) {
    const auto delta = static_cast<SmallInt>(Message.WParamHi());
    if (delta == 0) return;
    SendMessage(Memo->Handle(), WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

TkxEditMenuState MemoMenuState(TCustomMemo* Memo, bool ReadOnly) {
    TkxEditMenuState st;
    st.CanUndo = Memo->CanUndo();
    st.HasSelection = Memo->SelLength() > 0;
    st.ReadOnly = ReadOnly;
    st.ClipboardHasText = ClipboardHasText();
    // Compares text rather than lengths, so an empty memo counts as all selected while
    // HasSelection is false.
    st.AllSelected = Memo->SelText() == Memo->Text();
    return st;
}

// Menu refers to the caller's field. The previous menu is deleted first, so a memo holds one menu
// at a time. The actions capture Memo as a plain pointer, which holds because the memo owns the
// menu and deletes it in its destructor.
void OpenMemoMenu(TCustomMemo* Memo, TkxSkinPopupMenu*& Menu, const TkxSkinData* SD, bool ReadOnly, TPoint Pos) {
    delete Menu;
    Menu = new TkxSkinPopupMenu(Memo);
    TCustomForm* form = GetParentForm(Memo);
    if (auto* f = dynamic_cast<TForm*>(form); f && f->FormStyle() == fsMDIChild && Application()->MainForm())
        form = Application()->MainForm();
    Menu->ComponentForm = form;
    BuildEditContextMenu(Menu, SD ? SD->ResourceStrData() : nullptr, MemoMenuState(Memo, ReadOnly),
                         {[Memo] { Memo->Undo(); }, [Memo] { Memo->CutToClipboard(); },
                          [Memo] { Memo->CopyToClipboard(); }, [Memo] { Memo->PasteFromClipboard(); },
                          [Memo] { Memo->ClearSelection(); }, [Memo] { Memo->SelectAll(); }});
    // A negative coordinate means build only: CreateSysPopupMenu passes (-1, -1) to get the menu
    // without opening it.
    if (Pos.X >= 0 && Pos.Y >= 0) Menu->Popup2(Memo, Pos.X, Pos.Y);
}

// Stands in for the system's text drawing, which would not use the skin's disabled colour. Area is
// a copy, so moving it down leaves the caller's rectangle alone. Lines are drawn from the left of
// Area with no horizontal scroll offset; CMEnabledChanged scrolls the memo back to the start for
// that reason.
void DrawDisabledLines(TCustomMemo* Memo, TCanvas* Canvas, TRect Area) {
    const Integer h = Canvas->TextHeight("Wq");
    // A client height of 100 with lines of 16 gives n = 6, and the loop draws five lines. A zero
    // text height gives n = 1, which avoids the division and draws nothing.
    const Integer n = h == 0 ? 1 : Memo->ClientHeight() / h;
    const auto first = static_cast<Integer>(SendMessage(Memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
    const TAlignment a = Memo->Alignment();
    const UINT align = a == taRightJustify ? DT_RIGHT : a == taCenter ? DT_CENTER : DT_LEFT;
    for (Integer i = 0; i < n - 1; ++i) {
        const Integer line = first + i;
        if (line >= Memo->Lines()->Count()) break;
        RECT rr = Area;
        // DT_NOPREFIX keeps an ampersand in the text from being taken as an underline mark.
        DrawText(Canvas->Handle(), Memo->Lines()->Strings(line), -1, &rr, align | DT_NOPREFIX);
        Area.Top += h;
    }
}

// The colour comes from the "edit" record, not from "memo", and SD is consulted only when Skinned
// is true.
TColor MemoDisabledColor(const TkxSkinData* SD, bool Skinned) {
    if (!Skinned) return clGrayText;
    auto* edit = SkinRecord<TkxDataSkinEditControl>(SD, "edit");
    return edit ? edit->DisabledFontColor : clGrayText;
}

} // namespace editshare

// ---- what the two memos share ----

template <class M>
const TMessageMap& TkxMemoCore<M>::ClassMessageMap() {
    using TSelf = TkxMemoCore;
    // Built on the first call, once for each platform memo type, and chained to that type's own
    // map so that messages not listed here still reach it.
    static const TMessageMap map(BaseMessageMapOf<M>(),
                                 {
                                     {WM_NCCALCSIZE, &MessageThunk<&TSelf::WMNCCalcSize>},
                                     {WM_NCHITTEST, &MessageThunk<&TSelf::WMNCHitTest>},
                                     {WM_SETFOCUS, &MessageThunk<&TSelf::WMSetFocus>},
                                     {WM_KILLFOCUS, &MessageThunk<&TSelf::WMKillFocus>},
                                     {WM_MOUSEWHEEL, &MessageThunk<&TSelf::WMMouseWheel>},
                                     {CM_ENABLEDCHANGED, &MessageThunk<&TSelf::CMEnabledChanged>},
                                     {WM_CONTEXTMENU, &MessageThunk<&TSelf::WMContextMenu>},
                                     {WM_AFTERDISPATCH, &MessageThunk<&TSelf::WMAfterDispatch>},
                                 });
    return map;
}

template <class M>
TkxMemoCore<M>::TkxMemoCore(TComponent* AOwner) : M(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    // The default font is filled and copied to the memo before its OnChange is set, so this setup
    // does not run the handler. Afterwards a change made directly to DefaultFont reaches the
    // memo's font as long as no record is in use.
    this->SetAutoSize(false);
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetColor(clBlack);
    this->Font()->Assign(FDefaultFont.get());
    // Both scroll styles are needed for the window to maintain the scroll information that
    // SyncScrollBars reads. The system bars stay out of sight because WMNCCalcSize makes the
    // client area fill the window.
    this->SetScrollBars(ssBoth);
    FDefaultFont->OnChange = [this](TObject*) {
        if (!Skinned()) this->Font()->Assign(FDefaultFont.get());
    };
}

template <class M>
TkxMemoCore<M>::~TkxMemoCore() {
    // The bars outlive the memo; they must not call back into it.
    editshare::LinkMemoScrollBar(this, FVScrollBar, nullptr, nullptr);
    editshare::LinkMemoScrollBar(this, FHScrollBar, nullptr, nullptr);
    // The handler captures this, so it is dropped before the memo's parts start to go.
    FDefaultFont->OnChange = nullptr;
    delete FSysPopupMenu;
    FSysPopupMenu = nullptr;
}

template <class M>
void TkxMemoCore<M>::Notification(TComponent* AComponent, TOperation Operation) {
    M::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Forgetting a removed bar matters beyond syncing: LinkMemoScrollBar writes to the old bar's
    // OnChange and would otherwise touch a destroyed object.
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
    // Notify stands first in the condition, so the skin link hears of each removal even while the
    // memo is being destroyed; only the reload of the look is skipped then.
    if (FSD.Notify(AComponent, Operation) && !this->ComponentState().Contains(csDestroying)) ChangeSkinData();
}

template <class M>
void TkxMemoCore<M>::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    if (!Skinned()) this->Font()->Assign(Value);
}

template <class M>
void TkxMemoCore<M>::SetVScrollBar(TkxSkinScrollBar* Value) {
    // The handler reads FVScrollBar when it fires instead of capturing Value, so it uses the
    // current link. Linking empties the bar's range, and the sync that follows fills it from the
    // window.
    editshare::LinkMemoScrollBar(this, FVScrollBar, Value,
                                 [this](TObject*) { ScrollBarMoved(FVScrollBar, WM_VSCROLL); });
    UpDateScrollRange();
}

template <class M>
void TkxMemoCore<M>::SetHScrollBar(TkxSkinScrollBar* Value) {
    editshare::LinkMemoScrollBar(this, FHScrollBar, Value,
                                 [this](TObject*) { ScrollBarMoved(FHScrollBar, WM_HSCROLL); });
    UpDateScrollRange();
}

template <class M>
void TkxMemoCore<M>::ScrollBarMoved(TkxSkinScrollBar* Bar, UINT Msg) {
    // The position travels in the message's high word, as a thumb drag on a system bar would send
    // it. The message passes through the memo's scroll handler, which repaints where needed and
    // writes the resulting position back to the bars. Without a window nothing is sent.
    if (this->HandleAllocated() && Bar)
        SendMessage(this->Handle(), Msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(Bar->Position())), 0);
}

template <class M>
void TkxMemoCore<M>::WMSetFocus(TMessage& Message) {
    // The platform handles the focus change first; the active look follows, and in TkxSkinMemo
    // that look is painted at once.
    this->template InheritedMessage<TkxMemoCore>(Message);
    FHover.Focus(true);
}

template <class M>
void TkxMemoCore<M>::WMKillFocus(TMessage& Message) {
    this->template InheritedMessage<TkxMemoCore>(Message);
    FHover.Focus(false);
}

template <class M>
void TkxMemoCore<M>::MouseEnter() {
    FHover.Hover(true);
    M::MouseEnter();
}

template <class M>
void TkxMemoCore<M>::MouseLeave() {
    FHover.Hover(false);
    M::MouseLeave();
}

template <class M>
void TkxMemoCore<M>::CMEnabledChanged(TMessage& Message) {
    // Returns the text to its left edge before the state changes, because the lines of a disabled
    // memo are drawn without a horizontal offset.
    if (this->HandleAllocated()) SendMessage(this->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    this->template InheritedMessage<TkxMemoCore>(Message);
    // The sync reads Enabled, so a disabled memo switches off its bars here and an enabled one
    // gets its ranges back.
    UpDateScrollRange();
    this->Invalidate();
}

template <class M>
void TkxMemoCore<M>::CreateSysPopupMenu() {
    editshare::OpenMemoMenu(this, FSysPopupMenu, FSD, MenuReadOnly(), TPoint{-1, -1});
}

template <class M>
void TkxMemoCore<M>::WMContextMenu(TWMContextMenu& Message) {
    // A popup menu assigned to the memo takes precedence. Otherwise the message is answered here
    // without the inherited call, so the system's own edit menu does not open as well.
    if (this->PopupMenu()) {
        this->template InheritedMessage<TkxMemoCore>(Message);
        return;
    }
    Message.Result() = 1;
    editshare::OpenMemoMenu(this, FSysPopupMenu, FSD, MenuReadOnly(),
                            editshare::ContextMenuPoint(this, Message.Pos()));
}

template <class M>
void TkxMemoCore<M>::WMAfterDispatch(TMessage&) {
    // Clearing the pointer after the delete keeps a later OpenMemoMenu or the destructor from
    // deleting the same menu again.
    delete FSysPopupMenu;
    FSysPopupMenu = nullptr;
}

// The template's member bodies are in this source and the header declares these instantiations
// extern, so a memo built on another platform class needs its own line here to link.
template class TkxMemoCore<TCustomMemo>;
template class TkxMemoCore<TMemo>;

// Both colour requests share a handler because Windows sends the static variant for a disabled
// edit control. The scroll messages share one as well, and the editing messages go to
// WMEditCommand, where read-only mode is applied.
KX_BEGIN_MESSAGE_MAP(TkxSkinMemo)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(CN_CTLCOLOREDIT, CNCtlColor)
KX_MESSAGE(CN_CTLCOLORSTATIC, CNCtlColor)
KX_MESSAGE(WM_CHECKPARENTBG, WMCheckParentBG)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(WM_MOVE, WMMove)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_MESSAGE(WM_VSCROLL, WMScroll)
KX_MESSAGE(WM_HSCROLL, WMScroll)
KX_MESSAGE(WM_CHAR, WMChar)
KX_MESSAGE(WM_KEYDOWN, WMKeyDown)
KX_MESSAGE(WM_KEYUP, WMKeyUp)
KX_MESSAGE(WM_LBUTTONDOWN, WMLButtonDown)
KX_MESSAGE(WM_LBUTTONUP, WMLButtonUp)
KX_MESSAGE(WM_MOUSEMOVE, WMMouseMove)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_SETTEXT, WMSetText)
KX_MESSAGE(WM_CUT, WMEditCommand)
KX_MESSAGE(WM_PASTE, WMEditCommand)
KX_MESSAGE(WM_CLEAR, WMEditCommand)
KX_MESSAGE(WM_UNDO, WMEditCommand)
KX_MESSAGE(EM_UNDO, WMEditCommand)
KX_END_MESSAGE_MAP

TkxSkinMemo::TkxSkinMemo(TComponent* AOwner) : TkxMemoCore(AOwner), FWallpaper(std::make_unique<TBitmap>()) {}

// The window borders go because the frame is painted inside the client area. ES_READONLY is
// removed whatever the property says, since the class enforces read-only mode itself. Without the
// two redraw class styles, resizing does not by itself invalidate the whole window.
void TkxSkinMemo::CreateParams(TCreateParams& Params) {
    TCustomMemo::CreateParams(Params);
    Params.ExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_TRANSPARENT);
    Params.Style &= ~(WS_BORDER | ES_READONLY);
    Params.Style |= ES_MULTILINE;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkxSkinMemo::CreateWnd() {
    TCustomMemo::CreateWnd();
    // The text rectangle belongs to the window, so it has to be set for each new handle, for
    // instance after SetBitMapBG recreates the window. The read-only refusal is applied again from
    // FReadOnly at the same point.
    editshare::SetRefusesEdits(this, FReadOnly);
    AdjustTextBorders();
}

// ---- properties ----

void TkxSkinMemo::Loaded() {
    TCustomMemo::Loaded();
    UpDateScrollRange();
}

void TkxSkinMemo::SetWallPaper(TBitmap* Value) {
    FWallpaper->Assign(Value);
    // DrawMemoBackGround looks at the wallpaper only while FTransparent is set, so assigning a
    // bitmap turns it on. Assigning null leaves the flag as it was; if it was on, the parent's
    // background then shows instead.
    if (Value) FTransparent = true;
    DoPaint();
}

void TkxSkinMemo::SetWallPaperStretch(bool Value) {
    FWallpaperStretch = Value;
    if (!FWallpaper->Empty()) DoPaint();
}

void TkxSkinMemo::SetTransparent(bool Value) {
    FTransparent = Value;
    if (FBitMapBG) DoPaint();
}

void TkxSkinMemo::SetBitMapBG(bool Value) {
    FBitMapBG = Value;
    // Recreating the window runs CreateWnd, which lays out the text again with the insets for the
    // new mode.
    RecreateWnd();
}

void TkxSkinMemo::SetReadOnly(bool Value) {
    FReadOnly = Value;
    // The window is not recreated. WMChar, WMKeyDown, WMEditCommand and the context menu read
    // FReadOnly directly, so they follow at once.
    editshare::SetRefusesEdits(this, FReadOnly);
}

void TkxSkinMemo::SetAlphaBlend(bool Value) {
    if (FAlphaBlend == Value) return;
    FAlphaBlend = Value;
    Invalidate();
}

void TkxSkinMemo::SetAlphaBlendValue(Byte Value) {
    if (FAlphaBlendValue == Value) return;
    FAlphaBlendValue = Value;
    if (FAlphaBlend) Invalidate();
}

// ---- the record ----

void TkxSkinMemo::GetSkinData() {
    // An index of -1 is what Skinned takes as no record. The painting methods call this again, so
    // the look is refreshed from the skin data on each such pass.
    FIndex = FSD.Index();
    auto* r = SkinRecordAs<TkxDataSkinMemoControl>(FSD, FIndex);
    // Without a record of the memo type the fields taken earlier are kept as they are.
    if (!r) return;
    Take(*r);
    // The cast limits the assignment to the memo look part of this object, leaving its other
    // fields alone.
    static_cast<TkxMemoLook&>(*this) = r->Look();
    Picture = FSD.StoredPicture(r->PictureIndex);
    // A record without an active look falls back to the normal one, so the painting code can pick
    // ActiveSkinRect on hover or focus without a further test.
    if (NullRect(ActiveSkinRect)) ActiveSkinRect = SkinRect;
}

// The record is read first because everything after depends on Skinned. Assigning the default font
// replaces the colour too, so the font colour is settled only after the font and its character
// set. Disabled grey wins over the skin's colour, which wins over the default font's.
void TkxSkinMemo::ChangeSkinData() {
    GetSkinData();
    if (Skinned()) {
        if (FUseSkinFont) {
            Font()->SetName(FontName);
            Font()->SetStyle(FontStyle);
            Font()->SetHeight(FontHeight);
        } else {
            Font()->Assign(FDefaultFont.get());
        }
        SetColor(BGColor);
    } else {
        Font()->Assign(FDefaultFont.get());
    }
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    UpDateScrollRange();
    if (!Enabled()) Font()->SetColor(clGrayText);
    else if (Skinned() && FUseSkinFontColor) Font()->SetColor(Focused() ? ActiveFontColor : FontColor);
    else Font()->SetColor(FDefaultFont->Color());
    // A new record can bring another ClRect, which moves the text area. This comes before the
    // redraw so that the text is painted in its new place.
    AdjustTextBorders();
    if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

TColor TkxSkinMemo::GetDisabledFontColor() const { return editshare::MemoDisabledColor(FSD, Skinned()); }

// ---- painting ----

void TkxSkinMemo::SetParentImage() {
    // Does nothing unless the caller has created ParentImage beforehand; DrawMemoBackGround makes
    // it just before the call and frees it on the way out.
    if (!ParentImage) return;
    ParentImage->SetSize(Width(), Height());
    GetParentImage(this, ParentImage->Canvas());
}

void TkxSkinMemo::DoPaint() {
    if (HandleAllocated()) editshare::PaintBufferedToWindow(this, FStopDraw, Width(), Height());
}

void TkxSkinMemo::DoPaint2(HDC DC) {
    if (HandleAllocated()) editshare::PaintBuffered(this, FStopDraw, DC, Width(), Height(), false);
}

// Sets the edit control's formatting rectangle so that the text stays inside the painted frame.
// Unskinned with FBitMapBG, a 200 by 100 client area gives (3, 2, 196, 98). With a 60 by 30
// SkinRect, ClRect (4, 4, 56, 26) and FBitMapBG, it gives (5, 5, 193, 94): the right inset is 60 -
// 56 + 3 = 7. Nothing is done without a border or a window.
void TkxSkinMemo::AdjustTextBorders() {
    if (BorderStyle() == bsNone || !HandleAllocated()) return;
    TRect r = ClientRect();
    if (!Skinned()) {
        r.Left += FBitMapBG ? 3 : 6;
        r.Top += 2;
        r.Right -= 4;
        r.Bottom -= 2;
    } else {
        const TRect& cl = ClRect;
        r.Left += cl.Left + (FBitMapBG ? 1 : 3);
        r.Top += cl.Top + (FBitMapBG ? 1 : 2);
        r.Right -= (SkinRect.Width() - cl.Right) + 3;
        r.Bottom -= (SkinRect.Height() - cl.Bottom) + 2;
    }
    // A memo smaller than its insets gets an empty rectangle instead of one with its edges
    // crossed.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    // Stored before the early return below, because PaintDisabled draws its lines into this
    // rectangle.
    FTextArea = r;
    RECT now{};
    SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&now));
    // This method runs after background draws, so an unchanged rectangle is not sent again.
    // EM_SETRECTNP, unlike EM_SETRECT, does not redraw, which keeps a paint from causing another.
    if (now == r) return;
    SendMessage(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TkxSkinMemo::SkinFramePaint(TCanvas* Canvas) {
    GetSkinData();
    const Integer w = Width(), h = Height();
    // Also covers a record whose picture is absent: two nested one-pixel rectangles stand in for
    // the skinned frame.
    if (!Skinned() || !Picture) {
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Brush()->SetColor(clBtnShadow);
        Canvas->FrameRect(Rect(0, 0, w, h));
        Canvas->Brush()->SetColor(clBtnFace);
        Canvas->FrameRect(Rect(1, 1, w - 1, h - 1));
        return;
    }
    const TkxNinePartGeometry placed = SkinGeometry().Place(SkinRect, w, h);
    TBitmap left, top, right, bottom;
    // The four edges are cut from the active picture area while the memo is hovered or focused.
    // The side strips are drawn starting below the top strip's height, so they do not cover it.
    CreateSkinBorderImages(SkinGeometry(), placed, &left, &top, &right, &bottom, Picture,
                           (FMouseIn || Focused()) ? ActiveSkinRect : SkinRect, w, h, StretchRules());
    Canvas->Draw(0, 0, &top);
    Canvas->Draw(0, top.Height(), &left);
    Canvas->Draw(w - right.Width(), top.Height(), &right);
    Canvas->Draw(0, h - bottom.Height(), &bottom);
}

// Chooses the background in order: wallpaper, then the parent's image, both only when transparent;
// then a plain fill without FBitMapBG; otherwise the skin or window colour composed in a bitmap.
// The first two return before the frame is drawn.
void TkxSkinMemo::DrawMemoBackGround(TCanvas* Canvas) {
    const Integer cw = ClientWidth(), ch = ClientHeight();
    if (cw < 1 || ch < 1) return;
    // Runs on each return below, after GetSkinData may have brought new borders, so the text area
    // matches what was just painted.
    TScopeExit borders([&] { AdjustTextBorders(); });
    if (FTransparent && !FWallpaper->Empty()) {
        const Integer pw = FWallpaper->Width(), ph = FWallpaper->Height();
        if (FWallpaperStretch) {
            Canvas->StretchDraw(Rect(0, 0, Width(), Height()), FWallpaper.get());
        } else if (pw > 0 && ph > 0) {
            // Tiles from the top left: a 64 pixel wide bitmap on a 200 pixel wide memo is drawn at
            // 0, 64, 128 and 192, the last one clipped. The size test above keeps a zero step from
            // looping without end.
            for (Integer x = 0; x < Width(); x += pw)
                for (Integer y = 0; y < Height(); y += ph) Canvas->Draw(x, y, FWallpaper.get());
        }
        return;
    }
    if (FTransparent) {
        ParentImage = std::make_unique<TBitmap>();
        TScopeExit free([&] { ParentImage.reset(); });
        SetParentImage();
        Canvas->Draw(0, 0, ParentImage.get());
        return;
    }
    if (FAlphaBlend && FBitMapBG) {
        ParentImage = std::make_unique<TBitmap>();
        // The parent is captured before the memo's own background is composed, as the lower layer
        // for the final mix.
        SetParentImage();
    }
    TScopeExit free([&] { ParentImage.reset(); });
    GetSkinData();
    const bool framed = BorderStyle() == bsSingle;
    // Both are needed, since a record can be present while its picture is null; the bitmap is then
    // filled with the window colour.
    const bool skin = Skinned() && Picture;
    if (!FBitMapBG) {
        if (!Skinned()) {
            Canvas->Brush()->SetColor(clWindow);
            Canvas->FillRect(Rect(2, 2, Width() - 2, Height() - 2));
        } else {
            const TRect& cl = ClRect;
            // With the 60 by 30 SkinRect and ClRect (4, 4, 56, 26), a 200 by 100 client area is
            // filled over (4, 4, 196, 96), leaving the edges to the frame.
            TRect r = Rect(cl.Left, cl.Top, cw - (SkinRect.Width() - cl.Right), ch - (SkinRect.Height() - cl.Bottom));
            r.Right = std::max(r.Right, r.Left);
            r.Bottom = std::max(r.Bottom, r.Top);
            Canvas->Brush()->SetColor(Color());
            Canvas->FillRect(r);
        }
        if (framed) SkinFramePaint(Canvas);
        return;
    }
    TBitmap b;
    b.SetPixelFormat(pf32bit);
    b.SetSize(cw, ch);
    // Alpha blending follows the controls' rule, as the edit does: 255
    // shows only the memo, 0 only the parent.
    if (skin) {
        CreateSkinBG(ClRect, Rect(0, 0, cw, ch), &b, Picture, (FMouseIn || Focused()) ? ActiveSkinRect : SkinRect,
                     cw, ch, StretchEffect, StretchType);
    } else {
        b.Canvas()->Brush()->SetColor(clWindow);
        b.Canvas()->FillRect(Rect(0, 0, cw, ch));
    }
    // The frame goes into the same bitmap as the background, so alpha blending mixes both with the
    // parent in one step.
    if (framed) SkinFramePaint(b.Canvas());
    if (FAlphaBlend) editshare::MixAndDraw(Canvas, &b, ParentImage.get(), 0, 0, FAlphaBlendValue);
    else Canvas->Draw(0, 0, &b);
}

// The window has no non-client area, so there is nothing for the system to paint here and the
// inherited handler is not called.
void TkxSkinMemo::WMNCPaint(TMessage&) { DoPaint(); }

// Outside a buffered pass an erase request starts one through DoPaint. While FStopDraw is set, the
// background is drawn straight into the message's DC; starting another pass from there would
// recurse. The result of 1 tells Windows that the background is done.
void TkxSkinMemo::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    if (ComponentState().Contains(csDesigning) || (!FBitMapBG && BorderStyle() != bsSingle)) {
        InheritedMessage<TkxSkinMemo>(Message);
        return;
    }
    Message.Result() = 1;
    if (!FStopDraw) {
        DoPaint();
        return;
    }
    TCanvas c;
    c.SetHandle(Message.DC());
    // The canvas only borrows the message's DC, so it lets go of the handle before it is
    // destroyed.
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    DrawMemoBackGround(&c);
}

void TkxSkinMemo::PaintDisabled(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    // A clear brush lets the text lie over the background already painted.
    c.Brush()->SetStyle(bsClear);
    const TColor off = GetDisabledFontColor();
    if (Skinned() && FUseSkinFont) {
        SetRecordFont(c.Font(), *this);
        c.Font()->SetColor(off);
    } else {
        c.Font()->Assign(FDefaultFont.get());
        c.Font()->SetColor(Skinned() ? off : clGrayText);
    }
    ApplyCharSet(c.Font(), FSD, FDefaultFont.get());
    editshare::DrawDisabledLines(this, &c, FTextArea);
}

// An enabled memo's text is drawn by the platform, either during a buffered pass or directly
// without FBitMapBG. A disabled memo's text is drawn by PaintDisabled during the pass. The
// remaining cases start the pass, into the DC supplied or into one from BeginPaint.
void TkxSkinMemo::WMPaint(TWMPaint& Message) {
    if (ComponentState().Contains(csDesigning)) {
        InheritedMessage<TkxSkinMemo>(Message);
        return;
    }
    if (Enabled() && (FStopDraw || !FBitMapBG)) {
        InheritedMessage<TkxSkinMemo>(Message);
        return;
    }
    if (!Enabled() && FStopDraw) {
        PaintDisabled(Message.DC());
        return;
    }
    if (Message.DC()) {
        DoPaint2(Message.DC());
    } else {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(Handle(), &ps);
        TScopeExit end([&] { EndPaint(Handle(), &ps); });
        DoPaint2(dc);
    }
    if (Enabled()) ShowCaret(Handle());
}

void TkxSkinMemo::CNCtlColor(TMessage& Message) {
    // With FBitMapBG the text has to sit transparently on the painted background; otherwise the
    // default handling supplies the usual colours.
    if (ComponentState().Contains(csDesigning) || !FBitMapBG) DefaultHandler(Message);
    else editshare::TransparentColorRequest(this, Message);
}

void TkxSkinMemo::WMCheckParentBG(TMessage&) {
    // Repaints only when the parent shows through: when blending, or when transparent with no
    // wallpaper to hide it.
    if (FBitMapBG && (FAlphaBlend || (FTransparent && FWallpaper->Empty()))) DoPaint();
}

void TkxSkinMemo::CMSENCPaint(TMessage& Message) {
    // WParam carries the DC to draw into. Without one the request goes unanswered, and the reply
    // value is set only after the background has been drawn.
    if (!Message.WParam) return;
    TCanvas c;
    c.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    DrawMemoBackGround(&c);
    Message.Result = KX_PAINTREQUEST_REPLY;
}

void TkxSkinMemo::WMMove(TMessage& Message) {
    InheritedMessage<TkxSkinMemo>(Message);
    // A blended memo contains a copy of what lies behind it, and that changes with its position.
    if (FAlphaBlend && FBitMapBG && Skinned()) DoPaint();
}

// ---- focus and hover colours ----

void TkxSkinMemo::ActiveColours(bool Active) {
    // Reached through FHover when the pointer or the focus comes or goes. The control's colour
    // changes only without FBitMapBG, since with it the background comes from the picture.
    if (!Skinned()) return;
    if (FUseSkinFontColor) Font()->SetColor(Active ? ActiveFontColor : FontColor);
    if (!FBitMapBG) SetColor(Active ? ActiveBGColor : BGColor);
    DoPaint();
}

// ---- the scroll bars ----

void TkxSkinMemo::RedrawOn() {
    // Ends the freeze that CNCommand began. FIsScroll records that redrawing is off, so a call
    // without a pending freeze has no effect.
    if (FBitMapBG && FIsScroll) {
        FIsScroll = false;
        SendMessage(Handle(), WM_SETREDRAW, 1, 0);
    }
}

// When typing, a key or a mouse drag makes the edit scroll, the skin is painted and redrawing is
// then switched off, so the edit's own scroll drawing does not smear the background. FIsScroll
// marks the freeze, and later handlers end it through RedrawOn or directly. FIsCanScroll confines
// this to the handlers that set it; other notifications only sync the bars.
void TkxSkinMemo::CNCommand(TMessage& Message) {
    InheritedMessage<TkxSkinMemo>(Message);
    const Word code = Message.WParamHi();
    if (code != EN_HSCROLL && code != EN_VSCROLL) return;
    UpDateScrollRange();
    if (FBitMapBG && FIsCanScroll) {
        DoPaint();
        FIsScroll = true;
        SendMessage(Handle(), WM_SETREDRAW, 0, 0);
    }
}

void TkxSkinMemo::WMScroll(TMessage& Message) {
    // The platform scrolls with redrawing off, and one buffered paint then shows the result.
    // Switching redrawing on again also ends a freeze left by CNCommand, so FIsScroll is cleared
    // with it.
    if (FBitMapBG) SendMessage(Handle(), WM_SETREDRAW, 0, 0);
    InheritedMessage<TkxSkinMemo>(Message);
    if (FBitMapBG) {
        SendMessage(Handle(), WM_SETREDRAW, 1, 0);
        FIsScroll = false;
        DoPaint();
    }
    UpDateScrollRange();
}

void TkxSkinMemo::WMChar(TMessage& Message) {
    FIsCanScroll = true;
    TScopeExit done([&] { FIsCanScroll = false; });
    // In read-only mode only character code 3 is passed on. The scope guard is already set up, so
    // this return resets FIsCanScroll too.
    if (FReadOnly && Message.WParam != 3) return;
    InheritedMessage<TkxSkinMemo>(Message);
    if (FBitMapBG) DoPaint();
    UpDateScrollRange();
}

void TkxSkinMemo::WMKeyDown(TMessage& Message) {
    // Delete arrives as a key message and not as a character, so the test in WMChar would not stop
    // it.
    if (FReadOnly && Message.WParam == VK_DELETE) return;
    FIsCanScroll = true;
    TScopeExit done([&] { FIsCanScroll = false; });
    InheritedMessage<TkxSkinMemo>(Message);
    // Redrawing has to be on again before the paint that follows, or its result could be held
    // back.
    RedrawOn();
    DoPaint();
    UpDateScrollRange();
}

void TkxSkinMemo::WMKeyUp(TMessage& Message) {
    InheritedMessage<TkxSkinMemo>(Message);
    RedrawOn();
    DoPaint();
    UpDateScrollRange();
}

void TkxSkinMemo::WMLButtonDown(TMessage& Message) {
    FIsCanScroll = true;
    TScopeExit done([&] { FIsCanScroll = false; });
    InheritedMessage<TkxSkinMemo>(Message);
    // Holding the button lets WMMouseMove allow scrolling while a selection is dragged past the
    // edge. A freeze started by the click lasts until a move or the release ends it.
    FIsDown = true;
}

void TkxSkinMemo::WMLButtonUp(TMessage& Message) {
    InheritedMessage<TkxSkinMemo>(Message);
    FIsDown = false;
    RedrawOn();
    if (FBitMapBG) DoPaint();
}

void TkxSkinMemo::WMMouseMove(TMessage& Message) {
    // Only a move with the button down may start a freeze.
    FIsCanScroll = FIsDown;
    TScopeExit done([&] { FIsCanScroll = false; });
    InheritedMessage<TkxSkinMemo>(Message);
    // Paints only if a scroll was frozen, so plain pointer movement causes no repaint.
    if (FBitMapBG && FIsScroll) {
        FIsScroll = false;
        SendMessage(Handle(), WM_SETREDRAW, 1, 0);
        DoPaint();
    }
}

void TkxSkinMemo::WMSize(TMessage& Message) {
    // A pending freeze ends before the platform handles the new size. The text borders follow it,
    // as they are measured from the new client area, and the bars come last because the layout
    // decides their ranges.
    if (HandleAllocated()) RedrawOn();
    InheritedMessage<TkxSkinMemo>(Message);
    AdjustTextBorders();
    UpDateScrollRange();
}

void TkxSkinMemo::Change() {
    FIsCanScroll = true;
    TScopeExit done([&] { FIsCanScroll = false; });
    TCustomMemo::Change();
    // The inherited call runs the OnChange event, whose handler may have destroyed the window, so
    // the handle is checked before further use.
    if (!HandleAllocated()) return;
    RedrawOn();
    if (FBitMapBG) DoPaint();
    UpDateScrollRange();
}

void TkxSkinMemo::WMSetText(TMessage& Message) {
    FIsCanScroll = true;
    TScopeExit done([&] { FIsCanScroll = false; });
    InheritedMessage<TkxSkinMemo>(Message);
    UpDateScrollRange();
}

void TkxSkinMemo::WMEditCommand(TMessage& Message) {
    // Drops cut, paste, clear and undo, whether sent by the menu, a key or other code. WM_COPY is
    // not mapped to this handler, so copying still works in a read-only memo.
    if (FReadOnly) return;
    InheritedMessage<TkxSkinMemo>(Message);
    UpDateScrollRange();
}

// ---- the context menu ----

void TkxSkinMemo::DoUndo() { Undo(); }
void TkxSkinMemo::DoCut() { CutToClipboard(); }
void TkxSkinMemo::DoCopy() { CopyToClipboard(); }
void TkxSkinMemo::DoPaste() { PasteFromClipboard(); }
void TkxSkinMemo::DoDelete() { ClearSelection(); }
void TkxSkinMemo::DoSelectAll() { SelectAll(); }

} // namespace kx
