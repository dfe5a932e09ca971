// Basic value types shared by the platform stand-in and the library: the
// class library's scalar names, geometry records and small sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kx {

using String = std::string; // UTF-8
using WideString = std::u16string;
using Integer = int32_t;
using Cardinal = uint32_t;
using Byte = uint8_t;
using Word = uint16_t;
using LongWord = uint32_t;
using LongInt = int32_t;
using ShortInt = int8_t;
using SmallInt = int16_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;
using Single = float;
using Double = double;
using Extended = double;
using WideChar = char16_t;

// Windows scalar types, with their public widths.
using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using BYTE = uint8_t;
using LONG = int32_t;
using SHORT = int16_t;
using USHORT = uint16_t;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;

// Geometry: right and bottom lie outside the rectangle.
struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(Integer x, Integer y) : X(x), Y(y) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
    constexpr TPoint operator+(const TPoint& o) const { return {X + o.X, Y + o.Y}; }
    constexpr TPoint operator-(const TPoint& o) const { return {X - o.X, Y - o.Y}; }
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    constexpr TSize() = default;
    constexpr TSize(Integer w, Integer h) : cx(w), cy(h) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(Integer l, Integer t, Integer r, Integer b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(const TPoint& tl, const TPoint& br) : Left(tl.X), Top(tl.Y), Right(br.X), Bottom(br.Y) {}
    // Right is exclusive, so Rect(2, 0, 5, 4) is 3 wide and covers columns 2, 3 and 4. The edges
    // are never reordered: if Right is less than Left the width is negative, so test IsEmpty
    // before using it as a size.
    constexpr Integer Width() const { return Right - Left; }
    constexpr Integer Height() const { return Bottom - Top; }
    constexpr TPoint TopLeft() const { return {Left, Top}; }
    constexpr TPoint BottomRight() const { return {Right, Bottom}; }
    // Reversed edges count as empty just as zero width or height does, and one bad axis is enough.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Left and top edges are inside, right and bottom edges outside, so two rectangles that share
    // an edge never both claim a point on it. An empty rectangle contains no point.
    constexpr bool Contains(const TPoint& p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    constexpr TRect Offset(Integer dx, Integer dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // Takes the larger of the near edges and the smaller of the far ones: {0, 0, 10, 10} with {5,
    // 5, 20, 20} gives {5, 5, 10, 10}. Rectangles that only touch or lie apart produce crossed
    // edges, which are replaced by all zeros so that every empty result compares equal.
    constexpr TRect Intersected(const TRect& o) const {
        TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }
    // Compares the four edges, so two empty rectangles at different places are not equal.
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

using RECT = TRect;
using POINT = TPoint;
using SIZE = TSize;

constexpr TRect Rect(Integer l, Integer t, Integer r, Integer b) { return {l, t, r, b}; }
// Takes a size where Rect takes the far corner: Bounds(10, 20, 30, 40) is {10, 20, 40, 60}.
constexpr TRect Bounds(Integer l, Integer t, Integer w, Integer h) { return {l, t, l + w, t + h}; }
constexpr TPoint Point(Integer x, Integer y) { return {x, y}; }

// The Windows rectangle functions, with their results (an empty
// intersection or union is all zeros).
inline BOOL SetRect(TRect& r, Integer l, Integer t, Integer rr, Integer b) { r = {l, t, rr, b}; return 1; }
inline BOOL SetRectEmpty(TRect& r) { r = {}; return 1; }
inline BOOL IsRectEmpty(const TRect& r) { return r.IsEmpty(); }
inline BOOL PtInRect(const TRect& r, const TPoint& p) { return r.Contains(p); }
inline BOOL EqualRect(const TRect& a, const TRect& b) { return a == b; }
inline BOOL OffsetRect(TRect& r, Integer dx, Integer dy) { r = r.Offset(dx, dy); return 1; }
// Each side moves, so the width changes by twice dx and the height by twice dy. Negative values
// shrink, and shrinking too far leaves crossed edges as they are: {10, 10, 20, 20} by -6 becomes
// {16, 16, 14, 14}, which IsEmpty reports as empty.
inline BOOL InflateRect(TRect& r, Integer dx, Integer dy) {
    r = {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
    return 1;
}
// The intersection is computed into a temporary before the assignment, so out may be the same
// object as a or b.
inline BOOL IntersectRect(TRect& out, const TRect& a, const TRect& b) {
    out = a.Intersected(b);
    return !out.IsEmpty();
}
// An empty input is ignored rather than merged; otherwise an all-zero rectangle would stretch the
// union to the origin.
inline BOOL UnionRect(TRect& out, const TRect& a, const TRect& b) {
    if (a.IsEmpty()) out = b;
    else if (b.IsEmpty()) out = a;
    else out = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    // Only two empty inputs get here with an empty result, which may still hold nonzero edges
    // copied from b.
    if (out.IsEmpty()) { out = {}; return 0; }
    return 1;
}
inline BOOL SubtractRect(TRect& out, const TRect& a, const TRect& b) {
    // Like the system call: only a full-width or full-height cut shrinks the rectangle.
    out = a;
    if (a.IsEmpty()) { out = {}; return 0; }
    TRect i = a.Intersected(b);
    // Without overlap nothing is cut, and out keeps the copy of a.
    if (i.IsEmpty()) return 1;
    // The overlap spans the full width, so a strip at the top or bottom can go: {0, 0, 10, 10}
    // minus {0, 0, 10, 4} leaves {0, 4, 10, 10}. A band in the middle matches neither edge and
    // leaves out whole, since the remainder would be two rectangles.
    if (i.Left == a.Left && i.Right == a.Right) {
        if (i.Top == a.Top) out.Top = i.Bottom;
        else if (i.Bottom == a.Bottom) out.Bottom = i.Top;
    } else if (i.Top == a.Top && i.Bottom == a.Bottom) {
        if (i.Left == a.Left) out.Left = i.Right;
        else if (i.Right == a.Right) out.Right = i.Left;
    }
    // Reached as empty when b covers all of a: the top edge is then moved down to the bottom one.
    if (out.IsEmpty()) { out = {}; return 0; }
    return 1;
}

// A set of enumeration values, as the class library's "set of" types.
// Values must lie in 0 .. 63.
template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) bits_ |= bit(v);
    }
    // Takes the mask as it is, with bit n standing for the enumerator of value n; it is the
    // inverse of Bits.
    static constexpr TSet FromBits(uint64_t b) { TSet s; s.bits_ = b; return s; }
    constexpr uint64_t Bits() const { return bits_; }
    constexpr bool Contains(E v) const { return (bits_ & bit(v)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E v) { bits_ |= bit(v); return *this; }
    constexpr TSet& Exclude(E v) { bits_ &= ~bit(v); return *this; }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    // Removing values that are not in the set has no effect.
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr TSet& operator+=(TSet o) { bits_ |= o.bits_; return *this; }
    constexpr TSet& operator-=(TSet o) { bits_ &= ~o.bits_; return *this; }
    constexpr TSet operator+(E v) const { return *this + TSet{v}; }
    constexpr TSet operator-(E v) const { return *this - TSet{v}; }
    constexpr TSet& operator+=(E v) { return Include(v); }
    constexpr TSet& operator-=(E v) { return Exclude(v); }
    // Subset test: true when no value of this set is missing from o, so equal sets pass and the
    // empty set passes against any other. It is not a total order, as two sets can each hold a
    // value the other lacks.
    constexpr bool operator<=(TSet o) const { return (bits_ & ~o.bits_) == 0; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    // The enumerator's value is the bit position, so value 1 gives mask 2. The 64-bit one is
    // needed for values above 31, and a shift by 64 or more would be undefined.
    static constexpr uint64_t bit(E v) { return uint64_t{1} << static_cast<unsigned>(v); }
    uint64_t bits_ = 0;
};

// Horizontal alignment of text in a box (the class library's TAlignment).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

} // namespace kx

#ifndef TRUE
// Macros ignore the namespace, hence the guards, which keep a definition already made by another
// header.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
