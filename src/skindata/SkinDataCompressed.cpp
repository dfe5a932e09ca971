/*
 * Packs a skin into one zlib stream held in memory and moves that stream to and from files, other
 * streams and form data. A skin comes from loaded skin data or from an INI file with its pictures;
 * both write the same uncompressed layout, which is then compressed. A skin file carries the
 * packed bytes behind an 8-byte header. The load methods build a new stream first and replace
 * FCompressedStream last, so a load that raises leaves the former skin, and a pointer taken from
 * the old stream is dead after a load.
 */
#include "skindata/SkinDataCompressed.h"

#include <limits>

#include "platform/classes/Filer.h"
#include "platform/classes/Properties.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "system/KXUtilsSystem.h"
#include "skindata/SkinData.h"
#include "skindata/SkinFiles.h"
#include "skindata/kxzlibcompress.h"

namespace kx {

KX_PUBLISHED(TkxCompressedStoredSkin,
             Prop("FileName", &TkxCompressedStoredSkin::FileName, &TkxCompressedStoredSkin::SetFileName),
             Prop("CompressedFileName", &TkxCompressedStoredSkin::CompressedFileName,
                  &TkxCompressedStoredSkin::SetCompressedFileName),
             Prop("Description", &TkxCompressedStoredSkin::Description, &TkxCompressedStoredSkin::SetDescription));

KX_REGISTER_CLASSES(TkxCompressedStoredSkin)

namespace {

void WriteImage(TStream& S, TBitmap& B) {
    if (!B.Empty()) {
        B.SaveToStream(S);
        return;
    }
    // The additional pictures carry no empty flag; a 1 x 1 stand-in keeps
    // every later picture at its index.
    TBitmap stand(1, 1);
    stand.SetPixelFormat(pf24bit);
    stand.SaveToStream(S);
}

// The flag is 1 for an empty picture and 0 when a BMP follows, so a reader must test for 0 before
// reading an image.
void WriteFlaggedImage(TStream& S, TBitmap& B) {
    Byte flag = B.Empty() ? 1 : 0;
    S.WriteBuffer(&flag, 1);
    if (!flag) B.SaveToStream(S);
}

// The text has no length before it and runs to the end of the layout, so it must be written last.
// Text that fits the ANSI code page goes out without a mark; other text stays UTF-8 behind a byte
// order mark that tells the two apart.
void WriteIniText(TStream& S, const TStrings& Lines) {
    String text = Lines.Text();
    if (IsAnsiRepresentable(text)) {
        std::string ansi = UTF8ToAnsi(text);
        if (!ansi.empty()) S.WriteBuffer(ansi.data(), static_cast<Integer>(ansi.size()));
        return;
    }
    static const Byte bom[3] = {0xEF, 0xBB, 0xBF};
    S.WriteBuffer(bom, 3);
    S.WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

constexpr Integer kHeaderVersion = 2;
constexpr Integer kMaxHeaderVersion = 3;

// While a form is loading, a file name is just a stored value; only a change made in the designer
// should read the file.
bool designingNotLoading(const TComponent& C) {
    return C.ComponentState().Contains(csDesigning) && !C.ComponentState().Contains(csLoading);
}

} // namespace

TkxCompressedStoredSkin::TkxCompressedStoredSkin(TComponent* AOwner)
    : TComponent(AOwner), FCompressedStream(std::make_unique<TMemoryStream>()) {}

TkxCompressedStoredSkin::~TkxCompressedStoredSkin() = default;

void TkxCompressedStoredSkin::LoadFromSkinData(TkxSkinData* ASkinData) {
    if (!ASkinData) {
        FCompressedStream->Clear();
        return;
    }
    TMemoryStream layout;
    WriteInt32LE(layout, 2);
    WriteFlaggedImage(layout, *ASkinData->FPicture);
    WriteFlaggedImage(layout, *ASkinData->FInActivePicture);
    WriteFlaggedImage(layout, *ASkinData->FMask);
    WriteFlaggedImage(layout, *ASkinData->FRollUpPicture);
    WriteFlaggedImage(layout, *ASkinData->FRollUpMask);
    // The count comes before the pictures because they carry no index; a reader has to take
    // exactly this many before the INI text starts.
    WriteInt32LE(layout, ASkinData->ActivePictureCount());
    for (auto& b : ASkinData->FActivePictures) WriteImage(layout, *b);
    TMemIniFile ini("");
    ASkinData->SaveToCustomIniFile(&ini);
    TStringList lines;
    ini.GetStrings(lines);
    WriteIniText(layout, lines);
    auto packed = std::make_unique<TMemoryStream>();
    CompressStream(layout, *packed);
    FCompressedStream = std::move(packed);
}

void TkxCompressedStoredSkin::LoadFromIniFile(const String& AFileName) {
    try {
        buildFromIniFile(AFileName);
    } catch (...) {
        RethrowNamingFile(AFileName);
    }
}

void TkxCompressedStoredSkin::buildFromIniFile(const String& AFileName) {
    TStringList lines;
    lines.LoadFromFile(AFileName);
    TMemIniFile ini("");
    ini.SetStrings(lines);
    if (!IsSkinIniFile(ini)) return;

    String folder = ExtractFilePath(AFileName);
    TMemoryStream layout;
    WriteInt32LE(layout, 2);
    // The key order matches the order of the main pictures in LoadFromSkinData; the layout has no
    // names, so a changed order would swap pictures.
    for (const char* key : {"picture", "inactivepicture", "mask", "rolluppicture", "rollupmask"}) {
        TBitmap b;
        LoadSkinPicture(b, folder, ini, key);
        WriteFlaggedImage(layout, b);
    }
    TStringList names;
    SkinIni::ReadStrings1(ini, "PICTURES", "activepictures", names);
    WriteInt32LE(layout, names.Count());
    for (Integer i = 0; i < names.Count(); ++i) {
        TBitmap b;
        // Pictures are looked up by position, "0", "1" and so on; the names list serves for its
        // count alone.
        LoadSkinPicture(b, folder, ini, IntToStr(i));
        WriteImage(layout, b);
    }
    // The lines go in as read from the file, not as the parsed ini would write them.
    WriteIniText(layout, lines);
    auto packed = std::make_unique<TMemoryStream>();
    CompressStream(layout, *packed);
    FCompressedStream = std::move(packed);
}

void TkxCompressedStoredSkin::LoadFromCompressStream(TStream& Stream) {
    // A header that cannot hold what follows is damage and raises; what
    // was stored stays until a whole skin has been read.
    Stream.SetPosition(0);
    Integer version = 0, length = 0;
    auto tooShort = [&] {
        return EReadError("Compressed skin too short for its 8-byte header (" + IntToStr(Stream.Size()) + " bytes)");
    };
    if (!TryReadInt32LE(Stream, version)) throw tooShort();
    // A text file or random bytes read as a version no writer produced;
    // taking it for an empty skin would hide that the file is no skin.
    if (version < 1 || version > kMaxHeaderVersion)
        throw EReadError("Not a compressed skin: header version " + IntToStr(version) + " (this reader knows 1 to " +
                         IntToStr(kMaxHeaderVersion) + ")");
    if (!TryReadInt32LE(Stream, length)) throw tooShort();
    if (length < 0) throw EReadError("Compressed skin header with a negative length (" + IntToStr(length) + ")");
    const Int64 left = Stream.Size() - Stream.Position();
    // With a 108-byte stream, 100 bytes follow the header: a length of 100 passes and 101 raises.
    // Checked before SetSize, so a wrong length cannot cause a huge allocation.
    if (Int64{length} > left)
        throw EReadError("Compressed skin cut short: its header gives " + IntToStr(length) + " bytes of data, " +
                         IntToStr(left) + " follow");
    auto packed = std::make_unique<TMemoryStream>();
    if (length > 0) {
        packed->SetSize(length);
        Stream.ReadBuffer(packed->Memory(), length);
    }
    packed->SetPosition(0);
    FCompressedStream = std::move(packed);
}

void TkxCompressedStoredSkin::LoadFromCompressFile(const String& AFileName) {
    try {
        TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
        LoadFromCompressStream(f);
    } catch (...) {
        RethrowNamingFile(AFileName);
    }
}

void TkxCompressedStoredSkin::SaveToCompressFile(const String& AFileName) {
    // Tested before the file is opened, since fmCreate would truncate an existing file for a skin
    // with nothing to save.
    if (GetEmpty()) return;
    TFileStream f(AFileName, fmCreate);
    SaveToCompressStream(f);
}

void TkxCompressedStoredSkin::SaveToCompressStream(TStream& Stream) {
    Int64 size = FCompressedStream->Size();
    // The header length is a signed 32-bit number, so 2147483647 bytes is the limit; checking
    // first means nothing is written on failure.
    if (size > std::numeric_limits<Integer>::max()) throw EWriteError("Compressed skin too large");
    WriteInt32LE(Stream, kHeaderVersion);
    WriteInt32LE(Stream, static_cast<Integer>(size));
    if (size > 0) Stream.WriteBuffer(FCompressedStream->Memory(), static_cast<Integer>(size));
}

void TkxCompressedStoredSkin::DeCompressToStream(TMemoryStream& S) {
    if (!GetEmpty()) DeCompressStream(S, *FCompressedStream);
}

void TkxCompressedStoredSkin::SetFileName(const String& Value) {
    if (designingNotLoading(*this)) {
        FFileName = ExtractFileName(Value);
        LoadFromIniFile(Value);
    } else {
        FFileName = Value;
    }
}

void TkxCompressedStoredSkin::SetCompressedFileName(const String& Value) {
    if (designingNotLoading(*this)) {
        FCompressedFileName = ExtractFileName(Value);
        LoadFromCompressFile(Value);
    } else {
        FCompressedFileName = Value;
    }
}

void TkxCompressedStoredSkin::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    // Holds the bare zlib stream without the 8-byte header that skin files use.
    Filer.DefineBinaryProperty(
        "CompressedData", [this](TStream& S) { FCompressedStream->LoadFromStream(S); },
        [this](TStream& S) { FCompressedStream->SaveToStream(S); }, true);
}

} // namespace kx
