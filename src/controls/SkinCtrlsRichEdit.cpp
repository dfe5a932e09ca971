// The skinned rich edit: colour and font from its record while SkinSupport
// is on, a wallpaper or the parent's image behind the text when transparent,
// no border, and two external skinned scroll bars in step with the native
// scrolling.
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "controls/SkinCtrlsViews.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

using namespace skinctrls;

// Keeps a native rich edit looking skinned while the native control still does the text and the
// scrolling. ChangeSkinData looks up the skin record and sets colours and font, then
// UpDateScrollBars copies the native scroll state into the linked bars. Control flows the other
// way through the bars' events, which become scroll messages to the window. The native bars stay
// alive as the source of range and position but get no room on screen, and the background is
// painted in the erase handler when the control is transparent.
KX_PUBLISHED(TkxSkinRichEdit,
             Prop("SkinData", &TkxSkinRichEdit::SkinData, &TkxSkinRichEdit::SetSkinData),
             Prop("SkinDataName", &TkxSkinRichEdit::SkinDataName, &TkxSkinRichEdit::SetSkinDataName),
             Prop("SkinSupport", &TkxSkinRichEdit::SkinSupport, &TkxSkinRichEdit::SetSkinSupport),
             Prop("DefaultColor", &TkxSkinRichEdit::DefaultColor, &TkxSkinRichEdit::SetDefaultColor),
             Prop("Transparent", &TkxSkinRichEdit::Transparent, &TkxSkinRichEdit::SetTransparent),
             Prop("WallpaperStretch", &TkxSkinRichEdit::WallpaperStretch, &TkxSkinRichEdit::SetWallPaperStretch),
             Prop("VScrollBar", &TkxSkinRichEdit::VScrollBar, &TkxSkinRichEdit::SetVScrollBar),
             Prop("HScrollBar", &TkxSkinRichEdit::HScrollBar, &TkxSkinRichEdit::SetHScrollBar),
             Prop("Lines", &TkxSkinRichEdit::Lines, &TkxSkinRichEdit::SetLines),
             Prop("PlainText", &TkxSkinRichEdit::PlainText, &TkxSkinRichEdit::SetPlainText).Default(false),
             Prop("ReadOnly", &TkxSkinRichEdit::ReadOnly, &TkxSkinRichEdit::SetReadOnly).Default(false),
             Prop("ScrollBars", &TkxSkinRichEdit::ScrollBars, &TkxSkinRichEdit::SetScrollBars),
             Prop("WordWrap", &TkxSkinRichEdit::WordWrap, &TkxSkinRichEdit::SetWordWrap).Default(true),
             Event("OnChange", &TkxSkinRichEdit::OnChange));
KX_REGISTER_CLASSES(TkxSkinRichEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinRichEdit)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_NCCALCSIZE, WMNCCalcSize)
KX_MESSAGE(WM_NCHITTEST, WMNCHitTest)
KX_MESSAGE(WM_CHECKPARENTBG, WMCheckParentBG)
KX_END_MESSAGE_MAP

TkxSkinRichEdit::TkxSkinRichEdit(TComponent* AOwner)
    : TCustomRichEdit(AOwner), FDefaultFont(std::make_unique<TFont>()), FWallpaper(std::make_unique<TBitmap>()) {
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    Font()->Assign(FDefaultFont.get());
    // Both native bars are asked for because their scroll information is what the linked bars are
    // filled from.
    SetScrollBars(ssBoth);
}

TkxSkinRichEdit::~TkxSkinRichEdit() = default;

void TkxSkinRichEdit::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

// Drops links to components that are being destroyed, so that no later sync touches a dead bar;
// losing the skin data falls back to the default look.
void TkxSkinRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomRichEdit::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (FSD.NotifyReSkin(AComponent, Operation)) ChangeSkinData();
    if (AComponent == FVScrollBar) FVScrollBar = nullptr;
    if (AComponent == FHScrollBar) FHScrollBar = nullptr;
}

void TkxSkinRichEdit::Loaded() {
    TCustomRichEdit::Loaded();
    ChangeSkinData();
}

// The value is kept in any case but applied at once only when no record is in force; otherwise it
// waits until ChangeSkinData finds no index.
void TkxSkinRichEdit::SetDefaultColor(TColor Value) {
    FDefaultColor = Value;
    if (FIndex < 0 && FSkinSupport) SetColor(Value);
}

void TkxSkinRichEdit::SetDefaultFont(TFont* Value) {
    FDefaultFont->Assign(Value);
    if (FIndex < 0 && FSkinSupport) Font()->Assign(Value);
}

