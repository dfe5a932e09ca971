// The skinned hint window and the hint component.
#include "hint/SkinHint.h"

#include <algorithm>
#include <vector>

#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "bitmap/kxeffbmpEffects.h"
#include "platform/classes/Properties.h"
#include "platform/graphics/Icons.h"
#include "platform/rtl/Scope.h"
#include "platform/win/Windows.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinDataResStr.h"

namespace kx {

namespace {

// Measuring and drawing share these flags, so the measured size fits the drawn text. DT_NOPREFIX
// shows an ampersand as it is.
constexpr UINT kHintTextFlags = DT_LEFT | DT_TOP | DT_NOPREFIX;

// DT_CALCRECT yields the text's size without drawing. The canvas must already hold the font that
// will be used.
TSize measure(TCanvas* Canvas, const String& S) {
    TRect r = Rect(0, 0, 0, 0);
    KXDrawSkinText(Canvas, S, r, kHintTextFlags | DT_CALCRECT);
    return {r.Right - r.Left, r.Bottom - r.Top};
}

void drawText(TCanvas* Canvas, const String& S, TRect R) { KXDrawSkinText(Canvas, S, R, kHintTextFlags); }

bool validImage(TCustomImageList* List, Integer Index) { return List && Index >= 0 && Index < List->Count(); }

// The window placement rule: beyond the right or bottom edge the hint
// jumps to the other side of its point.
TRect fitToArea(TRect R, const TRect& Area) {
    // A hint 100 wide at X 950 in an area ending at 1000 would reach 1050; moving it by -102 puts
    // its right edge at 948, two pixels left of the point.
    const Integer w = R.Width(), h = R.Height();
    if (R.Right > Area.Right) R = R.Offset(-(w + 2), 0);
    if (R.Bottom > Area.Bottom) R = R.Offset(0, -(h + 2));
    return R;
}

// The active form picks the monitor first, then a visible main form; with neither, the whole
// screen is the area.
TRect hintWorkArea() {
    TRect area{};
    if (TForm* f = Screen()->ActiveForm(); f && f->HandleAllocated()) {
        GetMonitorWorkArea(f->WindowHandle(), true, area);
        return area;
    }
    if (TForm* m = Application()->MainForm(); m && m->HandleAllocated() && m->Visible()) {
        GetMonitorWorkArea(m->WindowHandle(), true, area);
        return area;
    }
    return Rect(0, 0, Screen()->Width(), Screen()->Height());
}

// The hint components alive at run time, so that the last one gone gives
// the application its own hint window class back, and a component gone
// from the middle of the chain of saved hint events leaves no hook to it.
std::vector<TkxSkinHint*> gRunTimeHints;
// Saved when the first run-time hint component is made and put back when the last one goes.
THintWindowClass gSavedHintWindowClass;

// The application's hint event while a hint component holds it; the
// component recognises its own hook by this type.
struct THintHook {
    TkxSkinHint* Owner;
    void operator()(String& HintStr, bool& CanShow, THintInfo& HintInfo) const {
        Owner->SelfOnShowHint(HintStr, CanShow, HintInfo);
    }
};

TkxHintExtrasOf& hintExtrasOf() {
    static TkxHintExtrasOf resolver;
    return resolver;
}

} // namespace

void SetHintExtrasResolver(TkxHintExtrasOf Resolver) { hintExtrasOf() = std::move(Resolver); }

// ---------------------------------------------------------------------------
// TkxSkinHintWindow

KX_BEGIN_MESSAGE_MAP(TkxSkinHintWindow)
KX_MESSAGE(WM_NCPAINT, WMNCPaint)
KX_MESSAGE(WM_ERASEBKGND, WMEraseBkgnd)
KX_END_MESSAGE_MAP

TkxSkinHintWindow::TkxSkinHintWindow(TComponent* AOwner) : THintWindow(AOwner), SI(std::make_unique<TBitmap>()) {}

// The window owns the region it was given, so only the window frees it.
TkxSkinHintWindow::~TkxSkinHintWindow() = default;

void TkxSkinHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    if (CheckWXP()) Params.WindowClass.style |= CS_DROPSHADOW;
    // Owned by its form (the hint component's, else the main form), the
    // hint goes with it when it is minimised and comes back when it is
    // restored, instead of staying alone on the screen.
    TCustomForm* form = nullptr;
    // The component's own window finds its form through the component. A window whose owner leads
    // to no form takes the main form.
    if (TComponent* hint = Owner()) form = dynamic_cast<TCustomForm*>(hint->Owner());
    if (!form) form = Application()->MainForm();
    if (form && form->HandleAllocated()) Params.WndParent = form->WindowHandle();
}

void TkxSkinHintWindow::WMNCPaint(TMessage&) {}

