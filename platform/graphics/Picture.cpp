/*
 * Creates graphics by file extension or class name from two tables, and implements the picture
 * that owns one such graphic or none. Loading a file picks the class from the extension; reading a
 * stored property picks it from a class name written before the data. The paths that replace the
 * graphic all end in setOwned, which attaches the change handler and reports the change.
 */
#include <map>

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Icons.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace kx {

namespace {

struct FileFormat {
    String Description;
    TGraphicFactory Factory;
};

// Makes the table key: ".JPG" and "jpg" both become "jpg". One leading dot is removed and only
// ASCII letters are folded.
String lowerExt(const String& ext) {
    String e = ext;
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    for (char& c : e)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return e;
}

// The table is built on the first call, so registration also works from static initializers in
// other source files, whatever their order.
std::map<String, FileFormat>& formats() {
    static std::map<String, FileFormat> table = [] {
        std::map<String, FileFormat> t;
        t["bmp"] = {"Bitmaps", [] { return static_cast<TGraphic*>(new TBitmap); }};
        t["png"] = {"Portable Network Graphics", [] { return static_cast<TGraphic*>(new TPngImage); }};
        for (const char* e : {"jpg", "jpeg", "jpe", "jfif"})
            t[e] = {"JPEG Image File", [] { return static_cast<TGraphic*>(new TJPEGImage); }};
        t["ico"] = {"Icons", [] { return static_cast<TGraphic*>(new TIcon); }};
        return t;
    }();
    return table;
}

std::map<String, TGraphicFactory>& classes() {
    static std::map<String, TGraphicFactory> table = [] {
        std::map<String, TGraphicFactory> t;
        // Keys must have the form upperName produces, or lookups would miss them.
        t["TBITMAP"] = [] { return static_cast<TGraphic*>(new TBitmap); };
        t["TPNGIMAGE"] = [] { return static_cast<TGraphic*>(new TPngImage); };
        t["TJPEGIMAGE"] = [] { return static_cast<TGraphic*>(new TJPEGImage); };
        t["TICON"] = [] { return static_cast<TGraphic*>(new TIcon); };
        return t;
    }();
    return table;
}

String upperName(const String& s) {
    String u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

} // namespace

void RegisterGraphicClass(const String& ClassName, TGraphicFactory Factory) {
    // Registering a known name again replaces its factory, built-in ones included.
    classes()[upperName(ClassName)] = std::move(Factory);
}

TGraphic* CreateGraphicOfClass(const String& ClassName) {
    auto it = classes().find(upperName(ClassName));
    // The factory makes a new object, which the caller then owns; an unknown name gives null.
    return it == classes().end() ? nullptr : it->second();
}

void RegisterFileFormat(const String& Extension, const String& Description, TGraphicFactory Factory) {
    formats()[lowerExt(Extension)] = {Description, std::move(Factory)};
}

TGraphic* CreateGraphicForExtension(const String& Extension) {
    auto it = formats().find(lowerExt(Extension));
    return it == formats().end() ? nullptr : it->second.Factory();
}

TPicture::~TPicture() = default;

void TPicture::changed() {
    if (OnChange) OnChange(this);
}

void TPicture::setOwned(std::unique_ptr<TGraphic> g) {
    // Destroys the previous graphic, so pointers to it obtained earlier become invalid.
    graphic_ = std::move(g);
    if (graphic_) graphic_->OnChange = [this](TObject*) { changed(); };
    changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
    if (!Value) {
        setOwned(nullptr);
        return;
    }
    if (Value == graphic_.get()) return;
    // The caller keeps Value and the picture owns a copy. The copy is filled before it is
    // installed, so an exception in Assign leaves the old graphic in place.
    std::unique_ptr<TGraphic> copy(Value->NewInstance());
    if (!copy) throw EInvalidGraphicOperation("Cannot copy a " + Value->ClassName());
    copy->Assign(Value);
    setOwned(std::move(copy));
}

TBitmap* TPicture::Bitmap() {
    // A graphic of another class is discarded and replaced by a new bitmap, not converted, so even
    // this getter can change the picture and fire OnChange.
    if (!dynamic_cast<TBitmap*>(graphic_.get())) setOwned(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::SetBitmap(TBitmap* Value) { SetGraphic(Value); }

Integer TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
Integer TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const String& FileName) {
    String ext = ExtractFileExt(FileName);
    std::unique_ptr<TGraphic> g(CreateGraphicForExtension(ext));
    if (!g) throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    // Loads into the new object first; if that throws, the current graphic survives.
    g->LoadFromFile(FileName);
    setOwned(std::move(g));
}

void TPicture::SaveToFile(const String& FileName) {
    if (graphic_) graphic_->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        SetGraphic(p->Graphic());
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::DefineProperties(TFiler& Filer) {
    auto read = [this](TStream& s) {
        // The layout is one length byte, the class name, then the graphic's own data. A
        // seven-letter name gives the byte 7, seven letters and the data.
        Byte length = 0;
        s.ReadBuffer(&length, 1);
        String name(length, '\0');
        if (length) s.ReadBuffer(name.data(), length);
        // A zero length stands for no graphic, and nothing more is read.
        if (name.empty()) {
            setOwned(nullptr);
            return;
        }
        std::unique_ptr<TGraphic> g(CreateGraphicOfClass(name));
        if (!g) throw EInvalidGraphic("Unknown picture class " + name);
        g->ReadData(s);
        setOwned(std::move(g));
    };
    auto write = [this](TStream& s) {
        String name = graphic_ ? graphic_->ClassName() : String();
        // The length has to fit one byte; 300 would wrap to 44 and no longer match the letters
        // written.
        if (name.size() > 255) name.resize(255);
        Byte length = static_cast<Byte>(name.size());
        s.WriteBuffer(&length, 1);
        if (length) s.WriteBuffer(name.data(), length);
        if (graphic_) graphic_->WriteData(s);
    };
    // The last argument is true only when there is a graphic and it is not empty.
    Filer.DefineBinaryProperty("Data", read, write, graphic_ && !graphic_->Empty());
}

void TPicture::AssignTo(TPersistent* Dest) {
    if (graphic_ && dynamic_cast<TGraphic*>(Dest)) Dest->Assign(graphic_.get());
    else TPersistent::AssignTo(Dest);
}

} // namespace kx
