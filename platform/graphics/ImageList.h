// Image lists: equally sized images kept with their transparency, drawn
// normally, blended or in the disabled (embossed) look.
#pragma once

#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Graphics.h"

namespace kx {

// The handle by which windows of the common controls take an image list.
struct HIMAGELIST__ {
    int unused;
};
using HIMAGELIST = HIMAGELIST__*;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

class TCustomImageList;

// How a control hears that the pictures of an image list it shows changed:
// it registers a link with the list, and every change of the list calls the
// link's OnChange with the list as Sender. A link freed leaves its list; a
// list freed lets go of its links (their Sender becomes null).
class TChangeLink : public TObject {
public:
    ~TChangeLink() override;
    TCustomImageList* Sender() const { return FSender; }
    // Moves the link to Value's registrations (null: to none).
    void SetSender(TCustomImageList* Value);
    virtual void Change();

    TNotifyEvent OnChange;

private:
    friend class TCustomImageList;
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    TCustomImageList(Integer AWidth, Integer AHeight);
    ~TCustomImageList() override;

    void Assign(TPersistent* Source) override;

    Integer Width() const { return width_; }
    Integer Height() const { return height_; }
    // A new size clears the list (except while a form file is being read).
    void SetWidth(Integer Value);
    void SetHeight(Integer Value);
    void SetSize(Integer AWidth, Integer AHeight);
    Integer Count() const { return static_cast<Integer>(images_.size()); }

    // Bitmaps wider than the list give one image per Width pixels. Mask is a
    // monochrome bitmap, white where the image is transparent; without one
    // the image is opaque unless it carries 32-bit alpha. Results: the index
    // of the first image added, -1 when nothing was added.
    Integer Add(TBitmap* Image, TBitmap* Mask);
    Integer AddMasked(TBitmap* Image, TColor MaskColor);
    Integer AddIcon(class TIcon* Image);
    void Insert(Integer Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(Integer Index, TBitmap* Image, TColor MaskColor);
    void Delete(Integer Index);
    void Replace(Integer Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(Integer Index, TBitmap* NewImage, TColor MaskColor);
    void Move(Integer CurIndex, Integer NewIndex);
    void Clear();

    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    // Sizes the bitmap to the list's size and draws the image on it (over white).
    bool GetBitmap(Integer Index, TBitmap* Image);

    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value);
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor Value) { blendColor_ = Value; }
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle Value);
    TImageType ImageType() const { return imageType_; }
    void SetImageType(TImageType Value) { imageType_ = Value; }
    bool Masked() const { return masked_; }
    void SetMasked(bool Value) { masked_ = Value; }
    Integer AllocBy() const { return allocBy_; }
    void SetAllocBy(Integer Value) { allocBy_ = Value; }

    // The list's handle, valid while the list lives (never reused).
    HIMAGELIST Handle() const;

    // The stored image: straight ARGB, Width x Height.
    const TRawImage& Image(Integer Index) const;

    // Adds Value to the links told of every change (once, however often it
    // registers); a link registered with another list moves over.
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);

    TNotifyEvent OnChange;

protected:
    // Every Draw ends here; descendants draw their own way.
    virtual void DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled = true);
    virtual void Change();
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

private:
    void checkIndex(Integer Index, bool allowEnd = false) const;
    std::vector<TRawImage> split(TBitmap* Image, TBitmap* Mask, TColor MaskColor, bool useColor) const;
    Integer width_ = 16;
    Integer height_ = 16;
    std::vector<TRawImage> images_;
    TColor bkColor_ = clNone;
    TColor blendColor_ = clNone;
    TDrawingStyle drawingStyle_ = dsNormal;
    TImageType imageType_ = itImage;
    bool masked_ = true;
    Integer allocBy_ = 4;
    Integer updating_ = 0;
    bool changedWhileUpdating_ = false;
    mutable HIMAGELIST handle_ = nullptr;
    std::vector<TChangeLink*> links_;
    // Set false as the list goes, so that a change being told stops at once
    // when one of the handlers frees the list.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TDragImageList;

// What puts the drag image on the screen. The list that carries the drag
// image tells it of every step: begun, moved, shown or hidden (Changed, with
// the list's state to read), and ended or the list gone (Ended).
class TDragImageScreen {
public:
    virtual ~TDragImageScreen() = default;
    virtual void DragImageChanged(TDragImageList* List) = 0;
    virtual void DragImageEnded(TDragImageList* List) = 0;
};
// The screen the drag images show on (none at first); gives the one before.
TDragImageScreen* SetDragImageScreen(TDragImageScreen* Screen);
TDragImageScreen* DragImageScreen();

// An image list that can carry one of its images along with the pointer
// during a drag. As on the system there is one drag image at a time:
// BeginDrag on another list ends the one before. The list keeps the drag
// image's state (which image, where, whether it shows); the drag image
// screen puts it on the screen.
class TDragImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
    ~TDragImageList() override;

    // The image dragged and its hot spot, the point of the image that sits
    // under the pointer; false (nothing changes) for an index not in the list.
    bool SetDragImage(Integer Index, Integer HotSpotX, Integer HotSpotY);
    Integer DragImageIndex() const { return dragIndex_; }
    TPoint DragHotspot() const { return dragHotspot_; }
    // Starts the drag image at (X, Y) of Window (null: the screen) and shows
    // it; false when the list holds no such image.
    bool BeginDrag(HWND Window, Integer X, Integer Y);
    // Moves the image's hot spot to (X, Y) of the drag's window.
    bool DragMove(Integer X, Integer Y);
    void ShowDragImage();
    void HideDragImage();
    bool EndDrag();
    bool Dragging() const { return dragging_; }
    // The image shows: the drag runs and it is not hidden.
    bool DragImageShowing() const { return dragging_ && dragShown_; }
    HWND DragWindow() const { return dragWindow_; }
    // Where the hot spot is, in the drag window's coordinates.
    TPoint DragPos() const { return dragPos_; }

protected:
    // A change of the pictures reaches the drag image on the screen too.
    void Change() override;

private:
    void tellScreen();
    Integer dragIndex_ = 0;
    TPoint dragHotspot_;
    bool dragging_ = false;
    bool dragShown_ = false;
    HWND dragWindow_ = nullptr;
    TPoint dragPos_;
};

class TImageList : public TDragImageList {
public:
    using TDragImageList::TDragImageList;
};

// The list of a handle; null for a stale or foreign one.
TCustomImageList* ImageListFromHandle(HIMAGELIST Handle);
BOOL ImageList_GetIconSize(HIMAGELIST Handle, int* cx, int* cy);
int ImageList_GetImageCount(HIMAGELIST Handle);
// Draws image Index at X, Y of DC (ILD_ style); false for a bad handle or index.
BOOL ImageList_Draw(HIMAGELIST Handle, int Index, HDC DC, int X, int Y, UINT Style);
// Ends the drag image, whichever list shows it; false when none does.
BOOL ImageList_EndDrag();

// Draw styles passed to DoDraw (the system image list's ILD_ values).
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;

} // namespace kx
