// Drag and drop inside the application. A drag holds the mouse capture on a
// hidden window of its own, so the pointer's moves, the release and a right
// press come to it wherever the pointer goes, and the controls under the
// pointer hear of the drag only through CM_DRAG. Keys reach it as CN_KEYDOWN
// through the application's key handling, which gives them to the capture
// window first.
#include "platform/controls/DragDrop.h"

#include <cstdlib>

#include "platform/controls/DragDropInternal.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/ImageList.h"
#include "platform/win/DragImageWindow.h"

namespace kx {

// ---------------------------------------------------------------------------
// The pointer's settings

namespace {
TMouse& MouseSettings() {
    static TMouse mouse;
    return mouse;
}
} // namespace

TMouse* Mouse() { return &MouseSettings(); }

TPoint TMouse::CursorPos() const {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

void TMouse::SetCursorPos(const TPoint& Value) { ::kx::SetCursorPos(Value.X, Value.Y); }

// ---------------------------------------------------------------------------
// The drag that runs

class TDragSession {
public:
    // The control dragged; null once it is gone.
    TControl* Control = nullptr;
    // The control a control drag object names (the source the targets see),
    // kept apart from the object, which the application may have made.
    TControl* ObjectControl = nullptr;
    TDragObject* Object = nullptr;
    std::unique_ptr<TDragObject> Owned;
    HWND Capture = nullptr;
    HCURSOR SavedCursor = nullptr;
    TPoint StartPos;
    Integer Threshold = 0;
    // Past the threshold: the targets hear of it.
    bool Moving = false;
    bool Ending = false;
    bool SourceGone = false;

    static void Start(TControl* AControl, TDragObject* AObject, std::unique_ptr<TDragObject> AOwned, bool Immediate,
                      Integer AThreshold);
    static void Done(bool Drop);
    // Ends the drag with no word to anyone (its control is gone).
    static void Quit();
    // A control is going: the drag forgets it, and ends if it is the source.
    static void Forget(TControl* Control);
    void MoveTo(TPoint Pos);

private:
    static void CaptureProc(TMessage& Message);
    bool Stale(const std::shared_ptr<TDragSession>& Self) const;
    TControl* FindTarget(TPoint Pos) const;
    // CM_DRAG to the control under the pointer; false when there is none.
    bool Tell(TDragMessage Msg);
    void ReleaseCaptureWindow();
};

namespace {

std::shared_ptr<TDragSession> gSession;
// BeginDrag on its way (it may lift the button first); an EndDrag meanwhile
// stops it from starting.
TControl* gBeginning = nullptr;
bool gBeginCancelled = false;

// Where the message being handled happened: a quick hand's later moves may
// already be queued, so the pointer's present place would be ahead of it.
TPoint MessagePoint() {
    const DWORD pos = GetMessagePos();
    return {static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
}

TControl* ControlOf(TObject* Object) {
    auto* control = dynamic_cast<TBaseDragControlObject*>(Object);
    return control ? control->Control() : nullptr;
}

} // namespace

bool TDragSession::Stale(const std::shared_ptr<TDragSession>& Self) const { return gSession != Self || Ending; }

void TDragSession::Start(TControl* AControl, TDragObject* AObject, std::unique_ptr<TDragObject> AOwned, bool Immediate,
                         Integer AThreshold) {
    auto s = std::make_shared<TDragSession>();
    s->Control = AControl;
    s->Object = AObject;
    s->ObjectControl = ControlOf(AObject);
    s->Owned = std::move(AOwned);
    s->Threshold = AThreshold;
    s->StartPos = MessagePoint();
    s->Object->FDragPos = s->StartPos;
    s->SavedCursor = GetCursor();
    s->Capture = AllocateHWnd([](TMessage& m) { CaptureProc(m); });
    // The drag image goes on the screen through the platform's window
    // unless the application put up a screen of its own.
    if (!DragImageScreen()) SetDragImageScreen(&DragImageWindow());
    gSession = s;
    SetCapture(s->Capture);
    if (Immediate && !s->Stale(s)) {
        s->Moving = true;
        if (TDragImageList* images = s->Object->GetDragImages())
            images->BeginDrag(nullptr, s->StartPos.X, s->StartPos.Y);
        s->MoveTo(s->StartPos);
    }
}

void TDragSession::CaptureProc(TMessage& Message) {
    std::shared_ptr<TDragSession> s = gSession;
    HWND self = s ? s->Capture : nullptr;
    auto screenPoint = [&] {
        POINT p{static_cast<SHORT>(LOWORD(Message.LParam)), static_cast<SHORT>(HIWORD(Message.LParam))};
        ClientToScreen(self, &p);
        return TPoint(p);
    };
    switch (Message.Msg) {
    case WM_MOUSEMOVE:
        if (s) s->MoveTo(screenPoint());
        return;
    case WM_LBUTTONUP: Done(true); return;
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE: Done(false); return;
    case WM_CAPTURECHANGED:
        // Someone took the capture away: the drag cannot go on.
        if (reinterpret_cast<HWND>(Message.LParam) != self) Done(false);
        return;
    case CN_KEYDOWN:
        if (Message.WParam == VK_ESCAPE && s) {
            Message.Result = 1;
            Done(false);
        }
        return;
    default: break;
    }
    if (self) Message.Result = DefWindowProc(self, Message.Msg, Message.WParam, Message.LParam);
}

TControl* TDragSession::FindTarget(TPoint Pos) const {
    HWND h = WindowFromPoint(Pos);
    TWinControl* window = nullptr;
    while (h && !(window = FindControl(h))) h = GetParent(h);
    if (!window) return nullptr;
    TDragRec rec;
    rec.Pos = Pos;
    rec.Source = Object;
    return reinterpret_cast<TControl*>(window->Perform(CM_DRAG, dmFindTarget, reinterpret_cast<LPARAM>(&rec)));
}

bool TDragSession::Tell(TDragMessage Msg) {
    TControl* target = Object->FDragTarget;
    if (!target) return false;
    Object->FDragTargetPos = target->ScreenToClient(Object->FDragPos);
    TDragRec rec;
    rec.Pos = Object->FDragPos;
    rec.Source = Object;
    rec.Target = target;
    return target->Perform(CM_DRAG, Msg, reinterpret_cast<LPARAM>(&rec)) != 0;
}

void TDragSession::MoveTo(TPoint Pos) {
    std::shared_ptr<TDragSession> self = gSession;
    if (self.get() != this || Ending) return;
    if (!Moving) {
        if (std::abs(Pos.X - StartPos.X) < Threshold && std::abs(Pos.Y - StartPos.Y) < Threshold) return;
        Moving = true;
        if (TDragImageList* images = Object->GetDragImages()) images->BeginDrag(nullptr, Pos.X, Pos.Y);
    }
    Object->FDragPos = Pos;
    if (FindTarget(Pos) != Object->FDragTarget) {
        Tell(dmDragLeave);
        if (Stale(self)) return;
        // The one left may have changed what lies under the pointer.
        Object->FDragTarget = FindTarget(Pos);
        Tell(dmDragEnter);
        if (Stale(self)) return;
    }
    const bool accepted = Tell(dmDragMove);
    if (Stale(self)) return;
    ::kx::SetCursor(Screen()->Cursors(Object->GetDragCursor(accepted, Pos.X, Pos.Y)));
    // Hidden before it moves and moved before it shows, so that it never
    // shows where the pointer was.
    TControl* target = Object->FDragTarget;
    const bool show = target && target->ControlStyle().Contains(csDisplayDragImage);
    if (!show) Object->HideDragImage();
    if (TDragImageList* images = Object->GetDragImages()) images->DragMove(Pos.X, Pos.Y);
    if (show) Object->ShowDragImage();
}

void TDragSession::ReleaseCaptureWindow() {
    HWND capture = Capture;
    Capture = nullptr;
    if (!capture) return;
    if (GetCapture() == capture) ReleaseCapture();
    DeallocateHWnd(capture);
}

void TDragSession::Done(bool Drop) {
    std::shared_ptr<TDragSession> s = gSession;
    if (!s || s->Ending) return;
    s->Ending = true;
    TDragObject* object = s->Object;
    object->FCancelling = true;
    object->FDropped = Drop;
    s->ReleaseCaptureWindow();
    if (!s->SourceGone) object->HideDragImage();
    // The target's last word on the leave decides whether it takes the drop.
    bool accepted = s->Tell(dmDragLeave) && Drop;
    if (accepted && object->FDragTarget && !s->SourceGone) s->Tell(dmDragDrop);
    else accepted = false;
    TControl* target = object->FDragTarget;
    // Where it ended, for the source: in the target's coordinates when there
    // was a control under the pointer.
    const TPoint at = target ? target->ScreenToClient(object->FDragPos) : object->FDragPos;
    ImageList_EndDrag();
    ::kx::SetCursor(s->SavedCursor);
    if (gSession == s) gSession.reset();
    if (!s->SourceGone) object->Finished(accepted ? target : nullptr, at.X, at.Y, accepted);
}

void TDragSession::Quit() {
    std::shared_ptr<TDragSession> s = gSession;
    if (!s) return;
    gSession.reset();
    s->Ending = true;
    s->ReleaseCaptureWindow();
    ImageList_EndDrag();
    ::kx::SetCursor(s->SavedCursor);
}

void DragControlDestroyed(TControl* Control) { TDragSession::Forget(Control); }

void TDragSession::Forget(TControl* Control) {
    std::shared_ptr<TDragSession> s = gSession;
    if (gBeginning == Control) gBeginning = nullptr;
    if (!s) return;
    if (s->Object->FDragTarget == Control) s->Object->FDragTarget = nullptr;
    if (s->Control != Control && s->ObjectControl != Control) return;
    s->Control = nullptr;
    s->SourceGone = true;
    if (!s->Ending) Quit();
}

bool IsDragCaptureWindow(HWND Window) { return Window && gSession && gSession->Capture == Window; }

void ResetDragAndDrop() {
    TDragSession::Quit();
    gBeginning = nullptr;
    gBeginCancelled = false;
    MouseSettings() = TMouse();
}

TDragObject* DragObject() { return gSession ? gSession->Object : nullptr; }

void CancelDrag() { TDragSession::Done(false); }

// ---------------------------------------------------------------------------
// Drag objects

TCursor TDragObject::GetDragCursor(bool Accepted, Integer, Integer) { return Accepted ? crDrag : crNo; }

void TDragObject::ShowDragImage() {
    if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

void TDragObject::HideDragImage() {
    if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

void TDragObject::Finished(TObject*, Integer, Integer, bool) {}

void TBaseDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool Accepted) {
    if (!Accepted) {
        FControl->DragCanceled();
        Target = nullptr;
    }
    EndDrag(Target, X, Y);
}

void TBaseDragControlObject::EndDrag(TObject* Target, Integer X, Integer Y) { FControl->DoEndDrag(Target, X, Y); }

TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer, Integer) {
    return Accepted ? Control()->DragCursor() : crNo;
}

TDragImageList* TDragControlObject::GetDragImages() { return Control()->GetDragImages(); }

// ---------------------------------------------------------------------------
// The control's side

void TControl::BeginDrag(bool Immediate, Integer Threshold) {
    if (dynamic_cast<TCustomForm*>(this)) throw EInvalidOperation("A form cannot be dragged");
    if (gSession || gBeginning) return;
    gBeginning = this;
    gBeginCancelled = false;
    // A control that holds the button down lets it go first, so that it
    // ends what the press began (a list's selection by dragging).
    if (FControlState.Contains(csLButtonDown)) {
        const TPoint p = ScreenToClient(MessagePoint());
        Perform(WM_LBUTTONUP, 0, PointToLParam(p));
    }
    const bool go = gBeginning == this && !gBeginCancelled;
    gBeginning = nullptr;
    if (!go) return;
    if (Threshold < 0) Threshold = Mouse()->DragThreshold();
    TDragObject* object = nullptr;
    DoStartDrag(object);
    if (gSession) return;
    std::unique_ptr<TDragObject> owned;
    if (!object) {
        owned = std::make_unique<TDragControlObject>(this);
        object = owned.get();
    }
    TDragSession::Start(this, object, std::move(owned), Immediate, Threshold);
}

bool TControl::Dragging() const { return gSession && gSession->Control == this; }

void TControl::EndDrag(bool Drop) {
    if (Dragging()) TDragSession::Done(Drop);
    else if (gBeginning) gBeginCancelled = true;
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse()->DragImmediate(), Mouse()->DragThreshold()); }

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    Accept = false;
    if (!OnDragOver) return;
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::CMDrag(TMessage& Message) {
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    if (!rec) return;
    const TPoint p = ScreenToClient(rec->Pos);
    if (Message.WParam == dmFindTarget) {
        // A windowed control hands the point on to its windowless child there.
        TControl* found = nullptr;
        if (auto* window = dynamic_cast<TWinControl*>(this)) found = window->ControlAtPos(p, false);
        Message.Result = reinterpret_cast<LRESULT>(found ? found : this);
        return;
    }
    // The targets see the control dragged, not the object that carries it.
    TObject* source = rec->Source;
    if (TControl* control = ControlOf(source)) source = control;
    bool accept = false;
    switch (Message.WParam) {
    case dmDragEnter: DragOver(source, p.X, p.Y, dsDragEnter, accept); break;
    case dmDragLeave: DragOver(source, p.X, p.Y, dsDragLeave, accept); break;
    case dmDragMove: DragOver(source, p.X, p.Y, dsDragMove, accept); break;
    case dmDragDrop: DragDrop(source, p.X, p.Y); break;
    default: break;
    }
    Message.Result = accept ? 1 : 0;
}

} // namespace kx
