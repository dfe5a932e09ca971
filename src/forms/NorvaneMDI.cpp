// MDI management of the form skinner: the main form's skinner arranges its
// children (tile, cascade, minimise, maximise, restore, close all), keeps
// them all maximised while one is, draws its own scroll bars over the MDI
// client when children lie outside it and hooks the client's procedure;
// each child's skinner lists the child in the main form's window menu and
// tabs bar and tells the main form when its state changes.
#include <algorithm>
#include <cmath>

#include "controls/SkinCtrls.h"
#include "forms/Norvane.h"
#include "forms/NorvaneMainMenuBar.h"
#include "graphics/KXUtilsPaint.h"

namespace kx {

namespace {

// What lies under a control on an MDI main form is the client window its
// skinner took over, while the form still has that window.
HWND skinnedMDIClient(TWinControl* Form) {
    // The skinner's stored client handle counts only while it equals the form's present one. A
    // form whose window was created anew has another client, and a handle kept from before then
    // gives null instead of a dead window. Null also comes back for a control that is no form or
    // has no skinner.
    auto* form = dynamic_cast<TCustomForm*>(Form);
    TkxNorvane* n = form ? GetNorvaneComponent(form) : nullptr;
    const HWND client = n ? n->GetClientWnd() : nullptr;
    return client && client == form->ClientHandle() ? client : nullptr;
}

// AddChildToMenu appends this to the child form's name, and the other menu methods know the child
// list by it. Items without it belong to the application and are left alone.
const String kChildItemSuffix = "_NRVCHILDITEM";

// A window-menu item's child name: its own name without the first suffix;
// empty when it has none.
bool childItemName(const TMenuItem* Item, String& Base) {
    // "Doc1_NRVCHILDITEM" gives "Doc1". Base is written only on a match, so callers must test the
    // result before they read it.
    const String& n = Item->Name();
    const size_t at = n.find(kChildItemSuffix);
    if (at == String::npos) return false;
    Base = n.substr(0, at) + n.substr(at + kChildItemSuffix.size());
    return true;
}

// The list is a copy, because closing, restoring or moving a child may change the form's own list
// during a loop. It holds plain pointers: a child destroyed meanwhile stays in it, which is why
// CloseAll checks again before it touches one.
std::vector<TForm*> mdiChildren(TForm* Main) {
    std::vector<TForm*> out;
    if (!Main || Main->FormStyle() != fsMDIForm) return out;
    for (Integer i = 0; i < Main->MDIChildCount(); ++i) out.push_back(Main->MDIChildren(i));
    return out;
}

} // namespace

// The child side reaches the main form through this. Null means that the main form is no MDI form
// or has no skinner, and the callers then do nothing.
TkxNorvane* TkxNorvane::mainSkinner() const {
    TForm* main = Application()->MainForm();
    if (!main || main->FormStyle() != fsMDIForm) return nullptr;
    return GetNorvaneComponent(main);
}

// The cast gives null both for no bar and for a bar without the interface, so callers test the
// result either way.
IkxMDIMenuBar* TkxNorvane::mdiMenuBar() const { return dynamic_cast<IkxMDIMenuBar*>(FMainMenuBar); }
IkxMDITabsBar* TkxNorvane::mdiTabsBar() const { return dynamic_cast<IkxMDITabsBar*>(FMDITabsBar); }

// ---------------------------------------------------------------------------
// Lookups

TRect TkxNorvane::GetMDIWorkArea() const {
    // Visible aligned controls cut the client rectangle from their side, and the furthest edge
    // wins when several share a side. A client of 800 x 600 with a top bar 30 high and a left
    // panel 150 wide gives (150, 30, 800, 600). The result is in the main form's coordinates: the
    // scroll bars use its corner, while the children, placed relative to the client window, use
    // only its width and height.
    TForm* main = Application()->MainForm();
    if (!main) return TRect{};
    const TRect c = main->ClientRect();
    Integer left = 0, top = 0, right = RectWidth(c), bottom = RectHeight(c);
    for (Integer i = 0; i < main->ControlCount(); ++i) {
        TControl* ctl = main->Controls(i);
        if (!ctl->Visible()) continue;
        switch (ctl->Align()) {
        case alLeft: left = std::max(left, ctl->Left() + ctl->Width()); break;
        case alTop: top = std::max(top, ctl->Top() + ctl->Height()); break;
        case alRight: right = std::min(right, ctl->Left()); break;
        case alBottom: bottom = std::min(bottom, ctl->Top()); break;
        default: break;
        }
    }
    return Rect(left, top, right, bottom);
}

// The active child is asked first, so it wins when several are maximised. The state comes from the
// child's skinner, so a child without one is not found even if its window is maximised.
TForm* TkxNorvane::GetMaximizeMDIChild() const {
    TForm* main = Application()->MainForm();
    if (!main || main->FormStyle() != fsMDIForm) return nullptr;
    if (TForm* active = main->ActiveMDIChild())
        if (TkxNorvane* n = GetNorvaneComponent(active); n && n->WindowState() == wsMaximized) return active;
    for (TForm* f : mdiChildren(main))
        if (TkxNorvane* n = GetNorvaneComponent(f); n && n->WindowState() == wsMaximized) return f;
    return nullptr;
}

void TkxNorvane::CheckMDIMainMenu() {
    if (TkxNorvane* m = mainSkinner())
        if (IkxMDIMenuBar* bar = m->mdiMenuBar(); bar && bar->HoldsChildMenu()) bar->UpDateItems();
}

void TkxNorvane::CheckMDIBar() {
    if (TkxNorvane* m = mainSkinner())
        if (IkxMDITabsBar* bar = m->mdiTabsBar()) bar->CheckActive();
}

// ---------------------------------------------------------------------------
// The main form's answers to its children

bool TkxNorvane::mdiMessage(TMessage& Message) {
    // True means that the message is dealt with; false lets it go on. The main form's branches
    // also return true when a guard made them do nothing.
    auto repaintFrame = [this] { UpDateFormNC(); };
    switch (Message.Msg) {
    case WM_MDICHILDFITWORKAREA:
        // A child fits itself; the message goes on.
        if (isMDIChild() && FWindowState() == wsMaximized) {
            const TRect r = GetMDIWorkArea();
            // The corner is 0, 0 and not the work area's own, since a child's place is counted
            // from the client window.
            FForm->SetBounds(0, 0, RectWidth(r), RectHeight(r));
        }
        return false;
    case WM_MDICHILDMAXIMIZED:
        if (!isMDIForm()) return false;
        // MaximizeAll changes the state of further children, and their reports come back here. The
        // test stops such a report from starting the whole round again.
        if (!FMDI.InMaximizeAll()) {
            // The flag must be set before GetMDIScrollInfo runs below, which reads it to hide both
            // bars.
            FMDI.SetChildMaximized(true);
            repaintFrame();
            if (IkxMDIMenuBar* bar = mdiMenuBar()) bar->MDIChildMaximize();
            FMDI.MaximizingAll([this] { MaximizeAll(); });
            GetMDIScrollInfo(true);
        }
        return true;
    case WM_MDICHECKMAXIMIZED:
        if (!isMDIForm()) return false;
        if (!FMDI.InRestoreAll()) {
            // One restored child does not end the maximised state while another is still
            // maximised: the lookup finds that one and the flag stays.
            if (!GetMaximizeMDIChild()) FMDI.SetChildMaximized(false);
            repaintFrame();
            if (IkxMDIMenuBar* bar = mdiMenuBar()) bar->MDIChildRestore();
            GetMDIScrollInfo(true);
        }
        return true;
    case WM_MDICHECKSCROLLBARS:
        if (!isMDIForm()) return false;
        // While a scroll shifts the children, their own move reports must not recompute the range
        // halfway; MDIHScroll and MDIVScroll do that once at the end. Otherwise WParam names the
        // child that is changing, and GetMDIScrollInfo leaves that child out of its measure.
        if (!FMDI.MovingChildren())
            FMDI.ChildChanging(reinterpret_cast<HWND>(Message.WParam), [this] { GetMDIScrollInfo(true); });
        return true;
    case WM_MDIRESTOREALL:
    case WM_MDIRESTOREALLEXCEPT:
        if (!isMDIForm()) return false;
        // Nothing is restored unless the children are marked as maximised. The second test keeps
        // reports sent during the restoring from entering again.
        if (!FMDI.InRestoreAll() && FMDI.ChildMaximized()) {
            FMDI.RestoringAll([&] {
                if (Message.Msg == WM_MDIRESTOREALL) RestoreAll();
                else RestoreAllExcept(reinterpret_cast<HWND>(Message.WParam));
            });
            // The flag falls only after the children are restored, and before GetMDIScrollInfo,
            // which would otherwise keep the bars hidden.
            FMDI.SetChildMaximized(false);
            if (Message.Msg == WM_MDIRESTOREALLEXCEPT) FForm->Next();
            repaintFrame();
            if (IkxMDIMenuBar* bar = mdiMenuBar()) bar->MDIChildRestore();
            GetMDIScrollInfo(true);
        }
        return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Arranging

void TkxNorvane::RestoreAllExcept(HWND AFormHandle) {
    if (!isMDIForm()) return;
    for (TForm* f : mdiChildren(FForm)) {
        // A null handle matches no child, which is how RestoreAll uses this method for all of
        // them. A child without a window cannot be the exception and is restored too.
        if (AFormHandle && f->HandleAllocated() && f->WindowHandle() == AFormHandle) continue;
        TkxNorvane* n = GetNorvaneComponent(f);
        if (!n) continue;
        if (n->WindowState() != wsNormal) n->SetWindowState(wsNormal);
        // The state is read again because the call above need not have led to wsNormal; only a
        // child in the normal state is unrolled.
        if (n->FRollUpState() && n->WindowState() == wsNormal) n->SetRollUpState(false);
    }
}

void TkxNorvane::RestoreAll() { RestoreAllExcept(nullptr); }

void TkxNorvane::MinimizeAll() {
    if (!isMDIForm()) return;
    for (TForm* f : mdiChildren(FForm))
        if (TkxNorvane* n = GetNorvaneComponent(f)) n->SetWindowState(wsMinimized);
}

void TkxNorvane::MaximizeAll() {
    if (!isMDIForm()) return;
    // A child without the maximise icon keeps its state, so a maximised main area may still hold
    // children of normal size.
    for (TForm* f : mdiChildren(FForm))
        if (TkxNorvane* n = GetNorvaneComponent(f); n && n->BorderIcons().Contains(kxbiMaximize))
            n->SetWindowState(wsMaximized);
}

void TkxNorvane::CloseAll() {
    if (!isMDIForm()) return;
    std::vector<TForm*> children = mdiChildren(FForm);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A child closed before may have taken others with it.
        std::vector<TForm*> now = mdiChildren(FForm);
        // Only the pointer's value is compared with the fresh list, so a child already destroyed
        // is not read.
        if (std::find(now.begin(), now.end(), *it) != now.end()) (*it)->Close();
    }
}

void TkxNorvane::ResizeMDIChilds() {
    if (!isMDIForm()) return;
    // The message lands in the mdiMessage of the child's own skinner, which resizes the child only
    // when it is maximised.
    for (TForm* f : mdiChildren(FForm))
        if (f->HandleAllocated()) SendMessage(f->WindowHandle(), WM_MDICHILDFITWORKAREA, 0, 0);
    // With the skinned scroll bars in use, minimised children stay where they are and are not
    // lined up anew.
    if (!FShowMDIScrollBars) ArangeMinimizedChilds();
}

void TkxNorvane::ArangeMinimizedChilds() {
    if (!isMDIForm()) return;
    for (TForm* f : mdiChildren(FForm))
        if (TkxNorvane* n = GetNorvaneComponent(f); n && n->WindowState() == wsMinimized) {
            const TPoint p = n->GetMinimizeCoord();
            f->SetBounds(p.X, p.Y, f->Width(), f->Height());
        }
}

// Columns fill from the right to the left and each column from the bottom
// up, so the first child ends at the top left; the columns to the left take
// the children left over in fewer rows.
void TkxNorvane::Tile() {
    if (!isMDIForm()) return;
    std::vector<TForm*> children = mdiChildren(FForm);
    const Integer count = static_cast<Integer>(children.size());
    if (count == 0) return;
    // The children must be back in the normal state before they get their tile bounds.
    RestoreAll();
    // The column count is the whole part of the root, and the rows are rounded up to hold the
    // rest. Five children give 2 columns and 3 rows.
    Integer cols = static_cast<Integer>(std::sqrt(static_cast<double>(count)));
    while ((cols + 1) * (cols + 1) <= count) ++cols; // a root a rounding error short
    Integer rows = count / cols;
    if (cols * rows < count) ++rows;
    const TRect r = GetMDIWorkArea();
    const Integer w = RectWidth(r), h = RectHeight(r);
    const Integer colW = w / cols;
    Integer rowH = h / rows;
    Integer x = w, y = h, colsLeft = cols;
    // Five children in 600 x 300: children 4, 3 and 2 fill the right column at tops 200, 100 and
    // 0, each 300 x 100. Two children are left for one column, so the row height becomes 150, and
    // children 1 and 0 go to the left at tops 150 and 0.
    for (Integer i = count - 1; i >= 0; --i) {
        children[static_cast<size_t>(i)]->SetBounds(std::max(x - colW, 0), std::max(y - rowH, 0), colW, rowH);
        y -= rowH;
        // No further row fits above, so the next child starts a new column at the bottom.
        if (y - rowH < 0) {
            y = h;
            x -= colW;
            colsLeft = std::max<Integer>(colsLeft - 1, 1);
            // Here i equals the number of children still to place, since the indices 0 to i - 1
            // remain. The division by the columns left rounds up, and the lower bounds of 1 keep
            // both divisors from being zero after the last child.
            rows = std::max<Integer>((i + colsLeft - 1) / colsLeft, 1);
            rowH = h / rows;
        }
    }
}

void TkxNorvane::Cascade() {
    if (!isMDIForm()) return;
    std::vector<TForm*> children = mdiChildren(FForm);
    const Integer count = static_cast<Integer>(children.size());
    if (count == 0) return;
    RestoreAll();
    const TRect r = GetMDIWorkArea();
    const Integer w = RectWidth(r), h = RectHeight(r);
    // A skin without a caption would stack every child on the first.
    const Integer step = std::max<Integer>(FSkinSupport ? NewClRect().Top : GetDefCaptionHeight() + 3, 1);
    const auto eighty = static_cast<Integer>(std::nearbyint(w * 0.8)); // halves to the even neighbour
    // About a fifth of the width is given to the steps. With a width of 1000 and a step of 25, n
    // is 8. Ten children then use k = 8 and are 800 wide; three use k = 2 and are 950 wide, so the
    // last one placed, at offset 50, just reaches the right edge.
    const Integer n = (w - eighty) / step;
    const Integer k = n > count ? count - 1 : n;
    const Integer cw = std::max(w - k * step, GetMinWidth()), ch = std::max(h - k * step, GetMinHeight());
    Integer offset = 0;
    for (Integer i = count - 1; i >= 0; --i) {
        TForm* f = children[static_cast<size_t>(i)];
        // A child with a fixed single border keeps its own size and is only moved.
        const bool fixed = f->BorderStyle() == bsSingle;
        const Integer fw = fixed ? f->Width() : cw, fh = fixed ? f->Height() : ch;
        // A child that would pass the right or lower edge starts again at the corner. In the case
        // of ten children, the ninth lies at 200 and still fits, while the tenth would end at 1025
        // and returns to 0.
        if (offset + fw > w || offset + fh > h) offset = 0;
        f->SetBounds(offset, offset, fw, fh);
        offset += step;
    }
}

// ---------------------------------------------------------------------------
// The MDI scroll bars

void TkxNorvane::InitMDIScrollBars() {
    // HookMDIClient calls this whenever it hooks, so bars that exist already are kept.
    if (FMDIHScrollBar || !isMDIForm()) return;
    auto make = [this](TScrollBarKind Kind, const char* Name) {
        // The skinner owns the bar while the form is its parent, which lets it lie over the client
        // window. It stays hidden until GetMDIScrollInfo finds a need for it.
        auto* bar = new TkxSkinScrollBar(this);
        bar->SetVisible(false);
        bar->SetKind(Kind);
        if (Kind == sbHorizontal) bar->SetHeight(17);
        else bar->SetWidth(17);
        bar->SetSkinDataName(Name);
        bar->SetSkinData(FSD);
        bar->SetParent(FForm);
        const bool horizontal = Kind == sbHorizontal;
        auto change = [this, horizontal](TObject*) { mdiScrollChange(horizontal); };
        // The up button adds 10 to the position and the down button takes 10 away. The handler
        // then runs by hand to carry the new position to the children.
        bar->OnUpButtonClick = [bar, change](TObject* Sender) {
            bar->SetPosition(bar->Position() + 10);
            change(Sender);
        };
        bar->OnDownButtonClick = [bar, change](TObject* Sender) {
            bar->SetPosition(bar->Position() - 10);
            change(Sender);
        };
        bar->OnPageUp = change;
        bar->OnPageDown = change;
        bar->OnLastChange = change;
        return bar;
    };
    FMDIHScrollBar = make(sbHorizontal, "hscrollbar");
    FMDIVScrollBar = make(sbVertical, "vscrollbar");
    FMDI.ForgetPositions();
}

void TkxNorvane::mdiScrollChange(bool Horizontal) {
    TkxSkinScrollBar* bar = Horizontal ? FMDIHScrollBar : FMDIVScrollBar;
    if (!bar) return;
    // GetMDIScrollInfo stores the position it sets itself, so an event without a real move ends
    // here and the children are not shifted.
    if (bar->Position() == FMDI.KeptPosition(Horizontal)) return;
    // ScrolledTo turns the new position into the distance that is added to the Left or Top of the
    // visible children.
    const Integer distance = FMDI.ScrolledTo(Horizontal, bar->Position());
    if (Horizontal) MDIHScroll(distance);
    else MDIVScroll(distance);
}

void TkxNorvane::MDIHScroll(Integer Distance) {
    // The shift runs inside MoveChildren so that WM_MDICHECKSCROLLBARS is ignored meanwhile. The
    // closing call passes false because the bar already stands where the user put it, and its
    // range and position must not be rewritten.
    FMDI.MoveChildren([&] {
        for (TForm* f : mdiChildren(FForm))
            if (f->Visible()) f->SetLeft(f->Left() + Distance);
    });
    GetMDIScrollInfo(false);
}

void TkxNorvane::MDIVScroll(Integer Distance) {
    FMDI.MoveChildren([&] {
        for (TForm* f : mdiChildren(FForm))
            if (f->Visible()) f->SetTop(f->Top() + Distance);
    });
    GetMDIScrollInfo(false);
}

void TkxNorvane::AdjustMDIScrollBars() {
    TkxSkinScrollBar *hb = FMDIHScrollBar, *vb = FMDIVScrollBar;
    // Both bars must exist, but one visible bar is enough to go on.
    if (!hb || !vb || (!hb->Visible() && !vb->Visible())) return;
    const TRect r = GetMDIWorkArea();
    if (hb->Visible()) {
        hb->SetBoth(vb->Visible());
        // The horizontal bar takes the full width and the vertical one ends above it: in a work
        // area 600 high with a horizontal bar of 17, the vertical bar is 583 high.
        hb->SetBounds(r.Left, r.Bottom - hb->Height(), RectWidth(r), hb->Height());
    }
    if (vb->Visible())
        vb->SetBounds(r.Right - vb->Width(), r.Top, vb->Width(),
                      RectHeight(r) - (hb->Visible() ? hb->Height() : 0));
}

void TkxNorvane::GetMDIScrollInfo(bool AUpdate) {
    TkxSkinScrollBar *hb = FMDIHScrollBar, *vb = FMDIVScrollBar;
    // The bars are made in HookMDIClient; calls that come earlier do nothing.
    if (!hb || !vb) return;
    // A bar that comes or goes changes the room left for the other; the
    // second pass settles it.
    for (int pass = 0; pass < 2; ++pass) {
        // A maximised child fills the work area, so neither bar has anything to scroll.
        if (FMDI.ChildMaximized() || !FShowMDIScrollBars) {
            hb->SetVisible(false);
            vb->SetVisible(false);
            return;
        }
        const TRect r = GetMDIWorkArea();
        const Integer w = RectWidth(r), h = RectHeight(r);
        // The start values lie far outside on the wrong side. With no child to measure they
        // remain, and neither bar is needed.
        Integer minLeft = 100000, minTop = 100000, maxRight = -100000, maxBottom = -100000;
        for (TForm* f : mdiChildren(FForm)) {
            if (!f->Visible() || (f->HandleAllocated() && f->WindowHandle() == FMDI.ChangingChild())) continue;
            minLeft = std::min(minLeft, f->Left());
            minTop = std::min(minTop, f->Top());
            maxRight = std::max(maxRight, f->Left() + f->Width());
            maxBottom = std::max(maxBottom, f->Top() + f->Height());
        }
        bool needH = minLeft < 0 || maxRight > w;
        bool needV = minTop < 0 || maxBottom > h;
        // A bar takes room itself and can make the other one necessary. In 800 x 600 with bars of
        // 17, a child that ends at 790 and 650 needs the vertical bar; 790 is then more than the
        // remaining 783, so the horizontal one comes too.
        if (needV && !needH) needH = minLeft < 0 || maxRight > w - vb->Width();
        else if (needH && !needV) needV = minTop < 0 || maxBottom > h - hb->Height();
        bool changed = false;
        if (needH && !hb->Visible()) {
            hb->SetBounds(r.Left, r.Bottom - hb->Height(), w, hb->Height());
            hb->SetVisible(true);
            hb->BringToFront();
            changed = true;
        } else if (!needH && hb->Visible()) {
            hb->SetVisible(false);
            changed = true;
        }
        if (needV && !vb->Visible()) {
            vb->SetBounds(r.Right - vb->Width(), r.Top, vb->Width(), h - (needH ? hb->Height() : 0));
            vb->SetVisible(true);
            vb->BringToFront();
            changed = true;
        } else if (!needV && vb->Visible()) {
            vb->SetVisible(false);
            changed = true;
        }
        // When only one bar came or went, the other one's length is out of date, so both are laid
        // out again before the pages are computed.
        AdjustMDIScrollBars();
        // The range runs from the leftmost (topmost) child edge to the
        // rightmost (lowest), the work area at least; the work area's own
        // edge is the position.
        auto setRange = [AUpdate](TkxSkinScrollBar* Bar, Integer Extent, Integer MinEdge, Integer MaxEdge, Integer Page,
                                  Integer& Old) {
            // For a width of 800 and children from -50 to 900, the position is 50 and the range 0
            // to 949, one value for each of the 950 pixels. With children inside the area on the
            // left, the position is 0.
            MaxEdge = std::max(MaxEdge, Extent);
            if (AUpdate) {
                const Integer pos = MinEdge <= 0 ? -MinEdge : 0;
                Bar->SetRange(0, MaxEdge + pos - 1, pos, Page);
                // Old refers to the kept position. It is read back from the bar, so
                // mdiScrollChange compares with what the bar really holds.
                Old = Bar->Position();
            }
            // This also runs when AUpdate is false, as it changes neither range nor position.
            Bar->SetLargeChange(Bar->PageSize());
        };
        if (hb->Visible())
            setRange(hb, w, minLeft, maxRight, w - (vb->Visible() ? vb->Width() : 0), FMDI.KeptPosition(true));
        if (vb->Visible())
            setRange(vb, h, minTop, maxBottom, h - (hb->Visible() ? hb->Height() : 0), FMDI.KeptPosition(false));
        // With both bars gone there is nothing left to settle, so the second pass is skipped.
        if (!vb->Visible() && !hb->Visible()) changed = false;
        if (!changed) return;
    }
}

// ---------------------------------------------------------------------------
// The MDI client window's procedure

void TkxNorvane::HookMDIClient() {
    // The form's window must exist, because the client handle belongs to it; a new window needs
    // this call again.
    if (!isMDIForm() || !FForm->HandleAllocated()) return;
    HWND client = FForm->ClientHandle();
    if (!client) return;
    InitMDIScrollBars();
    // The handle is stored before the hook goes in, since the hook procedure redraws through it
    // and skinnedMDIClient compares with it.
    FClientWnd = client;
    SetMDIClientResolver(skinnedMDIClient);
    // Install takes our earlier link out first, whatever came after it.
    FClientHook.Install(client, [this](TMessage& m) { FormClientWindowProcHook(m); });
}

void TkxNorvane::FormClientWindowProcHook(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE: {
        // The earlier procedure goes first so that the client window has dealt with its new size
        // before the children are fitted. The scroll bars come last because they measure the
        // children's final places.
        FClientHook.CallPrevious(Message);
        ResizeMDIChilds();
        const bool hasMDIBG = FSD && !FSD->Empty && FSD->ActivePicture(FSD->MDIBGPictureIndex);
        // A logo or a stretched background depends on the client's size, so the whole area must be
        // painted again and not only the newly uncovered strip.
        bool redraw = !FLogoBitMap->Empty();
        if (!redraw && FSkinSupport && FSD)
            redraw = (FSD->StretchEffect && !hasMDIBG) || (FSD->MDIBGStretchEffect && hasMDIBG);
        if (redraw && FClientWnd) {
            RedrawWindow(FClientWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE);
        }
        GetMDIScrollInfo(true);
        return;
    }
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        // Without skin data the default background is painted. Otherwise the MDI picture comes
        // before the general background picture, and PaintBG serves a skin that has neither.
        if (!FSD || FSD->Empty) PaintMDIBGDefault(dc);
        else if (FSD->ActivePicture(FSD->MDIBGPictureIndex)) PaintBG3(dc);
        else if (!FSD->ActivePicture(FSD->BGPictureIndex)) PaintBG(dc);
        else PaintBG2(dc);
        // A result other than zero tells Windows that the background is erased.
        Message.Result = 1;
        return;
    }
    // These do not reach the earlier procedure, so the client window neither reserves room for a
    // standard frame or scroll bars nor draws them.
    case WM_NCCALCSIZE:
    case WM_NCPAINT: return;
    // The result 1 lets the activation change go ahead without the standard frame being drawn.
    case WM_NCACTIVATE: Message.Result = 1; return;
    default: FClientHook.CallPrevious(Message); return;
    }
}

