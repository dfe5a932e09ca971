// The in-frame main menu: one frame object per visible top-level item of
// the form skinner's main menu, laid out in the skin's main-menu area.
#pragma once

#include <memory>

#include "forms/NorvaneObjects.h"
#include "platform/controls/Menus.h"

namespace kx {

class TkxSkinMainMenuItem : public TkxActiveSkinObject {
public:
    TkxSkinMainMenuItem(TkxNorvane* AParent, TkxDataSkinMainMenuItem* AData);

    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseDown(Integer X, Integer Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetDown(bool Value);
    void SearchActive();
    bool SearchDown();
    void TrackMenu();
    // The place and the fit of the item for its caption; run by Draw too.
    void Layout(bool UpDate);
    // The menu item was freed: the object stays in the list (an event of
    // its own may be running) but takes no room and no input from now on.
    void MenuItemFreed();
    // Expires with the object. The item's command may rebuild the item
    // objects, this one with them, and a rebuilt one may be given the very
    // block this one held: only the token tells the two apart.
    std::weak_ptr<bool> Alive() const { return FAlive; }

    TRect TempObjectRect{};
    bool FDown = false;
    bool OldEnabled = true;
    // Fits into the main-menu area (beside the base Visible).
    bool Visible = true;
    TMenuItem* MenuItem = nullptr;
    String FontName;
    Integer FontHeight = 13;
    TFontStyles FontStyle;
    TColor UnEnabledFontColor = 0, FontColor = 0, ActiveFontColor = 0, DownFontColor = 0;
    TRect TextRct{};
    TRect DownRect{};
    Integer LO = 0, RO = 0;

private:
    // After the item before it in the skinner's list, else the area's start.
    Integer leftEdge() const;
    void drawImage(TCanvas* Cnvs, const TRect& Src, TColor Color, const TRect& At);
    void image(TBitmap* B, const TRect& Src, TColor Color);
    TRect FDrawRect{};
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace kx
