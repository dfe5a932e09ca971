// The MDI tabs bar and its tabs.
#include "forms/NorvaneMDITabs.h"

#include <algorithm>

#include "platform/classes/Properties.h"
#include "platform/graphics/Icons.h"
#include "controls/SkinCtrlsShared.h"
#include "forms/Norvane.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"

namespace kx {

// Draws a row of tabs for the child forms of an MDI main form and turns mouse input on them into
// showing, closing, dragging and reordering. Drawing drives the layout: DrawTabs recomputes the
// tab rectangles through CalcObjectRects, and the mouse handlers test against the rectangles that
// the last layout left. The bar owns its tabs through ObjectList, while a tab holds plain pointers
// to the bar and its child. FDown, DragIndex, IsDrag and TabDX carry a drag from MouseDown through
// MouseMove to MouseUp. Each tab picks its way of drawing from the skin record, TabKind and
// UseSkinSize.
KX_PUBLISHED(TkxSkinMDITabsBar,
             Prop("ShowChildIcon", &TkxSkinMDITabsBar::ShowChildIcon, &TkxSkinMDITabsBar::SetShowChildIcon),
             Prop("ShowAddButton", &TkxSkinMDITabsBar::ShowAddButton, &TkxSkinMDITabsBar::SetShowAddButton),
             Prop("DblClickChildMove", &TkxSkinMDITabsBar::DblClickChildMove,
                  &TkxSkinMDITabsBar::SetDblClickChildMove),
             Prop("ShowCloseButtons", &TkxSkinMDITabsBar::ShowCloseButtons, &TkxSkinMDITabsBar::SetShowCloseButtons),
             Prop("TabKind", &TkxSkinMDITabsBar::TabKind, &TkxSkinMDITabsBar::SetTabKind),
             Prop("Norvane", &TkxSkinMDITabsBar::Norvane, &TkxSkinMDITabsBar::SetNorvane),
             Prop("SupportChildMenus", &TkxSkinMDITabsBar::SupportChildMenus,
                  &TkxSkinMDITabsBar::SetSupportChildMenus),
             Prop("UseSkinSize", &TkxSkinMDITabsBar::UseSkinSize, &TkxSkinMDITabsBar::SetUseSkinSize),
             Prop("UseSkinFont", &TkxSkinMDITabsBar::UseSkinFont, &TkxSkinMDITabsBar::SetUseSkinFont),
             Prop("MoveTabs", &TkxSkinMDITabsBar::MoveTabs, &TkxSkinMDITabsBar::SetMoveTabs),
             Prop("DefaultHeight", &TkxSkinMDITabsBar::DefaultHeight, &TkxSkinMDITabsBar::SetDefaultHeight),
             Prop("DefaultFont", &TkxSkinMDITabsBar::DefaultFont, &TkxSkinMDITabsBar::SetDefaultFont),
             Prop("DefaultTabWidth", &TkxSkinMDITabsBar::DefaultTabWidth, &TkxSkinMDITabsBar::SetDefaultTabWidth),
             Prop("MinTabWidth", &TkxSkinMDITabsBar::MinTabWidth, &TkxSkinMDITabsBar::SetMinTabWidth),
             Event("OnAddButtonClick", &TkxSkinMDITabsBar::OnAddButtonClick),
             Event("OnTabMouseEnter", &TkxSkinMDITabsBar::OnTabMouseEnter),
             Event("OnTabMouseLeave", &TkxSkinMDITabsBar::OnTabMouseLeave),
             Event("OnTabMouseDown", &TkxSkinMDITabsBar::OnTabMouseDown),
             Event("OnTabMouseUp", &TkxSkinMDITabsBar::OnTabMouseUp),
             Event("OnTabGetDrawParamsEvent", &TkxSkinMDITabsBar::OnTabGetDrawParamsEvent));

KX_REGISTER_CLASSES(TkxSkinMDITabsBar)

KX_BEGIN_MESSAGE_MAP(TkxSkinMDITabsBar)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {
// Width in pixels of the list buttons. Tabs start at this x, and the layout sets the same width
// aside on the right once some tabs are hidden.
constexpr Integer kListButton = 15;
// Added to a child's name to name its menu item; MDIItemClick cuts it off again to find the child.
// The two lists use different suffixes, so one child can have an item in both without equal names.
const char* const kListSuffix = "_NRVCHILDITEMBAR";
const char* const kHideListSuffix = "_NRVCHILDITEMBARHIDE";

bool nonEmpty(const TRect& R) { return RectWidth(R) > 0 && RectHeight(R) > 0; }

// All four edges count as inside. With tabs at 15..115 and 115..215, x = 115 lies in both, and
// GetTabIndex returns the first.
bool within(const TRect& R, Integer X, Integer Y) {
    return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

// The button record's look of W x H in the state of Pressed and Hot, as an
// image to draw a glyph on, and the font colour that goes with it.
bool buttonLook(TkxDataSkinButtonControl* R, TkxSkinData* SD, bool Pressed, bool Hot, Integer W, Integer H,
                TBitmap* Dest, TColor& Colour) {
    // On false Colour is left as it was, and the callers draw nothing.
    if (!SkinRenderer().SkinFaceImage(Dest, SD, R, FaceState(Pressed, Hot), W, H)) return false;
    // Pressed wins over hot, so a held button under the pointer takes the DownFontColor.
    Colour = Pressed ? R->DownFontColor : Hot ? R->ActiveFontColor : R->FontColor;
    return true;
}
} // namespace

// ---- the tab ----

TkxMDITab::TkxMDITab(TkxSkinMDITabsBar* AParentBar, TCustomForm* AChild) : TabsBar(AParentBar), Child(AChild) {}

// The font comes from the skin record or from the bar's default font. The colour is set last
// because Assign brings the default font's own colour with it.
void TkxMDITab::setFont(TCanvas* C, const String& Name, Integer Height, TFontStyles Style, TColor Color) {
    TFont* f = C->Font();
    if (TabsBar->UseSkinFont()) skinctrls::SetRecordFont(f, Name, Height, Style);
    else f->Assign(TabsBar->DefaultFont());
    ApplyCharSet(f, TabsBar->SkinData(), TabsBar->DefaultFont());
    f->SetColor(Color);
}

// Splits a tab of W x H into caption and close strip, in the tab's own coordinates, not the bar's.
// With close buttons, W = 100 and a close size of 14 give a caption of 2..81 and a strip of
// 81..100; Right is then unused and Left affects just the caption's top. Without them Close comes
// back empty.
void TkxMDITab::captionAndClose(Integer W, Integer H, Integer Left, Integer Right, TRect& Caption,
                                TRect& Close) const {
    const Integer cs = TabsBar->FCloseSize;
    if (TabsBar->ShowCloseButtons()) {
        Caption = Rect(2, Left == 0 ? 0 : 1, W - cs - 5, H);
        Close = Rect(Caption.Right, 0, W, H);
    } else {
        Caption = Rect(Left == 0 ? 2 : Left, Left == 0 ? 0 : 1, W - Right, H);
        Close = TRect{};
    }
}

void TkxMDITab::drawCaption(TCanvas* C, const TRect& R) {
    // A clear brush makes the text background transparent, so the tab image stays visible behind
    // the letters.
    C->Brush()->SetStyle(bsClear);
    // DrawText takes the font, its colour and the background mode from the
    // DC: the canvas selects them first.
    C->RequiredState({csHandleValid, csFontValid, csBrushValid});
    RECT r = R;
    // A tab without a child draws an empty caption. DT_NOPREFIX below keeps an ampersand in a
    // form's caption as a plain character.
    String caption = Child ? Child->Caption() : String();
    DrawText(C->Handle(), caption, -1, &r,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | TabsBar->DrawTextBiDiModeFlags(0));
}

// Draws the icon at the left of R and moves R.Left past it, so it has to run before drawCaption is
// given the same rectangle. With ShowChildIcon off, R is unchanged.
void TkxMDITab::DrawChildIcon(TRect& R, TCanvas* Cnvs) {
    if (!TabsBar->ShowChildIcon()) return;
    HICON icon = nullptr;
    // The child's own icon is tried first, then the application's, then the system's stock icon.
    // The stock icon is shared by the system and must not be destroyed.
    if (auto* f = dynamic_cast<TForm*>(Child); f && f->Icon() && !f->Icon()->Empty()) icon = f->Icon()->Handle();
    if (!icon && Application()->Icon() && !Application()->Icon()->Empty()) icon = Application()->Icon()->Handle();
    if (!icon) icon = LoadIcon(nullptr, IDI_APPLICATION);
    Integer s = GetSystemMetrics(SM_CXSMICON);
    if (s <= 0) s = GetSystemMetrics(SM_CXSIZE);
    // The icon's column is at least 20 pixels wide: a 16-pixel icon is drawn 2 pixels in and the
    // caption starts 20 further right, while a 32-pixel icon takes exactly 32.
    const Integer w = std::max<Integer>(20, s);
    if (icon)
        DrawIconEx(Cnvs->Handle(), R.Left + (w - s) / 2, R.Top + (RectHeight(R) - s) / 2, icon, s, s, 0, nullptr,
                   DI_NORMAL);
    R.Left += w;
}

// Draws the button at the left of the strip R, centred vertically, in the state kept by the mouse
// handlers. A size of 14 in a strip 20 high starts 3 pixels down.
void TkxMDITab::DrawCloseButton(TCanvas* Cnvs, const TRect& R) {
    TkxSkinMDITabsBar* b = TabsBar;
    const Integer cs = b->FCloseSize;
    const TRect at = Bounds(R.Left, R.Top + (RectHeight(R) - cs) / 2, cs, cs);
    // Kept relative to the tab's image, which is why the mouse handlers subtract ObjectRect's
    // origin before they test a point against it.
    ButtonRect = at;
    // The pressed look needs the pointer to be on the button as well as the press.
    const bool pressed = ButtonMouseDown && ButtonMouseIn;
    const TkxTabLook L = b->TabLook();
    if (!L.Record()) {
        DrawCloseImage(Cnvs, at.Left + 2, at.Top + 2, ButtonMouseIn ? clWhite : clBlack);
        return;
    }
    // The normal state's part decides whether the skin has its own close button; the part for the
    // current state is then copied from the skin's picture.
    if (nonEmpty(L.CloseButtonPart(false, false))) {
        const TRect src = L.CloseButtonPart(pressed, ButtonMouseIn);
        TBitmap part;
        part.SetPixelFormat(pf24bit);
        part.SetSize(RectWidth(src), RectHeight(src));
        part.Canvas()->CopyRect(Rect(0, 0, RectWidth(src), RectHeight(src)), L.Picture()->Canvas(), src);
        if (L->ButtonTransparent) {
            part.SetTransparent(true);
            part.SetTransparentColor(L->ButtonTransparentColor);
        }
        Cnvs->Draw(at.Left, at.Top, &part);
        return;
    }
    // The record has no close button part, so the tool button's look serves as background and the
    // cross is drawn on top in its font colour. With a size of 14 the cross starts at 14 / 2 - 5 =
    // 2, the same inset as in the look without a record.
    TBitmap img;
    TColor colour = 0;
    TkxSkinData* sd = b->SkinData();
    if (!buttonLook(SkinRecord<TkxDataSkinButtonControl>(sd, "resizetoolbutton"), sd, pressed, ButtonMouseIn, cs, cs,
                    &img, colour))
        return;
    DrawCloseImage(img.Canvas(), cs / 2 - 5, cs / 2 - 5, colour);
    Cnvs->Draw(at.Left, at.Top, &img);
}

// Draws the tab without the skin's tab record: the whole tab is built in a bitmap at origin 0,0
// and then copied to its place in the bar.
void TkxMDITab::builtInDraw(TCanvas* C) {
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TBitmap img;
    img.SetPixelFormat(pf24bit);
    img.SetSize(W, H);
    TCanvas* c = img.Canvas();
    SkinRenderer().Tab(c, FaceState(Active, MouseIn), Rect(0, 0, W, H));
    TRect caption, close;
    captionAndClose(W, H, 0, 2, caption, close);
    c->Font()->Assign(TabsBar->DefaultFont());
    ApplyCharSet(c->Font(), TabsBar->SkinData());
    if (TabsBar->ShowCloseButtons()) DrawCloseButton(c, close);
    // The handler runs after the font is set and before the caption is drawn, so changes it makes
    // to the canvas font show in the text.
    if (TabsBar->OnTabGetDrawParamsEvent) TabsBar->OnTabGetDrawParamsEvent(this, c);
    drawCaption(c, caption);
    C->Draw(ObjectRect.Left, ObjectRect.Top, &img);
}

// Draws the tab from the record's picture, for a bar that takes its height from the skin. Draw
// calls it just for a drawable look, so the record is dereferenced without a test.
void TkxMDITab::skinDraw(TCanvas* C, const TkxTabLook& L) {
    TkxSkinMDITabsBar* b = TabsBar;
    const TkxDataSkinTabControl& R = *L.Record();
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TBitmap img;
    CreateHSkinImage(R.TabLeftOffset, R.TabRightOffset, &img, L.Picture(), L.TabPart(Active, MouseIn, false), W, H,
                     R.TabStretchEffect);
    TCanvas* c = img.Canvas();
    TRect caption, close;
    // The caption is laid out by the height the image came out with, not by H.
    captionAndClose(W, img.Height(), R.TabLeftOffset, R.TabRightOffset, caption, close);
    setFont(c, R.FontName, R.FontHeight, R.FontStyle, captionColour(L));
    if (b->ShowCloseButtons()) DrawCloseButton(c, close);
    DrawChildIcon(caption, c);
    drawCaption(c, caption);
    C->Draw(ObjectRect.Left, ObjectRect.Top, &img);
}

// Draws the skin's tab stretched in both directions, for a bar whose height is not the skin's.
void TkxMDITab::ResizeDraw(TCanvas* Cnvs) {
    TkxSkinMDITabsBar* b = TabsBar;
    const TkxTabLook L = b->TabLook();
    if (!L.Drawable()) return;
    const TkxDataSkinTabControl* r = L.Record();
    // An active tab's image is taller by the record's delta. The caption and close strip below
    // still use the plain tab height, so they do not shift when the tab becomes active.
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect) + (Active ? L.TabHeightDelta() : 0);
    const TRect src = L.TabPart(Active, MouseIn, false);
    // The stretch area leaves out a quarter of the tab's height at top and bottom. With a height
    // of 24, q is 6 and the area spans 6..18 of the source.
    const Integer q = RectHeight(r->TabRect) / 4;
    TBitmap img;
    img.SetPixelFormat(pf24bit);
    img.SetSize(W, H);
    CreateStretchImage(&img, L.Picture(), src,
                       Rect(r->TabLeftOffset, q, RectWidth(src) - r->TabRightOffset, RectHeight(src) - q), true);
    TCanvas* c = img.Canvas();
    TRect caption, close;
    captionAndClose(W, RectHeight(ObjectRect), r->TabLeftOffset, 2, caption, close);
    // Replaces the left edge from captionAndClose, which without close buttons would be the
    // record's left offset.
    caption.Left = 2;
    setFont(c, r->FontName, r->FontHeight, r->FontStyle, captionColour(L));
    if (b->ShowCloseButtons()) DrawCloseButton(c, close);
    DrawChildIcon(caption, c);
    if (b->OnTabGetDrawParamsEvent) b->OnTabGetDrawParamsEvent(this, c);
    drawCaption(c, caption);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &img);
}

