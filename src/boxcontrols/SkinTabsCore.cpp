// What the page control and the tab control share: the skin, the settings
// both publish and the window hooks, written once over either native base.
#include "boxcontrols/SkinTabs.h"
#include "boxcontrols/SkinBoxCtrlsUpDown.h"
#include "controls/SkinCtrls.h"

namespace kx {

template <class B>
const TMessageMap& TkxSkinTabsCore<B>::ClassMessageMap() {
    using TSelf = TkxSkinTabsCore;
    // Built once per base class on the first call. The base's own map is passed in as parent, so
    // messages not listed here still reach the native control's handlers.
    static const TMessageMap map(BaseMessageMapOf<B>(), {{WM_HSCROLL, &MessageThunk<&TSelf::WMHScroll>}});
    return map;
}

template <class B>
TkxSkinTabsCore<B>::TkxSkinTabsCore(TComponent* AOwner, TRules Rules)
    : B(AOwner), FScroller(*this, FSD, Rules.Scroller), FDefaultFont(std::make_unique<TFont>()),
      FTempImages(std::make_unique<TCustomImageList>(1, 1)), FRules(Rules) {
    // Both fonts start out equal, so the default font that ChangeSkinData assigns back gives the
    // same look until one of them is changed.
    for (TFont* f : {FDefaultFont.get(), this->Font()}) {
        f->SetName("Tahoma");
        f->SetHeight(13);
        f->SetColor(clBtnText);
        f->SetStyle({});
    }
    this->SetCtl3D(false);
    // The list holds no pictures of its own. Its size alone makes the native control leave room in
    // each tab for the image and the close button, both drawn by this code.
    this->SetImagesValue(FTempImages.get());
}

template <class B>
TkxSkinTabsCore<B>::~TkxSkinTabsCore() = default;

template <class B>
void TkxSkinTabsCore<B>::SetSkinData(TkxSkinData* Value) {
    if (FSD.Set(Value)) ChangeSkinData();
}

template <class B>
void TkxSkinTabsCore<B>::Notification(TComponent* AComponent, TOperation Operation) {
    B::Notification(AComponent, Operation);
    // A freed skin leaves the built-in look, tab height and font behind.
    if (FSD.Notify(AComponent, Operation) && !this->ComponentState().Contains(csDestroying)) ChangeSkinData();
    // The image list belongs to someone else. The pointer must go here, as later painting would
    // otherwise read a freed list.
    if (Operation == opRemove && AComponent && AComponent == FOpt.Images) FOpt.Images = nullptr;
}

template <class B>
Integer TkxSkinTabsCore<B>::GetCloseSize() const {
    const TkxTabLook L = Look();
    const TRect button = L.CloseButtonPart(false, false);
    // Without a skin, or with one that has no close button picture, the button counts as 14
    // pixels.
    return L.Drawable() && !IsNullRect(button) ? button.Width() : 14;
}

template <class B>
void TkxSkinTabsCore<B>::GrowReservedRoom(Integer Delta) {
    // Delta is signed: positive widens the room in the tabs, negative gives it back.
    if (Delta == 0) return;
    GrowTabRoom(FTempImages.get(), this->TabPosition(), Delta);
    // The native control measures the list when it is handed over.
    this->SetImagesValue(nullptr);
    this->SetImagesValue(FTempImages.get());
}

template <class B>
void TkxSkinTabsCore<B>::ChangeSkinData() {
    // Room for the buttons is reserved only while they show, so only then must it follow the skin.
    // With 14 reserved and a new button 18 wide, the tabs grow by 4.
    if (FOpt.ShowCloseButtons) {
        const Integer old = FOpt.CloseSize;
        FOpt.CloseSize = GetCloseSize();
        GrowReservedRoom(FOpt.CloseSize - old);
    }
    TFont* font = this->Font();
    // Without a skin the default font applies in full. With one, UseSkinFont decides between the
    // skin's font and the default font, the latter perhaps in the skin's colour.
    if (const TkxTabLook L = Look(); !L.Drawable()) {
        font->Assign(FDefaultFont.get());
    } else if (FOpt.UseSkinFont) {
        font->SetName(L->FontName);
        font->SetHeight(L->FontHeight);
        font->SetStyle(L->FontStyle);
        font->SetColor(L->FontColor);
    } else {
        font->Assign(FDefaultFont.get());
        if (FRules.SkinColourOverDefaultFont) font->SetColor(L->FontColor);
    }
    // This has to follow the branches above, since Assign replaces the whole font.
    ApplyCharSet(font, FSD, FDefaultFont.get());
    UpDateTabs();
    RepaintSkin();
    // The pair is made again so that it takes the new skin's record; the
    // new font may also have made the row overflow or fit.
    FScroller.HideSkinUpDown();
    CheckScroll();
}

template <class B>
void TkxSkinTabsCore<B>::SetItemSize(Integer W, Integer H) {
    // Without a window the size is dropped, not remembered; CreateWnd sends it again once there is
    // one.
    if (this->HandleAllocated())
        SendMessage(this->Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(WORD(W), WORD(H)));
}

template <class B>
Integer TkxSkinTabsCore<B>::ItemHeight() const {
    // An explicit TabHeight wins, then the height of the skin's tab picture, then the default
    // height. With TabHeight 0 and a skin tab 24 high the result is 24.
    if (this->TabHeight() > 0) return this->TabHeight();
    const TkxTabLook L = Look();
    return L.Drawable() ? L.TabPart(false, false, false).Height() : FDefaultItemHeight;
}

template <class B>
void TkxSkinTabsCore<B>::UpDateTabs() {
    SetItemSize(this->TabWidth(), ItemHeight());
    // Several rows wrap instead of scrolling, so the scroll buttons have nothing to do.
    if (this->MultiLine()) FScroller.HideSkinUpDown();
    this->Realign();
}

template <class B>
TRect TkxSkinTabsCore<B>::GetItemRect(Integer Index) {
    RECT r{};
    // The message passes through WndProc below, so the rectangle comes back already corrected and
    // callers must not correct it again. Without a window it stays empty.
    if (this->HandleAllocated())
        SendMessage(this->Handle(), TCM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r));
    return r;
}

