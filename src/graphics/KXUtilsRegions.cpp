#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "graphics/KXUtilsImages.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// ---------------------------------------------------------------------------
// 24-bit copy of a bitmap

TFBitmap::TFBitmap(HBITMAP HBmp) {
    BITMAP bm{};
    if (!HBmp || GetObject(HBmp, sizeof(bm), &bm) == 0) throw EInvalidGraphic("Invalid bitmap handle");
    Width = bm.bmWidth;
    Height = std::abs(bm.bmHeight);
    if (Width < 1 || Height < 1) throw EInvalidGraphic("Invalid bitmap size");
    bmHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmHeader.biWidth = Width;
    bmHeader.biHeight = -Height;
    bmHeader.biPlanes = 1;
    bmHeader.biBitCount = 24;
    bmHeader.biCompression = BI_RGB;
    bmInfo.bmiHeader = bmHeader;
    void* bits = nullptr;
    Handle = CreateDIBSection(nullptr, &bmInfo, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!Handle || !bits) {
        if (Handle) DeleteObject(Handle);
        throw EInvalidGraphic("Cannot copy the bitmap");
    }
    Bits = static_cast<Byte*>(bits);
    HDC screen = CreateCompatibleDC(nullptr);
    BITMAPINFO info = bmInfo;
    GetDIBits(screen, HBmp, 0, UINT(Height), Bits, &info, DIB_RGB_COLORS);
    DeleteDC(screen);
    Initialize();
}

void TFBitmap::Initialize() {
    Gap = Width % 4;
    RowInc = 3 * Width + Gap;
    Size = RowInc * Height;
    Pixels.resize(size_t(Height));
    for (Integer y = 0; y < Height; ++y) Pixels[size_t(y)] = Bits + ptrdiff_t(y) * RowInc;
    hDC = CreateCompatibleDC(nullptr);
    if (hDC) SelectObject(hDC, Handle);
}

TFBitmap::~TFBitmap() {
    if (hDC) DeleteDC(hDC);
    if (Handle) DeleteObject(Handle);
}

// ---------------------------------------------------------------------------
// Regions from masks

namespace {

// The runs of black pixels (colour bytes all zero) of one row of 24-bit
// (Bytes = 3) or 32-bit pixels, whose fourth byte is not colour.
template <int Bytes>
void blackRuns(const Byte* p, Integer w, Integer y, std::vector<RECT>& rects) {
    auto black = [p](Integer x) { return (p[Bytes * x] | p[Bytes * x + 1] | p[Bytes * x + 2]) == 0; };
    const Byte* end = p + Bytes * size_t(w);
    Integer x = 0;
    while (x < w) {
        if constexpr (Bytes == 3) {
            // A black pixel starts with a zero byte: jump to the next one.
            const Byte* from = p + Bytes * size_t(x);
            const Byte* z = static_cast<const Byte*>(std::memchr(from, 0, size_t(end - from)));
            if (!z) break;
            x = Integer((z - p) / Bytes);
        } else {
            // The fourth byte is often zero, so zero bytes say nothing here.
            while (x < w && !black(x)) ++x;
            if (x == w) break;
        }
        if (!black(x)) {
            ++x;
            continue;
        }
        Integer e = x + 1;
        // Eight black pixels are 24 zero bytes, or zero colour bytes in 32.
        uint64_t q[4];
        constexpr uint64_t colour = Bytes == 3 ? ~uint64_t{0} : 0x00FFFFFF00FFFFFFull;
        while (e + 8 <= w) {
            std::memcpy(q, p + Bytes * size_t(e), Bytes * 8);
            if ((q[0] | q[1] | q[2] | (Bytes == 4 ? q[3] : 0)) & colour) break;
            e += 8;
        }
        while (e < w && black(e)) ++e;
        rects.push_back({x, y, e, y + 1});
        x = e;
    }
}

} // namespace