// Draws the tab as a button from the skin's "resizebutton" record, with the active tab in the
// pressed state.
void TkxMDITab::ButtonDraw(TCanvas* Cnvs) {
    TkxSkinMDITabsBar* b = TabsBar;
    TkxDataSkinButtonControl* r = SkinRecord<TkxDataSkinButtonControl>(b->SkinData(), "resizebutton");
    const Integer W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    TBitmap img;
    TColor colour = 0;
    if (!buttonLook(r, b->SkinData(), Active, MouseIn, W, H, &img, colour)) return;
    TCanvas* c = img.Canvas();
    TRect caption = r->Place(r->SkinRect, W, H).ClRect;
    TRect close{};
    if (b->ShowCloseButtons()) {
        // The close strip is cut from the caption's right end. With a caption ending at 95 and a
        // close size of 14, the caption now ends at 78 and the strip spans 78..95.
        caption.Right -= b->FCloseSize + 3;
        close = Rect(caption.Right, 0, caption.Right + b->FCloseSize + 3, H);
    }
    setFont(c, r->FontName, r->FontHeight, r->FontStyle, colour);
    if (b->ShowCloseButtons()) DrawCloseButton(c, close);
    DrawChildIcon(caption, c);
    const Integer th = c->TextHeight("Wg");
    // Text taller than the record's client area is centred on the whole tab instead: H = 20 and a
    // text height of 16 give 2..18.
    if (th > RectHeight(caption)) caption = Rect(caption.Left, H / 2 - th / 2, caption.Right, H / 2 - th / 2 + th);
    if (b->OnTabGetDrawParamsEvent) b->OnTabGetDrawParamsEvent(this, c);
    drawCaption(c, caption);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &img);
}

