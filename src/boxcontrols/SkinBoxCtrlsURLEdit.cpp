// The URL edit: the link look over the text and the opening of the text by
// a left click, only through the desktop's opener, which takes the address
// as one argument and refuses every scheme outside its short list.
#include "boxcontrols/SkinBoxCtrlsEdit.h"
#include "platform/classes/Properties.h"
#include "platform/win/ShellApi.h"

namespace kx {

// Makes the text of an edit act as a link while the pointer is over it. Entering the control
// measures the text, MouseMove checks the pointer through InText and switches LinkLook, and a left
// press opens the text if LinkLook has set FCanExecute. With FExecute off, moving and clicking do
// no more than in a plain edit.
KX_PUBLISHED(TkxSkinURLEdit,
             Prop("LinkType", &TkxSkinURLEdit::LinkType, &TkxSkinURLEdit::SetLinkType),
             Prop("Execute", &TkxSkinURLEdit::Execute, &TkxSkinURLEdit::SetExecute));
KX_REGISTER_CLASSES(TkxSkinURLEdit)

KX_BEGIN_MESSAGE_MAP(TkxSkinURLEdit)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnterMsg)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeaveMsg)
KX_END_MESSAGE_MAP

TkxSkinURLEdit::TkxSkinURLEdit(TComponent* AOwner) : TkxSkinEdit(AOwner) {}

void TkxSkinURLEdit::CMMouseEnterMsg(TMessage& Message) {
    InheritedMessage<TkxSkinURLEdit>(Message);
    if (!FExecute) return;
    HDC dc = GetDC(nullptr);
    // A screen DC doesn't carry the control's font, so it is selected for the measuring, and the
    // old one goes back before the release.
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    SIZE size{};
    const String t = Text();
    GetTextExtentPoint32(dc, t, static_cast<int>(t.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    FTextWidth = size.cx;
}

void TkxSkinURLEdit::CMMouseLeaveMsg(TMessage& Message) {
    InheritedMessage<TkxSkinURLEdit>(Message);
    if (FState == kxstIN) LinkLook(false);
}

void TkxSkinURLEdit::LinkLook(bool On) {
    TFontStyles st = Font()->Style();
    if (On) st.Include(fsUnderline);
    else st.Exclude(fsUnderline);
    Font()->SetStyle(st);
    SetCursor(On ? crHandPoint : crDefault);
    FCanExecute = On;
    FState = On ? kxstIN : kxstOUT;
    Refresh();
}

void TkxSkinURLEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinEdit::MouseMove(Shift, X, Y);
    if (!FExecute) return;
    if (InText(X)) {
        // A held button, as when selecting text by dragging, keeps the link look from coming on.
        if (FState == kxstOUT && !FBtnDown) LinkLook(true);
    } else if (FState == kxstIN) {
        LinkLook(false);
    }
}

void TkxSkinURLEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinEdit::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return; // the right button is the context menu's
    // Set even when nothing is opened, because MouseMove relies on it.
    FBtnDown = true;
    if (!FExecute || !FCanExecute) return;
    String target = Text();
    if (FLinkType == kxltMail) {
        // Mail text without an @ is ignored silently.
        if (target.find('@') == String::npos) return;
        target = "mailto:" + target;
    }
    TCustomForm* form = GetParentForm(this);
    const HINSTANCE r = ShellExecute(form && form->HandleAllocated() ? form->Handle() : nullptr, "open", target.c_str(),
                                     nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute reports failure with values up to 32.
    if (ShellExecuteResult(r) <= 32) MessageBeep(MB_OK);
}

void TkxSkinURLEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinEdit::MouseUp(Button, Shift, X, Y);
    FBtnDown = false;
}

} // namespace kx