// Looks the record up again and reapplies everything that depends on it. With SkinSupport off,
// colour and font stay as the application set them, apart from the character set.
void TkxSkinRichEdit::ChangeSkinData() {
    FIndex = FSD.Index();
    if (FSkinSupport) {
        if (FIndex < 0) {
            SetColor(FDefaultColor);
            Font()->Assign(FDefaultFont.get());
        } else if (auto* r = SkinRecordAs<TkxDataSkinRichEdit>(FSD, FIndex)) {
            SetRecordFont(Font(), *r);
            Font()->SetColor(r->FontColor);
            SetColor(r->BGColor);
        }
    }
    // Comes after the font assignments above, which would otherwise overwrite the character set.
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    UpDateScrollBars();
    // A new skin can change a bar's thickness, so the parent of an aligned bar lays its children
    // out again.
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar && bar->Align() != alNone && bar->Parent()) bar->Parent()->Realign();
}

void TkxSkinRichEdit::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    // The transparent style is applied in CreateWnd, so the window has to be made anew for the
    // change to show.
    RecreateWnd();
}

void TkxSkinRichEdit::SetWallPaper(TBitmap* Value) {
    FWallpaper->Assign(Value);
    // The wallpaper is drawn only in the transparent branch of the erase handler, so setting one
    // turns transparency on; a null value leaves the flag alone.
    if (Value) FTransparent = true;
    Invalidate();
}

void TkxSkinRichEdit::SetWallPaperStretch(bool Value) {
    FWallpaperStretch = Value;
    if (!FWallpaper->Empty()) Invalidate();
}

void TkxSkinRichEdit::SetVScrollBar(TkxSkinScrollBar* Value) {
    ReplaceLink(FVScrollBar, Value);
    if (FVScrollBar) {
        FVScrollBar->OnChange = [this](TObject* S) { VScrollChange(S); };
        // The directions cross here: the bar's up button is its increase arrow, which moves the
        // text a line down, and the down button moves it a line up.
        FVScrollBar->OnUpButtonClick = [this](TObject* S) { VScrollDown(S); };
        FVScrollBar->OnDownButtonClick = [this](TObject* S) { VScrollUp(S); };
    }
    UpDateScrollBars();
}

void TkxSkinRichEdit::SetHScrollBar(TkxSkinScrollBar* Value) {
    ReplaceLink(FHScrollBar, Value);
    if (FHScrollBar) FHScrollBar->OnChange = [this](TObject* S) { HScrollChange(S); };
    UpDateScrollBars();
}

static bool NativeBarInvisible(HWND Wnd, LONG Id) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    // A failed query counts as invisible, so the linked bar is disabled rather than fed unknown
    // values.
    if (!MyGetScrollBarInfo(Wnd, Id, info)) return true;
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0;
}

bool TkxSkinRichEdit::HScrollDisabled() const {
    return !HandleAllocated() || NativeBarInvisible(const_cast<TkxSkinRichEdit*>(this)->Handle(), OBJID_HSCROLL);
}

bool TkxSkinRichEdit::VScrollDisabled() const {
    return !HandleAllocated() || NativeBarInvisible(const_cast<TkxSkinRichEdit*>(this)->Handle(), OBJID_VSCROLL);
}

// Copies the native range, position and page into the linked bars, and does nothing without a
// window or during loading. Loaded reaches it again through ChangeSkinData.
void TkxSkinRichEdit::UpDateScrollBars() {
    if (!HandleAllocated() || ComponentState().Contains(csLoading)) return;
    auto sync = [this](TkxSkinScrollBar* bar, int which, bool disabled) {
        if (!bar) return;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(Handle(), which, &si);
        // With nothing to scroll, the skinned bar is disabled and the native range is set to 0..0
        // without a redraw.
        if (disabled) {
            bar->SetEnabled(false);
            SCROLLINFO none{};
            none.cbSize = sizeof none;
            none.fMask = SIF_RANGE;
            SetScrollInfo(Handle(), which, &none, FALSE);
            return;
        }
        if (!bar->Enabled()) bar->SetEnabled(true);
        // SetRange raises no event, so the copy does not come back through VScrollChange or
        // HScrollChange as another scroll request.
        bar->SetRange(si.nMin, si.nMax, si.nPos, static_cast<Integer>(si.nPage));
    };
    sync(FVScrollBar, SB_VERT, VScrollDisabled());
    sync(FHScrollBar, SB_HORZ, HScrollDisabled());
}

