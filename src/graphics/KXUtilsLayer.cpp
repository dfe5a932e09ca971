// Layered pop-up windows: an image with a grey mask becomes a per-pixel
// alpha window that fades in on the library's timer.
#include "graphics/KXUtilsPaint.h"
#include "system/KXUtilsSystem.h"

namespace kx {

// Builds per-pixel alpha pop-ups from an image and a mask, and raises their opacity step by step.
// Show makes the window and the blended bitmap, puts them up at opacity 0 and starts the timer;
// each tick pushes the same bitmap again with a higher overall alpha until the end value is
// reached. Window and bitmap live together from Show to Hide, while the timer, once made, is only
// switched on and off until the manager is destroyed.
KX_BEGIN_MESSAGE_MAP(TkxLayerWindow)
    KX_MESSAGE(WM_MOUSEACTIVATE, WMMouseActivate)
KX_END_MESSAGE_MAP

TkxLayerWindow::TkxLayerWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

void TkxLayerWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Assigned, not or-ed, so the style bits set by the base class are dropped. As a pop-up the
    // window takes Left and Top as screen coordinates, which is how CreateAlphaLayered2 passes
    // them on.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TkxLayerWindow::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void CreateAlphaLayer(TBitmap* AImage, TBitmap* AMask, TkxBitmap* Dest) {
    if (!AImage || !AMask || !Dest) return;
    Dest->Assign(AImage);
    TkxBitmap mask;
    mask.Assign(AMask);
    CreateAlphaByMask(Dest, &mask);
    Dest->CheckRGBA();
}

void CreateAlphaLayered2(TkxBitmap* Image, Byte AlphaValue, TWinControl* Control) {
    if (!Control || !Image || Image->Empty() || !UpdateLayeredWindowFunc) return;
    POINT dst{Control->Left(), Control->Top()};
    SIZE size{Image->Width(), Image->Height()};
    POINT src{0, 0};
    // AlphaValue scales the alpha of every pixel: a pixel of 128 under an AlphaValue of 128 shows
    // at about 64. A fade therefore changes this one number and leaves the image alone.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, AlphaValue, AC_SRC_ALPHA};
    UpdateLayeredWindowFunc(Control->Handle(), nullptr, &dst, &size, Image->DC(), &src, 0, &blend, ULW_ALPHA);
}

void CreateAlphaLayered(TBitmap* AImage, TBitmap* AMask, Integer AlphaValue, TWinControl* Control) {
    if (!Control) return;
    HWND wnd = Control->Handle();
    // UpdateLayeredWindow fails on a window without WS_EX_LAYERED, so the style goes on before the
    // first update.
    SetWindowLong(wnd, GWL_EXSTYLE, GetWindowLong(wnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
    TkxBitmap image;
    CreateAlphaLayer(AImage, AMask, &image);
    CreateAlphaLayered2(&image, static_cast<Byte>(AlphaValue < 0 ? 0 : (AlphaValue > 255 ? 255 : AlphaValue)),
                        Control);
}

// Every skinned button keeps a manager for its glow, and a timer is a hidden
// window of its own: the timer comes with the first fade, so a form of many
// buttons that never glow keeps no window per button.
TkxLayerManager::TkxLayerManager(TComponent* AOwner) : TComponent(AOwner) {}

TkxLayerManager::~TkxLayerManager() {
    // The timer goes first, so no tick can find the window or the bitmap half gone.
    delete Timer;
    Timer = nullptr;
    delete LayerWindow;
    LayerWindow = nullptr;
    delete Bmp;
    Bmp = nullptr;
}

void TkxLayerManager::Show(Integer X, Integer Y, TBitmap* AImage, TBitmap* AImageMask, Integer AAlphaBlendValue) {
    if (!CheckW2KWXP()) return;
    if (!AImage || !AImageMask) return;
    // A second Show drops the running fade and its window first; otherwise the pointer to the old
    // window would be overwritten below.
    if (IsVisible || LayerWindow) Hide();
    IsVisible = true;
    LayerWindow = new TkxLayerWindow(this);
    LayerWindow->SetVisible(false);
    LayerWindow->SetBounds(X, Y, AImage->Width(), AImage->Height());
    HWND wnd = LayerWindow->Handle();
    SetWindowLong(wnd, GWL_EXSTYLE, GetWindowLong(wnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_LAYERED));
    delete Bmp;
    Bmp = new TkxBitmap;
    CreateAlphaLayer(AImage, AImageMask, Bmp);
    // Content at opacity 0 is in place before SWP_SHOWWINDOW, so nothing flashes up ahead of the
    // fade.
    CreateAlphaLayered2(Bmp, 0, LayerWindow);
    SetWindowPos(wnd, TopMostMode ? HWND_TOPMOST : HWND_NOTOPMOST, X, Y, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    EndAlphaBlendValue = AAlphaBlendValue;
    // An end value of 255 gives steps of 25 and is reached on the 11th tick, about 275 ms; an end
    // value of 5 would give step 0 and never finish, hence the minimum of 1.
    StepAlphaBlendValue = AAlphaBlendValue / 10;
    if (StepAlphaBlendValue < 1) StepAlphaBlendValue = 1;
    StartTimer();
}

void TkxLayerManager::Hide() {
    if (!CheckW2KWXP()) return;
    StopTimer();
    delete Bmp;
    Bmp = nullptr;
    IsVisible = false;
    if (LayerWindow) {
        if (LayerWindow->HandleAllocated())
            SetWindowPos(LayerWindow->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        delete LayerWindow;
        LayerWindow = nullptr;
    }
}

void TkxLayerManager::Update() {
    if (!IsVisible || !LayerWindow) return;
    SetWindowPos(LayerWindow->Handle(), TopMostMode ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
}

void TkxLayerManager::StartTimer() {
    BeginAlphaBlendValue = 0;
    if (!Timer) {
        Timer = new TTimer(this);
        Timer->SetEnabled(false);
        Timer->SetInterval(25);
        Timer->OnTimer = [this](TObject* Sender) { ExecTimer(Sender); };
    }
    Timer->SetEnabled(true);
}

void TkxLayerManager::StopTimer() {
    if (Timer) Timer->SetEnabled(false);
}

void TkxLayerManager::ExecTimer(TObject* Sender) {
    (void)Sender;
    if (!Bmp || !LayerWindow) return;
    BeginAlphaBlendValue += StepAlphaBlendValue;
    // The last step is cut to the end value: 250 + 25 becomes 255, and the test below then stops
    // the timer.
    if (BeginAlphaBlendValue > EndAlphaBlendValue) BeginAlphaBlendValue = EndAlphaBlendValue;
    const Integer a = BeginAlphaBlendValue < 0 ? 0 : (BeginAlphaBlendValue > 255 ? 255 : BeginAlphaBlendValue);
    CreateAlphaLayered2(Bmp, static_cast<Byte>(a), LayerWindow);
    if (BeginAlphaBlendValue >= EndAlphaBlendValue) StopTimer();
}

} // namespace kx
