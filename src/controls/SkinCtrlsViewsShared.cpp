// What the header control and the list view's header share (the header
// record's copy, its images and a section's caption with its image), and
// the view core under the tree and list views.
#include "platform/rtl/Scope.h"
#include "controls/SkinCtrlsInternal.h"
#include "controls/SkinCtrlsShared.h"
#include "controls/SkinCtrlsViews.h"

namespace kx::skinctrls {

// Zero is turned down before GetObjectType is asked. Only a display or memory context passes; a
// metafile context or a bitmap handle gives false.
bool IsDeviceContext(WPARAM W) {
    if (W == 0) return false;
    const DWORD t = GetObjectType(reinterpret_cast<HGDIOBJ>(W));
    return t == OBJ_DC || t == OBJ_MEMDC;
}

// Bar is the view's own field, taken by reference. A different bar linked before first loses its
// handler and its notification, so it no longer calls into this view. The new one gets its handler
// last, so that enabling and hiding it here do not run the handler being attached.
void LinkViewScrollBar(TComponent* View, TkxSkinScrollBar*& Bar, TkxSkinScrollBar* Value, TNotifyEvent OnChange) {
    if (Bar != Value && Bar) {
        Bar->OnChange = nullptr;
        Bar->RemoveFreeNotification(View);
    }
    Bar = Value;
    if (!Bar) return;
    Bar->FreeNotification(View);
    Bar->SetEnabled(true);
    Bar->SetVisible(false);
    Bar->OnChange = std::move(OnChange);
}

Integer HeaderRecordIndex(const TkxSkinData* SD, const String& Name) {
    if (!SD || SD->Empty) return -1;
    Integer i = SD->GetControlIndex(Name);
    if (i < 0) i = SD->GetControlIndex("resizetoolbutton");
    return i;
}

// Starts from a blank look, so a failed lookup leaves Present false and nothing of the previous
// skin behind.
void TkxHeaderLook::Take(const TkxSkinData* SD, Integer Index) {
    *this = TkxHeaderLook{};
    auto* r = SkinRecordAs<TkxDataSkinButtonControl>(SD, Index);
    if (!r) return;
    Present = true;
    G = *r;
    Rules = *r;
    SkinRect = r->SkinRect;
    ActiveSkinRect = IsRectEmpty(r->ActiveSkinRect) ? r->SkinRect : r->ActiveSkinRect;
    // Falls back on the active rectangle settled just above, so a record with neither state drawn
    // uses SkinRect for all three.
    DownSkinRect = IsRectEmpty(r->DownSkinRect) ? ActiveSkinRect : r->DownSkinRect;
    Picture = SkinDataStoredPicture(SD, r->PictureIndex);
    static_cast<TkxFontLook&>(*this) = *r;
    ActiveFontColor = r->ActiveFontColor;
    DownFontColor = r->DownFontColor;
}

void TkxHeaderLook::Render(const TRect& R, TBitmap* B, Integer W, Integer H) const {
    if (!Picture || W <= 0 || H <= 0 || IsRectEmpty(R)) return;
    if (NinePart()) {
        CreateSkinImage(G, G.Place(R, W, H), B, Picture, R, W, H, true, Rules);
        return;
    }
    // The end widths come from the record: with R 40 wide, LTPoint.X 6 and RTPoint.X 34, they are
    // 6 and 40 - 34 = 6 pixels. The height is R's own, not H.
    CreateHSkinImage(G.LTPoint.X, RectWidth(R) - G.RTPoint.X, B, Picture, R, W, RectHeight(R), Rules.StretchEffect);
}

TRect TkxHeaderLook::Content(Integer W, Integer H) const {
    if (!Present) return Rect(2, 2, W - 2, H - 2);
    const TRect& cl = G.ClRect;
    // Right and bottom margins keep their size as the section grows: with SkinRect 50 wide and
    // ClRect.Right 45, W = 120 gives 120 - (50 - 45) = 115.
    return Rect(cl.Left, cl.Top, W - (RectWidth(SkinRect) - cl.Right), H - (RectHeight(SkinRect) - cl.Bottom));
}

// Image and caption are placed as one group. In an R of 100 pixels with a 16 pixel image, the text
// has 100 - 26 = 74 pixels; a 40 pixel text makes a group of 66, so centring puts the image 17
// pixels in and the text at 43.
void DrawSectionContent(TCanvas* C, const TRect& R, const String& Caption, TAlignment Alignment,
                        TCustomImageList* Images, Integer ImageIndex, Integer FontHeight, Integer RightGap) {
    constexpr Integer kGap = 10;
    const bool image = Images && ImageIndex >= 0 && ImageIndex < Images->Count();
    const Integer imageW = image ? Images->Width() : 0;
    String text = Caption;
    const Integer room = RectWidth(R) - (image ? imageW + kGap : 0);
    CorrectTextbyWidth(C, text, room);
    const bool shortened = text != Caption;
    const Integer tw = C->TextWidth(text);
    const Integer groupW = tw + (image ? imageW + kGap : 0);
    Integer x = R.Left;
    // A shortened caption has used up its room, so it stays at the left whatever the alignment.
    if (!shortened) {
        if (Alignment == taRightJustify) x = R.Right - groupW - (image ? 0 : RightGap);
        else if (Alignment == taCenter) x = R.Left + (RectWidth(R) - groupW) / 2;
    }
    if (image) {
        Images->Draw(C, x, R.Top + (RectHeight(R) - Images->Height()) / 2, ImageIndex);
        x += imageW + kGap;
    }
    const Integer y = CentredTextY(R, C->TextHeight(text), FontHeight);
    C->Brush()->SetStyle(bsClear);
    C->TextRect(R, x, y, text);
}

} // namespace kx::skinctrls

