// Painting: backing surfaces, update regions, window device contexts clipped
// to the visible area, BeginPaint/EndPaint, RedrawWindow, scrolling, window
// regions and layered windows.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win/WindowSystem.h"

namespace kx {
namespace {
HDC WindowDCWithClip(HWND hwnd, HRGN Clip, DWORD flags);
} // namespace
} // namespace kx

namespace kx::win {

namespace {

constexpr Integer kMaxSurfaceSide = 16384;
constexpr size_t kMaxSurfacePixels = size_t{64} * 1024 * 1024;

struct TDCRecord {
    HDC Dc = nullptr;
    HWND Hwnd = nullptr;
    DWORD Flags = 0;
    HRGN Extra = nullptr;   // DCX_INTERSECTRGN / DCX_EXCLUDERGN region, screen coordinates (a copy)
    TPixels Pixels;         // keeps the buffer alive while the DC exists
    TRect Box;              // what the DC can draw, top-level surface coordinates
};

std::vector<TDCRecord>& DCs() {
    static std::vector<TDCRecord> list;
    return list;
}

// Where top-level windows' pixels were drawn since the compositor last
// asked, in surface coordinates.
struct TContentDamage {
    HWND Top;
    TRect Box;
};

std::vector<TContentDamage>& ContentDamage() {
    static std::vector<TContentDamage> list;
    return list;
}

// Beyond this many boxes a window's boxes fold into their bounding box.
constexpr size_t kMaxContentBoxes = 64;

void NoteContent(TWnd* top, const TRect& box) {
    if (!top || box.IsEmpty()) return;
    auto& list = ContentDamage();
    for (const TContentDamage& d : list)
        if (d.Top == top->Handle && d.Box.Intersected(box) == box) return;
    if (list.size() >= kMaxContentBoxes) {
        TRect all = box;
        std::erase_if(list, [&](const TContentDamage& d) {
            if (d.Top != top->Handle) return false;
            UnionRect(all, all, d.Box);
            return true;
        });
        list.push_back({top->Handle, all});
        return;
    }
    list.push_back({top->Handle, box});
}

TPixels& ScreenBuffer() {
    static TPixels buf;
    return buf;
}

HRGN EmptyRgn() { return CreateRectRgn(0, 0, 0, 0); }

bool RgnEmpty(HRGN r) {
    RECT box;
    if (!r) return true;
    const int kind = GetRgnBox(r, &box);
    return kind == NULLREGION || kind == ERROR;
}

// Cuts target to a window region (shape) lying at offset. The shape is read
// where it lies, not copied there; a rectangle it holds whole is left as it
// is: a skinned form's shape holds its client area.
void IntersectShape(HRGN target, HRGN shape, TPoint offset) {
    RECT box;
    if (GetRgnBox(target, &box) == SIMPLEREGION) {
        const RECT local = TRect(box).Offset(-offset.X, -offset.Y);
        if (RegionCoversRect(shape, &local)) return;
    }
    CombineRgnMoved(target, target, shape, offset, RGN_AND);
}

void Subtract(HRGN target, const TRect& r, HRGN shape, TPoint shapeOffset) {
    HRGN cut = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
    if (shape) IntersectShape(cut, shape, shapeOffset);
    CombineRgn(target, target, cut, RGN_DIFF);
    DeleteObject(cut);
}

// The box of a region in the top-level's coordinates; empty for an empty one.
TRect RgnBounds(HRGN r) {
    RECT box;
    return GetRgnBox(r, &box) > NULLREGION ? TRect(box) : TRect{};
}

// Whether window c (a child of the parent whose client coordinates local is
// in) takes anything away from local.
bool Cuts(const TWnd* c, const TRect& local) {
    const TRect& cr = c->Rect();
    return !(cr.Left >= local.Right || cr.Right <= local.Left || cr.Top >= local.Bottom || cr.Bottom <= local.Top ||
             cr.IsEmpty() || !c->Visible());
}

// Children of one parent that overlap the region's box, taken away from it.
// Only those few can take anything away, and on a form of many controls the
// test is what keeps painting each of them from costing a walk of region
// operations over all the others. The plain rectangles go as one region in
// one subtraction: one at a time, each would walk a region that grows with
// the children already cut out.
template <typename TRange>
void SubtractWindows(HRGN rgn, const TRange& windows, TWnd* stop, TPoint parentOrigin) {
    const TRect box = RgnBounds(rgn);
    if (box.IsEmpty()) return;
    // The box in the parent's coordinates, as the children's rectangles are
    // kept: the test per child is then four compares, no offset.
    const TRect local = box.Offset(-parentOrigin.X, -parentOrigin.Y);
    std::vector<TRect> plain;
    for (TWnd* c : windows) {
        if (c == stop) break;
        if (!Cuts(c, local)) continue;
        const TRect& cr = c->Rect();
        TRect r = cr.Offset(parentOrigin.X, parentOrigin.Y);
        if (c->WindowRgn()) Subtract(rgn, r, c->WindowRgn(), r.TopLeft());
        else plain.push_back(r);
    }
    if (plain.empty()) return;
    HRGN cut = plain.size() == 1 ? CreateRectRgn(plain[0].Left, plain[0].Top, plain[0].Right, plain[0].Bottom)
                                 : CreateRectListRgn(plain.data(), plain.size());
    CombineRgn(rgn, rgn, cut, RGN_DIFF);
    DeleteObject(cut);
}

void ExcludeSiblingsAbove(HRGN rgn, TWnd* w) {
    // Siblings stand in the same parent, so they share w's parent origin.
    SubtractWindows(rgn, SiblingList(w), w, OffsetInTopLevel(w) - w->Rect().TopLeft());
}

// The window (or its client) cut to its ancestors' client areas and the
// surface, in surface coordinates; off is the window's place in the surface.
// These only cut rectangles: they are met as rectangles first, so that a
// paint's clip is made as one region, or none, instead of a region made and
// freed for each of them.
TRect VisibleBounds(TWnd* w, bool window, TPoint off) {
    TWnd* top = w->TopLevel();
    TRect own = window ? Bounds(off.X, off.Y, w->Rect().Width(), w->Rect().Height()) : w->Client().Offset(off.X, off.Y);
    for (TWnd* cur = w; cur->IsChild(); cur = cur->Parent()) {
        TWnd* p = cur->Parent();
        const TPoint po = OffsetInTopLevel(p);
        own = own.Intersected(p->Client().Offset(po.X, po.Y));
    }
    return own.Intersected(TRect{0, 0, top->SurfaceWidth, top->SurfaceHeight});
}

// Whether any of windows before stop cuts into box (surface coordinates).
template <typename TRange>
bool AnyCuts(const TRange& windows, TWnd* stop, TPoint parentOrigin, const TRect& box) {
    const TRect local = box.Offset(-parentOrigin.X, -parentOrigin.Y);
    for (TWnd* c : windows) {
        if (c == stop) break;
        if (Cuts(c, local)) return true;
    }
    return false;
}

// The visible area of VisibleRegion as one rectangle (empty when nothing
// shows), when it is one: no window region on the way up and no window that
// would be cut out overlapping it. False when a region is needed.
bool FindVisibleRect(TWnd* w, bool window, bool clipChildren, bool clipSiblings, TRect& out) {
    out = {};
    if (!ReallyVisible(w)) return true;
    const TPoint off = OffsetInTopLevel(w);
    const TRect own = VisibleBounds(w, window, off);
    if (own.IsEmpty()) return true;
    // A window region that holds the whole area cuts nothing from it: a
    // skinned form's shape holds its children, each painted without a region.
    auto shapeHolds = [&own](TWnd* s, TPoint at) {
        const RECT local = own.Offset(-at.X, -at.Y);
        return RegionCoversRect(s->WindowRgn(), &local) != FALSE;
    };
    if (w->WindowRgn() && !shapeHolds(w, off)) return false;
    if (clipSiblings && w->IsChild() && AnyCuts(SiblingList(w), w, off - w->Rect().TopLeft(), own)) return false;
    for (TWnd* cur = w; cur->IsChild(); cur = cur->Parent()) {
        TWnd* p = cur->Parent();
        if (p->WindowRgn() && !shapeHolds(p, OffsetInTopLevel(p))) return false;
        if (p->IsChild() && (p->Style() & WS_CLIPSIBLINGS) &&
            AnyCuts(SiblingList(p), p, OffsetInTopLevel(p) - p->Rect().TopLeft(), own))
            return false;
    }
    if (clipChildren && AnyCuts(w->Children(), nullptr, off + w->Client().TopLeft(), own)) return false;
    out = own;
    return true;
}

// What is kept of a window's visible area for a DC of that kind, emptied
// when the layout has changed since it was found.
TWnd::TVisibleKept& KeptVisible(TWnd* w, bool window, bool clipChildren, bool clipSiblings) {
    TWnd::TVisibleKept& kept = w->VisibleCache[(window ? 1 : 0) | (clipChildren ? 2 : 0) | (clipSiblings ? 4 : 0)];
    const uint64_t now = S().LayoutGeneration;
    if (kept.Generation != now) {
        if (kept.Region) DeleteObject(kept.Region);
        kept.Region = nullptr;
        kept.RectFound = false;
        kept.Generation = now;
    }
    return kept;
}

// FindVisibleRect's answer, kept with the window until the layout changes:
// a whole-form paint takes two DCs for each of many windowed children, and
// each would test every sibling above it again.
bool VisibleRect(TWnd* w, bool window, bool clipChildren, bool clipSiblings, TRect& out) {
    TWnd::TVisibleKept& kept = KeptVisible(w, window, clipChildren, clipSiblings);
    if (!kept.RectFound) {
        kept.IsRect = FindVisibleRect(w, window, clipChildren, clipSiblings, kept.Rect);
        kept.RectFound = true;
    }
    out = kept.Rect;
    return kept.IsRect;
}

// The DC's clip as one rectangle when the visible area and the extra region
// are rectangles: the paint of a window over nothing else needs no region.
bool ApplyRectClip(TDCRecord& rec, TWnd* w, TWnd* top, bool window) {
    if (rec.Flags & DCX_PARENTCLIP) return false;
    TRect box;
    if (!VisibleRect(w, window, (rec.Flags & DCX_CLIPCHILDREN) != 0, (rec.Flags & DCX_CLIPSIBLINGS) != 0, box))
        return false;
    if (rec.Extra && (rec.Flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        if (!(rec.Flags & DCX_INTERSECTRGN)) return false;
        RECT extra;
        const int kind = GetRgnBox(rec.Extra, &extra);
        if (kind == SIMPLEREGION) box = box.Intersected(TRect(extra).Offset(-top->Rect().Left, -top->Rect().Top));
        else if (kind == NULLREGION) box = {};
        else return false;
    }
    if (!SetDCSystemClipRect(rec.Dc, box)) return false;
    rec.Box = box;
    return true;
}

HRGN KeptVisibleRegion(TWnd* w, bool window, bool clipChildren, bool clipSiblings);

void ApplyDC(TDCRecord& rec) {
    TWnd* w = W(rec.Hwnd);
    if (!w) return;
    TWnd* top = w->TopLevel();
    const TSurface surface = SurfaceOf(top); // made or resized first
    rec.Pixels = top->Pixels;
    SetDCSurface(rec.Dc, surface);
    bool window = (rec.Flags & DCX_WINDOW) != 0;
    TPoint origin = OffsetInTopLevel(w) + (window ? TPoint{} : w->Client().TopLeft());
    SetDCDeviceOrigin(rec.Dc, origin);
    if (ApplyRectClip(rec, w, top, window)) return;
    // The kept visible area is read, never changed: the extra region is
    // combined with it into a region of the DC's own.
    HRGN vis;
    if ((rec.Flags & DCX_PARENTCLIP) && w->IsChild()) {
        vis = KeptVisibleRegion(w->Parent(), false, false, (w->Parent()->Style() & WS_CLIPSIBLINGS) != 0);
    } else {
        vis = KeptVisibleRegion(w, window, (rec.Flags & DCX_CLIPCHILDREN) != 0, (rec.Flags & DCX_CLIPSIBLINGS) != 0);
    }
    if (rec.Extra && (rec.Flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        // The extra region (the record's own, in screen coordinates) is
        // combined in the DC as if moved to the surface, not copied into a
        // region of its own and that copied there.
        TRect box;
        if (!SetDCSystemClipCombined(rec.Dc, vis, rec.Extra, TPoint{-top->Rect().Left, -top->Rect().Top},
                                     (rec.Flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF, &box)) {
            // Nothing is drawn rather than through a clip left from before.
            box = {};
            SetDCSystemClipRect(rec.Dc, box);
        }
        rec.Box = box;
        return;
    }
    SetDCSystemClip(rec.Dc, vis);
    rec.Box = RgnBounds(vis);
}

HRGN WholeWindowRgn(TWnd* w) { return CreateRectRgn(0, 0, w->Rect().Width(), w->Rect().Height()); }

HRGN ClientRgn(TWnd* w) { return CreateRectRgn(w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom); }

// Cuts rgn (window coordinates) to the client area; a rectangle stays one
// without a region made for the client.
void IntersectClient(HRGN rgn, TWnd* w) {
    RECT box;
    const int kind = GetRgnBox(rgn, &box);
    if (kind == NULLREGION) return;
    if (kind == SIMPLEREGION) {
        const TRect in = TRect(box).Intersected(w->Client());
        SetRectRgn(rgn, in.Left, in.Top, in.Right, in.Bottom);
        return;
    }
    HRGN client = ClientRgn(w);
    CombineRgn(rgn, rgn, client, RGN_AND);
    DeleteObject(client);
}

bool ChildrenAffected(TWnd* w, UINT flags) {
    if (flags & RDW_ALLCHILDREN) return true;
    if (flags & RDW_NOCHILDREN) return false;
    return !(w->Style() & WS_CLIPCHILDREN);
}

// The part of rgn (w's window coordinates) that lies over child c, in c's window coordinates.
// Calls Do(child, its part of Rgn in its own window coordinates) for each
// child that Rgn (w's window coordinates) reaches. Children off the region's
// box are passed over unasked, and every part is worked out in one scratch
// region: a window of many children would otherwise make a region for each.
template <class F>
void ForChildrenIn(TWnd* w, HRGN rgn, bool visibleOnly, F&& Do) {
    if (w->Children().empty()) return;
    RECT box;
    const int kind = GetRgnBox(rgn, &box);
    if (kind == NULLREGION || kind == ERROR) return;
    HRGN part = EmptyRgn();
    for (TWnd* c : w->Children()) {
        if (visibleOnly && !c->Visible()) continue;
        const TRect at = c->Rect().Offset(w->Client().Left, w->Client().Top);
        const TRect over = at.Intersected(box);
        if (over.IsEmpty()) continue;
        // Where the region holds all of the child's overlap with its box,
        // that overlap is the child's part, and where it holds none of it
        // the child has none: no region operation is needed. A frame's ring
        // spans every child of a form and holds none of them.
        if (kind != SIMPLEREGION && !RectInRegion(rgn, &over)) continue;
        if (kind == SIMPLEREGION || RegionCoversRect(rgn, &over)) {
            SetRectRgn(part, over.Left - at.Left, over.Top - at.Top, over.Right - at.Left, over.Bottom - at.Top);
        } else {
            SetRectRgn(part, at.Left, at.Top, at.Right, at.Bottom);
            CombineRgn(part, part, rgn, RGN_AND);
            OffsetRgn(part, -at.Left, -at.Top);
        }
        if (!RgnEmpty(part)) Do(c, part);
    }
    DeleteObject(part);
}

void UpdateFrameFlag(TWnd* w) {
    if (!w->Update) {
        w->FrameNeeded = false;
        return;
    }
    HRGN outside = EmptyRgn();
    HRGN client = ClientRgn(w);
    CombineRgn(outside, w->Update, client, RGN_DIFF);
    if (RgnEmpty(outside)) w->FrameNeeded = false;
    DeleteObject(outside);
    DeleteObject(client);
}

// The WM_PAINTs being handled, innermost last: whether the handler has
// called BeginPaint yet, and what was invalidated before it did (window
// coordinates), which is all that a handler taking nothing leaves to paint.
struct TPaintUnderWay {
    HWND Hwnd = nullptr;
    bool Begun = false;
    bool LateInternal = false;
    HRGN Late = nullptr;
};

std::vector<TPaintUnderWay>& PaintsUnderWay() {
    static std::vector<TPaintUnderWay> list;
    return list;
}

TPaintUnderWay* UnbegunPaint(HWND h) {
    auto& list = PaintsUnderWay();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->Hwnd == h) return it->Begun ? nullptr : &*it;
    return nullptr;
}

uint64_t& CurrentPaintRound() {
    static uint64_t round = 1;
    return round;
}

bool HasPaintState(const TWnd* w) { return w->Update || w->InternalPaint; }

void MarkPaintBelow(TWnd* w) {
    for (TWnd* a = w; a && !a->PaintBelow; a = a->Parent()) a->PaintBelow = true;
}

// After a walk of w's children: w is clear when it and they are.
void RecheckPaintBelow(TWnd* w) {
    if (HasPaintState(w)) return;
    for (const TWnd* c : w->Children())
        if (c->PaintBelow) return;
    w->PaintBelow = false;
}

// The children to walk, back to front, as handles: a paint may destroy any
// of them. Those with nothing below them to paint are left out.
std::vector<HWND> ChildrenToWalk(const TWnd* w) {
    std::vector<HWND> kids;
    for (auto it = w->Children().rbegin(); it != w->Children().rend(); ++it)
        if ((*it)->PaintBelow) kids.push_back((*it)->Handle);
    return kids;
}

// The queue's WM_PAINTs a window has in one round before what its paints
// leave to paint waits for the next: enough for a paint that moves a child
// or invalidates a part of itself to see that part painted in the same pump.
constexpr unsigned kPaintsPerRound = 2;

// Whether FindPaintWindow passes w over for this round.
bool WaitsForNextRound(const TWnd* w) {
    return w->LateInvalid && w->PaintRound == CurrentPaintRound() && w->PaintsInRound >= kPaintsPerRound;
}

void PaintNow(TWnd* w, UINT flags) {
    if (!w->PaintBelow) return;
    HWND h = w->Handle;
    ProcessErase(w, false);
    if (!(w = W(h))) return;
    if (NeedsPaint(w)) SendPaint(h, false);
    if (!(w = W(h)) || !ChildrenAffected(w, flags)) return;
    for (HWND k : ChildrenToWalk(w))
        if (TWnd* c = W(k); c && ReallyVisible(c)) PaintNow(c, flags);
    if ((w = W(h))) RecheckPaintBelow(w);
}

void EraseNow(TWnd* w, UINT flags) {
    if (!w->PaintBelow) return;
    HWND h = w->Handle;
    ProcessErase(w, false);
    if (!(w = W(h)) || !ChildrenAffected(w, flags)) return;
    for (HWND k : ChildrenToWalk(w))
        if (TWnd* c = W(k); c && ReallyVisible(c)) EraseNow(c, flags);
}

TWnd* FindPaintIn(TWnd* w, HWND filter, bool inFilter) {
    if (!w->Visible() || !w->PaintBelow) return nullptr;
    bool match = inFilter || !filter || w->Handle == filter;
    if (match && NeedsPaint(w) && !WaitsForNextRound(w)) return w;
    for (TWnd* c : w->Children())
        if (TWnd* r = FindPaintIn(c, filter, match)) return r;
    RecheckPaintBelow(w);
    return nullptr;
}

} // namespace

void EnsureSurface(TWnd* top) {
    if (top->IsChild()) return;
    Integer wd = std::clamp(top->Rect().Width(), 0, kMaxSurfaceSide);
    Integer ht = std::clamp(top->Rect().Height(), 0, kMaxSurfaceSide);
    if (static_cast<size_t>(wd) * static_cast<size_t>(ht) > kMaxSurfacePixels) ht = static_cast<Integer>(kMaxSurfacePixels / std::max(1, wd));
    if (top->Pixels && top->SurfaceWidth == wd && top->SurfaceHeight == ht) return;
    const Integer oldW = top->SurfaceWidth, oldH = top->SurfaceHeight;
    // A live resize changes the size by a few pixels at a time: while the new
    // width fits the rows, the surface keeps its pixels where they are, and
    // what comes newly inside starts black, as on a fresh surface.
    const bool fits = top->Pixels && wd <= top->SurfaceStride && wd > top->SurfaceStride / 2 &&
                      static_cast<size_t>(top->SurfaceStride) * static_cast<size_t>(ht) <= kMaxSurfacePixels;
    if (fits) {
        const size_t stride = static_cast<size_t>(top->SurfaceStride);
        std::vector<uint32_t>& px = *top->Pixels;
        if (stride * static_cast<size_t>(std::max(1, ht)) > px.size()) {
            px.reserve(stride * static_cast<size_t>(ht + ht / 8));
            px.resize(stride * static_cast<size_t>(ht), 0u);
        }
        if (wd > oldW)
            for (Integer y = 0; y < std::min(oldH, ht); ++y)
                std::fill_n(px.data() + static_cast<size_t>(y) * stride + oldW, wd - oldW, 0u);
        for (Integer y = oldH; y < ht; ++y) std::fill_n(px.data() + static_cast<size_t>(y) * stride, wd, 0u);
        top->SurfaceWidth = wd;
        top->SurfaceHeight = ht;
        LayoutChanged(); // the surface's edge cuts every visible area in it
        return;
    }
    // A surface made again for a new size leaves room for the next steps of a resize.
    const Integer stride = top->Pixels ? std::min(kMaxSurfaceSide, wd + wd / 8) : std::max(1, wd);
    auto fresh = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(stride) * std::max(1, ht), 0u);
    if (top->Pixels) {
        int cw = std::min(wd, oldW), ch = std::min(ht, oldH);
        for (int y = 0; y < ch; ++y)
            std::memcpy(fresh->data() + static_cast<size_t>(y) * stride,
                        top->Pixels->data() + static_cast<size_t>(y) * top->SurfaceStride, sizeof(uint32_t) * cw);
    }
    top->Pixels = std::move(fresh);
    top->SurfaceWidth = wd;
    top->SurfaceHeight = ht;
    top->SurfaceStride = stride;
    LayoutChanged();
}

void ResizeSurface(TWnd* top) {
    EnsureSurface(top);
    RefreshDCs(top);
}

TSurface SurfaceOf(TWnd* top) {
    EnsureSurface(top);
    TSurface s;
    s.Bits = top->Pixels->data();
    s.Width = top->SurfaceWidth;
    s.Height = top->SurfaceHeight;
    s.Stride = std::max(1, top->SurfaceStride);
    return s;
}

void RefreshDCs(TWnd* top) {
    for (TDCRecord& rec : DCs()) {
        TWnd* w = W(rec.Hwnd);
        if (w && w->TopLevel() == top) ApplyDC(rec);
    }
}

void MovePixels(TWnd* top, HRGN dest, TPoint delta) {
    if (!top->Pixels || RgnEmpty(dest)) return;
    NoteContent(top, RgnBounds(dest));
    TSurface s = SurfaceOf(top);
    DWORD size = GetRegionData(dest, 0, nullptr);
    if (!size) return;
    std::vector<Byte> buf(size);
    auto* data = reinterpret_cast<RGNDATA*>(buf.data());
    if (!GetRegionData(dest, size, data)) return;
    std::vector<uint32_t> snapshot(s.Bits, s.Bits + static_cast<size_t>(s.Stride) * s.Height);
    const TRect bounds{0, 0, s.Width, s.Height};
    auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) {
        TRect r = TRect(rects[i]).Intersected(bounds);
        r = r.Offset(-delta.X, -delta.Y).Intersected(bounds).Offset(delta.X, delta.Y);
        if (r.IsEmpty()) continue;
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(s.Bits + static_cast<size_t>(y) * s.Stride + r.Left,
                        snapshot.data() + static_cast<size_t>(y - delta.Y) * s.Stride + (r.Left - delta.X),
                        sizeof(uint32_t) * r.Width());
    }
}

namespace {

HRGN KeptChildrenCut(TWnd* w) {
    if (w->ChildrenCut && w->ChildrenCutGeneration == w->ChildrenGeneration()) return w->ChildrenCut;
    if (w->ChildrenCut) DeleteObject(w->ChildrenCut);
    HRGN cut = EmptyRgn();
    std::vector<TRect> plain;
    for (TWnd* c : w->Children()) {
        const TRect& r = c->Rect();
        if (!c->Visible() || r.IsEmpty()) continue;
        if (!c->WindowRgn()) {
            plain.push_back(r);
            continue;
        }
        HRGN part = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
        IntersectShape(part, c->WindowRgn(), r.TopLeft());
        CombineRgn(cut, cut, part, RGN_OR);
        DeleteObject(part);
    }
    // The plain rectangles go as one region: one at a time, each would walk
    // a region that grows with the children already in it.
    if (!plain.empty()) {
        HRGN rects = CreateRectListRgn(plain.data(), plain.size());
        CombineRgn(cut, cut, rects, RGN_OR);
        DeleteObject(rects);
    }
    w->ChildrenCut = cut;
    w->ChildrenCutGeneration = w->ChildrenGeneration();
    return cut;
}

HRGN MakeVisibleRegion(TWnd* w, bool window, bool clipChildren, bool clipSiblings) {
    if (!ReallyVisible(w)) return EmptyRgn();
    const TPoint off = OffsetInTopLevel(w);
    const TRect own = VisibleBounds(w, window, off);
    HRGN rgn = own.IsEmpty() ? EmptyRgn() : CreateRectRgn(own.Left, own.Top, own.Right, own.Bottom);
    if (w->WindowRgn()) IntersectShape(rgn, w->WindowRgn(), off);
    if (clipSiblings && w->IsChild()) ExcludeSiblingsAbove(rgn, w);
    for (TWnd* cur = w; cur->IsChild(); cur = cur->Parent()) {
        TWnd* p = cur->Parent();
        if (p->WindowRgn()) IntersectShape(rgn, p->WindowRgn(), OffsetInTopLevel(p));
        if (p->IsChild() && (p->Style() & WS_CLIPSIBLINGS)) ExcludeSiblingsAbove(rgn, p);
    }
    if (clipChildren) {
        HRGN cut = KeptChildrenCut(w); // client coordinates
        // Children show only inside the client area: the frame under a child
        // that reaches past the client stays the window's own to paint. A cut
        // inside the client takes nothing from the frame.
        const TRect cutBox = RgnBounds(cut);
        const bool cutInside = cutBox.IsEmpty() || (cutBox.Left >= 0 && cutBox.Top >= 0 &&
                                                    cutBox.Right <= w->Client().Width() &&
                                                    cutBox.Bottom <= w->Client().Height());
        HRGN frame = nullptr;
        if (window && !cutInside) {
            const TRect client = w->Client().Offset(off.X, off.Y);
            HRGN inside = CreateRectRgn(client.Left, client.Top, client.Right, client.Bottom);
            frame = EmptyRgn();
            CombineRgn(frame, rgn, inside, RGN_DIFF);
            DeleteObject(inside);
        }
        CombineRgnMoved(rgn, rgn, cut, off + w->Client().TopLeft(), RGN_DIFF);
        if (frame) {
            CombineRgn(rgn, rgn, frame, RGN_OR);
            DeleteObject(frame);
        }
    }
    return rgn;
}

// The visible area as VisibleRegion makes it, kept with the window until the
// layout changes: a window of many children paints through several device
// contexts between two changes (its frame, its erase, its paint), and each
// would otherwise cut every child out again. The region stays the window's.
HRGN KeptVisibleRegion(TWnd* w, bool window, bool clipChildren, bool clipSiblings) {
    TWnd::TVisibleKept& kept = KeptVisible(w, window, clipChildren, clipSiblings);
    if (!kept.Region) kept.Region = MakeVisibleRegion(w, window, clipChildren, clipSiblings);
    return kept.Region;
}

} // namespace

HRGN VisibleRegion(TWnd* w, bool window, bool clipChildren, bool clipSiblings) {
    HRGN copy = EmptyRgn();
    CombineRgn(copy, KeptVisibleRegion(w, window, clipChildren, clipSiblings), nullptr, RGN_COPY);
    return copy;
}

void DropVisibleCache(TWnd* w) {
    for (TWnd::TVisibleKept& kept : w->VisibleCache) {
        if (kept.Region) DeleteObject(kept.Region);
        kept = {};
    }
    if (w->ChildrenCut) DeleteObject(w->ChildrenCut);
    w->ChildrenCut = nullptr;
}

bool NeedsPaint(TWnd* w) {
    if (w->UlwUsed) return false;
    return w->InternalPaint || (w->Update && !RgnEmpty(w->Update));
}

TWnd* FindPaintWindow(HWND filter) {
    for (TWnd* t : S().TopLevels)
        if (TWnd* r = FindPaintIn(t, filter, false)) return r;
    return nullptr;
}

void PaintRoundOver() {
    // A look from inside a paint handler is no idle queue.
    if (PaintsUnderWay().empty()) ++CurrentPaintRound();
}

LRESULT SendPaint(HWND h, bool fromQueue) {
    TWnd* w = W(h);
    if (!w) return 0;
    if (fromQueue) {
        if (w->PaintRound != CurrentPaintRound()) w->PaintsInRound = 0;
        w->PaintRound = CurrentPaintRound();
        ++w->PaintsInRound;
    }
    PaintsUnderWay().push_back({h});
    // Taken off however the handler leaves; the entries of paints nested in
    // it are off already.
    struct TUnderWay {
        TPaintUnderWay Done;
        bool Off = false;
        void TakeOff() {
            auto& list = PaintsUnderWay();
            if (Off || list.empty()) return;
            Off = true;
            Done = list.back();
            list.pop_back();
        }
        ~TUnderWay() {
            TakeOff();
            if (Done.Late) DeleteObject(Done.Late);
        }
    } underWay;
    const LRESULT r = fromQueue ? Send(w, WM_PAINT, 0, 0) : SendMessage(h, WM_PAINT, 0, 0);
    underWay.TakeOff();
    if (!(w = W(h))) return r;
    const TPaintUnderWay& done = underWay.Done;
    if (!done.Begun) {
        // Left as it was, the window would be asked again and again for what
        // it will not paint; what came after the paint began is kept.
        if (w->Update && done.Late) {
            CombineRgn(w->Update, w->Update, done.Late, RGN_AND);
            if (RgnEmpty(w->Update)) {
                DeleteObject(w->Update);
                w->Update = nullptr;
            }
        } else if (w->Update) {
            DeleteObject(w->Update);
            w->Update = nullptr;
        }
        if (!w->Update) w->EraseNeeded = w->EraseFailed = false;
        UpdateFrameFlag(w);
        w->InternalPaint = done.LateInternal;
    }
    // Whatever is left to paint came while the window was painting.
    w->LateInvalid = HasPaintState(w);
    return r;
}

void DropPaintState(TWnd* w) {
    if (w->Update) DeleteObject(w->Update);
    w->Update = nullptr;
    w->EraseNeeded = w->FrameNeeded = w->InternalPaint = w->EraseFailed = false;
    for (TWnd* c : w->Children()) DropPaintState(c);
}

namespace {

// What an invalidation tells the paint under way and the paint round: an
// area invalidated while the window itself paints and before its BeginPaint
// is kept by a handler that takes nothing, and a window that had nothing to
// paint and is invalidated while some window paints has it from a paint (see
// WaitsForNextRound).
void NoteInvalidation(TWnd* w, HRGN added, bool internal, bool hadPaintState) {
    if (TPaintUnderWay* p = UnbegunPaint(w->Handle)) {
        if (internal) p->LateInternal = true;
        if (added) {
            if (!p->Late) p->Late = EmptyRgn();
            CombineRgn(p->Late, p->Late, added, RGN_OR);
        }
    }
    if (PaintsUnderWay().empty()) w->LateInvalid = false;
    else if (!hadPaintState) w->LateInvalid = true;
    MarkPaintBelow(w);
}

} // namespace

namespace {

// Whether a holds all of b (b not empty).
bool Holds(const TRect& a, const TRect& b) { return b.Intersected(a) == b; }

// Invalidates rgn (window coordinates, null: the whole window or client).
// A region that already lies inside what the flags keep is used as it
// stands instead of a copy cut to the window and the client, and whether it
// reaches past the client is read off its box (a region's box is tight).
// With mayTake the region may become the update region; the answer says
// whether it did, and then the caller no longer owns it.
bool Invalidate(TWnd* w, HRGN rgn, UINT flags, bool mayTake) {
    if (!ReallyVisible(w)) return false;
    const bool hadPaintState = HasPaintState(w);
    if (flags & RDW_INTERNALPAINT) {
        w->InternalPaint = true;
        NoteInvalidation(w, nullptr, true, hadPaintState);
    }
    // A given area that is one rectangle (as a child's part of its parent's
    // area mostly is) is cut to the window, and told from the client, with
    // rectangles instead of region operations.
    RECT box{};
    const int kind = rgn ? GetRgnBox(rgn, &box) : ERROR;
    const bool asRect = kind == SIMPLEREGION;
    const TRect whole{0, 0, w->Rect().Width(), w->Rect().Height()};
    const TRect keep = (flags & RDW_FRAME) ? whole : whole.Intersected(w->Client());
    bool pastClient = false;
    bool owned = true; // false: r is the caller's rgn
    HRGN r;
    if (asRect) {
        const TRect a = TRect(box).Intersected(keep);
        pastClient = !a.IsEmpty() && !Holds(w->Client(), a);
        r = a.IsEmpty() ? EmptyRgn() : CreateRectRgn(a.Left, a.Top, a.Right, a.Bottom);
    } else if (!rgn) {
        r = (flags & RDW_FRAME) ? WholeWindowRgn(w) : ClientRgn(w);
    } else if (kind == NULLREGION || (kind == COMPLEXREGION && Holds(keep, TRect(box)))) {
        r = rgn;
        owned = false;
        pastClient = kind != NULLREGION && !Holds(w->Client(), TRect(box));
    } else {
        r = EmptyRgn();
        CombineRgn(r, rgn, nullptr, RGN_COPY);
        HRGN cut = CreateRectRgn(keep.Left, keep.Top, keep.Right, keep.Bottom);
        CombineRgn(r, r, cut, RGN_AND);
        DeleteObject(cut);
        RECT in{};
        pastClient = GetRgnBox(r, &in) != NULLREGION && !Holds(w->Client(), TRect(in));
    }
    bool adopted = false;
    if (!RgnEmpty(r)) {
        NoteInvalidation(w, r, false, hadPaintState);
        if (!rgn && (flags & RDW_FRAME)) w->FrameNeeded = true;
        if (w->Update) {
            CombineRgn(w->Update, w->Update, r, RGN_OR);
        } else if (owned || mayTake) {
            // Nothing pending: the invalidated area becomes the update region
            // as it is, instead of being or-ed into a new empty one.
            w->Update = r;
            adopted = true;
        } else {
            w->Update = EmptyRgn();
            CombineRgn(w->Update, r, nullptr, RGN_COPY);
        }
        // Without a given region the area is the client or the whole window,
        // whose reach past the client the frame flag above already told.
        if (rgn && pastClient) w->FrameNeeded = true;
        if ((flags & RDW_ERASE) && !(flags & RDW_NOERASE)) w->EraseNeeded = true;
        if (ChildrenAffected(w, flags)) {
            ForChildrenIn(w, r, true, [flags](TWnd* c, HRGN part) {
                Invalidate(c, part, (flags | RDW_FRAME) & ~RDW_NOCHILDREN, false);
            });
        }
    }
    if (flags & RDW_NOERASE) w->EraseNeeded = false;
    if (flags & RDW_NOFRAME) w->FrameNeeded = false;
    if (!adopted && owned) DeleteObject(r);
    return adopted && !owned;
}

} // namespace

void InvalidateImpl(TWnd* w, HRGN rgn, UINT flags) { Invalidate(w, rgn, flags, false); }

void ValidateImpl(TWnd* w, HRGN rgn, UINT flags) {
    if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
    HRGN r = rgn ? EmptyRgn() : WholeWindowRgn(w);
    if (rgn) CombineRgn(r, rgn, nullptr, RGN_COPY);
    if (w->Update) {
        CombineRgn(w->Update, w->Update, r, RGN_DIFF);
        if (RgnEmpty(w->Update)) {
            DeleteObject(w->Update);
            w->Update = nullptr;
            w->EraseNeeded = false;
        }
    }
    UpdateFrameFlag(w);
    if (flags & RDW_NOERASE) w->EraseNeeded = false;
    if (flags & RDW_NOFRAME) w->FrameNeeded = false;
    if (!rgn && !(flags & RDW_INTERNALPAINT)) w->InternalPaint = w->InternalPaint && !(flags & RDW_NOINTERNALPAINT);
    if (ChildrenAffected(w, flags)) {
        ForChildrenIn(w, r, false, [flags](TWnd* c, HRGN part) { ValidateImpl(c, part, flags & ~RDW_NOCHILDREN); });
    }
    DeleteObject(r);
}

void ProcessErase(TWnd* w, bool children) {
    if (!w->PaintBelow) return;
    HWND h = w->Handle;
    if (ReallyVisible(w) && !w->UlwUsed) {
        if (w->FrameNeeded && w->Update) {
            w->FrameNeeded = false;
            HRGN screen = EmptyRgn();
            CombineRgn(screen, w->Update, nullptr, RGN_COPY);
            TPoint o = WindowOrigin(w);
            OffsetRgn(screen, o.X, o.Y);
            SendMessage(h, WM_NCPAINT, reinterpret_cast<WPARAM>(screen), 0);
            DeleteObject(screen);
            if (!(w = W(h))) return;
            // What is left is the client's part; one already inside the
            // client is kept as it stands.
            RECT box{};
            const bool inClient =
                w->Update && GetRgnBox(w->Update, &box) == COMPLEXREGION && Holds(w->Client(), TRect(box));
            if (w->Update && !inClient) {
                IntersectClient(w->Update, w);
                if (RgnEmpty(w->Update)) {
                    DeleteObject(w->Update);
                    w->Update = nullptr;
                    w->EraseNeeded = false;
                }
            }
        }
        if (w->EraseNeeded && w->Update) {
            w->EraseNeeded = false;
            HRGN screen = EmptyRgn();
            CombineRgn(screen, w->Update, nullptr, RGN_COPY);
            TPoint o = WindowOrigin(w);
            OffsetRgn(screen, o.X, o.Y);
            DWORD f = DCX_CACHE | DCX_INTERSECTRGN | ((w->Style() & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
                      ((w->Style() & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
            // The DC takes the copy over as its clip.
            HDC dc = WindowDCWithClip(h, screen, f);
            // The caret comes off before its pixels are painted over; the
            // paint that follows puts it back.
            CaretPaintBegin(h);
            LRESULT erased = SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
            ReleaseDC(h, dc);
            if (!(w = W(h))) return;
            w->EraseFailed = erased == 0;
        }
    }
    if (!children) return;
    for (HWND k : ChildrenToWalk(w))
        if (TWnd* c = W(k); c && ReallyVisible(c)) ProcessErase(c, true);
}

void ReleaseDCsOf(TWnd* w) {
    auto& list = DCs();
    for (auto it = list.begin(); it != list.end();) {
        if (it->Hwnd == w->Handle) {
            DeleteDC(it->Dc);
            if (it->Extra) DeleteObject(it->Extra);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

void ResetPaint() {
    for (TDCRecord& rec : DCs()) {
        DeleteDC(rec.Dc);
        if (rec.Extra) DeleteObject(rec.Extra);
    }
    DCs().clear();
    for (TPaintUnderWay& p : PaintsUnderWay())
        if (p.Late) DeleteObject(p.Late);
    PaintsUnderWay().clear();
    ContentDamage().clear();
    ScreenBuffer().reset();
}

} // namespace kx::win

namespace kx {

using namespace kx::win;

namespace {

std::function<const TSurface*()>& ScreenProvider() {
    static std::function<const TSurface*()> p;
    return p;
}

// A DC of hwnd's window that takes over Clip (screen coordinates, or null)
// as its DCX_INTERSECTRGN / DCX_EXCLUDERGN region; Clip is freed when the DC
// cannot be made.
HDC WindowDCWithClip(HWND hwnd, HRGN Clip, DWORD flags) {
    TWnd* w = W(hwnd);
    // The DC is pointed at the window's surface with its clip below.
    HDC dc = w ? CreateSurfaceDC(TSurface{}) : nullptr;
    if (!dc) {
        if (Clip) DeleteObject(Clip);
        return nullptr;
    }
    TDCRecord rec;
    rec.Dc = dc;
    rec.Hwnd = hwnd;
    rec.Flags = flags;
    rec.Extra = Clip;
    ApplyDC(rec);
    DCs().push_back(std::move(rec));
    return dc;
}

HRGN ClientToWindowRgn(TWnd* w, const RECT* rect, HRGN rgn) {
    HRGN r;
    if (rgn) {
        r = CreateRectRgn(0, 0, 0, 0);
        if (CombineRgn(r, rgn, nullptr, RGN_COPY) == ERROR) {
            DeleteObject(r);
            return nullptr;
        }
    } else if (rect) {
        r = CreateRectRgn(rect->Left, rect->Top, rect->Right, rect->Bottom);
    } else {
        return nullptr;
    }
    OffsetRgn(r, w->Client().Left, w->Client().Top);
    return r;
}

} // namespace

void Desktop::SetScreenSurfaceProvider(std::function<const TSurface*()> provider) {
    ScreenProvider() = std::move(provider);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    if (!hwnd) {
        for (TWnd* t : S().TopLevels) RedrawWindow(t->Handle, nullptr, nullptr, flags | RDW_FRAME);
        return TRUE;
    }
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    if (rgn && GetObjectType(rgn) != OBJ_REGION) return FALSE;
    HRGN r = ClientToWindowRgn(w, rect, rgn);
    if (flags & RDW_INVALIDATE) {
        if (Invalidate(w, r, flags, true)) r = nullptr;
    } else if (flags & RDW_VALIDATE) ValidateImpl(w, r, flags);
    else if (flags & RDW_INTERNALPAINT) {
        const bool hadPaintState = HasPaintState(w);
        w->InternalPaint = true;
        NoteInvalidation(w, nullptr, true, hadPaintState);
    }
    if (r) DeleteObject(r);
    if (flags & RDW_UPDATENOW) PaintNow(w, flags);
    else if (flags & RDW_ERASENOW) EraseNow(w, flags);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (rgn && GetObjectType(rgn) != OBJ_REGION) return FALSE;
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    if (!hwnd) return FALSE;
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        // Validating the whole window also drops the frame and erase.
        return RedrawWindow(hwnd, nullptr, nullptr, RDW_VALIDATE | RDW_FRAME | RDW_NOINTERNALPAINT);
    }
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    if (!rgn) return ValidateRect(hwnd, nullptr);
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    TWnd* w = W(hwnd);
    if (!w) return FALSE;
    if (erase) ProcessErase(w, false);
    if (!(w = W(hwnd))) return FALSE;
    TRect box{};
    if (w->Update) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        HRGN client = CreateRectRgn(w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom);
        CombineRgn(r, w->Update, client, RGN_AND);
        RECT b;
        if (GetRgnBox(r, &b) > NULLREGION) box = TRect(b).Offset(-w->Client().Left, -w->Client().Top);
        DeleteObject(r);
        DeleteObject(client);
    }
    if (rect) *rect = box;
    return !box.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    TWnd* w = W(hwnd);
    if (!w || !rgn || GetObjectType(rgn) != OBJ_REGION) return ERROR;
    if (erase) ProcessErase(w, false);
    if (!(w = W(hwnd))) return ERROR;
    if (!w->Update) {
        SetRectRgn(rgn, 0, 0, 0, 0);
        return NULLREGION;
    }
    HRGN client = CreateRectRgn(w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom);
    int type = CombineRgn(rgn, w->Update, client, RGN_AND);
    DeleteObject(client);
    OffsetRgn(rgn, -w->Client().Left, -w->Client().Top);
    return type;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!W(hwnd)) return FALSE;
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    TWnd* w = W(hwnd);
    if (!w || !ps) return nullptr;
    if (w->FrameNeeded) {
        ProcessErase(w, false); // sends WM_NCPAINT first; the erase happens below with the paint DC
        if (!(w = W(hwnd))) return nullptr;
    }
    CaretPaintBegin(hwnd);
    if (TPaintUnderWay* p = UnbegunPaint(hwnd)) {
        // From here on what is invalidated is the next paint's.
        p->Begun = true;
        if (p->Late) DeleteObject(p->Late);
        p->Late = nullptr;
    }
    // The update region itself becomes the paint's clip: taken over, not copied.
    HRGN paint = w->Update ? w->Update : EmptyRgn();
    w->Update = nullptr;
    IntersectClient(paint, w);
    bool erase = w->EraseNeeded;
    bool failed = w->EraseFailed;
    w->EraseNeeded = w->FrameNeeded = w->InternalPaint = w->EraseFailed = false;
    TPoint o = WindowOrigin(w);
    OffsetRgn(paint, o.X, o.Y);
    DWORD f = DCX_CACHE | DCX_INTERSECTRGN | ((w->Style() & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
              ((w->Style() & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0) |
              ((w->Class->Style & CS_PARENTDC) ? DCX_PARENTCLIP : 0);
    RECT box;
    TPoint co = ClientOrigin(w);
    if (GetRgnBox(paint, &box) > NULLREGION) ps->rcPaint = TRect(box).Offset(-co.X, -co.Y);
    else ps->rcPaint = {};
    HDC dc = WindowDCWithClip(hwnd, paint, f);
    ps->hdc = dc;
    ps->fRestore = FALSE;
    ps->fIncUpdate = FALSE;
    ps->fErase = failed ? TRUE : FALSE;
    if (erase && dc) {
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ps->fErase = erased == 0;
    }
    if ((w = W(hwnd))) w->InPaint = true;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    if (TWnd* w = W(hwnd)) w->InPaint = false;
    ReleaseDC(hwnd, ps->hdc);
    CaretPaintEnd(hwnd);
    return TRUE;
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    if (!hwnd) {
        TRect vs = Desktop::VirtualScreen();
        TSurface s;
        TDCRecord rec;
        const TSurface* provided = ScreenProvider() ? ScreenProvider()() : nullptr;
        if (provided && provided->Bits) {
            s = *provided;
        } else {
            // A DC keeps its buffer even when the screen size changes under it.
            TPixels& buf = ScreenBuffer();
            size_t n = static_cast<size_t>(std::max(1, vs.Width())) * std::max(1, vs.Height());
            if (!buf || buf->size() != n) buf = std::make_shared<std::vector<uint32_t>>(n, 0u);
            rec.Pixels = buf;
            s.Bits = buf->data();
            s.Width = vs.Width();
            s.Height = vs.Height();
            s.Stride = std::max(1, vs.Width());
        }
        HDC dc = CreateSurfaceDC(s);
        if (!dc) return nullptr;
        rec.Dc = dc;
        DCs().push_back(std::move(rec));
        return dc;
    }
    HRGN own = nullptr;
    if (clip && clip != reinterpret_cast<HRGN>(1) && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) &&
        GetObjectType(clip) == OBJ_REGION) {
        own = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(own, clip, nullptr, RGN_COPY);
    }
    return WindowDCWithClip(hwnd, own, flags);
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) return GetDCEx(nullptr, nullptr, 0);
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    DWORD f = DCX_CACHE | ((w->Style() & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
              ((w->Style() & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0) |
              ((w->Class->Style & CS_PARENTDC) ? DCX_PARENTCLIP : 0);
    return GetDCEx(hwnd, nullptr, f);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    TWnd* w = W(hwnd);
    if (!w) return nullptr;
    DWORD f = DCX_WINDOW | DCX_CACHE | ((w->Style() & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
              ((w->Style() & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
    return GetDCEx(hwnd, nullptr, f);
}

int ReleaseDC(HWND, HDC dc) {
    auto& list = DCs();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Dc == dc) {
            if (TWnd* w = W(it->Hwnd)) NoteContent(w->TopLevel(), it->Box);
            DeleteDC(dc);
            if (it->Extra) DeleteObject(it->Extra);
            list.erase(it);
            Damage();
            return 1;
        }
    }
    return 0;
}

HWND WindowFromDC(HDC dc) {
    for (const TDCRecord& rec : DCs())
        if (rec.Dc == dc) return W(rec.Hwnd) ? rec.Hwnd : nullptr;
    return nullptr;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn, RECT* update,
                   UINT flags) {
    TWnd* w = W(hwnd);
    if (!w) return ERROR;
    TRect client{0, 0, w->Client().Width(), w->Client().Height()};
    TRect sc = scroll ? TRect(*scroll).Intersected(client) : client;
    TRect cl = clip ? TRect(*clip).Intersected(client) : client;
    TWnd* top = w->TopLevel();
    TPoint co = OffsetInTopLevel(w) + w->Client().TopLeft(); // client origin in the surface
    bool children = (flags & SW_SCROLLCHILDREN) != 0;
    HRGN vis = VisibleRegion(w, false, !children && (w->Style() & WS_CLIPCHILDREN), (w->Style() & WS_CLIPSIBLINGS) != 0);
    OffsetRgn(vis, -co.X, -co.Y); // client coordinates
    TRect area = sc.Intersected(cl);
    HRGN src = CreateRectRgn(sc.Left, sc.Top, sc.Right, sc.Bottom);
    CombineRgn(src, src, vis, RGN_AND);
    HRGN dst = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(dst, src, nullptr, RGN_COPY);
    OffsetRgn(dst, dx, dy);
    HRGN clipRgn = CreateRectRgn(cl.Left, cl.Top, cl.Right, cl.Bottom);
    CombineRgn(dst, dst, clipRgn, RGN_AND);
    CombineRgn(dst, dst, vis, RGN_AND);
    HRGN moved = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(moved, dst, nullptr, RGN_COPY);
    OffsetRgn(moved, co.X, co.Y);
    MovePixels(top, moved, {dx, dy});
    HRGN exposed = CreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
    CombineRgn(exposed, exposed, dst, RGN_DIFF);
    // A pending update inside the scrolled area moves with the pixels.
    if (w->Update) {
        HRGN pend = CreateRectRgn(0, 0, 0, 0);
        HRGN scW = CreateRectRgn(sc.Left + w->Client().Left, sc.Top + w->Client().Top, sc.Right + w->Client().Left,
                                 sc.Bottom + w->Client().Top);
        CombineRgn(pend, w->Update, scW, RGN_AND);
        CombineRgn(w->Update, w->Update, scW, RGN_DIFF);
        OffsetRgn(pend, dx, dy);
        HRGN clW = CreateRectRgn(cl.Left + w->Client().Left, cl.Top + w->Client().Top, cl.Right + w->Client().Left,
                                 cl.Bottom + w->Client().Top);
        CombineRgn(pend, pend, clW, RGN_AND);
        CombineRgn(w->Update, w->Update, pend, RGN_OR);
        DeleteObject(pend);
        DeleteObject(scW);
        DeleteObject(clW);
    }
    int type = CombineRgn(exposed, exposed, nullptr, RGN_COPY);
    if (updateRgn && GetObjectType(updateRgn) == OBJ_REGION) CombineRgn(updateRgn, exposed, nullptr, RGN_COPY);
    if (update) {
        RECT b;
        if (GetRgnBox(exposed, &b) > NULLREGION) *update = b;
        else *update = {};
    }
    if (children) {
        std::vector<HWND> kids;
        for (TWnd* c : w->Children())
            if (!scroll || !c->Rect().Intersected(sc).IsEmpty()) kids.push_back(c->Handle);
        for (HWND k : kids)
            if (TWnd* c = W(k))
                SetWindowPosImpl(c, nullptr, c->Rect().Left + dx, c->Rect().Top + dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    if ((flags & SW_INVALIDATE) && (w = W(hwnd)))
        RedrawWindow(hwnd, nullptr, exposed, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | RDW_ALLCHILDREN);
    DeleteObject(src);
    DeleteObject(dst);
    DeleteObject(clipRgn);
    DeleteObject(moved);
    DeleteObject(exposed);
    DeleteObject(vis);
    Damage();
    return type;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

BOOL LockWindowUpdate(HWND) { return TRUE; }

// ---------------------------------------------------------------------------
// Window regions and layered windows

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    TWnd* w = W(hwnd);
    if (!w) return 0;
    if (rgn && GetObjectType(rgn) != OBJ_REGION) return 0;
    if (w->WindowRgn() == rgn) return 1;
    HRGN before = nullptr;
    if (w->IsChild() && redraw && ReallyVisible(w)) before = VisibleRegion(w, true, false, true);
    // What the window showed before, in window coordinates: the parts that
    // stay inside keep their pixels, so a redraw repaints the frame and what
    // the new shape reveals, not the whole window and every child again.
    HRGN shown = nullptr;
    if (redraw) {
        shown = CreateRectRgn(0, 0, w->Rect().Width(), w->Rect().Height());
        if (w->WindowRgn()) CombineRgn(shown, shown, w->WindowRgn(), RGN_AND);
    }
    if (w->WindowRgn()) DeleteObject(w->WindowRgn());
    w->SetWindowRgn(rgn);
    SetWindowPosImpl(w, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOREDRAW);
    if (shown && (w = W(hwnd))) {
        HRGN dirty = CreateRectRgn(0, 0, w->Rect().Width(), w->Rect().Height());
        if (w->WindowRgn()) CombineRgn(dirty, dirty, w->WindowRgn(), RGN_AND);
        CombineRgn(dirty, dirty, shown, RGN_DIFF);
        HRGN frame = CreateRectRgn(0, 0, w->Rect().Width(), w->Rect().Height());
        HRGN client = CreateRectRgn(w->Client().Left, w->Client().Top, w->Client().Right, w->Client().Bottom);
        CombineRgn(frame, frame, client, RGN_DIFF);
        CombineRgn(dirty, dirty, frame, RGN_OR);
        if (ReallyVisible(w)) {
            // Children that keep inside the client are reached only by what
            // changed inside it: the frame's ring spans them all and holds
            // none of them, and a form of many children would have each one
            // looked for in it on every size step.
            const TRect in = w->Client();
            const bool childrenInside =
                std::all_of(w->Children().begin(), w->Children().end(), [&in](const TWnd* c) {
                    const TRect at = c->Rect().Offset(in.Left, in.Top);
                    return at.IsEmpty() ||
                           (at.Left >= in.Left && at.Top >= in.Top && at.Right <= in.Right && at.Bottom <= in.Bottom);
                });
            if (childrenInside && !w->Children().empty()) {
                InvalidateImpl(w, dirty, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
                CombineRgn(dirty, dirty, client, RGN_AND);
                if (!RgnEmpty(dirty)) InvalidateImpl(w, dirty, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            } else {
                InvalidateImpl(w, dirty, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
            ProcessErase(w, true);
        }
        DeleteObject(client);
        DeleteObject(frame);
        DeleteObject(dirty);
    }
    if (shown) DeleteObject(shown);
    if (before && (w = W(hwnd))) {
        TWnd* p = w->Parent();
        TPoint po = OffsetInTopLevel(p);
        OffsetRgn(before, -po.X, -po.Y);
        InvalidateImpl(p, before, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (before) DeleteObject(before);
    Damage();
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
    TWnd* w = W(hwnd);
    if (!w || !w->WindowRgn() || !rgn) return ERROR;
    return CombineRgn(rgn, w->WindowRgn(), nullptr, RGN_COPY);
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    TWnd* w = W(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
    bool wasUlw = w->UlwUsed;
    w->LwaFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
    w->Alpha = alpha;
    w->ColorKey = key & 0x00FFFFFF;
    w->UlwUsed = false;
    w->PerPixel = false;
    if (wasUlw) InvalidateImpl(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Damage();
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    TWnd* w = W(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->UlwUsed) return FALSE;
    if (key) *key = w->ColorKey;
    if (alpha) *alpha = w->Alpha;
    if (flags) *flags = w->LwaFlags;
    return TRUE;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* dstPos, const SIZE* size, HDC src, const POINT* srcPos,
                         COLORREF key, const BLENDFUNCTION* blend, DWORD flags) {
    TWnd* w = W(hwnd);
    if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->IsChild()) return FALSE;
    if (size && (size->cx <= 0 || size->cy <= 0)) return FALSE;
    if (src && GetObjectType(src) == 0) return FALSE;
    if ((flags & ULW_ALPHA) && !blend) return FALSE;
    UINT swp = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    TRect r = w->Rect();
    if (dstPos) r = Bounds(dstPos->X, dstPos->Y, r.Width(), r.Height());
    else swp |= SWP_NOMOVE;
    if (size) r = Bounds(r.Left, r.Top, size->cx, size->cy);
    else swp |= SWP_NOSIZE;
    w->UlwUsed = true;
    if (!(swp & SWP_NOMOVE) || !(swp & SWP_NOSIZE)) {
        SetWindowPosImpl(w, nullptr, r.Left, r.Top, r.Width(), r.Height(), swp);
        if (!(w = W(hwnd))) return FALSE;
    }
    w->LwaFlags = 0;
    w->PerPixel = (flags & ULW_ALPHA) && blend && (blend->AlphaFormat & AC_SRC_ALPHA);
    w->Alpha = (flags & ULW_ALPHA) && blend ? blend->SourceConstantAlpha : 255;
    if ((flags & ULW_ALPHA) && w->Alpha != 255) w->LwaFlags |= LWA_ALPHA;
    if (flags & ULW_COLORKEY) {
        w->LwaFlags |= LWA_COLORKEY;
        w->ColorKey = key & 0x00FFFFFF;
    }
    if (flags & ULW_OPAQUE) {
        w->PerPixel = false;
        w->LwaFlags = 0;
        w->Alpha = 255;
    }
    if (src) {
        TSurface s = SurfaceOf(w);
        HDC target = CreateSurfaceDC(s);
        POINT sp = srcPos ? *srcPos : POINT{0, 0};
        BitBlt(target, 0, 0, s.Width, s.Height, src, sp.X, sp.Y, SRCCOPY);
        DeleteDC(target);
        NoteContent(w, {0, 0, s.Width, s.Height});
    }
    Damage();
    return TRUE;
}

std::vector<TRect> Desktop::TakeContentDamage() {
    std::vector<TRect> out;
    auto screenBox = [&](HWND top, const TRect& box) {
        TWnd* t = W(top);
        if (t && !t->IsChild()) out.push_back(box.Offset(t->Rect().Left, t->Rect().Top));
    };
    for (const TContentDamage& d : ContentDamage()) screenBox(d.Top, d.Box);
    ContentDamage().clear();
    // A DC still open may be drawing now.
    for (const TDCRecord& rec : DCs())
        if (TWnd* w = W(rec.Hwnd)) screenBox(w->TopLevel()->Handle, rec.Box);
    return out;
}

} // namespace kx
