// Form files: the class library's binary component format ("TPF0") with its
// value types, the writer and reader of component trees, binary and custom
// properties, and links resolved once everything is read.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Streams.h"

namespace kx {

struct TPropInfo;

enum TValueType : Byte {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21
};

enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

// Nesting deeper than this (objects, lists, collections, property paths)
// is taken for a damaged stream.
constexpr int MaxFilerDepth = 64;

using TReaderProc = std::function<void(TReader& Reader)>;
using TWriterProc = std::function<void(TWriter& Writer)>;
using TStreamProc = std::function<void(TStream& Stream)>;

class TFiler : public TObject {
public:
    explicit TFiler(TStream& Stream) : stream_(&Stream) {}
    TStream* Stream() const { return stream_; }
    TComponent* Root() const { return root_; }
    void SetRoot(TComponent* Value) { root_ = Value; }
    // The root whose components links are named against.
    TComponent* LookupRoot() const { return lookupRoot_; }
    // While writing a descendant: the ancestor of the object being written,
    // which DefineProperties compares against to decide HasData.
    TPersistent* Ancestor() const { return dynamic_cast<TPersistent*>(ancestor_); }
    // The same for objects that are not persistent (string lists).
    TObject* AncestorObject() const { return ancestor_; }
    void SetAncestor(TObject* Value) { ancestor_ = Value; }
    bool IgnoreChildren = false;

    // A property streamed by the object's own code. The reader calls
    // ReadData when the stream holds Name; the writer calls WriteData when
    // HasData.
    virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                                bool HasData) = 0;
    // A property stored as a block of bytes (vaBinary): ReadData gets a
    // stream over exactly the block, WriteData writes the block.
    virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                      bool HasData) = 0;

protected:
    // Asks Instance for the properties it streams itself: DefineProperties
    // of a persistent object, "Strings" of a string list.
    void DefineObjectProperties(TObject* Instance);

    TStream* stream_;
    TComponent* root_ = nullptr;
    TComponent* lookupRoot_ = nullptr;
    TObject* ancestor_ = nullptr;
};

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& Stream) : TFiler(Stream) {}

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Signature, then Root with the components it streams as children.
    void WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }
    // Only what differs from AAncestor (an instance of Root's ancestor form).
    void WriteDescendent(TComponent* Root, TComponent* AAncestor);
    void WriteComponent(TComponent* Component);
    // The body of a component: header, properties, children (WriteState).
    void WriteData(TComponent* Instance);
    void WriteProperties(TObject* Instance);
    void WriteCollection(TCollection* Value);

    void WriteSignature();
    void WritePrefix(TFilerFlags Flags, Integer ChildPos);
    void WriteValue(TValueType Value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    // The smallest of vaInt8 / vaInt16 / vaInt32 / vaInt64 that holds Value.
    void WriteInteger(Int64 Value);
    void WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }
    // vaString / vaLString for ASCII, vaUTF8String otherwise.
    void WriteString(const String& Value);
    void WriteUTF8Str(const String& Value);
    void WriteWideString(const String& Value);
    void WriteIdent(const String& Ident);
    // vaExtended: 80-bit extended precision.
    void WriteFloat(Extended Value);
    void WriteSingle(Single Value);
    void WriteDouble(Double Value);
    void WriteCurrency(double Value);
    void WriteDate(double Value);
    // A character as a string of one code point.
    void WriteChar(uint32_t CodePoint);
    // vaBinary with a 32-bit length.
    void WriteBinary(const void* Data, Integer Count);
    // A short string: a length byte and at most 255 bytes, no value type.
    void WriteStr(const String& Value);

private:
    void writeBytes(const void* Data, size_t Count);
    void writePropName(const String& Name);
    void writeProperty(TObject* Instance, const TPropInfo* Prop);
    String componentValue(TComponent* Component) const;

    String propPath_;
    int depth_ = 0;
    TComponent* rootAncestor_ = nullptr;
    std::vector<TComponent*> ancestorList_;
};

class TReader : public TFiler {
public:
    explicit TReader(TStream& Stream);
    ~TReader() override;