// A result of 1 tells Windows the background is done. Paint covers the whole window from a bitmap,
// so erasing first would add flicker.
void TkxSkinHintWindow::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// Takes the first active component among the main form's own components, so one placed on another
// form is not found. Without a main form the result is null, and callers fall back or do nothing.
TkxSkinHint* TkxSkinHintWindow::FindHintComponent() {
    TForm* main = Application()->MainForm();
    if (!main) return nullptr;
    for (Integer i = 0; i < main->ComponentCount(); ++i)
        if (auto* h = dynamic_cast<TkxSkinHint*>(main->Components(i)); h && h->Active()) return h;
    return nullptr;
}

// Turns the component's separator into line breaks: with the separator | the text a|b becomes two
// lines.
void TkxSkinHintWindow::CheckText(String& S) const {
    if (!FkxHint) return;
    const String& sep = FkxHint->LineSeparator();
    // An empty separator would match at every position, and the loop below would not advance.
    if (sep.empty()) return;
    String out;
    size_t from = 0;
    for (size_t at = S.find(sep); at != String::npos; at = S.find(sep, from)) {
        out.append(S, from, at - from);
        out += "\n\r";
        from = at + sep.size();
    }
    out.append(S, from, String::npos);
    S = std::move(out);
}

// Null means the built-in look. It relies on prepare, which sets FSD only for a skin that holds
// the window picture.
TBitmap* TkxSkinHintWindow::windowPicture() const {
    if (!FSD) return nullptr;
    return FSD->ActivePicture(FSD->HintWindow->WindowPictureIndex);
}

// Chooses between skin and built-in look and loads the font into the window's canvas. It must run
// before measuring, because the size depends on both, and FkxHint must be set.
void TkxSkinHintWindow::prepare() {
    FSD = nullptr;
    TkxSkinData* sd = FkxHint->SkinData();
    if (sd && !sd->Empty && sd->HintWindow->WindowPictureIndex != -1) {
        const Integer i = sd->HintWindow->WindowPictureIndex;
        // A picture index the skin does not hold leaves the built-in look.
        if (i >= 0 && i < sd->ActivePictureCount() && sd->ActivePicture(i)) FSD = sd;
    }
    TFont* font = Canvas()->Font();
    if (FSD && FkxHint->UseSkinFont()) {
        const TkxDataSkinHintWindow& rec = *FSD->HintWindow;
        font->SetName(rec.FontName);
        font->SetHeight(rec.FontHeight);
        font->SetStyle(rec.FontStyle);
    } else {
        font->Assign(FkxHint->DefaultFont());
    }
    if (sd && sd->ResourceStrData()) font->SetCharSet(sd->ResourceStrData()->CharSet());
    else font->SetCharSet(FkxHint->DefaultFont()->CharSet());
}

void TkxSkinHintWindow::CalcHintSize(TCanvas* Canvas, const String& S, Integer& W, Integer& H) {
    const TSize t = measure(Canvas, S);
    W = t.cx;
    H = t.cy;
    addFrame(W, H, 5);
}

// Text of 80 by 13 with a title of 60 by 13 needs 80 by 13 + 13 + 10 = 36. A 32 by 32 image makes
// the width 80 + 32 + 10 = 122 and the height the larger of 36 and 32 + 13 + 5 = 50. An index
// outside the image list adds no room. The frame comes on top.
void TkxSkinHintWindow::CalcHintSizeEx(TCanvas* Canvas, const String& S, const String& AHintTitle,
                                       Integer AImageIndex, TCustomImageList* AImageList, Integer& W, Integer& H) {
    const TSize t = measure(Canvas, S);
    W = t.cx;
    H = t.cy;
    Integer titleH = 0;
    if (!AHintTitle.empty()) {
        const TSize tt = measure(Canvas, AHintTitle);
        titleH = tt.cy;
        H += titleH + 10;
        W = std::max(W, tt.cx);
    }
    if (validImage(AImageList, AImageIndex)) {
        W += AImageList->Width() + 10;
        H = std::max(H, AImageList->Height() + titleH + 5);
    }
    addFrame(W, H, 10);
}

// Grows the content size by the frame. The built-in look takes 2 pixels a side and ignores Margin.
// A skin adds what its picture has outside ClRect: with a width of 100 and ClRect from 5 to 95,
// that is 5 + 5, plus Margin.
void TkxSkinHintWindow::addFrame(Integer& W, Integer& H, Integer Margin) {
    TBitmap* pic = windowPicture();
    if (!pic) {
        W += 4;
        H += 4;
        return;
    }
    const TkxDataSkinHintWindow& r = *FSD->HintWindow;
    const Integer pw = pic->Width(), ph = pic->Height();
    W += r.ClRect.Left + (pw - r.ClRect.Right) + Margin;
    H += r.ClRect.Top + (ph - r.ClRect.Bottom);
    // The right corners move by dw and the lower ones by dh. With a picture 100 wide, left corner
    // at 20, right corner at 80 and W at 30, dw is -70 and the right corner lands at 10; W then
    // grows by 10 to 40, and both corners meet at 20.
    Integer dw = W - pw, dh = H - ph;
    // The stretched corners may not cross.
    if (r.RTPoint.X + dw < r.LTPoint.X) {
        W += r.LTPoint.X - (r.RTPoint.X + dw);
        dw = W - pw;
    }
    if (r.RBPoint.X + dw < r.LBPoint.X) {
        W += r.LBPoint.X - (r.RBPoint.X + dw);
        dw = W - pw;
    }
    if (r.LBPoint.Y + dh < r.LTPoint.Y) {
        H += r.LTPoint.Y - (r.LBPoint.Y + dh);
        dh = H - ph;
    }
    if (r.RBPoint.Y + dh < r.RTPoint.Y) {
        H += r.RTPoint.Y - (r.RBPoint.Y + dh);
        dh = H - ph;
    }
    // Kept for the region and the background, which need the corners for exactly this size, so the
    // window must get the W and H returned here.
    const TkxNinePartGeometry placed = TkxNinePartGeometry(r).Place(Rect(0, 0, pw, ph), W, H);
    NewClRect = placed.ClRect;
    NewLTPoint = placed.LTPoint;
    NewRTPoint = placed.RTPoint;
    NewLBPoint = placed.LBPoint;
    NewRBPoint = placed.RBPoint;
}