void TkxMDITab::Draw(TCanvas* Cnvs) {
    // A bar too narrow for its tabs yields widths of zero or less, for example (10 - 15) / 2 = -2,
    // and no bitmap can be made of that size.
    if (RectWidth(ObjectRect) <= 0 || RectHeight(ObjectRect) <= 0) return;
    const TkxTabLook L = TabsBar->TabLook();
    if (!L.Drawable()) {
        // Button tabs draw from a different record, so they can still use the skin when the tab
        // record exists but its look is not drawable.
        if (TabsBar->TabKind() == kxtkButton && L.Record()) ButtonDraw(Cnvs);
        else builtInDraw(Cnvs);
    } else if (TabsBar->TabKind() == kxtkButton) {
        ButtonDraw(Cnvs);
    } else if (TabsBar->UseSkinSize()) {
        skinDraw(Cnvs, L);
    } else {
        ResizeDraw(Cnvs);
    }
}

// ---- the bar ----

TkxSkinMDITabsBar::TkxSkinMDITabsBar(TComponent* AOwner)
    : TkxSkinControl(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    // The name under which the bar's record is looked up in the skin data.
    FSD.Name = "tab";
    FDefaultFont->SetName("Tahoma");
    FDefaultFont->SetHeight(13);
    FDefaultFont->SetStyle({});
    FListMenu = new TkxSkinPopupMenu(this);
    FHideListMenu = new TkxSkinPopupMenu(this);
    SetBounds(Left(), Top(), 150, 21);
    // An index of -1 or one past the end gives null, so an index left over from before a deletion
    // does not reach outside the list.
    TabHost.ItemAt = [this](Integer I) -> TkxMDITab* {
        return I >= 0 && size_t(I) < ObjectList.size() ? ObjectList[size_t(I)].get() : nullptr;
    };
    TabHost.HitTest = [this](const TPoint& P) { return GetTabIndex(P.X, P.Y); };
    // Builds the enter and leave callbacks from one body. The hover flag is set and the bar
    // redrawn before the event runs; a hidden tab gets neither the highlight nor the event.
    auto hover = [this](bool In) {
        return [this, In](TkxMDITab& T) {
            if (!T.Visible) return true;
            T.MouseIn = In;
            RedrawTab(&T);
            if (const auto& event = In ? OnTabMouseEnter : OnTabMouseLeave) event(&T);
            return true;
        };
    };
    TabHost.OnLeave = hover(false);
    TabHost.OnEnter = hover(true);
}

