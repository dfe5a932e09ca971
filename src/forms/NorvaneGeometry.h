// The skinned frame's geometry as a value: what the skin's form record
// gives (TkxFrameSkin) moved to the form's size (TkxFrameGeometry), and the
// frame hit tests as functions of that geometry and a point. Nothing here
// reads a window: the form skinner gathers the inputs, so each answer can be
// worked out by hand from the skin's numbers.
#pragma once

#include <functional>

#include "platform/rtl/Types.h"
#include "skindata/SkinDataNinePart.h"

namespace kx {

class TkxSkinData;

// The form record's picture size and the points and rectangles drawn on it,
// in picture coordinates.
struct TkxFrameSkin : TkxNinePartGeometry {
    Integer PictureWidth = 0, PictureHeight = 0;
    TRect CaptionRect{}, ButtonsRect{}, MaskRectArea{}, MainMenuRect{}, IconRect{};
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    // The status bar's grip drawn on the picture, where it sizes the form.
    TRect SizeGripArea{};
    Integer ButtonsOffset = 0;
    bool CapButtonsInLeft = false;

    static TkxFrameSkin From(const TkxSkinData& SD);
    // The corner points leave a middle both ways, so the frame can stretch.
    bool Stretches() const { return RBPoint.X != LTPoint.X && RBPoint.Y != LTPoint.Y; }
};

// The frame on a form of a given size, in window coordinates (non-client
// area included). The nine-part base holds the corner points and client.
struct TkxFrameGeometry : TkxNinePartGeometry {
    TRect CaptionRect{}, ButtonsRect{}, MaskRectArea{}, MainMenuRect{}, IconRect{};
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    // Placed like a frame object; none when the skin draws no grip.
    TRect SizeGripArea{};
    Integer ButtonsOffset = 0;
    // The caption buttons are laid out from the left (the skin's choice).
    bool CapButtonsInLeft = false;
    // The skin's buttons area lies in the picture's left half.
    bool ButtonsAreaInLeft = false;
    // The built-in frame's caption between its buttons: laid out with those
    // buttons (CalcDefRects), not from a skin, so a skin's layout keeps it.
    TRect DefCaptionRect{};

    static TkxFrameGeometry Compute(const TkxFrameSkin& Skin, Integer FormWidth, Integer FormHeight);

    // A picture rectangle moved with the corner piece that holds it, or
    // stretched along the band between two corner pieces; anything else
    // stays where the picture has it.
    TRect Place(const TkxFrameSkin& Skin, const TRect& R) const;
    // A rectangle held by its anchors instead: an anchored far edge moves
    // with the form's growth, both edges anchored stretch it.
    TRect PlaceAnchored(const TkxFrameSkin& Skin, const TRect& R, bool AnchorLeft, bool AnchorTop, bool AnchorRight,
                        bool AnchorBottom) const;

    bool operator==(const TkxFrameGeometry&) const = default;
};

// ---------------------------------------------------------------------------
// Hit tests. The answers are the system's HT codes (HTOBJECT for a frame
// part that is neither caption, client nor a sizing zone).

// What besides geometry and point decides a frame hit test.
struct TkxFrameHitState {
    Integer FormWidth = 0, FormHeight = 0;
    bool Minimized = false;
    bool Maximized = false;
    bool RolledUp = false;
    bool Sizeable = true;
    // A frame object is hot: it keeps the frame (not the caption or client).
    bool HotObject = false;
    // Inside the system's move or size loop.
    bool SizeMoving = false;
};

// The sizing zone of P by the hit-test points and the client's edges, or
// HTNOWHERE.
Integer FrameSizingZone(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P);
// P lies within BorderW of the frame's outer edge: one of the four points
// BorderW away falls outside the form or, with a shape (the skin's mask),
// outside it; nothing inside the mask's rectangle is near the edge.
bool NearFrameEdge(const TkxFrameGeometry& G, const TkxFrameHitState& S, Integer BorderW, const TPoint& P,
                   const std::function<bool(const TPoint&)>& InShape = nullptr);
// The skinned frame's answer; OnCaption and NearEdge are the caller's
// findings for P (the caption object and the mask live outside geometry).
Integer FrameHitTest(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P, bool OnCaption,
                     bool NearEdge);
// The built-in frame: two-pixel sizing bands around a caption CaptionHeight
// high with the caption's rectangle CaptionRect.
Integer DefaultFrameHitTest(const TkxFrameHitState& S, Integer CaptionHeight, const TRect& CaptionRect,
                            const TPoint& P);
// A form drawn as one picture (client coordinates): its edges and the
// geometry's size grip size it, everything else is client.
Integer PictureHitTest(const TkxFrameGeometry& G, const TkxFrameHitState& S, const TPoint& P, bool NearEdge);

} // namespace kx
