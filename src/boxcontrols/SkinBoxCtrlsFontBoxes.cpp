// The font pickers over the platform's font enumeration.
#include "boxcontrols/SkinBoxCtrlsFontBoxes.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

// The requested options add up: a family must satisfy each option in the set, and an empty set
// lets everything through. Contradictory requests such as foOEMFontsOnly with foNoOEMFonts
// therefore leave an empty list and raise no error.
bool FontPassesOptions(TkxFontListOptions O, const LOGFONT& F, DWORD FontType) {
    // In this order; each only when asked for.
    if (O.Contains(foAnsiOnly) && F.lfCharSet != ANSI_CHARSET) return false;
    if (O.Contains(foTrueTypeOnly) && !(FontType & TRUETYPE_FONTTYPE)) return false;
    // lfPitchAndFamily packs the pitch into its low bits beside the family bits, so the pitch is
    // masked out rather than compared.
    if (O.Contains(foFixedPitchOnly) && !(F.lfPitchAndFamily & FIXED_PITCH)) return false;
    if (O.Contains(foOEMFontsOnly) && F.lfCharSet != OEM_CHARSET) return false;
    if (O.Contains(foNoOEMFonts) && F.lfCharSet == OEM_CHARSET) return false;
    if (O.Contains(foNoSymbolFonts) && F.lfCharSet == SYMBOL_CHARSET) return false;
    // This rejects by the raster flag, so a vector font, which has neither flag, still passes
    // here, while foTrueTypeOnly above refuses it.
    if (O.Contains(foScalableOnly) && (FontType & RASTER_FONTTYPE)) return false;
    return true;
}

namespace {

// Travels to the enumeration callback as its LPARAM. It lives on the stack of FillFontNames, which
// is enough because the enumeration calls back before it returns; Items is only borrowed.
struct TFill {
    TStrings* Items;
    TkxFontListOptions Options;
};

// Returns 1 even for a family it leaves out, because 0 would end the enumeration. The face name is
// a fixed array of LF_FACESIZE characters, so its length is bounded by the array and not by a
// terminator alone.
int AddFamily(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM p) {
    auto* f = reinterpret_cast<TFill*>(p);
    const String name(lf->lfFaceName, strnlen(lf->lfFaceName, LF_FACESIZE));
    // A name already listed is skipped, so the first entry that passes the options settles the
    // item's data. The object slot receives a number, not a pointer, and must not be dereferenced
    // or freed.
    if (f->Items->IndexOf(name) == -1 && FontPassesOptions(f->Options, *lf, type))
        f->Items->AddObject(name, reinterpret_cast<TObject*>(static_cast<intptr_t>(FontItemData(*lf, type))));
    return 1;
}

// Reads the number that AddFamily put in the object slot. An outline font that is not a symbol
// font holds 4 + 256 = 260, and 260 & 4 is not zero; the added 256 does not disturb the test.
// Index must be valid.
bool IsTrueType(TStrings* Items, Integer Index) {
    return (reinterpret_cast<intptr_t>(Items->Objects(Index)) & TRUETYPE_FONTTYPE) != 0;
}

// The item's text in its own family without style, 15 pixels in, after
// the marks of an outline font.
void DrawFontItem(TCanvas* C, TStrings* Items, Integer Index, const TRect& R, bool ListBox) {
    if (Index < 0 || Index >= Items->Count()) return;
    // Centres the marks: in a row of height 20 at top 0 they start at 0 + 10 - 7 = 3 and end at
    // row 15. They reach 11 pixels to the right of R.Left, short of the text at 15.
    if (IsTrueType(Items, Index)) DrawTTMarks(C, R.Left, R.Top + RectHeight(R) / 2 - 7);
    const String name = Items->Strings(Index);
    // The face, the cleared style and the clear brush stay on the canvas after the call; nothing
    // here puts the former values back.
    C->Font()->SetName(name);
    C->Font()->SetStyle({});
    C->Brush()->SetStyle(bsClear);
    const TRect t = Rect(R.Left + 15, R.Top, R.Right, R.Bottom);
    if (ListBox) KXDrawText2(C, name, t);
    else KXDrawText(C, name, t);
}

} // namespace