TkxMaskRuns TkxMaskRuns::Of(TBitmap* Mask) {
    TkxMaskRuns m;
    if (!Mask || Mask->Empty() || !Mask->Handle()) return m;
    const TPixelFormat format = Mask->PixelFormat();
    auto rows = [&m](Integer W, Integer H, auto&& Row) {
        m.Width = W;
        m.Height = H;
        m.RowStart.reserve(size_t(H) + 1);
        for (Integer y = 0; y < H; ++y) {
            m.RowStart.push_back(m.Runs.size());
            Row(y);
        }
        m.RowStart.push_back(m.Runs.size());
        m.SameRows.assign(size_t(H), 1);
        auto row = [&m](Integer y) {
            return std::make_pair(m.Runs.begin() + ptrdiff_t(m.RowStart[size_t(y)]),
                                  m.Runs.begin() + ptrdiff_t(m.RowStart[size_t(y) + 1]));
        };
        for (Integer y = H - 2; y >= 0; --y) {
            const auto [a, ae] = row(y);
            const auto [b, be] = row(y + 1);
            if (std::equal(a, ae, b, be,
                           [](const RECT& A, const RECT& B) { return A.Left == B.Left && A.Right == B.Right; }))
                m.SameRows[size_t(y)] = m.SameRows[size_t(y) + 1] + 1;
        }
    };
    // 24- and 32-bit masks are scanned where they are; others through a
    // 24-bit copy, which is what reading them costs.
    if (format == pf24bit || format == pf32bit) {
        rows(Mask->Width(), Mask->Height(), [&](Integer y) {
            const auto* p = static_cast<const Byte*>(Mask->ScanLine(y));
            if (format == pf24bit) blackRuns<3>(p, m.Width, y, m.Runs);
            else blackRuns<4>(p, m.Width, y, m.Runs);
        });
    } else {
        TFBitmap copy(Mask->Handle());
        rows(copy.Width, copy.Height, [&](Integer y) { blackRuns<3>(copy.Pixels[size_t(y)], copy.Width, y, m.Runs); });
    }
    return m;
}

Integer CreateRgnFromBmp(TBitmap* Mask, Integer X, Integer Y, RGNDATA*& RgnData) {
    TkxMaskRuns m = TkxMaskRuns::Of(Mask);
    if (m.Empty()) return 0;
    std::vector<RECT>& rects = m.Runs;
    for (RECT& r : rects) r = r.Offset(X, Y);
    const size_t bytes = sizeof(RGNDATAHEADER) + sizeof(RECT) * rects.size();
    if (bytes > size_t(0x7FFFFFFF)) return 0;
    void* block = std::calloc(1, bytes);
    if (!block) throw EOutOfMemory("Out of memory");
    auto* data = static_cast<RGNDATA*>(block);
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = DWORD(rects.size());
    data->rdh.nRgnSize = 0;
    data->rdh.rcBound = {X, Y, X + m.Width, Y + m.Height};
    if (!rects.empty()) std::memcpy(data->Buffer, rects.data(), sizeof(RECT) * rects.size());
    RgnData = data;
    return Integer(bytes);
}

namespace {

HRGN regionOf(TBitmap* Mask, Integer X, Integer Y) {
    RGNDATA* data = nullptr;
    const Integer size = CreateRgnFromBmp(Mask, X, Y, data);
    if (size == 0) return nullptr;
    HRGN rgn = ExtCreateRegion(nullptr, DWORD(size), data);
    std::free(data);
    return rgn;
}

bool emptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// One mask strip: its size and the copies that draw it, each a destination
// in the strip and a source in the mask, in drawing order (a later copy
// covers an earlier one). Copies of nothing are left out.
struct TMaskStrip {
    bool Made = false;
    Integer Width = 0, Height = 0;
    std::vector<std::pair<TRect, TRect>> Copies;

