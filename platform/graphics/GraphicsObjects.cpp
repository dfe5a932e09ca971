/*
 * Keeps the descriptions of pens, brushes and fonts and turns them into GDI handles on demand. A
 * setter that alters what the GDI object is made from drops the cached handle and notifies
 * listeners, and the next call of Handle builds a new object from the current fields. Values that
 * live outside the GDI object only notify. SetHandle goes the other way: it reads the description
 * out of an existing pen or font and keeps that handle. Throughout, the old handle is deleted only
 * after the notification has run.
 */
#include <cstring>

#include "platform/graphics/Graphics.h"
#include "platform/rtl/Numbers.h"

namespace kx {

// The internal listener runs first, so it has already reacted to the change when the user's
// OnChange handler is called.
void TGraphicsObject::Changed() {
    if (OnInternalChange) OnInternalChange(this);
    if (OnChange) OnChange(this);
}

// ---- TPen ----

namespace {

UINT penStyle(TPenStyle s) {
    switch (s) {
    case psSolid: return PS_SOLID;
    case psDash: return PS_DASH;
    case psDot: return PS_DOT;
    case psDashDot: return PS_DASHDOT;
    case psDashDotDot: return PS_DASHDOTDOT;
    case psClear: return PS_NULL;
    case psInsideFrame: return PS_INSIDEFRAME;
    case psUserStyle: return PS_USERSTYLE;
    case psAlternate: return PS_ALTERNATE;
    }
    return PS_SOLID;
}

} // namespace

TPen::~TPen() {
    if (handle_) DeleteObject(handle_);
}

// Listeners deselect the old object before it is deleted: a selected object
// cannot be deleted.
void TPen::changeHandle() {
    HPEN old = handle_;
    // Cleared before the notification, so a listener that calls Handle gets a pen made from the
    // new fields and not the one about to be deleted.
    handle_ = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

// Copies the fields directly and not through the setters, so listeners hear of one change instead
// of four. The handle is not shared; each pen makes its own. A null Source or one of another class
// goes to the base class.
void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p == this) return;
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        changeHandle();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    changeHandle();
}
void TPen::SetWidth(Integer Value) {
    if (Value < 0 || Value == width_) return;
    width_ = Value;
    changeHandle();
}
void TPen::SetStyle(TPenStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    changeHandle();
}
void TPen::SetMode(TPenMode Value) {
    if (Value == mode_) return;
    mode_ = Value;
    // The mode is not an argument of CreatePen, so the handle stays valid and only listeners need
    // to know.
    Changed();
}

HPEN TPen::Handle() {
    // A system colour is resolved here, once; the cached pen keeps that RGB value until a change
    // drops the handle.
    if (!handle_) handle_ = CreatePen(static_cast<int>(penStyle(style_)), width_, ColorToRGB(color_));
    return handle_;
}

void TPen::SetHandle(HPEN Value) {
    LOGPEN lp{};
    // If the description can't be read, or Value is null, the fields keep their values. The handle
    // is replaced all the same, and after a null the next Handle call builds a pen from those
    // fields.
    if (Value && GetObject(Value, sizeof lp, &lp) == sizeof lp) {
        color_ = static_cast<TColor>(lp.lopnColor);
        width_ = lp.lopnWidth.X;
        switch (lp.lopnStyle & PS_STYLE_MASK) {
        case PS_DASH: style_ = psDash; break;
        case PS_DOT: style_ = psDot; break;
        case PS_DASHDOT: style_ = psDashDot; break;
        case PS_DASHDOTDOT: style_ = psDashDotDot; break;
        case PS_NULL: style_ = psClear; break;
        case PS_INSIDEFRAME: style_ = psInsideFrame; break;
        default: style_ = psSolid; break;
        }
    }
    // Setting the handle already held must not delete it, so only a different one counts as old.
    HPEN old = handle_ != Value ? handle_ : nullptr;
    handle_ = Value;
    Changed();
    if (old) DeleteObject(old);
}

// ---- TBrush ----

TBrush::~TBrush() {
    if (handle_ && !stock_) DeleteObject(handle_);
}

void TBrush::changeHandle() {
    // A stock object belongs to the system and is not the brush's to delete. The flag is reset
    // before Changed because a listener may call Handle, which can set it again for the new
    // handle.
    HBRUSH old = stock_ ? nullptr : handle_;
    handle_ = nullptr;
    stock_ = false;
    Changed();
    if (old) DeleteObject(old);
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b == this) return;
        color_ = b->color_;
        style_ = b->style_;
        // Only the pointer is copied, so both brushes now refer to one bitmap, which must outlive
        // its use by either.
        bitmap_ = b->bitmap_;
        changeHandle();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
    // A clear brush goes on even when the colour is the same, since setting it must still make the
    // brush solid.
    if (Value == color_ && style_ != bsClear) return;
    color_ = Value;
    if (style_ == bsClear) style_ = bsSolid;
    changeHandle();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    changeHandle();
}

// There is no test for an equal pointer: setting the same bitmap again drops the brush made from
// its earlier pixels.
void TBrush::SetBitmap(TBitmap* Value) {
    bitmap_ = Value;
    changeHandle();
}

