/*
 * Holds a skin in memory: its pictures, form geometry and named records, read from an INI file
 * with picture files or from one decompressed stream, and written back to disk. Both loaders go
 * through reload, which announces the change, clears the old skin, reads the new one and ends in
 * finishLoad, so that forms get the closing messages after a failed read as well. Active pictures
 * and their names are two parallel lists. Clearing, broadcasting and editing pictures take a new
 * look serial, and a handler, if set, hears of the old one.
 */
#include "skindata/SkinData.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/classes/Properties.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/JpegImage.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Windows.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinDataCompressed.h"
#include "skindata/SkinFiles.h"
#include "skindata/kxzlibcompress.h"

namespace kx {

KX_PUBLISHED(TkxSkinData,
             Prop("DlgTreeViewDrawSkin", &TkxSkinData::DlgTreeViewDrawSkin, &TkxSkinData::SetDlgTreeViewDrawSkin),
             Prop("DlgTreeViewItemSkinDataName", &TkxSkinData::DlgTreeViewItemSkinDataName,
                  &TkxSkinData::SetDlgTreeViewItemSkinDataName),
             Prop("DlgListViewDrawSkin", &TkxSkinData::DlgListViewDrawSkin, &TkxSkinData::SetDlgListViewDrawSkin),
             Prop("DlgListViewItemSkinDataName", &TkxSkinData::DlgListViewItemSkinDataName,
                  &TkxSkinData::SetDlgListViewItemSkinDataName),
             Prop("AnimationForAllWindows", &TkxSkinData::AnimationForAllWindows,
                  &TkxSkinData::SetAnimationForAllWindows),
             Prop("ShowLayeredBorders", &TkxSkinData::ShowLayeredBorders, &TkxSkinData::SetShowLayeredBorders),
             Prop("SkinnableForm", &TkxSkinData::SkinnableForm, &TkxSkinData::SetSkinnableForm),
             Prop("EnableSkinEffects", &TkxSkinData::EnableSkinEffects, &TkxSkinData::SetEnableSkinEffects),
             Prop("AeroBlurEnabled", &TkxSkinData::AeroBlurEnabled, &TkxSkinData::SetAeroBlurEnabled),
             Prop("ShowButtonGlowFrames", &TkxSkinData::ShowButtonGlowFrames, &TkxSkinData::SetShowButtonGlowFrames),
             Prop("ShowCaptionButtonGlowFrames", &TkxSkinData::ShowCaptionButtonGlowFrames,
                  &TkxSkinData::SetShowCaptionButtonGlowFrames),
             Prop("ResourceStrData", &TkxSkinData::ResourceStrData, &TkxSkinData::SetResourceStrData),
             Event("OnLoadData", &TkxSkinData::OnLoadData));

KX_REGISTER_CLASSES(TkxSkinData)

namespace {

const char* const kSkinSections[] = {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"};

// Splits an entry of SKINOBJECTS or SKINCONTROLS at its first ":".
void getObjectTypeName(const String& Entry, String& Name, String& Word) {
    // "a:b:c" gives the name a and the word b:c. Without a colon both come back empty, and the
    // entry is dropped if no record class answers to an empty word.
    auto colon = Entry.find(':');
    if (colon == String::npos) {
        Name.clear();
        Word.clear();
        return;
    }
    Name = Entry.substr(0, colon);
    Word = Entry.substr(colon + 1);
}

// Code-point starts of a UTF-8 string (a malformed byte is one of its own).
std::vector<size_t> codePoints(const String& S) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < S.size(); i += UTF8CharLength(S, i)) starts.push_back(i);
    return starts;
}

void writePicture(TBitmap& B, const String& Path) {
    ForceDirectories(ExtractFilePath(Path));
    if (IsJpegFile(ExtractFileName(Path))) {
        TJPEGImage jpeg;
        jpeg.SetCompressionQuality(95);
        jpeg.Assign(&B);
        jpeg.SaveToFile(Path);
    } else {
        B.SaveToFile(Path);
    }
}

} // namespace

void ApplyCharSet(TFont* Font, const TkxSkinData* SD, const TFont* Default) {
    if (SD && SD->ResourceStrData()) Font->SetCharSet(SD->ResourceStrData()->CharSet());
    else if (Default) Font->SetCharSet(Default->CharSet());
}

bool IsSkinIniFile(TCustomIniFile& F) {
    for (const char* s : kSkinSections)
        if (!F.SectionExists(s)) return false;
    return true;
}

