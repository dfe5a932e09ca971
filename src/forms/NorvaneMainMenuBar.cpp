// The main menu bar: its items and the maximised MDI child's buttons, the
// layout and painting of the bar, mouse tracking, the keyboard menu mode
// the form skinner drives, and the merge of the MDI child's menu.
#include "forms/NorvaneMainMenuBar.h"

#include <algorithm>

#include "forms/Norvane.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/classes/Properties.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinDataResStr.h"

namespace kx {

namespace {

// A rectangle with zero or negative width or height counts as empty. The bar uses this test to
// mean that the skin has no picture part for a given state.
bool emptyRect(const TRect& R) { return R.Right - R.Left <= 0 || R.Bottom - R.Top <= 0; }


bool skinLoaded(const TkxSkinData* SD) { return SD && !SD->Empty; }

// An empty name names no object here: the bar's objects without a skin
// name stay built in.
TkxDataSkinObject* objectRecord(const TkxSkinData* SD, const String& Name) {
    return Name.empty() ? nullptr : SkinObjectRecord<TkxDataSkinObject>(SD, Name);
}

// Copies at one to one: the size comes from Src, and At gives just the top left corner. That is
// why the morphing code can pass Rect(0, 0, 0, 0) and still get the whole part.
void copyPart(TCanvas* Dest, const TRect& At, TBitmap* Picture, const TRect& Src) {
    BitBlt(Dest->Handle(), At.Left, At.Top, Src.Width(), Src.Height(), Picture->Canvas()->Handle(), Src.Left, Src.Top,
           SRCCOPY);
}

// The timer starts switched off and belongs to Owner. The code that needs ticks switches it on,
// and the tick handler switches it off again when there is nothing left to do, so an idle bar has
// no timer running.
TTimer* newTimer(TComponent* Owner, Cardinal Interval, std::function<void()> Tick) {
    auto* t = new TTimer(Owner);
    t->SetEnabled(false);
    t->SetInterval(Interval);
    t->OnTimer = [Tick = std::move(Tick)](TObject*) { Tick(); };
    return t;
}

// The skin's resource strings decide the character set when they are there, whichever font is in
// use; the fallback font decides otherwise.
TFontCharset charsetOf(const TkxSkinData* SD, const TFont* Fallback) {
    if (SD && SD->ResourceStrData()) return SD->ResourceStrData()->CharSet();
    return Fallback->CharSet();
}

} // namespace

// ---------------------------------------------------------------------------
// TkxSkinMainMenu

void TkxSkinMainMenu::SetSkinData(TkxSkinData* Value) {
    // The bar reads the menu's skin when it builds its items: nothing to re-skin here.
    FSD.Set(Value);
}

void TkxSkinMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMainMenu::Notification(AComponent, Operation);
    FSD.Notify(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// TkxMenuBarObject

TkxMenuBarObject::TkxMenuBarObject(TkxSkinMainMenuBar* AParent, TkxDataSkinObject* AData) : Parent(AParent) {
    // Without a record the skin fields keep their declared values. The derived constructors note
    // the same condition in FSkinSupport, which sends painting to DefaultDraw.
    if (!AData) return;
    IDName = AData->IDName;
    Picture = SkinDataStoredPicture(Parent->SkinData(), AData->ActivePictureIndex);
    SkinRect = AData->SkinRect;
    ActiveSkinRect = AData->ActiveSkinRect;
    // A first value for the pressed look. The derived constructors overwrite it with the DownRect
    // of their own record when they have one.
    DownRect = ActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    ObjectRect = SkinRect;
}

// Morphing needs the record's flag, a loaded skin with effects switched on, and a bar that is not
// showing transparent tool bar items. It is asked again at each use, so a change of skin or mode
// takes effect without resetting the object.
bool TkxMenuBarObject::EnableMorphing() const {
    const TkxSkinData* sd = Parent->SkinData();
    return Morphing && skinLoaded(sd) && !(Parent->ToolBarMode() && Parent->ToolBarModeItemTransparent()) &&
           sd->EnableSkinEffects();
}

// With morphing nothing is painted here: the timer is started, and TestMorph moves the blend on
// and paints at each tick. Without it the new state is painted at once.
void TkxMenuBarObject::Redraw() {
    if (EnableMorphing()) Parent->MorphTimer->SetEnabled(true);
    else Parent->DrawSkinObject(this);
}

void TkxMenuBarObject::MouseEnter() {
    FMouseIn = Active = true;
    Redraw();
}

void TkxMenuBarObject::MouseLeave() {
    FMouseIn = Active = false;
    Redraw();
}

// A pressed object that has a pressed picture stands still, because that picture is shown instead
// of a blend. Otherwise the blend runs until it reaches the end that Active asks for.
bool TkxMenuBarObject::CanMorphing() const {
    return (!FDown || emptyRect(DownRect)) && FMorphKf.Running(Active);
}

void TkxMenuBarObject::DoMorphing() {
    FMorphKf.Step(Active);
    Parent->DrawSkinObject(this);
}

// ---------------------------------------------------------------------------
// TkxSkinMainMenuBarButton

TkxSkinMainMenuBarButton::TkxSkinMainMenuBarButton(TkxSkinMainMenuBar* AParent, TkxDataSkinMainMenuBarButton* AData)
    : TkxMenuBarObject(AParent, AData) {
    FSkinSupport = AData != nullptr;
    if (AData) {
        Command = AData->Command;
        DownRect = AData->DownRect;
    }
}

void TkxSkinMainMenuBarButton::Draw(TCanvas* Cnvs) {
    // A button whose record or picture is absent is painted by the renderer with a glyph for its
    // command, so a skin that lacks one button still gives a working one.
    if (!FSkinSupport || !Picture) {
        DefaultDraw(Cnvs);
        return;
    }
    // The pressed picture needs the mouse inside as well: dragging off a held button shows it
    // released, and releasing there runs no command.
    if (FDown && !emptyRect(DownRect) && FMouseIn) {
        copyPart(Cnvs, ObjectRect, Picture, DownRect);
        return;
    }
    // A blend is built just while the factor is between its ends. An active button at 1 or an
    // inactive one at 0 has settled, and the plain copy at the end gives the same picture with
    // less work.
    if (EnableMorphing() && ((Active && FMorphKf != 1) || (!Active && FMorphKf != 0)) && !emptyRect(ActiveSkinRect)) {
        TBitmap a, h;
        a.SetPixelFormat(pf24bit);
        h.SetPixelFormat(pf24bit);
        a.SetSize(SkinRect.Width(), SkinRect.Height());
        h.SetSize(SkinRect.Width(), SkinRect.Height());
        copyPart(a.Canvas(), Rect(0, 0, 0, 0), Picture, SkinRect);
        copyPart(h.Canvas(), Rect(0, 0, 0, 0), Picture, ActiveSkinRect);
        // MorphBitmap leaves its result in the first bitmap, which is why a, the normal look, is
        // the one copied to the canvas afterwards.
        MorphBitmap(&a, &h, FMorphKf, MorphKind);
        BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, a.Width(), a.Height(), a.Canvas()->Handle(), 0, 0,
               SRCCOPY);
        return;
    }
    copyPart(Cnvs, ObjectRect, Picture, Active && !emptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect);
}

void TkxSkinMainMenuBarButton::DefaultDraw(TCanvas* Cnvs) {
    const Integer w = ObjectRect.Width(), h = ObjectRect.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    TCanvas* c = b.Canvas();
    const bool pressed = FDown && FMouseIn;
    SkinRenderer().CaptionButton(c, FaceState(pressed, FMouseIn), Rect(0, 0, w, h));
    const TColor ink = Enabled ? clBtnText : clBtnShadow;
    // Centres the glyph and moves it one pixel right and down while pressed. For a 20 by 20 button
    // the glyph starts at 5, 6, and at 6, 7 when pressed.
    const Integer x = w / 2 - 5 + (pressed ? 1 : 0), y = h / 2 - 4 + (pressed ? 1 : 0);
    switch (Command) {
    case cmClose: DrawCloseImage(c, x, y, ink); break;
    // The buttons stand for a maximised child, so cmMaximize shows the restore glyph; DoCommand
    // accordingly sets the child to wsNormal.
    case cmMaximize: DrawRestoreImage(c, x, y, ink); break;
    case cmMinimize: DrawMinimizeImage(c, x, y, ink); break;
    case cmSysMenu: DrawSysMenuImage(c, x, y, ink); break;
    default: break;
    }
    BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, w, h, c->Handle(), 0, 0, SRCCOPY);
}

void TkxSkinMainMenuBarButton::MouseEnter() {
    // A held system menu button has its menu open, so entering it notes the state without
    // painting. CloseSysMenu paints the button when the menu goes.
    if (FDown && Command == cmSysMenu) {
        Active = true;
        return;
    }
    // While the button is held the new state is painted directly instead of through the morph
    // timer, since CanMorphing blocks the blend of a pressed object that has a pressed picture.
    if (FDown && EnableMorphing()) {
        FMouseIn = Active = true;
        Parent->DrawSkinObject(this);
        return;
    }
    TkxMenuBarObject::MouseEnter();
}

void TkxSkinMainMenuBarButton::MouseLeave() {
    if (FDown && Command == cmSysMenu) {
        FMouseIn = Active = false;
        if (EnableMorphing()) FMorphKf = 1;
        return;
    }
    if (FDown && EnableMorphing()) {
        FMouseIn = Active = false;
        Parent->DrawSkinObject(this);
        return;
    }
    TkxMenuBarObject::MouseLeave();
}

