// The frameless memo: the record's font and colours on the system memo,
// linked skinned scroll bars, its own disabled text and context menu.
#include "boxcontrols/SkinBoxCtrlsMemo.h"

#include "controls/SkinCtrlsShared.h"
#include "forms/NorvaneSkinFrame.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Scope.h"
#include "system/KXMessages.h"

namespace kx {

using skinctrls::SetRecordFont;

KX_PUBLISHED(TkxSkinMemo2,
             Prop("DefaultFont", &TkxSkinMemo2::DefaultFont, &TkxSkinMemo2::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinMemo2::UseSkinFont, &TkxSkinMemo2::SetUseSkinFont),
             Prop("UseSkinFontColor", &TkxSkinMemo2::UseSkinFontColor, &TkxSkinMemo2::SetUseSkinFontColor),
             Prop("VScrollBar", &TkxSkinMemo2::VScrollBar, &TkxSkinMemo2::SetVScrollBar),
             Prop("HScrollBar", &TkxSkinMemo2::HScrollBar, &TkxSkinMemo2::SetHScrollBar),
             Prop("SkinData", &TkxSkinMemo2::SkinData, &TkxSkinMemo2::SetSkinData),
             Prop("SkinDataName", &TkxSkinMemo2::SkinDataName, &TkxSkinMemo2::SetSkinDataName));
KX_REGISTER_CLASSES(TkxSkinMemo2)

namespace {
// The constant exists so that its initialiser runs while statics are set up, which registers the
// class's hook before any memo is created.
const bool kxMemo2WalkEntry = [] {
    RegisterSkinWalkClass(kxwcMemo2, SkinWalkHookOf<TkxSkinMemo2>());
    return true;
}();
} // namespace

KX_BEGIN_MESSAGE_MAP(TkxSkinMemo2)
KX_MESSAGE(CM_SENCPAINT, CMSENCPaint)
KX_MESSAGE(WM_PAINT, WMPaint)
KX_MESSAGE(CN_COMMAND, CNCommand)
KX_END_MESSAGE_MAP

void TkxSkinMemo2::CreateParams(TCreateParams& Params) {
    // The inherited call fills in Params first, so the bits cleared below stay cleared. Without
    // the two redraw class styles a change of size does not by itself invalidate the whole window.
    TkxMemoCore::CreateParams(Params);
    Params.ExStyle &= ~WS_EX_CLIENTEDGE;
    Params.Style &= ~WS_BORDER;
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkxSkinMemo2::ScrollBarMoved(TkxSkinScrollBar* Bar, UINT Msg) {
    if (!HandleAllocated() || !Bar) return;
    TkxMemoCore::ScrollBarMoved(Bar, Msg);
    Invalidate();
}

void TkxSkinMemo2::GetSkinData() {
    FIndex = FSD.Index();
    // The record's look is copied into the memo's own fields in one assignment, and the colour
    // code below reads only those copies.
    auto* r = SkinRecordAs<TkxDataSkinMemoControl>(FSD, FIndex);
    if (!r) return;
    static_cast<TkxMemoLook&>(*this) = r->Look();
}

void TkxSkinMemo2::ChangeSkinData() {
    GetSkinData();
    if (!Skinned()) {
        // Back to the memo's own colours: nothing of an old skin stays.
        Font()->Assign(FDefaultFont.get());
        SetColor(clWindow);
    } else {
        // The colour is set after the font, because either way of setting the font may bring a
        // colour of its own.
        if (FUseSkinFont) SetRecordFont(Font(), *this);
        else Font()->Assign(FDefaultFont.get());
        if (FUseSkinFontColor) Font()->SetColor(Focused() ? ActiveFontColor : FontColor);
        SetColor(BGColor);
    }
    ApplyCharSet(Font(), FSD, FDefaultFont.get());
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetAlign(bar->Align());
    // This comes last, since a new font height changes how many lines make up a page.
    UpDateScrollRange();
}

// ---- hover and focus colours ----

void TkxSkinMemo2::ActiveColours(bool Active) {
    // Without a record the colours set by ChangeSkinData stay, so hover and focus change nothing.
    if (!Skinned()) return;
    if (FUseSkinFontColor) Font()->SetColor(Active ? ActiveFontColor : FontColor);
    SetColor(Active ? ActiveBGColor : BGColor);
}

// ---- frame, scrolling and painting ----

void TkxSkinMemo2::CMSENCPaint(TMessage& Message) { Message.Result = KX_PAINTREQUEST_REPLY; }

void TkxSkinMemo2::WndProc(TMessage& Message) {
    // The memo handles the message first, so the bars are read from the scroll information that
    // results from it. The cases are messages that can change the text, the caret line or the
    // visible page.
    TkxMemoCore::WndProc(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_CHAR:
    case WM_KEYDOWN:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_SETTEXT: UpDateScrollRange(); break;
    default: break;
    }
}

void TkxSkinMemo2::Change() {
    TkxMemoCore::Change();
    UpDateScrollRange();
}

void TkxSkinMemo2::CNCommand(TMessage& Message) {
    InheritedMessage<TkxSkinMemo2>(Message);
    const Word code = Message.WParamHi();
    // The high word of WParam carries the notification code. These two report scrolling that the
    // memo did itself, such as following the caret.
    if (code == EN_HSCROLL || code == EN_VSCROLL) UpDateScrollRange();
}

void TkxSkinMemo2::WMPaint(TWMPaint& Message) {
    // Only a disabled memo at run time is painted here; otherwise the system memo paints itself.
    if (Enabled() || ComponentState().Contains(csDesigning)) {
        InheritedMessage<TkxSkinMemo2>(Message);
        return;
    }
    PAINTSTRUCT ps{};
    HDC dc = Message.DC();
    // A device context that came with the message belongs to the sender and is used as it is. Only
    // one obtained here is paired with EndPaint.
    const bool own = !dc;
    if (own) dc = BeginPaint(Handle(), &ps);
    TScopeExit end([&] {
        if (own) EndPaint(Handle(), &ps);
    });
    TCanvas c;
    c.SetHandle(dc);
    // Scope exits run in reverse order, so the canvas lets go of the handle before EndPaint
    // releases it.
    TScopeExit unbind([&] { c.SetHandle(nullptr); });
    // The system's disabled memo leaves the background to be filled here.
    c.Brush()->SetColor(Color());
    c.FillRect(ClientRect());
    c.Brush()->SetStyle(bsClear);
    const TColor off = editshare::MemoDisabledColor(FSD, Skinned());
    if (Skinned() && FUseSkinFont) SetRecordFont(c.Font(), *this);
    else c.Font()->Assign(FDefaultFont.get());
    // Set after the font is chosen, so that the disabled colour replaces the one the font brought
    // along.
    c.Font()->SetColor(off);
    ApplyCharSet(c.Font(), FSD, FDefaultFont.get());
    RECT area{};
    // The formatting rectangle has the memo's own margins, so the disabled text starts where the
    // enabled text does.
    SendMessage(Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    editshare::DrawDisabledLines(this, &c, area);
}

} // namespace kx
