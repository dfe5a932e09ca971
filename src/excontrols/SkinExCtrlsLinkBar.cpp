// The link bar: items, the column layout, scrolling, the hot item with the
// hand cursor, the held selection and painting.
#include "excontrols/SkinExCtrlsLinkBar.h"

#include <algorithm>

#include "bitmap/kxeffbmp.h"
#include "controls/SkinCtrlsShared.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/controls/ControlMessages.h"

namespace kx {

namespace {
// Turns mouse positions over a vertical stack of links and headers into a hot item, a held
// selection and click events, and paints the result with or without a skin. CalcItemRects gives
// each item its rectangle; linkAtPos turns a point back into an index, which the mouse handlers
// pass to SetItemActive for the hot mark and to SetItemIndex for the click. The two item painters
// choose font and colours and share drawLink for links. FItemIndex has two meanings: with
// FHoldSelectedItem set it is the selection that stays marked, otherwise it follows the hot item.
constexpr TColor kGlowColor = TColor(0xFFFF00);
} // namespace

// The default glow colour is written three times: here, in the item's field initialiser and as
// kGlowColor. They have to change together.
KX_PUBLISHED(TkxSkinLinkBarItem,
             Prop("Header", &TkxSkinLinkBarItem::Header, &TkxSkinLinkBarItem::SetHeader).Default(false),
             Prop("Enabled", &TkxSkinLinkBarItem::Enabled, &TkxSkinLinkBarItem::SetEnabled).Default(true),
             Prop("Caption", &TkxSkinLinkBarItem::Caption, &TkxSkinLinkBarItem::SetCaption),
             Prop("ImageIndex", &TkxSkinLinkBarItem::ImageIndex, &TkxSkinLinkBarItem::SetImageIndex).Default(-1),
             Prop("ActiveImageIndex", &TkxSkinLinkBarItem::ActiveImageIndex,
                  &TkxSkinLinkBarItem::SetActiveImageIndex)
                 .Default(-1),
             Prop("UseCustomGlowColor", &TkxSkinLinkBarItem::UseCustomGlowColor,
                  &TkxSkinLinkBarItem::SetUseCustomGlowColor)
                 .Default(false),
             Prop("CustomGlowColor", &TkxSkinLinkBarItem::CustomGlowColor, &TkxSkinLinkBarItem::SetCustomGlowColor)
                 .Default(TColor(0xFFFF00)),
             Event("OnClick", &TkxSkinLinkBarItem::OnClick));

// ItemIndex comes before Items: a form file gives it before the items exist.
KX_PUBLISHED(TkxSkinLinkBar,
             Prop("ItemIndex", &TkxSkinLinkBar::ItemIndex, &TkxSkinLinkBar::SetItemIndex).Default(-1),
             Prop("Items", &TkxSkinLinkBar::Items, &TkxSkinLinkBar::SetItems),
             Prop("Images", &TkxSkinLinkBar::Images, &TkxSkinLinkBar::SetImages),
             Prop("ShowItemTitles", &TkxSkinLinkBar::ShowItemTitles, &TkxSkinLinkBar::SetShowItemTitles)
                 .Default(true),
             Prop("ItemHeight", &TkxSkinLinkBar::ItemHeight, &TkxSkinLinkBar::SetItemHeight).Default(30),
             Prop("HeaderHeight", &TkxSkinLinkBar::HeaderHeight, &TkxSkinLinkBar::SetHeaderHeight).Default(20),
             Prop("ShowLines", &TkxSkinLinkBar::ShowLines, &TkxSkinLinkBar::SetShowLines).Default(false),
             Prop("HeaderLeftAlignment", &TkxSkinLinkBar::HeaderLeftAlignment,
                  &TkxSkinLinkBar::SetHeaderLeftAlignment)
                 .Default(false),
             Prop("HeaderSkinDataName", &TkxSkinLinkBar::HeaderSkinDataName, &TkxSkinLinkBar::SetHeaderSkinDataName),
             Prop("HeaderBold", &TkxSkinLinkBar::HeaderBold, &TkxSkinLinkBar::SetHeaderBold).Default(true),
             Prop("GlowEffect", &TkxSkinLinkBar::GlowEffect, &TkxSkinLinkBar::SetGlowEffect).Default(false),
             Prop("GlowSize", &TkxSkinLinkBar::GlowSize, &TkxSkinLinkBar::SetGlowSize).Default(10),
             Prop("ShowTextUnderLine", &TkxSkinLinkBar::ShowTextUnderLine, &TkxSkinLinkBar::SetShowTextUnderLine)
                 .Default(true),
             Prop("ShowBlurMarker", &TkxSkinLinkBar::ShowBlurMarker, &TkxSkinLinkBar::SetShowBlurMarker)
                 .Default(false),
             Prop("Spacing", &TkxSkinLinkBar::Spacing, &TkxSkinLinkBar::SetSpacing).Default(5),
             Prop("HoldSelectedItem", &TkxSkinLinkBar::HoldSelectedItem, &TkxSkinLinkBar::SetHoldSelectedItem)
                 .Default(false),
             Event("OnItemClick", &TkxSkinLinkBar::OnItemClick));

KX_REGISTER_CLASSES(TkxSkinLinkBar)

// ---- items ----

void TkxSkinLinkBarItem::Assign(TPersistent* Source) {
    // Only the fields this class adds are copied here, and only if AssignShared hands back a link
    // bar item. The OnClick handler is not among them.
    if (auto* other = AssignShared<TkxSkinLinkBarItem>(Source)) {
        FActiveImageIndex = other->FActiveImageIndex;
        FUseCustomGlowColor = other->FUseCustomGlowColor;
        FCustomGlowColor = other->FCustomGlowColor;
        Changed(false);
    }
}


// ---- the bar ----

KX_BEGIN_MESSAGE_MAP(TkxSkinLinkBar)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

TkxSkinLinkBar::TkxSkinLinkBar(TComponent* AOwner)
    : TkxSkinItemList(
          AOwner, [](TkxSkinItemList* L) -> std::unique_ptr<TkxSkinItemListItems> {
              // Items() casts the collection to TkxSkinLinkBarItems without a check, so the
              // factory must create exactly that type.
              return std::make_unique<TkxSkinLinkBarItems>(L);
          },
          saVertical, 150, 150) {
    // Has to agree with the default published for HeaderBold.
    FHeaderBold = true;
}

void TkxSkinLinkBar::SetSpacing(Integer Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    RePaintItems();
}

// With holding off, FItemIndex stands for the hot item, so an index left from the held selection
// would keep the blur marker under a link the mouse is not on.
void TkxSkinLinkBar::SetHoldSelectedItem(bool Value) {
    FHoldSelectedItem = Value;
    if (!Value) FItemIndex = -1;
}

Integer TkxSkinLinkBar::linkAtPos(Integer X, Integer Y) const {
    const Integer i = ItemAtPos(X, Y);
    // The test for -1 comes first, so Item is not asked for an index that does not exist. A header
    // counts as no link.
    return i != -1 && !Item(i)->Header() ? i : -1;
}

// ---- layout and scrolling ----

void TkxSkinLinkBar::CalcItemRects() {
    beginLayout();
    // A glowing link leaves room for its glow at the left.
    const Integer indent = FGlowEffect ? std::max(0, FGlowSize - 5) : 0;
    const Integer w = RectWidth(FItemsRect);
    Integer y = FItemsRect.Top;
    for (Integer i = 0; i < Count(); ++i) {
        TkxSkinLinkBarItem* it = Item(i);
        const Integer h = it->Header() ? FHeaderHeight : FItemHeight;
        const Integer left = FItemsRect.Left + (it->Header() ? 0 : indent);
        // The scroll offset is taken off the placed rectangle only; y itself stays unscrolled, so
        // FMax does not change as the bar scrolls.
        placeItem(*it, Rect(left, y - FScrollOffset, left + w, y + h - FScrollOffset));
        y += h;
    }
    // The unscrolled bottom of the last item: 80 in the example above, or just the area's top when
    // there are no items.
    FMax = y;
}

// ---- hot item and selection ----

void TkxSkinLinkBar::SetItemActive(Integer Index) {
    // A held selection must survive the mouse moving over other links, so the hot item is written
    // to FItemIndex only when nothing is held. An Index of -1 clears the Active flag on every
    // item.
    if (!FHoldSelectedItem) FItemIndex = Index;
    const bool mark = FHoldSelectedItem || FItemIndex != -1;
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = mark && i == Index;
    RePaintItems();
}

void TkxSkinLinkBar::SetItemIndex(Integer Value) {
    // At design time no link is kept as selected unless the bar holds its selection.
    if (Designing() && !FHoldSelectedItem) {
        FItemIndex = -1;
        return;
    }
    FItemIndex = Value;
    if (Value < 0) {
        FItemIndex = -1;
        RePaintItems();
        return;
    }
    // Past the items (also from a form file, before they are read) or at
    // design time the index is only kept.
    if (Value >= Count() || Designing()) return;
    // The value is not compared with the old one, so choosing the same link again repeats the
    // scroll and both events. Code that sets the index therefore acts like a click.
    for (Integer i = 0; i < Count(); ++i) Item(i)->Active = i == Value;
    RePaintItems();
    ScrollToItem(Value);
    TkxSkinLinkBarItem* it = Item(Value);
    if (it->OnClick) it->OnClick(this);
    if (OnItemClick) OnItemClick(this);
}

void TkxSkinLinkBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseDown(Button, Shift, X, Y);
    const Integer i = linkAtPos(X, Y);
    if (i == -1 || Button != mbLeft) return;
    SetItemActive(i);
    // A holding bar selects and fires its events on the press; MouseUp leaves them out in that
    // mode, so one click does not fire twice.
    if (FHoldSelectedItem) SetItemIndex(i);
    FMouseDown = true;
    FMouseActive = i;
}

void TkxSkinLinkBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FMouseDown = false;
    const Integer i = linkAtPos(X, Y);
    // Without holding, the events wait for the release and go to the link under the pointer at
    // that moment.
    if (i != -1 && Button == mbLeft && !FHoldSelectedItem) SetItemIndex(i);
}

void TkxSkinLinkBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinCustomControl::MouseMove(Shift, X, Y);
    const Integer i = linkAtPos(X, Y);
    // FMouseActive remembers the link last made hot, so moves inside the same link cause no
    // repaint. Only entering another link, or leaving the links for a header or empty space,
    // changes the mark and the cursor.
    if (i != -1 && i != FMouseActive) {
        SetItemActive(i);
        FMouseActive = i;
        SetCursor(crHandPoint);
    } else if (i == -1 && FMouseActive != -1) {
        SetItemActive(-1);
        SetCursor(crDefault);
        FMouseActive = -1;
    }
}

void TkxSkinLinkBar::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinLinkBar>(Message);
    SetItemActive(-1);
    // Forgetting the link makes a return to the same one count as entering it, which brings back
    // the mark and the hand.
    FMouseActive = -1;
    SetCursor(crDefault);
}

// ---- skin ----

void TkxSkinLinkBar::GetSkinData() {
    TkxSkinCustomControl::GetSkinData();
    // The label record of the skin comes first, then the skin's button colours. With neither, both
    // fields keep the values they had.
    if (auto* label = FSD.Record<TkxDataSkinStdLabelControl>("stdlabel")) {
        FSkinFontColor = label->FontColor;
        FSkinActiveFontColor = label->ActiveFontColor;
    } else if (SkinData() && !SkinData()->Empty) {
        FSkinFontColor = skinctrls::SkinBtnText(SkinData());
        FSkinActiveFontColor = skinctrls::SkinBtnHighlight(SkinData());
    }
}

