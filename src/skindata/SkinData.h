// The skin-data component: it loads a skin from an INI file with its pictures
// or from a compressed skin, holds its records, finds them by name, writes
// the skin back and tells every form when the skin changes. Including this
// header gives everything a loaded skin holds: the topic headers below and
// the records of every control and form object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/graphics/Graphics.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"
#include "skindata/SkinDataAlpha.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/SkinDataFields.h"
#include "skindata/SkinDataFixedRecords.h"
#include "skindata/SkinDataIniValues.h"
#include "skindata/SkinDataNinePart.h"
#include "skindata/SkinDataRecordBases.h"
#include "skindata/SkinDataRecordsAll.h"
#include "skindata/SkinDataRegistry.h"
#include "skindata/SkinDataResStr.h"
#include "skindata/SkinDataTypes.h"

namespace kx {

// The frame geometry and stretch rules of FORMINFO are the component's own
// (LTPoint, ClRect, StretchType, ...).
class TkxSkinData : public TComponent,
                    public TkxSkinPictureSource,
                    public TkxNinePartGeometry,
                    public TkxStretchRules {
public:
    explicit TkxSkinData(TComponent* AOwner);
    ~TkxSkinData() override;

    // Loads an INI skin with its pictures and cursors. A file that opens
    // but is not a skin changes nothing and raises nothing. A file that
    // cannot be opened raises the platform's EFOpenError; a picture that is
    // missing, not a picture, or named outside the skin's folder, and a
    // damaged value raise too, after the skin change has completed on an
    // empty skin. Every such error's message names the file and the reason.
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName);
    void SaveToCustomIniFile(TCustomIniFile* F);
    void StoreToDisk(const String& AFileName);
    void ClearSkin();
    void ClearAll();
    void ClearObjects();

    // Applies the decompressed layout of a compressed skin (its version,
    // main pictures, additional pictures and INI text, from the stream's
    // start) as a load does. The stored-skin classes call it.
    void LoadFromDecompressedStream(TStream& Stream);

    // Compressed skins (a stored skin, a compressed file, an item of a skin list).
    void LoadCompressedStoredSkin(TkxCompressedStoredSkin* AStoredSkin);
    // A file that cannot be opened, is cut short or whose data is corrupt
    // raises with a message naming the file and the reason; the current
    // skin stays unless the damage shows only once the skin change has
    // begun, which then completes on an empty skin before the error leaves.
    // A compressed skin that is empty or of a newer version changes nothing.
    void LoadFromCompressedFile(const String& FileName);
    void SaveToCompressedFile(const String& FileName);

    Integer GetControlIndex(const String& AIDName) const;
    Integer GetIndex(const String& AIDName) const;
    Integer GetAreaIndex(const String& AIDName) const;
    void GlobalChangeFont(const String& ANewFontName, Integer AFontHeightCorrection);
    void SendSkinDataMessage(UINT M);
    void AddBitMap(const String& FileName);
    // Raises EListError for an index out of range.
    void DeleteBitMap(Integer Index);
    void AddSkinArea(const String& AName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft, bool AAnchorTop,
                     bool AAnchorRight, bool AAnchorBottom);

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // TkxSkinPictureSource
    Integer ActivePictureCount() const override { return static_cast<Integer>(FActivePictures.size()); }
    TBitmap* ActivePicture(Integer Index) const override;
    const TkxDataSkinLayerFrame& LayerFrameRecord() const override { return *LayerFrame; }

