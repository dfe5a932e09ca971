// The picture under a control: its parent's background and the parent's
// windowless controls beneath it, painted into a canvas.
#include <vector>

#include "platform/controls/Forms.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

namespace {

// The list is built on the first call, so a registration made during another unit's static
// initialisation still finds it constructed.
std::vector<TkxParentBackgroundPainter>& painters() {
    static std::vector<TkxParentBackgroundPainter> list;
    return list;
}

TkxMDIClientOf& mdiResolver() {
    static TkxMDIClientOf resolver;
    return resolver;
}

// PaintWindow is protected; this reaches it without changing the class.
struct TPaintWindowAccess : TWinControl {
    using TWinControl::PaintWindow;
};

// Naming the member through the derived struct satisfies the access check, yet the pointer has
// type member of TWinControl, so Control needs no cast.
void callPaintWindow(TWinControl* Control, HDC DC) { (Control->*(&TPaintWindowAccess::PaintWindow))(DC); }

// Marks a control as painting a copy for as long as it lives.
class TPaintCopyMark {
public:
    explicit TPaintCopyMark(TControl* C) : control_(C) {
        TControlState s = C->ControlState();
        s.Include(csPaintCopy);
        C->SetControlState(s);
    }
    ~TPaintCopyMark() {
        TControlState s = control_->ControlState();
        s.Exclude(csPaintCopy);
        control_->SetControlState(s);
    }
    TPaintCopyMark(const TPaintCopyMark&) = delete;
    TPaintCopyMark& operator=(const TPaintCopyMark&) = delete;

private:
    TControl* control_;
};

// Saves the DC's state, moves its origin by (DX, DY) and clips to (0, 0, W, H)
// in the moved coordinates; restores on the way out, also on an exception.
class TDCState {
public:
    TDCState(HDC DC, Integer DX, Integer DY, Integer W, Integer H) : dc_(DC), saved_(SaveDC(DC)) {
        // SetViewportOrgEx takes an absolute origin, so the shift is added to the one already set.
        // The clip comes after the move because its rectangle is read in the moved coordinates,
        // and it can only narrow an existing clip.
        POINT org{};
        GetViewportOrgEx(DC, &org);
        SetViewportOrgEx(DC, org.X + DX, org.Y + DY, nullptr);
        IntersectClipRect(DC, 0, 0, W, H);
    }
    ~TDCState() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    TDCState(const TDCState&) = delete;
    TDCState& operator=(const TDCState&) = delete;

private:
    HDC dc_;
    int saved_;
};

// Tries the sources in turn and stops at the first that answers: the MDI client window, then the
// painters in registration order until one returns true, then the parent's own erase message. A
// parent that is not a form also gets PaintWindow.
void paintBackground(TWinControl* Parent, HDC DC) {
    auto* form = dynamic_cast<TCustomForm*>(Parent);
    if (form && form->FormStyle() == fsMDIForm && mdiResolver()) {
        if (HWND client = mdiResolver()(Parent)) {
            SendMessage(client, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
            return;
        }
    }
    for (auto& painter : painters())
        if (painter && painter(Parent, DC)) return;
    Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!form) callPaintWindow(Parent, DC);
}

// Edges that only touch do not count: a rectangle ending at 10 and one starting at 10 share no
// pixel.
bool overlaps(const TRect& A, const TRect& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

void paintParentImage(TControl* Control, Integer RX, Integer RY, TCanvas* Canvas) {
    if (!Control || !Canvas) return;
    TWinControl* parent = Control->Parent();
    if (!parent) return;
    HDC dc = Canvas->Handle();
    if (!dc) return;
    TPaintCopyMark parentMark(parent);
    const TRect client = parent->ClientRect();
    {
        // With the control at (10, 20) and RX, RY of (5, 5) the origin moves by (-15, -25), so the
        // parent's pixel (15, 25) lands on the canvas's (0, 0). The block ends before the siblings
        // are drawn, as their offsets start from the unshifted origin.
        TDCState state(dc, -Control->Left() - RX, -Control->Top() - RY, client.Width(), client.Height());
        paintBackground(parent, dc);
    }
    const TRect bounds = Control->BoundsRect();
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* sibling = parent->Controls(i);
        // Controls are visited in index order and only those before this one belong to the
        // picture, so the loop ends here.
        if (sibling == Control) break;
        if (dynamic_cast<TWinControl*>(sibling) || !sibling->Visible() || !overlaps(sibling->BoundsRect(), bounds))
            continue;
        TPaintCopyMark mark(sibling);
        TDCState state(dc, sibling->Left() - Control->Left() - RX, sibling->Top() - Control->Top() - RY,
                       sibling->Width(), sibling->Height());
        sibling->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

} // namespace

void RegisterParentBackgroundPainter(TkxParentBackgroundPainter Painter) { painters().push_back(std::move(Painter)); }
void ClearParentBackgroundPainters() { painters().clear(); }
void SetMDIClientResolver(TkxMDIClientOf Resolver) { mdiResolver() = std::move(Resolver); }

void GetParentImage(TControl* Control, TCanvas* Canvas) { paintParentImage(Control, 0, 0, Canvas); }

// Only R's top-left corner matters; its width and height do not limit what is painted.
void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* Canvas) {
    paintParentImage(Control, R.Left, R.Top, Canvas);
}

} // namespace kx