    void Size(Integer W, Integer H) {
        Made = true;
        Width = W;
        Height = H;
    }
    void Copy(const TRect& D, const TRect& S) {
        if (!emptyRect(D) && !emptyRect(S)) Copies.emplace_back(D, S);
    }
};

enum { kTop, kLeft, kRight, kBottom };

// The strips of the nine-part geometry: mask columns and rows tiled (never
// stretched) to the new size, with the fixed pieces over them.
std::array<TMaskStrip, 4> maskStrips(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, Integer Mw,
                                     Integer Mh, Integer NewWidth) {
    std::array<TMaskStrip, 4> strips;
    const Integer T = Skin.ClRect.Top, Hc = RectHeight(New.ClRect), Rw = Mw - Skin.ClRect.Right,
                  B = Mh - Skin.ClRect.Bottom;

    // A side strip: mask columns SLeft .. SRight, rows Top .. Bottom tiled
    // from the strip's top, then the fixed parts above and below them.
    auto sideStrip = [&](TMaskStrip& Strip, Integer SLeft, Integer SRight, Integer Top, Integer Bottom) {
        const Integer w = SRight - SLeft;
        Strip.Size(w, Hc);
        const Integer step = Bottom - Top;
        if (step > 0)
            for (Integer y = 0; y < Hc; y += step)
                Strip.Copy({0, y, w, y + std::min(step, Hc - y)}, {SLeft, Top, SRight, Top + std::min(step, Hc - y)});
        if (Top - T > 0) Strip.Copy({0, 0, w, Top - T}, {SLeft, T, SRight, Top});
        if (Skin.ClRect.Bottom - Bottom > 0)
            Strip.Copy({0, Hc - (Skin.ClRect.Bottom - Bottom), w, Hc}, {SLeft, Bottom, SRight, Skin.ClRect.Bottom});
    };
    // A band: mask rows STop .. SBottom with columns S0 .. S1 tiled over P .. Q.
    auto band = [&](TMaskStrip& Strip, Integer STop, Integer SBottom, Integer S0, Integer S1, Integer P, Integer Q,
                    Integer LeftEnd, Integer RightFrom, Integer NewRightFrom) {
        const Integer h = SBottom - STop;
        Strip.Size(NewWidth, h);
        const Integer step = S1 - S0;
        if (step > 0)
            for (Integer x = P; x < Q; x += step)
                Strip.Copy({x, 0, x + std::min(step, Q - x), h}, {S0, STop, S0 + std::min(step, Q - x), SBottom});
        Strip.Copy({0, 0, LeftEnd, h}, {0, STop, LeftEnd, SBottom});
        Strip.Copy({NewRightFrom, 0, NewWidth, h}, {RightFrom, STop, Mw, SBottom});
    };

    if (Skin.ClRect.Left > 0 && Hc > 0) sideStrip(strips[kLeft], 0, Skin.ClRect.Left, Skin.LTPoint.Y, Skin.LBPoint.Y);
    if (Rw > 0 && Hc > 0) sideStrip(strips[kRight], Skin.ClRect.Right, Mw, Skin.RTPoint.Y, Skin.RBPoint.Y);
    if (NewWidth > 0 && T > 0)
        band(strips[kTop], 0, T, Skin.LTPoint.X, Skin.RTPoint.X, New.LTPoint.X, New.RTPoint.X, Skin.LTPoint.X,
             Skin.RTPoint.X, New.RTPoint.X);
    if (NewWidth >= 1 && B >= 1)
        band(strips[kBottom], Skin.ClRect.Bottom, Mh, Skin.LBPoint.X, Skin.RBPoint.X, New.LBPoint.X, New.RBPoint.X,
             Skin.LBPoint.X, Skin.RBPoint.X, New.RBPoint.X);
    return strips;
}

// Where a strip's top-left corner lies on the new image.
TPoint stripOrigin(int Strip, const TkxNinePartGeometry& New) {
    switch (Strip) {
    case kLeft: return {0, New.ClRect.Top};
    case kRight: return {New.ClRect.Right, New.ClRect.Top};
    case kBottom: return {0, New.ClRect.Bottom};
    default: return {0, 0};
    }
}

void drawStrip(const TMaskStrip& Strip, TBitmap* Mask, TBitmap* Image) {
    if (!Image || !Strip.Made) return;
    // Whitened whole below: the old pixels need not be kept.
    Image->SetSizeToOverwrite(Strip.Width, Strip.Height);
    if (Image->Empty()) return;
    // Mask pixels no copy reaches stay outside the region.
    HDC dc = Image->Canvas()->Handle();
    PatBlt(dc, 0, 0, Image->Width(), Image->Height(), WHITENESS);
    HDC src = Mask->Canvas()->Handle();
    for (const auto& [D, S] : Strip.Copies)
        StretchBlt(dc, D.Left, D.Top, D.Right - D.Left, D.Bottom - D.Top, src, S.Left, S.Top, S.Right - S.Left,
                   S.Bottom - S.Top, SRCCOPY);
}

// The strip's black pixels at Origin cut from the mask's runs, appended to
// Out; false (Out as it was) when a copy is stretched or reads from outside
// the mask, which only drawing answers.
bool cutStrip(const TMaskStrip& Strip, const TkxMaskRuns& Runs, const TPoint& Origin, std::vector<RECT>& Out) {
    if (!Strip.Made || Strip.Width <= 0 || Strip.Height <= 0) return true;
    const TRect inside(0, 0, Strip.Width, Strip.Height);
    auto inMask = [&](const TRect& S) {
        return S.Left >= 0 && S.Top >= 0 && S.Right <= Runs.Width && S.Bottom <= Runs.Height;
    };
    // Each copy clipped to the strip, as drawing clips it: destination and
    // the source's offset from it.
    struct TPiece {
        TRect D;
        Integer DX, DY;
    };
    std::vector<TPiece> pieces;
    pieces.reserve(Strip.Copies.size());
    for (const auto& [D, S] : Strip.Copies) {
        if (RectWidth(D) != RectWidth(S) || RectHeight(D) != RectHeight(S) || !inMask(S)) return false;
        TRect d;
        if (!IntersectRect(d, D, inside)) continue;
        pieces.push_back({d, S.Left - D.Left, S.Top - D.Top});
    }
    const size_t first = Out.size();
    // Which piece shows at each column of a row, as runs of one piece;
    // rows covered by the same pieces share it.
    std::vector<int> owner(size_t(Strip.Width));
    std::vector<int> covering, previous{-1};
    struct TSpan {
        Integer From, To;
        int Piece;
    };
    std::vector<TSpan> spans;
    std::vector<Integer> cuts;
    // Where the rectangles of the last row that made any begin.
    size_t lastRow = first;
    // The pieces over the rows from y on, in drawing order, swept down the
    // strip: a piece joins at its top and leaves at its bottom, so the list
    // changes only there, and a strip tiled one row at a time keeps a piece
    // or two in it.
    std::vector<int> byTop(pieces.size()), byBottom(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) byTop[i] = byBottom[i] = int(i);
    std::sort(byTop.begin(), byTop.end(), [&](int a, int b) { return pieces[size_t(a)].D.Top < pieces[size_t(b)].D.Top; });
    std::sort(byBottom.begin(), byBottom.end(),
              [&](int a, int b) { return pieces[size_t(a)].D.Bottom < pieces[size_t(b)].D.Bottom; });
    size_t joined = 0, left = 0;
    // The first row below y where a piece joins or leaves.
    Integer change = 0;
    const bool repeats = Runs.SameRows.size() == size_t(Runs.Height);
    for (Integer y = 0, rows = 1; y < Strip.Height; y += rows) {
        if (y >= change) {
            for (; left < byBottom.size() && pieces[size_t(byBottom[left])].D.Bottom <= y; ++left)
                if (auto at = std::lower_bound(covering.begin(), covering.end(), byBottom[left]);
                    at != covering.end() && *at == byBottom[left])
                    covering.erase(at);
            for (; joined < byTop.size() && pieces[size_t(byTop[joined])].D.Top <= y; ++joined)
                if (pieces[size_t(byTop[joined])].D.Bottom > y)
                    covering.insert(std::lower_bound(covering.begin(), covering.end(), byTop[joined]), byTop[joined]);
            change = Strip.Height;
            if (joined < byTop.size()) change = std::min(change, pieces[size_t(byTop[joined])].D.Top);
            if (left < byBottom.size()) change = std::min(change, pieces[size_t(byBottom[left])].D.Bottom);
        }
        if (covering != previous) {
            std::fill(owner.begin(), owner.end(), -1);
            for (int i : covering)
                std::fill(owner.begin() + pieces[size_t(i)].D.Left, owner.begin() + pieces[size_t(i)].D.Right, i);
            // The owner changes only where a piece begins or ends: a band
            // as wide as the form is read at those columns alone.
            cuts.clear();
            for (int i : covering) {
                cuts.push_back(pieces[size_t(i)].D.Left);
                cuts.push_back(pieces[size_t(i)].D.Right);
            }
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            spans.clear();
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                const Integer x = cuts[k], e = cuts[k + 1];
                const int o = owner[size_t(x)];
                if (o < 0) continue;
                if (!spans.empty() && spans.back().To == x && spans.back().Piece == o) spans.back().To = e;
                else spans.push_back({x, e, o});
            }
            previous = covering;
        }
        const size_t begin = Out.size();
        const Integer top = y + Origin.Y;
        for (const TSpan& s : spans) {
            const TPiece& p = pieces[size_t(s.Piece)];
            const Integer row = y + p.DY, from = s.From + p.DX, to = s.To + p.DX;
            const RECT* run = Runs.Runs.data() + Runs.RowStart[size_t(row)];
            const RECT* end = Runs.Runs.data() + Runs.RowStart[size_t(row) + 1];
            run = std::lower_bound(run, end, from, [](const RECT& R, Integer X) { return R.Right <= X; });
            for (; run != end && run->Left < to; ++run) {
                const Integer l = std::max(run->Left, from) - p.DX + Origin.X,
                              r = std::min(run->Right, to) - p.DX + Origin.X;
                if (Out.size() > begin && Out.back().Right == l) Out.back().Right = r;
                else Out.push_back({l, top, r, top + 1});
            }
        }
        // A row with the runs of the row above makes that row's rectangles
        // taller: the region is built from far fewer of them.
        const size_t count = Out.size() - begin;
        const bool same = count > 0 && begin - first >= count && lastRow == begin - count &&
                          std::equal(Out.begin() + ptrdiff_t(begin), Out.end(), Out.begin() + ptrdiff_t(lastRow),
                                     [top](const RECT& A, const RECT& B) {
                                         return A.Left == B.Left && A.Right == B.Right && B.Bottom == top;
                                     });
        if (same) {
            for (size_t i = lastRow; i < begin; ++i) ++Out[i].Bottom;
            Out.resize(begin);
        } else {
            lastRow = begin;
        }
        // The rows below under the same pieces, whose source rows repeat
        // those of this one, give this row's rectangles again: they only
        // grow taller.
        rows = 1;
        if (!repeats || spans.empty()) continue;
        rows = change - y;
        for (const TSpan& s : spans)
            rows = std::min(rows, Runs.SameRows[size_t(y + pieces[size_t(s.Piece)].DY)]);
        for (size_t i = lastRow; i < Out.size(); ++i) Out[i].Bottom += rows - 1;
    }
    return true;
}

} // namespace