// ---------------------------------------------------------------------------
// The window menu and the tabs bar (child side)

void TkxNorvane::AddChildToMenu(TForm* Child) {
    TkxNorvane* m = mainSkinner();
    if (!m || !Child || !m->FForm->WindowMenu()) return;
    const String name = Child->Name() + kChildItemSuffix;
    // The search covers this skinner's own components, so an item that another skinner made for a
    // child of the same name does not count.
    if (FindComponent(name)) return; // listed already
    // The skinner owns the item, although it hangs in the main form's menu. The click handler
    // holds this skinner's pointer and relies on that ownership.
    auto* item = new TMenuItem(this);
    item->SetName(name);
    item->SetCaption(Child->Caption());
    item->OnClick = [this](TObject* Sender) { MDIItemClick(Sender); };
    m->FForm->WindowMenu()->Add(item);
}

void TkxNorvane::DeleteChildFromMenu(TForm* Child) {
    TkxNorvane* m = mainSkinner();
    if (!m || !Child) return;
    TMenuItem* menu = m->FForm->WindowMenu();
    if (!menu) return;
    String base;
    // A child of the same name may be listed too: our own item goes first.
    TMenuItem* found = nullptr;
    // The first item of that name is only a fallback: the search goes on until it finds one owned
    // by this skinner or the menu ends.
    for (Integer i = 0; i < menu->Count() && (!found || found->Owner() != this); ++i)
        if (childItemName(menu->Items(i), base) && base == Child->Name())
            if (!found || menu->Items(i)->Owner() == this) found = menu->Items(i);
    delete found;
    // Once the main form has no children, a child item still in the menu is removed as well. The
    // loop stops right after the deletion, because the menu's count and indices have changed.
    if (m->FForm->MDIChildCount() == 0)
        for (Integer i = 0; i < menu->Count(); ++i)
            if (childItemName(menu->Items(i), base)) {
                delete menu->Items(i);
                break;
            }
}