void TkxSkinMainMenuBarButton::MouseDown(Integer, Integer, TMouseButton Button) {
    // The FDown test matters for the system menu button, which stays down after the mouse is
    // released and until CloseSysMenu runs: another press in that time must not open the menu
    // again.
    if (!Enabled || Button != mbLeft || FDown) return;
    FDown = true;
    // Puts the blend at its hot end, so that after the release the button fades from the hot look
    // rather than from wherever the blend stood when it was pressed.
    if (EnableMorphing() && !emptyRect(DownRect)) FMorphKf = 1;
    Parent->DrawSkinObject(this);
    // The system menu opens on the press, the other commands wait for the release in MouseUp.
    if (Command == cmSysMenu) DoCommand();
}

void TkxSkinMainMenuBarButton::MouseUp(Integer, Integer, TMouseButton Button) {
    if (!Enabled || Button != mbLeft) return;
    // The system menu button is left down here, because its menu is still open at the release;
    // CloseSysMenu lets it up.
    if (Command != cmSysMenu) {
        FDown = false;
        Parent->DrawSkinObject(this);
        if (EnableMorphing()) Redraw();
    }
    // Active is false once the mouse has left the button, so releasing elsewhere cancels the
    // command. The command comes last because it can close or restore the child; nothing of this
    // object is used after it.
    if (Active && Command != cmSysMenu) DoCommand();
}

void TkxSkinMainMenuBarButton::DblClick() {
    TkxNorvane* child = GetMDIChildNorvaneComponent();
    if (!child || Command != cmSysMenu) return;
    // The first press of the double click has already opened the system menu, so that menu is
    // hidden and menu mode ended before the child is closed.
    if (TkxNorvane* n = Parent->Norvane()) {
        n->SkinMenu->Hide();
        n->SkinMenuClose();
    }
    child->FForm->Close();
}

