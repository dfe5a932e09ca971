// The colour boxes: the list of named colours by group, the selection by
// value, the custom entry and the swatches.
#include "boxcontrols/SkinBoxCtrlsColorBoxes.h"

#include <cstdint>

#include "boxcontrols/kxColorCtrlsDialog.h"
#include "graphics/KXUtilsPaint.h"
#include "platform/classes/Properties.h"
#include "platform/graphics/Colors.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/kxconst.h"

namespace kx {

namespace {

// Turns a set of style flags into a list of named colours and keeps each colour as a number in the
// object slot of its item, where selecting, drawing and picking read it back. Both boxes follow
// one path: PopulateList refills the items through Fill, then SetSelected finds the new index
// through IndexForColor. FSelectedColor holds the last colour set or picked, stands in for the
// selection while there is no window, and is what a refill selects again. With kxcbCustomColor in
// the style, entry 0 is the custom entry, and PickCustomColor rewrites its slot in place.
constexpr Integer kStandardCount = 16, kExtendedEnd = 20;

// The step through uint32_t keeps a colour with its top bit set from being sign-extended: on a
// 64-bit build 0xFF000000 becomes 0x00000000FF000000. The slot holds a number, so it must not be
// dereferenced or freed as an object.
TObject* AsObject(TColor C) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(static_cast<uint32_t>(C))); }
// Undoes AsObject by keeping the low 32 bits, so comparing with a TColor is exact.
TColor AsColor(TObject* O) { return static_cast<TColor>(static_cast<uint32_t>(reinterpret_cast<intptr_t>(O))); }

String CustomText(TkxSkinData* SD) {
    if (SD && SD->ResourceStrData()) return SD->ResourceStrData()->GetResStr("CUSTOMCOLOR");
    return KX_CUSTOMCOLOR;
}

// The box's skin dresses both the dialog's frame and its controls; the
// dialog lives only for this one pick.
bool PickInColorDialog(TkxSkinData* SD, TColor& Color) {
    // The dialog gets no owner because it is a local that is destroyed when this scope ends.
    TkxSkinColorDialog dialog(nullptr);
    dialog.SetSkinData(SD);
    dialog.SetCtrlSkinData(SD);
    dialog.SetColor(Color);
    // A cancelled dialog leaves Color as it was, and the callers return before they touch the item
    // or fire events.
    if (!dialog.Execute()) return false;
    Color = dialog.Color();
    return true;
}

// Decides whether a box is enabled. The none, default and pretty-name flags do not count as a
// group, so a style of kxcbPrettyNames alone disables the box.
bool HasColorGroup(TkxColorBoxStyle S) {
    return S.Contains(kxcbStandardColors) || S.Contains(kxcbExtendedColors) || S.Contains(kxcbSystemColors) ||
           S.Contains(kxcbCustomColor);
}

// The items of Style into Items inside one update, keeping the custom
// colour of a custom entry already there.
void Fill(TStrings* Items, TkxColorBoxStyle Style, TkxSkinData* SD) {
    // The colour has to be read before Clear empties the slots. It is taken from whatever item
    // stands first, so when the custom flag is newly added the former first item gives the custom
    // entry its starting colour; an empty list gives 0.
    const TColor custom = Style.Contains(kxcbCustomColor) && Items->Count() > 0 ? AsColor(Items->Objects(0)) : 0;
    Items->BeginUpdate();
    Items->Clear();
    for (const TkxColorItem& c : ColorBoxItems(Style, custom, CustomText(SD))) Items->AddObject(c.Name, AsObject(c.Color));
    Items->EndUpdate();
}

// The index to select for Value: the first item of that colour; else,
// with a custom entry, that entry takes the colour.
Integer IndexForColor(TStrings* Items, TkxColorBoxStyle Style, TColor Value) {
    // The search starts at the custom entry, so that entry wins over a named item of the same
    // colour. With custom colour 0 at index 0 and clBlack (also 0) at index 1, Value 0 answers 0.
    for (Integer i = 0; i < Items->Count(); ++i)
        if (AsColor(Items->Objects(i)) == Value) return i;
    // kxNoColorSelected is kept out so that clearing the selection ends in -1 instead of
    // overwriting the user's custom colour.
    if (Style.Contains(kxcbCustomColor) && Value != kxNoColorSelected && Items->Count() > 0) {
        Items->SetObjects(0, AsObject(Value));
        return 0;
    }
    return -1;
}