void CreateSkinSimplyRegion(HRGN& Rgn, TBitmap* Mask) { Rgn = regionOf(Mask, 0, 0); }

void CreateSkinMask(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask,
                    TBitmap* TopImage, TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage,
                    Integer NewWidth) {
    if (!Mask || Mask->Empty()) return;
    const auto strips = maskStrips(Skin, New, Mask->Width(), Mask->Height(), NewWidth);
    drawStrip(strips[kTop], Mask, TopImage);
    drawStrip(strips[kLeft], Mask, LeftImage);
    drawStrip(strips[kRight], Mask, RightImage);
    drawStrip(strips[kBottom], Mask, BottomImage);
}

HRGN CreateSkinMaskRegion(const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New, TBitmap* Mask,
                          const TkxMaskRuns& Runs, Integer NewWidth) {
    std::vector<RECT> rects;
    if (!IsNullRect(New.ClRect)) rects.push_back(New.ClRect);
    if (Mask && !Mask->Empty()) {
        const auto strips = maskStrips(Skin, New, Mask->Width(), Mask->Height(), NewWidth);
        const bool runsFit = Runs.Width == Mask->Width() && Runs.Height == Mask->Height();
        for (int i : {kTop, kBottom, kLeft, kRight}) {
            const TPoint at = stripOrigin(i, New);
            if (runsFit && cutStrip(strips[size_t(i)], Runs, at, rects)) continue;
            TBitmap drawn;
            drawStrip(strips[size_t(i)], Mask, &drawn);
            const TkxMaskRuns own = TkxMaskRuns::Of(&drawn);
            for (RECT r : own.Runs) rects.push_back(r.Offset(at.X, at.Y));
        }
    }
    return CreateRectListRgn(rects.data(), rects.size());
}

