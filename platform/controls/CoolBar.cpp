/*
 * Lays bands out in rows, paints their captions and grips, and lets the mouse drag them. A band
 * setter stores its value and calls Changed, which reaches UpdateBands through the collection's
 * Update; several bar setters call UpdateBands directly. UpdateBands writes the result into FRect
 * of the bands, and painting, hit testing and dragging read that rectangle instead of computing
 * their own. GetCaptionSize is the measure shared by layout, painting and the drag limit, so a
 * change to it affects them together. A drag runs from MouseDown through MouseMove to MouseUp,
 * with its state in FDragBand, FDragStart and FDragPrevWidth.
 */
#include "platform/controls/CoolBar.h"

#include <algorithm>
#include <vector>

#include "platform/classes/Properties.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Scope.h"

namespace kx {

// A constant, not a query of the loaded library; it makes GetCaptionSize reserve 9 pixels for the
// grip instead of 12.
Integer GetComCtlVersion() { return ComCtlVersionIE6; }

// ---- bands ----

TCoolBand::TCoolBand(TCollection* Collection) : TCollectionItem(Collection) {
    // A new band opens a row of its own only when it is the first.
    if (Index() > 0) FBreak = false;
    // The collection heard of the band before it was one: lay out now.
    Changed(true);
}

// Takes back the notification that SetControl asked for. A bar that is itself being destroyed is
// left alone.
TCoolBand::~TCoolBand() {
    if (FControl) {
        if (TCoolBar* bar = CoolBar(); bar && !bar->ComponentState().Contains(csDestroying))
            FControl->RemoveFreeNotification(bar);
    }
}

// Null when the band belongs to some other kind of collection, so callers test the result.
TCoolBar* TCoolBand::CoolBar() const {
    auto* bands = dynamic_cast<TCoolBands*>(Collection());
    return bands ? bands->CoolBar() : nullptr;
}

// Copies the fields directly rather than through the setters, which would lay out the bar once per
// field. FRect is left out because the layout computes it.
void TCoolBand::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TCoolBand*>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    FText = other->FText;
    FImageIndex = other->FImageIndex;
    FWidth = other->FWidth;
    FMinWidth = other->FMinWidth;
    FMinHeight = other->FMinHeight;
    FBreak = other->FBreak;
    FFixedSize = other->FFixedSize;
    FVisible = other->FVisible;
    FHorizontalOnly = other->FHorizontalOnly;
    // Goes through the setter because a control can't stand in two bands: when both bands are on
    // one bar, Source loses its control to this band.
    SetControl(other->FControl);
    // SetControl returns early if the control is unchanged, so the copied fields need this call to
    // reach the layout.
    Changed(false);
}

void TCoolBand::SetControl(TWinControl* Value) {
    if (Value == FControl) return;
    TCoolBar* bar = CoolBar();
    if (Value && bar) {
        // A control stands in one band only.
        if (TCoolBand* other = bar->Bands()->FindBand(Value); other && other != this) other->FControl = nullptr;
        if (Value->Parent() != bar) Value->SetParent(bar);
        Value->FreeNotification(bar);
    }
    // Null is accepted and leaves a band with no control, which still gets a place in its row.
    FControl = Value;
    Changed(true);
}

void TCoolBand::SetText(const String& Value) {
    if (Value == FText) return;
    FText = Value;
    Changed(true);
}

void TCoolBand::SetImageIndex(Integer Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    Changed(true);
}

// 0 or less means no fixed width: UpdateBands then takes the extent from the control and the
// caption room.
void TCoolBand::SetWidth(Integer Value) {
    if (Value == FWidth) return;
    FWidth = Value;
    Changed(true);
}

void TCoolBand::SetMinWidth(Integer Value) {
    if (Value == FMinWidth) return;
    FMinWidth = std::max<Integer>(Value, 0);
    Changed(true);
}