namespace kx {

template <class V>
const TMessageMap& TkxSkinViewCore<V>::ClassMessageMap() {
    using TSelf = TkxSkinViewCore;
    // Built once for each V and chained to V's own map.
    static const TMessageMap map(BaseMessageMapOf<V>(), {
                                                           {WM_NCCALCSIZE, &MessageThunk<&TSelf::WMNCCalcSize>},
                                                           {WM_NCPAINT, &MessageThunk<&TSelf::WMNCPaint>},
                                                           {WM_NCHITTEST, &MessageThunk<&TSelf::WMNCHitTest>},
                                                           {CM_VISIBLECHANGED, &MessageThunk<&TSelf::CMVisibleChanged>},
                                                           {CM_SENCPAINT, &MessageThunk<&TSelf::CMSENCPaint>},
                                                       });
    return map;
}

template <class V>
void TkxSkinViewCore<V>::CMVisibleChanged(TMessage& Message) {
    this->template InheritedMessage<TkxSkinViewCore>(Message);
    for (TkxSkinScrollBar* bar : {FVScrollBar, FHScrollBar})
        if (bar) bar->SetVisible(this->Visible());
    UpDateScrollBars();
}

template <class V>
void TkxSkinViewCore<V>::CMSENCPaint(TMessage& Message) {
    Message.Result = skinctrls::IsDeviceContext(Message.WParam) ? KX_PAINTREQUEST_REPLY : 0;
}

// Changed is only ever raised here, so one flag can gather the changes of both bars before it goes
// to endScrollBarsUpdate.
template <class V>
void TkxSkinViewCore<V>::showScrollBar(TkxSkinScrollBar* Bar, bool Visible, bool& Changed) {
    if (Bar->Visible() == Visible) return;
    TScopedValue guard(FInCheckScrollBars, true);
    Bar->SetVisible(Visible);
    Changed = true;
}

template <class V>
void TkxSkinViewCore<V>::endScrollBarsUpdate(bool Changed) {
    if (FVScrollBar && FHScrollBar) {
        if (!FVScrollBar->Visible() && FHScrollBar->Both()) FHScrollBar->SetBoth(false);
        else if (FVScrollBar->Visible() && !FHScrollBar->Both()) FHScrollBar->SetBoth(true);
    }
    // Only an aligned view takes part in its parent's layout. FInCheckScrollBars is set while the
    // parent lays out its controls again.
    if (Changed && this->Align() != alNone && this->Parent()) {
        TScopedValue guard(FInCheckScrollBars, true);
        this->Parent()->Realign();
    }
}

// The member bodies live in this source file, so a view over another base class needs its own
// instantiation here.
template class TkxSkinViewCore<TCustomTreeView>;
template class TkxSkinViewCore<TCustomListView>;

} // namespace kx