// Rebuilds the list from scratch inside one BeginUpdate/EndUpdate pair. It does not look at the
// selection itself: the callers read ItemIndex before the call and set it again afterwards.
void FillFontNames(TStrings* Items, TkxFontDevice Device, TkxFontListOptions Options) {
    TFill fill{Items, Options};
    Items->BeginUpdate();
    Items->Clear();
    HDC dc = GetDC(nullptr);
    // A null family name makes the enumeration report the families themselves; AddSizes is run
    // with a name instead, to get the fonts within one family.
    if (Device == fdScreen || Device == fdBoth) EnumFontFamiliesW(dc, nullptr, AddFamily, reinterpret_cast<LPARAM>(&fill));
    // The platform has no printer: its part of the list stays empty, as
    // it does on a machine without one.
    ReleaseDC(nullptr, dc);
    Items->EndUpdate();
}

// Draws each mark as a T with serifs. LineTo leaves out its end point, so the coordinates run one
// past the last pixel: from (0, 0) the bar covers columns 0 to 7, the stem columns 3 and 4 in rows
// 0 to 7, and the foot columns 2 to 5 in row 8. The pen is left black.
void DrawTTMarks(TCanvas* C, Integer X, Integer Y) {
    auto mark = [C](Integer x, Integer y, TColor color) {
        C->Pen()->SetColor(color);
        C->MoveTo(x, y);
        C->LineTo(x + 7, y);
        C->LineTo(x + 7, y + 3);
        C->MoveTo(x, y);
        C->LineTo(x, y + 3);
        C->MoveTo(x + 1, y);
        C->LineTo(x + 1, y + 1);
        C->MoveTo(x + 6, y);
        C->LineTo(x + 6, y + 1);
        C->MoveTo(x + 3, y);
        C->LineTo(x + 3, y + 8);
        C->MoveTo(x + 4, y);
        C->LineTo(x + 4, y + 8);
        C->MoveTo(x + 2, y + 8);
        C->LineTo(x + 6, y + 8);
    };
    // Gray goes first because the marks overlap in column X + 4, rows Y + 4 to Y + 6, where the
    // black one has to lie on top.
    mark(X, Y, clGray);
    mark(X + 4, Y + 4, clBlack);
}

// ---------------------------------------------------------------------------
// The font combo box

KX_PUBLISHED(TkxSkinFontComboBox,
             Prop("Device", &TkxSkinFontComboBox::Device, &TkxSkinFontComboBox::SetDevice).Default(fdScreen),
             Prop("FontName", &TkxSkinFontComboBox::FontName, &TkxSkinFontComboBox::SetFontName),
             Prop("Options", &TkxSkinFontComboBox::Options, &TkxSkinFontComboBox::SetOptions)
                 .Default(TkxFontListOptions{}),
             Prop("TrueTypeOnly", &TkxSkinFontComboBox::TrueTypeOnly, &TkxSkinFontComboBox::SetTrueTypeOnly)
                 .Stored(false),
             Prop("UseFonts", &TkxSkinFontComboBox::UseFonts, &TkxSkinFontComboBox::SetUseFonts).Default(false));

KX_BEGIN_MESSAGE_MAP(TkxSkinFontComboBox)
KX_MESSAGE(WM_FONTCHANGE, WMFontChange)
KX_END_MESSAGE_MAP

TkxSkinFontComboBox::TkxSkinFontComboBox(TComponent* AOwner) : TkxSkinComboBox(AOwner) {
    // The rows of the drop-down list and the closed box have separate drawing hooks: the rows show
    // each family in its own face, the box shows the name in the font already on the canvas.
    SetListBoxDrawItem([this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                              TOwnerDrawState) { DrawLBFontItem(C, Index, R); });
    OnComboBoxDrawItem = [this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                                TOwnerDrawState) { DrawCBFontItem(C, Index, R); };
    SetSorted(true);
}