// Accepts a relative name whose parts, split at either slash, are not "..": "pics/a.bmp" and
// "a..b" pass, while "pics/../a.bmp", "/a", "C:a" and the empty name are refused. The text alone
// is looked at, not the disk.
bool IsSafeSkinFileName(const String& Name) {
    if (Name.empty()) return false;
    if (Name[0] == '/' || Name[0] == '\\') return false;
    if (Name.size() >= 2 && Name[1] == ':') return false;
    size_t start = 0;
    while (start <= Name.size()) {
        size_t end = Name.find_first_of("/\\", start);
        if (end == String::npos) end = Name.size();
        if (Name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// ---------------------------------------------------------------------------

TkxSkinData::TkxSkinData(TComponent* AOwner)
    : TComponent(AOwner), PopupWindow(std::make_unique<TkxDataSkinPopupWindow>()),
      LayerFrame(std::make_unique<TkxDataSkinLayerFrame>()), HintWindow(std::make_unique<TkxDataSkinHintWindow>()),
      FSkinColors(std::make_unique<TkxSkinColors>()), FPicture(std::make_unique<TBitmap>()),
      FInActivePicture(std::make_unique<TBitmap>()), FMask(std::make_unique<TBitmap>()),
      FRollUpPicture(std::make_unique<TBitmap>()), FRollUpMask(std::make_unique<TBitmap>()),
      FActivePicturesNames(std::make_unique<TStringList>()), FCursorsNames(std::make_unique<TStringList>()) {
    renewLookSerial();
}

namespace {
TkxSkinData::TLookRetired& lookRetired() {
    static TkxSkinData::TLookRetired handler = nullptr;
    return handler;
}
} // namespace

// One handler serves all skin data objects; setting it replaces the former one, and null turns the
// notice off.
void TkxSkinData::SetLookRetiredHandler(TLookRetired Handler) { lookRetired() = Handler; }

void TkxSkinData::renewLookSerial() {
    // The counter is shared by all objects, so two of them do not get the same serial: they take 1
    // and 2, and a change to the first retires 1 and gives it 3. Since counting starts at 1, a
    // serial of 0 means that there is nothing to retire.
    static uint64_t last = 0;
    if (FLookSerial && lookRetired()) lookRetired()(FLookSerial);
    FLookSerial = ++last;
}

TkxSkinData::~TkxSkinData() {
    // The last serial is retired too, so that the handler can drop what it keeps under it.
    if (lookRetired()) lookRetired()(FLookSerial);
    Empty = true;
    CtrlList.clear();
    ObjectList.clear();
    AreaList.clear();
}

TBitmap* TkxSkinData::ActivePicture(Integer Index) const {
    if (Index < 0 || Index >= ActivePictureCount()) return nullptr;
    return FActivePictures[static_cast<size_t>(Index)].get();
}

// ---------------------------------------------------------------------------
// Broadcast.

void TkxSkinData::SendSkinDataMessage(UINT M) {
    // Renewed before anyone is told, and also in BuildMode, where no message goes out.
    renewLookSerial();
    if (BuildMode) return;
    // The cast to TComponent comes first because the pointer travels as a number: the receiver has
    // to turn it back into a TComponent pointer, and with several base classes that address can
    // differ from this.
    auto wParam = reinterpret_cast<WPARAM>(static_cast<TComponent*>(this));
    TForm* first = nullptr;
    // The owner form hears before the others, unless layered borders are shown; then it takes its
    // place in the list.
    if (auto* ownerForm = dynamic_cast<TForm*>(Owner()); ownerForm && !FShowLayeredBorders) {
        first = ownerForm;
        SendMessage(ownerForm->Handle(), M, wParam, 1000);
    }
    // Handles are gathered before sending, because a handler may create or free forms and so
    // change the screen's list during the loop.
    std::vector<HWND> targets;
    TScreen* screen = Screen();
    for (Integer i = 0; i < screen->FormCount(); ++i) {
        TForm* f = screen->Forms(i);
        if (f == first || f->ClassName() == "TkxFormLayerWindow") continue;
        targets.push_back(f->Handle());
    }
    if (FShowLayeredBorders && LayerFrame->PictureIndex != -1)
        std::reverse(targets.begin(), targets.end());
    for (HWND h : targets) SendMessage(h, M, wParam, 1000);
}

// ---------------------------------------------------------------------------
// Loading.

void TkxSkinData::readVersion(TCustomIniFile& F) {
    SkinName = F.ReadString("VERSION", "skinname", "");
    SkinAuthor = F.ReadString("VERSION", "skinauthor", "");
    AuthorEmail = F.ReadString("VERSION", "authoremail", "");
    AuthorURL = F.ReadString("VERSION", "authorurl", "");
    SkinComments = F.ReadString("VERSION", "skincomments", "");
}

void TkxSkinData::readPictureNames(TCustomIniFile& F) {
    FPictureName = F.ReadString("PICTURES", "picture", "");
    FInActivePictureName = F.ReadString("PICTURES", "inactivepicture", "");
    FMaskName = F.ReadString("PICTURES", "mask", "");
    FRollUpPictureName = F.ReadString("PICTURES", "rolluppicture", "");
    FRollUpMaskName = F.ReadString("PICTURES", "rollupmask", "");
}

void TkxSkinData::readCursors(TCustomIniFile& F, const String& Folder) {
    StartCursorIndex = std::max<Integer>(1, F.ReadInteger("CURSORS", "startcursorindex", 1));
    FCursorsNames->Clear();
    SkinIni::ReadStrings1(F, "CURSORS", "cursors", *FCursorsNames);
    // In BuildMode the names are enough: they are kept for writing, and no cursor is loaded.
    if (BuildMode) return;
    for (Integer i = 0; i < FCursorsNames->Count(); ++i) {
        // Counted in 64 bits, since the start comes from the file: with 2147483647 the first
        // cursor still fits and the second ends the loop instead of overflowing.
        Int64 index = Int64{StartCursorIndex} + i;
        if (index > std::numeric_limits<Integer>::max()) break;
        String name = (*FCursorsNames)[i];
        // A name leading out of the folder is a file that cannot be loaded:
        // the null cursor, which takes the previous skin's one out.
        HCURSOR h = IsSafeSkinFileName(name) ? LoadCursorFromFile(SkinFilePath(Folder, name)) : nullptr;
        Screen()->SetCursors(static_cast<Integer>(index), h);
    }
}

const TkxRecordFields<TkxSkinData>& TkxSkinData::FormInfoFields() {
    using R = TkxSkinData;
    // Built once and used both ways, by ReadFormInfo to read and by SaveToCustomIniFile to write,
    // so a key added here is loaded and saved alike. AfterRead then adjusts the read values to one
    // another.
    static const auto f =
        TkxRecordFields<R>()
            .Point("lefttoppoint", &R::LTPoint)
            .Point("righttoppoint", &R::RTPoint)
            .Point("leftbottompoint", &R::LBPoint)
            .Point("rightbottompoint", &R::RBPoint)
            .Rect("clientrect", &R::ClRect)
            .Index("bgpictureindex", &R::BGPictureIndex, -1)
            .Index("mdibgpictureindex", &R::MDIBGPictureIndex, -1)
            .Rect("maskrectarea", &R::MaskRectArea)
            .Bool("leftstretch", &R::LeftStretch)
            .Bool("rightstretch", &R::RightStretch)
            .Bool("topstretch", &R::TopStretch)
            .Bool("bottomstretch", &R::BottomStretch)
            .Bool("stretcheffect", &R::StretchEffect)
            .Stretch("stretchtype", &R::StretchType)
            .Bool("mdibgstretcheffect", &R::MDIBGStretchEffect)
            .Stretch("mdibgstretchtype", &R::MDIBGStretchType)
            .Rect("buttonsrect", &R::ButtonsRect)
            .Rect("captionrect", &R::CaptionRect)
            .Int("buttonsoffset", &R::ButtonsOffset, 0)
            .Bool("buttonsinleft", &R::CapButtonsInLeft)
            .Point("hittestlefttoppoint", &R::HitTestLTPoint)
            .Point("hittestrighttoppoint", &R::HitTestRTPoint)
            .Point("hittestleftbottompoint", &R::HitTestLBPoint)
            .Point("hittestrightbottompoint", &R::HitTestRBPoint)
            .Point("rollupleftpoint", &R::RollUpLeftPoint)
            .Point("rolluprightpoint", &R::RollUpRightPoint)
            .Rect("mainmenurect", &R::MainMenuRect)
            .Rect("iconrect", &R::IconRect)
            .Bool("mainmenupopupup", &R::MainMenuPopupUp)
            .Size("borderwidth", &R::BorderW, 0)
            .Index("cursorindex", &R::CursorIndex, -1)
            .Bool("autorenderinginactiveimage", &R::AutoRenderingInActiveImage)
            .InActiveEffect("inactiveeffect", &R::InActiveEffect)
            .Size("formminwidth", &R::FormMinWidth, 0)
            .Size("formminheight", &R::FormMinHeight, 0)
            .Rect("sizegriparea", &R::SizeGripArea)
            .Str("statusbarname", &R::StatusBarName)
            .Bool("mditabstransparent", &R::MDITabsTransparent)
            .Bool("mainmenubartransparent", &R::MainMenuBarTransparent)
            .AfterRead([](R& s) {
                // Neither clamp touches what a later key reads, so both run
                // here in the order the reader reaches them.
                if (!s.FMaskName.empty()) {
                    // The mask area must enclose the client rectangle. An area without width or
                    // height becomes that rectangle; otherwise each side moves outwards where
                    // needed: 10,10,50,50 with a client rectangle of 5,20,60,40 becomes
                    // 5,10,60,50.
                    if (RectWidth(s.MaskRectArea) <= 0 || RectHeight(s.MaskRectArea) <= 0) {
                        s.MaskRectArea = s.ClRect;
                    } else {
                        s.MaskRectArea.Left = std::min(s.MaskRectArea.Left, s.ClRect.Left);
                        s.MaskRectArea.Top = std::min(s.MaskRectArea.Top, s.ClRect.Top);
                        s.MaskRectArea.Right = std::max(s.MaskRectArea.Right, s.ClRect.Right);
                        s.MaskRectArea.Bottom = std::max(s.MaskRectArea.Bottom, s.ClRect.Bottom);
                    }
                    // A hit-test point left at null takes the frame's corner point.
                    if (IsNullPoint(s.HitTestLTPoint)) s.HitTestLTPoint = s.LTPoint;
                    if (IsNullPoint(s.HitTestRTPoint)) s.HitTestRTPoint = s.RTPoint;
                    if (IsNullPoint(s.HitTestLBPoint)) s.HitTestLBPoint = s.LBPoint;
                    if (IsNullPoint(s.HitTestRBPoint)) s.HitTestRBPoint = s.RBPoint;
                }
                // Runs if the right-bottom point differs from the left-top one on both axes, so
                // unset points, all at 0, stay as they are. The corner pieces are made to reach
                // the client rectangle: with its left at 8, a left-top X of 5 becomes 8; with its
                // right at 110, a right-top X of 120 becomes 110.
                if (s.RBPoint.X != s.LTPoint.X && s.RBPoint.Y != s.LTPoint.Y) {
                    const TRect& c = s.ClRect;
                    s.LTPoint.X = std::max(s.LTPoint.X, c.Left);
                    s.LTPoint.Y = std::max(s.LTPoint.Y, c.Top);
                    s.RTPoint.X = std::min(s.RTPoint.X, c.Right);
                    s.RTPoint.Y = std::max(s.RTPoint.Y, c.Top);
                    s.LBPoint.X = std::max(s.LBPoint.X, c.Left);
                    s.LBPoint.Y = std::min(s.LBPoint.Y, c.Bottom);
                    s.RBPoint.X = std::min(s.RBPoint.X, c.Right);
                    s.RBPoint.Y = std::min(s.RBPoint.Y, c.Bottom);
                }
            });
    return f;
}

void TkxSkinData::ReadFormInfo(TCustomIniFile& F) { FormInfoFields().Read(*this, F, "FORMINFO"); }

// An entry reads name:rectangle;five flags, such as panel:0,0,50,20;1,1,0,0,1. A missing part
// leaves its default, so an entry without a colon still adds an area, with an empty name and
// rectangle.
void TkxSkinData::ReadAreas(TCustomIniFile& F) {
    TStringList entries;
    SkinIni::ReadStrings1(F, "SKINAREAS", "", entries);
    for (Integer i = 0; i < entries.Count(); ++i) {
        String e = entries[i];
        String name;
        TRect rect{};
        bool flags[5] = {false, false, false, false, false};
        // The last colon ends the name, so the name itself may hold colons. A semicolon before
        // that colon belongs to the name: in "a;b:1,2,3,4" it stands at 1 and the colon at 3, so
        // no flags are read.
        auto colon = e.rfind(':');
        auto semi = e.rfind(';');
        if (colon != String::npos && semi != String::npos && semi < colon) semi = String::npos;
        if (colon != String::npos) {
            name = e.substr(0, colon);
            size_t end = semi == String::npos ? e.size() : semi;
            try {
                rect = SkinIni::GetRect(e.substr(colon + 1, end - colon - 1));
            } catch (...) {
                SkinIni::RethrowNamingKey(F, "SKINAREAS", IntToStr(i));
            }
        }
        if (semi != String::npos) {
            String tail = e.substr(semi + 1);
            std::vector<size_t> cp = codePoints(tail);
            // Five flags and four separators make nine characters, and any other length leaves the
            // flags false. Flag k stands at character 2k; characters are counted instead of bytes,
            // so a separator of several bytes still counts as one.
            if (cp.size() == 9)
                for (size_t k = 0; k < 5; ++k) {
                    size_t at = cp[2 * k];
                    size_t next = 2 * k + 1 < cp.size() ? cp[2 * k + 1] : tail.size();
                    flags[k] = tail[at] == '1' && next == at + 1;
                }
        }
        AddSkinArea(name, rect, flags[0], flags[1], flags[2], flags[3], flags[4]);
    }
}

void TkxSkinData::ReadObjects(TCustomIniFile& F) {
    TStringList entries;
    SkinIni::ReadStrings1(F, "SKINOBJECTS", "", entries);
    for (Integer i = 0; i < entries.Count(); ++i) {
        String name, word;
        getObjectTypeName(entries[i], name, word);
        // A word without a record class gives null and the entry is skipped, so positions in
        // ObjectList can differ from the entry numbers in the file.
        auto rec = ObjectRecordClasses().Create(word, name);
        if (!rec) continue;
        TkxDataSkinObject* r = rec.get();
        ObjectList.push_back(std::move(rec));
        r->LoadFromFile(&F);
        r->InitAlphaImages(this);
    }
}

void TkxSkinData::ReadCtrls(TCustomIniFile& F) {
    TStringList entries;
    SkinIni::ReadStrings1(F, "SKINCONTROLS", "", entries);
    for (Integer i = 0; i < entries.Count(); ++i) {
        String name, word;
        getObjectTypeName(entries[i], name, word);
        auto rec = ControlRecordClasses().Create(word, name);
        if (!rec) continue;
        // The raw pointer is taken before the list becomes the owner and stays valid after it,
        // since moving the unique_ptr does not move the record.
        TkxDataSkinControl* r = rec.get();
        CtrlList.push_back(std::move(rec));
        r->LoadFromFile(&F);
    }
}

// The picture names must have been read before this: ReadFormInfo adjusts the mask area and the
// hit-test points when there is a mask name.
void TkxSkinData::readRecords(TCustomIniFile& F) {
    ReadFormInfo(F);
    PopupWindow->LoadFromFile(&F);
    LayerFrame->LoadFromFile(&F);
    LayerFrame->InitAlphaImages(this);
    HintWindow->LoadFromFile(&F);
    FSkinColors->LoadFromFile(&F);
    ReadAreas(F);
    ReadObjects(F);
    ReadCtrls(F);
}

// Without Loaded the skin stays empty and OnLoadData is not called, but both messages still go
// out. The event runs before the forms hear, so a handler can still complete the data they will
// draw from. ChangeSkinDataProcess is true during the first message and false during the second.
void TkxSkinData::finishLoad(bool Loaded) {
    if (Loaded) {
        Empty = false;
        if (OnLoadData) OnLoadData(this);
    }
    SendSkinDataMessage(WM_CHANGESKINDATA);
    ChangeSkinDataProcess = false;
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

// A load that fails half-way leaves no half skin behind: the skin change
// completes with an empty skin before the error leaves, so that no form
// stays suspended, and the error names the file read.
void TkxSkinData::reload(const std::function<bool()>& Load, const String& FileName) {
    // Both flags are set before the first message, so a form asking during it already finds the
    // skin marked empty; the old pictures are cleared after it.
    Empty = true;
    ChangeSkinDataProcess = true;
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    TScopeExit failed([&] {
        ClearAll();
        finishLoad(false);
    });
    ClearAll();
    bool loaded = false;
    try {
        // A false result means that nothing was loaded but no error arose; the change then
        // completes with an empty skin.
        loaded = Load();
    } catch (...) {
        RethrowNamingFile(FileName);
    }
    // Dismissed first: an error thrown in finishLoad, for example by OnLoadData, would otherwise
    // clear the loaded skin and run finishLoad a second time.
    failed.Dismiss();
    finishLoad(loaded);
}

void TkxSkinData::LoadFromFile(const String& FileName) {
    // A file that cannot be opened is an error, unlike one that opens but
    // is not a skin. A skin's folder is a common slip: the error says what to pass.
    if (DirectoryExists(FileName))
        throw EFOpenError("Cannot open file \"" + FileName + "\". Is a directory: pass its skin's INI file (such as \"" +
                          IncludeTrailingPathDelimiter(FileName) + "skin.ini\")");
    { TFileStream probe(FileName, fmOpenRead | fmShareDenyWrite); }
    // The in-memory reader never writes back unless changed, and reading changes nothing.
    auto ini = std::make_unique<TMemIniFile>(FileName);
    // Returns before reload, so a file that is not a skin leaves the present skin in place and
    // sends no message.
    if (!IsSkinIniFile(*ini)) return;
    reload([&] {
        String folder = ExtractFilePath(FileName);
        readVersion(*ini);
        readPictureNames(*ini);
        LoadSkinPicture(*FPicture, folder, *ini, "picture");
        LoadSkinPicture(*FInActivePicture, folder, *ini, "inactivepicture");
        LoadSkinPicture(*FMask, folder, *ini, "mask");
        LoadSkinPicture(*FRollUpPicture, folder, *ini, "rolluppicture");
        LoadSkinPicture(*FRollUpMask, folder, *ini, "rollupmask");
        TStringList names;
        SkinIni::ReadStrings1(*ini, "PICTURES", "activepictures", names);
        // An active picture is looked up under its number as the key; name and bitmap are added
        // together, which keeps the two lists parallel.
        for (Integer i = 0; i < names.Count(); ++i) {
            auto b = std::make_unique<TBitmap>();
            LoadSkinPicture(*b, folder, *ini, IntToStr(i));
            FActivePicturesNames->Add(names[i]);
            FActivePictures.push_back(std::move(b));
        }
        // Cursors come from files in the skin's folder, so this loader reads them and the stream
        // loader does not.
        readCursors(*ini, folder);
        readRecords(*ini);
        ini.reset();
        return true;
    }, FileName);
}

namespace {

// The main pictures of a decompressed skin of this version, in the order
// they stand: the form picture, the inactive one (2 and 3), the mask and the
// roll-up picture and mask (1 and 2).
std::vector<TBitmap*> layoutPictures(Integer Version, TBitmap* Picture, TBitmap* InActive, TBitmap* Mask,
                                     TBitmap* RollUp, TBitmap* RollUpMask) {
    // Version 1 gives 4 pictures, version 2 gives 5, version 3 gives 3, and 0 or less gives 2. The
    // pointers are stored without being used, so ReadCompressedSkinFrame can pass nulls to get the
    // count.
    std::vector<TBitmap*> order{Picture};
    if (Version == 2 || Version == 3) order.push_back(InActive);
    order.push_back(Mask);
    if (Version == 1 || Version == 2) {
        order.push_back(RollUp);
        order.push_back(RollUpMask);
    }
    return order;
}

// An empty flag, then for 0 a BMP file image.
bool readFlag(TStream& Stream) {
    Byte flag = 1;
    Stream.ReadBuffer(&flag, 1);
    return flag == 0;
}

} // namespace

// Finds the width of the form picture and the client rectangle without building a bitmap. The
// parts stand one after another, so each picture is read past to reach the INI text at the end. An
// empty store or a version from 4 up answers false with the results untouched; an empty form
// picture leaves the width 0, which also answers false.
bool ReadCompressedSkinFrame(std::span<const Byte> Skn, Integer& PictureWidth, TRect& ClientRect) {
    TBytesStream bytes(TBytes(Skn.begin(), Skn.end()));
    TkxCompressedStoredSkin stored(nullptr);
    stored.LoadFromCompressStream(bytes);
    if (stored.GetEmpty()) return false;
    TInflatedStream layout(*stored.FCompressedStream);
    const Integer version = ReadInt32LE(layout);
    if (version >= 4) return false;
    std::vector<Byte> scratch;
    Integer width = 0;
    const size_t slots = layoutPictures(version, nullptr, nullptr, nullptr, nullptr, nullptr).size();
    for (size_t i = 0; i < slots; ++i) {
        if (!readFlag(layout)) continue;
        const std::span<const Byte> file = ReadBmpSpan(layout, scratch);
        // The picture's width stands in its info header, whichever kind.
        if (i == 0) width = BmpFileSize(file.data(), file.size()).cx;
    }
    const Integer count = ReadInt32LE(layout);
    for (Integer i = 0; i < count; ++i) ReadBmpSpan(layout, scratch);
    TMemIniFile ini("");
    ini.LoadFromStream(layout);
    PictureWidth = width;
    ClientRect = SkinIni::ReadRect(ini, "FORMINFO", "clientrect");
    return width > 0;
}

// The stream holds the version, the main pictures with their flags, the count and the additional
// pictures, then the INI text, and must be able to go back to its start.
void TkxSkinData::LoadFromDecompressedStream(TStream& Stream) {
    reload([&] {
        Stream.SetPosition(0);
        const Integer version = ReadInt32LE(Stream);
        // Tested inside reload, so unlike a wrong file in LoadFromFile, a version of 4 or more has
        // already cleared the present skin and leaves it empty.
        if (version >= 4) return false;
        for (TBitmap* b : layoutPictures(version, FPicture.get(), FInActivePicture.get(), FMask.get(),
                                         FRollUpPicture.get(), FRollUpMask.get())) {
            if (readFlag(Stream))
                b->LoadFromStream(Stream);
            else
                b->Assign(nullptr);
        }
        const Integer count = ReadInt32LE(Stream);
        for (Integer i = 0; i < count; ++i) {
            auto b = std::make_unique<TBitmap>();
            try {
                b->LoadFromStream(Stream);
            } catch (Exception& e) {
                // A count beyond the pictures present reads past the last one.
                e.SetMessage("additional picture " + IntToStr(i) + " of the " + IntToStr(count) + " counted: " +
                             e.Message());
                throw;
            }
            FActivePictures.push_back(std::move(b));
        }
        TMemIniFile ini("");
        ini.LoadFromStream(Stream);
        readVersion(ini);
        readPictureNames(ini);
        // With 3 names for 2 pictures the last name goes; with 1 name an empty one is added, and
        // StoreToDisk leaves out pictures without a name.
        SkinIni::ReadStrings1(ini, "PICTURES", "activepictures", *FActivePicturesNames);
        // Names and pictures stay parallel whatever the text says.
        while (FActivePicturesNames->Count() > ActivePictureCount())
            FActivePicturesNames->Delete(FActivePicturesNames->Count() - 1);
        while (FActivePicturesNames->Count() < ActivePictureCount()) FActivePicturesNames->Add("");
        readRecords(ini);
        return true;
    });
}

// ---------------------------------------------------------------------------
// Clearing.

void TkxSkinData::ClearObjects() {
    renewLookSerial();
    AreaList.clear();
    ObjectList.clear();
    CtrlList.clear();
    FActivePictures.clear();
    // The popup, hint and layer records are not freed here but lose their picture indexes, because
    // the list of active pictures has just been emptied. The main pictures stay; ClearAll empties
    // those. No message is sent.
    PopupWindow->WindowPictureIndex = -1;
    HintWindow->WindowPictureIndex = -1;
    LayerFrame->PictureIndex = -1;
    LayerFrame->InActivePictureIndex = -1;
    LayerFrame->InitAlphaImages(this);
    FActivePicturesNames->Clear();
    FCursorsNames->Clear();
    FSkinColors->SetColorsToDefault();
}

void TkxSkinData::ClearAll() {
    ClearObjects();
    // The bitmaps are emptied, not replaced, so pointers to them stay valid. Form geometry and
    // version texts keep their old values until the next read.
    for (auto* b : {FPicture.get(), FInActivePicture.get(), FMask.get(), FRollUpPicture.get(), FRollUpMask.get()})
        b->Assign(nullptr);
    FPictureName.clear();
    FInActivePictureName.clear();
    FMaskName.clear();
    FRollUpPictureName.clear();
    FRollUpMaskName.clear();
    Empty = true;
}

void TkxSkinData::ClearSkin() {
    ClearAll();
    SendSkinDataMessage(WM_BEFORECHANGESKINDATA);
    SendSkinDataMessage(WM_CHANGESKINDATA);
    SendSkinDataMessage(WM_AFTERCHANGESKINDATA);
}

// ---------------------------------------------------------------------------
// Writing.

void TkxSkinData::WriteAreas(TCustomIniFile& F) {
    F.EraseSection("SKINAREAS");
    F.WriteInteger("SKINAREAS", "count", static_cast<Integer>(AreaList.size()));
    for (size_t i = 0; i < AreaList.size(); ++i) {
        const TkxDataSkinArea& a = *AreaList[i];
        // The flags are written as nine characters, such as 1,0,0,1,1, the length ReadAreas
        // insists on.
        auto b = [](bool v) { return v ? "1" : "0"; };
        F.WriteString("SKINAREAS", IntToStr(static_cast<Int64>(i)),
                      a.IDName + ":" + SkinIni::SetRect(a.AreaRect) + ";" + b(a.UseAnchors) + "," + b(a.AnchorLeft) +
                          "," + b(a.AnchorTop) + "," + b(a.AnchorRight) + "," + b(a.AnchorBottom));
    }
}

void TkxSkinData::WriteObjects(TCustomIniFile& F) {
    F.EraseSection("SKINOBJECTS");
    // The count is written even for an empty list, so the section exists and IsSkinIniFile can
    // find it.
    F.WriteInteger("SKINOBJECTS", "count", static_cast<Integer>(ObjectList.size()));
    for (size_t i = 0; i < ObjectList.size(); ++i) {
        TkxDataSkinObject& r = *ObjectList[i];
        // An object's name must not hold a colon, because getObjectTypeName splits at the first
        // one when the entry is read back.
        F.WriteString("SKINOBJECTS", IntToStr(static_cast<Int64>(i)),
                      r.IDName + ":" + ObjectRecordClasses().WordOf(r));
        r.SaveToFile(&F);
    }
}

void TkxSkinData::WriteCtrls(TCustomIniFile& F) {
    F.EraseSection("SKINCONTROLS");
    F.WriteInteger("SKINCONTROLS", "count", static_cast<Integer>(CtrlList.size()));
    for (size_t i = 0; i < CtrlList.size(); ++i) {
        TkxDataSkinControl& r = *CtrlList[i];
        F.WriteString("SKINCONTROLS", IntToStr(static_cast<Int64>(i)),
                      r.IDName + ":" + ControlRecordClasses().WordOf(r));
        r.SaveToFile(&F);
    }
}

// Writes the text part only; the pictures are left to StoreToDisk. The sections filled here are
// erased first, so keys of an earlier skin do not survive in them.
void TkxSkinData::SaveToCustomIniFile(TCustomIniFile* F) {
    F->EraseSection("VERSION");
    F->WriteInteger("VERSION", "ver", 2);
    F->WriteString("VERSION", "skinname", SkinName);
    F->WriteString("VERSION", "skinauthor", SkinAuthor);
    F->WriteString("VERSION", "authoremail", AuthorEmail);
    F->WriteString("VERSION", "authorurl", AuthorURL);
    F->WriteString("VERSION", "skincomments", SkinComments);

    F->EraseSection("PICTURES");
    F->WriteString("PICTURES", "picture", FPictureName);
    F->WriteString("PICTURES", "inactivepicture", FInActivePictureName);
    F->WriteString("PICTURES", "mask", FMaskName);
    F->WriteString("PICTURES", "rolluppicture", FRollUpPictureName);
    F->WriteString("PICTURES", "rollupmask", FRollUpMaskName);
    SkinIni::WriteStrings1(*F, "PICTURES", "activepictures", *FActivePicturesNames);

    F->EraseSection("CURSORS");
    F->WriteInteger("CURSORS", "startcursorindex", StartCursorIndex);
    SkinIni::WriteStrings1(*F, "CURSORS", "cursors", *FCursorsNames);

    F->EraseSection("FORMINFO");
    FormInfoFields().Write(*this, *F, "FORMINFO");
    PopupWindow->SaveToFile(F);
    LayerFrame->SaveToFile(F);
    HintWindow->SaveToFile(F);
    WriteAreas(*F);
    FSkinColors->SaveToFile(F);
    WriteObjects(*F);
    WriteCtrls(*F);
}

void TkxSkinData::SaveToFile(const String& FileName) {
    // Opening the file reads what it holds, so sections not written here survive; the disk is not
    // touched until UpdateFile.
    TMemIniFile ini(FileName);
    SaveToCustomIniFile(&ini);
    ini.UpdateFile();
}

void TkxSkinData::StoreToDisk(const String& AFileName) {
    const String folder = ExtractFilePath(AFileName);
    std::vector<std::pair<TBitmap*, String>> pictures = {
        {FPicture.get(), FPictureName},         {FInActivePicture.get(), FInActivePictureName},
        {FMask.get(), FMaskName},               {FRollUpPicture.get(), FRollUpPictureName},
        {FRollUpMask.get(), FRollUpMaskName}};
    const Integer n = std::min(FActivePicturesNames->Count(), ActivePictureCount());
    for (Integer i = 0; i < n; ++i)
        pictures.emplace_back(FActivePictures[static_cast<size_t>(i)].get(), (*FActivePicturesNames)[i]);
    // A picture without a name is not part of the stored skin, as on a load.
    std::erase_if(pictures, [](const auto& P) { return !P.first || P.first->Empty() || P.second.empty(); });
    // The skin would name a file that is not written: nothing is stored.
    for (const auto& [picture, name] : pictures)
        if (!IsSafeSkinFileName(name))
            throw EFCreateError("Cannot create picture \"" + name + "\" of the skin in \"" + folder +
                                "\". Its name leads out of the skin's folder");
    // Written after all names have passed, so a refused name leaves the disk unchanged. An error
    // in a later picture leaves the INI file and the pictures before it in place.
    SaveToFile(AFileName);
    for (const auto& [picture, name] : pictures) writePicture(*picture, folder + name);
}

// ---------------------------------------------------------------------------
// Lookups and edits.

namespace {
template <class List>
Integer firstByName(const List& L, const String& Name) {
    // Names need not be unique: the first match wins, and -1 means none. The position holds until
    // the list changes.
    for (size_t i = 0; i < L.size(); ++i)
        if (L[i]->IDName == Name) return static_cast<Integer>(i);
    return -1;
}
} // namespace

Integer TkxSkinData::GetControlIndex(const String& AIDName) const { return firstByName(CtrlList, AIDName); }
Integer TkxSkinData::GetIndex(const String& AIDName) const { return firstByName(ObjectList, AIDName); }
Integer TkxSkinData::GetAreaIndex(const String& AIDName) const { return firstByName(AreaList, AIDName); }

void TkxSkinData::GlobalChangeFont(const String& ANewFontName, Integer AFontHeightCorrection) {
    HintWindow->FontName = ANewFontName;
    // The correction is added to the stored height, so 14 with -2 becomes 12. The records get the
    // same two values through their classes. No message is sent, so open forms hear nothing of it
    // from here.
    HintWindow->FontHeight += AFontHeightCorrection;
    for (auto& r : ObjectList) ObjectRecordClasses().ChangeFont(*r, ANewFontName, AFontHeightCorrection);
    for (auto& r : CtrlList) ControlRecordClasses().ChangeFont(*r, ANewFontName, AFontHeightCorrection);
}

void TkxSkinData::AddBitMap(const String& FileName) {
    // The name is kept without its folder. Loading comes before the lists change, so a file that
    // fails leaves both as they were; the new picture takes the last index.
    String name = ExtractFileName(FileName);
    auto b = std::make_unique<TBitmap>();
    if (IsJpegFile(name))
        LoadFromJpegFile(b.get(), FileName);
    else
        b->LoadFromFile(FileName);
    FActivePicturesNames->Add(name);
    FActivePictures.push_back(std::move(b));
    renewLookSerial();
}

void TkxSkinData::DeleteBitMap(Integer Index) {
    // Checked against both lists, since both lose an entry. Later pictures move down, so deleting
    // 1 turns picture 2 into 1; indexes held by records are not adjusted here.
    if (Index < 0 || Index >= ActivePictureCount() || Index >= FActivePicturesNames->Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    FActivePicturesNames->Delete(Index);
    FActivePictures.erase(FActivePictures.begin() + Index);
    renewLookSerial();
}

void TkxSkinData::AddSkinArea(const String& AName, const TRect& ARect, bool AUseAnchors, bool AAnchorLeft,
                              bool AAnchorTop, bool AAnchorRight, bool AAnchorBottom) {
    AreaList.push_back(std::make_unique<TkxDataSkinArea>(AName, ARect, AUseAnchors, AAnchorLeft, AAnchorTop,
                                                         AAnchorRight, AAnchorBottom));
}

// ---------------------------------------------------------------------------
// Properties and links.

void TkxSkinData::setLayeredBordersLike(bool& Field, bool Value, UINT Msg) {
    if (Field == Value) return;
    Field = Value;
    // While designing or loading, the value is stored without a message; setting the same value
    // again sends nothing either.
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    SendSkinDataMessage(Msg);
}

void TkxSkinData::SetShowLayeredBorders(bool Value) {
    setLayeredBordersLike(FShowLayeredBorders, Value, WM_CHANGELAYEREDBORDERS);
}
void TkxSkinData::SetSkinnableForm(bool Value) { setLayeredBordersLike(FSkinnableForm, Value, WM_CHANGEFORMSKINNABLE); }
void TkxSkinData::SetAeroBlurEnabled(bool Value) { setLayeredBordersLike(FAeroBlurEnabled, Value, WM_CHANGEAEROBLUR); }

void TkxSkinData::SetResourceStrData(TkxResourceStrData* Value) {
    // Unlike the settings above, this sends its message even for an unchanged value and while
    // loading; only designing holds it back.
    ReplaceLink(FResourceStrData, Value);
    if (!ComponentState().Contains(csDesigning)) SendSkinDataMessage(WM_CHANGERESSTRDATA);
}

void TkxSkinData::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The linked component is going away, and ApplyCharSet would otherwise read its character set
    // through a dangling pointer.
    if (AComponent == FResourceStrData) FResourceStrData = nullptr;
}

} // namespace kx