// A swatch inset by Inset, square at the left with the name beside it.
TRect SwatchRect(const TRect& R, bool ShowNames, Integer Inset) {
    // For a row of 0,0,100,16 and Inset 1 the swatch is 1,1,15,15 with names, its right edge
    // coming from the row height, and 1,1,99,15 without them.
    if (ShowNames) return Rect(R.Left + Inset, R.Top + Inset, R.Left + RectHeight(R) - Inset, R.Bottom - Inset);
    return Rect(R.Left + Inset, R.Top + Inset, R.Right - Inset, R.Bottom - Inset);
}

// Fills the swatch and answers where the name goes.
TRect DrawSwatch(TCanvas* C, const TRect& R, TColor Color, bool ShowNames, Integer Inset) {
    const TRect s = SwatchRect(R, ShowNames, Inset);
    // Only the brush colour is put back. The style stays bsClear on return, so the name drawn next
    // does not fill a background behind its letters.
    const TColor brush = C->Brush()->Color();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(s);
    C->Brush()->SetColor(brush);
    C->Brush()->SetStyle(bsClear);
    // The text starts 5 past the swatch width, counted from the row's edge: for a row at 0 with
    // height 16 and Inset 1 the swatch is 14 wide and ends at 15, and the name starts at 19.
    return Rect(R.Left + RectWidth(s) + 5, R.Top, R.Right - 2, R.Bottom);
}

} // namespace

// Drops a leading "cl" and puts a space before each capital except at the start. Capitals in a row
// are split too, so cl3DDkShadow gives "3 D Dk Shadow".
String PrettyColorName(const String& Name) {
    String n = Name.rfind("cl", 0) == 0 ? Name.substr(2) : Name;
    String out;
    for (size_t i = 0; i < n.size(); ++i) {
        if (i > 0 && n[i] >= 'A' && n[i] <= 'Z') out += ' ';
        out += n[i];
    }
    return out;
}

std::vector<TkxColorItem> ColorBoxItems(TkxColorBoxStyle Style, TColor CustomColor, const String& CustomText) {
    std::vector<TkxColorItem> v;
    // The colour is looked up by the raw Name even when the pretty form is listed, because the
    // spaced form is no longer an identifier StringToColor can be given.
    GetColorValues([&](const String& Name) {
        v.push_back({Style.Contains(kxcbPrettyNames) ? PrettyColorName(Name) : Name, StringToColor(Name)});
    });
    // Removes the first item of colour C and returns at once, since erase invalidates the iterator
    // the loop runs on. A colour that is not there changes nothing.
    auto dropColor = [&](TColor C) {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->Color == C) {
                v.erase(it);
                return;
            }
    };
    // A From beyond the end does nothing and To is cut to the size, so a short table cannot lead
    // to an erase past its end.
    auto dropRange = [&](size_t From, size_t To) {
        if (From < v.size()) v.erase(v.begin() + From, v.begin() + std::min(To, v.size()));
    };
    // The ranges rely on the table's order: 16 standard colours, 4
    // extended ones, then the system colours.
    if (!Style.Contains(kxcbIncludeNone)) dropColor(clNone);
    if (!Style.Contains(kxcbIncludeDefault)) dropColor(clDefault);
    // The groups are cut from the back to the front so that the fixed positions stay right. If the
    // 16 standard colours went first, the extended ones would move from 16 to 0 and the next cut
    // would hit system colours.
    if (!Style.Contains(kxcbSystemColors)) dropRange(kExtendedEnd, v.size());
    if (!Style.Contains(kxcbExtendedColors)) dropRange(kStandardCount, kExtendedEnd);
    if (!Style.Contains(kxcbStandardColors)) dropRange(0, kStandardCount);
    // The custom entry goes in after the cuts by position, which it would otherwise shift by one.
    // It must end up at index 0, where customSelected, Fill and PickCustomColor look for it.
    if (Style.Contains(kxcbCustomColor)) v.insert(v.begin(), {CustomText, CustomColor});
    return v;
}