// Answers the size question with a rectangle at the origin. Without an active component the
// platform's own size is used; MaxWidth plays no part in a skinned hint.
TRect TkxSkinHintWindow::CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) {
    FkxHint = FindHintComponent();
    if (!FkxHint) return THintWindow::CalcHintRect(MaxWidth, AHint, AData);
    HandleNeeded();
    prepare();
    String s = AHint;
    CheckText(s);
    Integer w = 0, h = 0;
    if (!FkxHint->HintTitle().empty() || FkxHint->HintImageList())
        CalcHintSizeEx(Canvas(), s, FkxHint->HintTitle(), FkxHint->HintImageIndex(), FkxHint->HintImageList(), w, h);
    else
        CalcHintSize(Canvas(), s, w, h);
    return Rect(0, 0, w, h);
}

void TkxSkinHintWindow::ActivateHint(TRect Rect, const String& AHint) { show(Rect, TPlace::AtCorner, AHint, {}); }

void TkxSkinHintWindow::ActivateHintEx(TRect Rect, const String& AHintTitle, const String& AHint,
                                       Integer AImageIndex, TCustomImageList* AImageList) {
    show(Rect, TPlace::AtCorner, AHint, TExtended{true, AHintTitle, AImageIndex, AImageList});
}

void TkxSkinHintWindow::ActivateHintFromRect(TRect ARect, const String& AHint, bool ATop) {
    show(ARect, ATop ? TPlace::Above : TPlace::Below, AHint, {});
}

TCustomImageList* TkxSkinHintWindow::hintImages() const {
    TCustomImageList* list = FkxHint ? FkxHint->HintImageList() : nullptr;
    return validImage(list, FkxHint ? FkxHint->HintImageIndex() : -1) ? list : nullptr;
}