// Takes the handler out of OnChange while Fn runs, so that whatever Fn changes finds nobody to
// notify, and puts it back on both the normal and the exception path. A handler assigned inside Fn
// is overwritten on the way out. Calls should not be nested, since the inner one would clear
// FUpdate early.
template <class F>
void TkxSkinFontComboBox::quietly(F&& Fn) {
    TNotifyEvent held = std::move(OnChange);
    // Moving the handler out does not guarantee that the source is empty, hence the explicit
    // nullptr after it.
    OnChange = nullptr;
    FUpdate = true;
    try {
        Fn();
    } catch (...) {
        FUpdate = false;
        OnChange = std::move(held);
        throw;
    }
    FUpdate = false;
    OnChange = std::move(held);
}

// The text is read before the window is made and looked up again once the list is filled. This is
// also where a device or option set before the window existed takes effect.
void TkxSkinFontComboBox::CreateWnd() {
    const String name = Text();
    TkxSkinComboBox::CreateWnd();
    quietly([&] {
        PopulateList();
        // SetFontName returns at once when the text already equals the name; emptying the text
        // first forces the lookup that selects the matching item.
        SetText("");
        SetFontName(name);
    });
}

void TkxSkinFontComboBox::WMFontChange(TMessage& Message) {
    InheritedMessage<TkxSkinFontComboBox>(Message);
    Reset();
}

// Keeps the selected position, not the selected name, so after a filter change the same index may
// be another family; Reset and CreateWnd follow up with SetFontName for that reason. An index of
// -1 passes the test too and leaves nothing selected.
void TkxSkinFontComboBox::PopulateList() {
    if (!HandleAllocated()) return;
    const Integer at = ItemIndex();
    FillFontNames(Items(), FDevice, FOptions);
    if (at < Items()->Count()) ListBox()->SetItemIndex(at);
}

void TkxSkinFontComboBox::Reset() {
    if (!HandleAllocated()) return;
    const String name = FontName();
    quietly([&] {
        PopulateList();
        SetFontName(name);
    });
    // The handler is back in place by now, so a change is reported once, and only if the reload
    // altered the name. In an editable box an unlisted name is put back as text, so no change is
    // seen.
    if (FontName() != name && !ComponentState().Contains(csReading) && OnChange) OnChange(this);
}

// An unchanged value returns early to spare a full enumeration. Without a window Reset does
// nothing, and the stored value is used when CreateWnd fills the list.
void TkxSkinFontComboBox::SetDevice(TkxFontDevice Value) {
    if (Value == FDevice) return;
    FDevice = Value;
    Reset();
}

void TkxSkinFontComboBox::SetOptions(TkxFontListOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    Reset();
}

// There is no field of its own behind this property: it is a view of foTrueTypeOnly in FOptions,
// which is why it is published as not stored.
void TkxSkinFontComboBox::SetTrueTypeOnly(bool Value) {
    if (Value == TrueTypeOnly()) return;
    if (Value) FOptions.Include(foTrueTypeOnly);
    else FOptions.Exclude(foTrueTypeOnly);
    Reset();
}

void TkxSkinFontComboBox::SetUseFonts(bool Value) {
    FUseFonts = Value;
    Invalidate();
}

void TkxSkinFontComboBox::SetFontName(const String& Value) {
    if (Value == Text()) return;
    // While loading, the name is only kept as text; CreateWnd looks it up in the list later.
    if (ComponentState().Contains(csLoading)) {
        SetText(Value);
        return;
    }
    // Making the window fills the list through CreateWnd; without it the search below could run
    // over a list not yet filled.
    HandleNeeded();
    for (Integer i = 0; i < Items()->Count(); ++i)
        if (SameText(Items()->Strings(i), Value)) {
            SetItemIndex(i);
            return;
        }
    // An unknown name is handled by style: a fixed box can show only listed families and is
    // emptied, an editable one keeps the name as typed text.
    if (Style() == kxcbFixedStyle) {
        SetItemIndex(-1);
        SetText("");
    } else {
        SetText(Value);
    }
}

void TkxSkinFontComboBox::DrawLBFontItem(TCanvas* C, Integer Index, const TRect& R) {
    DrawFontItem(C, Items(), Index, R, false);
}

void TkxSkinFontComboBox::DrawCBFontItem(TCanvas* C, Integer Index, const TRect& R) {
    if (Index < 0 || Index >= Items()->Count()) return;
    C->Brush()->SetStyle(bsClear);
    KXDrawText(C, Items()->Strings(Index), Rect(R.Left + 2, R.Top, R.Right, R.Bottom));
}

