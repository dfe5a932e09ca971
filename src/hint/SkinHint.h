// The skinned hint: the hint window every hint of the application shows in
// once a TkxSkinHint sits on the main form, and the component itself, which
// installs that window class, hands the hovered skinned control's hint
// title and image to it and shows hints on request for the library's own
// elements (frame objects, quick buttons, caption tabs).
#pragma once

#include <functional>
#include <memory>

#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImageList.h"
#include "skindata/SkinData.h"
#include "skindata/SkinDataLink.h"

namespace kx {

class TkxSkinHint;

// The title and image a control shows with its hint. The skinned controls
// stand above the hint and answer for theirs through the resolver they set;
// a control it does not answer for has none.
struct TkxHintExtras {
    String Title;
    Integer ImageIndex = 0;
    TCustomImageList* ImageList = nullptr;
};
using TkxHintExtrasOf = std::function<bool(TControl* Control, TkxHintExtras& Extras)>;
void SetHintExtrasResolver(TkxHintExtrasOf Resolver);

class TkxSkinHintWindow : public THintWindow {
    KX_MESSAGE_MAP(TkxSkinHintWindow, THintWindow)

    explicit TkxSkinHintWindow(TComponent* AOwner);
    ~TkxSkinHintWindow() override;

    // A plain hint whose top-left corner is Rect's top-left.
    void ActivateHint(TRect Rect, const String& AHint) override;
    // The size the application places the hint by: the one ActivateHint
    // will take, so that the application's own screen checks agree.
    TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override;
    // Title, image and text, the top-left corner at Rect's top-left.
    void ActivateHintEx(TRect Rect, const String& AHintTitle, const String& AHint, Integer AImageIndex,
                        TCustomImageList* AImageList);
    // Centred across ARect, above it with ATop, else below it.
    void ActivateHintFromRect(TRect ARect, const String& AHint, bool ATop);

    void CalcHintSize(TCanvas* Canvas, const String& S, Integer& W, Integer& H);
    void CalcHintSizeEx(TCanvas* Canvas, const String& S, const String& AHintTitle, Integer AImageIndex,
                        TCustomImageList* AImageList, Integer& W, Integer& H);
    // Every line separator of the hint component becomes a line break.
    void CheckText(String& S) const;
    // The first active TkxSkinHint of the main form, or null.
    static TkxSkinHint* FindHintComponent();
    void SetHintWindowRegion();
    // A hint on show takes the present skin of its hint component: sized,
    // cut and painted anew where it was asked for.
    void ChangeSkinData();

    TRect NewClRect{};
    TPoint NewLTPoint{}, NewRTPoint{}, NewLBPoint{}, NewRBPoint{};
    TkxSkinHint* FkxHint = nullptr;
    // The skin of the hint being shown; null for the built-in look.
    TkxSkinData* FSD = nullptr;
    // The screen under the window, for translucency without layered windows.
    std::unique_ptr<TBitmap> SI;
    HRGN FRgn = nullptr;
    bool OldAlphaBlend = false;
    Integer OldAlphaBlendValue = 0;
    bool AExtendedStyle = false;
    // The last activation showed the window: without an active hint
    // component it shows nothing.
    bool Showed = false;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);

private:
    enum class TPlace { AtCorner, Above, Below };
    // The title and image an extended hint is sized for.
    struct TExtended {
        bool On = false;
        String Title;
        Integer ImageIndex = 0;
        TCustomImageList* Images = nullptr;
    };
    void show(TRect At, TPlace Place, const String& AHint, TExtended Ex, bool Fade = true);
    // The request of the hint on show, for a skin change to show it again.
    struct TShown {
        TRect At{};
        TPlace Place = TPlace::AtCorner;
        String Hint;
        TExtended Ex;
    } FShown;
    // The skin (FSD) and the canvas font for the hint component's settings.
    void prepare();
    TBitmap* windowPicture() const;
    // The skinned frame around content W x H (plus Margin across), with
    // the record's geometry placed on the result.
    void addFrame(Integer& W, Integer& H, Integer Margin);
    void applyTranslucency(const TRect& R);
    void fadeIn();
    void paintBackground(TBitmap* B);
    void finish(TBitmap* B);
    void paintEx(TBitmap* B);
    TCustomImageList* hintImages() const;
};