    // Published.
    bool DlgTreeViewDrawSkin() const { return FDlgTreeViewDrawSkin; }
    void SetDlgTreeViewDrawSkin(bool Value) { FDlgTreeViewDrawSkin = Value; }
    String DlgTreeViewItemSkinDataName() const { return FDlgTreeViewItemSkinDataName; }
    void SetDlgTreeViewItemSkinDataName(String Value) { FDlgTreeViewItemSkinDataName = std::move(Value); }
    bool DlgListViewDrawSkin() const { return FDlgListViewDrawSkin; }
    void SetDlgListViewDrawSkin(bool Value) { FDlgListViewDrawSkin = Value; }
    String DlgListViewItemSkinDataName() const { return FDlgListViewItemSkinDataName; }
    void SetDlgListViewItemSkinDataName(String Value) { FDlgListViewItemSkinDataName = std::move(Value); }
    bool AnimationForAllWindows() const { return FAnimationForAllWindows; }
    void SetAnimationForAllWindows(bool Value) { FAnimationForAllWindows = Value; }
    bool ShowLayeredBorders() const { return FShowLayeredBorders; }
    void SetShowLayeredBorders(bool Value);
    bool SkinnableForm() const { return FSkinnableForm; }
    void SetSkinnableForm(bool Value);
    bool EnableSkinEffects() const { return FEnableSkinEffects; }
    void SetEnableSkinEffects(bool Value) { FEnableSkinEffects = Value; }
    bool AeroBlurEnabled() const { return FAeroBlurEnabled; }
    void SetAeroBlurEnabled(bool Value);
    bool ShowButtonGlowFrames() const { return FShowButtonGlowFrames; }
    void SetShowButtonGlowFrames(bool Value) { FShowButtonGlowFrames = Value; }
    bool ShowCaptionButtonGlowFrames() const { return FShowCaptionButtonGlowFrames; }
    void SetShowCaptionButtonGlowFrames(bool Value) { FShowCaptionButtonGlowFrames = Value; }
    TkxResourceStrData* ResourceStrData() const { return FResourceStrData; }
    void SetResourceStrData(TkxResourceStrData* Value);
    TkxCompressedStoredSkin* CompressedStoredSkin() const { return FCompressedStoredSkin; }
    void SetCompressedStoredSkin(TkxCompressedStoredSkin* Value);
    TkxCompressedSkinList* SkinList() const { return FCompressedSkinList; }
    void SetSkinList(TkxCompressedSkinList* Value);
    Integer SkinIndex() const { return FCompressedSkinIndex; }
    void SetSkinIndex(Integer Value);
    TNotifyEvent OnLoadData;

    // A number no other state of any skin data has had: it changes with
    // every change of the skin (a load, a clear, a skin-change notice, a
    // picture added or deleted), so that images built from the skin's
    // pictures are told from those of an earlier skin at the same address.
    uint64_t LookSerial() const { return FLookSerial; }
    // Told each serial that no skin data will have again (the skin changed,
    // or its skin data is being freed), so that what was built for it can
    // be let go at once instead of waiting to be pushed out.
    using TLookRetired = void (*)(uint64_t Serial);
    static void SetLookRetiredHandler(TLookRetired Handler);

    // Public state.
    bool Empty = true;
    bool ChangeSkinDataProcess = false;
    bool BuildMode = false;
    std::vector<std::unique_ptr<TkxDataSkinControl>> CtrlList;
    std::vector<std::unique_ptr<TkxDataSkinObject>> ObjectList;
    std::vector<std::unique_ptr<TkxDataSkinArea>> AreaList;
    std::unique_ptr<TkxDataSkinPopupWindow> PopupWindow;
    std::unique_ptr<TkxDataSkinLayerFrame> LayerFrame;
    std::unique_ptr<TkxDataSkinHintWindow> HintWindow;
    std::unique_ptr<TkxSkinColors> FSkinColors;

    std::unique_ptr<TBitmap> FPicture, FInActivePicture, FMask, FRollUpPicture, FRollUpMask;
    String FPictureName, FInActivePictureName, FMaskName, FRollUpPictureName, FRollUpMaskName;
    std::vector<std::unique_ptr<TBitmap>> FActivePictures;
    std::unique_ptr<TStringList> FActivePicturesNames;
    std::unique_ptr<TStringList> FCursorsNames;
    Integer StartCursorIndex = 1;
    Integer CursorIndex = -1;
    String SkinName, SkinAuthor, AuthorURL, AuthorEmail, SkinComments;