void CreateSkinMask(const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt, const TPoint& RBPt,
                    const TRect& ClRect, const TPoint& NewLTPoint, const TPoint& NewRTPoint,
                    const TPoint& NewLBPoint, const TPoint& NewRBPoint, const TRect& NewClRect, TBitmap* Mask,
                    TBitmap* TopImage, TBitmap* LeftImage, TBitmap* RightImage, TBitmap* BottomImage,
                    Integer NewWidth, Integer NewHeight) {
    (void)NewHeight;
    CreateSkinMask({LTPt, RTPt, LBPt, RBPt, ClRect},
                   {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Mask, TopImage, LeftImage,
                   RightImage, BottomImage, NewWidth);
}

void CreateSkinRegion(HRGN& Rgn, const TkxNinePartGeometry& Skin, const TkxNinePartGeometry& New,
                      TBitmap* Mask, Integer NewWidth) {
    Rgn = nullptr;
    if (New.RTPoint.X < New.LTPoint.X || New.LBPoint.Y < New.LTPoint.Y || IsNullRect(New.ClRect)) return;
    Rgn = CreateSkinMaskRegion(Skin, New, Mask, TkxMaskRuns::Of(Mask), NewWidth);
}

void CreateSkinRegion(HRGN& Rgn, const TPoint& LTPt, const TPoint& RTPt, const TPoint& LBPt,
                      const TPoint& RBPt, const TRect& ClRect, const TPoint& NewLTPoint,
                      const TPoint& NewRTPoint, const TPoint& NewLBPoint, const TPoint& NewRBPoint,
                      const TRect& NewClRect, TBitmap* Mask, Integer NewWidth, Integer NewHeight) {
    (void)NewHeight;
    CreateSkinRegion(Rgn, {LTPt, RTPt, LBPt, RBPt, ClRect},
                     {NewLTPoint, NewRTPoint, NewLBPoint, NewRBPoint, NewClRect}, Mask, NewWidth);
}

} // namespace kx