void TCoolBand::SetMinHeight(Integer Value) {
    if (Value == FMinHeight) return;
    FMinHeight = std::max<Integer>(Value, 0);
    Changed(true);
}

void TCoolBand::SetBreak(bool Value) {
    if (Value == FBreak) return;
    FBreak = Value;
    Changed(true);
}

void TCoolBand::SetFixedSize(bool Value) {
    if (Value == FFixedSize) return;
    FFixedSize = Value;
    Changed(true);
}

void TCoolBand::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    // The control is a child window of the bar, so leaving its band out of the layout would not
    // hide it.
    if (FControl) FControl->SetVisible(Value);
    Changed(true);
}

String TCoolBand::GetDisplayName() const {
    if (!FText.empty()) return FText;
    if (FControl && !FControl->Name().empty()) return FControl->Name();
    return TCollectionItem::GetDisplayName();
}

// The defaults repeat the values the fields start with in the header, such as -1 for ImageIndex
// and 25 for MinHeight; change them together.
KX_PUBLISHED(TCoolBand, Prop("Control", &TCoolBand::Control, &TCoolBand::SetControl),
             Prop("Text", &TCoolBand::Text, &TCoolBand::SetText),
             Prop("ImageIndex", &TCoolBand::ImageIndex, &TCoolBand::SetImageIndex).Default(-1),
             Prop("Width", &TCoolBand::Width, &TCoolBand::SetWidth),
             Prop("MinWidth", &TCoolBand::MinWidth, &TCoolBand::SetMinWidth).Default(0),
             Prop("MinHeight", &TCoolBand::MinHeight, &TCoolBand::SetMinHeight).Default(25),
             Prop("Break", &TCoolBand::Break, &TCoolBand::SetBreak).Default(true),
             Prop("FixedSize", &TCoolBand::FixedSize, &TCoolBand::SetFixedSize).Default(false),
             Prop("Visible", &TCoolBand::Visible, &TCoolBand::SetVisible).Default(true));

TCoolBands::TCoolBands(TCoolBar* CoolBar) : TCollectionOf<TCoolBand>(CoolBar), FCoolBar(CoolBar) {}

// Null is turned away first, since otherwise it would match the first band that has no control.
TCoolBand* TCoolBands::FindBand(const TControl* Control) const {
    if (!Control) return nullptr;
    for (Integer i = 0; i < Count(); ++i)
        if (Items(i)->Control() == Control) return Items(i);
    return nullptr;
}

// The changed item is ignored: a new size or break in one band can shift the others, so the whole
// bar is laid out again.
void TCoolBands::Update(TCollectionItem*) { FCoolBar->UpdateBands(); }

// ---- the bar ----

KX_PUBLISHED(TCoolBar, Prop("Align", &TCoolBar::Align, &TCoolBar::SetAlign).Default(alTop),
             Prop("Bands", &TCoolBar::Bands, &TCoolBar::SetBands),
             Prop("Images", &TCoolBar::Images, &TCoolBar::SetImages),
             Prop("ShowText", &TCoolBar::ShowText, &TCoolBar::SetShowText).Default(true),
             Prop("Vertical", &TCoolBar::Vertical, &TCoolBar::SetVertical).Default(false),
             Prop("FixedOrder", &TCoolBar::FixedOrder, &TCoolBar::SetFixedOrder).Default(false),
             Prop("FixedSize", &TCoolBar::FixedSize, &TCoolBar::SetFixedSize).Default(false),
             Prop("BandBorderStyle", &TCoolBar::BandBorderStyle, &TCoolBar::SetBandBorderStyle).Default(cbbsSingle),
             Event("OnChange", &TCoolBar::OnChange));
KX_REGISTER_CLASSES(TCoolBar)

KX_BEGIN_MESSAGE_MAP(TCoolBar)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(CM_CONTROLLISTCHANGE, CMControlListChange)
KX_END_MESSAGE_MAP

