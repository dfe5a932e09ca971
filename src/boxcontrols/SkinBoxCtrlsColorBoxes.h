// The colour combo box and the colour list box: the class library's named
// colours as swatches with optional names, filtered by group, with an
// optional first entry whose colour the user picks.
#pragma once

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "boxcontrols/SkinBoxCtrlsList.h"

namespace kx {

enum TkxColorBoxStyles {
    kxcbStandardColors,
    kxcbExtendedColors,
    kxcbSystemColors,
    kxcbIncludeNone,
    kxcbIncludeDefault,
    kxcbCustomColor,
    kxcbPrettyNames
};
KX_ENUM(TkxColorBoxStyles, kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors, kxcbIncludeNone,
        kxcbIncludeDefault, kxcbCustomColor, kxcbPrettyNames);
using TkxColorBoxStyle = TSet<TkxColorBoxStyles>;

// What Selected answers when no colour is selected.
inline constexpr TColor kxNoColorSelected = TColor(0xFF000000);

// The named colours in the class library's order, as the colour boxes list
// them for Style, with the custom entry first (CustomColor, CustomText).
struct TkxColorItem {
    String Name;
    TColor Color;
};
std::vector<TkxColorItem> ColorBoxItems(TkxColorBoxStyle Style, TColor CustomColor, const String& CustomText);
// clMoneyGreen as Money Green.
String PrettyColorName(const String& Name);

class TkxSkinColorComboBox : public TkxSkinComboBox {
public:
    explicit TkxSkinColorComboBox(TComponent* AOwner);

    TkxColorBoxStyle ExStyle() const { return FExStyle; }
    void SetExStyle(TkxColorBoxStyle Value);
    TColor Selected() const;
    void SetSelected(TColor Value);
    bool ShowNames() const { return FShowNames; }
    void SetShowNames(bool Value);
    TColor DefaultColorColor() const { return FDefaultColorColor; }
    void SetDefaultColorColor(TColor Value);
    TColor NoneColorColor() const { return FNoneColorColor; }
    void SetNoneColorColor(TColor Value);

    TColor GetColor(Integer Index) const;
    String GetColorName(Integer Index) const { return Items()->Strings(Index); }
    void PopulateList();
    void DrawColorItem(TCanvas* C, Integer Index, const TRect& R);
    // Asks the user for item 0's colour; a cancelled pick changes nothing.
    virtual void PickCustomColor();
    // The colour dialog: answers whether the user confirmed Color.
    virtual bool ExecuteColorDialog(TColor& Color);

    bool FNeedToPopulate = false;

protected:
    void CreateWnd() override;
    void Loaded() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    bool customSelected() const;
    bool FShowNames = true;
    TkxColorBoxStyle FExStyle{kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors};
    TColor FDefaultColorColor = 0, FNoneColorColor = 0, FSelectedColor = 0;
};

class TkxSkinColorListBox : public TkxSkinListBox {
public:
    explicit TkxSkinColorListBox(TComponent* AOwner);

    TkxColorBoxStyle ExStyle() const { return FExStyle; }
    void SetExStyle(TkxColorBoxStyle Value);
    TColor Selected() const;
    void SetSelected(TColor Value);
    bool ShowNames() const { return FShowNames; }
    void SetShowNames(bool Value);
    TColor DefaultColorColor() const { return FDefaultColorColor; }
    void SetDefaultColorColor(TColor Value);
    TColor NoneColorColor() const { return FNoneColorColor; }
    void SetNoneColorColor(TColor Value);

    TColor GetColor(Integer Index) const;
    String GetColorName(Integer Index) const { return Items()->Strings(Index); }
    void PopulateList();
    void DrawColorItem(TCanvas* C, Integer Index, const TRect& R);
    virtual void PickCustomColor();
    virtual bool ExecuteColorDialog(TColor& Color);

    void ListBoxDblClick() override;
    void ListBoxKeyDown(Word& Key, TShiftState Shift) override;
    void ListBoxCreateWnd() override;

protected:
    void Loaded() override;

private:
    bool customSelected() const;
    bool FShowNames = true;
    TkxColorBoxStyle FExStyle{kxcbStandardColors, kxcbExtendedColors, kxcbSystemColors};
    TColor FDefaultColorColor = 0, FNoneColorColor = 0, FSelectedColor = 0;
};

} // namespace kx
