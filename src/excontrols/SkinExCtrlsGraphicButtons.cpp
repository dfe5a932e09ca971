// The graphic button and the style pickers, with their pictures.
#include "excontrols/SkinExCtrlsGraphicButtons.h"

#include <algorithm>

#include "hint/SkinHint.h"
#include "platform/classes/Properties.h"

namespace kx {

// Draws small bitmaps at run time and offers them in a drop-down grid, from which the button's
// face takes the chosen one. The base constructor creates the image list and the grid menu and
// joins them; each picker's constructor then calls InitPicker, which loads the pictures before the
// grid items, as items refer to pictures by position. The selected index lives in the grid menu
// alone, so SetItemIndex passes it on and repaints. Loaded runs after streaming and hands the skin
// data to the menu.
KX_PUBLISHED(TkxSkinGraphicButton,
             Prop("ItemIndex", &TkxSkinGraphicButton::ItemIndex, &TkxSkinGraphicButton::SetItemIndex),
             Prop("MenuSkinHint", &TkxSkinGraphicButton::MenuSkinHint, &TkxSkinGraphicButton::SetMenuSkinHint),
             Prop("MenuShowHints", &TkxSkinGraphicButton::MenuShowHints, &TkxSkinGraphicButton::SetMenuShowHints),
             Prop("GraphicItems", &TkxSkinGraphicButton::GraphicItems),
             Prop("MenuUseSkinFont", &TkxSkinGraphicButton::MenuUseSkinFont,
                  &TkxSkinGraphicButton::SetMenuUseSkinFont),
             Prop("MenuDefaultFont", &TkxSkinGraphicButton::MenuDefaultFont,
                  &TkxSkinGraphicButton::SetMenuDefaultFont),
             Prop("MenuAlphaBlend", &TkxSkinGraphicButton::MenuAlphaBlend, &TkxSkinGraphicButton::SetMenuAlphaBlend),
             Prop("MenuAlphaBlendValue", &TkxSkinGraphicButton::MenuAlphaBlendValue,
                  &TkxSkinGraphicButton::SetMenuAlphaBlendValue),
             Prop("MenuAlphaBlendAnimation", &TkxSkinGraphicButton::MenuAlphaBlendAnimation,
                  &TkxSkinGraphicButton::SetMenuAlphaBlendAnimation));
KX_REGISTER_CLASSES(TkxSkinGraphicButton, TkxSkinGradientStyleButton, TkxSkinBrushStyleButton, TkxSkinPenStyleButton,
                    TkxSkinPenWidthButton, TkxSkinShadowStyleButton)

namespace {

// A picture of W x H on white, drawn by Paint.
template <class F>
std::unique_ptr<TBitmap> picture(Integer W, Integer H, F Paint) {
    // The white ground is laid before Paint runs and the brush stays white, so a painter sets its
    // own colour before it fills anything.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(W, H);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, W, H));
    Paint(c, W, H);
    return b;
}

// The pictures go in with the size of the first.
void addPictures(TCustomImageList* List, const std::vector<std::unique_ptr<TBitmap>>& Pictures, bool WhiteIsClear) {
    // front() on an empty vector is undefined, so an empty set leaves the list as it is.
    if (Pictures.empty()) return;
    List->SetSize(Pictures.front()->Width(), Pictures.front()->Height());
    for (const auto& p : Pictures) {
        // The caller's vector keeps the bitmaps and frees them when its InitImages returns.
        if (WhiteIsClear) List->AddMasked(p.get(), clWhite);
        else List->Add(p.get(), nullptr);
    }
}

Byte lerp(Integer From, Integer To, Integer I, Integer N) {
    return static_cast<Byte>(From + (To - From) * I / std::max<Integer>(N, 1));
}

} // namespace

// ---------------------------------------------------------------------------
// TkxSkinGraphicButton

KX_BEGIN_MESSAGE_MAP(TkxSkinGraphicButton)
KX_END_MESSAGE_MAP

TkxSkinGraphicButton::TkxSkinGraphicButton(TComponent* AOwner) : TkxSkinMenuSpeedButton(AOwner) {
    SetWidth(65);
    // The button owns both components, so they are freed with it and need no delete in the
    // destructor.
    FGraphicImages = new TCustomImageList(this);
    FGraphicMenu = new TkxSkinImagesMenu(this);
    FGraphicMenu->SetImages(FGraphicImages);
    SetSkinImagesMenu(FGraphicMenu);
    SetUseImagesMenuImage(true);
}

TkxSkinGraphicButton::~TkxSkinGraphicButton() { FGraphicImages->Clear(); }

void TkxSkinGraphicButton::InitPicker() {
    InitImages();
    InitItems();
}

// Items are appended, so a second call adds to the grid instead of refilling it, and the selection
// returns to the first item.
void TkxSkinGraphicButton::AddItems(Integer From, Integer Count, Integer Columns) {
    for (Integer i = 0; i < Count; ++i) FGraphicMenu->ImagesItems()->Add()->SetImageIndex(From + i);
    FGraphicMenu->SetColumnsCount(Columns);
    FGraphicMenu->SetItemIndex(0);
}

void TkxSkinGraphicButton::SetItemIndex(Integer Value) {
    FGraphicMenu->SetItemIndex(Value);
    Repaint();
}

void TkxSkinGraphicButton::Loaded() {
    TkxSkinMenuSpeedButton::Loaded();
    // Repeats the constructor's link once the streamed properties are in, so the button ends up
    // with its own grid even if loading set another menu.
    SetSkinImagesMenu(FGraphicMenu);
    // The only place where the grid follows the button's skin.
    FGraphicMenu->SetSkinData(SkinData());
}

// ---------------------------------------------------------------------------
// The pickers

TkxSkinGradientStyleButton::TkxSkinGradientStyleButton(TComponent* AOwner) : TkxSkinGraphicButton(AOwner) {
    InitPicker();
}

// Horizontal and vertical, dark to light (in), light to dark (out) and
// dark in the middle (in-out).
void TkxSkinGradientStyleButton::InitImages() {
    std::vector<std::unique_ptr<TBitmap>> p;
    // The loop order fixes the image indexes: 0 to 2 horizontal, 3 to 5 vertical, each as in, out,
    // in-out. kHints in InitItems follows the same order.
    for (bool vertical : {false, true})
        for (Integer kind = 0; kind < 3; ++kind)
            p.push_back(picture(40, 16, [=](TCanvas* c, Integer W, Integer H) {
                const Integer n = vertical ? H : W;
                for (Integer i = 0; i < n; ++i) {
                    // t stays within 0 .. n - 1. For n = 40 the in-out kind gives 39 at i = 0, 1
                    // at i = 19 and 20, and 39 again at i = 39, so both ends are light.
                    Integer t = kind == 0 ? i : kind == 1 ? n - 1 - i : std::abs(2 * i - (n - 1));
                    const Integer m = kind == 2 ? n - 1 : n - 1;
                    const Byte v = lerp(40, 255, t, m);
                    // As v goes from 40 to 255, the colour goes from RGB(20, 60, 40) to RGB(127,
                    // 167, 255).
                    c->Pen()->SetColor(RGB(v / 2, v / 2 + 40 > 255 ? 255 : v / 2 + 40, v));
                    if (vertical) {
                        c->MoveTo(0, i);
                        c->LineTo(W, i);
                    } else {
                        c->MoveTo(i, 0);
                        c->LineTo(i, H);
                    }
                }
            }));
    addPictures(FGraphicImages, p, false);
}

void TkxSkinGradientStyleButton::InitItems() {
    static const char* const kHints[] = {"HorizotalIn", "HorizotalOut", "HorizotalInOut",
                                         "VerticalIn",  "VerticalOut",  "VerticalInOut"};
    AddItems(0, 6, 2);
    for (Integer i = 0; i < 6; ++i) GraphicItems()->GetItem(i)->SetHint(kHints[i]);
}

TkxSkinBrushStyleButton::TkxSkinBrushStyleButton(TComponent* AOwner) : TkxSkinGraphicButton(AOwner) { InitPicker(); }

void TkxSkinBrushStyleButton::InitImages() {
    // ItemIndex is a position in this table, not a TBrushStyle value: 0 means bsClear and 1
    // bsSolid. Reordering the entries changes what a stored index selects.
    static const TBrushStyle kStyles[] = {bsClear,  bsSolid,     bsCross,      bsDiagCross,
                                          bsFDiagonal, bsBDiagonal, bsHorizontal, bsVertical};
    std::vector<std::unique_ptr<TBitmap>> p;
    for (TBrushStyle s : kStyles)
        p.push_back(picture(44, 16, [s](TCanvas* c, Integer W, Integer H) {
            c->Pen()->SetColor(clBlack);
            c->Brush()->SetColor(clBlack);
            c->Brush()->SetStyle(s);
            SetBkColor(c->Handle(), ColorToRGB(clWhite));
            // The right and bottom edges are exclusive, so columns 1 to 42 and rows 1 to 14 are
            // covered and one white pixel remains all round.
            c->Rectangle(1, 1, W - 1, H - 1);
        }));
    addPictures(FGraphicImages, p, false);
}

// The 8 must match the length of kStyles; a larger count would create items whose image index lies
// past the list.
void TkxSkinBrushStyleButton::InitItems() { AddItems(0, 8, 2); }

TkxSkinPenStyleButton::TkxSkinPenStyleButton(TComponent* AOwner) : TkxSkinGraphicButton(AOwner) { InitPicker(); }

void TkxSkinPenStyleButton::InitImages() {
    static const TPenStyle kStyles[] = {psSolid, psDash, psDashDot, psDot, psDashDotDot};
    std::vector<std::unique_ptr<TBitmap>> p;
    for (TPenStyle s : kStyles)
        p.push_back(picture(44, 15, [s](TCanvas* c, Integer W, Integer H) {
            c->Pen()->SetColor(clBlack);
            c->Pen()->SetStyle(s);
            // With H = 15 the line runs on row 7, with seven rows above it and seven below.
            c->MoveTo(2, H / 2);
            c->LineTo(W - 2, H / 2);
        }));
    addPictures(FGraphicImages, p, false);
}

void TkxSkinPenStyleButton::InitItems() { AddItems(0, 5, 1); }

TkxSkinPenWidthButton::TkxSkinPenWidthButton(TComponent* AOwner) : TkxSkinGraphicButton(AOwner) { InitPicker(); }

void TkxSkinPenWidthButton::InitImages() {
    // One picture per width, repeated as the widths of the list repeat.
    static const Integer kWidths[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 6};
    std::vector<std::unique_ptr<TBitmap>> p;
    for (Integer w : kWidths)
        p.push_back(picture(40, 16, [w](TCanvas* c, Integer W, Integer H) {
            c->Brush()->SetColor(clBlack);
            // Centres the bar for odd and even widths: w = 3 fills rows 7 to 9, w = 6 rows 5 to
            // 10.
            c->FillRect(Rect(2, H / 2 - w / 2, W - 2, H / 2 - w / 2 + w));
        }));
    addPictures(FGraphicImages, p, false);
}

void TkxSkinPenWidthButton::InitItems() {
    // Runs parallel to kWidths: entry 8, "2 1/2 pt", has the 3 pixel bar. Neighbours can share a
    // width, so only the caption tells them apart.
    static const char* const kCaptions[] = {"1/4 pt", "1/2 pt",    "3/4 pt", "1 pt", "1 1/4 pt", "1 1/2 pt",
                                            "1 3/4 pt", "2 pt", "2 1/2 pt", "3 pt", "4 pt",     "6 pt"};
    AddItems(0, 12, 2);
    for (Integer i = 0; i < 12; ++i) GraphicItems()->GetItem(i)->SetCaption(kCaptions[i]);
}

TkxSkinShadowStyleButton::TkxSkinShadowStyleButton(TComponent* AOwner) : TkxSkinGraphicButton(AOwner) {
    InitPicker();
}

// Twenty squares casting a grey shadow in one of eight directions at one of
// three distances, then the picture of the settings row: three dots.
void TkxSkinShadowStyleButton::InitImages() {
    static const TPoint kDirections[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    std::vector<std::unique_ptr<TBitmap>> p;
    for (Integer i = 0; i < 20; ++i) {
        // Items 0 to 7 use distance 1, 8 to 15 distance 2, and 16 to 19 distance 3 with the four
        // diagonals only. For i = 17 the shadow's corner is at (2, 8).
        const TPoint d = kDirections[i % 8];
        const Integer dist = 1 + i / 8;
        p.push_back(picture(20, 20, [=](TCanvas* c, Integer, Integer) {
            c->Brush()->SetColor(RGB(128, 128, 128));
            // The shadow goes first, so the square covers the overlap and only the offset edge
            // shows.
            c->FillRect(Bounds(5 + d.X * dist, 5 + d.Y * dist, 10, 10));
            c->Brush()->SetColor(RGB(40, 90, 170));
            c->FillRect(Bounds(5, 5, 10, 10));
        }));
    }
    p.push_back(picture(20, 20, [](TCanvas* c, Integer, Integer) {
        c->Brush()->SetColor(clBlack);
        for (Integer x : {4, 9, 14}) c->FillRect(Bounds(x, 9, 2, 2));
    }));
    // The list is fixed at 20 x 20, white the transparent colour.
    FGraphicImages->SetSize(20, 20);
    // No shape is drawn in pure white, so only the ground becomes transparent.
    addPictures(FGraphicImages, p, true);
}

// The leading button shifts the numbering: grid item 1 shows image 0, item 20 image 19, and item
// 21 is the settings row with image 20. Code that reads ItemIndex must subtract 1 to get the
// shadow's picture.
void TkxSkinShadowStyleButton::InitItems() {
    auto* none = GraphicItems()->Add();
    none->SetButton(true);
    none->SetCaption("No shadow");
    for (Integer i = 0; i < 20; ++i) GraphicItems()->Add()->SetImageIndex(i);
    auto* more = GraphicItems()->Add();
    more->SetButton(true);
    more->SetImageIndex(20);
    more->SetCaption("More settings");
    FGraphicMenu->SetColumnsCount(4);
    FGraphicMenu->SetItemIndex(0);
}

} // namespace kx