namespace {
// Counted on both sides of a band, so the layout adds 4 pixels along the row and 4 across it.
constexpr Integer kBandBorder = 2;
} // namespace

// FBands is made before the body runs, so a layout set off by SetAlign or SetBounds already finds
// the collection.
TCoolBar::TCoolBar(TComponent* AOwner) : TWinControl(AOwner), FBands(std::make_unique<TCoolBands>(this)) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    SetColor(clBtnFace);
    SetAlign(alTop);
    SetBounds(Left(), Top(), 150, 75);
}

TCoolBar::~TCoolBar() {
    // Marks the bar first, so that UpdateBands returns at once and the band destructors leave
    // their controls alone while Clear deletes the bands.
    Destroying();
    FBands->Clear();
}

void TCoolBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Keeps the bar's own erasing and painting from drawing over the controls in the bands.
    Params.Style |= WS_CLIPCHILDREN;
}

void TCoolBar::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    // The bar doesn't own the list; this notification lets Notification drop the pointer when the
    // list is destroyed.
    if (FImages) FImages->FreeNotification(this);
    UpdateBands();
}

void TCoolBar::SetShowText(bool Value) {
    if (Value == FShowText) return;
    FShowText = Value;
    UpdateBands();
}

void TCoolBar::SetVertical(bool Value) {
    if (Value == FVertical) return;
    FVertical = Value;
    UpdateBands();
}

void TCoolBar::SetFixedSize(bool Value) {
    if (Value == FFixedSize) return;
    FFixedSize = Value;
    UpdateBands();
}

void TCoolBar::SetBandBorderStyle(TCoolBandBorderStyle Value) {
    if (Value == FBandBorderStyle) return;
    FBandBorderStyle = Value;
    // A repaint is enough, as kBandBorder is reserved in the layout whether or not an edge is
    // drawn.
    Invalidate();
}

void TCoolBar::SetAutoSize(bool Value) {
    TWinControl::SetAutoSize(Value);
    UpdateBands();
}

void TCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // Uses the setter so that the room kept for images is measured again.
    if (AComponent == FImages) SetImages(nullptr);
    if (!FBands) return;
    for (Integer i = 0; i < FBands->Count(); ++i)
        if (FBands->Items(i)->FControl == AComponent) FBands->Items(i)->FControl = nullptr;
}

// A control put into the bar gets a band of its own; one taken out leaves
// its band.
void TCoolBar::CMControlListChange(TMessage& Message) {
    InheritedMessage<TCoolBar>(Message);
    auto* control = reinterpret_cast<TControl*>(Message.WParam);
    if (!control || ComponentState().Contains(csDestroying)) return;
    if (Message.LParam != 0) {
        auto* windowed = dynamic_cast<TWinControl*>(control);
        // Controls without a window get no band, nor do those that already have one. While loading
        // none is made either, because the bands are stored with the form.
        if (!windowed || ComponentState().Contains(csLoading) || FBands->FindBand(control)) return;
        FBands->Add()->SetControl(windowed);
    } else if (TCoolBand* band = FBands->FindBand(control)) {
        control->RemoveFreeNotification(this);
        // Cleared before the delete so that the band's destructor doesn't touch the control again.
        band->FControl = nullptr;
        delete band;
    }
}

// Null gives false, so MouseDown can pass on what BandAtGrip returned. With FixedOrder the band
// with ID 0 stays put, while others can still be sized along their row.
bool TCoolBar::BandMovable(TCoolBand* Band) const {
    return Band && !FFixedSize && !Band->FixedSize() && (!FFixedOrder || Band->ID() > 0);
}

Integer TCoolBar::GetCaptionFontHeight() {
    if (!HandleAllocated()) return 0;
    HDC dc = GetDC(WindowHandle());
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    TEXTMETRIC tm{};
    const bool ok = GetTextMetrics(dc, &tm);
    // The old font goes back before the release, because a font still selected into a device
    // context can't be deleted.
    SelectObject(dc, old);
    ReleaseDC(WindowHandle(), dc);
    return ok ? static_cast<Integer>(tm.tmHeight) : 0;
}