// ---------------------------------------------------------------------------
// The combo box

KX_PUBLISHED(TkxSkinColorComboBox,
             Prop("ExStyle", &TkxSkinColorComboBox::ExStyle, &TkxSkinColorComboBox::SetExStyle)
                 .Default(TkxColorBoxStyle{kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors}),
             Prop("Selected", &TkxSkinColorComboBox::Selected, &TkxSkinColorComboBox::SetSelected).Default(0),
             Prop("DefaultColorColor", &TkxSkinColorComboBox::DefaultColorColor,
                  &TkxSkinColorComboBox::SetDefaultColorColor)
                 .Default(0),
             Prop("NoneColorColor", &TkxSkinColorComboBox::NoneColorColor, &TkxSkinColorComboBox::SetNoneColorColor)
                 .Default(0),
             Prop("ShowNames", &TkxSkinColorComboBox::ShowNames, &TkxSkinColorComboBox::SetShowNames));

TkxSkinColorComboBox::TkxSkinColorComboBox(TComponent* AOwner) : TkxSkinComboBox(AOwner) {
    SetStyle(kxcbFixedStyle);
    SetListBoxDrawItem([this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                              TOwnerDrawState) { DrawColorItem(C, Index, R); });
    // The closed box and the drop-down rows share one painter, so a colour looks the same in both.
    OnComboBoxDrawItem = [this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R,
                                TOwnerDrawState) { DrawColorItem(C, Index, R); };
    // Picking the custom entry in the list asks for its colour.
    OnCloseUp = [this](TObject*) {
        // CloseUp fires OnCloseUp only when the choice was accepted, so leaving the list with
        // Escape does not open the dialog. A handler assigned to OnCloseUp later takes the place
        // of this one.
        if (customSelected()) PickCustomColor();
    };
}

bool TkxSkinColorComboBox::customSelected() const { return FExStyle.Contains(kxcbCustomColor) && ItemIndex() == 0; }

// Index is not checked here; callers pass an index they have already found to be within the items.
TColor TkxSkinColorComboBox::GetColor(Integer Index) const { return AsColor(Items()->Objects(Index)); }

void TkxSkinColorComboBox::CreateWnd() {
    // The base goes first because PopulateList only fills the items once the handle exists; calls
    // made before that were put off until now.
    TkxSkinComboBox::CreateWnd();
    PopulateList();
}

void TkxSkinColorComboBox::Loaded() {
    TkxSkinComboBox::Loaded();
    // The skin data property has been read in by the time Loaded runs, so the caption of the
    // custom entry can now come from its string table. An empty string there falls back to the
    // built-in caption.
    if (FExStyle.Contains(kxcbCustomColor) && SkinData() && SkinData()->ResourceStrData() && Items()->Count() > 0) {
        const String t = SkinData()->ResourceStrData()->GetResStr("CUSTOMCOLOR");
        Items()->SetStrings(0, t.empty() ? String(KX_CUSTOMCOLOR) : t);
    }
}

void TkxSkinColorComboBox::PopulateList() {
    if (!HandleAllocated()) {
        FNeedToPopulate = true;
        return;
    }
    const TColor selected = FSelectedColor;
    Fill(Items(), FExStyle, SkinData());
    // A colour the new style no longer lists leaves the index at -1, but FSelectedColor still
    // keeps it. A later style that brings its group back selects it again.
    SetSelected(selected);
    FNeedToPopulate = false;
}

void TkxSkinColorComboBox::SetExStyle(TkxColorBoxStyle Value) {
    FExStyle = Value;
    SetEnabled(HasColorGroup(Value));
    PopulateList();
    // When the remembered colour is not in the new list the first item is shown instead of an
    // empty box.
    if (HandleAllocated() && Items()->Count() > 0 && ItemIndex() == -1) SetItemIndex(0);
}

