// The skin components and the frame skinner, and the table of skinned
// control classes that the skin change reaches by class.
#include "forms/NorvaneSkinFrame.h"

#include <array>

#include "platform/classes/Properties.h"
#include "controls/SkinCtrls.h"
#include "controls/SkinCtrlsControlBar.h"
#include "controls/SkinCtrlsLabel.h"
#include "controls/SkinCtrlsSplitter.h"
#include "controls/SkinCtrlsViews.h"

namespace kx {

KX_PUBLISHED(TkxSkinComponent, Prop("SkinData", &TkxSkinComponent::SkinData, &TkxSkinComponent::SetSkinData));
KX_PUBLISHED(TkxSkinFrame, Prop("DrawBackground", &TkxSkinFrame::DrawBackground, &TkxSkinFrame::SetDrawBackground),
             Prop("CtrlsSkinData", &TkxSkinFrame::CtrlsSkinData, &TkxSkinFrame::SetCtrlsSkinData));
KX_REGISTER_CLASSES(TkxSkinFrame)

// ---------------------------------------------------------------------------
// The class table. The classes of the units below the forms are known here;
// the others come with their units.

namespace {

// The table is a function-local static, built on the first call. A unit that registers its classes
// during its own start-up therefore finds it ready, whatever order the units are initialised in.
std::array<TkxSkinWalkHook, kxwcClassCount>& classTable() {
    static std::array<TkxSkinWalkHook, kxwcClassCount> table = [] {
        // Value-initialising leaves all four pointers of each entry null. The entries not filled
        // below, such as kxwcPageControl or kxwcMemo, stay that way until RegisterSkinWalkClass
        // replaces them.
        std::array<TkxSkinWalkHook, kxwcClassCount> t{};
        t[kxwcGraphicSkinControl] = SkinWalkHookOf<TkxGraphicSkinControl>();
        t[kxwcSkinControl] = SkinWalkHookOf<TkxSkinControl>();
        t[kxwcButtonLabel] = SkinWalkHookOf<TkxSkinButtonLabel>();
        t[kxwcStdLabel] = SkinWalkHookOf<TkxSkinStdLabel>();
        t[kxwcTextLabel] = SkinWalkHookOf<TkxSkinTextLabel>();
        t[kxwcBevel] = SkinWalkHookOf<TkxSkinBevel>();
        t[kxwcCustomTreeView] = SkinWalkHookOf<TkxSkinCustomTreeView>();
        t[kxwcCustomListView] = SkinWalkHookOf<TkxSkinCustomListView>();
        t[kxwcHeaderControl] = SkinWalkHookOf<TkxSkinHeaderControl>();
        t[kxwcRichEdit] = SkinWalkHookOf<TkxSkinRichEdit>();
        t[kxwcSplitter] = SkinWalkHookOf<TkxSkinSplitter>();
        t[kxwcControlBar] = SkinWalkHookOf<TkxSkinControlBar>();
        t[kxwcCoolBar] = SkinWalkHookOf<TkxSkinCoolBar>();
        return t;
    }();
    return table;
}

} // namespace

TkxSkinWalkHook RegisterSkinWalkClass(TkxSkinWalkClass Class, const TkxSkinWalkHook& Hook) {
    // kxwcClassCount is a bound and not a class, so it is refused too. The empty hook returned
    // then looks the same as the previous value of an entry that was never filled.
    if (Class < 0 || Class >= kxwcClassCount) return {};
    TkxSkinWalkHook old = classTable()[Class];
    classTable()[Class] = Hook;
    return old;
}

const TkxSkinWalkHook& SkinWalkClass(TkxSkinWalkClass Class) {
    // Static because the result is a reference, which must stay valid after the call returns.
    static const TkxSkinWalkHook none;
    if (Class < 0 || Class >= kxwcClassCount) return none;
    return classTable()[Class];
}

// The position in Order decides, not how closely a class fits: a control that matches two entries
// is handled through the earlier one. The pointer returned leads into the table itself, so a later
// registration for that class changes what it shows.
const TkxSkinWalkHook* FindSkinWalkClass(TControl* C, const TkxSkinWalkClass* Order, size_t Count) {
    if (!C) return nullptr;
    for (size_t i = 0; i < Count; ++i) {
        const TkxSkinWalkHook& h = SkinWalkClass(Order[i]);
        // Is must be tested for null before the call, since an unfilled entry has no function to
        // ask.
        if (h.Is && h.Is(C)) return &h;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// TkxSkinComponent

void TkxSkinComponent::SetSkinData(TkxSkinData* Value) { FSkinData.Set(Value); }

void TkxSkinComponent::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FSkinData.Notify(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// TkxSkinFrame

TkxSkinFrame::TkxSkinFrame(TComponent* AOwner) : TkxSkinComponent(AOwner) {
    // The frame hears of a skin data once, whichever of its links holds it.
    FCtrlsSkinData.ShareNoticeWith(FSkinData);
    // FFrame stays null under any other owner. No hook is installed then, which is why NewWndProc
    // can use FFrame unchecked while the methods callable from outside test it.
    FFrame = dynamic_cast<TFrame*>(AOwner);
    if (!FFrame) return;
    FFrame->SetAutoScroll(false);
    FFrame->SetAutoSize(false);
    // In the designer the frame keeps its own window procedure; only the scroll and size settings
    // above apply there.
    if (Designing()) return;
    OldWindowProc.Install(FFrame, [this](TMessage& m) { NewWndProc(m); });
    // A frame on screen already was erased in its own look.
    FFrame->Invalidate();
}

// The hook gives the frame its procedure back only while that procedure is
// still ours; one installed after it keeps working.
TkxSkinFrame::~TkxSkinFrame() { OldWindowProc.Remove(); }

void TkxSkinFrame::SetCtrlsSkinData(TkxSkinData* Value) {
    // Setting the same skin data again does not repeat the walk. Controls the frame comes to own
    // later get it only through another UpdateSkinCtrls.
    if (FCtrlsSkinData == Value) return;
    FCtrlsSkinData.Set(Value);
    if (!Designing() && FFrame) UpdateSkinCtrls(FFrame);
}

void TkxSkinFrame::SetSkinData(TkxSkinData* Value) {
    if (FSkinData.Set(Value)) ChangeSkinData();
}

void TkxSkinFrame::Notification(TComponent* AComponent, TOperation Operation) {
    // Must be worked out before the links are notified: once FSkinData has let go of the
    // component, the comparison could no longer match. The null test keeps a null component from
    // matching an empty link.
    const bool freed = AComponent && AComponent == FSkinData.SkinData();
    TkxSkinComponent::Notification(AComponent, Operation);
    // The base class knows only FSkinData, so the second link has to be told here.
    FCtrlsSkinData.Notify(AComponent, Operation);
    // The frame goes back to the button face at once.
    if (freed && !FSkinData && !ComponentState().Contains(csDestroying)) ChangeSkinData();
}

// Walks the components WC owns, not its child windows, and does not descend into what those
// components own in turn. Non-visual components become null in the cast, and FindSkinWalkClass
// finds no hook for null.
void TkxSkinFrame::UpdateSkinCtrls(TWinControl* WC) {
    // The two general control classes come first, so a control derived from either is set through
    // that entry even when a later one fits as well.
    static constexpr TkxSkinWalkClass order[] = {
        kxwcSkinControl,    kxwcGraphicSkinControl, kxwcPageControl,    kxwcTabControl,     kxwcCustomEdit,
        kxwcMemo,           kxwcMemo2,              kxwcStdLabel,       kxwcLinkLabel,      kxwcButtonLabel,
        kxwcTextLabel,      kxwcCustomTreeView,     kxwcBevel,          kxwcCustomListView, kxwcHeaderControl,
        kxwcRichEdit,       kxwcControlBar,         kxwcCoolBar,        kxwcSplitter};
    if (!WC) return;
    // Each setter may repaint, but none adds or removes owned components.
    for (Integer i = 0; i < WC->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(WC->Components(i));
        if (const TkxSkinWalkHook* h = FindSkinWalkClass(c, order, std::size(order)))
            h->SetSkinData(c, FCtrlsSkinData);
    }
}

void TkxSkinFrame::NewWndProc(TMessage& Message) {
    switch (Message.Msg) {
    // The erase ends here and never reaches the previous procedure, which could paint over the
    // skin. With DrawBackground off nothing is painted at all.
    case WM_ERASEBKGND:
        if (FDrawBackground) PaintBG(reinterpret_cast<HDC>(Message.WParam));
        return;
    case CM_CANCELMODE:
        for (Integer i = 0; i < FFrame->ControlCount(); ++i) FFrame->Controls(i)->Perform(CM_CANCELMODE, 0, 0);
        break;
    default: break;
    }
    // The previous procedure handles a size message before the frame is repainted below.
    OldWindowProc.CallPrevious(Message);
    // A stretched background depends on the client size, so all of it is out of date after a
    // resize. Plain tiles start at the top left corner and keep their places, so they need no full
    // repaint.
    if (Message.Msg == WM_SIZE && FSkinData && FSkinData->StretchEffect) {
        FFrame->Repaint();
        CheckControlsBackground();
    }
}

namespace {

void fillButtonFace(HDC DC, const TRect& R) {
    TCanvas c;
    c.SetHandle(DC);
    c.Brush()->SetColor(clBtnFace);
    c.FillRect(R);
    // The DC belongs to the caller; the canvas lets go of it before it is destroyed.
    c.SetHandle(nullptr);
}

} // namespace

void TkxSkinFrame::PaintBG(HDC DC) {
    if (!DC || !FFrame) return;
    const TRect client = FFrame->ClientRect();
    TkxSkinData* sd = FSkinData;
    if (!sd || sd->Empty) return fillButtonFace(DC, client);

    // Declared outside the branch because tile may point to it until the last blit.
    TBitmap tileOfPicture;
    TBitmap* tile = nullptr;
    // An index of -1 means the background is the client part of the skin's main picture; any other
    // index names a picture of its own.
    if (sd->BGPictureIndex == -1) {
        const TRect cl = sd->ClRect;
        const Integer w = RectWidth(cl), h = RectHeight(cl);
        TBitmap* pic = sd->FPicture.get();
        // The client part must lie inside the picture; a skin whose does not
        // has no tile to give.
        if (w > 0 && h > 0 && pic && cl.Left >= 0 && cl.Top >= 0 && cl.Right <= pic->Width() &&
            cl.Bottom <= pic->Height()) {
            tileOfPicture.SetPixelFormat(pf24bit);
            tileOfPicture.SetSize(w, h);
            // Copying the part out lets every drawing loop below read its source from 0, 0,
            // whichever picture it came from.
            BitBlt(tileOfPicture.Canvas()->Handle(), 0, 0, w, h, pic->Canvas()->Handle(), cl.Left, cl.Top, SRCCOPY);
            tile = &tileOfPicture;
        }
    } else {
        tile = sd->ActivePicture(sd->BGPictureIndex);
    }
    const Integer cw = client.Width(), ch = client.Height();
    if (cw <= 0 || ch <= 0) return;
    // A missing or empty picture leaves nothing to tile with: the frame
    // shows the button face rather than no background at all.
    if (!tile || tile->Width() <= 0 || tile->Height() <= 0) return fillButtonFace(DC, client);

    const Integer w = tile->Width(), h = tile->Height();
    HDC src = tile->Canvas()->Handle();
    if (sd->StretchEffect) {
        // The mode belongs to the caller's DC, so the old one is put back after drawing.
        const int oldMode = SetStretchBltMode(DC, COLORONCOLOR);
        switch (sd->StretchType) {
        case kxstFull: StretchBlt(DC, 0, 0, cw, ch, src, 0, 0, w, h, SRCCOPY); break;
        case kxstHorz:
            // Tiles keep their width and take the full client height. With cw = 250 and w = 100, i
            // runs 0 to 2 and the tiles start at 0, 100 and 200. The <= covers the partial last
            // column; when cw is an exact multiple, the extra tile starts at the client's right
            // edge.
            for (Integer i = 0; i <= cw / w; ++i) StretchBlt(DC, i * w, 0, w, ch, src, 0, 0, w, h, SRCCOPY);
            break;
        case kxstVert:
            for (Integer j = 0; j <= ch / h; ++j) StretchBlt(DC, 0, j * h, cw, h, src, 0, 0, w, h, SRCCOPY);
            break;
        }
        SetStretchBltMode(DC, oldMode);
    } else {
        // For a 250 by 130 client and a 100 by 50 tile this draws three columns and three rows,
        // nine blits, the last ones running past the edges.
        for (Integer i = 0; i <= cw / w; ++i)
            for (Integer j = 0; j <= ch / h; ++j) BitBlt(DC, i * w, j * h, w, h, src, 0, 0, SRCCOPY);
    }
}

void TkxSkinFrame::ChangeSkinData() {
    TkxSkinComponent::ChangeSkinData();
    // Only marks the frame for painting; the new skin is read when the erase message arrives in
    // NewWndProc.
    if (!Designing() && FFrame) FFrame->Invalidate();
}

void TkxSkinFrame::CheckControlsBackground() {
    if (FFrame) FFrame->SendToWindowedChildren(WM_CHECKPARENTBG, 0, 0);
}

} // namespace kx
