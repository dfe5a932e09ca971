// The font pickers: a combo box and a list box of the installed font
// families, filtered by options and drawn in their own faces with a mark
// for outline fonts, and a combo box of the sizes one family offers.
#pragma once

#include "boxcontrols/SkinBoxCtrlsCombo.h"
#include "boxcontrols/SkinBoxCtrlsList.h"
#include "platform/gdi/Text.h"

namespace kx {

enum TkxFontDevice { fdScreen, fdPrinter, fdBoth };
KX_ENUM(TkxFontDevice, fdScreen, fdPrinter, fdBoth);
enum TkxFontListOption {
    foAnsiOnly,
    foTrueTypeOnly,
    foFixedPitchOnly,
    foNoOEMFonts,
    foOEMFontsOnly,
    foScalableOnly,
    foNoSymbolFonts
};
KX_ENUM(TkxFontListOption, foAnsiOnly, foTrueTypeOnly, foFixedPitchOnly, foNoOEMFonts, foOEMFontsOnly, foScalableOnly,
        foNoSymbolFonts);
using TkxFontListOptions = TSet<TkxFontListOption>;

// Whether an enumerated family passes Options.
bool FontPassesOptions(TkxFontListOptions Options, const LOGFONT& Font, DWORD FontType);
// The item object of a family: its font type, plus 256 unless symbol.
inline Integer FontItemData(const LOGFONT& Font, DWORD FontType) {
    return static_cast<Integer>(FontType) + (Font.lfCharSet != SYMBOL_CHARSET ? 256 : 0);
}
// The families of Device that pass Options into Items, each once; the
// selection's position is kept.
void FillFontNames(TStrings* Items, TkxFontDevice Device, TkxFontListOptions Options);
// The two T marks of an outline font's item, the first at (X, Y).
void DrawTTMarks(TCanvas* C, Integer X, Integer Y);

class TkxSkinFontComboBox : public TkxSkinComboBox {
    KX_MESSAGE_MAP(TkxSkinFontComboBox, TkxSkinComboBox)

    explicit TkxSkinFontComboBox(TComponent* AOwner);

    TkxFontDevice Device() const { return FDevice; }
    void SetDevice(TkxFontDevice Value);
    TkxFontListOptions Options() const { return FOptions; }
    void SetOptions(TkxFontListOptions Value);
    bool TrueTypeOnly() const { return FOptions.Contains(foTrueTypeOnly); }
    void SetTrueTypeOnly(bool Value);
    bool UseFonts() const { return FUseFonts; }
    void SetUseFonts(bool Value);
    String FontName() const { return Text(); }
    void SetFontName(const String& Value);

    void PopulateList();
    void Reset();
    void DrawLBFontItem(TCanvas* C, Integer Index, const TRect& R);
    void DrawCBFontItem(TCanvas* C, Integer Index, const TRect& R);

protected:
    void CreateWnd() override;
    void WMFontChange(TMessage& Message);

private:
    // Runs F with the change event held back.
    template <class F>
    void quietly(F&& Fn);
    TkxFontDevice FDevice = fdScreen;
    bool FUpdate = false;
    bool FUseFonts = false;
    TkxFontListOptions FOptions;
};

class TkxSkinFontListBox : public TkxSkinListBox {
public:
    explicit TkxSkinFontListBox(TComponent* AOwner);

    TkxFontDevice Device() const { return FDevice; }
    void SetDevice(TkxFontDevice Value);
    TkxFontListOptions Options() const { return FOptions; }
    void SetOptions(TkxFontListOptions Value);
    bool TrueTypeOnly() const { return FOptions.Contains(foTrueTypeOnly); }
    void SetTrueTypeOnly(bool Value);
    bool UseFonts() const { return FUseFonts; }
    void SetUseFonts(bool Value);
    // The selected family, empty without a selection.
    String FontName() const;
    void SetFontName(const String& Value);

    void PopulateList();
    void Reset();
    void DrawLBFontItem(TCanvas* C, Integer Index, const TRect& R);
    void ListBoxCreateWnd() override;

protected:
    void Loaded() override;

private:
    void click();
    TkxFontDevice FDevice = fdScreen;
    bool FUpdate = false;
    bool FUseFonts = false;
    TkxFontListOptions FOptions;
};

class TkxSkinFontSizeComboBox : public TkxSkinComboBox {
public:
    explicit TkxSkinFontSizeComboBox(TComponent* AOwner);

    String FontName() const { return FFontName; }
    void SetFontName(const String& Value);
    // The chosen size; 0 for none or for a text that is no whole number.
    Integer GetSizeValue() const;
    void Build();

    Integer PixelsPerInch = 96;

private:
    String FFontName;
};

} // namespace kx