// A window made again (a new tab position or style) forgets the item size.
template <class B>
void TkxSkinTabsCore<B>::CreateWnd() {
    B::CreateWnd();
    SetItemSize(this->TabWidth(), ItemHeight());
    if (!this->MultiLine()) CheckScroll();
}

template <class B>
void TkxSkinTabsCore<B>::Loaded() {
    B::Loaded();
    if (!Look().Drawable()) UpDateTabs();
}

template <class B>
void TkxSkinTabsCore<B>::SetDefaultItemHeight(Integer Value) {
    FDefaultItemHeight = Value;
    // Under a skin the value is only stored; ItemHeight turns to it once the skin is gone.
    if (!Look().Drawable()) {
        SetItemSize(this->TabWidth(), Value);
        this->Realign();
    }
}

template <class B>
void TkxSkinTabsCore<B>::SetTabExtededDraw(bool Value) {
    FOpt.TabExtededDraw = Value;
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::SetTabMargin(Integer Value) {
    // Values under -1 are ignored rather than clamped, so the old margin stays.
    if (Value < -1 || Value == FOpt.TabMargin) return;
    FOpt.TabMargin = Value;
    this->Repaint();
}

template <class B>
void TkxSkinTabsCore<B>::SetTabSpacing(Integer Value) {
    if (Value == FOpt.TabSpacing) return;
    FOpt.TabSpacing = Value;
    this->Repaint();
}

template <class B>
void TkxSkinTabsCore<B>::SetTabLayout(TkxButtonLayout Value) {
    if (Value == FOpt.TabLayout) return;
    FOpt.TabLayout = Value;
    this->Repaint();
}

template <class B>
void TkxSkinTabsCore<B>::SetTextInHorizontal(bool Value) {
    FOpt.TextInHorizontal = Value;
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::SetTabsBGTransparent(bool Value) {
    if (FOpt.TabsBGTransparent == Value) return;
    FOpt.TabsBGTransparent = Value;
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::SetShowCloseButtons(bool Value) {
    if (Value != FOpt.ShowCloseButtons) {
        // ChangeSkinData keeps the size current while the buttons show, so turning them off takes
        // away what was added: 14 on, then -14 off.
        FOpt.CloseSize = GetCloseSize();
        GrowReservedRoom(Value ? FOpt.CloseSize : -FOpt.CloseSize);
    }
    FOpt.ShowCloseButtons = Value;
    ResetCloseStates(Value);
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::SetImages(TCustomImageList* Value) {
    if (FOpt.Images == Value) return;
    // Tabs at the top or bottom need room for the image's width, tabs at the sides for its height.
    // Going from a list 16 wide to one 24 wide adds 8, and going on to none takes off 24.
    const bool across = this->TabPosition() == tpTop || this->TabPosition() == tpBottom;
    auto size = [across](TCustomImageList* L) { return L ? (across ? L->Width() : L->Height()) : 0; };
    const Integer delta = size(Value) - size(FOpt.Images);
    if (FOpt.Images) FOpt.Images->RemoveFreeNotification(this);
    FOpt.Images = Value;
    // The notice lets Notification clear the pointer when the list is freed before this control.
    if (Value) Value->FreeNotification(this);
    GrowReservedRoom(delta);
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::AdjustPageArea(TRect& R) {
    R = FPainter.PageAreaFrom(R, this->ClientWidth(), this->ClientHeight(), this->TabPosition(), false);
}

template <class B>
void TkxSkinTabsCore<B>::CorrectItemRect(TRect& R) {
    // Only real tabs are corrected; the button styles keep the native rectangle.
    if (this->Style() == tsTabs) CorrectTabRect(R, this->TabPosition(), this->MultiLine());
}

template <class B>
void TkxSkinTabsCore<B>::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case TCM_ADJUSTRECT:
        // The native control fills in the rectangle first; the page area is then worked out from
        // its answer and written back for the caller.
        B::WndProc(Message);
        if (auto* rc = reinterpret_cast<RECT*>(Message.LParam)) {
            TRect r = *rc;
            AdjustPageArea(r);
            *rc = r;
        }
        return;
    case TCM_GETITEMRECT:
        B::WndProc(Message);
        // A zero result means that the native control knows no such tab, so the rectangle is left
        // as it was.
        if (auto* rc = reinterpret_cast<RECT*>(Message.LParam); rc && Message.Result) {
            TRect r = *rc;
            CorrectItemRect(r);
            *rc = r;
        }
        return;
    case WM_SIZE:
        B::WndProc(Message);
        // A new width may let the row fit or overflow. FRules can switch this off in the designer.
        if (!this->MultiLine() && (FRules.ScrollsWhileDesigning || !this->ComponentState().Contains(csDesigning)))
            CheckScroll();
        return;
    default: B::WndProc(Message);
    }
}

template <class B>
void TkxSkinTabsCore<B>::WMHScroll(TMessage& Message) {
    this->template InheritedMessage<B>(Message);
    this->Repaint();
}

template <class B>
void TkxSkinTabsCore<B>::Change() {
    FScroller.Changed();
    B::Change();
    this->Invalidate();
}

template <class B>
void TkxSkinTabsCore<B>::PressAt(TMouseButton Button, Integer X, Integer Y, bool Down) {
    if (Button != mbLeft || this->ComponentState().Contains(csDesigning) || TabsHidden()) return;
    // Shifted tabs keep the hot tab the pointer found.
    if (!TabsShifted()) TestActive(X, Y);
    HotCloseButton(X, Y, Down);
}

template <class B>
void TkxSkinTabsCore<B>::HotCloseButton(Integer X, Integer Y, bool Down) {
    // The press goes to the tab that TestActive last found under the pointer; with no hot tab or
    // no close state nothing happens.
    const Integer hot = HotTab();
    TkxTabCloseState* st = FOpt.ShowCloseButtons && hot >= 0 ? TabCloseState(hot) : nullptr;
    if (!st || !st->Press(GetItemRect(hot), TabsShift(), TPoint{X, Y}, Down)) return;
    DrawTabs(this->Canvas());
    // Closing acts on release and must stay last: the page that holds st may be deleted in
    // DoClose.
    if (!Down) DoClose();
}

template <class B>
void TkxSkinTabsCore<B>::CloseRefused(TkxTabCloseState* St) {
    POINT pt{};
    GetCursorPos(&pt);
    // While the pointer is still over this window the state stays, as the next mouse move updates
    // it. If the pointer has left, for instance to a message box, the button would otherwise stay
    // lit.
    if (WindowFromPoint(pt) == this->WindowHandle()) return;
    if (St) St->Clear();
    DrawTabs(this->Canvas());
}

template <class B>
void TkxSkinTabsCore<B>::PaintWindow(HDC DC) {
    if (this->Width() <= 0 || this->Height() <= 0) return;
    // The canvas selects its own font, brush and pen into a DC that belongs to the caller, so the
    // DC's state is put back at the end.
    const int saved = SaveDC(DC);
    TCanvas c;
    c.SetHandle(DC);
    if (const TkxTabLook L = Look(); L.Drawable()) PaintSkinWindow(&c, L);
    else FPainter.PaintDefaultWindow(&c);
    FPainter.DrawTabs(&c);
    // The canvas must let go of the DC before it is restored and before the canvas itself is
    // destroyed.
    c.SetHandle(nullptr);
    RestoreDC(DC, saved);
}

template <class B>
void TkxSkinTabsCore<B>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    B::MouseDown(Button, Shift, X, Y);
    PressAt(Button, X, Y, true);
}

template <class B>
void TkxSkinTabsCore<B>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    B::MouseUp(Button, Shift, X, Y);
    PressAt(Button, X, Y, false);
}

template <class B>
void TkxSkinTabsCore<B>::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    B::MouseMove(Shift, X, Y);
    if (!this->ComponentState().Contains(csDesigning)) TestActive(X, Y);
}

// The member bodies live in this source file, so a further native base needs its own line here or
// it will not link.
template class TkxSkinTabsCore<TPageControl>;
template class TkxSkinTabsCore<TTabControl>;

} // namespace kx