// ---------------------------------------------------------------------------
// The font list box

KX_PUBLISHED(TkxSkinFontListBox,
             Prop("Device", &TkxSkinFontListBox::Device, &TkxSkinFontListBox::SetDevice).Default(fdScreen),
             Prop("FontName", &TkxSkinFontListBox::FontName, &TkxSkinFontListBox::SetFontName),
             Prop("Options", &TkxSkinFontListBox::Options, &TkxSkinFontListBox::SetOptions)
                 .Default(TkxFontListOptions{}),
             Prop("TrueTypeOnly", &TkxSkinFontListBox::TrueTypeOnly, &TkxSkinFontListBox::SetTrueTypeOnly)
                 .Stored(false),
             Prop("UseFonts", &TkxSkinFontListBox::UseFonts, &TkxSkinFontListBox::SetUseFonts).Default(false));

TkxSkinFontListBox::TkxSkinFontListBox(TComponent* AOwner) : TkxSkinListBox(AOwner) {
    OnDrawItem = [this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R, TOwnerDrawState) {
        DrawLBFontItem(C, Index, R);
    };
    SetSorted(true);
}

// Raises the list box's click event for changes made in code. FUpdate is what keeps SetFontName
// silent while Reset reloads the list.
void TkxSkinFontListBox::click() {
    if (!FUpdate && !ComponentState().Contains(csReading) && OnListBoxClick) OnListBoxClick(this);
}

void TkxSkinFontListBox::Loaded() {
    TkxSkinListBox::Loaded();
    FUpdate = true;
    PopulateList();
    FUpdate = false;
}

void TkxSkinFontListBox::ListBoxCreateWnd() {
    // A skinned list made at run time gets its window after its skin and
    // before any Loaded: an empty list is filled here too, or it would stay
    // empty until the next Reset. A re-made window keeps its items.
    const bool unskinned = Designing() || !SkinData() || SkinData()->Empty;
    // A skinned list that already has items is left alone; at design time or without a skin the
    // list is refilled each time its window is made.
    if (!unskinned && Items()->Count() > 0) return;
    FUpdate = true;
    PopulateList();
    FUpdate = false;
}

void TkxSkinFontListBox::PopulateList() {
    if (!ListBox || !ListBox->HandleAllocated()) return;
    const Integer at = ItemIndex();
    FillFontNames(Items(), FDevice, FOptions);
    if (at < Items()->Count()) SetItemIndex(at);
}

// Selects by name after the refill, with FUpdate covering both steps. If Arial is selected and
// foFixedPitchOnly is switched on, Arial is filtered out, FontName becomes empty, and the event is
// raised once at the end.
void TkxSkinFontListBox::Reset() {
    if (!ListBox->HandleAllocated()) return;
    FUpdate = true;
    const String name = FontName();
    PopulateList();
    SetFontName(name);
    FUpdate = false;
    if (FontName() != name && !ComponentState().Contains(csReading) && OnListBoxClick) OnListBoxClick(this);
}

void TkxSkinFontListBox::SetDevice(TkxFontDevice Value) {
    if (Value == FDevice) return;
    FDevice = Value;
    Reset();
}

void TkxSkinFontListBox::SetOptions(TkxFontListOptions Value) {
    if (Value == FOptions) return;
    FOptions = Value;
    Reset();
}

void TkxSkinFontListBox::SetTrueTypeOnly(bool Value) {
    if (Value == TrueTypeOnly()) return;
    if (Value) FOptions.Include(foTrueTypeOnly);
    else FOptions.Exclude(foTrueTypeOnly);
    Reset();
}

void TkxSkinFontListBox::SetUseFonts(bool Value) {
    FUseFonts = Value;
    ListBox->Invalidate();
}

String TkxSkinFontListBox::FontName() const {
    const Integer i = ItemIndex();
    return i < 0 ? String() : Items()->Strings(i);
}

// The early return compares exactly but the search ignores case, so setting "arial" while "Arial"
// is selected selects it again and raises the click. A name not in the list clears the selection.
void TkxSkinFontListBox::SetFontName(const String& Value) {
    if (Value == FontName() || ComponentState().Contains(csLoading)) return;
    Integer found = -1;
    for (Integer i = 0; i < Items()->Count() && found == -1; ++i)
        if (SameText(Items()->Strings(i), Value)) found = i;
    SetItemIndex(found);
    click();
}

