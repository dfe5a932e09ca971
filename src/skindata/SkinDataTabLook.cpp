/*
 * Chooses the picture rectangles and font colours for drawing tabs in their various states. The
 * constructor fetches the picture once; the state methods then cut each record rectangle to it
 * with inside before orCalmer picks a fallback. That order matters, because a rectangle wholly off
 * the picture becomes empty only after the cut.
 */
#include "skindata/SkinDataTabLook.h"

#include <algorithm>

namespace kx {

namespace {

TRect orCalmer(const TRect& Part, const TRect& Calmer) { return IsRectEmpty(Part) ? Calmer : Part; }

} // namespace

TkxTabLook::TkxTabLook(const TkxSkinDataLink& Link, const TkxDataSkinTabControl* Record) : FRecord(Record) {
    if (FRecord) FPicture = Link.Picture(FRecord->PictureIndex);
}

// A damaged record never reads beyond its picture.
TRect TkxTabLook::inside(const TRect& Part) const {
    if (!FPicture) return {};
    // In a picture 100 wide, a part from 90 to 130 is cut to 90 to 100. One from 120 to 130
    // becomes 120 to 100, which the next test turns into an empty rectangle.
    const TRect r{std::max(Part.Left, 0), std::max(Part.Top, 0), std::min(Part.Right, FPicture->Width()),
                  std::min(Part.Bottom, FPicture->Height())};
    return r.Right > r.Left && r.Bottom > r.Top ? r : TRect{};
}

TRect TkxTabLook::TabPart(bool Active, bool MouseIn, bool Focused) const {
    if (!FRecord) return {};
    const TRect normal = inside(FRecord->TabRect);
    if (MouseIn && !Active) return orCalmer(inside(FRecord->MouseInTabRect), normal);
    if (!Active) return normal;
    const TRect active = orCalmer(inside(FRecord->ActiveTabRect), normal);
    // Falls back in two steps: focused to active, active to normal.
    return Focused ? orCalmer(inside(FRecord->FocusTabRect), active) : active;
}

TRect TkxTabLook::CloseButtonPart(bool Pressed, bool Hot) const {
    if (!FRecord) return {};
    const TRect normal = inside(FRecord->CloseButtonRect);
    const TRect hot = orCalmer(inside(FRecord->CloseButtonActiveRect), normal);
    // Pressed wins whatever Hot says.
    return Pressed ? orCalmer(inside(FRecord->CloseButtonDownRect), hot) : Hot ? hot : normal;
}

TRect TkxTabLook::LeftBottomPart(bool Focused) const {
    if (!FRecord) return {};
    const TRect active = inside(FRecord->TabLeftBottomActiveRect);
    return Focused ? orCalmer(inside(FRecord->TabLeftBottomFocusRect), active) : active;
}

TColor TkxTabLook::FontColor(bool Active, bool MouseIn, bool Focused) const {
    if (!FRecord) return clBtnText;
    if (MouseIn && !Active) return FRecord->MouseInFontColor;
    if (!Active) return FRecord->FontColor;
    return Focused ? FRecord->FocusFontColor : FRecord->ActiveFontColor;
}

TRect TkxTabLook::ClientPart() const {
    if (!FRecord) return {};
    // ClRect counts from the corner of SkinRect: with SkinRect.Left 10, a ClRect from 3 to 47
    // gives 13 to 57.
    const TRect& s = FRecord->SkinRect;
    const TRect& c = FRecord->ClRect;
    return Rect(s.Left + c.Left, s.Top + c.Top, s.Left + c.Right, s.Top + c.Bottom);
}

} // namespace kx