// The common path for showing a hint: find the component, choose the look, measure, place, set
// translucency and region, then show and paint. The order matters, since measuring also places the
// skin's corners that the region and the painting use. Without an active component it returns with
// Showed false, which toHidePause checks.
void TkxSkinHintWindow::show(TRect At, TPlace Place, const String& AHint, TExtended Ex, bool Fade) {
    AExtendedStyle = false;
    Showed = false;
    FkxHint = FindHintComponent();
    if (!FkxHint || !FkxHint->Active()) return;
    // The hovered skinned control's title or image make the hint extended;
    // a hint by a rectangle keeps its place by the rectangle then too.
    if (!Ex.On && (!FkxHint->HintTitle().empty() || FkxHint->HintImageList()))
        Ex = TExtended{true, FkxHint->HintTitle(), FkxHint->HintImageIndex(), FkxHint->HintImageList()};
    const bool Extended = Ex.On;
    AExtendedStyle = Extended;
    // Kept with the text before separators are replaced, so that ChangeSkinData can run the whole
    // path again under a new skin.
    FShown = TShown{At, Place, AHint, Ex};
    HandleNeeded();
    TScopedValue activating(FActivating, true);
    prepare();
    String text = AHint;
    CheckText(text);
    SetCaption(text);
    Integer w = 0, h = 0;
    if (Extended)
        CalcHintSizeEx(Canvas(), text, Ex.Title, Ex.ImageIndex, Ex.Images, w, h);
    else
        CalcHintSize(Canvas(), text, w, h);
    TPoint pos = At.TopLeft();
    // Centres the hint on the rectangle: one starting at 100 and 80 wide, with a hint 50 wide,
    // gives X = 100 + 40 - 25 = 115. For AtCorner only the top left corner counts.
    if (Place != TPlace::AtCorner) {
        pos.X = At.Left + At.Width() / 2 - w / 2;
        pos.Y = Place == TPlace::Above ? At.Top - h : At.Bottom;
    }
    const TRect r = fitToArea(Bounds(pos.X, pos.Y, w, h), hintWorkArea());
    SetBoundsRect(r);
    // Comes before SetWindowPos, so a newly shown hint already has its starting alpha, or a copy
    // of the screen under it, when it appears.
    applyTranslucency(r);
    SetHintWindowRegion();
    SetWindowPos(WindowHandle(), HWND_TOPMOST, r.Left, r.Top, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FVisible = true;
    Showed = true;
    Repaint();
    if (Fade && FkxHint->AlphaBlendSupport() && FkxHint->AlphaBlend() && FkxHint->AlphaBlendAnimation()) fadeIn();
}

// Shows a visible hint again at its old place, so its size, region and font follow the new skin. A
// hidden window needs nothing, as the next show reads the skin anyway.
void TkxSkinHintWindow::ChangeSkinData() {
    if (!HandleAllocated() || !IsWindowVisible(WindowHandle())) return;
    // The window shown already: no second fade-in.
    show(FShown.At, FShown.Place, FShown.Hint, FShown.Ex, false);
}

void TkxSkinHintWindow::applyTranslucency(const TRect& R) {
    HWND h = WindowHandle();
    const bool support = FkxHint->AlphaBlendSupport(), blend = FkxHint->AlphaBlend(),
               animation = FkxHint->AlphaBlendAnimation();
    const Byte value = FkxHint->AlphaBlendValue();
    const LONG ex = GetWindowLong(h, GWL_EXSTYLE);
    // OldAlphaBlend holds the setting last applied, so the layered style is switched on a change
    // of AlphaBlend and not at every show.
    if (blend != OldAlphaBlend && support) {
        if (ex & static_cast<LONG>(WS_EX_LAYERED)) {
            SetWindowLong(h, GWL_EXSTYLE, ex & ~static_cast<LONG>(WS_EX_LAYERED));
        } else {
            SetWindowLong(h, GWL_EXSTYLE, ex | static_cast<LONG>(WS_EX_LAYERED));
            if (!animation) SetAlphaBlendTransparent(h, value);
        }
        OldAlphaBlend = blend;
    }
    // An animated hint starts invisible at 0, and fadeIn raises it to the target.
    if (support && blend && animation) SetAlphaBlendTransparent(h, 0);
    if (value != OldAlphaBlendValue && support && blend) {
        if (!animation) SetAlphaBlendTransparent(h, value);
        OldAlphaBlendValue = value;
    }
    // Without system support for translucency, the screen under the hint is copied here for finish
    // to blend with.
    if (blend && !support) {
        SI->SetSize(R.Width(), R.Height());
        GetScreenImage(R.Left, R.Top, SI.get());
    }
}

void TkxSkinHintWindow::fadeIn() {
    HWND h = WindowHandle();
    const Integer target = FkxHint->AlphaBlendValue();
    // A target of 255 gives steps of 25: ten reach 250 and the eleventh is cut to 255. The minimum
    // of 1 lets the loop end for targets below 10, where the division gives 0.
    const Integer step = std::max<Integer>(target / 10, 1);
    Integer alpha = 0;
    bool first = true;
    uint64_t last = GetTickCount64();
    // Runs to its end before returning, with more than 3 ms between steps, so the caller waits for
    // the whole animation. A target of 0 skips it.
    while (alpha < target) {
        const uint64_t now = GetTickCount64();
        if (first || now - last > 3) {
            alpha = std::min(alpha + step, target);
            Repaint();
            SetAlphaBlendTransparent(h, static_cast<Byte>(alpha));
            last = now;
            first = false;
        } else {
            Sleep(1);
        }
    }
}

// The skin's mask, fitted to the placed corners, cuts the window's outline. The system owns a
// region once SetWindowRgn has taken it, so FRgn marks that one is set and is not a handle to
// free. Without a mask the window returns to a plain rectangle.
void TkxSkinHintWindow::SetHintWindowRegion() {
    HWND h = WindowHandle();
    TBitmap* mask = nullptr;
    if (FSD) {
        const Integer i = FSD->HintWindow->MaskPictureIndex;
        if (i >= 0 && i < FSD->ActivePictureCount()) mask = FSD->ActivePicture(i);
    }
    if (mask) {
        const TkxDataSkinHintWindow& r = *FSD->HintWindow;
        HRGN rgn = nullptr;
        CreateSkinRegion(rgn, r.LTPoint, r.RTPoint, r.LBPoint, r.RBPoint, r.ClRect, NewLTPoint, NewRTPoint, NewLBPoint,
                         NewRBPoint, NewClRect, mask, Width(), Height());
        // The window frees the region it replaces.
        SetWindowRgn(h, rgn, TRUE);
        FRgn = rgn;
    } else if (FRgn) {
        SetWindowRgn(h, nullptr, TRUE);
        FRgn = nullptr;
    }
}

// Fills the whole bitmap and leaves its canvas with the font and colour for the text, so it must
// run before any text is measured or drawn there.
void TkxSkinHintWindow::paintBackground(TBitmap* B) {
    TCanvas* c = B->Canvas();
    if (TBitmap* pic = windowPicture()) {
        const TkxDataSkinHintWindow& r = *FSD->HintWindow;
        CreateSkinImageBS(r.LTPoint, r.RTPoint, r.LBPoint, r.RBPoint, r.ClRect, NewLTPoint, NewRTPoint, NewLBPoint,
                          NewRBPoint, NewClRect, B, pic, Rect(0, 0, pic->Width(), pic->Height()), B->Width(),
                          B->Height(), true, r.LeftStretch, r.TopStretch, r.RightStretch, r.BottomStretch,
                          r.StretchEffect, r.StretchType);
        c->Font()->Assign(Canvas()->Font());
        c->Font()->SetColor(r.FontColor);
    } else {
        c->Brush()->SetColor(clInfoBk);
        c->FillRect(Rect(0, 0, B->Width(), B->Height()));
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(Rect(0, 0, B->Width(), B->Height()));
        c->Font()->Assign(FkxHint->DefaultFont());
        c->Font()->SetCharSet(Canvas()->Font()->CharSet());
        c->Font()->SetColor(clInfoText);
    }
    c->Brush()->SetStyle(bsClear);
}

void TkxSkinHintWindow::finish(TBitmap* B) {
    // Blends only when the captured screen has the bitmap's size. The factor is 0 for an alpha
    // value of 255 and about 0.22 for 200.
    if (FkxHint->AlphaBlend() && !FkxHint->AlphaBlendSupport() && SI->Width() == B->Width() &&
        SI->Height() == B->Height()) {
        auto image = TkxEffectBmp::CreateFromhWnd(B->Handle());
        auto screen = TkxEffectBmp::CreateFromhWnd(SI->Handle());
        image->Morph(screen.get(), 1.0 - FkxHint->AlphaBlendValue() / 255.0);
        image->Draw(B->Canvas()->Handle(), 0, 0);
    }
    Canvas()->Draw(0, 0, B);
}

// Uses the look, caption and corners that show left behind, and looks up the component again, as
// it may have gone or become inactive since. The hint is composed in a bitmap and copied in one
// go.
void TkxSkinHintWindow::Paint() {
    FkxHint = FindHintComponent();
    const Integer w = Width(), h = Height();
    if (!FkxHint || w <= 0 || h <= 0) return;
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(w, h);
    paintBackground(b.get());
    if (AExtendedStyle) {
        paintEx(b.get());
    } else if (FSD) {
        const TSize t = measure(b->Canvas(), Caption());
        const Integer left = NewClRect.Left + NewClRect.Width() / 2 - t.cx / 2;
        const Integer top = NewClRect.Top + NewClRect.Height() / 2 - t.cy / 2;
        drawText(b->Canvas(), Caption(), Rect(left, top, left + t.cx, top + t.cy));
    } else {
        drawText(b->Canvas(), Caption(), Rect(2, 2, w - 2, h - 2));
    }
    finish(b.get());
}

// Title and image come from the component, not from the arguments of show, so they must be stored
// there before the window paints. The layout depends on the title: with one, image and text start
// below it; without one, a skinned hint centres them vertically.
void TkxSkinHintWindow::paintEx(TBitmap* B) {
    TCanvas* c = B->Canvas();
    const String& title = FkxHint->HintTitle();
    TCustomImageList* images = hintImages();
    const Integer index = FkxHint->HintImageIndex();
    const String text = Caption();
    auto boldTitle = [&](Integer X, Integer Y) -> Integer {
        const TFontStyles plain = c->Font()->Style();
        TFontStyles bold = plain;
        bold.Include(fsBold);
        c->Font()->SetStyle(bold);
        const TSize t = measure(c, title);
        drawText(c, title, Rect(X, Y, X + t.cx, Y + t.cy));
        c->Font()->SetStyle(plain);
        return t.cy;
    };
    const TSize textSize = measure(c, text);
    if (FSD) {
        const TRect& cl = NewClRect;
        Integer a = 0;
        // The offset below the title: a title 13 high gives 18. It stays 0 without a title.
        if (!title.empty()) a = boldTitle(cl.Left + 5, cl.Top) + 5;
        Integer x = cl.Left + 5;
        if (images) {
            const Integer y = title.empty() ? cl.Top + cl.Height() / 2 - images->Height() / 2 : cl.Top + a;
            images->Draw(c, x, y, index, true);
            x += images->Width() + 5;
        }
        const Integer y = title.empty() ? cl.Top + cl.Height() / 2 - textSize.cy / 2 : cl.Top + a;
        drawText(c, text, Rect(x, y, x + textSize.cx, y + textSize.cy));
        return;
    }
    const TRect box = Rect(2, 2, B->Width() - 2, B->Height() - 2);
    Integer a = 0;
    if (!title.empty()) a = boldTitle(box.Left, box.Top) + 5;
    Integer x = 2;
    if (images) {
        const Integer y = title.empty() ? box.Top + box.Height() / 2 - images->Height() / 2 : a;
        images->Draw(c, 2, y, index, true);
        x = 2 + images->Width() + 5;
    }
    drawText(c, text, Rect(x, 2 + a, box.Right, box.Bottom));
}

// ---------------------------------------------------------------------------
// TkxSkinHint

KX_PUBLISHED(TkxSkinHint,
             Event("OnShowHint", &TkxSkinHint::OnShowHint),
             Prop("Active", &TkxSkinHint::Active, &TkxSkinHint::SetActive),
             Prop("SkinData", &TkxSkinHint::SkinData, &TkxSkinHint::SetSkinData),
             Prop("AlphaBlendSupport", &TkxSkinHint::AlphaBlendSupport, &TkxSkinHint::SetAlphaBlendSupport),
             Prop("DefaultFont", &TkxSkinHint::DefaultFont, &TkxSkinHint::SetDefaultFont),
             Prop("UseSkinFont", &TkxSkinHint::UseSkinFont, &TkxSkinHint::SetUseSkinFont),
             Prop("LineSeparator", &TkxSkinHint::LineSeparator, &TkxSkinHint::SetLineSeparator),
             Prop("AlphaBlend", &TkxSkinHint::AlphaBlend, &TkxSkinHint::SetAlphaBlend),
             Prop("AlphaBlendValue", &TkxSkinHint::AlphaBlendValue, &TkxSkinHint::SetAlphaBlendValue),
             Prop("AlphaBlendAnimation", &TkxSkinHint::AlphaBlendAnimation, &TkxSkinHint::SetAlphaBlendAnimation));

KX_REGISTER_CLASSES(TkxSkinHint)

TkxSkinHint::TkxSkinHint(TComponent* AOwner) : TComponent(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    HW = new TkxSkinHintWindow(this);
    HW->SetVisible(false);
    if (designing()) return;
    TApplication* app = Application();
    // Later components must not save the class, since by then it is already the skinned one.
    if (gRunTimeHints.empty()) gSavedHintWindowClass = app->HintWindowClass;
    gRunTimeHints.push_back(this);
    app->HintWindowClass = HintWindowClassOf<TkxSkinHintWindow>();
    // The application makes its hint window anew, of the new class.
    app->SetShowHint(!app->ShowHint());
    app->SetShowHint(!app->ShowHint());
    // The earlier event is kept for the destructor to restore. With several components these saved
    // events form a chain.
    FOldOnShowHint = app->OnShowHint;
    app->OnShowHint = THintHook{this};
    FHooked = true;
    app->SetHintShortPause(100);
}

TkxSkinHint::~TkxSkinHint() {
    stopTimer();
    delete HintTimer;
    HintTimer = nullptr;
    delete HW;
    HW = nullptr;
    if (FHooked && !designing()) {
        TApplication* app = Application();
        if (holdsAppHint()) app->OnShowHint = FOldOnShowHint;
        std::erase(gRunTimeHints, this);
        // If A was created before B, B's saved event is A's hook. When A goes first, B takes over
        // what A had saved; otherwise B would later restore a hook to a freed component.
        for (TkxSkinHint* other : gRunTimeHints)
            if (const THintHook* hook = other->FOldOnShowHint.target<THintHook>(); hook && hook->Owner == this)
                other->FOldOnShowHint = FOldOnShowHint;
        if (gRunTimeHints.empty()) {
            app->HintWindowClass = gSavedHintWindowClass;
            gSavedHintWindowClass = nullptr;
            // The hint window of the skinned class goes with the last hint.
            app->SetShowHint(!app->ShowHint());
            app->SetShowHint(!app->ShowHint());
        }
    }
}

// Checks the handler's type as well as its owner, so a handler set by the program or by another
// component does not count.
bool TkxSkinHint::holdsAppHint() const {
    const THintHook* hook = Application()->OnShowHint.target<THintHook>();
    return hook && hook->Owner == this;
}

void TkxSkinHint::SetActive(bool Value) {
    FActive = Value;
    // Switches off the other active components on the main form, as the window uses the first
    // active one it finds. The nested calls pass false and go no further.
    if (Value) {
        if (TForm* main = Application()->MainForm())
            for (Integer i = 0; i < main->ComponentCount(); ++i)
                if (auto* other = dynamic_cast<TkxSkinHint*>(main->Components(i));
                    other && other != this && other->Active())
                    other->SetActive(false);
    }
    if (designing() || !FActive) return;
    // Switching off leaves the hook in place; switching on takes the event back if something else
    // holds it. A hooked component keeps the event it saved at construction.
    if (!holdsAppHint()) {
        if (!FHooked) FOldOnShowHint = Application()->OnShowHint;
        Application()->OnShowHint = THintHook{this};
    }
}

void TkxSkinHint::SetSkinData(TkxSkinData* Value) {
    // A hint reads its skin each time it shows: nothing to re-skin here.
    FSD.Set(Value);
}

void TkxSkinHint::SetAlphaBlendSupport(bool Value) {
    FAlphaBlendSupport = Value;
    // At run time the system check can turn support off whatever the form file says; in the
    // designer the value stays as set.
    if (!designing() && !CheckW2KWXP()) FAlphaBlendSupport = false;
}

void TkxSkinHint::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FSD.Notify(AComponent, Operation);
    if (AComponent == FHintImageList) FHintImageList = nullptr;
    if (AComponent == HW) HW = nullptr;
    if (AComponent == HintTimer) HintTimer = nullptr;
}