TkxSkinMDITabsBar::~TkxSkinMDITabsBar() {
    // The tabs go first, while the bar they point to is still whole.
    ObjectList.clear();
    HideListButton();
    HideHideListButton();
}

void TkxSkinMDITabsBar::SetShowChildIcon(bool Value) {
    if (FShowChildIcon == Value) return;
    FShowChildIcon = Value;
    Repaint();
}

void TkxSkinMDITabsBar::SetShowAddButton(bool Value) {
    if (FShowAddButton == Value) return;
    FShowAddButton = Value;
    Repaint();
}

void TkxSkinMDITabsBar::SetTabKind(TkxSkinMDITabKind Value) {
    FTabKind = Value;
    if (FIndex != -1) Repaint();
}

// The skinner is not owned. The free notification makes its destruction reach Notification, which
// clears the pointer; the old skinner is released before the new one is taken, so the bar is
// registered with one at a time.
void TkxSkinMDITabsBar::SetNorvane(TkxNorvane* Value) {
    if (FNorvane == Value) return;
    if (FNorvane) FNorvane->RemoveFreeNotification(this);
    FNorvane = Value;
    if (Value) Value->FreeNotification(this);
}

// Takes effect at once just while no skin record is in use (FIndex is -1); otherwise
// ChangeSkinData decides between it and the skin's height. Zero or less leaves the height alone.
void TkxSkinMDITabsBar::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    if (FIndex == -1 && Value > 0) SetHeight(Value);
}

void TkxSkinMDITabsBar::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FNorvane) FNorvane = nullptr;
}

// ---- tabs ----

void TkxSkinMDITabsBar::AddTab(TCustomForm* Child) {
    // The new tab has no position yet; it gets one when the repaint runs CalcObjectRects. The
    // first tab also brings the list button.
    ObjectList.push_back(std::make_unique<TkxMDITab>(this, Child));
    if (!FListButton) ShowListButton();
    Repaint();
}

// Removes the tab of Child without closing the form. A child that has no tab changes nothing but
// still causes a repaint.
void TkxSkinMDITabsBar::DeleteTab(TCustomForm* Child) {
    if (ActiveTabIndex >= 0 && ActiveTabIndex < static_cast<Integer>(ObjectList.size()) &&
        ObjectList[ActiveTabIndex]->Child == Child) {
        // The leave event is raised while the tab still exists, and the hover indexes are reset
        // because its slot is about to hold another tab or none.
        if (OnTabMouseLeave) OnTabMouseLeave(ObjectList[ActiveTabIndex].get());
        ActiveTabIndex = OldTabIndex = -1;
    }
    auto it = std::find_if(ObjectList.begin(), ObjectList.end(), [&](const auto& t) { return t->Child == Child; });
    if (it != ObjectList.end()) {
        // The index is taken before erase makes the iterator invalid. With tab 3 being dragged,
        // deleting tab 1 moves the drag to index 2, and deleting tab 3 itself ends it.
        const Integer i = static_cast<Integer>(it - ObjectList.begin());
        ObjectList.erase(it);
        // A drag of the tab that went, or of one after it, ends or follows it.
        if (DragIndex == i) DragIndex = -1, IsDrag = false, FDown = false;
        else if (DragIndex > i) --DragIndex;
    }
    if (ObjectList.empty()) HideListButton();
    Repaint();
}

void TkxSkinMDITabsBar::CheckActive() {
    TForm* main = Application()->MainForm();
    TForm* active = main ? main->ActiveMDIChild() : nullptr;
    // Without an active child the flags stay as they were, so the last active tab keeps its look.
    if (!active) return;
    for (auto& t : ObjectList) t->Active = t->Child == active;
    Repaint();
}

void TkxSkinMDITabsBar::RefreshTab(TCustomForm* Child) {
    for (auto& t : ObjectList)
        if (t->Child == Child) RedrawTab(t.get());
}

// Returns the index of the first visible tab at the point, or -1. Hidden tabs have an empty
// rectangle at 0,0 that would still contain the point 0,0, hence the test of Visible.
Integer TkxSkinMDITabsBar::GetTabIndex(Integer X, Integer Y) const {
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i]->Visible && within(ObjectList[i]->ObjectRect, X, Y)) return static_cast<Integer>(i);
    return -1;
}

TkxMDITab* TkxSkinMDITabsBar::GetTab(Integer X, Integer Y) const {
    const Integer i = GetTabIndex(X, Y);
    return i == -1 ? nullptr : ObjectList[i].get();
}

void TkxSkinMDITabsBar::DoClose(TkxMDITab* Tab) {
    // This merely asks the form to close. The tab stays until DeleteTab is called for that child.
    if (Tab && Tab->Child) Tab->Child->Close();
}