TColor TkxSkinColorComboBox::Selected() const {
    if (!HandleAllocated()) return FSelectedColor;
    const Integer i = ItemIndex();
    return i == -1 ? kxNoColorSelected : GetColor(i);
}

void TkxSkinColorComboBox::SetSelected(TColor Value) {
    if (HandleAllocated() && ListBox()) {
        const Integer i = IndexForColor(Items(), FExStyle, Value);
        // Index 0 is set again even when it is already current, because IndexForColor may just
        // have given the custom entry a new colour that has to be shown.
        if (i != ItemIndex() || i == 0) SetItemIndex(i);
        // SetItemIndex leaves the text alone for -1, so the old colour name has to be cleared
        // here.
        if (i == -1) SetText("");
    }
    FSelectedColor = Value;
}

void TkxSkinColorComboBox::SetShowNames(bool Value) {
    FShowNames = Value;
    Invalidate();
}

void TkxSkinColorComboBox::SetDefaultColorColor(TColor Value) {
    if (Value == FDefaultColorColor) return;
    FDefaultColorColor = Value;
    Invalidate();
}

void TkxSkinColorComboBox::SetNoneColorColor(TColor Value) {
    if (Value == FNoneColorColor) return;
    FNoneColorColor = Value;
    Invalidate();
}

void TkxSkinColorComboBox::KeyDown(Word& Key, TShiftState Shift) {
    // Enter on the custom entry is used up by setting Key to 0, so the base handler does not act
    // on it as well.
    if (Key == VK_RETURN && customSelected()) {
        Key = 0;
        PickCustomColor();
    }
    TkxSkinComboBox::KeyDown(Key, Shift);
}

void TkxSkinColorComboBox::DrawColorItem(TCanvas* C, Integer Index, const TRect& R) {
    if (Index < 0 || Index >= Items()->Count()) return;
    const TRect text = DrawSwatch(C, R, GetColor(Index), FShowNames, 1);
    if (FShowNames) KXDrawText(C, Items()->Strings(Index), text);
}

bool TkxSkinColorComboBox::ExecuteColorDialog(TColor& Color) { return PickInColorDialog(SkinData(), Color); }

