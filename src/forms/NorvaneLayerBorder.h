// The layered border of a skinned form: the skin's layer frame, a picture
// with per-pixel alpha, stretched in nine parts around the form and cut into
// four borderless layered windows that follow the form's place, size,
// activity and alpha (or shown whole in one window when the picture is not
// stretched). Where the layer frame defines a border the windows take the
// mouse: they size the form by its shadowed edge and, with a full border,
// move it by the caption and carry its caption objects.
#pragma once

#include <memory>

#include "platform/classes/Component.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "bitmap/kxeffbmp.h"
#include "graphics/SkinObjectHost.h"
#include "skindata/SkinData.h"

namespace kx {

class TkxNorvane;
class TkxFormLayerBorder;
class TkxActiveSkinObject;

enum TkxFormLayerBorderType { kxflLeft, kxflTop, kxflRight, kxflBottom };
enum TkxFormLayerBorderHit {
    kxflhNone,
    kxflhLeft,
    kxflhTop,
    kxflhRight,
    kxflhBottom,
    kxflhTopLeft,
    kxflhTopRight,
    kxflhBottomLeft,
    kxflhBottomRight,
    kxflCaption,
    kxflObject
};

// One window of the border. It never takes the activation; while the left
// button is held on a sizing zone or the caption, each mouse move is one
// step that sizes or moves the skinned form.
class TkxFormLayerWindow : public TForm {
    KX_MESSAGE_MAP(TkxFormLayerWindow, TForm)

public:
    TkxFormLayerWindow(TkxFormLayerBorder* AOwner, TForm* AForm);
    ~TkxFormLayerWindow() override;

    // X, Y in the window's client coordinates; the cursor's screen place
    // decides the zone.
    TkxFormLayerBorderHit GetHitMode(Integer X, Integer Y);
    bool CanChangeSize() const;