// ---- painting ----

bool TkxSkinLinkBar::marked(Integer Index) const {
    // A held link stays marked while another one is hot, so two links can be marked at once.
    return Item(Index)->Active || (FHoldSelectedItem && Index == FItemIndex);
}

bool TkxSkinLinkBar::glows(Integer Index) const {
    // The held link gets its halo whatever FGlowEffect says; a link that is merely hot needs the
    // effect switched on.
    return (FGlowEffect && Item(Index)->Active) || (FHoldSelectedItem && Index == FItemIndex);
}

void TkxSkinLinkBar::CreateControlSkinImage(TBitmap* B) {
    TkxSkinItemList::CreateControlSkinImage(B);
    // FItemIndex may lie past the items, since SetItemIndex stores such a value, so it is checked
    // before Item is called.
    if (!FShowBlurMarker || FItemIndex < 0 || FItemIndex >= Count()) return;
    TkxClipScope clip(B->Canvas(), FItemsRect);
    const TRect& r = Item(FItemIndex)->ItemRect;
    // A strip ten pixels high along the item's bottom, inset five at each side: an item at (0, 20,
    // 150, 50) gets (5, 40, 145, 50). The clip keeps it inside the items area when the item is
    // partly scrolled out.
    DrawBlurMarker(B->Canvas(), Rect(r.Left + 5, r.Bottom - 10, r.Right - 5, r.Bottom),
                   skinctrls::SkinHighlight(SkinData()));
}

