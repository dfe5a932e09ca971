// Icons and cursors: the icon handle table with the system's icon calls, and
// the class library's TIcon.
#pragma once

#include "platform/graphics/Graphics.h"
#include "platform/graphics/IconCodec.h"

namespace kx {

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
constexpr UINT DI_COMPAT = 0x0004;
constexpr UINT DI_DEFAULTSIZE = 0x0008;
constexpr UINT DI_NOMIRROR = 0x0010;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_MONOCHROME = 0x0001;
constexpr UINT LR_COPYRETURNORG = 0x0004;
constexpr UINT LR_COPYDELETEORG = 0x0008;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;
// CopyImage: the icon's own picture for the size from what it was made of
// (its file, resource or the system's stock pictures), not a stretch.
constexpr UINT LR_COPYFROMRESOURCE = 0x4000;

// The standard icon size (SM_CXICON / SM_CYICON).
constexpr Integer kIconSize = 32;

// From a colour bitmap (any depth; 32-bit alpha is used when present) and a
// monochrome AND mask; without a colour bitmap the mask is twice as tall,
// AND half above the XOR half. The bitmaps stay the caller's.
HICON CreateIconIndirect(const ICONINFO* info);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// New bitmaps the caller deletes: a 32-bit colour bitmap (straight alpha) and a 1-bit mask.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
// Draws the icon (step istepIfAniCur of an animated cursor) at x, y in
// cx x cy (0: its own size, or the standard size with DI_DEFAULTSIZE),
// over a fill with the flicker-free brush when one is given.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT istepIfAniCur, HBRUSH flickerFreeBrush,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Copies a bitmap, icon or cursor, resized when cx / cy are given.
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
// A .cur, .ico or animated .ani file; NULL when the file is missing or damaged.
HCURSOR LoadCursorFromFile(const String& fileName);

constexpr UINT LR_LOADFROMFILE = 0x0010;
// A bitmap, icon or cursor from a file (LR_LOADFROMFILE) or from the
// named-resource registry; icons and cursors get the entry closest to
// cx x cy (0: the standard size). Bitmaps are DIB sections. NULL on failure.
HANDLE LoadImage(HINSTANCE instance, const String& name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmap(HINSTANCE instance, const String& name);

// The handle table's view for the window system and tests.
HICON CreateIconFromFrame(const TIconFrame& frame, bool cursor);
// Shows frames[shown] and keeps every frame for CopyImage with LR_COPYFROMRESOURCE.
HICON CreateIconFromFrames(const std::vector<TIconFrame>& frames, size_t shown, bool cursor);
// The system's stock icons (IDI_* ids) and cursors (IDC_* ids) with their
// pictures: one shared handle each for the life of the process, which
// DestroyIcon leaves alone; NULL for an unknown id.
HICON StockIcon(UINT id);
HCURSOR StockCursor(UINT id);
// The IDC_* id of a stock cursor, 0 for any other handle.
UINT StockCursorId(HCURSOR cursor);
HCURSOR CreateAniCursor(const TAniCursor& ani);
bool IsIcon(HICON icon);
// The image shown at a step (0 for still icons); null for an invalid handle.
const TIconFrame* IconFrameOf(HICON icon, Integer step = 0);
// Every size the icon was made with (its file's entries, the stock
// pictures); null when it was made from one picture.
const std::vector<TIconFrame>* IconResourceOf(HICON icon);
// Steps of an animated cursor (1 for still ones, 0 for an invalid handle)
// and the duration of a step in jiffies (1/60 s; 0 for still ones).
Integer IconStepCount(HICON icon);
Integer IconStepRate(HICON icon, Integer step);

class TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;

    void Assign(TPersistent* Source) override;

    Integer Width() const override;
    Integer Height() const override;
    // The size whose image the handle shows (the closest one the file has).
    void SetSize(Integer AWidth, Integer AHeight) override;
    bool Empty() const override { return file_.Frames.empty() && !handle_; }
    bool Transparent() const override { return true; }

    HICON Handle();
    // Takes ownership of an icon made elsewhere.
    void SetHandle(HICON Value);
    HICON ReleaseHandle();

    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    using TGraphic::LoadFromStream;
    using TGraphic::SaveToStream;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    TGraphic* NewInstance() const override { return new TIcon; }
    const TIconFile& File() const { return file_; }

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    const TIconFrame* frame() const;
    void freeHandle();
    TIconFile file_;
    std::vector<Byte> data_; // the file as loaded, saved unchanged
    Integer wantWidth_ = kIconSize;
    Integer wantHeight_ = kIconSize;
    HICON handle_ = nullptr;
};

} // namespace kx