void TkxSkinFontListBox::DrawLBFontItem(TCanvas* C, Integer Index, const TRect& R) {
    DrawFontItem(C, Items(), Index, R, true);
}

// ---------------------------------------------------------------------------
// The size combo box

KX_REGISTER_CLASSES(TkxSkinFontComboBox, TkxSkinFontListBox, TkxSkinFontSizeComboBox)

namespace {

// An outline font scales to any size and has no sizes of its own to report, so this fixed choice
// is offered for it.
constexpr const char* kOutlineSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                         "20", "22", "24", "26", "28", "36", "48", "72"};

struct TSizes {
    TStrings* Items;
    Integer PixelsPerInch;
};

// Runs for each font of the family. An outline font brings in the whole fixed list and returns 0
// to stop, as further fonts would add it again; bitmap fonts add one size per call and return 1 to
// go on.
int AddSizes(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD type, LPARAM p) {
    auto* s = reinterpret_cast<TSizes*>(p);
    if (type & TRUETYPE_FONTTYPE) {
        for (const char* n : kOutlineSizes) s->Items->Add(n);
        return 0;
    }
    // The height without internal leading is the character size in pixels, turned into points at
    // 72 per inch. Height 16 with leading 3 at 96 pixels per inch gives 13 * 72 / 96 = 9.75, so
    // size 10. The max guards against a division by zero.
    const double exact = double(lf->lfHeight - tm->tmInternalLeading) * 72.0 / std::max(1, s->PixelsPerInch);
    const Integer size = static_cast<Integer>(std::nearbyint(exact));
    const String text = std::to_string(size);
    if (s->Items->IndexOf(text) != -1) return 1;
    // Keeps the sizes in numeric order, where sorting as text would put "10" before "8". With 8
    // and 12 listed, 10 goes in at index 1.
    for (Integer i = 0; i < s->Items->Count(); ++i)
        if (StrToIntDef(s->Items->Strings(i), 0) > size) {
            s->Items->Insert(i, text);
            return 1;
        }
    s->Items->Add(text);
    return 1;
}

} // namespace

TkxSkinFontSizeComboBox::TkxSkinFontSizeComboBox(TComponent* AOwner) : TkxSkinComboBox(AOwner) { FNumEdit = true; }

void TkxSkinFontSizeComboBox::SetFontName(const String& Value) {
    FFontName = Value;
    Build();
}

void TkxSkinFontSizeComboBox::Build() {
    HDC dc = GetDC(nullptr);
    TStrings* items = Items();
    items->BeginUpdate();
    items->Clear();
    if (!FFontName.empty()) {
        PixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
        TSizes s{items, PixelsPerInch};
        EnumFontFamiliesW(dc, FFontName.c_str(), AddSizes, reinterpret_cast<LPARAM>(&s));
    }
    // The handler is held back while the selection is set and then called once by hand, so each
    // Build reports exactly one click whether or not the index changed.
    TNotifyEvent click = std::move(OnClick);
    OnClick = nullptr;
    SetItemIndex(items->IndexOf(Text()));
    OnClick = std::move(click);
    if (OnClick) OnClick(this);
    items->EndUpdate();
    ReleaseDC(nullptr, dc);
}

// A fixed box is read through its selected item, an editable one through its text, which may be
// anything and is checked before the conversion.
Integer TkxSkinFontSizeComboBox::GetSizeValue() const {
    if (Style() == kxcbFixedStyle) {
        const Integer i = ItemIndex();
        if (i < 0) return 0;
        const String t = Items()->Strings(i);
        return t.empty() ? 0 : StrToInt(t);
    }
    const String t = Text();
    if (t.empty() || t == "-") return 0;
    // A minus counts only in first place: "-12" gives -12, while "1-2" and "12a" give 0. A lone
    // minus has no digits to convert and was turned away above.
    for (size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '-' ? i != 0 : (c < '0' || c > '9')) return 0;
    }
    return StrToInt(t);
}

} // namespace kx