// The free notification lets Notification clear the pointer when the list is deleted, so it moves
// along with the link.
void TkxSkinHint::setImageList(TCustomImageList* Value) {
    if (FHintImageList == Value) return;
    if (FHintImageList) FHintImageList->RemoveFreeNotification(this);
    FHintImageList = Value;
    if (FHintImageList) FHintImageList->FreeNotification(this);
}

// A leftover title or image list would make show treat the next plain hint as an extended one.
void TkxSkinHint::clearTitle() {
    FHintTitle.clear();
    FHintImageIndex = 0;
    setImageList(nullptr);
}

// Runs before the application shows a hint. Clearing first keeps the previous control's title from
// staying; the resolver then supplies this control's title and image, and the user's event comes
// last, so it sees and can change the text and CanShow.
void TkxSkinHint::SelfOnShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
    clearTitle();
    TkxHintExtras extras;
    if (HintInfo.HintControl && hintExtrasOf() && hintExtrasOf()(HintInfo.HintControl, extras)) {
        FHintTitle = extras.Title;
        FHintImageIndex = extras.ImageIndex;
        setImageList(extras.ImageList);
    }
    if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
}

bool TkxSkinHint::IsVisible() const { return HW && HW->Visible(); }

// Finds how far the visible cursor reaches below its hot spot, so that a hint can appear just
// under it. If the cursor or its mask cannot be read, or nothing visible is found, the system's
// cursor height is returned.
Integer TkxSkinHint::GetCursorHeightMargin() {
    Integer margin = GetSystemMetrics(SM_CYCURSOR);
    ICONINFO info{};
    if (!GetIconInfo(GetCursor(), &info)) return margin;
    if (info.hbmMask) {
        // Room for the colour table GetDIBits writes after the header.
        struct {
            BITMAPINFO Info;
            RGBQUAD More[255];
        } table{};
        BITMAPINFO& bi = table.Info;
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        HDC dc = GetDC(nullptr);
        // The mask's size and depth first, then its rows bottom-up.
        if (GetDIBits(dc, info.hbmMask, 0, 0, nullptr, &bi, DIB_RGB_COLORS) && bi.bmiHeader.biBitCount == 1) {
            const Integer w = bi.bmiHeader.biWidth, h = std::abs(static_cast<Integer>(bi.bmiHeader.biHeight));
            // Rows are padded to whole 4 bytes: 32 pixels take 4 bytes, 48 take 8.
            const Integer r = ((w + 31) / 32) * 4;
            std::vector<Byte> bits(static_cast<size_t>(r) * static_cast<size_t>(h));
            bi.bmiHeader.biHeight = h;
            bi.bmiHeader.biCompression = BI_RGB;
            if (w > 0 && h > 0 &&
                GetDIBits(dc, info.hbmMask, 0, static_cast<UINT>(h), bits.data(), &bi, DIB_RGB_COLORS)) {
                const Integer total = static_cast<Integer>(bits.size());
                // The AND part is taken as square; a mask lower than wide
                // has fewer bytes than that, and only those are read.
                const Integer n = std::min(w * r, total);
                // The rows are stored bottom-up, so the first byte that differs from Blank lies in
                // the lowest visible row, and the result is that row counted from the top. With 32
                // by 32 pixels, r is 4 and Count 128; a hit at byte 44 gives (128 - 44 - 1) / 4 =
                // 20. -1 means all blank.
                auto scan = [&](Integer From, Integer Count, Byte Blank) -> Integer {
                    for (Integer i = From; i < From + Count; ++i)
                        if (bits[static_cast<size_t>(i)] != Blank) return (From + Count - i - 1) / r;
                    return -1;
                };
                Integer rows = scan(total - n, n, 0xFF);
                // A monochrome cursor's mask is twice as high, with the AND part above the XOR
                // part. One that just inverts the screen has a blank AND part, so its shape is
                // looked for in the XOR part, where 0 is blank.
                if (rows < 0 && h >= 2 * w) rows = scan(total - 2 * n, n, 0x00);
                // Row 20 with the hot spot at row 0 gives 20; with the hot spot at row 8 it gives
                // 12.
                if (rows >= 0) margin = rows - static_cast<Integer>(info.yHotspot);
            }
        }
        ReleaseDC(nullptr, dc);
        // GetIconInfo hands out new bitmaps, which the caller has to delete, or they leak at each
        // hint.
        DeleteObject(info.hbmMask);
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return margin;
}

void TkxSkinHint::ActivateHint(const TPoint& P, const String& AHint) {
    clearTitle();
    if (!HW) return;
    HW->ActivateHint(Rect(P.X, P.Y, P.X, P.Y), AHint);
    HW->SetVisible(true);
}

void TkxSkinHint::ActivateHintEx(const TPoint& P, const String& AHintTitle, const String& AHint, Integer AImageIndex,
                                 TCustomImageList* AImageList) {
    // Stored before the window is activated, because paintEx reads the title and image from the
    // component.
    FHintTitle = AHintTitle;
    FHintImageIndex = AImageIndex;
    setImageList(AImageList);
    if (!HW) return;
    HW->ActivateHintEx(Rect(P.X, P.Y, P.X, P.Y), AHintTitle, AHint, AImageIndex, AImageList);
    HW->SetVisible(true);
}

// The timer object stays for reuse. The cleared flag makes a handler that still arrives return
// without showing a hint.
void TkxSkinHint::stopTimer() {
    if (HintTimer) HintTimer->SetEnabled(false);
    FTimerRunning = false;
}

void TkxSkinHint::startTimer(void (TkxSkinHint::*Handler)(), Integer Interval) {
    stopTimer();
    if (!HintTimer) HintTimer = new TTimer(this);
    // A timer with interval 0 would not fire, so a pause of 0 becomes 1 ms.
    HintTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(Interval, 1)));
    HintTimer->OnTimer = [this, Handler](TObject*) { (this->*Handler)(); };
    FTimerRunning = true;
    HintTimer->SetEnabled(true);
}

