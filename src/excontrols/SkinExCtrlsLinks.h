// The hyperlink controls: a label and an image that open their address
// through the desktop's opener when clicked. The opener takes the address
// as one argument and refuses anything but web, mail and file addresses;
// a refused or failed opening is reported with the system's beep.
#pragma once

#include "controls/SkinCtrlsLabel.h"
#include "platform/controls/ExtCtrlsImage.h"

namespace kx {

namespace links {
// Opens Address with the desktop's opener; false (after the beep) when it
// was refused or failed. An empty address opens nothing and answers false.
bool OpenAddress(const String& Address);
} // namespace links

class TkxSkinLinkLabel : public TkxStdLabelSkin<TCustomLabel> {
    KX_MESSAGE_MAP(TkxSkinLinkLabel, TkxStdLabelSkin<TCustomLabel>)

    explicit TkxSkinLinkLabel(TComponent* AOwner);

    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value);
    Integer GlowSize() const { return FGlowSize; }
    void SetGlowSize(Integer Value);
    bool UseUnderLine() const { return FUseUnderLine; }
    void SetUseUnderLine(bool Value);
    TColor DefaultActiveFontColor() const { return FDefaultActiveFontColor; }
    void SetDefaultActiveFontColor(TColor Value);
    const String& URL() const { return FURL; }
    void SetURL(const String& Value) { FURL = Value; }
    bool MouseIn() const { return FMouseIn; }

    // Also a cleared link shows at once.
    void SetSkinData(TkxSkinData* Value) override;
    void ChangeSkinData() override;
    void Click() override;

protected:
    void DoDrawText(TRect& Rect, UINT Flags) override;
    void MouseEnter() override;
    void MouseLeave() override;
    // The canvas font and the colour the text takes now.
    TColor SelectLinkFont(TCanvas* C);

    bool FGlowEffect = false;
    Integer FGlowSize = 7;
    bool FMouseIn = false;
    TColor FDefaultActiveFontColor = clBlue;
    String FURL;
    bool FUseUnderLine = true;
};

class TkxSkinLinkImage : public TImage {
public:
    explicit TkxSkinLinkImage(TComponent* AOwner);
    const String& URL() const { return FURL; }
    void SetURL(const String& Value) { FURL = Value; }
    void Click() override;

private:
    String FURL;
};

} // namespace kx
