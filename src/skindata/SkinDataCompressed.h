// Compressed skins kept in memory and in form files: TkxCompressedStoredSkin
// (one zlib stream, the form-file property "CompressedData") and
// TkxCompressedSkinList with its TkxSkinListItem entries (property "Skin").
//
// A compressed skin file, and the "Skin" property, hold a 32-bit header
// version (2), the 32-bit length N of the zlib stream and the N bytes.
// Decompressed, the stream holds the version, the main pictures (each an
// empty flag and, for 0, a BMP file image), the count and BMP images of the
// additional pictures, and the INI text to the end.
#pragma once

#include <memory>
#include <span>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

namespace kx {

class TkxSkinData;
class TkxCompressedSkinList;

// The width of a compressed skin's form picture and the client rectangle of
// its form, from the .skn bytes without loading the skin: its pictures are
// skipped, not decoded, and no record but the form's is read. False for
// an empty skin or one without a form picture; damage raises as a load does.
bool ReadCompressedSkinFrame(std::span<const Byte> Skn, Integer& PictureWidth, TRect& ClientRect);

class TkxCompressedStoredSkin : public TComponent {
public:
    explicit TkxCompressedStoredSkin(TComponent* AOwner);
    ~TkxCompressedStoredSkin() override;

    // Replaces the stored skin by the skin ASkinData holds (empty for nil);
    // a failure leaves it as it was.
    void LoadFromSkinData(TkxSkinData* ASkinData);
    // Replaces the stored skin by an INI skin with its pictures; a file that
    // is not a skin leaves it as it was. A failure raises, naming the file,
    // and leaves it too.
    void LoadFromIniFile(const String& AFileName);
    // A header version outside 1 to 3 (not a compressed skin), a header cut
    // short, a length below 0 or one beyond the data that follows raises
    // EReadError and leaves the stored skin as it was, as does any other
    // failure; the file's reader names the file. A length of 0 is an empty
    // stored skin.
    void LoadFromCompressFile(const String& AFileName);
    void LoadFromCompressStream(TStream& Stream);
    // Nothing (no file) when empty.
    void SaveToCompressFile(const String& AFileName);
    // At Stream's position; an empty skin gives length 0.
    void SaveToCompressStream(TStream& Stream);
    // Decompresses into S from S's current position (nothing when empty).
    void DeCompressToStream(TMemoryStream& S);
    bool GetEmpty() const { return FCompressedStream->Size() == 0; }

    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value);
    const String& CompressedFileName() const { return FCompressedFileName; }
    void SetCompressedFileName(const String& Value);
    const String& Description() const { return FDescription; }
    void SetDescription(const String& Value) { FDescription = Value; }

    // The bare zlib stream.
    std::unique_ptr<TMemoryStream> FCompressedStream;

protected:
    void DefineProperties(TFiler& Filer) override;

private:
    void buildFromIniFile(const String& AFileName);

    String FFileName;
    String FCompressedFileName;
    String FDescription;
};

class TkxSkinListItem : public TCollectionItem {
public:
    explicit TkxSkinListItem(TCollection* Collection);
    ~TkxSkinListItem() override;
    void Assign(TPersistent* Source) override;

    const String& Name() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    const String& Description() const { return FDescription; }
    void SetDescription(const String& Value) { FDescription = Value; }
    const String& FileName() const { return FFileName; }
    void SetFileName(const String& Value);
    const String& CompressedFileName() const { return FCompressedFileName; }
    void SetCompressedFileName(const String& Value);
    TkxCompressedStoredSkin* Skin() const { return FSkin.get(); }

    std::unique_ptr<TkxCompressedStoredSkin> FSkin;

protected:
    String GetDisplayName() const override { return FName; }
    void DefineProperties(TFiler& Filer) override;

private:
    // True when the owning list is being designed and not loaded.
    bool designing() const;

    String FName;
    String FDescription;
    String FFileName;
    String FCompressedFileName;
};

class TkxSkinListItems : public TCollectionOf<TkxSkinListItem> {
public:
    explicit TkxSkinListItems(TkxCompressedSkinList* ASkinList);
    TkxSkinListItem* GetItem(Integer Index) const { return Items(Index); }
    void SetItem(Integer Index, TkxSkinListItem* Value) { SetItems(Index, Value); }

    TkxCompressedSkinList* FSkinList;
};

// Drops the skin data's links to a stored skin or a skin list when that
// component is freed (a member of the skin data, subscribed for it).
class TkxCompressedSkinLinks : public TComponent {
public:
    explicit TkxCompressedSkinLinks(TkxSkinData* ASkinData) : TComponent(nullptr), FSkinData(ASkinData) {}
    void Watch(TComponent* Old, TComponent* New);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TkxSkinData* FSkinData;
};

class TkxCompressedSkinList : public TComponent {
public:
    explicit TkxCompressedSkinList(TComponent* AOwner);
    ~TkxCompressedSkinList() override;

    TkxSkinListItems* Skins() const { return FSkins.get(); }
    // Copies the given collection.
    void SetSkins(TkxSkinListItems* Value);

    std::unique_ptr<TkxSkinListItems> FSkins;
};

} // namespace kx
