// The bit label: its caption in a bitmap font of the skin, each character
// copied from a grid of equal cells of the record's picture into the
// label's client part, like a digital display.
#pragma once

#include "controls/SkinCtrls.h"

namespace kx {

class TkxSkinBitLabel : public TkxSkinCustomControl {
    KX_MESSAGE_MAP(TkxSkinBitLabel, TkxSkinCustomControl)

    explicit TkxSkinBitLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSizeX(bool Value);
    Integer FixLength() const { return FFixLength; }
    void SetFixLength(Integer Value);
    // The margins of the record's frame and FixLength cells.
    Integer FixedWidth() const;

    void GetSkinData() override;
    void CalcSize(Integer& W, Integer& H) override;

    TRect SkinTextRect{};
    Integer SymbolWidth = 0;
    Integer SymbolHeight = 0;
    TStringList* Symbols = nullptr;

protected:
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void AdjustBounds();
    // How much wider the caption's cells are than the client part.
    Integer WidthOffset() const;
    void CMTextChanged(TMessage& Message);

    bool FAutoSize = false;
    Integer FFixLength = 0;
};

} // namespace kx
