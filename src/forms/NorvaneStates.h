// The panel of the client-inactive effect: a frozen copy of a form's client
// area, shown over it while the form is inactive.
#pragma once

#include <memory>

#include "controls/SkinCtrlsPanel.h"
#include "forms/Norvane.h"
#include "bitmap/kxeffbmp.h"

namespace kx {

class TkxClientInActivePanel : public TkxSkinPaintPanel {
public:
    explicit TkxClientInActivePanel(TComponent* AOwner);
    // Nothing for a missing or hidden form or an empty client area.
    void ShowPanel(TForm* AForm, TkxClientInActiveEffect AEffect);
    void HidePanel();

    std::unique_ptr<TkxBitmap> Buffer;

protected:
    void Paint() override;
};

} // namespace kx
