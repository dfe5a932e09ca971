// The look of the skin's "tab" record as the tab controls and the MDI tabs
// bar draw it: the record and its picture reached through a skin link, and
// the one rule each for a state part the record leaves empty.
#pragma once

#include "skindata/SkinDataLink.h"
#include "skindata/SkinDataRecordsAll.h"

namespace kx {

// Made from the link where it is drawn from and dropped after, so that it
// never outlives the records of a skin loaded again. Empty without skin
// data, in an empty skin and for a record of another class under the name.
class TkxTabLook {
public:
    TkxTabLook() = default;
    // The record under the link's name.
    explicit TkxTabLook(const TkxSkinDataLink& Link) : TkxTabLook(Link, Link.Record<TkxDataSkinTabControl>()) {}
    // Record found by the owner (at the skin index it keeps), its picture
    // taken from Link's skin data.
    TkxTabLook(const TkxSkinDataLink& Link, const TkxDataSkinTabControl* Record);

    const TkxDataSkinTabControl* Record() const { return FRecord; }
    const TkxDataSkinTabControl* operator->() const { return FRecord; }
    // The record's picture; null for a missing or empty one.
    TBitmap* Picture() const { return FPicture; }
    // A record with a picture to draw from.
    bool Drawable() const { return FRecord && FPicture; }

    // The parts below lie inside the picture: a part reaching out of it is
    // cut at its edges, one wholly outside counts as empty, and an empty
    // part is drawn as the calmer state's.
    // A tab: the hot part for a hot tab that is not the selected one, the
    // focused part for the selected tab of a focused control, then the
    // active part, then the normal one.
    TRect TabPart(bool Active, bool MouseIn, bool Focused) const;
    // A close button: the pressed part, else the hot, else the normal one.
    TRect CloseButtonPart(bool Pressed, bool Hot) const;
    // The corner laid over the bottom left of the first selected tab.
    TRect LeftBottomPart(bool Focused) const;
    TRect TabsBGPart() const { return inside(FRecord ? FRecord->TabsBGRect : TRect{}); }
    // The caption colour by the same states as TabPart.
    TColor FontColor(bool Active, bool MouseIn, bool Focused) const;

    // The margins of the page frame's client rectangle within its skin
    // rectangle, and that client part in the picture.
    Integer MarginLeft() const { return FRecord ? FRecord->ClRect.Left : 0; }
    Integer MarginTop() const { return FRecord ? FRecord->ClRect.Top : 0; }
    Integer MarginRight() const { return FRecord ? FRecord->SkinRect.Width() - FRecord->ClRect.Right : 0; }
    Integer MarginBottom() const { return FRecord ? FRecord->SkinRect.Height() - FRecord->ClRect.Bottom : 0; }
    TRect ClientPart() const;
    // How much taller the selected tab's picture is than the others'.
    Integer TabHeightDelta() const {
        return TabPart(true, false, false).Height() - TabPart(false, false, false).Height();
    }

private:
    TRect inside(const TRect& Part) const;

    const TkxDataSkinTabControl* FRecord = nullptr;
    TBitmap* FPicture = nullptr;
};

} // namespace kx