void TkxSkinColorComboBox::PickCustomColor() {
    if (Items()->Count() == 0) return;
    // ColorToRGB resolves a system colour to its present RGB value, so the dialog starts from a
    // plain colour.
    TColor c = static_cast<TColor>(ColorToRGB(GetColor(0)));
    if (!ExecuteColorDialog(c)) return;
    Items()->SetObjects(0, AsObject(c));
    FSelectedColor = c;
    Invalidate();
    // The drop-down rows paint the same swatch in a window of their own, so they need their own
    // repaint.
    ListBox()->ListBox->Invalidate();
    if (OnClick) OnClick(this);
    if (OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// The list box

KX_PUBLISHED(TkxSkinColorListBox,
             Prop("ExStyle", &TkxSkinColorListBox::ExStyle, &TkxSkinColorListBox::SetExStyle)
                 .Default(TkxColorBoxStyle{kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors}),
             Prop("Selected", &TkxSkinColorListBox::Selected, &TkxSkinColorListBox::SetSelected).Default(0),
             Prop("DefaultColorColor", &TkxSkinColorListBox::DefaultColorColor,
                  &TkxSkinColorListBox::SetDefaultColorColor)
                 .Default(0),
             Prop("NoneColorColor", &TkxSkinColorListBox::NoneColorColor, &TkxSkinColorListBox::SetNoneColorColor)
                 .Default(0),
             Prop("ShowNames", &TkxSkinColorListBox::ShowNames, &TkxSkinColorListBox::SetShowNames));

KX_REGISTER_CLASSES(TkxSkinColorComboBox, TkxSkinColorListBox)

TkxSkinColorListBox::TkxSkinColorListBox(TComponent* AOwner) : TkxSkinListBox(AOwner) {
    OnDrawItem = [this](TObject*, TCanvas* C, Integer Index, Integer, Integer, const TRect& R, TOwnerDrawState) {
        DrawColorItem(C, Index, R);
    };
}

bool TkxSkinColorListBox::customSelected() const { return FExStyle.Contains(kxcbCustomColor) && ItemIndex() == 0; }

TColor TkxSkinColorListBox::GetColor(Integer Index) const { return AsColor(Items()->Objects(Index)); }

// PopulateList returns early until the inner list has a window, so this is the first point at
// which the items can be filled.
void TkxSkinColorListBox::ListBoxCreateWnd() { PopulateList(); }

void TkxSkinColorListBox::Loaded() {
    TkxSkinListBox::Loaded();
    // Refills everything, which brings in the style, the selection and the custom caption as they
    // stand after loading.
    PopulateList();
}

void TkxSkinColorListBox::PopulateList() {
    if (!ListBox || !ListBox->HandleAllocated()) return;
    const TColor selected = FSelectedColor;
    Fill(Items(), FExStyle, SkinData());
    SetSelected(selected);
}

void TkxSkinColorListBox::SetExStyle(TkxColorBoxStyle Value) {
    FExStyle = Value;
    SetEnabled(HasColorGroup(Value));
    PopulateList();
    if (ListBox->HandleAllocated() && Items()->Count() > 0 && ItemIndex() == -1) SetItemIndex(0);
}

TColor TkxSkinColorListBox::Selected() const {
    if (!ListBox->HandleAllocated()) return FSelectedColor;
    const Integer i = ItemIndex();
    return i == -1 ? kxNoColorSelected : GetColor(i);
}

void TkxSkinColorListBox::SetSelected(TColor Value) {
    if (ListBox->HandleAllocated()) {
        SetItemIndex(IndexForColor(Items(), FExStyle, Value));
        // The index may be unchanged while IndexForColor gave entry 0 another colour, so the list
        // is repainted in any case.
        ListBox->Invalidate();
    }
    FSelectedColor = Value;
}

void TkxSkinColorListBox::SetShowNames(bool Value) {
    FShowNames = Value;
    ListBox->Invalidate();
}

void TkxSkinColorListBox::SetDefaultColorColor(TColor Value) {
    if (Value == FDefaultColorColor) return;
    FDefaultColorColor = Value;
    ListBox->Invalidate();
}

void TkxSkinColorListBox::SetNoneColorColor(TColor Value) {
    if (Value == FNoneColorColor) return;
    FNoneColorColor = Value;
    ListBox->Invalidate();
}

void TkxSkinColorListBox::ListBoxDblClick() {
    TkxSkinListBox::ListBoxDblClick();
    // Selecting the custom entry does not open the dialog by itself; it takes a double click or
    // Enter.
    if (customSelected()) PickCustomColor();
}

void TkxSkinColorListBox::ListBoxKeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_RETURN && customSelected()) {
        Key = 0;
        PickCustomColor();
    }
    TkxSkinListBox::ListBoxKeyDown(Key, Shift);
}

void TkxSkinColorListBox::DrawColorItem(TCanvas* C, Integer Index, const TRect& R) {
    if (Index < 0 || Index >= Items()->Count()) return;
    const TRect text = DrawSwatch(C, R, GetColor(Index), FShowNames, 2);
    if (FShowNames) KXDrawText2(C, Items()->Strings(Index), text);
}

bool TkxSkinColorListBox::ExecuteColorDialog(TColor& Color) { return PickInColorDialog(SkinData(), Color); }

void TkxSkinColorListBox::PickCustomColor() {
    if (Items()->Count() == 0) return;
    TColor c = static_cast<TColor>(ColorToRGB(GetColor(0)));
    if (!ExecuteColorDialog(c)) return;
    // The colour is written straight into the slot instead of through SetSelected, which could
    // find another item first or move the index. The event fires last, when Selected already
    // answers the new colour.
    Items()->SetObjects(0, AsObject(c));
    FSelectedColor = c;
    ListBox->Invalidate();
    if (OnListBoxClick) OnListBoxClick(this);
}

} // namespace kx