    // Frame geometry (FORMINFO), besides the nine-part geometry and rules.
    Integer BGPictureIndex = -1;
    Integer MDIBGPictureIndex = -1;
    TRect MaskRectArea{};
    bool MDIBGStretchEffect = false;
    TkxStretchType MDIBGStretchType = kxstFull;
    TRect ButtonsRect{};
    TRect CaptionRect{};
    Integer ButtonsOffset = 0;
    bool CapButtonsInLeft = false;
    TPoint HitTestLTPoint{}, HitTestRTPoint{}, HitTestLBPoint{}, HitTestRBPoint{};
    TPoint RollUpLeftPoint{}, RollUpRightPoint{};
    TRect MainMenuRect{};
    TRect IconRect{};
    bool MainMenuPopupUp = false;
    Integer BorderW = 0;
    bool AutoRenderingInActiveImage = false;
    TkxInActiveEffect InActiveEffect = ieBrightness;
    Integer FormMinWidth = 0;
    Integer FormMinHeight = 0;
    TRect SizeGripArea{};
    String StatusBarName;
    bool MDITabsTransparent = false;
    bool MainMenuBarTransparent = false;

    // The FORMINFO keys in write order, with the clamps applied after reading.
    static const TkxRecordFields<TkxSkinData>& FormInfoFields();

protected:
    void ReadFormInfo(TCustomIniFile& F);
    void ReadAreas(TCustomIniFile& F);
    void ReadObjects(TCustomIniFile& F);
    void ReadCtrls(TCustomIniFile& F);
    void WriteAreas(TCustomIniFile& F);
    void WriteObjects(TCustomIniFile& F);
    void WriteCtrls(TCustomIniFile& F);

private:
    void readVersion(TCustomIniFile& F);
    void readPictureNames(TCustomIniFile& F);
    void readRecords(TCustomIniFile& F);
    void readCursors(TCustomIniFile& F, const String& Folder);
    void finishLoad(bool Loaded);
    // Clears the skin and runs Load between the skin-change notices; Load
    // answers whether it read a skin. A failure names FileName when given.
    void reload(const std::function<bool()>& Load, const String& FileName = String());
    void setLayeredBordersLike(bool& Field, bool Value, UINT Msg);
    void renewLookSerial();

    uint64_t FLookSerial = 0;

    bool FDlgTreeViewDrawSkin = true;
    String FDlgTreeViewItemSkinDataName = "listbox";
    bool FDlgListViewDrawSkin = true;
    String FDlgListViewItemSkinDataName = "listbox";
    bool FAnimationForAllWindows = false;
    bool FShowLayeredBorders = true;
    bool FSkinnableForm = true;
    bool FEnableSkinEffects = true;
    bool FAeroBlurEnabled = true;
    bool FShowButtonGlowFrames = true;
    bool FShowCaptionButtonGlowFrames = true;
    TkxResourceStrData* FResourceStrData = nullptr;
    TkxCompressedStoredSkin* FCompressedStoredSkin = nullptr;
    TkxCompressedSkinList* FCompressedSkinList = nullptr;
    Integer FCompressedSkinIndex = 0;
    TkxCompressedSkinLinks FCompressedLinks{this};
    friend class TkxCompressedSkinLinks;
};

// The skin test: all of VERSION, PICTURES, FORMINFO, SKINOBJECTS and
// SKINCONTROLS hold at least one key.
bool IsSkinIniFile(TCustomIniFile& F);

// True when a picture or cursor name stays inside the skin's folder: not
// absolute and without a ".." component.
bool IsSafeSkinFileName(const String& Name);

// The font's character set: that of the skin data's resource strings when
// there are some, else that of Default (none: the font's own stays).
void ApplyCharSet(TFont* Font, const TkxSkinData* SD, const TFont* Default = nullptr);

} // namespace kx