// A skin without a close button part gives 14. ChangeSkinData keeps the result in FCloseSize,
// which the tabs read when they lay out and draw.
Integer TkxSkinMDITabsBar::GetCloseSize() {
    const TRect button = TabLook().CloseButtonPart(false, false);
    return nonEmpty(button) ? RectWidth(button) : 14;
}

void TkxSkinMDITabsBar::ShowChild(TCustomForm* Child) {
    if (!Child) return;
    TkxNorvane* n = GetNorvaneComponent(Child);
    // A child with a skinner of its own is asked and restored through that skinner, because it
    // keeps the window state; a plain form is handled directly. The restore comes before Show.
    if (n ? n->WindowState() == wsMinimized : Child->WindowState() == wsMinimized) {
        if (n) n->SetWindowState(wsNormal);
        else Child->SetWindowState(wsNormal);
    }
    Child->Show();
}

// ---- skin ----

void TkxSkinMDITabsBar::GetSkinData() {
    TkxSkinControl::GetSkinData();
    // A record of another class under the name gives the bar nothing to
    // draw from: it keeps its built-in look and height.
    if (!TabLook().Record()) FIndex = -1;
}

void TkxSkinMDITabsBar::ChangeSkinData() {
    TkxSkinControl::ChangeSkinData();
    // The record has to be looked up first: the close size, the height and the buttons' data below
    // all depend on it.
    GetSkinData();
    FCloseSize = GetCloseSize();
    if (const TkxTabLook L = TabLook(); L.Record() && FUseSkinSize)
        SetHeight(RectHeight(L->TabRect) + (FTabKind == kxtkTab ? L.MarginTop() : 0));
    else if (FDefaultHeight > 0) SetHeight(FDefaultHeight);
    // Existing buttons get the new skin here; buttons created later take FSD when they are made.
    if (FListButton) FListButton->SetSkinData(FSD);
    if (FHideListButton) FHideListButton->SetSkinData(FSD);
    if (FShowCloseButtons) Repaint();
    Realign();
}

void TkxSkinMDITabsBar::AdjustClientRect(TRect& R) {
    TkxSkinControl::AdjustClientRect(R);
    // Keeps controls aligned inside the bar, such as the list buttons, clear of the strip at the
    // bottom that belongs to the page frame.
    if (FTabKind == kxtkTab && FIndex != -1) R.Bottom -= BottomOffset();
}

// ---- layout ----

void TkxSkinMDITabsBar::CalcObjectRects() {
    // Room for the add button: a gap of 2 and its width of 14, which leaves 3 pixels free at the
    // right edge.
    const Integer W = Width() - (FShowAddButton ? 19 : 0);
    const Integer H = Height() - (FTabKind == kxtkTab && FIndex != -1 ? BottomOffset() : 0);
    const Integer N = static_cast<Integer>(ObjectList.size());
    FInVisibleCount = 0;
    if (N == 0) {
        // With no tabs the add button moves to the left end, 14 by 14. Returning here also keeps
        // the division by N below from dividing by zero.
        FAddButtonRect = Rect(2, Height() / 2 - 8, 16, Height() / 2 + 6);
        return;
    }
    // Tabs share the width equally up to the default width. W = 315 and 4 tabs give 300 / 4 = 75.
    Integer tw = std::min((W - kListButton) / N, FDefaultTabWidth);
    Integer x = kListButton;
    // A minimum width of 0 turns hiding off, and the tabs then shrink without limit.
    if (FMinTabWidth != 0 && tw < FMinTabWidth) {
        tw = FMinTabWidth;
        // Both list buttons are subtracted, as hiding tabs brings the second one. W = 330, a
        // minimum of 100 and 5 tabs: the share is 63, so 300 / 100 = 3 tabs are shown and 2 are
        // hidden. A bar narrower than the buttons shows none.
        const Integer shown = std::max<Integer>((W - 2 * kListButton) / FMinTabWidth, 0);
        for (Integer i = 0; i < N; ++i, x += tw) {
            TkxMDITab* t = ObjectList[i].get();
            t->Visible = i < shown;
            t->ObjectRect = t->Visible ? Rect(x, 0, x + tw, H) : TRect{};
            if (!t->Visible) ++FInVisibleCount;
        }
        FDragLimit = W - kListButton;
    } else {
        for (Integer i = 0; i < N; ++i, x += tw) {
            TkxMDITab* t = ObjectList[i].get();
            t->Visible = true;
            t->ObjectRect = Rect(x, 0, x + tw, H);
        }
        // The last tab takes up what the division left over. W = 315 and 7 tabs give 42 each,
        // ending at 309, so the last is widened to 315.
        if (tw < FDefaultTabWidth) ObjectList.back()->ObjectRect.Right = W;
        FDragLimit = W;
    }
    Integer lastRight = kListButton;
    for (auto& t : ObjectList)
        if (t->Visible) lastRight = t->ObjectRect.Right;
    FAddButtonRect = Bounds(lastRight + 2, Height() / 2 - 8, 14, 14);
    // The dragged tab is moved from its slot by the pointer's distance, then pushed back inside.
    // With a slot of 115..215, a distance of 250 and a limit of 400 it goes to 365..465 and ends
    // at 300..400. The left edge is corrected last, so it wins for a tab wider than the room.
    if (IsDrag && DragIndex >= 0 && DragIndex < N) {
        TRect& r = ObjectList[DragIndex]->ObjectRect;
        OffsetRect(r, TabDX, 0);
        if (r.Right > FDragLimit) OffsetRect(r, FDragLimit - r.Right, 0);
        if (r.Left < 0) OffsetRect(r, -r.Left, 0);
    }
}

