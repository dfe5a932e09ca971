// Frame geometry: the skin's form record moved to the form's size (corner
// points, client, caption, buttons, mask, icon and main-menu rectangles,
// hit-test points), the frame objects placed on the form with the caption
// buttons in one row, and the built-in frame's caption and buttons. Every
// rectangle here is in window coordinates, non-client area included.
#include <algorithm>

#include "forms/NorvaneGeometry.h"

#include "forms/Norvane.h"
#include "forms/NorvaneMainMenu.h"
#include "system/KXUtilsSystem.h"

namespace kx {

namespace {

TRect offset(const TRect& R, Integer DX, Integer DY) {
    return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

} // namespace

// FPicture has to be loaded, because its size is the base that every later growth is measured
// from.
TkxFrameSkin TkxFrameSkin::From(const TkxSkinData& SD) {
    TkxFrameSkin s;
    // Only the nine-part base is assigned here, so each field that TkxFrameSkin adds to it has to
    // be copied by hand below. A field added to the struct needs a line here too.
    static_cast<TkxNinePartGeometry&>(s) = SD;
    s.PictureWidth = SD.FPicture->Width();
    s.PictureHeight = SD.FPicture->Height();
    s.CaptionRect = SD.CaptionRect;
    s.ButtonsRect = SD.ButtonsRect;
    s.MaskRectArea = SD.MaskRectArea;
    s.MainMenuRect = SD.MainMenuRect;
    s.IconRect = SD.IconRect;
    s.HitTestLTPoint = SD.HitTestLTPoint;
    s.HitTestRTPoint = SD.HitTestRTPoint;
    s.HitTestLBPoint = SD.HitTestLBPoint;
    s.HitTestRBPoint = SD.HitTestRBPoint;
    s.SizeGripArea = SD.SizeGripArea;
    s.ButtonsOffset = SD.ButtonsOffset;
    s.CapButtonsInLeft = SD.CapButtonsInLeft;
    return s;
}

// Works from one difference per axis: a picture of 200 x 100 on a form of 500 x 300 gives dx = 300
// and dy = 200. Both are negative when the form is smaller than the picture.
TkxFrameGeometry TkxFrameGeometry::Compute(const TkxFrameSkin& s, Integer FormWidth, Integer FormHeight) {
    const Integer pw = s.PictureWidth, ph = s.PictureHeight;
    const Integer dx = FormWidth - pw, dy = FormHeight - ph;
    TkxFrameGeometry g;
    // The base comes first because Place, called further down on g, reads its shift from g's own
    // RBPoint.
    static_cast<TkxNinePartGeometry&>(g) = s.Grown(dx, dy);
    g.CaptionRect = s.CaptionRect;
    // A null caption stays null. Widening it would turn "no caption" into a rectangle, and
    // CalcAllRealObjectRect tests for null to choose where the button row starts.
    if (!IsNullRect(s.CaptionRect)) g.CaptionRect.Right += dx;
    g.ButtonsRect = s.ButtonsRect;
    const bool buttons = !IsNullRect(s.ButtonsRect);
    // An area in the right half keeps its width and follows the right edge: in a picture 200 wide,
    // 150..190 becomes 450..490 when dx is 300. One that starts in the left half stays put and
    // sets ButtonsAreaInLeft.
    if (buttons && s.ButtonsRect.Left > pw / 2) g.ButtonsRect = offset(s.ButtonsRect, dx, 0);
    g.ButtonsAreaInLeft = buttons && s.ButtonsRect.Left < pw / 2;
    g.CapButtonsInLeft = s.CapButtonsInLeft;
    g.ButtonsOffset = s.ButtonsOffset;
    // The hit-test corners and the mask's area grow as a nine-part geometry
    // of their own, the area in the client's place.
    const TkxNinePartGeometry hitTest =
        TkxNinePartGeometry{s.HitTestLTPoint, s.HitTestRTPoint, s.HitTestLBPoint, s.HitTestRBPoint, s.MaskRectArea}
            .Grown(dx, dy);
    g.HitTestLTPoint = hitTest.LTPoint;
    g.HitTestRTPoint = hitTest.RTPoint;
    g.HitTestLBPoint = hitTest.LBPoint;
    g.HitTestRBPoint = hitTest.RBPoint;
    g.MaskRectArea = hitTest.ClRect;
    g.IconRect = g.Place(s, s.IconRect);
    if (!IsNullRect(s.SizeGripArea)) g.SizeGripArea = g.Place(s, s.SizeGripArea);
    g.MainMenuRect = s.MainMenuRect;
    if (s.Stretches()) {
        // The menu area keeps its left edge and takes up all the growth, so 10..190 becomes
        // 10..490 when dx is 300. The corner test that follows uses the skin's own rectangle,
        // since the corner piece is in picture coordinates as well.
        g.MainMenuRect.Right += dx;
        // A main menu in the bottom-left corner piece goes down with it.
        if (PtInRect(TRect(0, s.LBPoint.Y, s.LBPoint.X, ph), s.MainMenuRect.TopLeft()))
            g.MainMenuRect = offset(g.MainMenuRect, 0, dy);
    }
    return g;
}

// Tries the four corner pieces for one that holds R whole, then the pairs of pieces that R may
// span. The geometry must have been grown from the same skin, or the shift it works out means
// nothing.
TRect TkxFrameGeometry::Place(const TkxFrameSkin& s, const TRect& R) const {
    const Integer pw = s.PictureWidth, ph = s.PictureHeight;
    const TRect TL(0, 0, s.LTPoint.X, s.LTPoint.Y);
    const TRect TR(s.RTPoint.X, 0, pw, s.RTPoint.Y);
    const TRect BL(0, s.LBPoint.Y, s.LBPoint.X, ph);
    const TRect BR(s.RBPoint.X, s.RBPoint.Y, pw, ph);
    // The form's size is not kept here, so the growth is read back from the bottom-right corner
    // point: 180,80 in the skin and 480,280 here give dx = 300 and dy = 200.
    const Integer dx = RBPoint.X - s.RBPoint.X, dy = RBPoint.Y - s.RBPoint.Y;
    // Without corner pieces nothing can hold the rectangle, so it keeps its picture coordinates.
    if (IsNullRect(TL) && IsNullRect(TR) && IsNullRect(BL) && IsNullRect(BR)) return R;
    if (RectInRect(R, TL)) return R;
    if (RectInRect(R, TR)) return offset(R, dx, 0);
    if (RectInRect(R, BL)) return offset(R, 0, dy);
    if (RectInRect(R, BR)) return offset(R, dx, dy);
    // R now spans pieces. The piece under its top-left point decides whether it moves, and the
    // piece under its bottom-right point whether it stretches. From top-left to top-right, 10..190
    // becomes 10..490 when dx is 300, with top and bottom unchanged.
    const TPoint tl = R.TopLeft(), br = R.BottomRight();
    TRect n = R;
    if (PtInRect(TL, tl) && PtInRect(BR, br)) {
        n.Right += dx;
        n.Bottom += dy;
    } else if (PtInRect(TL, tl) && PtInRect(TR, br)) {
        n.Right += dx;
    } else if (PtInRect(BL, tl) && PtInRect(BR, br)) {
        // The whole rectangle goes down first and then only its right edge moves out, so it keeps
        // its height and gains width.
        n = offset(n, 0, dy);
        n.Right += dx;
    } else if (PtInRect(TL, tl) && PtInRect(BL, br)) {
        n.Bottom += dy;
    } else if (PtInRect(TR, tl) && PtInRect(BR, br)) {
        n = offset(n, dx, 0);
        n.Bottom += dy;
    }
    return n;
}

// The left and top anchors matter only together with the opposite one. With dx = 300, a rectangle
// at 150..190 goes to 450..490 when anchored right only, to 150..490 when anchored on both sides,
// and stays put without the right anchor.
TRect TkxFrameGeometry::PlaceAnchored(const TkxFrameSkin& s, const TRect& R, bool AnchorLeft, bool AnchorTop,
                                      bool AnchorRight, bool AnchorBottom) const {
    const Integer dx = RBPoint.X - s.RBPoint.X, dy = RBPoint.Y - s.RBPoint.Y;
    TRect n = R;
    if (AnchorBottom) {
        if (AnchorTop) n.Bottom += dy;
        else n = offset(n, 0, dy);
    }
    if (AnchorRight) {
        if (AnchorLeft) n.Right += dx;
        else n = offset(n, dx, 0);
    }
    return n;
}

// ---------------------------------------------------------------------------

void TkxNorvane::defaultFormSize() {
    // Zero stands for a size not set yet. A size already stored is kept, even if the form's
    // present one differs.
    if (FFormWidth == 0) FFormWidth = FForm->Width();
    if (FFormHeight == 0) FFormHeight = FForm->Height();
}

bool TkxNorvane::CanScale() const { return FSD && TkxFrameSkin::From(*FSD).Stretches(); }

void TkxNorvane::CalcRects() {
    defaultFormSize();
    if (!FSD || FSD->Empty) return;
    // Compute builds a fresh geometry whose DefCaptionRect is null, so the built-in caption is
    // carried across the assignment.
    const TRect builtInCaption = FGeometry.DefCaptionRect;
    FGeometry = TkxFrameGeometry::Compute(TkxFrameSkin::From(*FSD), FFormWidth, FFormHeight);
    FGeometry.DefCaptionRect = builtInCaption;
}

// Place takes the shift from FGeometry, so CalcRects must have run for the present skin and size
// before this is called.
TRect TkxNorvane::CalcRealObjectRect(const TRect& R) const {
    if (!FSD) return R;
    return FGeometry.Place(TkxFrameSkin::From(*FSD), R);
}

TRect TkxNorvane::CalcRealObjectRect2(const TRect& R, bool UseAnchors, bool AnchorLeft, bool AnchorTop,
                                      bool AnchorRight, bool AnchorBottom) const {
    if (!UseAnchors) return CalcRealObjectRect(R);
    if (!FSD) return R;
    return FGeometry.PlaceAnchored(TkxFrameSkin::From(*FSD), R, AnchorLeft, AnchorTop, AnchorRight, AnchorBottom);
}

TkxSkinCaptionMenuButton* TkxNorvane::GetCaptionMenuButton() const { return FindObject<TkxSkinCaptionMenuButton>(); }

// Works in passes that build on each other: every object is placed from its skin rectangle, the
// caption buttons are then set in a row, the caption is cut to the room they leave, and the
// caption's menu button takes its place from that caption. CalcRects must come first.
void TkxNorvane::CalcAllRealObjectRect() {
    defaultFormSize();
    if (CanShowBorderLayer() && FSD->LayerFrame->FullBorder) return;
    for (auto& o : ObjectList) o->ObjectRect = CalcRealObjectRect(o->SkinRect);
    // The main menu's items follow one another in the main-menu area; their
    // skin rectangles are the pictures they are drawn from.
    for (auto& o : ObjectList)
        if (auto* m = dynamic_cast<TkxSkinMainMenuItem*>(o.get())) m->Layout(true);
    // Only a skinned non-client frame has a button row; otherwise the objects stay where the first
    // pass put them.
    if (!FSupportNCArea) return;

    const bool noButtons = IsNullRect(NewButtonsRect());
    // x is the running edge that the next button is set against, and y the top of the row. They
    // start at the skin's buttons area, or at the caption if there is no such area; with neither
    // there is no row to build.
    Integer x = 0, y = 0;
    if (noButtons && !IsNullRect(NewCaptionRect())) {
        y = NewCaptionRect().Top;
        x = NewButtonsInLeft() ? NewCaptionRect().Left : NewCaptionRect().Right;
    } else if (!noButtons) {
        y = NewButtonsRect().Top;
        x = NewButtonsInLeft() ? NewButtonsRect().Left : NewButtonsRect().Right;
    } else {
        return;
    }

    // Caption buttons with pictures of their own, found by command.
    auto ownPicture = [](const TkxActiveSkinObject& o) { return o.Visible && o.SkinRectInAPicture; };
    // Returns the first match in list order, so a second visible button with the same command
    // keeps the place it got from its skin rectangle.
    auto find = [&](TStdCommand Command) -> TkxActiveSkinObject* {
        for (auto& o : ObjectList) {
            if (!ownPicture(*o)) continue;
            if (auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get()); b && b->Command == Command) return b;
            if (auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get()); a && a->Command == Command) return a;
        }
        return nullptr;
    };
    // A system-menu button that shows the form's icon is sized by GetIconSize rather than by its
    // skin rectangle.
    auto sizeOf = [&](TkxActiveSkinObject& o, Integer& W, Integer& H) {
        W = RectWidth(o.SkinRect);
        H = RectHeight(o.SkinRect);
        auto* b = dynamic_cast<TkxSkinStdButtonObject*>(&o);
        if (b && b->Command == cmSysMenu && FShowIcon) GetIconSize(W, H);
    };
    // With x = 490, a width of 20 and an offset of 2, the button takes 470..490 and x becomes 468.
    // placeLeft is the mirror image.
    auto placeRight = [&](TkxActiveSkinObject& o) {
        Integer w = 0, h = 0;
        sizeOf(o, w, h);
        o.ObjectRect = {x - w, y, x, y + h};
        x -= NewButtonsOffset() + w;
    };
    auto placeLeft = [&](TkxActiveSkinObject& o) {
        Integer w = 0, h = 0;
        sizeOf(o, w, h);
        o.ObjectRect = {x, y, x + w, y + h};
        x += NewButtonsOffset() + w;
    };
    // The row is filled from its outer end inwards, so the close button ends up outermost. The
    // order of ObjectList matters only for the cmDefault buttons, which follow the named ones.
    static const TStdCommand order[] = {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray};
    auto placeRow = [&](auto&& Place) {
        for (TStdCommand c : order)
            if (TkxActiveSkinObject* o = find(c)) Place(*o);
        for (auto& o : ObjectList) {
            if (!ownPicture(*o)) continue;
            auto* b = dynamic_cast<TkxSkinStdButtonObject*>(o.get());
            auto* a = dynamic_cast<TkxSkinAnimateObject*>(o.get());
            if ((b && b->Command == cmDefault) || (a && a->Command == cmDefault)) Place(*o);
        }
    };