// Adds up text, image, padding and grip along the row. With 40 pixels of text, a 16 pixel image
// and a movable band that is 40 + 2 + 16 + 4 + 9 = 71. A band hidden at run time needs 0.
Integer TCoolBar::GetCaptionSize(TCoolBand* Band) {
    if (!Band) return 0;
    const bool designing = ComponentState().Contains(csDesigning);
    if (!Band->Visible() && !designing) return 0;
    // At design time a band with neither control nor text is measured by its display name, so that
    // it has some extent to be seen and picked by.
    const bool designText = designing && !Band->Control() && Band->Text().empty();
    const String text = designText ? Band->DisplayName() : Band->Text();
    Integer size = 0;
    bool adjusted = false;
    if ((FShowText || designText) && !text.empty()) {
        if (FVertical) {
            size = GetCaptionFontHeight();
        } else {
            // A bitmap's canvas can measure text before the bar has a window; the vertical case
            // needs the window and gets 0 without one.
            TBitmap measure;
            measure.SetSize(1, 1);
            measure.Canvas()->Font()->Assign(Font());
            size = measure.Canvas()->TextWidth(text);
        }
        adjusted = true;
    }
    if (Band->ImageIndex() >= 0) {
        if (adjusted) size += 2;
        if (FImages) {
            adjusted = true;
            size += FVertical ? FImages->Height() : FImages->Width();
        } else if (!adjusted) {
            size += 4;
        }
    }
    if (adjusted) size += 4;
    if ((!FFixedOrder || Band->ID() > 0) && !Band->FixedSize())
        size += GetComCtlVersion() >= ComCtlVersionIE4 ? 9 : 12;
    return size;
}

// Replaces the usual alignment of child controls: their places come from the bands, so a request
// to align becomes a layout.
void TCoolBar::AlignControls(TControl*, TRect&) { UpdateBands(); }

