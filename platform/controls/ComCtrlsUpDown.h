// The up-down control ("msctls_updown32"): two arrow buttons that step a
// position within a range, and the class library's wrapper over it
// (TCustomUpDown, TUpDown).
//
// A press on a half steps the position once at once, and again while the
// button is held over that half: after kRepeatDelay, then every
// kRepeatInterval, with the step growing by the accelerator table. Each step
// asks the parent first (UDN_DELTAPOS, a non-zero answer refuses it) and
// then tells it with WM_VSCROLL, or WM_HSCROLL for UDS_HORZ, carrying
// SB_THUMBPOSITION and the new position; the release sends SB_ENDSCROLL.
#pragma once

#include <vector>

#include "platform/controls/Controls.h"

namespace kx {

inline constexpr const char* UPDOWN_CLASS = "msctls_updown32";

// Registers the up-down window class (done by the wrapper's CreateParams
// and by the controls that create the window themselves).
void InitUpDownClass();

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_HORZ = 0x0040;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;
constexpr DWORD UDS_HOTTRACK = 0x0100;

constexpr UINT UDM_SETRANGE = WM_USER + 101;
constexpr UINT UDM_GETRANGE = WM_USER + 102;
constexpr UINT UDM_SETPOS = WM_USER + 103;
constexpr UINT UDM_GETPOS = WM_USER + 104;
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETACCEL = WM_USER + 107;
constexpr UINT UDM_GETACCEL = WM_USER + 108;
constexpr UINT UDM_SETBASE = WM_USER + 109;
constexpr UINT UDM_GETBASE = WM_USER + 110;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

constexpr int UD_MAXVAL = 0x7FFF;
constexpr int UD_MINVAL = -UD_MAXVAL;

constexpr UINT UDN_FIRST = UINT(-721);
constexpr UINT UDN_DELTAPOS = UDN_FIRST - 1;

struct UDACCEL {
    UINT nSec = 0;
    UINT nInc = 1;
};

struct NMUPDOWN {
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};

// Held-button timing of the up-down, in milliseconds.
constexpr UINT kUpDownRepeatDelay = 500;
constexpr UINT kUpDownRepeatInterval = 100;

// ---------------------------------------------------------------------------
// The wrapper.

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDBtnType { btNext, btPrev };
enum TUpDownDirection { updNone, updUp, updDown };

class TCustomUpDown;
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx =
    std::function<void(TObject* Sender, bool& AllowChange, SmallInt NewValue, TUpDownDirection Direction)>;

class TCustomUpDown : public TWinControl {
    KX_MESSAGE_MAP(TCustomUpDown, TWinControl)

    explicit TCustomUpDown(TComponent* AOwner);

    Integer Min() const { return FMin; }
    void SetMin(Integer Value);
    Integer Max() const { return FMax; }
    void SetMax(Integer Value);
    // The window's position while it exists (the buttons move it).
    Integer Position() const;
    void SetPosition(Integer Value);
    Integer Increment() const { return FIncrement; }
    void SetIncrement(Integer Value);
    TUDOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TUDOrientation Value);
    bool Wrap() const { return FWrap; }
    void SetWrap(bool Value);
    bool ArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value);
    bool Thousands() const { return FThousands; }
    void SetThousands(bool Value);
    TUDAlignButton AlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    TWinControl* Associate() const { return FAssociate; }
    void SetAssociate(TWinControl* Value);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    TUDClickEvent OnClick;
    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;
    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    virtual bool CanChange();
    virtual bool DoCanChange(SmallInt NewVal, SmallInt Delta);
    // The control's own click stays reachable beside the arrows' one.
    using TWinControl::Click;
    virtual void Click(TUDBtnType Button);
    virtual void Changed();
    void CNNotify(TWMNotify& Message);
    void WMScroll(TMessage& Message);
    void WMVScroll(TMessage& Message);
    void WMHScroll(TMessage& Message);

private:
    Integer FMin = 0;
    Integer FMax = 100;
    mutable Integer FPosition = 0;
    Integer FIncrement = 1;
    TUDOrientation FOrientation = udVertical;
    bool FWrap = false;
    bool FArrowKeys = true;
    bool FThousands = true;
    TUDAlignButton FAlignButton = udRight;
    TWinControl* FAssociate = nullptr;
};

class TUpDown : public TCustomUpDown {
public:
    using TCustomUpDown::TCustomUpDown;
};

KX_ENUM(TUDAlignButton, udLeft, udRight);
KX_ENUM(TUDOrientation, udHorizontal, udVertical);

} // namespace kx
