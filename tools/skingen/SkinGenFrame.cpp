// The form frame: main picture with its inactive twin and shaping mask, the
// caption and its buttons, the layered glow around the form, and the pop-up
// menu and hint windows.
#include <algorithm>

#include "tools/skingen/SkinBuilder.h"
#include "tools/skingen/SkinPalette.h"

namespace kx::skingen {

namespace {

using namespace palette;

// The frame picture and where things lie in it, for the skin being painted.
TFrameShape gShape;

// Caption buttons: cells of one picture, a row per glyph and a column per look.
constexpr Integer kCapBtnW = 30, kCapBtnH = 22, kCapBtnTop = 4;
enum TCaptionGlyph { cgClose, cgMaximize, cgRestore, cgMinimize, cgSysMenu, cgRollUp, cgRollDown, cgCount };
enum TCaptionLook { clNormal, clHot, clDown, clInactive, clCount };

// Layered glow around the form.
constexpr Integer kGlowSpread = 10;

// The client's bottom, above the status strip when there is one.
Integer clientBottom() { return gShape.Height - gShape.Border - gShape.StatusHeight; }

void drawFrame(TkxBitmap& B, TkxColor Edge) {
    DrawRoundBox(B, Rect(0, 0, gShape.Width, gShape.Height), gShape.Radius, TBoxLook{gShape.Face, gShape.Face, Edge, 0},
                 Edge);
    const TRect client = Rect(gShape.Border, gShape.CaptionHeight, gShape.Width - gShape.Border, clientBottom());
    B.FillRect(Rect(client.Left - 1, client.Top - 1, client.Right + 1, client.Bottom + 1), BorderLight);
    B.FillRect(client, Face);
    if (gShape.StatusHeight > 0) PaintFrameObjects(B, gShape);
}

TRect captionCell(TCaptionGlyph G, TCaptionLook L) {
    return Bounds(L * kCapBtnW, G * kCapBtnH, kCapBtnW, kCapBtnH);
}

void drawCaptionGlyph(TkxBitmap& B, const TRect& Cell, TCaptionGlyph G, TkxColor C) {
    const Integer cx = Cell.Left + Cell.Width() / 2, cy = Cell.Top + Cell.Height() / 2;
    switch (G) {
    case cgClose:
        for (Integer i = -4; i <= 4; ++i) {
            B.SetPixel(cx + i, cy + i, C);
            B.SetPixel(cx + i, cy - i, C);
        }
        break;
    case cgMaximize:
        B.FillRect(Rect(cx - 4, cy - 4, cx + 5, cy + 5), C);
        B.FillRect(Rect(cx - 3, cy - 2, cx + 4, cy + 4), B.GetPixel(Cell.Left, Cell.Top));
        break;
    case cgRestore: {
        const TkxColor back = B.GetPixel(Cell.Left, Cell.Top);
        B.FillRect(Rect(cx - 2, cy - 5, cx + 5, cy + 2), C);
        B.FillRect(Rect(cx - 1, cy - 4, cx + 4, cy + 1), back);
        B.FillRect(Rect(cx - 4, cy - 2, cx + 3, cy + 5), C);
        B.FillRect(Rect(cx - 3, cy - 1, cx + 2, cy + 4), back);
        break;
    }
    case cgMinimize:
        B.FillRect(Rect(cx - 4, cy + 2, cx + 5, cy + 3), C);
        break;
    case cgSysMenu:
        // A small window with its title bar.
        B.FillRect(Rect(cx - 5, cy - 4, cx + 6, cy + 5), C);
        B.FillRect(Rect(cx - 4, cy - 1, cx + 5, cy + 4), B.GetPixel(Cell.Left, Cell.Top));
        break;
    case cgRollUp:
    case cgRollDown:
        // A chevron: up rolls the form up, down lets it out again.
        for (Integer i = 0; i <= 4; ++i) {
            const Integer y = G == cgRollUp ? cy + 2 - i : cy - 2 + i;
            B.SetPixel(cx - 4 + i, y, C);
            B.SetPixel(cx + 4 - i, y, C);
            B.SetPixel(cx - 4 + i, G == cgRollUp ? y + 1 : y - 1, C);
            B.SetPixel(cx + 4 - i, G == cgRollUp ? y + 1 : y - 1, C);
        }
        break;
    default:
        break;
    }
}

Integer addCaptionButtons(TSkinBuilder& B) {
    auto p = TSkinBuilder::NewPicture(kCapBtnW * clCount, kCapBtnH * cgCount, gShape.Face);
    for (Integer g = 0; g < cgCount; ++g)
        for (Integer l = 0; l < clCount; ++l) {
            const auto glyph = static_cast<TCaptionGlyph>(g);
            const auto look = static_cast<TCaptionLook>(l);
            const TRect cell = captionCell(glyph, look);
            const bool close = glyph == cgClose;
            TkxColor back = gShape.Face, ink = Glyph;
            if (look == clHot) {
                back = close ? Rgb(0xE8, 0x11, 0x23) : FaceDark;
                ink = close ? TextOnAccent : Text;
            } else if (look == clDown) {
                back = close ? Rgb(0xB5, 0x0E, 0x1C) : Rgb(0xD2, 0xD7, 0xDE);
                ink = close ? TextOnAccent : Text;
            } else if (look == clInactive) {
                ink = TextDisabled;
            }
            p->FillRect(cell, back);
            drawCaptionGlyph(*p, cell, glyph, ink);
        }
    return B.AddPicture("captionbuttons.bmp", *p);
}

void addCaptionButton(TSkinBuilder& B, Integer Picture, const char* Name, const char* Hint,
                      TStdCommand Command, TCaptionGlyph Glyph) {
    auto& r = B.AddObject<TkxDataSkinStdButton>(Name);
    r.Hint = Hint;
    r.Command = Command;
    r.SkinRectInAPicture = true;
    r.ActivePictureIndex = Picture;
    r.SkinRect = captionCell(Glyph, clNormal);
    r.ActiveSkinRect = captionCell(Glyph, clHot);
    r.DownRect = captionCell(Glyph, clDown);
    r.InActiveSkinRect = captionCell(Glyph, clInactive);
    r.Morphing = true;
    // The images while the form is in the state the button undoes.
    if (Command == cmMaximize || Command == cmRollUp) {
        const TCaptionGlyph undo = Command == cmMaximize ? cgRestore : cgRollDown;
        r.RestoreRect = captionCell(undo, clNormal);
        r.RestoreActiveRect = captionCell(undo, clHot);
        r.RestoreDownRect = captionCell(undo, clDown);
        r.RestoreInActiveRect = captionCell(undo, clInactive);
    }
    // As the reader would derive it, so that the skin reads back as written.
    r.RestoreHint = DeriveRestoreHint(r.RestoreHint, r.Hint, r.Command);
}

// A grey alpha mask (grey level = opacity) of a W x H box rounded by Radius;
// OpenBottom leaves the bottom corners square, as a tab's foot.
std::unique_ptr<TkxBitmap> coverageMask(Integer W, Integer H, bool OpenBottom) {
    auto m = TSkinBuilder::NewPicture(W, H, Rgb(0, 0, 0));
    const TSize box{W, OpenBottom ? H + Radius + 1 : H};
    for (Integer y = 0; y < H; ++y)
        for (Integer x = 0; x < W; ++x) {
            const Byte g = Byte(RoundCoverage(x, y, box, Radius, 0) * 255 / 16);
            m->SetPixel(x, y, Rgb(g, g, g));
        }
    return m;
}

// The caption's tab row: a tab stands on the client area's top edge; the
// selected one takes the client's face so that it runs into the client.
constexpr Integer kTabW = 40, kTabH = 22;

void addCaptionTab(TSkinBuilder& B) {
    const TBoxLook looks[3] = {TBoxLook{FaceDark, FaceDark, BorderLight, 0},
                               TBoxLook{AccentPale, AccentPale, AccentLight, 0}, TBoxLook{Face, Face, Border, 0}};
    // Boxes taller than their cells, so that no bottom edge shows.
    auto p = TSkinBuilder::NewPicture(3 * kTabW, kTabH + Radius + 1, gShape.Face);
    for (Integer i = 0; i < 3; ++i)
        DrawRoundBox(*p, Bounds(i * kTabW, 0, kTabW, kTabH + Radius + 1), Radius, looks[i], gShape.Face);
    auto& t = B.AddObject<TkxDataSkinCaptionTab>("captiontab");
    t.ActivePictureIndex = B.AddPicture("captiontab.bmp", *p);
    auto mask = coverageMask(kTabW, kTabH, true);
    t.AlphaMaskPictureIndex = t.AlphaMaskActivePictureIndex = t.AlphaMaskInActivePictureIndex =
        B.AddPicture("captiontab_mask.bmp", *mask);
    t.SkinRectInAPicture = true;
    t.SkinRect = Bounds(0, 0, kTabW, kTabH);
    t.ActiveSkinRect = Bounds(kTabW, 0, kTabW, kTabH);
    t.DownRect = Bounds(2 * kTabW, 0, kTabW, kTabH);
    t.FontName = "Tahoma";
    t.FontHeight = 13;
    t.FontColor = ToColor(Text);
    t.ActiveFontColor = ToColor(Text);
    t.DownFontColor = ToColor(AccentDark);
    t.LeftOffset = t.RightOffset = Radius + 1;
    t.TopPosition = -1;
    t.ClRect = Rect(Radius + 1, 1, kTabW - Radius - 1, kTabH);
}

// The caption's menu button: an accent pill at the caption's left, grey
// while the form is inactive.
constexpr Integer kMenuBtnW = 50, kMenuBtnH = 22;

void addCaptionMenuButton(TSkinBuilder& B) {
    const TBoxLook looks[4] = {TBoxLook{Accent, AccentDark, AccentDark, 0}, TBoxLook{AccentLight, Accent, AccentDark, 0},
                               Solid(AccentDark), TBoxLook{FaceDark, FaceDark, BorderLight, 0}};
    auto p = TSkinBuilder::NewPicture(4 * kMenuBtnW, kMenuBtnH, gShape.Face);
    for (Integer i = 0; i < 4; ++i)
        DrawRoundBox(*p, Bounds(i * kMenuBtnW, 0, kMenuBtnW, kMenuBtnH), Radius, looks[i], gShape.Face);
    auto& m = B.AddObject<TkxDataSkinCaptionMenuButton>("captionmenubutton");
    m.ActivePictureIndex = B.AddPicture("captionmenubutton.bmp", *p);
    auto alpha = coverageMask(kMenuBtnW, kMenuBtnH, false);
    m.AlphaMaskPictureIndex = m.AlphaMaskActivePictureIndex = m.AlphaMaskInActivePictureIndex =
        B.AddPicture("captionmenubutton_alpha.bmp", *alpha);
    // The hit mask: black where the pill is.
    auto hit = TSkinBuilder::NewPicture(kMenuBtnW, kMenuBtnH, Rgb(255, 255, 255));
    DrawRegionMask(*hit, Rect(0, 0, kMenuBtnW, kMenuBtnH), Radius);
    m.ActiveMaskPictureIndex = B.AddPicture("captionmenubutton_mask.bmp", *hit);
    m.SkinRectInAPicture = true;
    m.SkinRect = Bounds(0, 0, kMenuBtnW, kMenuBtnH);
    m.ActiveSkinRect = Bounds(kMenuBtnW, 0, kMenuBtnW, kMenuBtnH);
    m.DownRect = Bounds(2 * kMenuBtnW, 0, kMenuBtnW, kMenuBtnH);
    m.InActiveSkinRect = Bounds(3 * kMenuBtnW, 0, kMenuBtnW, kMenuBtnH);
    m.FontName = "Tahoma";
    m.FontHeight = 13;
    m.FontColor = m.ActiveFontColor = m.DownFontColor = ToColor(TextOnAccent);
    m.InActiveFontColor = ToColor(TextDisabled);
    m.LeftOffset = m.RightOffset = Radius + 1;
    m.TopPosition = (gShape.CaptionHeight - kMenuBtnH) / 2;
    m.ClRect = Rect(Radius + 1, 0, kMenuBtnW - Radius - 1, kMenuBtnH);
}

void addFormInfo(TSkinBuilder& B) {
    TkxSkinData& sd = B.SD();
    auto active = TSkinBuilder::NewPicture(gShape.Width, gShape.Height, gShape.ActiveEdge);
    drawFrame(*active, gShape.ActiveEdge);
    TSkinBuilder::SetMainPicture(*sd.FPicture, sd.FPictureName, "frame.bmp", *active);
    auto inactive = TSkinBuilder::NewPicture(gShape.Width, gShape.Height, gShape.InactiveEdge);
    drawFrame(*inactive, gShape.InactiveEdge);
    TSkinBuilder::SetMainPicture(*sd.FInActivePicture, sd.FInActivePictureName, "frame_inactive.bmp",
                                 *inactive);
    auto mask = TSkinBuilder::NewPicture(gShape.Width, gShape.Height, Rgb(255, 255, 255));
    DrawRegionMask(*mask, Rect(0, 0, gShape.Width, gShape.Height), gShape.Radius);
    TSkinBuilder::SetMainPicture(*sd.FMask, sd.FMaskName, "frame_mask.bmp", *mask);

    const Integer buttonsW = 4 * kCapBtnW;
    // A status strip's objects stand in the bottom-right corner, which
    // follows the form's corner; it takes all but a short middle.
    const Integer bottomRight = gShape.StatusHeight > 0 ? 20 : gShape.Width - 10;
    static_cast<TkxNinePartGeometry&>(sd) = {Point(40, gShape.CaptionHeight), Point(gShape.Width - buttonsW - 20, gShape.CaptionHeight),
                                             Point(10, clientBottom()), Point(bottomRight, clientBottom()),
                                             Rect(gShape.Border, gShape.CaptionHeight, gShape.Width - gShape.Border, clientBottom())};
    sd.MaskRectArea = Rect(gShape.Border, gShape.Radius, gShape.Width - gShape.Border, gShape.Height - gShape.Border);
    sd.HitTestLTPoint = sd.LTPoint;
    sd.HitTestRTPoint = sd.RTPoint;
    sd.HitTestLBPoint = sd.LBPoint;
    sd.HitTestRBPoint = sd.RBPoint;
    // The system-menu button stands at the caption's left, over IconRect
    // when it shows the form's icon.
    sd.CaptionRect = Rect(8, 0, gShape.Width - buttonsW - 8, gShape.CaptionHeight);
    sd.ButtonsRect = Rect(gShape.Width - 4 - buttonsW, kCapBtnTop, gShape.Width - 4, kCapBtnTop + kCapBtnH);
    sd.ButtonsOffset = 0;
    sd.IconRect = Rect(8, 7, 24, 23);
    // The in-frame main menu of a form without a menu bar: the caption row
    // after a short title, up to the caption buttons; it widens with the form.
    sd.MainMenuRect = Rect(110, 5, gShape.Width - buttonsW - 8, gShape.CaptionHeight - 5);
    sd.BorderW = gShape.Border;
    static_cast<TkxStretchRules&>(sd) = TkxStretchRules::Stretched();
    // Narrower, the bottom-right corner piece would run over the bottom-left
    // one, and a status strip's objects, which follow the right edge, out of
    // the frame at its left.
    sd.FormMinWidth = std::max<Integer>(160, sd.LBPoint.X + gShape.Width - sd.RBPoint.X);
    // The skinner rolls a form up to its minimum height: the frame without
    // its client part, so that no slice of the client stays in sight.
    sd.FormMinHeight = gShape.CaptionHeight + gShape.Border + gShape.StatusHeight;
    sd.InActiveEffect = ieBrightness;

    auto& caption = B.AddObject<TkxDataSkinCaption>("caption");
    // One row above the corner row: a rectangle down to it would lie in no
    // corner piece and keep its width on a wider form.
    caption.SkinRect = Rect(sd.CaptionRect.Left, sd.CaptionRect.Top, sd.CaptionRect.Right, gShape.CaptionHeight - 1);
    caption.DefaultCaption = true;
    caption.TextRct = Rect(4, 0, sd.CaptionRect.Width() - 4, gShape.CaptionHeight - 1);
    caption.FontName = "Tahoma";
    caption.FontHeight = 13;
    caption.FontColor = ToColor(TextDisabled);
    caption.ActiveFontColor = ToColor(Text);
    caption.Alignment = taLeftJustify;

    const Integer buttons = addCaptionButtons(B);
    addCaptionButton(B, buttons, "closebutton", "Close", cmClose, cgClose);
    addCaptionButton(B, buttons, "maxbutton", "Maximize", cmMaximize, cgMaximize);
    addCaptionButton(B, buttons, "minbutton", "Minimize", cmMinimize, cgMinimize);
    addCaptionButton(B, buttons, "rollupbutton", "Roll Up", cmRollUp, cgRollUp);
    addCaptionButton(B, buttons, "sysmenubutton", "System menu", cmSysMenu, cgSysMenu);
    addCaptionTab(B);
    addCaptionMenuButton(B);
    if (gShape.StatusHeight > 0) AddFrameObjects(B, gShape);
}

// A soft halo that follows the frame's shape: accent while active, a grey
// shadow while inactive; the form itself sits in the clear middle.
void addLayerFrame(TSkinBuilder& B) {
    const Integer w = gShape.Width + 2 * kGlowSpread, h = gShape.Height + 2 * kGlowSpread;
    const TRect form = Bounds(kGlowSpread, kGlowSpread, gShape.Width, gShape.Height);
    TkxDataSkinLayerFrame& lf = *B.SD().LayerFrame;
    struct TLook {
        const char* Name;
        TkxColor Color;
        Byte Peak;
        Integer* Picture;
        Integer* Mask;
    } looks[] = {{"layerframe", Accent, 110, &lf.PictureIndex, &lf.MaskPictureIndex},
                 {"layerframe_inactive", Rgb(0x30, 0x34, 0x3A), 70, &lf.InActivePictureIndex,
                  &lf.InActiveMaskPictureIndex}};
    for (const TLook& l : looks) {
        auto picture = TSkinBuilder::NewPicture(w, h, l.Color);
        auto mask = TSkinBuilder::NewPicture(w, h, Rgb(0, 0, 0));
        DrawHaloMask(*mask, form, gShape.Radius, kGlowSpread, l.Peak);
        Premultiply(*picture, *mask);
        *l.Picture = B.AddPicture(String(l.Name) + ".bmp", *picture);
        *l.Mask = B.AddPicture(String(l.Name) + "_mask.bmp", *mask);
    }
    const Integer corner = kGlowSpread + 2 * gShape.Radius;
    static_cast<TkxNinePartGeometry&>(lf) = TkxNinePartGeometry::Border(w, h, corner);
    lf.ClRect = form;
    if (gShape.StatusHeight > 0) {
        // The glow is the form's sizing edge: the whole picture is border,
        // the corners size both ways, and the caption moves the form.
        lf.BorderRect = Rect(0, 0, w, h);
        lf.HitTestEnable = true;
        lf.HitTestSize = 4;
        lf.HitTestLTPoint = Point(corner, corner);
        lf.HitTestRTPoint = Point(w - corner, corner);
        lf.HitTestLBPoint = Point(corner, h - corner);
        lf.HitTestRBPoint = Point(w - corner, h - corner);
        lf.CaptionRect = Rect(form.Left + 8, form.Top, form.Right - 8, form.Top + gShape.CaptionHeight);
    } else {
        // A shadow only: no border rectangle, so that its windows, which
        // cover the form's outer rows, let the pointer through to the frame.
        lf.BorderRect = Rect(0, 0, 0, 0);
    }
    lf.AlphaBlendValue = 255;
    lf.InActiveAlphaBlendValue = 200;
    lf.FullBorder = false;
    lf.FullStretch = false;
}

// A nine-part picture with a rounded outline and the mask that shapes it.
struct TPanePicture {
    Integer Picture;
    Integer Mask;
};

TPanePicture addPane(TSkinBuilder& B, const String& Name, TSize Size, const TBoxLook& Look) {
    auto p = TSkinBuilder::NewPicture(Size.cx, Size.cy, Look.Border);
    DrawRoundBox(*p, Rect(0, 0, Size.cx, Size.cy), Radius, Look, Look.Border);
    auto m = TSkinBuilder::NewPicture(Size.cx, Size.cy, Rgb(255, 255, 255));
    DrawRegionMask(*m, Rect(0, 0, Size.cx, Size.cy), Radius);
    return {B.AddPicture(Name + ".bmp", *p), B.AddPicture(Name + "_mask.bmp", *m)};
}


void addPopupAndHint(TSkinBuilder& B) {
    TkxSkinData& sd = B.SD();
    const TSize popupSize{40, 40};
    const TPanePicture popup = addPane(B, "popup", popupSize, TBoxLook{Window, Window, Border, 0});
    auto& pw = *sd.PopupWindow;
    pw.WindowPictureIndex = popup.Picture;
    pw.MaskPictureIndex = popup.Mask;
    // The pop-up's items take the place of a client rectangle.
    const TkxNinePartGeometry popupParts = TkxNinePartGeometry::Border(popupSize.cx, popupSize.cy, Radius + 2);
    pw.LTPoint = popupParts.LTPoint;
    pw.RTPoint = popupParts.RTPoint;
    pw.LBPoint = popupParts.LBPoint;
    pw.RBPoint = popupParts.RBPoint;
    static_cast<TkxStretchRules&>(pw) = TkxStretchRules::Stretched();
    pw.ItemsRect = Rect(3, 3, popupSize.cx - 3, popupSize.cy - 3);
    pw.ScrollMarkerColor = ToColor(Glyph);
    pw.ScrollMarkerActiveColor = ToColor(Accent);

    const TSize hintSize{40, 24};
    const TPanePicture hint =
        addPane(B, "hint", hintSize, HintPane);
    auto& hw = *sd.HintWindow;
    hw.WindowPictureIndex = hint.Picture;
    hw.MaskPictureIndex = hint.Mask;
    static_cast<TkxNinePartGeometry&>(hw) = TkxNinePartGeometry::Border(hintSize.cx, hintSize.cy, Radius + 1);
    hw.ClRect = Rect(4, 3, hintSize.cx - 4, hintSize.cy - 3);
    static_cast<TkxStretchRules&>(hw) = TkxStretchRules::Stretched();
    hw.FontName = "Tahoma";
    hw.FontHeight = 12;
    hw.FontColor = ToColor(Text);
}

// Items of the skinned pop-up menus: an idle and a hot strip, the divider
// and the check, radio and submenu marks in both looks.
void addMenuItem(TSkinBuilder& B) {
    constexpr Integer w = 100, itemH = 22, dividerH = 7, mark = 16;
    auto p = TSkinBuilder::NewPicture(w, 2 * itemH + dividerH + mark, Window);
    DrawRoundBox(*p, Bounds(0, itemH, w, itemH), Radius, TBoxLook{AccentPale, AccentPale, AccentLight, 0},
                 Window);
    const Integer dividerTop = 2 * itemH, marks = dividerTop + dividerH;
    p->FillRect(Rect(4, dividerTop + dividerH / 2, w - 4, dividerTop + dividerH / 2 + 1), BorderLight);
    const TMark kinds[] = {mkCheck, mkDot, mkArrowRight};
    for (Integer i = 0; i < 3; ++i)
        for (Integer hot = 0; hot < 2; ++hot) {
            const TRect cell = Bounds((2 * i + hot) * mark, marks, mark, mark);
            if (hot) p->FillRect(cell, AccentPale);
            DrawMark(*p, cell, kinds[i], hot ? AccentDark : Glyph);
        }
    auto cell = [&](Integer I) { return Bounds(I * mark, marks, mark, mark); };
    auto& r = B.AddObject<TkxDataSkinMenuItem>("menuitem");
    r.ActivePictureIndex = B.AddPicture("menuitem.bmp", *p);
    r.SkinRectInAPicture = true;
    r.SkinRect = Bounds(0, 0, w, itemH);
    r.ActiveSkinRect = Bounds(0, itemH, w, itemH);
    r.ItemLO = r.ItemRO = Radius + 1;
    r.DividerRect = Bounds(0, dividerTop, w, dividerH);
    r.DividerLO = r.DividerRO = 4;
    r.TextRct = Rect(28, 0, w - 20, itemH);
    r.ImageRct = Rect(4, 3, 20, 19);
    r.StretchEffect = r.InActiveStretchEffect = r.DividerStretchEffect = true;
    r.FontName = "Tahoma";
    r.FontHeight = 13;
    r.FontColor = ToColor(Text);
    r.ActiveFontColor = ToColor(Text);
    r.UnEnabledFontColor = ToColor(TextDisabled);
    r.CheckImageRect = cell(0);
    r.ActiveCheckImageRect = cell(1);
    r.RadioImageRect = cell(2);
    r.ActiveRadioImageRect = cell(3);
    r.ArrowImageRect = cell(4);
    r.ActiveArrowImageRect = cell(5);
}

// The maximised MDI child's buttons on the menu bar: the caption buttons'
// glyphs in small cells, a row per button and a column per look.
void addMainMenuBarButtons(TSkinBuilder& B) {
    constexpr Integer w = 18, h = 18;
    const TCaptionGlyph glyphs[] = {cgClose, cgRestore, cgMinimize, cgSysMenu};
    auto p = TSkinBuilder::NewPicture(3 * w, 4 * h, gShape.Face);
    for (Integer g = 0; g < 4; ++g)
        for (Integer l = 0; l < 3; ++l) {
            const TRect cell = Bounds(l * w, g * h, w, h);
            const bool close = glyphs[g] == cgClose;
            TkxColor back = gShape.Face, ink = Glyph;
            if (l == 1) {
                back = close ? Rgb(0xE8, 0x11, 0x23) : FaceDark;
                ink = close ? TextOnAccent : Text;
            } else if (l == 2) {
                back = close ? Rgb(0xB5, 0x0E, 0x1C) : Rgb(0xD2, 0xD7, 0xDE);
                ink = close ? TextOnAccent : Text;
            }
            p->FillRect(cell, back);
            drawCaptionGlyph(*p, cell, glyphs[g], ink);
        }
    const Integer picture = B.AddPicture("mainmenubarbuttons.bmp", *p);
    struct TButton {
        const char* Name;
        TStdCommand Command;
    } buttons[] = {{"mainmenubarclose", cmClose},
                   {"mainmenubarmax", cmMaximize},
                   {"mainmenubarmin", cmMinimize},
                   {"mainmenubarsysmenu", cmSysMenu}};
    for (Integer g = 0; g < 4; ++g) {
        auto& r = B.AddObject<TkxDataSkinMainMenuBarButton>(buttons[g].Name);
        r.Command = buttons[g].Command;
        r.SkinRectInAPicture = true;
        r.ActivePictureIndex = picture;
        r.SkinRect = Bounds(0, g * h, w, h);
        r.ActiveSkinRect = Bounds(w, g * h, w, h);
        r.DownRect = Bounds(2 * w, g * h, w, h);
    }
}

// The skinned main menu bar and its items: a light bar with a bottom line;
// a hot item takes the accent's pale tint, an open one a deeper tint.
void addMainMenuBar(TSkinBuilder& B) {
    constexpr Integer barW = 80, barH = 24, itemW = 40, itemH = 20;
    auto bar = TSkinBuilder::NewPicture(barW, barH, gShape.Face);
    bar->FillRect(Rect(0, barH - 1, barW, barH), BorderLight);
    auto& r = B.AddControl<TkxDataSkinMainMenuBar>("mainmenubar");
    r.PictureIndex = B.AddPicture("mainmenubar.bmp", *bar);
    r.SkinRect = Rect(0, 0, barW, barH);
    r.ItemsRect = Rect(2, 2, barW - 2, barH - 2);
    r.MenuBarItem = "mainmenubaritem";
    r.TrackMarkColor = ToColor(Glyph);
    r.TrackMarkActiveColor = ToColor(Accent);
    r.StretchEffect = true;
    r.ItemTransparent = true;
    r.CloseButton = "mainmenubarclose";
    r.MaxButton = "mainmenubarmax";
    r.MinButton = "mainmenubarmin";
    r.SysMenuButton = "mainmenubarsysmenu";
    addMainMenuBarButtons(B);

    auto items = TSkinBuilder::NewPicture(3 * itemW, itemH, gShape.Face);
    const TBoxLook looks[] = {Solid(gShape.Face), TBoxLook{AccentPale, AccentPale, AccentLight, 0},
                              TBoxLook{AccentLight, AccentLight, Accent, 0}};
    for (Integer i = 0; i < 3; ++i)
        DrawRoundBox(*items, Bounds(i * itemW, 0, itemW, itemH), Radius, looks[i], gShape.Face);
    auto& it = B.AddObject<TkxDataSkinMainMenuBarItem>("mainmenubaritem");
    it.ActivePictureIndex = B.AddPicture("mainmenubaritem.bmp", *items);
    it.SkinRectInAPicture = true;
    it.SkinRect = Bounds(0, 0, itemW, itemH);
    it.ActiveSkinRect = Bounds(itemW, 0, itemW, itemH);
    it.DownRect = Bounds(2 * itemW, 0, itemW, itemH);
    it.ItemLO = it.ItemRO = Radius + 1;
    it.TextRct = Rect(Radius + 1, 0, itemW - Radius - 1, itemH);
    it.StretchEffect = true;
    it.FontName = "Tahoma";
    it.FontHeight = 13;
    it.FontColor = ToColor(Text);
    it.ActiveFontColor = ToColor(Text);
    it.DownFontColor = ToColor(AccentDark);
    it.UnEnabledFontColor = ToColor(TextDisabled);
}

// The in-frame main menu's items (the menu bar's looks at the main-menu
// area's height) and the header strip of pop-up menus.
void addMainMenuItemAndHeader(TSkinBuilder& B) {
    constexpr Integer itemW = 40, itemH = 20;
    auto items = TSkinBuilder::NewPicture(itemW, 3 * itemH, gShape.Face);
    const TBoxLook looks[] = {Solid(gShape.Face), TBoxLook{AccentPale, AccentPale, AccentLight, 0},
                              TBoxLook{AccentLight, AccentLight, Accent, 0}};
    for (Integer i = 0; i < 3; ++i)
        DrawRoundBox(*items, Bounds(0, i * itemH, itemW, itemH), Radius, looks[i], gShape.Face);
    auto& it = B.AddObject<TkxDataSkinMainMenuItem>("MAINMENUITEM");
    it.ActivePictureIndex = B.AddPicture("mainmenuitem.bmp", *items);
    it.SkinRectInAPicture = true;
    it.SkinRect = Bounds(0, 0, itemW, itemH);
    it.ActiveSkinRect = Bounds(0, itemH, itemW, itemH);
    it.DownRect = Bounds(0, 2 * itemH, itemW, itemH);
    it.ItemLO = it.ItemRO = Radius + 1;
    it.TextRct = Rect(8, 3, itemW - 8, itemH - 3);
    it.FontName = "Tahoma";
    it.FontHeight = 13;
    it.FontColor = ToColor(Text);
    it.ActiveFontColor = ToColor(Text);
    it.DownFontColor = ToColor(AccentDark);
    it.UnEnabledFontColor = ToColor(TextDisabled);

    constexpr Integer headerW = 40, headerH = 18;
    auto header = TSkinBuilder::NewPicture(headerW, headerH, Face);
    header->FillRect(Rect(0, headerH - 1, headerW, headerH), BorderLight);
    auto& h = B.AddControl<TkxDataSkinLabelControl>("menuheader");
    h.PictureIndex = B.AddPicture("menuheader.bmp", *header);
    h.SkinRect = Rect(0, 0, headerW, headerH);
    h.LTPoint = Point(4, 0);
    h.RTPoint = Point(headerW - 4, 0);
    h.LBPoint = Point(4, headerH);
    h.RBPoint = Point(headerW - 4, headerH);
    h.ClRect = Rect(4, 1, headerW - 4, headerH - 1);
    h.StretchEffect = true;
    h.FontName = "Tahoma";
    h.FontHeight = 13;
    // A heading, not a disabled item: it reads on its face.
    h.FontColor = ToColor(Text);
}

} // namespace

TFrameShape LightFrame() {
    return {280, 160, 30, 5, 6, Rgb(0xFA, 0xFB, 0xFC), Rgb(0x7F, 0xA8, 0xDB), palette::Border};
}

// Heavier: a taller caption, wide borders and round corners of twice the radius.
TFrameShape DarkFrame() {
    return {300, 180, 36, 8, 12, Rgb(0x26, 0x29, 0x2E), palette::Accent, palette::Border, 22};
}

void AddFrame(TSkinBuilder& B, const TFrameShape& Shape) {
    gShape = Shape;
    addFormInfo(B);
    addLayerFrame(B);
    addPopupAndHint(B);
    addMenuItem(B);
    addMainMenuBar(B);
    addMainMenuItemAndHeader(B);
}

} // namespace kx::skingen
