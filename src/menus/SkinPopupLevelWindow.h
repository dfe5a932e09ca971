// What the menus' pop-up windows (a menu level, the image-grid window)
// share: an ownerless top-level tool window that keeps the pixels it covers,
// casts the system's shadow where there is one and never takes the
// activation, so that the form under the menu keeps it; cut to the skin's
// pop-up window mask with the record's corner points placed at its size.
#pragma once

#include <memory>
#include <utility>

#include "graphics/SkinObjectHost.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataFixedRecords.h"

namespace kx {

class TkxSkinHint;

class TkxSkinPopupLevelWindow : public TCustomControl {
    KX_MESSAGE_MAP(TkxSkinPopupLevelWindow, TCustomControl)

public:
    using TCustomControl::TCustomControl;

    TBitmap* WindowPicture = nullptr;
    TBitmap* MaskPicture = nullptr;
    // The record's corner points and items rectangle at the window's size.
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TRect NewItemsRect{};
    // The region last given to the window; the derived window frees it
    // once its handle is gone.
    HRGN FRgn = nullptr;

    // The work area a pop-up opened for Owner keeps inside: the monitor's
    // of the active form, else of the visible main form, else of Owner's
    // form.
    static TRect PopupWorkArea(TComponent* Owner);

    // Keeps the window in use for a scope (its own message handling, a
    // wait that pumps messages): a release inside it frees the window only
    // once the outermost hold has gone, by a notice posted to itself.
    class TBusyHold {
    public:
        explicit TBusyHold(TkxSkinPopupLevelWindow* W) : FW(W) { ++FW->FBusy; }
        ~TBusyHold() { FW->leave(); }
        TBusyHold(const TBusyHold&) = delete;
        TBusyHold& operator=(const TBusyHold&) = delete;

    private:
        TkxSkinPopupLevelWindow* FW;
    };

    // The owner lets the window go: the window forgets it (ownerGone) and
    // is freed now, or, while held, once the outermost hold has gone.
    void release();
    bool Released() const { return FReleased; }

protected:
    void CreateParams(TCreateParams& Params) override;
    // Each message is handled inside a hold; the notice of a released
    // window frees it, as a form's release does.
    void WndProc(TMessage& Message) override;
    // After the inherited handling of Message, still inside the hold.
    virtual void messageDone(TMessage& Message) { (void)Message; }
    // The owner is no longer the window's to reach.
    virtual void ownerGone() {}
    // Raises the layered window's opacity from 0 to Target by Target div 15
    // (at least 1) whenever more than 5 ms have passed; blocks, pumping
    // nothing.
    void fadeIn(Byte Target);
    // Shows the window topmost at X, Y without activating it; Layered makes
    // it a layered window of opacity Alpha first.
    void showTopmost(Integer X, Integer Y, bool Layered, Byte Alpha);
    void WMMouseActivate(TMessage& Message);
    // Cuts the window to MaskPicture by PW's geometry; nothing without
    // either.
    void cutRegion(const TkxDataSkinPopupWindow* PW);
    // PW's corner points and items rectangle placed on a W x H window drawn
    // from WindowPicture (of no size while there is none).
    void placeFrame(const TkxDataSkinPopupWindow& PW, Integer W, Integer H);

private:
    friend class TBusyHold;
    void leave();

    Integer FBusy = 0;
    bool FReleased = false;
    bool FFreePosted = false;
};

// A grid menu's events as its window closes, each run from a copy: a
// handler may free the menu, and the event with it. Every step answers
// false once the menu went, and the menu fires nothing more then.
class TkxGridMenuEvents {
public:
    TkxGridMenuEvents(TObject* Menu, std::shared_ptr<bool> Alive) : FMenu(Menu), FAlive(std::move(Alive)) {}
    bool Fire(const TNotifyEvent& E) const;
    bool Closed(const TNotifyEvent& Internal, const TNotifyEvent& Close) const { return Fire(Internal) && Fire(Close); }
    // The chosen item's click (none without an item), then the menu's.
    bool Chosen(const TNotifyEvent* ItemClick, const TNotifyEvent& MenuClick) const {
        return (!ItemClick || Fire(*ItemClick)) && Fire(MenuClick);
    }
    // With an index moved since the opening, that index counts as the
    // opening's from now on, then both change events.
    bool Changed(Integer Index, Integer& OldIndex, const TNotifyEvent& Internal, const TNotifyEvent& Change) const;

private:
    TObject* FMenu;
    std::shared_ptr<bool> FAlive;
};

// What the grid menus' windows (the image-grid menu's, the menu ex's)
// share: they live for one opening, hold the mouse and the application's
// message event while open, close on a press outside, choose by a click
// or the keys, and show their items' hints through the owner's skinned
// hint. The owner's part comes through the virtual steps below; none of
// them is asked once the window is released.
class TkxSkinGridPopupWindow : public TkxSkinPopupLevelWindow {
public:
    using TkxSkinPopupLevelWindow::TkxSkinPopupLevelWindow;
    ~TkxSkinGridPopupWindow() override;

    // Hides the grid, puts the application's message event back and lets
    // the mouse go; then tells the owner, the last thing it does, since
    // the owner may let the window go in it.
    void Hide(bool AChoice);
    // What the application's message event passes while the grid is open.
    virtual void NewAppMessage(MSG& Msg, bool& Handled) = 0;

    bool FDown = false;
    bool FItemDown = false;

protected:
    // The skinned hint the items' hints show through, nil when hints are
    // not shown.
    virtual TkxSkinHint* itemHint() const = 0;
    // The grid closed, chosen or not.
    virtual void closed(bool AChoice) = 0;
    // The owner's index moves to the chosen item.
    virtual void chooseItem(Integer Index) = 0;
    // The item at P in client coordinates, or -1.
    virtual Integer itemAt(const TPoint& P) const = 0;
    virtual TkxHoverState& hover() = 0;

    // Places the built window at (X, Y) topmost and shows it, fading it in
    // (the window held while it waits) when Animation goes with
    // AlphaBlend; then watches the application's messages and holds the
    // mouse, unless the wait closed or released it.
    void showAt(Integer X, Integer Y, bool AlphaBlend, bool Animation, Byte Value);
    void hookApp();
    void unhookApp();
    // The message event the grid's watching replaced, to hand messages on.
    const TMessageEvent& previousAppMessage() const { return FOldAppMessage; }
    // The owner is going away: no events, the application's message event
    // back, the mouse let go, the window released.
    void abandon();
    bool Shown() const { return FShown; }
    // The application's messages that close an open grid: those that close
    // a menu level, and the system keys; a left press is the grid's own
    // (it picks an item).
    static bool ClosesGrid(UINT Msg);

    void hideHint();
    // The hot item's hint (Show), through the hint component.
    void itemHintChanged(const String& Hint, bool Show);
    // The keys move the hot item without the pointer's notices.
    void setHot(Integer Index);
    // Return or space chooses the hot item (or keeps the choice), escape
    // closes; false for any other key.
    bool closingKey(Integer KeyCode);
    // Sized to hold a W x H content: with the skin's record, WindowPicture
    // grown by what its items rectangle lacks, placed and cut; else W x H.
    void sizeTo(const TkxDataSkinPopupWindow* PW, Integer W, Integer H);
    // B becomes the skin's window picture drawn at the window's size.
    void paintFrame(TBitmap* B, const TkxDataSkinPopupWindow& PW);

    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void messageDone(TMessage& Message) override;
    // The pointer left: no hint, nothing hot.
    void pointerGone();

private:
    TMessageEvent FOldAppMessage;
    bool FHooked = false;
    bool FShown = false;
};

} // namespace kx