// Finds the index the dragged tab would take, or -1 for no move. It needs rectangles laid out with
// the drag's offset. The furthest tab whose centre the leading edge has passed wins: with tabs 100
// wide from 15, dragging tab 0 by 120 puts its right edge at 235, past tab 1's centre at 165 but
// not tab 2's at 265, so the result is 1.
Integer TkxSkinMDITabsBar::GetMoveIndex() const {
    const Integer N = static_cast<Integer>(ObjectList.size());
    if (N == 0 || TabDX == 0 || DragIndex < 0 || DragIndex >= N) return -1;
    const TRect d = ObjectList[DragIndex]->ObjectRect;
    Integer found = -1;
    if (TabDX > 0) {
        for (Integer i = DragIndex + 1; i < N; ++i) {
            const TkxMDITab* t = ObjectList[i].get();
            if (t->Visible && t->ObjectRect.Left + RectWidth(t->ObjectRect) / 2 < d.Right) found = i;
        }
    } else {
        for (Integer i = DragIndex - 1; i >= 0; --i) {
            const TkxMDITab* t = ObjectList[i].get();
            if (t->Visible && t->ObjectRect.Left + RectWidth(t->ObjectRect) / 2 > d.Left) found = i;
        }
    }
    return found;
}

// ---- painting ----

void TkxSkinMDITabsBar::Paint() {
    GetSkinData();
    TkxSkinControl::Paint();
    // The count of hidden tabs comes from the layout done while drawing, so the button for them is
    // added or removed after the paint.
    if (FInVisibleCount > 0 && !FHideListButton) ShowHideListButton();
    else if (FInVisibleCount == 0 && FHideListButton) HideHideListButton();
}

void TkxSkinMDITabsBar::DrawAddButton(TCanvas* C) {
    if (!FShowAddButton || !nonEmpty(FAddButtonRect)) return;
    const Integer w = RectWidth(FAddButtonRect), h = RectHeight(FAddButtonRect);
    if (FIndex == -1) {
        SkinRenderer().Tab(C, FaceState(false, FAddButtonActive), FAddButtonRect);
        SkinRenderer().Arrow(C, FAddButtonRect, clBtnText, 5);
        return;
    }
    TBitmap img;
    TColor colour = 0;
    // The pressed look is dropped while the pointer is off the button, matching MouseUp, where a
    // release outside is no click.
    if (!buttonLook(FSD.Record<TkxDataSkinButtonControl>("resizetoolbutton"), FSD, FAddButtonDown && FAddButtonActive,
                    FAddButtonActive, w, h, &img, colour))
        return;
    DrawArrowImage(img.Canvas(), Rect(0, 0, w, h), colour, 5);
    C->Draw(FAddButtonRect.Left, FAddButtonRect.Top, &img);
}

// Marks where the dragged tab would land: at the right edge of the target when moving right, at
// its left edge when moving left, because the tab takes over the target's index.
void TkxSkinMDITabsBar::DrawDropMarker(TCanvas* C) {
    const Integer m = GetMoveIndex();
    if (m == -1) return;
    const TRect t = ObjectList[m]->ObjectRect;
    const Integer x = TabDX > 0 ? t.Right : t.Left;
    const Integer H = Height();
    // Inverting the pixels keeps the line visible on light and dark tabs. The mode has to go back
    // to pmCopy at the end, or later pen drawing on this canvas would invert too.
    C->Pen()->SetMode(pmNot);
    for (Integer dx = -1; dx <= 1; ++dx) {
        C->MoveTo(x + dx, 0);
        C->LineTo(x + dx, H);
    }
    // The arrow columns are 6, 4 and 2 pixels tall around this middle, as LineTo leaves out its
    // end point.
    const Integer mid = H / 2;
    for (Integer i = 0; i < 3; ++i) {
        // Three columns narrowing towards the line, from both sides.
        C->MoveTo(x + 2 + i, mid - 3 + i);
        C->LineTo(x + 2 + i, mid + 3 - i);
        C->MoveTo(x - 2 - i, mid - 3 + i);
        C->LineTo(x - 2 - i, mid + 3 - i);
    }
    C->Pen()->SetMode(pmCopy);
}

void TkxSkinMDITabsBar::DrawTabs(TCanvas* C) {
    // The layout must come first: the add button, the tabs and the drop marker are placed from the
    // rectangles it sets.
    CalcObjectRects();
    DrawAddButton(C);
    const bool dragging = IsDrag && DragIndex >= 0 && DragIndex < static_cast<Integer>(ObjectList.size());
    for (Integer i = 0; i < static_cast<Integer>(ObjectList.size()); ++i) {
        // The dragged tab is left out here and drawn after the loop, so it lies on top of its
        // neighbours.
        if (dragging && FDown && i == DragIndex) continue;
        if (ObjectList[i]->Visible) ObjectList[i]->Draw(C);
    }
    if (dragging) {
        ObjectList[DragIndex]->Draw(C);
        DrawDropMarker(C);
    }
}

void TkxSkinMDITabsBar::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Rect(0, 0, B->Width(), B->Height()));
    DrawTabs(C);
}

void TkxSkinMDITabsBar::CreateControlSkinImage(TBitmap* B) {
    const TkxTabLook L = TabLook();
    const TkxDataSkinTabControl* r = L.Record();
    // Without a tab record there is no picture or background to draw from.
    if (!r) return CreateControlDefaultImage(B);
    TBitmap* picture = L.Picture();
    TCanvas* C = B->Canvas();
    const Integer bottom = L.MarginTop();
    // Height left for the tabs' background; for the tab kind the page-frame strip takes the rest
    // at the bottom.
    const Integer H = Height() - (FTabKind == kxtkTab ? bottom : 0);
    const TRect bg = L.TabsBGPart();
    if (FSD && FSD->MDITabsTransparent) {
        GetParentImage(this, C);
    } else if (nonEmpty(bg) && H > 0) {
        // The strip at the tab's height, then tiled across at the bar's.
        const Integer bw = RectWidth(bg);
        TBitmap strip;
        strip.SetPixelFormat(pf24bit);
        // A record whose tab has no height falls back to the background part's own height.
        strip.SetSize(bw, RectHeight(r->TabRect) > 0 ? RectHeight(r->TabRect) : RectHeight(bg));
        strip.Canvas()->CopyRect(Rect(0, 0, bw, strip.Height()), picture->Canvas(), bg);
        // The bound is inclusive so that a last partial tile covers the remainder: a width of 250
        // with tiles of 100 runs i = 0..2 and covers 300.
        for (Integer i = 0; i <= B->Width() / bw; ++i)
            C->StretchDraw(Rect(i * bw, 0, i * bw + bw, H), &strip);
    } else {
        // A record without a background strip: the built-in background.
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Rect(0, 0, B->Width(), B->Height()));
    }
    // The page-frame strip: the top of the record's page picture.
    const TRect& page = r->SkinRect;
    // Drawn for the tab kind just when the record has a page area and a top margin; the tabs are
    // painted after it and may overlap it.
    if (FTabKind == kxtkTab && nonEmpty(page) && picture && bottom > 0) {
        TBitmap frame;
        CreateHSkinImage(r->LTPoint.X, RectWidth(page) - r->RTPoint.X, &frame, picture,
                         Rect(page.Left, page.Top, page.Right, page.Top + r->ClRect.Top), B->Width(), bottom,
                         r->TopStretch);
        C->Draw(0, B->Height() - bottom, &frame);
    }
    DrawTabs(C);
}