HBRUSH TBrush::Handle() {
    if (handle_) return handle_;
    // A pattern bitmap takes precedence over style and colour; one without a handle, such as an
    // empty bitmap, falls through to the style.
    if (bitmap_ && bitmap_->Handle()) {
        handle_ = CreatePatternBrush(bitmap_->Handle());
    } else if (style_ == bsClear) {
        handle_ = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        stock_ = true;
    } else if (style_ == bsSolid) {
        handle_ = CreateSolidBrush(ColorToRGB(color_));
    } else {
        // The hatch styles follow the order of the HS_ constants, so an offset converts them:
        // bsCross is 6, less bsHorizontal (2) gives 4, HS_CROSS. Reordering TBrushStyle would
        // break this.
        handle_ = CreateHatchBrush(static_cast<int>(style_) - bsHorizontal + HS_HORIZONTAL, ColorToRGB(color_));
    }
    return handle_;
}

// ---- TFont ----

// As the class library stores a font: its size only as the height, and
// everything but the pitch and the orientation always.
KX_PUBLISHED(TFont, Prop("Charset", &TFont::CharSet, &TFont::SetCharSet),
             Prop("Color", &TFont::Color, &TFont::SetColor), Prop("Height", &TFont::Height, &TFont::SetHeight),
             Prop("Name", &TFont::Name, &TFont::SetName),
             Prop("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0),
             Prop("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault),
             Prop("Size", &TFont::Size, &TFont::SetSize).Stored(false),
             Prop("Style", &TFont::Style, &TFont::SetStyle));

TFont::~TFont() {
    if (handle_) DeleteObject(handle_);
}

void TFont::changeHandle() {
    HFONT old = handle_;
    handle_ = nullptr;
    Changed();
    if (old) DeleteObject(old);
}

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        // This font keeps its own PixelsPerInch. A height of -11 at 96 is 8 points, which becomes
        // -13 in a font at 120.
        name_ = f->name_;
        height_ = f->height_;
        // The size in points is what carries over between resolutions.
        if (f->pixelsPerInch_ != pixelsPerInch_) height_ = -MulDiv(f->Size(), pixelsPerInch_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        changeHandle();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::SetName(const TFontName& Value) {
    if (Value.empty() || Value == name_) return;
    name_ = Value;
    changeHandle();
}
void TFont::SetHeight(Integer Value) {
    if (Value == height_) return;
    height_ = Value;
    changeHandle();
}
Integer TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }
// The minus sign makes a positive size a character height: 8 points at 96 per inch is 10.67,
// stored as -11. A negative size gives a positive height, the cell height.
void TFont::SetSize(Integer Value) { SetHeight(-MulDiv(Value, pixelsPerInch_, 72)); }
void TFont::SetStyle(TFontStyles Value) {
    if (Value == style_) return;
    style_ = Value;
    changeHandle();
}
void TFont::SetColor(TColor Value) {
    if (Value == color_) return;
    color_ = Value;
    Changed(); // the colour is the DC's text colour, not part of the font object
}
void TFont::SetCharSet(TFontCharset Value) {
    if (Value == charset_) return;
    charset_ = Value;
    changeHandle();
}
void TFont::SetPitch(TFontPitch Value) {
    if (Value == pitch_) return;
    pitch_ = Value;
    changeHandle();
}
void TFont::SetOrientation(Integer Value) {
    if (Value == orientation_) return;
    orientation_ = Value;
    changeHandle();
}

LOGFONT TFont::LogFont() const {
    LOGFONT lf{};
    lf.lfHeight = height_;
    lf.lfEscapement = orientation_;
    lf.lfOrientation = orientation_;
    // Only two weights are produced, so an adopted font of weight 800 reads as bold and would be
    // rebuilt at 700.
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    // Cut on a code-point boundary so the face name stays valid UTF-8.
    size_t n = std::min<size_t>(name_.size(), LF_FACESIZE - 1);
    while (n > 0 && n < name_.size() && (static_cast<Byte>(name_[n]) & 0xC0) == 0x80) --n;
    // No terminator is copied; the structure was zeroed and n is at most LF_FACESIZE - 1, so a
    // zero always follows the name.
    std::memcpy(lf.lfFaceName, name_.data(), n);
    return lf;
}

HFONT TFont::Handle() {
    if (!handle_) {
        LOGFONT lf = LogFont();
        handle_ = CreateFontIndirect(&lf);
    }
    return handle_;
}

void TFont::SetHandle(HFONT Value) {
    LOGFONT lf{};
    // The colour and PixelsPerInch are not part of a LOGFONT and keep their values here.
    if (Value && GetObject(Value, sizeof lf, &lf) == sizeof lf) {
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        name_ = lf.lfFaceName;
        height_ = lf.lfHeight;
        orientation_ = lf.lfEscapement;
        charset_ = lf.lfCharSet;
        style_ = {};
        if (lf.lfWeight >= FW_BOLD) style_ += fsBold;
        if (lf.lfItalic) style_ += fsItalic;
        if (lf.lfUnderline) style_ += fsUnderline;
        if (lf.lfStrikeOut) style_ += fsStrikeOut;
        // The pitch sits in the low two bits; the mask removes the font family stored above them.
        pitch_ = (lf.lfPitchAndFamily & 3) == FIXED_PITCH ? fpFixed
                 : (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? fpVariable : fpDefault;
    }
    HFONT old = handle_ != Value ? handle_ : nullptr;
    handle_ = Value;
    Changed();
    if (old) DeleteObject(old);
}

} // namespace kx