    void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                        bool HasData) override;
    void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                              bool HasData) override;

    // Reads a whole form: signature, root and children, then resolves the
    // links and calls Loaded on every component read, in the order read.
    // With Root null the root is created from the class registry. The root
    // joins the list of global roots that "Form2.Button1" links search.
    TComponent* ReadRootComponent(TComponent* Root);
    // One component block; Component null creates it (or takes the owner's
    // component of that name and class) with Owner() as owner.
    TComponent* ReadComponent(TComponent* Component);
    // The body of a component: properties, then children (ReadState).
    void ReadData(TComponent* Instance);
    void ReadProperty(TObject* Instance);
    void ReadCollection(TCollection* Collection);

    void ReadSignature();
    void ReadPrefix(TFilerFlags& Flags, Integer& ChildPos);
    TValueType ReadValue();
    // The next byte without consuming it, unchecked (ReadValue checks).
    TValueType NextValue();
    bool EndOfList() { return NextValue() == vaNull; }
    void ReadListBegin();
    void ReadListEnd();
    Integer ReadInteger();
    Int64 ReadInt64();
    bool ReadBoolean();
    String ReadString();
    String ReadIdent();
    Extended ReadFloat();
    Single ReadSingle();
    Double ReadDouble();
    double ReadCurrency();
    double ReadDate();
    uint32_t ReadChar();
    String ReadStr();
    void SkipValue();
    // Raw bytes; raises EReadError when fewer than Count are left.
    void Read(void* Buffer, Integer Count) { readBytes(Buffer, Count < 0 ? 0 : static_cast<size_t>(Count)); }

    TComponent* Owner() const { return owner_; }
    void SetOwner(TComponent* Value) { owner_ = Value; }
    TComponent* Parent() const { return parent_; }
    void SetParent(TComponent* Value) { parent_ = Value; }

    struct Fixup {
        TObject* Instance;
        const TPropInfo* Prop;
        TComponent* Root;
        String Name;
    };

private:
    friend void RemoveFixupReferences(TObject* Object);
    void readBytes(void* Data, size_t Count);
    Int64 remaining();
    Int64 readIntValue(TValueType Type);
    String readStringValue(TValueType Type);
    double readFloatValue(TValueType Type);
    void readPropValue(TObject* Instance, const TPropInfo* Prop);
    Int64 readSet(const TPropInfo* Prop);
    void enter();
    void leave() { --depth_; }
    void resolveFixups();
    [[noreturn]] void propertyError(TObject* Instance, const String& Name, const String& Message);

    TComponent* owner_ = nullptr;
    TComponent* parent_ = nullptr;
    String propName_;
    bool propHandled_ = false;
    int depth_ = 0;
    std::vector<TComponent*> loaded_;
    std::vector<Fixup> fixups_;
};

// Whole forms on a stream, as TStream.WriteComponent / ReadComponent.
void WriteComponent(TStream& Stream, TComponent* Instance);
TComponent* ReadComponent(TStream& Stream, TComponent* Instance = nullptr);

// The name a link to Component is written under, seen from LookupRoot:
// "Button1" (owned by the root), "Owner" (the root itself),
// "Form2.Button1" (owned by another root), "" when it has no usable name.
String ComponentReferenceName(TComponent* Component, TComponent* LookupRoot);
// Resolves such a name from Root; other roots come from the global list.
TComponent* FindNamedComponent(TComponent* Root, const String& Name);

// The roots that links into other forms are looked up in: every root read
// by ReadRootComponent, and what the application adds (its forms).
void AddGlobalRoot(TComponent* Root);
void RemoveGlobalRoot(TComponent* Root);
TComponent* FindGlobalComponent(const String& Name);
// Retries links into roots that were not loaded when their form was read.
void GlobalFixupReferences();
// Drops pending links held by or pointing from Object (called when it dies).
void RemoveFixupReferences(TObject* Object);
// Number of links still waiting for their target root.
Integer PendingFixupCount();

// 80-bit extended precision, little endian as in the stream.
void DoubleToExtended80(double Value, Byte Out[10]);
double Extended80ToDouble(const Byte In[10]);

} // namespace kx