void TkxNorvane::UpDateChildCaptionInMenu(TForm* Child) {
    TkxNorvane* m = mainSkinner();
    if (!m || !Child || !m->FForm->WindowMenu()) return;
    TMenuItem* menu = m->FForm->WindowMenu();
    String base;
    // Items are matched by the form's name and not by the caption, which is the very thing that
    // changes here. The first match ends the search.
    for (Integer i = 0; i < menu->Count(); ++i)
        if (childItemName(menu->Items(i), base) && base == Child->Name()) {
            menu->Items(i)->SetCaption(Child->Caption());
            return;
        }
}

void TkxNorvane::UpDateChildActiveInMenu() {
    TkxNorvane* m = mainSkinner();
    if (!m || !m->FForm->WindowMenu()) return;
    TMenuItem* menu = m->FForm->WindowMenu();
    TForm* active = m->FForm->ActiveMDIChild();
    String base;
    // The old mark is cleared in the same pass that sets the new one. With no active child all
    // child items lose their mark, and other menu items are not touched.
    for (Integer i = 0; i < menu->Count(); ++i)
        if (childItemName(menu->Items(i), base)) menu->Items(i)->SetChecked(active && base == active->Name());
}

void TkxNorvane::MDIItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    TForm* main = Application()->MainForm();
    String base;
    if (!item || !main || !childItemName(item, base)) return;
    for (TForm* f : mdiChildren(main)) {
        if (f->Name() != base) continue;
        // A minimised child is brought back to normal before it is shown; a maximised one keeps
        // its state.
        if (TkxNorvane* n = GetNorvaneComponent(f); n && n->WindowState() == wsMinimized)
            n->SetWindowState(wsNormal);
        f->Show();
    }
}

void TkxNorvane::AddChildToBar(TForm* Child) {
    // A child is accepted unless the handler clears the flag, so without a handler it gets its
    // tab.
    bool accept = true;
    if (OnAcceptToMDITabsBar) OnAcceptToMDITabsBar(accept);
    if (!accept) return;
    if (TkxNorvane* m = mainSkinner())
        if (IkxMDITabsBar* bar = m->mdiTabsBar()) bar->AddTab(Child);
}

void TkxNorvane::DeleteChildFromBar(TForm* Child) {
    // OnAcceptToMDITabsBar is not asked here, so the bar may be told to delete a tab for a child
    // that was refused.
    if (TkxNorvane* m = mainSkinner())
        if (IkxMDITabsBar* bar = m->mdiTabsBar()) bar->DeleteTab(Child);
}

void TkxNorvane::RefreshMDIBarTab(TForm* Child) {
    if (TkxNorvane* m = mainSkinner())
        if (IkxMDITabsBar* bar = m->mdiTabsBar()) bar->RefreshTab(Child);
}

} // namespace kx