// Rows along the bar (columns when Vertical): a band is as long as its
// Width (its control's length and caption room when 0, at least its
// minimum), the last of a row takes the rest; a row is as thick as its
// thickest band.
void TCoolBar::UpdateBands() {
    // Moving controls or resizing the bar further down can lead back here through AlignControls;
    // FInLayout stops that recursion.
    if (FInLayout || !FBands || ComponentState().Contains(csDestroying)) return;
    FInLayout = true;
    // Resets the flag on an exception too; if it stayed set, no later layout would run.
    TScopeExit done([this] { FInLayout = false; });
    const bool v = FVertical;
    auto along = [v](const TControl* c) { return v ? c->Height() : c->Width(); };
    auto across = [v](const TControl* c) { return v ? c->Width() : c->Height(); };
    // Takes positions along and across the row and swaps them for a vertical bar: (0, 29, 100, 58)
    // becomes Left 29, Top 0, Right 58, Bottom 100.
    auto rect = [v](Integer a0, Integer c0, Integer a1, Integer c1) {
        return v ? TRect{c0, a0, c1, a1} : TRect{a0, c0, a1, c1};
    };
    const Integer length = v ? ClientHeight() : ClientWidth();
    std::vector<std::vector<TCoolBand*>> rows;
    for (Integer i = 0; i < FBands->Count(); ++i) {
        // An item still being made is no band yet.
        auto* b = dynamic_cast<TCoolBand*>(FBands->TCollection::Items(i));
        if (!b) continue;
        // Cleared before the visibility test, so a hidden band ends with an empty rectangle, which
        // painting, hit testing and dragging take as not shown.
        b->FRect = {};
        if (!b->Visible() && !ComponentState().Contains(csDesigning)) continue;
        // The first visible band opens a row even without Break. If a band with Break is hidden,
        // the next one without it joins the row above.
        if (rows.empty() || b->Break()) rows.emplace_back();
        rows.back().push_back(b);
    }
    Integer pos = 0;
    for (auto& row : rows) {
        Integer thickness = 0;
        for (TCoolBand* b : row)
            thickness = std::max(thickness, std::max(b->MinHeight(), b->Control() ? across(b->Control()) : 0));
        // With MinHeight 25 and a control 21 high the row is 25 + 4 = 29 thick, and the control
        // stands 4 pixels below its top.
        thickness += 2 * kBandBorder;
        Integer a = 0;
        for (size_t k = 0; k < row.size(); ++k) {
            TCoolBand* b = row[k];
            const Integer room = GetCaptionSize(b);
            const Integer minimum = room + b->MinWidth() + 2 * kBandBorder;
            // With Width 0, a caption room of 53 and a control 100 long the extent is 53 + 100 + 4
            // = 157. The control is then given 100 again, so repeated layouts don't make it creep.
            Integer extent = b->Width() > 0 ? b->Width()
                                            : room + (b->Control() ? along(b->Control()) : 0) + 2 * kBandBorder;
            extent = std::max(extent, minimum);
            // The last band's own Width is ignored. In a bar 400 long, after a first band of 100,
            // it gets 300; if less than its minimum is left, the minimum wins and the band runs
            // past the edge.
            if (k + 1 == row.size()) extent = std::max(minimum, length - a);
            b->FRect = rect(a, pos, a + extent, pos + thickness);
            if (TControl* c = b->Control()) {
                const Integer start = a + kBandBorder + room;
                // The extent is at least room, MinWidth and both borders, so the control gets at
                // least MinWidth.
                const Integer len = std::max<Integer>(0, a + extent - kBandBorder - start);
                const Integer th = across(c);
                const Integer top = pos + (thickness - th) / 2;
                const TRect want = rect(start, top, start + len, top + th);
                // Skips controls already in place, which avoids needless moves and the alignment
                // they can set off.
                if (want != c->BoundsRect()) c->SetBounds(want.Left, want.Top, want.Width(), want.Height());
            }
            a += extent;
        }
        pos += thickness;
    }
    // Fits the bar's thickness to the rows. Without a visible band the size is kept, so the bar
    // doesn't shrink to nothing.
    if (AutoSize() && !rows.empty() && pos != (v ? ClientWidth() : ClientHeight())) {
        if (v) SetClientWidth(pos);
        else SetClientHeight(pos);
    }
    Invalidate();
}

// Any point of the band not covered by its control counts, including the borders, the space beside
// a thin control and the whole of a band without one.
TCoolBand* TCoolBar::BandAtGrip(const TPoint& P) {
    for (Integer i = 0; i < FBands->Count(); ++i) {
        TCoolBand* b = FBands->Items(i);
        if (!PtInRect(b->FRect, P)) continue;
        TControl* c = b->Control();
        if (!c || !PtInRect(c->BoundsRect(), P)) return b;
    }
    return nullptr;
}

// ---- dragging and sizing ----

void TCoolBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ComponentState().Contains(csDesigning)) return;
    TCoolBand* b = BandAtGrip({X, Y});
    if (!BandMovable(b)) return;
    FDragBand = b;
    FDragStart = {X, Y};
    // 0 stands for no band before it in the row, and MouseMove then does no sizing.
    FDragPrevWidth = 0;
    const Integer i = b->Index();
    if (!b->Break() && i > 0) {
        TCoolBand* prev = FBands->Items(i - 1);
        // Takes the extent from the layout, since Width may be 0 or below the minimum.
        FDragPrevWidth = FVertical ? prev->FRect.Height() : prev->FRect.Width();
    }
    // Keeps the moves and the release coming when the pointer leaves the bar.
    SetMouseCapture(true);
}

void TCoolBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TWinControl::MouseMove(Shift, X, Y);
    TCoolBand* b = FDragBand;
    if (!b) return;
    // From here a runs along the row and c across it, whichever way the bar lies.
    const Integer a = FVertical ? Y : X, c = FVertical ? X : Y;
    const Integer c0 = FVertical ? b->FRect.Left : b->FRect.Top;
    const Integer c1 = FVertical ? b->FRect.Right : b->FRect.Bottom;
    if ((c < c0 || c >= c1) && !FFixedOrder) {
        // Off its row: into the row under the pointer, or a new last row.
        std::vector<std::vector<TCoolBand*>> rows;
        std::vector<Integer> rowEnds;
        for (Integer i = 0; i < FBands->Count(); ++i) {
            TCoolBand* x = FBands->Items(i);
            // Hidden bands are in no row. They get no new index below and so end up behind the
            // visible ones.
            if (IsRectEmpty(x->FRect)) continue;
            if (rows.empty() || x->Break()) {
                rows.emplace_back();
                rowEnds.push_back(0);
            }
            rows.back().push_back(x);
            rowEnds.back() = FVertical ? x->FRect.Right : x->FRect.Bottom;
        }
        // Starts as one past the last row, meaning a new row. With rows ending at 29 and 58, c =
        // 40 picks the second and c = 70 a new one; a pointer before the first row picks the
        // first.
        size_t target = rows.size();
        for (size_t r = 0; r < rows.size(); ++r)
            if (c < rowEnds[r]) {
                target = r;
                break;
            }
        // The band is taken out first so that its own middle plays no part in finding its new
        // place. A row left empty simply yields no bands in the renumbering.
        for (auto& row : rows) row.erase(std::remove(row.begin(), row.end(), b), row.end());
        if (target >= rows.size()) rows.emplace_back();
        auto& dest = rows[target];
        // The band goes in front of the first one whose middle lies beyond the pointer, or at the
        // end if there is none.
        auto at = std::find_if(dest.begin(), dest.end(), [&](TCoolBand* x) {
            const TRect& r = x->FRect;
            return (FVertical ? (r.Top + r.Bottom) / 2 : (r.Left + r.Right) / 2) > a;
        });
        dest.insert(at, b);
        // Holds the layout back while breaks and indexes are half changed, so that it runs on the
        // finished order.
        FBands->BeginUpdate();
        {
            TScopeExit end([this] { FBands->EndUpdate(); });
            Integer index = 0;
            for (auto& row : rows)
                for (size_t k = 0; k < row.size(); ++k) {
                    // Breaks are rewritten along with the order: whichever band now leads a row
                    // gets one, and a former leader that was pushed back loses its own.
                    row[k]->FBreak = k == 0;
                    row[k]->SetIndex(index++);
                }
        }
        // The drag goes on from the new place. EndUpdate has already run, so the rectangle read
        // below is from the new layout.
        FDragPrevWidth = 0;
        FDragStart = {X, Y};
        if (!b->Break() && b->Index() > 0) {
            TCoolBand* prev = FBands->Items(b->Index() - 1);
            FDragPrevWidth = FVertical ? prev->FRect.Height() : prev->FRect.Width();
        }
        if (OnChange) OnChange(this);
        return;
    }
    // A band at the head of its row has no neighbour to resize; a width of 0 also covers a hidden
    // band before it.
    if (b->Break() || b->Index() == 0 || FDragPrevWidth == 0) return;
    // Along the row: the band's leading edge follows the pointer.
    TCoolBand* prev = FBands->Items(b->Index() - 1);
    // The same minimum as in UpdateBands. If they differed, the stored Width could fall below what
    // the layout grants.
    const Integer prevMin = GetCaptionSize(prev) + prev->MinWidth() + 2 * kBandBorder;
    const Integer d = a - (FVertical ? FDragStart.Y : FDragStart.X);
    // Measured from the press, not from the last move, so overshooting the limit and coming back
    // loses nothing. Pressed at 104 with 100 before it, a pointer at 134 gives 130; at 10 it would
    // give 6, and prevMin applies.
    const Integer w = std::max(prevMin, FDragPrevWidth + d);
    if (w == prev->Width()) return;
    prev->SetWidth(w);
    if (OnChange) OnChange(this);
}

void TCoolBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TWinControl::MouseUp(Button, Shift, X, Y);
    // The release of any button ends the drag, though it takes the left one to start it.
    if (!FDragBand) return;
    FDragBand = nullptr;
    SetMouseCapture(false);
}

// ---- the rebar's painting ----

void TCoolBar::WMEraseBkgnd(TWMEraseBkgnd& Message) {
    TCanvas c;
    c.SetHandle(Message.DC());
    c.Brush()->SetColor(Color());
    c.FillRect(ClientRect());
    // The device context belongs to the message, so the canvas gives it up before it is destroyed.
    c.SetHandle(nullptr);
    // Nonzero tells Windows that the background has been erased.
    Message.Result() = 1;
}

void TCoolBar::PaintWindow(HDC DC) {
    TCanvas c;
    c.SetHandle(DC);
    // Declared after the canvas, so it runs before the canvas is destroyed, and on an exception as
    // well.
    TScopeExit release([&c] { c.SetHandle(nullptr); });
    c.Font()->Assign(Font());
    c.Font()->SetColor(clBtnText);
    // Text is drawn without a background box, leaving what lies under it visible.
    c.Brush()->SetStyle(bsClear);
    for (Integer i = 0; i < FBands->Count(); ++i) {
        TCoolBand* b = FBands->Items(i);
        TRect r = b->FRect;
        if (IsRectEmpty(r)) continue;
        if (FBandBorderStyle == cbbsSingle) DrawEdge(DC, &r, EDGE_ETCHED, BF_RECT);
        const Integer room = GetCaptionSize(b);
        const TRect content{r.Left + kBandBorder, r.Top + kBandBorder, r.Right - kBandBorder,
                            r.Bottom - kBandBorder};
        Integer a = FVertical ? content.Top : content.Left;
        if (BandMovable(b)) {
            RECT g = FVertical ? TRect{content.Left + 1, a + 1, content.Right - 1, a + 4}
                               : TRect{a + 1, content.Top + 1, a + 4, content.Bottom - 1};
            DrawEdge(DC, &g, BDR_RAISEDINNER, BF_RECT);
            // The grip covers 3 pixels after a gap of 1, and 3 more stay clear behind it.
            a += 7;
        }
        // An index past the end of the list draws nothing, and the text then starts where the
        // image would have been.
        if (FImages && b->ImageIndex() >= 0 && b->ImageIndex() < FImages->Count()) {
            if (FVertical)
                FImages->Draw(&c, content.Left + (content.Width() - FImages->Width()) / 2, a, b->ImageIndex());
            else
                FImages->Draw(&c, a, content.Top + (content.Height() - FImages->Height()) / 2, b->ImageIndex());
            a += (FVertical ? FImages->Height() : FImages->Width()) + 2;
        }
        if (FShowText && !b->Text().empty()) {
            // The room counts from the content's edge, not from a. In a movable band with a room
            // of 71 and a 16 pixel image, a has advanced 7 + 16 + 2 = 25, which leaves 46 for text
            // measured at 40.
            const Integer end = FVertical ? content.Top + room : content.Left + room;
            RECT t = FVertical ? TRect{content.Left, a, content.Right, end} : TRect{a, content.Top, end, content.Bottom};
            if (t.Right > t.Left && t.Bottom > t.Top)
                c.TextRect(t, b->Text(), FVertical ? TTextFormat{tfSingleLine, tfVerticalCenter, tfCenter} : TTextFormat{tfSingleLine, tfVerticalCenter, tfLeft});
        }
    }
}

} // namespace kx
