// The menu engine of a form skinner: one per skinner, through which every
// skinned menu of its form opens. So far its settings and its close
// protocol; the level windows, their layout and keys come with the menus.
#pragma once

#include <memory>

#include "platform/classes/Component.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "skindata/SkinData.h"

namespace kx {

// Until the level windows exist no menu opens, so Visible stays false unless
// set, and Hide only tells.
class TkxSkinMenu : public TComponent {
public:
    TkxSkinMenu(TComponent* AOwner, TCustomForm* AForm);
    ~TkxSkinMenu() override;

    // Closes the whole menu; when one was open, the opener and the form hear
    // WM_CLOSESKINMENU and OnMenuClose fires once.
    void Hide();
    TFont* DefaultMenuItemFont() const { return FDefaultMenuItemFont.get(); }
    // Copies the given font.
    void SetDefaultMenuItemFont(TFont* Value);

    bool Visible = false;
    bool First = false;
    Integer DefaultMenuItemHeight = 20;
    bool UseSkinFont = true;
    bool UseSkinSize = true;
    TNotifyEvent OnMenuClose;
    TControl* PopupCtrl = nullptr;
    TControl* DCtrl = nullptr;
    TCustomForm* FForm = nullptr;
    TkxSkinData* SkinData = nullptr;
    bool AlphaBlend = false;
    Byte AlphaBlendValue = 200;
    bool AlphaBlendAnimation = false;
    Integer MaxMenuItemsInWindow = 0;

private:
    std::unique_ptr<TFont> FDefaultMenuItemFont;
};

} // namespace kx