void TkxSkinMainMenuBarButton::DoCommand() {
    TkxNorvane* child = GetMDIChildNorvaneComponent();
    // The commands act on the MDI child and not on the form that holds the bar. With no such child
    // there is nothing to do.
    if (!child) return;
    switch (Command) {
    case cmClose: child->FForm->Close(); break;
    case cmMaximize: child->SetWindowState(wsNormal); break;
    case cmMinimize: child->SetWindowState(wsMinimized); break;
    case cmSysMenu: {
        TkxNorvane* n = Parent->Norvane();
        if (!n) return;
        Parent->Repaint();
        TMenuItem* items = child->GetSystemMenu();
        n->SkinMenuOpen();
        // A separate skin for menus is preferred when the form skinner has one; otherwise the menu
        // takes the form's own skin.
        TkxSkinData* sd = n->MenusSkinData() ? n->MenusSkinData() : n->SkinData();
        const TPoint tl = Parent->ClientToScreen(ObjectRect.TopLeft());
        // The popup is placed against the button's rectangle in screen coordinates, so the
        // position is converted while the size is taken over unchanged.
        const TRect r = Bounds(tl.X, tl.Y, ObjectRect.Width(), ObjectRect.Height());
        n->SkinMenu->Popup(Parent, sd, 0, r, items, Parent->PopupToUp());
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// TkxSkinMainMenuBarItem

TkxSkinMainMenuBarItem::TkxSkinMainMenuBarItem(TkxSkinMainMenuBar* AParent, TkxDataSkinMainMenuBarItem* AData)
    : TkxMenuBarObject(AParent, AData) {
    FSkinSupport = AData != nullptr;
    if (AData) {
        FontName = AData->FontName;
        FontHeight = AData->FontHeight;
        FontStyle = AData->FontStyle;
        UnEnabledFontColor = AData->UnEnabledFontColor;
        FontColor = AData->FontColor;
        ActiveFontColor = AData->ActiveFontColor;
        DownFontColor = AData->DownFontColor;
        TextRct = AData->TextRct;
        DownRect = AData->DownRect;
        // Gives the pressed look a picture even when the record names none: first the hot part,
        // then the normal one. After this DownRect is empty only if SkinRect is empty too.
        if (emptyRect(DownRect)) DownRect = !emptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect;
        LO = AData->ItemLO;
        RO = AData->ItemRO;
        StretchEffect = AData->StretchEffect;
        AnimateSkinRect = AData->AnimateSkinRect;
        FrameCount = AData->FrameCount;
        AnimateInterval = AData->AnimateInterval;
        InActiveAnimation = AData->InActiveAnimation;
        // Without a hot part there is nothing to blend towards, so morphing is switched off for
        // this item whatever the record's flag says.
        if (emptyRect(AData->ActiveSkinRect)) Morphing = false;
    }
}

// The FrameCount test also protects frameRect, which divides by it. Tool bar mode rules animation
// out because its items are painted from another skin record that the frames do not belong to.
bool TkxSkinMainMenuBarItem::EnableAnimation() const {
    const TkxSkinData* sd = Parent->SkinData();
    return !emptyRect(AnimateSkinRect) && FrameCount > 0 && skinLoaded(sd) && !Parent->ToolBarMode() &&
           sd->EnableSkinEffects();
}

// Animation takes precedence over morphing: when an item has both, its frames run and the blend is
// not started from here.
void TkxSkinMainMenuBarItem::Redraw() {
    if (!EnableAnimation()) {
        TkxMenuBarObject::Redraw();
        return;
    }
    // One timer serves the whole bar, so its interval is that of the item redrawn last. A record
    // with an interval of 0 or less is run at 1.
    TTimer* t = Parent->AnimateTimer;
    if (t->Interval() != static_cast<Cardinal>(AnimateInterval))
        t->SetInterval(static_cast<Cardinal>(std::max<Integer>(AnimateInterval, 1)));
    t->SetEnabled(true);
}

// Sets the name, height, style and character set but chooses no state colour; the painting methods
// set that afterwards. Layout measures with this same font, so a change here alters the item
// widths as well as the look.
void TkxSkinMainMenuBarItem::setItemFont(TCanvas* C) const {
    TFont* f = C->Font();
    if (FSkinSupport && Parent->UseSkinFont()) {
        f->SetName(FontName);
        f->SetHeight(FontHeight);
        f->SetStyle(FontStyle);
    } else {
        f->Assign(Parent->DefItemFont());
    }
    f->SetCharSet(charsetOf(Parent->SkinData(), Parent->DefItemFont()));
}

// An entry in the menu's image list goes before the item's own bitmap, and an index outside the
// list falls through to the bitmap. imageSize and drawImage make the same choice in the same
// order; the three must be changed together, or the room kept will not match the picture drawn.
bool TkxSkinMainMenuBarItem::hasImage() const {
    if (!MenuItem) return false;
    TMenu* menu = MenuItem->GetParentMenu();
    TCustomImageList* list = menu ? menu->Images() : nullptr;
    if (list && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < list->Count()) return true;
    return MenuItem->HasBitmap() && !MenuItem->Bitmap()->Empty();
}

TSize TkxSkinMainMenuBarItem::imageSize() const {
    if (!hasImage()) return {0, 0};
    TMenu* menu = MenuItem->GetParentMenu();
    TCustomImageList* list = menu ? menu->Images() : nullptr;
    if (list && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < list->Count())
        return {list->Width(), list->Height()};
    return {MenuItem->Bitmap()->Width(), MenuItem->Bitmap()->Height()};
}

void TkxSkinMainMenuBarItem::drawImage(TCanvas* C, Integer X, Integer Y) const {
    // MenuItem is used without a test, so callers ask hasImage first.
    TMenu* menu = MenuItem->GetParentMenu();
    TCustomImageList* list = menu ? menu->Images() : nullptr;
    if (list && MenuItem->ImageIndex() >= 0 && MenuItem->ImageIndex() < list->Count())
        list->Draw(C, X, Y, MenuItem->ImageIndex(), MenuItem->Enabled());
    else if (MenuItem->HasBitmap())
        C->Draw(X, Y, MenuItem->Bitmap());
}

// Places the item directly after the previous menu item by reading that item's ObjectRect, so
// items have to be laid out in list order. The child's buttons in the list are skipped by the
// cast, as CalcRects has already taken their room out of NewItemsRect.
void TkxSkinMainMenuBarItem::Layout(TCanvas* Cnvs) {
    TkxSkinMainMenuBar* bar = Parent;
    Integer left = 0;
    for (auto& o : bar->ObjectList) {
        if (o.get() == this) break;
        if (dynamic_cast<TkxSkinMainMenuBarItem*>(o.get())) left = o->ObjectRect.Right;
    }
    // No earlier item, or one ending at 0, means this item begins at the left of the free area.
    if (left == 0) left = bar->NewItemsRect.Left;
    setItemFont(Cnvs);
    TRect tr = Rect(0, 0, 0, 0);
    KXDrawSkinText(Cnvs, MenuItem ? MenuItem->Caption() : String(), tr, DT_CALCRECT | DT_CENTER | DT_SINGLELINE);
    const Integer tw = tr.Width();
    const TSize img = imageSize();
    Integer w;
    if (FSkinSupport) {
        // The skin's margins around its text part are kept and the text part is replaced by the
        // measured caption. With a skin part 60 wide, a text part 40 wide and a caption of 50, the
        // width is 60 - 40 + 50 + 2 = 72; an image 16 wide adds 21 and makes it 93.
        w = SkinRect.Width() - TextRct.Width() + tw + 2;
        if (img.cx > 0) w += img.cx + 5;
    } else {
        w = tw + 12;
        if (img.cx > 0) w += img.cx + 5;
    }
    const Integer top = bar->NewItemsRect.Top;
    const Integer bottom =
        FSkinSupport && bar->UseSkinSize() ? top + SkinRect.Height() : bar->NewItemsRect.Bottom;
    ObjectRect = Rect(left, top, left + w, bottom);
    // With the scroll menu on, five pixels at the right end are kept for the marker, the same
    // strip GetMarkerRect returns. In an area ending at 300 an item may then reach 295 at most.
    const Integer limit = bar->ScrollMenu() ? bar->NewItemsRect.Right - 5 : bar->NewItemsRect.Right;
    if (ObjectRect.Right > limit) {
        bar->Scroll = true;
        if (Visible) {
            OldEnabled = Enabled;
            Enabled = false;
            Visible = false;
        }
    } else if (!Visible) {
        Visible = true;
        Enabled = OldEnabled;
    }
}

void TkxSkinMainMenuBarItem::drawCaption(TCanvas* C, TRect R, bool Hot) {
    // A handler on the menu item replaces the caption drawing entirely; the background and any
    // image are already on the canvas by then.
    if (MenuItem && MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(this, C, R, Hot);
        return;
    }
    UINT flags = Parent->DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The underlines of the access keys are hidden until menu mode begins. This is why the places
    // that set MenuActive also repaint the bar.
    if (!Parent->MenuActive) flags |= DT_HIDEPREFIX;
    KXDrawSkinText(C, MenuItem ? MenuItem->Caption() : String(), R, flags);
}

void TkxSkinMainMenuBarItem::skinLook(TBitmap* B, const TRect& R, TLook Look) {
    if (!Picture) return;
    TkxSkinMainMenuBar* bar = Parent;
    const Integer w = B->Width(), h = B->Height();
    TCanvas* c = B->Canvas();
    // A transparent item shows the bar's own background instead of its skin part. R == SkinRect
    // covers the normal look and also a hot look for which the skin has no part of its own.
    if (bar->ItemTransparent && (R == SkinRect || (!bar->UseSkinSize() && Look == TLook::Normal))) {
        bar->BarImage(B, ObjectRect);
    } else if (bar->UseSkinSize()) {
        // At skin size the picture changes in width alone: LO and RO mark the left and right ends,
        // and the part between them fills the rest.
        TBitmap part;
        CreateHSkinImage(LO, RO, &part, Picture, R, w, R.Height(), Look != TLook::Normal && StretchEffect);
        c->Draw(0, 0, &part);
    } else {
        TBitmap part;
        part.SetSize(w, h);
        // When the height is free too, the top and bottom quarters of the part are kept as borders
        // beside LO and RO. For a part 20 high the middle that stretches runs from 5 to 15.
        CreateStretchImage(&part, Picture, R, Rect(LO, R.Height() / 4, R.Width() - RO, R.Height() - R.Height() / 4),
                           true);
        c->Draw(0, 0, &part);
    }
    setItemFont(c);
    const bool enabled = MenuItem && MenuItem->Enabled();
    c->Font()->SetColor(Look == TLook::Pressed ? DownFontColor
                        : Look == TLook::Hot   ? ActiveFontColor
                        : enabled              ? FontColor
                                               : UnEnabledFontColor);
    c->Brush()->SetStyle(bsClear);
    TRect cr = TextRct;
    if (hasImage()) {
        const TSize img = imageSize();
        drawImage(c, cr.Left + 2, h / 2 - img.cy / 2);
        // Moves the caption past the image by the same width plus five that Layout added to the
        // item.
        cr.Left += img.cx + 5;
    }
    TRect calc = cr;
    KXDrawSkinText(c, MenuItem ? MenuItem->Caption() : String(), calc, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // The text part of the record is as wide as the skin's sample, so its right edge is set again
    // from the real caption, with the two spare pixels Layout counted.
    cr.Right = cr.Left + calc.Width() + 2;
    // At a free height the text part's top and bottom no longer fit the item, so the caption is
    // centred by its measured height: 13 high in an item of 30 gives 15 - 6 = 9 to 22.
    if (!bar->UseSkinSize()) {
        const Integer th = calc.Height();
        cr.Top = h / 2 - th / 2;
        cr.Bottom = cr.Top + th;
    }
    drawCaption(c, cr, Look != TLook::Normal);
}

void TkxSkinMainMenuBarItem::toolBarLook(TBitmap* B, TLook Look) {
    TkxSkinMainMenuBar* bar = Parent;
    // Tool bar mode paints items as tool buttons: face, fonts and most colours come from this
    // record, while the disabled colour is still the item's own. Without the record the bitmap is
    // left as it was.
    auto* rec = SkinRecord<TkxDataSkinButtonControl>(bar->SkinData(), "resizetoolbutton");
    if (!rec) return;
    TBitmap* pic = SkinDataStoredPicture(bar->SkinData(), rec->PictureIndex);
    const Integer w = B->Width(), h = B->Height();
    TCanvas* c = B->Canvas();
    const TkxNinePartGeometry& geo = *rec;
    // Place moves the record's client rectangle to the item's real size; the image and caption are
    // positioned inside the result and not inside the skin's original rectangle.
    const TkxNinePartGeometry placed = geo.Place(rec->SkinRect, w, h);
    if (Look == TLook::Normal && bar->ToolBarModeItemTransparent()) bar->BarImage(B, ObjectRect);
    else if (pic)
        SkinRenderer().SkinFace(c, bar->SkinData(), rec, FaceState(Look == TLook::Pressed, Look == TLook::Hot),
                                Rect(0, 0, w, h));
    TFont* f = c->Font();
    if (bar->UseSkinFont()) {
        f->SetName(rec->FontName);
        f->SetStyle(rec->FontStyle);
        f->SetHeight(rec->FontHeight);
    } else {
        f->Assign(bar->DefItemFont());
    }
    f->SetCharSet(charsetOf(bar->SkinData(), bar->DefItemFont()));
    const bool enabled = MenuItem && MenuItem->Enabled();
    f->SetColor(Look == TLook::Pressed ? rec->DownFontColor
                : Look == TLook::Hot   ? rec->ActiveFontColor
                : enabled              ? rec->FontColor
                                       : UnEnabledFontColor);
    c->Brush()->SetStyle(bsClear);
    TRect cr = placed.ClRect;
    if (hasImage()) {
        const TSize img = imageSize();
        drawImage(c, cr.Left + 2, cr.Top + cr.Height() / 2 - img.cy / 2);
        cr.Left += img.cx + 5;
    }
    TRect calc = Rect(0, 0, 0, 0);
    KXDrawSkinText(c, MenuItem ? MenuItem->Caption() : String(), calc, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    // The caption sits in the middle of the resized client part.
    cr.Top = bar->UseSkinSize() ? cr.Top + cr.Height() / 2 - calc.Height() / 2 : h / 2 - calc.Height() / 2;
    cr.Bottom = cr.Top + calc.Height();
    drawCaption(c, cr, Look != TLook::Normal);
}

void TkxSkinMainMenuBarItem::look(TBitmap* B, TLook Look) {
    if (Parent->ToolBarMode()) {
        toolBarLook(B, Look);
        return;
    }
    // The pressed look can use DownRect unchecked because the constructor has given it a fallback;
    // ActiveSkinRect has none, so the hot look chooses here.
    if (Look == TLook::Pressed) skinLook(B, DownRect, TLook::Pressed);
    else if (Look == TLook::Hot) skinLook(B, !emptyRect(ActiveSkinRect) ? ActiveSkinRect : SkinRect, TLook::Hot);
    else skinLook(B, SkinRect, TLook::Normal);
}

// Frames count from 1. A strip higher than the normal part is read as frames stacked downwards,
// otherwise as frames side by side. With a strip 60 by 100, a normal part 20 high and 5 frames, a
// frame is 20 high and frame 3 starts 40 below the top.
TRect TkxSkinMainMenuBarItem::frameRect(Integer Frame) const {
    const TRect& a = AnimateSkinRect;
    if (a.Height() > SkinRect.Height()) {
        const Integer fh = a.Height() / FrameCount;
        return Bounds(a.Left, a.Top + (Frame - 1) * fh, a.Width(), fh);
    }
    const Integer fw = a.Width() / FrameCount;
    return Bounds(a.Left + (Frame - 1) * fw, a.Top, fw, a.Height());
}

void TkxSkinMainMenuBarItem::Draw(TCanvas* Cnvs) {
    if (!MenuItem) return;
    if (!FSkinSupport) {
        DefaultDraw(Cnvs);
        return;
    }
    if (emptyRect(SkinRect) || emptyRect(TextRct)) return;
    // The position is worked out at each paint, because the caption, the font or the items before
    // this one may have changed since. It must come before the size is read and the bitmap is
    // made.
    Layout(Cnvs);
    if (!Visible) return;
    const Integer w = ObjectRect.Width(), h = ObjectRect.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    // The states are tested by precedence: pressed, then a running animation, then an unfinished
    // blend, then the settled look. Frame 0 and frame FrameCount + 1 lie outside the animation and
    // show the normal and hot looks.
    if (FDown) {
        look(&b, TLook::Pressed);
    } else if (EnableAnimation() && CurrentFrame > 0 && CurrentFrame <= FrameCount) {
        skinLook(&b, frameRect(CurrentFrame), TLook::Hot);
    } else if (EnableMorphing() && ((Active && FMorphKf != 1) || (!Active && FMorphKf != 0))) {
        TBitmap hot;
        hot.SetPixelFormat(pf24bit);
        hot.SetSize(w, h);
        look(&b, TLook::Normal);
        look(&hot, TLook::Hot);
        MorphBitmap(&b, &hot, FMorphKf, MorphKind);
    } else {
        look(&b, Active ? TLook::Hot : TLook::Normal);
    }
    BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, w, h, b.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TkxSkinMainMenuBarItem::DefaultDraw(TCanvas* Cnvs) {
    // The built-in look is laid out by the same rules as the skinned one. Draw has already made
    // sure that MenuItem is there, which the caption measurement below relies on.
    Layout(Cnvs);
    if (!Visible) return;
    const Integer w = ObjectRect.Width(), h = ObjectRect.Height();
    if (w <= 0 || h <= 0) return;
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    TCanvas* c = b.Canvas();
    SkinRenderer().CaptionButton(c, FaceState(FDown, FMouseIn || Active), Rect(0, 0, w, h));
    c->Font()->Assign(Parent->DefItemFont());
    c->Font()->SetCharSet(charsetOf(Parent->SkinData(), Parent->DefItemFont()));
    if (MenuItem && !MenuItem->Enabled()) c->Font()->SetColor(clBtnShadow);
    c->Brush()->SetStyle(bsClear);
    TRect calc = Rect(0, 0, 0, 0);
    KXDrawSkinText(c, MenuItem->Caption(), calc, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    const Integer th = calc.Height();
    // The caption gets the full width of the item and is centred by drawCaption; an image moves
    // the left edge, so the text is centred in what remains.
    TRect cr = Rect(0, h / 2 - th / 2, w, h / 2 - th / 2 + th);
    if (hasImage()) {
        const TSize img = imageSize();
        const Integer y = Parent->UseSkinSize() ? cr.Top + th / 2 - img.cy / 2 : h / 2 - img.cy / 2;
        drawImage(c, 2, y);
        cr.Left += img.cx + 5;
    }
    drawCaption(c, cr, FMouseIn || Active);
    BitBlt(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top, w, h, c->Handle(), 0, 0, SRCCOPY);
}

// The other items are told apart by identity: items made in code share
// the empty name.
void TkxSkinMainMenuBarItem::SearchActive() {
    for (TkxSkinMainMenuBarItem* it : Parent->Items())
        if (it != this && it->Active) {
            it->MouseLeave();
            return;
        }
}

// Lets up another item whose drop-down is open and tells the caller so. MouseEnter takes true to
// mean that the bar is already in use and this item's drop-down should open at once.
bool TkxSkinMainMenuBarItem::SearchDown() {
    for (TkxSkinMainMenuBarItem* it : Parent->Items())
        if (it != this && it->FDown) {
            it->SetDown(false);
            return true;
        }
    return false;
}

void TkxSkinMainMenuBarItem::MouseEnter() {
    TkxSkinMainMenuBar* bar = Parent;
    if (SearchDown()) {
        Active = FMouseIn = true;
        if (EnableMorphing()) FMorphKf = 1;
        // The click handler runs before the drop-down opens, so it can still fill or change the
        // submenu that is about to be shown. MouseDown keeps the same order.
        if (MenuItem && MenuItem->OnClick) MenuItem->OnClick(bar);
        SetDown(true);
        return;
    }
    SearchActive();
    Active = FMouseIn = true;
    Redraw();
    if (bar->OnItemMouseEnter) bar->OnItemMouseEnter(MenuItem);
    if (MenuItem && bar->Hint() != MenuItem->Hint()) bar->SetHint(MenuItem->Hint());
}

void TkxSkinMainMenuBarItem::MouseLeave() {
    Active = FMouseIn = false;
    // An item that does not animate on the way out jumps straight to its normal look. One that
    // does keeps its frame, and the Redraw below lets the timer count it back to 0.
    if (EnableAnimation() && !InActiveAnimation) {
        CurrentFrame = 0;
        Parent->DrawSkinObject(this);
    }
    if (EnableMorphing() && FDown) FMorphKf = 0;
    Redraw();
    if (Parent->OnItemMouseLeave) Parent->OnItemMouseLeave(MenuItem);
}

void TkxSkinMainMenuBarItem::MouseDown(Integer, Integer, TMouseButton Button) {
    TkxSkinMainMenuBar* bar = Parent;
    TkxNorvane* n = bar->Norvane();
    if (!Enabled || !n || Button != mbLeft || !MenuItem) return;
    if (bar->OnMainMenuItemClick) bar->OnMainMenuItemClick(IDName);
    if (MenuItem->Count() > 0) {
        // Menu mode is switched on and painted before the drop-down opens, so that the underlined
        // access keys are visible beside it.
        bar->MenuActive = true;
        bar->Repaint();
        if (MenuItem->OnClick) MenuItem->OnClick(bar);
        SetDown(true);
        return;
    }
    // An item without a submenu is a command: the main menu and any open popup are ended first, so
    // the command does not run in menu mode.
    if (n->InMainMenu()) n->SkinMainMenuClose();
    n->EndMenuForCommand();
    if (EnableMorphing()) Redraw();
    else bar->DrawSkinObject(this);
    // The command comes last. It may rebuild the bar's items, this one included, so nothing of the
    // item may be used after it.
    if (TMenu* menu = MenuItem->GetParentMenu()) menu->DispatchCommand(MenuItem->Command());
}

void TkxSkinMainMenuBarItem::SetDown(bool Value) {
    TkxSkinMainMenuBar* bar = Parent;
    if (Value) {
        FDown = true;
        bar->DrawSkinObject(this);
        TkxNorvane* n = bar->Norvane();
        // The event is raised just on the way into the main menu. Moving from one open drop-down
        // to the next finds InMainMenu already set, because TrackMenu has called EnterMainMenu.
        if (n && !n->InMainMenu() && n->OnMainMenuEnter) n->OnMainMenuEnter(bar);
        TrackMenu();
        return;
    }
    FDown = false;
    Active = false;
    if (EnableAnimation()) {
        if (InActiveAnimation) {
            // Starts the way back from beyond the last frame: Active is false by now, so
            // TestAnimate counts down from here. With 4 frames the item goes from 5 through 4, 3,
            // 2 and 1 to 0.
            CurrentFrame = FrameCount + 1;
            Redraw();
        } else {
            CurrentFrame = 0;
            bar->DrawSkinObject(this);
        }
    } else if (EnableMorphing()) {
        // Starts the fade from the fully hot look, since the pressed picture shown until now has
        // no place in the blend.
        FMorphKf = 1;
        Redraw();
    } else {
        bar->DrawSkinObject(this);
    }
}

void TkxSkinMainMenuBarItem::TrackMenu() {
    TkxSkinMainMenuBar* bar = Parent;
    TkxNorvane* n = bar->Norvane();
    if (!n || !MenuItem) return;
    n->SkinMenuOpen();
    n->EnterMainMenu();
    // The open drop-down takes the mouse; the press that opened it holds
    // no object of the bar any more, so the next item can take over.
    bar->MouseCaptureObject = -1;
    // The drop-down is lined up with the item in screen coordinates, so the item must have been
    // laid out before this is called.
    const TPoint tl = bar->ClientToScreen(ObjectRect.TopLeft());
    const TRect r = Bounds(tl.X, tl.Y, ObjectRect.Width(), ObjectRect.Height());
    n->SkinMenu->Popup(nullptr, bar->SkinData(), 0, r, MenuItem, bar->PopupToUp());
}

// ---------------------------------------------------------------------------
// TkxSkinMainMenuBar

KX_BEGIN_MESSAGE_MAP(TkxSkinMainMenuBar)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_MESSAGE(WM_SIZE, WMSize)
KX_MESSAGE(WM_MOVE, WMMove)
KX_MESSAGE(WM_CHECKPARENTBG, WMCheckParentBg)
KX_MESSAGE(WM_CLOSESKINMENU, WMCloseSkinMenu)
KX_MESSAGE(CM_MOUSEENTER, CMMouseEnter)
KX_MESSAGE(CM_MOUSELEAVE, CMMouseLeave)
KX_END_MESSAGE_MAP

namespace {
using B = TkxSkinMainMenuBar;
}

KX_PUBLISHED(TkxSkinMainMenuBar,
             Prop("ToolBarMode", &B::ToolBarMode, &B::SetToolBarMode),
             Prop("ToolBarModeItemTransparent", &B::ToolBarModeItemTransparent, &B::SetToolBarModeItemTransparent),
             Prop("UseSkinSize", &B::UseSkinSize, &B::SetUseSkinSize),
             Prop("UseSkinFont", &B::UseSkinFont, &B::SetUseSkinFont),
             Prop("ScrollMenu", &B::ScrollMenu, &B::SetScrollMenu),
             Prop("DefItemFont", &B::DefItemFont, &B::SetDefItemFont),
             Prop("DefaultWidth", &B::DefaultWidth, &B::SetDefaultWidth),
             Prop("DefaultHeight", &B::DefaultHeight, &B::SetDefaultHeight),
             Prop("PopupToUp", &B::PopupToUp, &B::SetPopupToUp), Prop("Norvane", &B::Norvane, &B::SetNorvane),
             Prop("MainMenu", &B::MainMenu, &B::SetMainMenu),
             Event("OnMainMenuItemClick", &B::OnMainMenuItemClick), Event("OnMouseEnter", &B::OnMouseEnter),
             Event("OnMouseLeave", &B::OnMouseLeave), Event("OnItemMouseEnter", &B::OnItemMouseEnter),
             Event("OnItemMouseLeave", &B::OnItemMouseLeave));

KX_PUBLISHED(TkxSkinMainMenu, Prop("SkinData", &TkxSkinMainMenu::SkinData, &TkxSkinMainMenu::SetSkinData));

KX_REGISTER_CLASSES(TkxSkinMainMenuBar, TkxSkinMainMenu)

TkxSkinMainMenuBar::TkxSkinMainMenuBar(TComponent* AOwner)
    : TkxSkinControl(AOwner), FDefItemFont(std::make_unique<TFont>()) {
    FSD.Name = "mainmenubar";
    FDefItemFont->SetName("Tahoma");
    FDefItemFont->SetHeight(13);
    FDefItemFont->SetStyle(TFontStyles{});
    FDefItemFont->SetColor(clBtnText);
    SetAlign(alTop);
    SetHeight(22);
    // The mouse is polled as well as followed by messages, since the bar may get no leave message,
    // for example while a popup holds the mouse. The handlers capture the bar itself, which owns
    // the timers.
    MouseTimer = newTimer(this, 50, [this] { TestMouse(); });
    MorphTimer = newTimer(this, 25, [this] { TestMorph(); });
    AnimateTimer = newTimer(this, 25, [this] { TestAnimate(); });
    // Returns null for an index outside the list, so a position kept from before a rebuild is not
    // followed past the end.
    ObjectHost.ItemAt = [this](Integer I) -> TkxMenuBarObject* {
        return I >= 0 && size_t(I) < ObjectList.size() ? ObjectList[size_t(I)].get() : nullptr;
    };
    ObjectHost.HitTest = [this](const TPoint& P) {
        // The first enabled object that contains the point wins, and disabled ones are passed
        // over, so they never become hot through the mouse. The result is an index into
        // ObjectList, or -1 for none.
        for (Integer i = 0; i < static_cast<Integer>(ObjectList.size()); ++i)
            if (ObjectList[size_t(i)]->Enabled && ObjectList[size_t(i)]->ObjectRect.Contains(P)) return i;
        // The item whose drop-down is open stays hot off the items.
        if (MenuActive && dynamic_cast<TkxSkinMainMenuBarItem*>(ObjectHost.HotItem())) return ObjectHost.Hot;
        return Integer(-1);
    };
    ObjectHost.OnLeave = [](TkxMenuBarObject& O) {
        if (O.Enabled) O.MouseLeave();
        return true;
    };
    ObjectHost.OnEnter = [](TkxMenuBarObject& O) {
        if (O.Enabled) O.MouseEnter();
        return true;
    };
}

// The objects hold a plain pointer to the bar, so they are freed here, while the bar's own members
// still exist.
TkxSkinMainMenuBar::~TkxSkinMainMenuBar() { ObjectList.clear(); }

void TkxSkinMainMenuBar::SetToolBarMode(bool Value) {
    FToolBarMode = Value;
    Repaint();
}
void TkxSkinMainMenuBar::SetToolBarModeItemTransparent(bool Value) {
    FToolBarModeItemTransparent = Value;
    Repaint();
}
void TkxSkinMainMenuBar::SetUseSkinSize(bool Value) {
    FUseSkinSize = Value;
    // Setting the present bounds again sends the height through SetBounds, which applies the
    // skin's height when this is on. While the form is loading, the size is left to the loader.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Width(), Height());
}
void TkxSkinMainMenuBar::SetUseSkinFont(bool Value) {
    FUseSkinFont = Value;
    Repaint();
}
void TkxSkinMainMenuBar::SetScrollMenu(bool Value) {
    FScrollMenu = Value;
    Repaint();
}

void TkxSkinMainMenuBar::SetDefItemFont(TFont* Value) {
    FDefItemFont->Assign(Value);
    if (FIndex == -1) Repaint();
}

void TkxSkinMainMenuBar::SetDefaultWidth(Integer Value) {
    FDefaultWidth = Value;
    // A value of 0 or less is stored without resizing the bar, and a bar whose FIndex is not -1
    // keeps its width as well.
    if (FIndex == -1 && Value > 0) SetWidth(Value);
}

void TkxSkinMainMenuBar::SetDefaultHeight(Integer Value) {
    FDefaultHeight = Value;
    FAsked.GiveDefaultHeight(Value);
    if (FIndex == -1 && Value > 0) SetHeight(Value);
}

void TkxSkinMainMenuBar::SetNorvane(TkxNorvane* Value) {
    if (FNorvane == Value) return;
    if (FNorvane) FNorvane->RemoveFreeNotification(this);
    FNorvane = Value;
    // The free notification is what lets Notification clear the pointer when the form skinner goes
    // first; the bar does not own it.
    if (FNorvane) FNorvane->FreeNotification(this);
}

void TkxSkinMainMenuBar::SetMainMenu(TMainMenu* Value) {
    if (FMainMenu != Value) {
        if (FMainMenu) FMainMenu->RemoveFreeNotification(this);
        FMainMenu = Value;
        if (FMainMenu) FMainMenu->FreeNotification(this);
    }
    // Runs even when the same menu is assigned again, so assigning it is a way to rebuild the
    // items after a change in the menu.
    CreateMenu();
    Repaint();
}

void TkxSkinMainMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
    TkxSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMainMenu) {
        FMainMenu = nullptr;
        // The bar's items point at menu items that belong to this menu, so they have to go with
        // it.
        ClearObjects();
    }
    if (AComponent == FMergeMenu) FMergeMenu = nullptr;
    if (AComponent == FNorvane) FNorvane = nullptr;
}

void TkxSkinMainMenuBar::GetSkinData() {
    TkxSkinControl::GetSkinData();
    // Cleared first, so that a skin without a record for the bar leaves no old picture behind and
    // paintBackground falls back to the plain face colour.
    Picture = nullptr;
    auto* r = SkinRecord<TkxDataSkinMainMenuBar>();
    if (!r) return;
    SkinRect = r->SkinRect;
    // Copies the part of the record that the bar shares with it through their common base, which
    // includes the look settings and object names used elsewhere here.
    static_cast<TkxMainMenuBarLook&>(*this) = *r;
    Picture = SkinDataStoredPicture(FSD, r->PictureIndex);
}

void TkxSkinMainMenuBar::BeforeChangeSkinData() {
    // The bar's objects keep pointers to pictures in the skin, so they are dropped before the skin
    // changes. ChangeSkinData builds them again from the new one.
    FSkinSupport = false;
    TkxSkinControl::BeforeChangeSkinData();
    ClearObjects();
}

void TkxSkinMainMenuBar::ChangeSkinData() {
    GetSkinData();
    // Has to be set before CreateMenu, because newButton reads it to decide between skinned and
    // built-in buttons.
    FSkinSupport = SkinRecord<TkxDataSkinMainMenuBar>() != nullptr;
    CreateMenu();
    // The skin has a say in the height only when it has a record for the bar and UseSkinSize is
    // on; otherwise the default height and the present one are what is left to choose from.
    const Integer h =
        FAsked.Height(FSkinSupport && FUseSkinSize ? std::optional<Integer>(SkinRect.Height()) : std::nullopt,
                      FDefaultHeight, Height());
    FAsked.BySkin(this, [&] { SetHeight(h); });
    Repaint();
}

void TkxSkinMainMenuBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    FAsked.Ask(this, AWidth, AHeight, FAnchorMove);
    // Refreshes SkinRect before it is used below. At skin size the requested height is overruled:
    // with a skin part 24 high, a request for 40 gives 24.
    GetSkinData();
    if (SkinRecord<TkxDataSkinMainMenuBar>() && FUseSkinSize) AHeight = SkinRect.Height();
    TkxSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (HandleAllocated()) Repaint();
}

// ---- items ----

std::vector<TkxSkinMainMenuBarItem*> TkxSkinMainMenuBar::Items() const {
    std::vector<TkxSkinMainMenuBarItem*> items;
    for (auto& o : ObjectList)
        if (auto* it = dynamic_cast<TkxSkinMainMenuBarItem*>(o.get())) items.push_back(it);
    return items;
}

// The three indexes are positions in ObjectList and ButtonsCount is the length of its leading run
// of buttons, so they mean nothing once the list is empty and are reset with it.
void TkxSkinMainMenuBar::ClearObjects() {
    ObjectList.clear();
    ButtonsCount = 0;
    ActiveObject = OldActiveObject = MouseCaptureObject = -1;
}

TMainMenu* TkxSkinMainMenuBar::GetChildMainMenu() const {
    // A menu set by Merge goes before the active MDI child's. For the child, the first main menu
    // among its components is taken.
    if (FMergeMenu) return FMergeMenu;
    TForm* main = Application()->MainForm();
    if (!main || main->FormStyle() != fsMDIForm) return nullptr;
    TForm* child = main->ActiveMDIChild();
    if (!child) return nullptr;
    for (Integer i = 0; i < child->ComponentCount(); ++i)
        if (auto* m = dynamic_cast<TMainMenu*>(child->Components(i))) return m;
    return nullptr;
}

void TkxSkinMainMenuBar::CreateMenu() {
    // Comes before the test for a menu, so a bar that has lost its menu ends up empty rather than
    // keeping old items.
    ClearObjects();
    TMainMenu* child = nullptr;
    if (FNorvane && (FNorvane->FForm->FormStyle() == fsMDIForm || FMergeMenu)) child = GetChildMainMenu();
    if (!FMainMenu) return;
    TkxDataSkinMainMenuBarItem* rec = nullptr;
    if (skinLoaded(FSD)) rec = dynamic_cast<TkxDataSkinMainMenuBarItem*>(objectRecord(FSD, MenuBarItem));
    ChildMenuIn = child != nullptr;
    // Merged menus are laid out to the bar's whole width, and the bar keeps
    // them so: the marker's drop-down cannot show two menus' items apart.
    if (ChildMenuIn && FScrollMenu) FScrollMenu = false;
    std::vector<TMenuItem*> list;
    TMenuItem* root = FMainMenu->Items();
    if (child) {
        // The bar's own group indexes are left to the child where both have them.
        TMenuItem* croot = child->Items();
        // With group indexes 0, 1 and 9 in the bar's menu and 1 and 2 in the child's, the bar's 1
        // is left out and the result is the bar's 0, the child's 1 and 2, then the bar's 9.
        for (Integer i = 0; i < root->Count(); ++i) {
            TMenuItem* mi = root->Items(i);
            bool taken = false;
            for (Integer k = 0; k < croot->Count() && !taken; ++k) taken = croot->Items(k)->GroupIndex() == mi->GroupIndex();
            if (!taken) list.push_back(mi);
        }
        for (Integer k = 0; k < croot->Count(); ++k) list.push_back(croot->Items(k));
        // The sort must be stable: items that share a group index keep the order they have in
        // their menu.
        std::stable_sort(list.begin(), list.end(),
                         [](TMenuItem* a, TMenuItem* b) { return a->GroupIndex() < b->GroupIndex(); });
    } else {
        for (Integer i = 0; i < root->Count(); ++i) list.push_back(root->Items(i));
    }
    for (TMenuItem* mi : list) {
        if (!mi->Visible()) continue;
        auto item = std::make_unique<TkxSkinMainMenuBarItem>(this, rec);
        item->IDName = mi->Name();
        item->Enabled = mi->Enabled();
        item->OldEnabled = item->Enabled;
        item->MenuItem = mi;
        ObjectList.push_back(std::move(item));
    }
    // The buttons go in after the items because each is inserted at the front of the list. This
    // shifts the items' positions, which does no harm here as ClearObjects has reset the kept
    // indexes.
    if (FMDIChildMax) {
        AddButtons();
        if (TkxNorvane* c = GetMDIChildNorvaneComponent()) CheckButtons(c->BorderIcons());
    }
}

void TkxSkinMainMenuBar::UpDateItems() {
    CreateMenu();
    Repaint();
    // The new objects have not been entered yet. With no active index and the timer running,
    // TestMouse finds the one under a resting cursor without waiting for a mouse move.
    ActiveObject = OldActiveObject = -1;
    MouseTimer->SetEnabled(true);
}

void TkxSkinMainMenuBar::UpDateEnabledItems() {
    for (TkxSkinMainMenuBarItem* it : Items())
        if (it->MenuItem) {
            it->Enabled = it->MenuItem->Enabled();
            it->OldEnabled = it->Enabled;
        }
    Repaint();
}

void TkxSkinMainMenuBar::Merge(TMainMenu* Menu) {
    // The old menu's notification is withdrawn before the new one is asked for. Passing null has
    // the same effect as UnMerge.
    if (FMergeMenu) FMergeMenu->RemoveFreeNotification(this);
    FMergeMenu = Menu;
    if (FMergeMenu) FMergeMenu->FreeNotification(this);
    UpDateItems();
}

void TkxSkinMainMenuBar::UnMerge() {
    if (FMergeMenu) FMergeMenu->RemoveFreeNotification(this);
    FMergeMenu = nullptr;
    UpDateItems();
}

// ---- the maximised child's buttons ----

TkxMenuBarObject* TkxSkinMainMenuBar::newButton(const String& Name, TStdCommand Command) {
    // Each button is put at the front, so the buttons fill the first ButtonsCount places in the
    // reverse of the order they were made. DeleteButtons, CheckButtons and CloseSysMenu count on
    // that leading run.
    TkxMenuBarObject* made = nullptr;
    if (FSkinSupport) {
        auto* rec = dynamic_cast<TkxDataSkinMainMenuBarButton*>(objectRecord(FSD, Name));
        auto b = std::make_unique<TkxSkinMainMenuBarButton>(this, rec);
        // A record the skin lacks leaves the built-in button of that place.
        if (!rec) b->Command = Command;
        b->IDName = Name;
        made = b.get();
        ObjectList.insert(ObjectList.begin(), std::move(b));
    } else {
        auto b = std::make_unique<TkxSkinMainMenuBarButton>(this, nullptr);
        b->Command = Command;
        b->IDName = Name;
        made = b.get();
        ObjectList.insert(ObjectList.begin(), std::move(b));
    }
    ++ButtonsCount;
    return made;
}

void TkxSkinMainMenuBar::AddButtons() {
    ButtonsCount = 0;
    if (FSkinSupport) {
        // The order fixes the places: after the four insertions the list begins with system menu,
        // close, maximise, minimise. CalcRects puts the first at the left and the others from the
        // right edge inwards, which leaves close outermost.
        newButton(MinButton, cmMinimize);
        newButton(MaxButton, cmMaximize);
        newButton(CloseButton, cmClose);
        newButton(SysMenuButton, cmSysMenu);
    } else {
        newButton("MinButton", cmMinimize);
        newButton("MaxButton", cmMaximize);
        newButton("CloseButton", cmClose);
        newButton("SysMenuButton", cmSysMenu);
    }
}

void TkxSkinMainMenuBar::DeleteButtons() {
    // Both indexes may point at a button or at an item that is about to move forward four places,
    // so they are dropped before the list is cut.
    ActiveObject = MouseCaptureObject = -1;
    const Integer n = std::min<Integer>(ButtonsCount, static_cast<Integer>(ObjectList.size()));
    ObjectList.erase(ObjectList.begin(), ObjectList.begin() + n);
    ButtonsCount = 0;
}

void TkxSkinMainMenuBar::CheckButtons(TkxBorderIcons Icons) {
    for (Integer i = 0; i < ButtonsCount && i < static_cast<Integer>(ObjectList.size()); ++i) {
        auto* b = dynamic_cast<TkxSkinMainMenuBarButton*>(ObjectList[size_t(i)].get());
        if (!b) continue;
        // Starts from enabled, so an icon that has come back is usable again. The close and
        // maximise buttons stay enabled whatever the child's icons are.
        b->Enabled = true;
        if (b->Command == cmMinimize && !Icons.Contains(kxbiMinimize)) b->Enabled = false;
        if (b->Command == cmSysMenu && !Icons.Contains(kxbiSystemMenu)) b->Enabled = false;
    }
}

void TkxSkinMainMenuBar::MDIChildMaximize() {
    // A second call while the buttons are there does nothing; without this test four more would be
    // inserted.
    if (FMDIChildMax) return;
    FMDIChildMax = true;
    OldActiveObject = ActiveObject = MouseCaptureObject = -1;
    AddButtons();
    if (TkxNorvane* c = GetMDIChildNorvaneComponent()) CheckButtons(c->BorderIcons());
    Repaint();
}

void TkxSkinMainMenuBar::MDIChildRestore() {
    TkxNorvane* c = GetMDIChildNorvaneComponent();
    // The buttons go when no child component is returned any more. While there still is one, for
    // example after switching children, they stay and take on its border icons.
    if (!c && FMDIChildMax) {
        FMDIChildMax = false;
        DeleteButtons();
        Repaint();
    } else if (c) {
        CheckButtons(c->BorderIcons());
    }
}

void TkxSkinMainMenuBar::CloseSysMenu() {
    for (Integer i = 0; i < ButtonsCount && i < static_cast<Integer>(ObjectList.size()); ++i) {
        auto* b = dynamic_cast<TkxSkinMainMenuBarButton*>(ObjectList[size_t(i)].get());
        if (!b || b->Command != cmSysMenu || !b->FDown) continue;
        b->FDown = false;
        // A button under the mouse keeps its hot look when its menu closes; elsewhere it goes back
        // to normal.
        if (i != ActiveObject) b->Active = b->FMouseIn = false;
        DrawSkinObject(b);
    }
}

// ---- menu mode ----

void TkxSkinMainMenuBar::MenuEnter() {
    // Set before the repaint, so that the captions are painted with their access keys underlined.
    MenuActive = true;
    Repaint();
    const auto items = Items();
    if (items.empty()) return;
    TkxSkinMainMenuBarItem* hot = nullptr;
    for (TkxSkinMainMenuBarItem* it : items)
        if (it->Active) {
            hot = it;
            break;
        }
    (hot ? hot : items.front())->MouseEnter();
    if (!FNorvane) return;
    FNorvane->HookApp();
    FNorvane->EnterMainMenu();
    if (FNorvane->OnMainMenuEnter) FNorvane->OnMainMenuEnter(this);
}

void TkxSkinMainMenuBar::MenuClose() {
    // The drop-down has closed but menu mode goes on, so the item returns from pressed to hot and
    // the arrow keys can continue from it. Opening an item lets up the one before, so the search
    // stops at the first found.
    for (TkxSkinMainMenuBarItem* it : Items())
        if (it->FDown) {
            it->FDown = false;
            it->Active = true;
            if (it->EnableMorphing()) it->FMorphKf = 1;
            DrawSkinObject(it);
            return;
        }
}

void TkxSkinMainMenuBar::MenuExit() {
    MenuActive = false;
    Repaint();
    for (TkxSkinMainMenuBarItem* it : Items())
        if (it->FDown || it->Active) {
            // The state is cleared before Redraw, which starts the way back to the normal look:
            // the blend from 1, or the frames counted down when the item animates on leaving.
            it->FDown = it->Active = it->FMouseIn = false;
            if (it->EnableMorphing()) it->FMorphKf = 1;
            if (!it->EnableAnimation() || it->InActiveAnimation) {
                it->Redraw();
            } else {
                it->CurrentFrame = 0;
                DrawSkinObject(it);
            }
            break;
        }
    // Forgets the hot object, so that the mouse resting on an item counts as entering it anew.
    ActiveObject = OldActiveObject = -1;
}

namespace {
// Going back is done by walking a reversed copy, so one search serves both directions. With items
// A, B and C and C active, a step forward leaves C, finds nothing after it and wraps to A.
// Disabled items and those that do not fit are passed over.
void stepItem(const std::vector<TkxSkinMainMenuBarItem*>& Items, bool Forward) {
    std::vector<TkxSkinMainMenuBarItem*> items = Items;
    if (!Forward) std::reverse(items.begin(), items.end());
    auto eligible = [](TkxSkinMainMenuBarItem* it) { return it->Enabled && it->Visible; };
    Integer current = -1;
    for (Integer i = 0; i < static_cast<Integer>(items.size()); ++i)
        if (eligible(items[size_t(i)]) && (items[size_t(i)]->Active || items[size_t(i)]->FDown)) {
            current = i;
            break;
        }
    // Leaving clears Active but not FDown. If the item's drop-down was open, the next item's
    // MouseEnter finds it through SearchDown, closes it and opens its own, so the arrow keys move
    // an open menu along the bar.
    if (current >= 0) items[size_t(current)]->MouseLeave();
    for (Integer i = current + 1; i < static_cast<Integer>(items.size()); ++i)
        if (eligible(items[size_t(i)])) {
            items[size_t(i)]->MouseEnter();
            return;
        }
    for (TkxSkinMainMenuBarItem* it : items)
        if (eligible(it)) {
            it->MouseEnter();
            return;
        }
}
} // namespace

void TkxSkinMainMenuBar::NextMainMenuItem() { stepItem(Items(), true); }

void TkxSkinMainMenuBar::PriorMainMenuItem() { stepItem(Items(), false); }

bool TkxSkinMainMenuBar::FindHotKeyItem(Word Key) {
    if (!FNorvane || ObjectList.empty() || !FNorvane->FForm->Visible()) return false;
    for (TkxSkinMainMenuBarItem* it : Items()) {
        if (!it->Enabled || !it->Visible || !it->MenuItem || !IsAccel(Key, it->MenuItem->Caption())) continue;
        it->MouseEnter();
        // When a menu is open, an item with a submenu needs no press, as MouseEnter has already
        // moved an open drop-down to it. Otherwise the press opens the submenu or runs the
        // command.
        if (!(FNorvane->InMenu() && it->MenuItem->Count() > 0)) it->MouseDown(0, 0, mbLeft);
        return true;
    }
    return false;
}

bool TkxSkinMainMenuBar::CheckReturnKey() {
    if (!FNorvane) return false;
    for (TkxSkinMainMenuBarItem* it : Items()) {
        if (!it->MenuItem) continue;
        // Enter acts on a pressed item that has no submenu, or on a hot item while no popup is
        // showing. With a popup open, false is returned and the key is left to the caller.
        if ((it->FDown && it->MenuItem->Count() == 0) || (it->Active && !FNorvane->SkinMenu->Visible)) {
            it->Active = false;
            it->MouseDown(0, 0, mbLeft);
            return true;
        }
    }
    return false;
}

// ---- scroll marker ----

TRect TkxSkinMainMenuBar::GetMarkerRect() const {
    // The strip lies inside the items' area, so it moves with NewItemsRect when the child's
    // buttons take room at the right.
    return Rect(NewItemsRect.Right - 5, NewItemsRect.Top, NewItemsRect.Right, NewItemsRect.Bottom);
}

void TkxSkinMainMenuBar::DrawMarker(TCanvas* Cnvs) {
    TColor c;
    if (FSkinSupport) c = MarkerActive ? TrackMarkActiveColor : TrackMarkColor;
    else c = MarkerActive ? clBtnText : clBtnShadow;
    DrawArrowImage(Cnvs, GetMarkerRect(), c, 2);
}

void TkxSkinMainMenuBar::TrackScrollMenu() {
    if (!FNorvane || !FMainMenu) return;
    Integer start = 0;
    for (TkxSkinMainMenuBarItem* it : Items())
        if (it->Visible) ++start;
    const TRect m = GetMarkerRect();
    const TPoint tl = ClientToScreen(m.TopLeft());
    const TRect r = Bounds(tl.X, tl.Y, m.Width(), m.Height());
    FNorvane->SkinMenuOpen();
    TMainMenu* child = nullptr;
    if (FNorvane->FForm->FormStyle() == fsMDIForm || FMergeMenu) child = GetChildMainMenu();
    if (child) FNorvane->SkinMenu->Popup2(nullptr, FSD, start, r, FMainMenu->Items(), child->Items(), false);
    else FNorvane->SkinMenu->Popup(nullptr, FSD, start, r, FMainMenu->Items(), false);
}

// ---- painting ----

TCanvas* TkxSkinMainMenuBar::DrawCanvas() { return FDrawCanvas ? FDrawCanvas : Canvas(); }

bool TkxSkinMainMenuBar::transparentBar() const { return FSkinSupport && FSD && FSD->MainMenuBarTransparent; }

void TkxSkinMainMenuBar::DrawSkinObject(TkxMenuBarObject* Obj) {
    if (!HandleAllocated()) return;
    auto* item = dynamic_cast<TkxSkinMainMenuBarItem*>(Obj);
    // A see-through item has the bar's background under it, so the whole bar is repainted.
    // PaintMenuBar calls Draw on the objects and not this method; calling this from a Draw would
    // repaint without end.
    if (item && FSkinSupport && (ItemTransparent || (FToolBarMode && FToolBarModeItemTransparent))) {
        Repaint();
        return;
    }
    if (!Obj->Visible) return;
    Obj->Draw(DrawCanvas());
}

void TkxSkinMainMenuBar::CalcRects() {
    if (FSkinSupport) {
        // Keeps the skin's right margin at any bar width. With a skin 200 wide, an items' area
        // ending at 190 and a bar of 500, the area ends at 500 + 190 - 200 = 490, ten pixels from
        // the edge as in the skin.
        NewItemsRect = Rect(ItemsRect.Left, ItemsRect.Top, Width() + ItemsRect.Right - SkinRect.Width(), ItemsRect.Bottom);
        if (!FUseSkinSize) NewItemsRect.Bottom = Height() + ItemsRect.Bottom - SkinRect.Height();
    } else {
        NewItemsRect = Rect(2, 2, Width() - 2, Height() - 2);
    }
    // The places below are given by position, so they need the complete set of four buttons at the
    // front of the list.
    if (!FMDIChildMax || ButtonsCount != 4 || ObjectList.size() < 4) return;
    auto place = [this](TkxMenuBarObject* o, bool AtLeft) {
        auto* b = static_cast<TkxSkinMainMenuBarButton*>(o);
        Integer w, h;
        if (b->FSkinSupport && b->Picture) {
            w = b->SkinRect.Width();
            h = b->SkinRect.Height();
        } else {
            // A built-in button is a square as high as the items' area.
            w = h = NewItemsRect.Height();
        }
        const Integer top = NewItemsRect.Top + NewItemsRect.Height() / 2 - h / 2;
        if (AtLeft) {
            o->ObjectRect = Bounds(NewItemsRect.Left, top, w, h);
            // Each button placed takes its width and a gap of two pixels from the area, so the
            // menu items are later laid out between the buttons. This is why CalcRects has to run
            // before the items are drawn.
            NewItemsRect.Left += w + 2;
        } else {
            o->ObjectRect = Bounds(NewItemsRect.Right - w, top, w, h);
            NewItemsRect.Right -= w + 2;
        }
    };
    place(ObjectList[0].get(), true);
    for (size_t i = 1; i < 4; ++i) place(ObjectList[i].get(), false);
}

void TkxSkinMainMenuBar::BarImage(TBitmap* B, const TRect& R) {
    TBitmap whole;
    whole.SetPixelFormat(pf24bit);
    whole.SetSize(Width(), Height());
    // Paints the background at the bar's full size and cuts out R, because a stretched picture
    // painted at the item's size would not match its surroundings.
    paintBackground(&whole);
    BitBlt(B->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), whole.Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
}

void TkxSkinMainMenuBar::paintToolPanel(TBitmap* B) {
    auto* rec = FSD.Record<TkxDataSkinCustomControl>("resizetoolpanel");
    // The general panel stands in when the skin has no panel made for tool bars.
    if (!rec) rec = FSD.Record<TkxDataSkinCustomControl>("panel");
    if (!rec) return;
    TBitmap* pic = SkinDataStoredPicture(FSD, rec->PictureIndex);
    if (!pic) return;
    const TkxNinePartGeometry& geo = *rec;
    const TkxNinePartGeometry placed = geo.Place(rec->SkinRect, Width(), Height());
    TBitmap part;
    CreateSkinImage(geo, placed, &part, pic, rec->SkinRect, Width(), Height(), true, *rec);
    B->Canvas()->Draw(0, 0, &part);
}

void TkxSkinMainMenuBar::paintBackground(TBitmap* B) {
    TCanvas* c = B->Canvas();
    const Integer w = B->Width(), h = B->Height();
    if (!FSkinSupport || !Picture) {
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Rect(0, 0, w, h));
        return;
    }
    // The order of these cases matters: transparency goes before any picture, and skin size goes
    // before tool bar mode, so the tool panel shows only when UseSkinSize is off.
    if (transparentBar()) {
        GetParentImage(this, c);
    } else if (FUseSkinSize) {
        TBitmap part;
        CreateHSkinImage(ItemsRect.Left, SkinRect.Width() - ItemsRect.Right, &part, Picture, SkinRect, w, h,
                         StretchEffect);
        c->Draw(0, 0, &part);
    } else if (FToolBarMode) {
        paintToolPanel(B);
    } else {
        TBitmap part;
        part.SetSize(w, h);
        const Integer sh = SkinRect.Height();
        // The top and bottom quarters are kept as borders and the rest is stretched: for a bar
        // part 24 high, the middle runs from 6 to 18.
        CreateStretchImage(&part, Picture, SkinRect, Rect(ItemsRect.Left, sh / 4, ItemsRect.Right, sh - sh / 4), true);
        c->Draw(0, 0, &part);
    }
}

void TkxSkinMainMenuBar::PaintMenuBar(TCanvas* Cnvs) {
    const Integer w = Width(), h = Height();
    if (w <= 0 || h <= 0) return;
    GetSkinData();
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, h);
    paintBackground(&b);
    // Comes after the background and before the objects: it starts NewItemsRect afresh from the
    // bar's present size, and each item's Layout reads it.
    CalcRects();
    Scroll = false;
    TCanvas* saved = FDrawCanvas;
    // Directs anything painted through DrawCanvas into the bitmap while the bar is being built up.
    // The earlier value is put back afterwards.
    FDrawCanvas = b.Canvas();
    for (size_t i = 0; i < ObjectList.size(); ++i)
        if (ObjectList[i]->Visible) ObjectList[i]->Draw(b.Canvas());
    if (Scroll && FScrollMenu) DrawMarker(b.Canvas());
    FDrawCanvas = saved;
    BitBlt(Cnvs->Handle(), 0, 0, w, h, b.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TkxSkinMainMenuBar::WMEraseBkgnd(TMessage& Message) {
    TCanvas c;
    c.SetHandle(reinterpret_cast<HDC>(Message.WParam));
    // The whole bar is painted in answer to the erase message, through a bitmap, so no blank
    // background shows in between.
    PaintMenuBar(&c);
    // The device context belongs to the sender of the message, so it is detached before the canvas
    // goes out of scope. The result of 1 tells Windows that the background is done.
    c.SetHandle(nullptr);
    Message.Result = 1;
}

void TkxSkinMainMenuBar::WMSize(TMessage& Message) {
    InheritedMessage<TkxSkinMainMenuBar>(Message);
    CalcRects();
}

void TkxSkinMainMenuBar::WMMove(TMessage& Message) {
    InheritedMessage<TkxSkinMainMenuBar>(Message);
    // A transparent bar shows the part of its parent that lies beneath it, so that picture is out
    // of date once the bar moves.
    if (FSkinSupport && FSD && FSD->MainMenuBarTransparent && Align() == alNone) Repaint();
}

void TkxSkinMainMenuBar::WMCheckParentBg(TMessage&) {
    if (transparentBar()) Repaint();
}

void TkxSkinMainMenuBar::WMCloseSkinMenu(TMessage&) { CloseSysMenu(); }

// ---- mouse ----

void TkxSkinMainMenuBar::TestActive(Integer X, Integer Y) {
    if (ObjectList.empty()) return;
    const TPoint p = Point(X, Y);
    // Finds the object at the point and sends the leave and enter calls through the handlers set
    // in the constructor.
    ObjectHost.Test(p);
    if (Scroll && FScrollMenu && HandleAllocated()) {
        const bool in = GetMarkerRect().Contains(p);
        // The marker is painted just when its state changes, as this runs at each tick of the
        // mouse timer.
        if (in != MarkerActive) {
            MarkerActive = in;
            DrawMarker(Canvas());
        }
    }
}

void TkxSkinMainMenuBar::TestMouse() {
    POINT sp{};
    GetCursorPos(&sp);
    const TPoint p = ScreenToClient(Point(sp.X, sp.Y));
    if (p.X < 0 || p.Y < 0 || p.X > Width() || p.Y > Height()) {
        MouseTimer->SetEnabled(false);
        // The point -1, -1 lies in no object, so the hot one is left, except that in menu mode
        // HitTest keeps a hot menu item.
        TestActive(-1, -1);
    } else {
        TestActive(p.X, p.Y);
    }
}

void TkxSkinMainMenuBar::TestMorph() {
    const bool stepped = ObjectHost.Tick(static_cast<Integer>(ObjectList.size()), [](TkxMenuBarObject& O) {
        if (!O.EnableMorphing() || !O.CanMorphing()) return false;
        O.DoMorphing();
        return true;
    });
    // Stops once no object has a blend to move on. Redraw starts it again at the next change of
    // state.
    if (!stepped) MorphTimer->SetEnabled(false);
}

void TkxSkinMainMenuBar::TestAnimate() {
    bool stepped = false;
    for (TkxSkinMainMenuBarItem* it : Items()) {
        if (!it->EnableAnimation()) continue;
        // An active item counts up to FrameCount + 1 and an inactive one down to 0. With 4 frames,
        // steps 1 to 4 show the frames and 5 shows the settled hot look, after which the item no
        // longer keeps the timer running.
        if (it->Active && it->CurrentFrame <= it->FrameCount) {
            ++it->CurrentFrame;
            DrawSkinObject(it);
            stepped = true;
        } else if (!it->Active && it->CurrentFrame > 0) {
            --it->CurrentFrame;
            DrawSkinObject(it);
            stepped = true;
        }
    }
    if (!stepped) AnimateTimer->SetEnabled(false);
}

void TkxSkinMainMenuBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // TestMouse stops its own timer when the cursor is outside, so a move over the bar starts it
    // again.
    if (!MouseTimer->Enabled()) MouseTimer->SetEnabled(true);
    TkxSkinControl::MouseMove(Shift, X, Y);
}

void TkxSkinMainMenuBar::CMMouseEnter(TMessage& Message) {
    InheritedMessage<TkxSkinMainMenuBar>(Message);
    if (Designing()) return;
    if (OnMouseEnter) OnMouseEnter(this);
    MouseTimer->SetEnabled(true);
}

void TkxSkinMainMenuBar::CMMouseLeave(TMessage& Message) {
    InheritedMessage<TkxSkinMainMenuBar>(Message);
    if (Designing()) return;
    if (OnMouseLeave) OnMouseLeave(this);
    MouseTimer->SetEnabled(false);
    TestActive(-1, -1);
}

void TkxSkinMainMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TkxSkinControl::MouseDown(Button, Shift, X, Y);
    // Brings the active object up to date with the press position, as the last timer tick may be
    // older than the press.
    TestActive(X, Y);
    if (ActiveObject >= 0 && ActiveObject < static_cast<Integer>(ObjectList.size())) {
        // Set before the object gets the press, because TrackMenu clears it when a drop-down
        // opens; set afterwards, it would undo that.
        MouseCaptureObject = ActiveObject;
        TkxMenuBarObject* o = ObjectList[size_t(ActiveObject)].get();
        o->MouseDown(X, Y, Button);
        // The press may have rebuilt the list and freed the object. A rebuild resets the capture
        // index to -1, so this condition fails before the old pointer is used. An item that opened
        // its drop-down is ruled out in the same way, while the system menu button keeps its
        // capture and gets the double click.
        if (Shift.Contains(ssDouble) && MouseCaptureObject >= 0 &&
            MouseCaptureObject < static_cast<Integer>(ObjectList.size()) && ObjectList[size_t(MouseCaptureObject)].get() == o)
            o->DblClick();
    } else if (Scroll && FScrollMenu && GetMarkerRect().Contains(Point(X, Y))) {
        TrackScrollMenu();
    }
}

void TkxSkinMainMenuBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The release goes to the object that took the press, even if the mouse is elsewhere by now;
    // the object decides by its own state whether that still counts.
    if (MouseCaptureObject >= 0 && MouseCaptureObject < static_cast<Integer>(ObjectList.size())) {
        TkxMenuBarObject* o = ObjectList[size_t(MouseCaptureObject)].get();
        // Cleared before the call, since the release can run a command that changes the list.
        MouseCaptureObject = -1;
        o->MouseUp(X, Y, Button);
    } else {
        MouseCaptureObject = -1;
    }
    TkxSkinControl::MouseUp(Button, Shift, X, Y);
}

} // namespace kx