// Returns at once; hintTime1 shows the hint after the application's hint pause. A new request
// replaces a waiting one, since there is one timer and one stored text.
void TkxSkinHint::ActivateHint2(const String& AHint) {
    stopTimer();
    HintText = AHint;
    clearTitle();
    startTimer(&TkxSkinHint::hintTime1, Application()->HintPause());
}

void TkxSkinHint::ActivateHint3(const TRect& AFromRect, const String& AHint, bool ATop) {
    stopTimer();
    FromRect = AFromRect;
    Top = ATop;
    HintText = AHint;
    clearTitle();
    startTimer(&TkxSkinHint::hintTime1x, Application()->HintPause());
}

void TkxSkinHint::ActivateHintEx2(const String& AHintTitle, const String& AHint, Integer AImageIndex,
                                  TCustomImageList* AImageList) {
    stopTimer();
    FHintTitle = AHintTitle;
    HintText = AHint;
    FHintImageIndex = AImageIndex;
    setImageList(AImageList);
    startTimer(&TkxSkinHint::hintTimeEx1, Application()->HintPause());
}

// Turns the same timer from the waiting phase to the hiding phase: its next tick calls hintTime2.
// If show returned early there is nothing to hide, so the timer just stops.
void TkxSkinHint::toHidePause() {
    if (!HW->Showed) {
        stopTimer();
        return;
    }
    HW->SetVisible(true);
    HintTimer->SetEnabled(false);
    HintTimer->SetInterval(static_cast<Cardinal>(std::max<Integer>(Application()->HintHidePause(), 1)));
    HintTimer->OnTimer = [this](TObject*) { hintTime2(); };
    HintTimer->SetEnabled(true);
}