void TkxSkinLinkBar::drawLink(TCanvas* C, Integer Index, TRect R, TColor GlowColor, bool ExpandTabs) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    const bool mark = marked(Index), glow = glows(Index);
    TFontStyles style = C->Font()->Style();
    // The underline is set or removed each time, so the style the canvas arrived with does not
    // decide it.
    if (mark && FShowTextUnderLine) style.Include(fsUnderline);
    else style.Exclude(fsUnderline);
    C->Font()->SetStyle(style);
    // A marked link without an active image, index -1, falls back to its normal one. An index
    // outside the image list draws the caption alone, further down.
    const Integer image = mark && it.ActiveImageIndex() != -1 ? it.ActiveImageIndex() : it.ImageIndex();
    const TColor glowColor = it.UseCustomGlowColor() ? it.CustomGlowColor() : GlowColor;
    C->Brush()->SetStyle(bsClear);
    if (FImages && image >= 0 && image < FImages->Count()) {
        if (glow)
            DrawImageAndTextGlow2(C, R, 0, FSpacing, blGlyphLeft, it.Caption(), image, FImages, false, it.Enabled(),
                                  false, 0, glowColor, FGlowSize);
        else
            DrawImageAndText2(C, R, 0, FSpacing, blGlyphLeft, it.Caption(), image, FImages, false, it.Enabled(),
                              false, 0);
        return;
    }
    drawWrappedCaption(C, it.Caption(), R, ExpandTabs, [&](const TRect& Block) {
        if (glow) DrawEffectText2(C, Block, it.Caption(), DT_WORDBREAK | DT_EXPANDTABS, 0, glowColor, FGlowSize);
    });
}

void TkxSkinLinkBar::DefaultDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    // Starts each item from the default font, which drops the bold, underline and colour left by
    // the item drawn before.
    Cnvs->Font()->Assign(DefaultFont());
    // Drawing a caption leaves the brush clear, so it is made solid again for the background fill.
    Cnvs->Brush()->SetStyle(bsSolid);
    TRect tr = Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (it.Header()) {
        Cnvs->Brush()->SetColor(clBtnShadow);
        Cnvs->FillRect(R);
        Cnvs->Font()->SetColor(clBtnHighlight);
        if (FHeaderBold) {
            TFontStyles bold = Cnvs->Font()->Style();
            bold.Include(fsBold);
            Cnvs->Font()->SetStyle(bold);
        }
        Cnvs->Brush()->SetStyle(bsClear);
        KXDrawSkinText(Cnvs, it.Caption(), tr,
                       DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (FHeaderLeftAlignment ? DT_LEFT : DT_CENTER));
        return;
    }
    Cnvs->Brush()->SetColor(clWindow);
    Cnvs->FillRect(R);
    const bool mark = marked(Index);
    // Disabled wins over marked. With the glow effect on, the halo shows the mark and the text
    // keeps its normal colour.
    Cnvs->Font()->SetColor(!it.Enabled() ? clGray : mark && !FGlowEffect ? clHighlight : clWindowText);
    drawLink(Cnvs, Index, tr, kGlowColor, false);
    if (FShowLines) drawItemLine(Cnvs, R, clBtnFace);
}

void TkxSkinLinkBar::SkinDrawItem(TCanvas* Cnvs, Integer Index) {
    const TkxSkinLinkBarItem& it = *Item(Index);
    if (it.Header()) {
        SkinDrawHeaderItem(Cnvs, Index);
        return;
    }
    auto* rec = FSD.Record<TkxDataSkinListBox>("listbox");
    // Without the list box record of the skin a link is not drawn at all.
    if (!rec) return;
    const bool ownText = SkinDataName() == "listbox" || SkinDataName() == "memo";
    TColor text = skinItemTextColor(it, *rec, ownText, FSkinFontColor);
    // Replaces the colour just chosen only for an enabled, marked link, and only when no glow
    // effect shows the mark. It has to come before the font is set up with that colour.
    if (it.Enabled() && marked(Index) && !FGlowEffect)
        text = ownText ? skinctrls::SkinHighlight(SkinData()) : FSkinActiveFontColor;
    const TRect& R = it.ItemRect;
    TkxClipScope clip(Cnvs, R);
    setSkinItemFont(Cnvs->Font(), *rec, text);
    // The skin's active colour serves as the glow here, unless the item brings a custom one.
    drawLink(Cnvs, Index, Rect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2), FSkinActiveFontColor, true);
    if (FShowLines) drawItemLine(Cnvs, R, skinctrls::SkinBtnShadow(SkinData()));
}

} // namespace kx