void TkxSkinMDITabsBar::RedrawTab(TkxMDITab* Tab) {
    (void)Tab;
    // The whole bar is repainted, whichever tab is passed, so the layout is recomputed too.
    Repaint();
}

// ---- list buttons ----

void TkxSkinMDITabsBar::ShowListButton() {
    if (FListButton) return;
    FListButton = new TkxSkinMenuSpeedButton(this);
    FListButton->SetParent(this);
    FListButton->SetAlign(alLeft);
    FListButton->SetWidth(kListButton);
    FListButton->SetSkinDataName("resizetoolbutton");
    FListButton->SetSkinData(FSD);
    FListButton->SetSkinPopupMenu(FListMenu);
    FListButton->FDrawStandardArrow = true;
    FListButton->FArrowType = 4;
    // The menu is refilled each time it is about to open, so it shows the current tabs, captions
    // and active child.
    FListButton->OnShowTrackMenu = [this](TObject*) { UpdateListMenu(); };
}

void TkxSkinMDITabsBar::HideListButton() {
    if (!FListButton) return;
    FListButton->SetVisible(false);
    delete FListButton;
    // Clearing the pointer lets AddTab create the button again for the next first tab.
    FListButton = nullptr;
}

// Called from Paint once the layout has hidden tabs. The button sits at the right, in the width
// that CalcObjectRects set aside.
void TkxSkinMDITabsBar::ShowHideListButton() {
    if (FHideListButton) return;
    FHideListButton = new TkxSkinMenuSpeedButton(this);
    FHideListButton->SetParent(this);
    FHideListButton->SetAlign(alRight);
    FHideListButton->SetWidth(kListButton);
    FHideListButton->SetSkinDataName("resizetoolbutton");
    FHideListButton->SetSkinData(FSD);
    FHideListButton->SetSkinPopupMenu(FHideListMenu);
    FHideListButton->FDrawStandardArrow = true;
    FHideListButton->FArrowType = 2;
    FHideListButton->OnShowTrackMenu = [this](TObject*) { UpdateHideListMenu(); };
    FHideListButton->Repaint();
}

void TkxSkinMDITabsBar::HideHideListButton() {
    if (!FHideListButton) return;
    FHideListButton->SetVisible(false);
    delete FHideListButton;
    FHideListButton = nullptr;
}

namespace {
// Rebuilds the menu from the tabs in their current order. Items carry the child's name, not a
// pointer, so a child that has gone by the time of the click is simply not found. HiddenOnly keeps
// the tabs that did not fit.
void fillMenu(TkxSkinMDITabsBar* Bar, TkxSkinPopupMenu* Menu, bool HiddenOnly, const char* Suffix,
              std::function<void(TObject*)> OnClick) {
    Menu->Items()->Clear();
    for (auto& t : Bar->ObjectList) {
        if (HiddenOnly && t->Visible) continue;
        auto* item = new TMenuItem(Bar);
        item->SetName(t->Child->Name() + Suffix);
        item->SetCaption(t->Child->Caption());
        item->SetRadioItem(true);
        item->SetGroupIndex(0);
        item->SetChecked(t->Active);
        item->OnClick = OnClick;
        Menu->Items()->Add(item);
    }
}
} // namespace

void TkxSkinMDITabsBar::UpdateListMenu() {
    fillMenu(this, FListMenu, false, kListSuffix, [this](TObject* s) { MDIItemClick(s, kListSuffix); });
}

void TkxSkinMDITabsBar::UpdateHideListMenu() {
    fillMenu(this, FHideListMenu, true, kHideListSuffix, [this](TObject* s) { MDIItemClick(s, kHideListSuffix); });
}

// Turns an item's name back into the child's: "Form1_NRVCHILDITEMBAR" gives "Form1", which is then
// looked for among the main form's MDI children. Without a skinner on a main form the click does
// nothing.
void TkxSkinMDITabsBar::MDIItemClick(TObject* Sender, const String& Suffix) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!FNorvane || !item || !FNorvane->FForm) return;
    String name = item->Name();
    if (const size_t at = name.find(Suffix); at != String::npos) name.erase(at, Suffix.size());
    TForm* main = dynamic_cast<TForm*>(FNorvane->FForm);
    if (!main) return;
    for (Integer i = 0; i < main->MDIChildCount(); ++i)
        if (TForm* c = main->MDIChildren(i); c && c->Name() == name) ShowChild(c);
}

// ---- mouse ----

void TkxSkinMDITabsBar::TestActive(Integer X, Integer Y) {
    const Integer N = static_cast<Integer>(ObjectList.size());
    const TkxHoverState::TChange change = TabHost.Point(TabHost.HitTest(Point(X, Y)));
    // Read before Tell, because the callbacks run event handlers that may change the indexes.
    const bool changed = ActiveTabIndex != OldTabIndex;
    TabHost.Tell(change);
    if (FShowCloseButtons && ActiveTabIndex >= 0) {
        TkxMDITab* t = ObjectList[ActiveTabIndex].get();
        // The point is converted to the tab's coordinates: X = 205 on a tab starting at 115 is
        // tested as 90.
        const bool over = within(t->ButtonRect, X - t->ObjectRect.Left, Y - t->ObjectRect.Top);
        if (over && !t->ButtonMouseIn) {
            t->ButtonMouseIn = true;
            RedrawTab(t);
        } else if (!over && t->ButtonMouseIn) {
            // Sliding off the button also cancels the press, so coming back and releasing there
            // does not close the child.
            t->ButtonMouseIn = t->ButtonMouseDown = false;
            RedrawTab(t);
        }
    }
    if (FShowCloseButtons && changed) {
        bool any = false;
        // After a change of tab the close buttons of the others lose their hover and press, with a
        // single repaint if one of them had either.
        for (Integer i = 0; i < N; ++i) {
            TkxMDITab* t = ObjectList[i].get();
            if (i == ActiveTabIndex) continue;
            any = any || t->ButtonMouseIn || t->ButtonMouseDown;
            t->ButtonMouseIn = t->ButtonMouseDown = false;
        }
        if (any) Repaint();
    }
    if (FShowAddButton) {
        const bool over = within(FAddButtonRect, X, Y);
        if (over != FAddButtonActive) {
            FAddButtonActive = over;
            Repaint();
        }
    }
}