// The cursor is read when the pause ends, not when the hint was requested, so the hint appears
// where the pointer is now, lowered by the cursor's visible height.
void TkxSkinHint::hintTime1() {
    if (!FTimerRunning || !HW) return;
    POINT p{};
    GetCursorPos(&p);
    p.Y += GetCursorHeightMargin();
    HW->ActivateHint(Rect(p.X, p.Y, p.X, p.Y), HintText);
    toHidePause();
}

void TkxSkinHint::hintTimeEx1() {
    if (!FTimerRunning || !HW) return;
    POINT p{};
    GetCursorPos(&p);
    p.Y += GetCursorHeightMargin();
    HW->ActivateHintEx(Rect(p.X, p.Y, p.X, p.Y), FHintTitle, HintText, FHintImageIndex, FHintImageList);
    toHidePause();
}

// The position comes from the stored rectangle, so cursor movement during the pause makes no
// difference.
void TkxSkinHint::hintTime1x() {
    if (!FTimerRunning || !HW) return;
    HW->ActivateHintFromRect(FromRect, HintText, Top);
    toHidePause();
}

void TkxSkinHint::hintTime2() { HideHint(); }

// Covers both the component's own window and the application's. The cast passes over a missing
// window or one of another class, and a window that last used another component is left alone.
void TkxSkinHint::ChangeSkinData() {
    if (designing()) return;
    for (THintWindow* w : {static_cast<THintWindow*>(HW), Application()->HintWindow()})
        if (auto* window = dynamic_cast<TkxSkinHintWindow*>(w); window && window->FkxHint == this) window->ChangeSkinData();
}

// The timer stops even when nothing is visible, so this also cancels a hint still waiting for its
// pause. The title and image are dropped last, for the next plain hint.
void TkxSkinHint::HideHint() {
    stopTimer();
    if (!IsVisible()) return;
    HW->SetVisible(false);
    SetWindowPos(HW->WindowHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    clearTitle();
}

} // namespace kx