class TkxSkinHint : public TComponent {
public:
    explicit TkxSkinHint(TComponent* AOwner);
    ~TkxSkinHint() override;

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    TkxSkinData* SkinData() const { return FSD; }
    void SetSkinData(TkxSkinData* Value);
    bool AlphaBlendSupport() const { return FAlphaBlendSupport; }
    void SetAlphaBlendSupport(bool Value);
    TFont* DefaultFont() const { return FDefaultFont.get(); }
    void SetDefaultFont(TFont* Value) { FDefaultFont->Assign(Value); }
    bool UseSkinFont() const { return FUseSkinFont; }
    void SetUseSkinFont(bool Value) { FUseSkinFont = Value; }
    const String& LineSeparator() const { return FLineSeparator; }
    void SetLineSeparator(const String& Value) { FLineSeparator = Value; }
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    Byte AlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(Byte Value) { FAlphaBlendValue = Value; }
    bool AlphaBlendAnimation() const { return FAlphaBlendAnimation; }
    void SetAlphaBlendAnimation(bool Value) { FAlphaBlendAnimation = Value; }
    TShowHintEvent OnShowHint;

    // The application's hint event while this component holds it.
    void SelfOnShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo);
    bool IsVisible() const;
    // How far below the cursor's hot spot a hint at the cursor starts.
    static Integer GetCursorHeightMargin();

    // Shown at once, the window's top-left at P.
    void ActivateHint(const TPoint& P, const String& AHint);
    void ActivateTntHint(const TPoint& P, const String& AHint) { ActivateHint(P, AHint); }
    void ActivateHintEx(const TPoint& P, const String& AHintTitle, const String& AHint, Integer AImageIndex,
                        TCustomImageList* AImageList);
    // Shown after the application's HintPause, hidden after its HintHidePause.
    void ActivateHint2(const String& AHint);
    void ActivateTntHint2(const String& AHint) { ActivateHint2(AHint); }
    void ActivateHint3(const TRect& AFromRect, const String& AHint, bool ATop);
    void ActivateHintEx2(const String& AHintTitle, const String& AHint, Integer AImageIndex,
                         TCustomImageList* AImageList);
    void HideHint();
    // A skin change of its skin data: the hints on show take the new skin.
    void ChangeSkinData();

    // The title and image of the hint about to be shown.
    const String& HintTitle() const { return FHintTitle; }
    Integer HintImageIndex() const { return FHintImageIndex; }
    TCustomImageList* HintImageList() const { return FHintImageList; }

    TkxSkinHintWindow* HW = nullptr;
    // The application's hint event as it was before this component took it.
    TShowHintEvent FOldOnShowHint;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void clearTitle();
    void startTimer(void (TkxSkinHint::*Handler)(), Integer Interval);
    void stopTimer();
    void hintTime1();
    void hintTime1x();
    void hintTimeEx1();
    void hintTime2();
    // The timer goes on to hide the hint shown.
    // After a timed activation: a window that showed waits out the hide
    // pause; one that showed nothing stays hidden and the timer stops.
    void toHidePause();
    void setImageList(TCustomImageList* Value);
    bool designing() const { return ComponentState().Contains(csDesigning); }
    bool holdsAppHint() const;

    bool FActive = true;
    TkxSkinDataLink FSD{this};
    bool FAlphaBlendSupport = true;
    std::unique_ptr<TFont> FDefaultFont;
    bool FUseSkinFont = true;
    // Stopped rather than freed between requests: freeing a timer from its
    // own tick would pull it from under the tick.
    TTimer* HintTimer = nullptr;
    bool FTimerRunning = false;
    String HintText;
    String FLineSeparator = "@";
    String FHintTitle;
    Integer FHintImageIndex = 0;
    TCustomImageList* FHintImageList = nullptr;
    bool FAlphaBlend = false;
    Byte FAlphaBlendValue = 200;
    bool FAlphaBlendAnimation = false;
    TRect FromRect{};
    bool Top = false;
    // What the application had before the hint took it over.
    bool FHooked = false;
};

} // namespace kx
