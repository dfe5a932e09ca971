/*
 * Writes a tree of components to a compact binary stream and rebuilds it, storing only properties
 * that differ from a default or from an ancestor's values. TWriter sends every component through
 * WriteState and WriteData (prefix, class, name, properties, children), and TReader takes the
 * parts back in that same order. Links between components travel as names: the reader collects
 * them while reading and sets them once the whole tree exists. Links into a root not yet loaded
 * wait in a process-wide list that is tried again whenever another root has been read. That list
 * and the list of live readers hold plain pointers, so a component being destroyed must be taken
 * out of both through RemoveFixupReferences.
 */
#include "platform/classes/Filer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/classes/Properties.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Scope.h"
#include "platform/rtl/StringList.h"

namespace kx {

// --- Shared state: global roots and links waiting for another root --------

namespace {

// A link whose target was not found when its reader finished. Name is looked up starting from
// Root, and the target then goes to Prop of Instance. The pointers own nothing, so an entry must
// go before Instance or Root does.
struct PendingFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    TComponent* Root;
    String Name;
};

// The order of roots matters when two share a name: the first one added is found. readers lists
// the readers now alive, so that a component freed in the middle of a read can be dropped from
// their fixups too.
struct GlobalState {
    std::vector<TComponent*> roots;
    std::vector<PendingFixup> pending;
    std::vector<TReader*> readers;
};

// A local static is built on first use, so a component created during static initialization of
// another source file finds the lists ready.
GlobalState& globals() {
    static GlobalState g;
    return g;
}

[[noreturn]] void readError() { throw EReadError("Stream read error"); }
[[noreturn]] void invalidStream() { throw EReadError("Invalid stream format"); }
// ReadProperty compares this text to decide whether to add the property's name to the error;
// change both together.
[[noreturn]] void invalidValue() { throw EReadError("Invalid property value"); }

bool isAscii(const String& s) {
    // The loop variable must be unsigned: where char is signed, bytes from 0x80 up would be
    // negative and pass as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Short and long strings of older form files are in the ANSI code page.
String ansiToUTF8(const String& s) {
    if (isAscii(s)) return s;
    return TEncoding::ANSI()->GetString(reinterpret_cast<const Byte*>(s.data()), s.size());
}

// Stores the low n bytes of v, lowest first, whatever the byte order of the machine: 0x1234 with n
// = 2 gives 34 12. A negative number cast to UInt64 keeps its two's complement, so -2 with n = 1
// gives FE.
void putLE(Byte* p, UInt64 v, int n) {
    for (int i = 0; i < n; ++i) p[i] = static_cast<Byte>(v >> (8 * i));
}

// Does not extend the sign: callers cast the result to the signed type of the stored width. Each
// byte is widened before the shift, because shifting an int by 32 or more is undefined.
UInt64 getLE(const Byte* p, int n) {
    UInt64 v = 0;
    for (int i = 0; i < n; ++i) v |= UInt64{p[i]} << (8 * i);
    return v;
}

// Finds a name no other global root has: with Form1 and Form1_1 taken, Form1 becomes Form1_2. Root
// itself does not count as a holder, so it can keep its own name, and an empty name stays empty.
String uniqueRootName(TComponent* Root, const String& Name) {
    auto taken = [&](const String& n) {
        for (TComponent* r : globals().roots)
            if (r != Root && SameName(r->Name(), n)) return true;
        return false;
    };
    if (Name.empty() || !taken(Name)) return Name;
    for (int i = 1;; ++i) {
        String candidate = Name + "_" + std::to_string(i);
        if (!taken(candidate)) return candidate;
    }
}

} // namespace

// Lays out the 80-bit format: eight bytes of mantissa, then two bytes with the sign in the top bit
// and the exponent biased by 16383. Unlike in a double, the leading 1 of the mantissa is stored.
// Zero keeps mantissa and exponent 0 and still carries its sign.
void DoubleToExtended80(double Value, Byte Out[10]) {
    UInt64 mantissa = 0;
    unsigned exponent = 0;
    bool negative = std::signbit(Value);
    double a = std::fabs(Value);
    if (std::isnan(Value)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(Value)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (a != 0) {
        // For 1.0, frexp gives m = 0.5 and e = 1, so the mantissa is 2^63 and the exponent field
        // 16383. Since m is at least 0.5 and below 1, the scaled mantissa always has its top bit
        // set and fits 64 bits. Denormal doubles become normal here: 2^-1074 gets the field 15309.
        int e = 0;
        double m = std::frexp(a, &e); // a = m * 2^e, m in [0.5, 1)
        mantissa = static_cast<UInt64>(std::ldexp(m, 64));
        exponent = static_cast<unsigned>(e - 1 + 16383);
    }
    putLE(Out, mantissa, 8);
    putLE(Out + 8, (negative ? 0x8000u : 0u) | exponent, 2);
}

// The value is mantissa * 2^(exponent - 16383 - 63): a mantissa of 2^63 with exponent 16383 gives
// 1.0. The 64-bit mantissa is rounded to the 53 bits of a double, so a value that did not start as
// a double may lose its last digits.
double Extended80ToDouble(const Byte In[10]) {
    UInt64 mantissa = getLE(In, 8);
    unsigned se = static_cast<unsigned>(getLE(In + 8, 2));
    bool negative = (se & 0x8000) != 0;
    int exponent = static_cast<int>(se & 0x7FFF);
    double v;
    if (exponent == 0x7FFF) {
        // The shift drops the stored leading 1; what remains is the fraction, zero for infinity
        // and anything else for NaN.
        v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa == 0) {
        v = 0;
    } else {
        // Exponent 0 is the denormal range, with the same scale as 1.
        v = std::ldexp(static_cast<double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    }
    return negative ? -v : v;
}

// --- Names of links ----------------------------------------------------------

String ComponentReferenceName(TComponent* Component, TComponent* LookupRoot) {
    // An empty result means no name can be given, and writeProperty then leaves the link out. Seen
    // from Form1, its own Button1 is "Button1", Form1 itself is "Owner", Button1 of Form2 is
    // "Form2.Button1" and the ownerless Form2 is "Form2.Owner". FindNamedComponent turns these
    // forms back into components, so the two must change together.
    if (!Component) return {};
    if (Component->Owner() && Component->Owner() == LookupRoot) return Component->Name();
    if (Component == LookupRoot) return "Owner";
    if (Component->Owner() && !Component->Owner()->Name().empty() && !Component->Name().empty())
        return Component->Owner()->Name() + "." + Component->Name();
    if (!Component->Name().empty()) return Component->Name() + ".Owner";
    return {};
}

TComponent* FindNamedComponent(TComponent* Root, const String& Name) {
    if (Name.empty()) return nullptr;
    size_t dot = Name.find('.');
    if (dot == String::npos) {
        if (!Root) return nullptr;
        // Tested before the components, so "Owner" alone means Root even if Root owns a component
        // of that name. A name without a dot is not looked for in other roots.
        if (SameName(Name, "Owner")) return Root;
        return Root->FindComponent(Name);
    }
    // The first part: a component of Root (a sub-component path), Root
    // itself, or another root.
    String first = Name.substr(0, dot);
    // The nearest meaning wins: a component owned by Root hides a global root of the same name.
    TComponent* current = Root ? Root->FindComponent(first) : nullptr;
    if (!current && Root && SameName(Root->Name(), first)) current = Root;
    if (!current) current = FindGlobalComponent(first);
    size_t pos = dot + 1;
    // Walks down one owner per part. "Owner" stays where it is, so "Form2.Owner" ends at Form2
    // itself. An unknown part, or the empty part after a trailing dot, makes current null and ends
    // the search without a result.
    while (current && pos <= Name.size()) {
        size_t next = Name.find('.', pos);
        String part = Name.substr(pos, next == String::npos ? String::npos : next - pos);
        if (!SameName(part, "Owner")) current = current->FindComponent(part);
        if (next == String::npos) break;
        pos = next + 1;
    }
    return current;
}

// Null and a root already listed are ignored, so reading into the same root again leaves a single
// entry.
void AddGlobalRoot(TComponent* Root) {
    auto& roots = globals().roots;
    if (Root && std::find(roots.begin(), roots.end(), Root) == roots.end()) roots.push_back(Root);
}

void RemoveGlobalRoot(TComponent* Root) { std::erase(globals().roots, Root); }

TComponent* FindGlobalComponent(const String& Name) {
    for (TComponent* r : globals().roots)
        if (SameName(r->Name(), Name)) return r;
    return nullptr;
}

void GlobalFixupReferences() {
    auto& pending = globals().pending;
    // A setter may load or free other forms and so change the list: start
    // over after each link set.
    bool progress = true;
    // A pass without a link set ends the loop; entries still without a target stay for the next
    // call.
    while (progress) {
        progress = false;
        for (size_t i = 0; i < pending.size(); ++i) {
            TComponent* target = FindNamedComponent(pending[i].Root, pending[i].Name);
            if (!target) continue;
            // Copied and erased before the setter runs: the setter may change the list, and
            // neither index i nor a reference into it could then be relied on.
            PendingFixup f = pending[i];
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
            // The entry is already gone here, so the test sees just the other links of this root.
            // csFixups is cleared with the last of them.
            if (f.Root && std::none_of(pending.begin(), pending.end(), [&](auto& p) { return p.Root == f.Root; }))
                f.Root->state_.Exclude(csFixups);
            f.Prop->SetObj(f.Instance, target);
            progress = true;
            break;
        }
    }
}

// Called from the destructor of TComponent. Without it a later fixup would call a setter on a
// freed Instance or search a freed Root. Readers still at work keep their own lists, which need
// the same cleaning.
void RemoveFixupReferences(TObject* Object) {
    auto& g = globals();
    std::erase_if(g.pending, [&](const PendingFixup& f) { return f.Instance == Object || f.Root == Object; });
    for (TReader* r : g.readers)
        std::erase_if(r->fixups_, [&](const TReader::Fixup& f) { return f.Instance == Object || f.Root == Object; });
}

Integer PendingFixupCount() { return static_cast<Integer>(globals().pending.size()); }

// Serves both directions: a TWriter's DefineProperty runs the write callback, a TReader's runs the
// read callback if the name is the one it is looking for. A TPersistent describes its extra
// properties itself; a TStrings that is not one gets "Strings" here, and other objects have none.
void TFiler::DefineObjectProperties(TObject* Instance) {
    if (auto* persistent = dynamic_cast<TPersistent*>(Instance)) {
        persistent->DefineProperties(*this);
        return;
    }
    auto* strings = dynamic_cast<TStrings*>(Instance);
    if (!strings) return;
    auto* ancestor = dynamic_cast<TStrings*>(ancestor_);
    // Against an ancestor the lines are written when they differ, even if there are none now;
    // without one, an empty list is not written.
    bool hasData = ancestor ? !strings->Equals(*ancestor) : strings->Count() > 0;
    DefineProperty(
        "Strings",
        [strings](TReader& Reader) {
            Reader.ReadListBegin();
            {
                strings->BeginUpdate();
                // Runs EndUpdate even when a damaged string makes ReadString throw, so the list is
                // not left in its updating state.
                TScopeExit updated([&] { strings->EndUpdate(); });
                // The stored lines replace those present, such as ones set by a constructor.
                strings->Clear();
                while (!Reader.EndOfList()) strings->Add(Reader.ReadString());
            }
            Reader.ReadListEnd();
        },
        [strings](TWriter& Writer) {
            Writer.WriteListBegin();
            for (Integer i = 0; i < strings->Count(); ++i) Writer.WriteString(strings->Strings(i));
            Writer.WriteListEnd();
        },
        hasData);
}

// --- Writer ------------------------------------------------------------------

void TWriter::writeBytes(const void* Data, size_t Count) {
    if (Count) stream_->WriteBuffer(Data, static_cast<Integer>(Count));
}

void TWriter::WriteValue(TValueType Value) {
    Byte b = Value;
    writeBytes(&b, 1);
}

void TWriter::WriteSignature() { writeBytes("TPF0", 4); }

// No flags, no byte: ReadPrefix recognizes a prefix by its high four bits being 1111 and otherwise
// takes the byte for the length of the class name. A class name of 240 bytes or more could
// therefore not be told from a prefix.
void TWriter::WritePrefix(TFilerFlags Flags, Integer ChildPos) {
    if (Flags.Empty()) return;
    Byte prefix = static_cast<Byte>(0xF0 | Flags.Bits());
    writeBytes(&prefix, 1);
    if (Flags.Contains(ffChildPos)) WriteInteger(ChildPos);
}

// The length is a single byte, hence the limit of 255; the check comes before any output. An empty
// string is one 0 byte, which also serves as the end mark of a set.
void TWriter::WriteStr(const String& Value) {
    if (Value.size() > 255) throw EWriteError("Name too long: " + Value.substr(0, 32) + "...");
    Byte n = static_cast<Byte>(Value.size());
    writeBytes(&n, 1);
    writeBytes(Value.data(), Value.size());
}

// Picks the narrowest type that holds the value: 127 takes a tag and one byte, 128 a tag and two,
// and 300 is stored as vaInt16 with the bytes 2C 01. Readers must therefore go by the value, not
// expect a certain tag.
void TWriter::WriteInteger(Int64 Value) {
    Byte buf[9];
    if (Value >= -128 && Value <= 127) {
        buf[0] = vaInt8;
        putLE(buf + 1, static_cast<UInt64>(Value), 1);
        writeBytes(buf, 2);
    } else if (Value >= -32768 && Value <= 32767) {
        buf[0] = vaInt16;
        putLE(buf + 1, static_cast<UInt64>(Value), 2);
        writeBytes(buf, 3);
    } else if (Value >= std::numeric_limits<Integer>::min() && Value <= std::numeric_limits<Integer>::max()) {
        buf[0] = vaInt32;
        putLE(buf + 1, static_cast<UInt64>(Value), 4);
        writeBytes(buf, 5);
    } else {
        buf[0] = vaInt64;
        putLE(buf + 1, static_cast<UInt64>(Value), 8);
        writeBytes(buf, 9);
    }
}

void TWriter::WriteString(const String& Value) {
    // Must come first: the reader decodes vaString and vaLString through the ANSI code page, which
    // would garble UTF-8 text. Those two tags are used for plain ASCII alone, up to 255 bytes and
    // beyond.
    if (!isAscii(Value)) {
        WriteUTF8Str(Value);
        return;
    }
    if (Value.size() <= 255) {
        WriteValue(vaString);
        WriteStr(Value);
    } else {
        WriteValue(vaLString);
        Byte n[4];
        putLE(n, Value.size(), 4);
        writeBytes(n, 4);
        writeBytes(Value.data(), Value.size());
    }
}

void TWriter::WriteUTF8Str(const String& Value) {
    WriteValue(vaUTF8String);
    Byte n[4];
    putLE(n, Value.size(), 4);
    writeBytes(n, 4);
    writeBytes(Value.data(), Value.size());
}

// The count is in 16-bit units, not bytes, so a character outside the basic plane counts as two.
// Both readStringValue and SkipValue rely on this.
void TWriter::WriteWideString(const String& Value) {
    WideString w = UTF8ToUTF16(Value);
    WriteValue(vaWString);
    Byte n[4];
    putLE(n, w.size(), 4);
    writeBytes(n, 4);
    for (char16_t c : w) {
        Byte b[2];
        putLE(b, c, 2);
        writeBytes(b, 2);
    }
}

// These four names have tags of their own, and ReadIdent turns the tags back into names. Case is
// not kept for them: "true" comes back as "True".
void TWriter::WriteIdent(const String& Ident) {
    if (SameName(Ident, "False")) WriteValue(vaFalse);
    else if (SameName(Ident, "True")) WriteValue(vaTrue);
    else if (SameName(Ident, "nil")) WriteValue(vaNil);
    else if (SameName(Ident, "Null")) WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteFloat(Extended Value) {
    Byte buf[11];
    buf[0] = vaExtended;
    DoubleToExtended80(Value, buf + 1);
    writeBytes(buf, 11);
}

void TWriter::WriteSingle(Single Value) {
    Byte buf[5];
    buf[0] = vaSingle;
    uint32_t bits;
    // Copies the bit pattern; a cast would convert the number instead. The other writers and
    // readers of floating point use memcpy for the same reason.
    std::memcpy(&bits, &Value, 4);
    putLE(buf + 1, bits, 4);
    writeBytes(buf, 5);
}

void TWriter::WriteDouble(Double Value) {
    Byte buf[9];
    buf[0] = vaDouble;
    UInt64 bits;
    std::memcpy(&bits, &Value, 8);
    putLE(buf + 1, bits, 8);
    writeBytes(buf, 9);
}

// Stored as a whole number of ten-thousandths: 1.23456 becomes 12346 and is read back as 1.2346.
void TWriter::WriteCurrency(double Value) {
    Byte buf[9];
    buf[0] = vaCurrency;
    putLE(buf + 1, static_cast<UInt64>(std::llround(Value * 10000.0)), 8);
    writeBytes(buf, 9);
}

void TWriter::WriteDate(double Value) {
    Byte buf[9];
    buf[0] = vaDate;
    UInt64 bits;
    std::memcpy(&bits, &Value, 8);
    putLE(buf + 1, bits, 8);
    writeBytes(buf, 9);
}

// ASCII goes as a short string, anything else as a wide one: U+00E9 is written as vaWString with
// count 1 and the bytes E9 00. ReadChar accepts both.
void TWriter::WriteChar(uint32_t CodePoint) {
    String s;
    AppendUTF8(s, CodePoint);
    if (CodePoint < 0x80) WriteString(s);
    else WriteWideString(s);
}

void TWriter::WriteBinary(const void* Data, Integer Count) {
    WriteValue(vaBinary);
    Byte n[4];
    putLE(n, static_cast<UInt64>(Count), 4);
    writeBytes(n, 4);
    writeBytes(Data, static_cast<size_t>(Count));
}

// Puts the path of the enclosing sub-objects in front: "Font." and "Name" give "Font.Name". The
// limit of WriteStr applies to the whole path.
void TWriter::writePropName(const String& Name) { WriteStr(propPath_ + Name); }

// Without data not even the name is written, since the reader expects a value after each property
// name.
void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    writePropName(Name);
    WriteData(*this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
    if (!HasData || !WriteData) return;
    writePropName(Name);
    // Collected in memory first, because the length stands before the data and is not known until
    // WriteData has finished.
    TMemoryStream data;
    WriteData(data);
    if (data.Size() > std::numeric_limits<Integer>::max()) throw EWriteError("Binary property too large");
    WriteBinary(data.Memory(), static_cast<Integer>(data.Size()));
}

String TWriter::componentValue(TComponent* Component) const {
    return ComponentReferenceName(Component, lookupRoot_);
}

namespace {

// Compares the two as they would be streamed, so every stored property takes part without item
// classes needing a comparison of their own. Both are written with no ancestor set and with the
// same LookupRoot, so that links are named alike on both sides. Two nulls are equal, a null and a
// collection are not.
bool collectionsEqual(TCollection* A, TCollection* B, TComponent* LookupRoot) {
    if (!A || !B) return A == B;
    if (A->Count() != B->Count()) return false;
    auto bytes = [&](TCollection* c) {
        TMemoryStream s;
        TWriter w(s);
        w.SetRoot(LookupRoot);
        w.WriteCollection(c);
        return String(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    };
    return bytes(A) == bytes(B);
}

} // namespace

// Writes the name and value of one property, or nothing when the reader would arrive at the same
// value anyway. With an ancestor the measure is the ancestor's value, otherwise the default of the
// kind. Properties without a setter are skipped unless they hold an object that is streamed in
// place, because the reader refuses to set them.
void TWriter::writeProperty(TObject* Instance, const TPropInfo* Prop) {
    TObject* ancestor = ancestor_;
    switch (Prop->Kind) {
    case pkInteger:
    case pkInt64:
    case pkChar:
    case pkEnumeration:
    case pkBoolean:
    case pkSet: {
        if (!Prop->SetOrd) return;
        Int64 v = Prop->GetOrd(Instance);
        // The default does not count when there is an ancestor: Tag 0 is written if the ancestor
        // has 5, as the component being read starts out with 5. A property with neither ancestor
        // nor declared default is written whatever its value.
        if (ancestor ? v == Prop->GetOrd(ancestor) : Prop->HasDefault && v == Prop->Default) return;
        writePropName(Prop->Name);
        switch (Prop->Kind) {
        case pkChar: WriteChar(static_cast<uint32_t>(v)); break;
        case pkEnumeration: WriteIdent(Prop->EnumInfo()->Name(static_cast<Integer>(v))); break;
        case pkBoolean: WriteBoolean(v != 0); break;
        // A set goes out as the names of its members, closed by an empty name; bits 0 and 2 give
        // the first and third names of the enumeration. Its value is a 64-bit mask, so elements
        // from 64 on have no bit.
        case pkSet: {
            WriteValue(vaSet);
            const TEnumInfo* info = Prop->EnumInfo();
            for (Integer i = 0; i < info->Count() && i < 64; ++i)
                if (static_cast<UInt64>(v) & (UInt64{1} << i)) WriteStr(info->Name(i));
            WriteStr(String());
            break;
        }
        default: WriteInteger(v);
        }
        return;
    }
    case pkFloat: {
        if (!Prop->SetFloat) return;
        double v = Prop->GetFloat(Instance);
        if (ancestor ? v == Prop->GetFloat(ancestor) : v == 0) return;
        writePropName(Prop->Name);
        if (Prop->IsSingle) WriteSingle(static_cast<Single>(v));
        else WriteFloat(v);
        return;
    }
    case pkString: {
        if (!Prop->SetStr) return;
        String v = Prop->GetStr(Instance);
        if (ancestor ? v == Prop->GetStr(ancestor) : v.empty()) return;
        writePropName(Prop->Name);
        WriteString(v);
        return;
    }
    case pkEvent: {
        auto* persistent = dynamic_cast<TPersistent*>(Instance);
        auto* ancestorPersistent = dynamic_cast<TPersistent*>(ancestor);
        // What is compared and stored is the name of the handler, not the handler itself. An
        // unassigned event counts as an empty name, written as nil when the ancestor has a
        // handler.
        String v = persistent && Prop->EventAssigned(Instance) ? persistent->EventBinding(Prop->Name) : String();
        String a;
        if (ancestorPersistent && Prop->EventAssigned(ancestor)) a = ancestorPersistent->EventBinding(Prop->Name);
        if (v == a) return;
        writePropName(Prop->Name);
        if (v.empty()) WriteValue(vaNil);
        else WriteIdent(v);
        return;
    }
    case pkComponent: {
        auto* value = dynamic_cast<TComponent*>(Prop->GetObj(Instance));
        // Both conditions are needed: a sub-component owned by some other object is an ordinary
        // link here and goes out by name.
        if (value && value->ComponentStyle().Contains(csSubComponent) && value->Owner() == Instance) {
            // A sub-component lives inside its owner and streams in place.
            String saved = propPath_;
            TObject* savedAncestor = ancestor_;
            propPath_ += Prop->Name + ".";
            // The matching sub-object of the ancestor becomes the measure for the nested
            // properties; both this and the path are put back afterwards for the properties that
            // follow.
            ancestor_ = ancestor ? Prop->GetObj(ancestor) : nullptr;
            WriteProperties(value);
            propPath_ = saved;
            ancestor_ = savedAncestor;
            return;
        }
        if (!Prop->SetObj) return;
        String name = value ? componentValue(value) : String();
        if (value && name.empty()) return;
        if (ancestor) {
            auto* a = dynamic_cast<TComponent*>(Prop->GetObj(ancestor));
            // Compared by name, not by pointer: a link in the ancestor leads to the ancestor's own
            // Button1, which is a different object from the Button1 here.
            if ((!a && !value) || (a && value && SameName(a->Name(), value->Name()))) return;
        } else if (!value) {
            return;
        }
        writePropName(Prop->Name);
        if (value) WriteIdent(name);
        else WriteValue(vaNil);
        return;
    }
    case pkClass: {
        TObject* value = Prop->GetObj(Instance);
        // A null object writes nothing. An object present writes no value of its own either, just
        // its properties under dotted names, which the reader follows to the object already there.
        if (!value) return;
        String saved = propPath_;
        TObject* savedAncestor = ancestor_;
        propPath_ += Prop->Name + ".";
        ancestor_ = ancestor ? Prop->GetObj(ancestor) : nullptr;
        WriteProperties(value);
        propPath_ = saved;
        ancestor_ = savedAncestor;
        return;
    }
    case pkCollection: {
        auto* value = dynamic_cast<TCollection*>(Prop->GetObj(Instance));
        if (!value) return;
        auto* a = ancestor ? dynamic_cast<TCollection*>(Prop->GetObj(ancestor)) : nullptr;
        // It is all or nothing: a difference in one item is enough to write the collection.
        if (ancestor && collectionsEqual(value, a, lookupRoot_)) return;
        writePropName(Prop->Name);
        TObject* savedAncestor = ancestor_;
        ancestor_ = a;
        WriteCollection(value);
        ancestor_ = savedAncestor;
        return;
    }
    }
}

void TWriter::WriteProperties(TObject* Instance) {
    // Sub-objects that lead back to themselves would never end.
    if (++depth_ > MaxFilerDepth) {
        // The exception leaves every enclosing call without reaching its --depth_, so the count is
        // reset here to let the writer be used again.
        depth_ = 0;
        throw EWriteError("Objects nested too deeply to write");
    }
    for (const TPropInfo* p : GetPropList(Instance))
        if (IsStoredProp(Instance, p)) writeProperty(Instance, p);
    DefineObjectProperties(Instance);
    --depth_;
}

void TWriter::WriteCollection(TCollection* Value) {
    WriteValue(vaCollection);
    auto* ancestorCollection = dynamic_cast<TCollection*>(ancestor_);
    TObject* savedAncestor = ancestor_;
    String savedPath = propPath_;
    // ReadProperty resolves the names inside an item starting from that item, so the path of the
    // enclosing objects must not be in front of them.
    propPath_.clear();
    for (Integer i = 0; i < Value->Count(); ++i) {
        WriteListBegin();
        ancestor_ = ancestorCollection && i < ancestorCollection->Count() ? ancestorCollection->Items(i) : nullptr;
        WriteProperties(Value->Items(i));
        WriteListEnd();
    }
    ancestor_ = savedAncestor;
    propPath_ = savedPath;
    WriteListEnd();
}

// With AAncestor null the tree is written in full; otherwise as its differences from AAncestor.
// ancestor_ is the measure for Root itself, while rootAncestor_ stays set to mark the whole run as
// a comparison.
void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
    rootAncestor_ = AAncestor;
    ancestor_ = AAncestor;
    root_ = Root;
    lookupRoot_ = Root;
    WriteSignature();
    WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
    TObject* savedAncestor = ancestor_;
    // A child is matched by name with the children of its parent's ancestor. If none matches,
    // ancestor_ must become null rather than stay that of the parent: the child is new and is
    // written in full. The root skips this and keeps the ancestor given to WriteDescendent.
    if (!ancestorList_.empty() || (rootAncestor_ && Component != root_)) {
        ancestor_ = nullptr;
        for (TComponent* a : ancestorList_)
            if (SameName(a->Name(), Component->Name())) {
                ancestor_ = a;
                break;
            }
    }
    Component->state_.Include(csWriting);
    TScopeExit written([&] {
        Component->state_.Exclude(csWriting);
        ancestor_ = savedAncestor;
    });
    Component->WriteState(*this);
}

// The layout is prefix, class name, name, properties, end mark, children, end mark. ReadComponent
// reads the part up to the name and ReadData the rest, so a change here needs its counterpart
// there.
void TWriter::WriteData(TComponent* Instance) {
    TFilerFlags flags;
    if (ancestor_) flags.Include(ffInherited);
    if (Instance->ComponentState().Contains(csInline)) flags.Include(ffInline);
    WritePrefix(flags, 0);
    WriteStr(Instance->ClassName());
    WriteStr(Instance->Name());
    String savedPath = propPath_;
    propPath_.clear();
    WriteProperties(Instance);
    propPath_ = savedPath;
    WriteListEnd();

    // Even when the children are left out, the end mark below is written, so the reader finds an
    // empty list.
    if (!IgnoreChildren) {
        // Each child's own WriteData fills this list anew, so the list of this level is set aside
        // and put back when its children are done.
        auto savedList = std::move(ancestorList_);
        TComponent* savedRoot = root_;
        ancestorList_.clear();
        if (auto* a = dynamic_cast<TComponent*>(ancestor_))
            a->GetChildren([this](TComponent* c) { ancestorList_.push_back(c); }, rootAncestor_);
        // An instance that owns its children acts as root while they are written. lookupRoot_ is
        // not changed, so links are still named as seen from the outermost root.
        if (TComponent* childOwner = Instance->GetChildOwner()) root_ = childOwner;
        TScopeExit restored([&] {
            ancestorList_ = std::move(savedList);
            root_ = savedRoot;
        });
        Instance->GetChildren([this](TComponent* c) { WriteComponent(c); }, root_);
    }
    WriteListEnd();
}

// --- Reader ------------------------------------------------------------------

TReader::TReader(TStream& Stream) : TFiler(Stream) { globals().readers.push_back(this); }

// The constructor put this reader in the list; it must leave before its fixups_ are gone, because
// RemoveFixupReferences walks every listed reader.
TReader::~TReader() { std::erase(globals().readers, this); }

// Bytes left in the stream, 0 when the position is past the end. Used to check a stored length
// before memory is set aside for it.
Int64 TReader::remaining() {
    Int64 left = stream_->Size() - stream_->Position();
    return left > 0 ? left : 0;
}

void TReader::readBytes(void* Data, size_t Count) {
    if (Count == 0) return;
    if (static_cast<Int64>(Count) > remaining()) readError();
    if (stream_->Read(Data, static_cast<Integer>(Count)) != static_cast<Integer>(Count)) readError();
}

// Undoes its own count before throwing, because callers arrange the matching leave() after enter()
// has returned.
void TReader::enter() {
    if (++depth_ > MaxFilerDepth) {
        --depth_;
        throw EReadError("Form stream nested too deeply");
    }
}

void TReader::ReadSignature() {
    char sig[4];
    readBytes(sig, 4);
    if (std::memcmp(sig, "TPF0", 4) != 0) invalidStream();
}

TValueType TReader::ReadValue() {
    Byte b;
    readBytes(&b, 1);
    if (b > vaDouble) invalidStream();
    return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
    Byte b;
    readBytes(&b, 1);
    stream_->Seek(Int64{-1}, soCurrent);
    // Not checked here: where a list may end, the next byte can also be the
    // length of a name or a filer prefix.
    return static_cast<TValueType>(b);
}

void TReader::ReadPrefix(TFilerFlags& Flags, Integer& ChildPos) {
    Flags = {};
    ChildPos = 0;
    Byte b;
    readBytes(&b, 1);
    // Not a prefix: the byte is the length of the class name, so it is given back for ReadStr.
    if ((b & 0xF0) != 0xF0) {
        stream_->Seek(Int64{-1}, soCurrent);
        return;
    }
    Flags = TFilerFlags::FromBits(b & 0x07);
    if (Flags.Contains(ffChildPos)) ChildPos = ReadInteger();
}

void TReader::ReadListBegin() {
    if (ReadValue() != vaList) invalidValue();
}

void TReader::ReadListEnd() {
    if (ReadValue() != vaNull) invalidValue();
}

// Returns the bytes as stored. Conversion from the ANSI code page is left to readStringValue, so
// class, property and identifier names are not converted.
String TReader::ReadStr() {
    Byte n;
    readBytes(&n, 1);
    String s(n, '\0');
    readBytes(s.data(), n);
    return s;
}

// Expects the tag to be consumed already. The cast to the stored width restores the sign: the byte
// FE under vaInt8 is -2, not 254.
Int64 TReader::readIntValue(TValueType Type) {
    Byte buf[8];
    switch (Type) {
    case vaInt8: readBytes(buf, 1); return static_cast<int8_t>(buf[0]);
    case vaInt16: readBytes(buf, 2); return static_cast<int16_t>(getLE(buf, 2));
    case vaInt32: readBytes(buf, 4); return static_cast<int32_t>(getLE(buf, 4));
    case vaInt64: readBytes(buf, 8); return static_cast<Int64>(getLE(buf, 8));
    default: invalidValue();
    }
}

// Accepts any integer tag as long as the number fits: a 5 stored as vaInt64 is fine, a value
// beyond the range of Integer is an error rather than cut off.
Integer TReader::ReadInteger() {
    Int64 v = readIntValue(ReadValue());
    if (v < std::numeric_limits<Integer>::min() || v > std::numeric_limits<Integer>::max()) invalidValue();
    return static_cast<Integer>(v);
}

Int64 TReader::ReadInt64() { return readIntValue(ReadValue()); }

bool TReader::ReadBoolean() {
    TValueType t = ReadValue();
    if (t == vaTrue) return true;
    if (t == vaFalse) return false;
    invalidValue();
}

String TReader::readStringValue(TValueType Type) {
    Byte buf[4];
    switch (Type) {
    case vaString: return ansiToUTF8(ReadStr());
    case vaLString:
    case vaUTF8String: {
        readBytes(buf, 4);
        UInt64 n = getLE(buf, 4);
        // Checked before the string is made: a damaged length could otherwise ask for up to 4 GB.
        if (static_cast<Int64>(n) > remaining()) readError();
        String s(static_cast<size_t>(n), '\0');
        readBytes(s.data(), s.size());
        return Type == vaLString ? ansiToUTF8(s) : s;
    }
    case vaWString: {
        readBytes(buf, 4);
        UInt64 n = getLE(buf, 4);
        if (static_cast<Int64>(n) > remaining() / 2) readError();
        String raw(static_cast<size_t>(n) * 2, '\0');
        readBytes(raw.data(), raw.size());
        WideString w(static_cast<size_t>(n), u'\0');
        // Puts the units together low byte first on any machine. Without the casts to Byte a
        // negative char would spread its sign into the high half.
        for (size_t i = 0; i < w.size(); ++i)
            w[i] = static_cast<char16_t>(static_cast<Byte>(raw[2 * i]) | (static_cast<Byte>(raw[2 * i + 1]) << 8));
        return UTF16ToUTF8(w);
    }
    default: invalidValue();
    }
}

String TReader::ReadString() { return readStringValue(ReadValue()); }

String TReader::ReadIdent() {
    switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: invalidValue();
    }
}

// Any numeric tag will do, integers included, so a property changed from whole numbers to floating
// point still reads older data. ReadSingle, ReadDouble, ReadCurrency and ReadDate all come through
// here and do not insist on their own tag.
double TReader::readFloatValue(TValueType Type) {
    Byte buf[10];
    switch (Type) {
    case vaExtended: readBytes(buf, 10); return Extended80ToDouble(buf);
    case vaDouble:
    case vaDate: {
        readBytes(buf, 8);
        UInt64 bits = getLE(buf, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    case vaSingle: {
        readBytes(buf, 4);
        uint32_t bits = static_cast<uint32_t>(getLE(buf, 4));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    case vaCurrency: readBytes(buf, 8); return static_cast<double>(static_cast<Int64>(getLE(buf, 8))) / 10000.0;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return static_cast<double>(readIntValue(Type));
    default: invalidValue();
    }
}

Extended TReader::ReadFloat() { return readFloatValue(ReadValue()); }
Single TReader::ReadSingle() { return static_cast<Single>(ReadFloat()); }
Double TReader::ReadDouble() { return ReadFloat(); }
double TReader::ReadCurrency() { return ReadFloat(); }
double TReader::ReadDate() { return ReadFloat(); }

// Takes any kind of string that holds exactly one character; an empty or longer one is an invalid
// value.
uint32_t TReader::ReadChar() {
    String s = ReadString();
    if (s.empty()) invalidValue();
    const char* p = s.data();
    const char32_t c = DecodeUTF8(p, p + s.size());
    // A malformed byte decodes alone, as U+FFFD (which is three bytes when
    // it stands in the text itself): it is damage, not a character.
    if (p != s.data() + s.size() || (c == 0xFFFD && s.size() == 1)) invalidValue();
    return c;
}

// Steps over one complete value of any type and leaves the stream at the byte after it. Lists call
// it again for their contents, and enter() limits how deep that can go.
void TReader::SkipValue() {
    enter();
    TValueType t = ReadValue();
    Byte buf[10];
    switch (t) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: readIntValue(t); break;
    case vaExtended: readBytes(buf, 10); break;
    case vaSingle: readBytes(buf, 4); break;
    case vaCurrency:
    case vaDate:
    case vaDouble: readBytes(buf, 8); break;
    case vaString:
    case vaIdent: ReadStr(); break;
    case vaLString:
    case vaUTF8String:
    case vaWString:
    case vaBinary: {
        readBytes(buf, 4);
        Int64 n = static_cast<Int64>(getLE(buf, 4));
        // The stored count is in 16-bit units, and the seek needs bytes. The check against
        // remaining() is needed because a seek, unlike readBytes, does not check that the bytes
        // exist.
        if (t == vaWString) n *= 2;
        if (n > remaining()) readError();
        stream_->Seek(n, soCurrent);
        break;
    }
    case vaSet:
        while (!ReadStr().empty()) {
        }
        break;
    case vaCollection:
        while (!EndOfList()) {
            // An item may have an order number in front, which has no use here. WriteCollection
            // does not write one, but ReadCollection accepts it too.
            if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) ReadInteger();
            ReadListBegin();
            // Unlike a plain list, an item holds pairs of a name and a value, so the name must be
            // read off before the value is skipped.
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
    leave();
}

// ReadProperty puts the wanted name in propName_ and then lets the object define all its
// properties; the one that matches reads its value. propHandled_ keeps a second definition of the
// same name from reading on into the next property, and tells ReadProperty that the name was
// known.
void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    if (propHandled_ || !ReadData || !SameName(Name, propName_)) return;
    propHandled_ = true;
    ReadData(*this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
    if (propHandled_ || !ReadData || !SameName(Name, propName_)) return;
    propHandled_ = true;
    if (ReadValue() != vaBinary) invalidValue();
    Byte buf[4];
    readBytes(buf, 4);
    Int64 n = static_cast<Int64>(getLE(buf, 4));
    // Checked before SetSize, so that a damaged length does not lead to a huge allocation.
    if (n > remaining()) readError();
    TMemoryStream data;
    data.SetSize(n);
    // The callback gets a copy of just this value. However much of it is read, the main stream
    // already stands at the next property.
    readBytes(data.Memory(), static_cast<size_t>(n));
    data.SetPosition(0);
    ReadData(data);
}

// Gives messages such as "Error reading Button1.Caption: ...". An object that is no component is
// named by its path, and without a name the property stands alone.
void TReader::propertyError(TObject* Instance, const String& Name, const String& Message) {
    String owner;
    if (auto* c = dynamic_cast<TComponent*>(Instance)) owner = c->Name();
    else if (auto* p = dynamic_cast<TPersistent*>(Instance)) owner = p->GetNamePath();
    throw EReadError("Error reading " + (owner.empty() ? String() : owner + ".") + Name + ": " + Message);
}

// Reads names up to the empty one. A name met twice changes nothing, as its bit is already set; a
// name the enumeration does not know is an error.
Int64 TReader::readSet(const TPropInfo* Prop) {
    if (ReadValue() != vaSet) invalidValue();
    UInt64 bits = 0;
    const TEnumInfo* info = Prop->EnumInfo();
    for (String name = ReadStr(); !name.empty(); name = ReadStr()) {
        Integer v = info->Value(name);
        if (v < 0 || v >= 64) invalidValue();
        bits |= UInt64{1} << v;
    }
    return static_cast<Int64>(bits);
}

// Expects the stream at the value, with the name already read. Failures are thrown without the
// property's name, which ReadProperty adds.
void TReader::readPropValue(TObject* Instance, const TPropInfo* Prop) {
    switch (Prop->Kind) {
    case pkInteger:
    case pkInt64:
    case pkChar:
    case pkEnumeration:
    case pkBoolean:
    case pkSet: {
        Int64 v;
        if (Prop->Kind == pkChar) {
            v = ReadChar();
        } else if (Prop->Kind == pkEnumeration) {
            v = Prop->EnumInfo()->Value(ReadIdent());
            if (v < 0) invalidValue();
        } else if (Prop->Kind == pkBoolean) {
            TValueType t = NextValue();
            // A boolean may also be stored as an identifier, which is then looked up among the
            // names of the boolean enumeration.
            if (t == vaIdent) {
                v = BooleanEnumInfo().Value(ReadIdent());
                if (v < 0) invalidValue();
            } else {
                v = ReadBoolean();
            }
        } else if (Prop->Kind == pkSet) {
            v = readSet(Prop);
        } else {
            v = ReadInt64();
        }
        if (!Prop->SetOrd) throw EPropertyError("Property is read-only");
        Prop->SetOrd(Instance, v);
        return;
    }
    case pkFloat: {
        double v = ReadFloat();
        if (!Prop->SetFloat) throw EPropertyError("Property is read-only");
        Prop->SetFloat(Instance, v);
        return;
    }
    case pkString: {
        String v = ReadString();
        if (!Prop->SetStr) throw EPropertyError("Property is read-only");
        Prop->SetStr(Instance, v);
        return;
    }
    case pkEvent: {
        String name = ReadIdent();
        auto* persistent = dynamic_cast<TPersistent*>(Instance);
        if (SameName(name, "nil")) {
            Prop->SetEvent(Instance, std::any());
            if (persistent) persistent->SetEventBinding(Prop->Name, String());
            return;
        }
        // Handlers are methods of the root's class, found by name and bound to the root object,
        // whatever component the event belongs to.
        const TMethodInfo* m = root_ ? ClassOf(root_)->FindMethod(name) : nullptr;
        if (!m) throw EPropertyError("Method " + name + " not found");
        Prop->SetEvent(Instance, m->Bind(root_));
        // Keeps the name next to the handler, since the writer stores an event by its binding
        // name. The spelling is the one of the class, not that of the stream.
        if (persistent) persistent->SetEventBinding(Prop->Name, m->Name);
        return;
    }
    case pkComponent: {
        TValueType t = NextValue();
        if (t == vaNil) {
            // NextValue just looked at the tag; this takes it off the stream.
            ReadValue();
            if (!Prop->SetObj) throw EPropertyError("Property is read-only");
            Prop->SetObj(Instance, nullptr);
            return;
        }
        if (t != vaIdent) invalidValue();
        String name = ReadIdent();
        if (!Prop->SetObj) throw EPropertyError("Property is read-only");
        // The link is noted, not set: its target may stand further on in the stream or in another
        // root. root_ is kept with it because the name must be resolved from there.
        fixups_.push_back({Instance, Prop, root_, name});
        return;
    }
    case pkClass: {
        // The one value an object property can have of its own is nil. The contents of an object
        // come under dotted names, which ReadProperty follows before it gets here.
        if (ReadValue() != vaNil || !Prop->SetObj) invalidValue();
        Prop->SetObj(Instance, nullptr);
        return;
    }
    case pkCollection: {
        TValueType t = ReadValue();
        if (t == vaNil && Prop->SetObj) {
            Prop->SetObj(Instance, nullptr);
            return;
        }
        auto* collection = dynamic_cast<TCollection*>(Prop->GetObj(Instance));
        if (t != vaCollection || !collection) invalidValue();
        ReadCollection(collection);
        return;
    }
    }
}

void TReader::ReadProperty(TObject* Instance) {
    String fullName = ReadStr();
    if (fullName.empty()) invalidStream();
    TObject* target = Instance;
    String name = fullName;
    try {
        // "Font.Name": walk the sub-objects to the last part.
        size_t dot;
        int steps = 0;
        while ((dot = name.find('.')) != String::npos) {
            if (++steps > MaxFilerDepth) throw EReadError("Form stream nested too deeply");
            String part = name.substr(0, dot);
            const TPropInfo* p = GetPropInfo(target, part);
            // A step is possible just through a property that holds an object now; sub-objects are
            // expected to exist and are not created on the way.
            auto* next = p && p->GetObj ? p->GetObj(target) : nullptr;
            if (!next) throw EPropertyError("Property " + part + " does not exist");
            target = next;
            name = name.substr(dot + 1);
        }
        if (const TPropInfo* p = GetPropInfo(target, name)) {
            readPropValue(target, p);
            return;
        }
        // Not a published property, so the object is asked for its defined ones. The search state
        // is saved because the callback that reads the value may itself read properties and start
        // another search.
        String savedName = propName_;
        bool savedHandled = propHandled_;
        propName_ = name;
        propHandled_ = false;
        DefineObjectProperties(target);
        bool handled = propHandled_;
        propName_ = savedName;
        propHandled_ = savedHandled;
        if (!handled) throw EPropertyError("Property " + name + " does not exist");
    } catch (const EPropertyError& e) {
        propertyError(Instance, fullName, e.Message());
    } catch (const EReadError& e) {
        // Adds the property's name to this one message. Errors of the stream as a whole pass
        // unchanged, and so does an error from a nested property, whose text already starts with
        // "Error reading".
        if (e.Message() == "Invalid property value") propertyError(Instance, fullName, e.Message());
        throw;
    }
}

// Expects the vaCollection tag to be consumed. The items change within one update, which is closed
// even if reading an item fails.
void TReader::ReadCollection(TCollection* Collection) {
    enter();
    TScopeExit left([&] { leave(); });
    Collection->BeginUpdate();
    TScopeExit updated([&] { Collection->EndUpdate(); });
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
        TValueType t = NextValue();
        if (t == vaInt8 || t == vaInt16 || t == vaInt32) ReadInteger();
        // The item is in the collection before its properties are read, so its setters can already
        // reach the collection.
        TCollectionItem* item = Collection->Add();
        ReadListBegin();
        while (!EndOfList()) ReadProperty(item);
        ReadListEnd();
    }
    ReadListEnd();
}

// Reads the properties up to the first end mark and the children up to the second. It does not
// touch class and name, which ReadComponent or ReadRootComponent has taken before.
void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* savedParent = parent_;
    TComponent* savedOwner = owner_;
    parent_ = Instance->GetChildParent();
    owner_ = Instance->GetChildOwner();
    // A component that names no owner for its children leaves them to the root, as with controls
    // on a panel: the panel is their parent, the form owns them.
    if (!owner_) owner_ = root_;
    TScopeExit restored([&] {
        parent_ = savedParent;
        owner_ = savedOwner;
    });
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
}

// Reads one component with all below it. With Component null it fills the one of that name already
// in owner_, or else creates one.
TComponent* TReader::ReadComponent(TComponent* Component) {
    enter();
    TScopeExit left([&] { leave(); });
    TFilerFlags flags;
    Integer childPos;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    if (!IsValidName(className)) invalidStream();
    if (!name.empty() && !IsValidName(name)) invalidStream();
    TComponent* result = Component;
    bool created = false;
    if (!result && owner_ && !name.empty()) {
        // A component the owner made itself (or an inherited one) is read
        // into, not made twice.
        TComponent* existing = owner_->FindComponent(name);
        // An inherited component is matched by name alone; otherwise the class must agree too. If
        // it does not, a new component is made, and SetName then objects to the duplicate name.
        if (existing && (flags.Contains(ffInherited) || SameName(existing->ClassName(), className))) result = existing;
    }
    if (!result) {
        if (flags.Contains(ffInherited)) throw EReadError("Ancestor for '" + name + "' not found");
        TClass cls = FindClass(className);
        if (!cls->InheritsFrom(ClassOf<TComponent>())) invalidStream();
        TPersistent* made = cls->Create(owner_);
        result = dynamic_cast<TComponent*>(made);
        if (!result) {
            // The object is not a component, so the clean-up set up below does not cover it.
            delete made;
            invalidStream();
        }
        created = true;
    }
    // Undoes a failed read. A component made here is taken out of loaded_ before it is deleted,
    // since ReadRootComponent still walks that list when it cleans up. One that existed before
    // stays with its owner.
    TScopeExit failed([&] {
        result->state_.Exclude(csReading);
        if (created) {
            std::erase(loaded_, result);
            delete result;
        }
    });
    // csReading ends with this component's own data; csLoading lasts until Loaded, when the links
    // are set as well.
    result->state_ += TComponentState{csLoading, csReading};
    if (created && !name.empty()) result->SetName(name);
    // Listed once, so that Loaded is called once even for a component the stream comes to again.
    if (std::find(loaded_.begin(), loaded_.end(), result) == loaded_.end()) loaded_.push_back(result);
    result->ReadState(*this);
    result->state_.Exclude(csReading);
    if (flags.Contains(ffChildPos) && parent_) parent_->SetChildOrder(result, childPos);
    failed.Dismiss();
    return result;
}

// Runs after the whole tree is read, so links pointing forward in the stream find their target. A
// name still unknown is handed to the global list and the root is marked with csFixups until it is
// found.
void TReader::resolveFixups() {
    std::vector<Fixup> list = std::move(fixups_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    fixups_.clear();
    for (auto& f : list) {
        TComponent* target = FindNamedComponent(f.Root, f.Name);
        if (target) {
            try {
                f.Prop->SetObj(f.Instance, target);
            } catch (const EPropertyError& e) {
                propertyError(f.Instance, f.Prop->Name, e.Message());
            }
        } else {
            globals().pending.push_back({f.Instance, f.Prop, f.Root, f.Name});
            if (f.Root) f.Root->state_.Include(csFixups);
        }
    }
}

// Reads a whole stream into Root, or into a new component of the stored class when Root is null.
// The order is fixed: read everything, set the links, call Loaded, then make the root known to
// others. Up to the calls of Loaded a failure is rolled back, and a root passed in by the caller
// is never deleted.
TComponent* TReader::ReadRootComponent(TComponent* Root) {
    ReadSignature();
    TFilerFlags flags;
    Integer childPos;
    ReadPrefix(flags, childPos);
    String className = ReadStr();
    String name = ReadStr();
    if (!IsValidName(className) || (!name.empty() && !IsValidName(name))) invalidStream();
    bool created = false;
    if (!Root) {
        TClass cls = FindClass(className);
        TPersistent* made = cls->InheritsFrom(ClassOf<TComponent>()) ? cls->Create(nullptr) : nullptr;
        Root = dynamic_cast<TComponent*>(made);
        if (!Root) {
            delete made;
            invalidStream();
        }
        created = true;
    }
    // The flags are cleared first: deleting a root made here also frees the components it owns,
    // and the pointers in loaded_ would then lead nowhere.
    auto cleanUp = [&] {
        fixups_.clear();
        for (TComponent* c : loaded_) c->state_ -= TComponentState{csLoading, csReading};
        loaded_.clear();
        if (created) delete Root;
    };
    TScopeExit failed(cleanUp);
    Root->state_ += TComponentState{csLoading, csReading};
    // At run time a second copy of Form1 becomes Form1_1, so that links by root name stay
    // unambiguous. In a designer the root keeps the name it has.
    if (!Root->state_.Contains(csDesigning)) Root->SetName(uniqueRootName(Root, name));
    root_ = Root;
    lookupRoot_ = Root;
    owner_ = Root;
    parent_ = Root;
    loaded_.assign(1, Root);
    enter();
    Root->ReadState(*this);
    leave();
    Root->state_.Exclude(csReading);
    resolveFixups();
    failed.Dismiss();
    // The reader's own list is empty before the first Loaded runs. The root was entered first and
    // hears Loaded before its components do.
    std::vector<TComponent*> loaded = std::move(loaded_);
    loaded_.clear();
    for (TComponent* c : loaded) c->Loaded();
    // Must come before the call below: links of other roots that wait for this one are resolved by
    // finding it among the global roots.
    AddGlobalRoot(Root);
    GlobalFixupReferences();
    return Root;
}

void WriteComponent(TStream& Stream, TComponent* Instance) {
    TWriter writer(Stream);
    writer.WriteRootComponent(Instance);
}

// With Instance null the root is created from the class name in the stream; the caller gets the
// component either way.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance) {
    TReader reader(Stream);
    return reader.ReadRootComponent(Instance);
}

} // namespace kx