    TForm* FForm = nullptr;
    TkxFormLayerBorder* FLayerBorder = nullptr;
    TkxFormLayerBorderType BorderType = kxflTop;
    TkxFormLayerBorderHit FHitMode = kxflhNone;
    bool FDown = false;
    TPoint MousePos1{};
    TPoint MousePos2{};
    bool FInProcessMessages = false;
    // Messages of the window under way: a border that lets its windows go
    // meanwhile (the form hidden or re-skinned by a click) releases them
    // instead of freeing them under their own handlers.
    Integer FBusy = 0;

protected:
    void WndProc(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void WMLButtonDblClk(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMMouseActivate(TMessage& Message);

private:
    void dragStep();
    // A step's size change of the form; false when nothing was applied.
    bool sizeStep(Integer dx, Integer dy);
    bool moveStep(Integer dx, Integer dy);
    // Lets the application paint between steps; false when the window or
    // the skinner went meanwhile.
    bool processMessages();
    void showForm();
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

class TkxFormLayerBorder : public TComponent {
public:
    explicit TkxFormLayerBorder(TComponent* AOwner);
    ~TkxFormLayerBorder() override;

    void InitFrame(TkxSkinData* ASkinData, TForm* AForm);
    void Show(Integer X, Integer Y, Integer AWidth, Integer AHeight);
    void Hide();
    void SetBounds(Integer X, Integer Y, Integer AWidth, Integer AHeight);
    void Update(Integer X, Integer Y, Integer AWidth, Integer AHeight);
    void ShowWithForm();
    void SetBoundsWithForm();
    void SetBoundsWithForm2(Integer AW, Integer AH);
    void SetBoundsWithForm3(Integer ALeft, Integer ATop, Integer AW, Integer AH);
    void UpdateBorder();
    void MoveWithForm();
    void MoveWithForm2(Integer ALeft, Integer ATop);
    void SetAlphaBlend();
    void SetAlphaBlend2();
    void CheckFormAlpha(Integer AFormAlpha, bool AUpdate);
    void SetActive(bool AValue, bool AUpdate);
    void ShowWithFormAnimation();
    // Renders the border for that size onto C with its alpha.
    void Draw(TCanvas* C, Integer X, Integer Y, Integer AWidth, Integer AHeight);
    void InitObjects() {}
    bool Visible() const { return FVisible; }
    // The border is shown with a full border for a skinner that may show
    // it: the frame objects then live on its top window.
    bool CarriesObjects() const;
    // The border rectangle around the form at (ALeft, ATop) with the form
    // size AW x AH (AH the form's own height; a null-height form takes the
    // record's roll-up height).
    TRect FormBorderRect(Integer ALeft, Integer ATop, Integer AW, Integer AH) const;

    // ---- the full border's caption objects ----
    void CalcObjectRects();
    // The hover test over the skinner's objects, in top-window coordinates.
    void TestActive(Integer X, Integer Y);
    void CheckMouse();
    void CheckButtonUp();

    TkxNorvane* NRV = nullptr;
    TForm* FForm = nullptr;
    TkxSkinData* FSD = nullptr;
    TkxDataSkinLayerFrame* FData = nullptr;
    bool FIsAeroEnabled = false;
    TTimer* MouseTimer = nullptr;
    bool FVisible = false;
    bool FActive = true;
    Integer FWidth = 0, FHeight = 0;
    std::unique_ptr<TkxBitmap> TopImage, BottomImage, LeftImage, RightImage;
    TkxFormLayerWindow* TopBorder = nullptr;
    TkxFormLayerWindow* BottomBorder = nullptr;
    TkxFormLayerWindow* LeftBorder = nullptr;
    TkxFormLayerWindow* RightBorder = nullptr;
    Integer LeftSize = 0, TopSize = 0, RightSize = 0, BottomSize = 0;
    Integer HitTopLeftX = 0, HitTopLeftY = 0, HitTopRightX = 0, HitTopRightY = 0;
    Integer HitBottomLeftX = 0, HitBottomLeftY = 0, HitBottomRightX = 0, HitBottomRightY = 0;
    // A full border's own hover and hold over the skinner's frame objects.
    TkxObjectHost<TkxActiveSkinObject> ObjectHost;
    Integer& ActiveObject = ObjectHost.Hot;
    Integer& OldActiveObject = ObjectHost.Old;
    Integer& MouseCaptureObject = ObjectHost.Captured;
    Integer FCurrentAlphaBlendValue = -1;
    Integer FCurrentInActiveAlphaBlendValue = -1;
    // The blur mask's four corners as regions (the right ones at their
    // place in the picture), and the blur behind each window, in its own
    // coordinates; null for none.
    HRGN DataRgn1 = nullptr, DataRgn2 = nullptr, DataRgn3 = nullptr, DataRgn4 = nullptr;
    HRGN TopRgn = nullptr, BottomRgn = nullptr, LeftRgn = nullptr, RightRgn = nullptr;
    // The desktop composes, the skin asks for blur and the form is not
    // faded as a whole.
    bool BlurCondition() const;
    // The desktop began or stopped blurring (or composing): the shown
    // windows get their blur behind them or lose it.
    void BlurOfferChanged();

private:
    TkxBitmap* source() const;
    // The source with each colour byte bounded by its pixel's alpha, kept
    // while the source stays the same bitmap.
    TkxBitmap& boundSource(TkxBitmap& S);
    std::unique_ptr<TkxBitmap> FBound;
    const TkxBitmap* FBoundOf = nullptr;
    HBITMAP FBoundHandle = nullptr;
    void InitFrameImages(Integer AWidth, Integer AHeight);
    void freeWindows();
    Byte currentAlpha() const;
    // Sends each image to its window with the current alpha.
    void sendImages();
    // Puts the windows around (X, Y); Extra adds to the flags.
    void placeWindows(Integer X, Integer Y, UINT Extra);
    TkxFormLayerWindow* newWindow(TkxFormLayerBorderType AType);
    void InitRgns();
    void CreateFrameRgns();
    void freeFrameRgns();
    // Each window with a blur region gets the desktop's blur behind it.
    void setBlurBehind();
};

} // namespace kx