    TkxSkinCaptionObject* caption = FindObject<TkxSkinCaptionObject>();
    if (!NewButtonsInLeft()) {
        placeRow(placeRight);
        // x lies one offset beyond the last button placed, so adding the offset back ends the
        // caption at that button's edge: 468 + 2 = 470.
        if (caption && noButtons) caption->ObjectRect.Right = x + NewButtonsOffset();
        // The right side is finished, and x starts again at the caption's left edge for the
        // system-menu button.
        x = NewCaptionRect().Left;
        if (TkxActiveSkinObject* sys = find(cmSysMenu)) {
            Integer w = 0, h = 0;
            sizeOf(*sys, w, h);
            // Centres the button on the caption's height: a caption at 4..28 and a button 16 high
            // give 12 + 4 - 8 = 8, so it stands at 8..24.
            const Integer top = RectHeight(NewCaptionRect()) / 2 + NewCaptionRect().Top - h / 2;
            sys->ObjectRect = {x, top, x + w, top + h};
            x += NewButtonsOffset() + w;
        }
        if (caption) caption->ObjectRect.Left = x - NewButtonsOffset();
    } else {
        placeRow(placeLeft);
        // When the skin has a buttons area of its own, the system-menu button and the caption stay
        // where the skin places them. They are fitted in here only if the row starts at the
        // caption.
        if (noButtons)
            if (TkxActiveSkinObject* sys = find(cmSysMenu)) placeLeft(*sys);
        if (caption && noButtons) caption->ObjectRect.Left = x + NewButtonsOffset();
    }