void TkxSkinRichEdit::VScrollChange(TObject*) {
    if (!HandleAllocated() || !FVScrollBar) return;
    // A zero lParam marks the request as coming from the window's own bar, so the rich edit treats
    // it like native scrolling.
    SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(FVScrollBar->Position())), 0);
}

void TkxSkinRichEdit::HScrollChange(TObject*) {
    if (!HandleAllocated() || !FHScrollBar) return;
    SendMessage(Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(FHScrollBar->Position())), 0);
}

// The arrows scroll by the rich edit's own lines, not by the bar's step.
void TkxSkinRichEdit::VScrollDown(TObject*) {
    if (!HandleAllocated() || !FVScrollBar) return;
    const Integer pos = FVScrollBar->Position();
    // The last reachable position is Max - PageSize + 1: with Max 99 and a page of 20 that is 80,
    // so 79 still scrolls and 80 does not.
    if (pos < FVScrollBar->Max() - FVScrollBar->PageSize() + 1)
        SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, static_cast<WORD>(pos)), 0);
    UpDateScrollBars();
}

void TkxSkinRichEdit::VScrollUp(TObject*) {
    if (!HandleAllocated() || !FVScrollBar) return;
    const Integer pos = FVScrollBar->Position();
    if (pos != 0) SendMessage(Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEUP, static_cast<WORD>(pos)), 0);
    // The line scroll is the rich edit's own, so the bar learns the resulting position only from
    // this sync.
    UpDateScrollBars();
}

void TkxSkinRichEdit::CreateParams(TCreateParams& Params) {
    TCustomRichEdit::CreateParams(Params);
    // The border is removed in both its forms, the plain style and the sunken client edge.
    Params.Style &= ~WS_BORDER;
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TkxSkinRichEdit::CreateWnd() {
    TCustomRichEdit::CreateWnd();
    if (FTransparent)
        SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TRANSPARENT));
}

void TkxSkinRichEdit::Change() {
    TCustomRichEdit::Change();
    UpDateScrollBars();
}

void TkxSkinRichEdit::WndProc(TMessage& Message) {
    // The inherited handling runs first because it may scroll or resize the text; the bars then
    // pick up the result.
    TCustomRichEdit::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: UpDateScrollBars(); break;
    default: break;
    }
}

// Paints the parent's image without a wallpaper, otherwise the wallpaper stretched or tiled from
// the top left corner.
void TkxSkinRichEdit::DrawBackGround(TCanvas* Cnvs) {
    const Integer w = Width(), h = Height();
    if (FWallpaper->Empty()) {
        GetParentImage(this, Cnvs);
        return;
    }
    const Integer pw = FWallpaper->Width(), ph = FWallpaper->Height();
    if (FWallpaperStretch && pw > 0 && ph > 0) {
        Cnvs->StretchDraw(Rect(0, 0, w, h), FWallpaper.get());
        return;
    }
    // Guards the divisions below against a picture without size.
    if (pw <= 0 || ph <= 0) return;
    // The inclusive bounds cover the partial tile at the far edge: a width of 250 with tiles of
    // 100 draws at 0, 100 and 200.
    for (Integer i = 0; i <= w / pw; ++i)
        for (Integer j = 0; j <= h / ph; ++j) Cnvs->Draw(i * pw, j * ph, FWallpaper.get());
}

void TkxSkinRichEdit::WMEraseBkgnd(TMessage& Message) {
    if (!FTransparent) {
        InheritedMessage<TkxSkinRichEdit>(Message);
        return;
    }
    TCanvas c;
    c.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    DrawBackGround(&c);
    // The device context belongs to the sender of the message, so the canvas lets go of it before
    // going out of scope.
    c.SetHandle(nullptr);
    Message.Result = 1;
}

// Leaving the proposed rectangle untouched makes the whole window client area, so the native bars
// and any frame take no space.
void TkxSkinRichEdit::WMNCCalcSize(TMessage& Message) { Message.Result = 0; }
// Every point counts as client area, so the mouse cannot hit the hidden native bars.
void TkxSkinRichEdit::WMNCHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

void TkxSkinRichEdit::WMCheckParentBG(TMessage&) {
    if (FTransparent && HandleAllocated()) {
        // The erase flag matters: it sends the window through WMEraseBkgnd, which fetches the
        // parent's image again, and UpdateWindow makes that happen at once.
        InvalidateRect(Handle(), nullptr, TRUE);
        UpdateWindow(Handle());
    }
}

} // namespace kx