void TkxSkinMDITabsBar::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinMDITabsBar>(Message);
    // The point -1,-1 lies on no tab, so this clears the hover. During a drag the hover state is
    // left alone.
    if (!IsDrag) TestActive(-1, -1);
}

void TkxSkinMDITabsBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    const Integer i = GetTabIndex(X, Y);
    TkxMDITab* t = i == -1 ? nullptr : ObjectList[i].get();
    if (Button == mbLeft && t) {
        TCustomForm* child = t->Child;
        ShowChild(child);
        FDown = true;
        // Without FMoveTabs no index is noted here, and MouseMove needs one to start a drag.
        if (FMoveTabs) DragIndex = i;
        DX = X;
        TabDX = 0;
        if (Shift.Contains(ssDouble) && FDblClickChildMove) {
            TkxNorvane* n = GetNorvaneComponent(child);
            // A double click moves the child to the top left corner at its present size, but just
            // in the normal state, not while it is maximised or minimised.
            if (n ? n->WindowState() == wsNormal : child->WindowState() == wsNormal)
                child->SetBounds(0, 0, child->Width(), child->Height());
        }
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, t);
        if (FShowCloseButtons) {
            const bool over = within(t->ButtonRect, X - t->ObjectRect.Left, Y - t->ObjectRect.Top);
            // A press on the close button must not start a drag.
            if (over) FDown = false;
            t->ButtonMouseIn = t->ButtonMouseDown = over;
            RedrawTab(t);
        }
    }
    if (Button == mbLeft && FShowAddButton && FAddButtonActive && within(FAddButtonRect, X, Y)) {
        FAddButtonDown = true;
        Repaint();
    }
    if (Button == mbRight && t) {
        TkxNorvane* childSkinner = GetNorvaneComponent(t->Child);
        // The child's system menu is shown by the main form's skinner, so both skinners are
        // needed. The popup is placed at the click, passed as an empty rectangle in screen
        // coordinates.
        if (FSupportChildMenus && FNorvane && childSkinner) {
            FNorvane->SkinMenuOpen();
            const TPoint p = ClientToScreen(Point(X, Y));
            FNorvane->SkinMenu->Popup(Parent(), FNorvane->MenusSkinData() ? FNorvane->MenusSkinData() : FNorvane->SkinData(),
                                      0, Rect(p.X, p.Y, p.X, p.Y), childSkinner->GetSystemMenu(), false);
        }
        if (OnTabMouseDown) OnTabMouseDown(Button, Shift, t);
    }
}

void TkxSkinMDITabsBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseMove(Shift, X, Y);
    // A drag starts with the first horizontal movement after the press; a press and release at the
    // same x stays a click.
    if (FDown && DragIndex != -1 && !IsDrag && X != DX) IsDrag = true;
    if (!IsDrag) {
        TestActive(X, Y);
    } else {
        // The distance is measured from the press point, not from the last move, because each
        // layout applies it to the tab's fresh slot.
        TabDX = X - DX;
        Repaint();
    }
}

void TkxSkinMDITabsBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
    FDown = false;
    if (IsDrag) {
        // The dragged tab where it was let go.
        CalcObjectRects();
        // IsDrag is cleared after this, as the layout above shifts the dragged tab just while it
        // is set.
        const Integer target = GetMoveIndex();
        IsDrag = false;
        if (target != -1 && target != DragIndex) {
            // The same target index fits both directions. Moving A in A B C D to index 2 leaves B
            // C D after the erase, and the insert gives B C A D.
            std::unique_ptr<TkxMDITab> moved = std::move(ObjectList[DragIndex]);
            ObjectList.erase(ObjectList.begin() + DragIndex);
            ObjectList.insert(ObjectList.begin() + target, std::move(moved));
        }
        DragIndex = -1;
        DX = TabDX = 0;
        // The hover indexes refer to the old order, so they are dropped and the next mouse move
        // finds the tab again.
        ActiveTabIndex = OldTabIndex = -1;
        Repaint();
    } else {
        DragIndex = -1;
        if (TkxMDITab* t = GetTab(X, Y); t && OnTabMouseUp) OnTabMouseUp(Button, Shift, t);
    }
    if (FShowAddButton) {
        // The click is worked out before the flag is cleared, and the flag is cleared even when
        // the release is outside the button.
        const bool click = FAddButtonDown && within(FAddButtonRect, X, Y);
        FAddButtonDown = false;
        if (click) {
            Repaint();
            if (OnAddButtonClick) OnAddButtonClick(this);
        }
    }
    if (FShowCloseButtons && Button == mbLeft) {
        if (TkxMDITab* t = GetTab(X, Y)) {
            const bool over = within(t->ButtonRect, X - t->ObjectRect.Left, Y - t->ObjectRect.Top);
            // Only a press that began on this close button closes the child.
            if (over && t->ButtonMouseDown) {
                // The state is reset and redrawn before DoClose, since closing the form can lead
                // to DeleteTab and destroy this tab. Nothing may use t after that call.
                t->ButtonMouseDown = false;
                t->ButtonMouseIn = true;
                RedrawTab(t);
                DoClose(t);
            } else {
                t->ButtonMouseIn = t->ButtonMouseDown = false;
                RedrawTab(t);
            }
        }
    }
}

} // namespace kx