    // This comes last because it needs the caption's final left edge. With that edge at 26 and a
    // button 20 wide, the button takes 31..51 and the caption then starts at 56. A hidden button
    // is placed too, but takes no room from the caption.
    TkxSkinCaptionMenuButton* menuButton = GetCaptionMenuButton();
    if (menuButton && caption) {
        menuButton->Visible = FMenuButtonVisible;
        const Integer c = caption->ObjectRect.Left;
        menuButton->ObjectRect = {c + 5, menuButton->TopPosition, c + FMenuButtonWidth + 5,
                                  menuButton->TopPosition + RectHeight(menuButton->SkinRect)};
        if (menuButton->Visible) caption->ObjectRect.Left = menuButton->ObjectRect.Right + 5;
    }
}

// Buttons go leftwards from three pixels inside the right edge: on a form 300 wide with 18-pixel
// buttons, close takes 279..297, maximize 261..279, and the caption then ends at 261. An empty
// object list leaves the former caption rectangle as it was.
void TkxNorvane::CalcDefRects() {
    defaultFormSize();
    if (ObjectList.empty()) return;
    const Integer ch = GetDefCaptionHeight(), b = GetDefButtonSize();
    Integer x = FFormWidth - 3;
    // A reference, so the edge changes below go straight into FGeometry, where NewDefNCHitTest
    // reads them.
    TRect& caption = FGeometry.DefCaptionRect;
    caption = {3, 3, x, ch};
    auto find = [&](TStdCommand Command) -> TkxSkinStdButtonObject* {
        for (auto& o : ObjectList)
            if (auto* s = dynamic_cast<TkxSkinStdButtonObject*>(o.get());
                s && s->Visible && s->SkinRectInAPicture && s->Command == Command)
                return s;
        return nullptr;
    };
    for (TStdCommand c : {cmClose, cmMaximize, cmMinimize, cmRollUp, cmMinimizeToTray})
        if (TkxSkinStdButtonObject* o = find(c)) {
            o->ObjectRect = {x - b, 4, x, 4 + b};
            x -= b;
        }
    caption.Right = x;
    x = caption.Left;
    if (TkxSkinStdButtonObject* sys = find(cmSysMenu)) {
        Integer w = b, h = b;
        if (FShowIcon) GetIconSize(w, h);
        sys->ObjectRect = {x, 4, x + w, 4 + h};
        caption.Left = x + w;
    }
}

void TkxNorvane::PointToNCPoint(TPoint& P) const {
    // An MDI child's Left and Top are relative to its parent rather than the screen, so its point
    // goes through client coordinates and then has the client area's place in the frame added.
    if (isMDIChild()) {
        P = FForm->ScreenToClient(P);
        if (FSkinSupport) P = {P.X + NewClRect().Left, P.Y + NewClRect().Top};
        else P = {P.X + 3, P.Y + GetDefCaptionHeight() + 3};
    } else {
        P = {P.X - FForm->Left(), P.Y - FForm->Top()};
    }
}

} // namespace kx
