/*
 * Reads and writes published properties by name, either typed or as text. The accessors look up
 * the TPropInfo through the object's class, check its kind and then call the std::function members
 * that Properties.h filled in; for ordinals, those setters also do the range check. GetPropValue
 * picks a text form by kind, while SetPropValue converts the text and hands the value to the typed
 * setters, which refuse read-only properties. Component links and event methods are resolved
 * against the component that lookupRoot finds. A missing property, a wrong kind or unusable text
 * raises EPropertyError.
 */
#include "platform/classes/Properties.h"

#include <charconv>
#include <cmath>

#include "platform/classes/Filer.h"
#include "platform/rtl/Encoding.h"

namespace kx {

namespace {

String trim(const String& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == String::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

[[noreturn]] void unknownProperty(const String& PropName) {
    throw EPropertyError("Property " + PropName + " does not exist");
}

[[noreturn]] void invalidType(const String& PropName) {
    throw EPropertyError("Invalid property type: " + PropName);
}

// Raises for a null Instance too, because GetPropInfo answers null for it. Callers can therefore
// use both the reference and Instance without a check of their own.
const TPropInfo& findProp(const TObject* Instance, const String& PropName) {
    const TPropInfo* p = GetPropInfo(Instance, PropName);
    if (!p) unknownProperty(PropName);
    return *p;
}

// Takes decimal, $ hex and 0x hex, each with an optional sign. out is written only on success. Hex
// without a minus may use all 64 bits, so $FFFFFFFFFFFFFFFF gives -1, while 18446744073709551615
// in decimal is refused.
bool parseInt64(const String& text, Int64& out) {
    String s = trim(text);
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    int base = 10;
    bool neg = false;
    if (*b == '-' || *b == '+') {
        neg = *b == '-';
        ++b;
    }
    if (b < e && *b == '$') {
        base = 16;
        ++b;
    } else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    if (b == e) return false;
    // Parsing the digits as unsigned makes from_chars refuse a second sign, as in --5, and leaves
    // room for the magnitude 2^63.
    UInt64 v = 0;
    auto [ptr, ec] = std::from_chars(b, e, v, base);
    if (ec != std::errc() || ptr != e) return false;
    if (neg) {
        // The lowest Int64 has a magnitude one above the highest, hence the + 1. Negating in
        // unsigned arithmetic avoids signed overflow: 0 - 2^63 is 2^63 again, and the cast turns
        // it into the lowest value.
        if (v > static_cast<UInt64>(std::numeric_limits<Int64>::max()) + 1) return false;
        out = static_cast<Int64>(0 - v);
    } else {
        if (base == 10 && v > static_cast<UInt64>(std::numeric_limits<Int64>::max())) return false;
        out = static_cast<Int64>(v);
    }
    return true;
}

bool parseDouble(const String& text, double& out) {
    String s = trim(text);
    if (s.empty()) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Parsing must reach the end of the text, so 1,5 fails instead of being read as 1. from_chars
    // ignores the locale and accepts no leading plus.
    return ec == std::errc() && ptr == s.data() + s.size();
}

String formatDouble(double v) {
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays 0.1.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? String(buf, ptr) : String("0");
}

// The single code point of a one-character string in the basic plane, or
// -1. A lone byte is its own value; a malformed sequence, which decodes a
// byte at a time, is never one character.
Int64 singleCodePoint(const String& s) {
    if (s.size() == 1) return static_cast<unsigned char>(s[0]);
    // The first sequence must span the whole string: a two-byte é passes and yields 233, while ab
    // yields -1.
    if (s.empty() || UTF8CharLength(s, 0) != s.size()) return -1;
    const char* p = s.data();
    const char32_t c = DecodeUTF8(p, p + s.size());
    return c <= 0xFFFF ? static_cast<Int64>(c) : -1;
}

// Names come out in value order: with names a, b, c, the bits 5 give a,c. Bits that have no name
// are dropped, and the limit of 64 keeps the shift within the width of the word.
String setToText(const TEnumInfo& info, Int64 bits, bool brackets) {
    String s;
    for (Integer i = 0; i < info.Count() && i < 64; ++i)
        if (static_cast<UInt64>(bits) & (UInt64{1} << i)) {
            if (!s.empty()) s += ',';
            s += info.Name(i);
        }
    return brackets ? "[" + s + "]" : s;
}

// Brackets are optional and names may be padded with blanks. Repeated names do no harm, since each
// one only sets its bit again.
Int64 textToSet(const TPropInfo& p, const String& text) {
    String s = trim(text);
    if (!s.empty() && s.front() == '[') {
        // A lone [ fails here as well, being its own last character, so at least two characters
        // remain and the length below cannot wrap.
        if (s.back() != ']') detail::invalidValue(p.Name);
        s = s.substr(1, s.size() - 2);
    }
    UInt64 bits = 0;
    size_t pos = 0;
    // pos may equal the size, so empty text still gets one pass: it finds no name and no comma and
    // ends with the empty set. An empty name followed by a comma is an error, as in a,,b.
    while (pos <= s.size()) {
        size_t comma = s.find(',', pos);
        String name = trim(s.substr(pos, comma == String::npos ? String::npos : comma - pos));
        if (!name.empty()) {
            Integer v = p.EnumInfo()->Value(name);
            // Value answers -1 for an unknown name; a shift by that, or by 64 and more, would be
            // undefined.
            if (v < 0 || v >= 64) detail::invalidValue(p.Name);
            bits |= UInt64{1} << v;
        } else if (comma != String::npos) {
            detail::invalidValue(p.Name);
        }
        if (comma == String::npos) break;
        pos = comma + 1;
    }
    return static_cast<Int64>(bits);
}

// The component that names links from Instance: the root of the nearest
// component up the owner chain.
TComponent* lookupRoot(const TObject* Instance) {
    const TPersistent* p = dynamic_cast<const TPersistent*>(Instance);
    while (p && !dynamic_cast<const TComponent*>(p)) p = p->GetOwner();
    // The climb above takes a sub-object or collection item to its component. From there only one
    // owner step follows: a button owned by a form gives the form, and a form without an owner
    // gives itself.
    auto* c = const_cast<TComponent*>(dynamic_cast<const TComponent*>(p));
    if (!c) return nullptr;
    return c->Owner() ? c->Owner() : c;
}

} // namespace

void detail::invalidValue(const String&) { throw EPropertyError("Invalid property value"); }

// KX_ENUM passes its arguments as one string, such as "alNone, alTop", so each piece is trimmed. A
// name's position becomes its value, here 0 and 1; empty pieces are skipped and use up no number.
TEnumInfo::TEnumInfo(const char* TypeName, const char* CommaSeparatedNames) : typeName_(TypeName) {
    String all = CommaSeparatedNames;
    size_t pos = 0;
    while (pos <= all.size()) {
        size_t comma = all.find(',', pos);
        String name = trim(all.substr(pos, comma == String::npos ? String::npos : comma - pos));
        if (!name.empty()) names_.push_back(name);
        if (comma == String::npos) break;
        pos = comma + 1;
    }
}

String TEnumInfo::Name(Integer Value) const {
    if (Value < 0 || Value >= Count()) return {};
    return names_[static_cast<size_t>(Value)];
}

Integer TEnumInfo::Value(const String& Name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameName(names_[i], Name)) return static_cast<Integer>(i);
    return -1;
}

String GetEnumName(const TEnumInfo& Info, Integer Value) { return Info.Name(Value); }
Integer GetEnumValue(const TEnumInfo& Info, const String& Name) { return Info.Value(Name); }

const TEnumInfo& BooleanEnumInfo() {
    // The order fixes False as 0 and True as 1. A function-local static is built on first use, so
    // it is ready even for code that runs during program start.
    static const TEnumInfo info("Boolean", "False, True");
    return info;
}

TTypeKind TPropInfo::TypeKind() const {
    switch (Kind) {
    case pkInteger: return tkInteger;
    case pkInt64: return tkInt64;
    // Both character widths share pkChar; makeProp sets the limit to 255 for char and 0xFFFF for
    // char16_t, which tells them apart.
    case pkChar: return MaxValue > 255 ? tkWChar : tkChar;
    case pkEnumeration:
    case pkBoolean: return tkEnumeration;
    case pkSet: return tkSet;
    case pkFloat: return tkFloat;
    case pkString: return tkUString;
    case pkClass:
    case pkComponent:
    case pkCollection: return tkClass;
    case pkEvent: return tkMethod;
    }
    return tkUnknown;
}

// These are the kinds for which makeProp fills GetOrd, so a true result means it can be called.
// SetOrd may still be empty.
bool TPropInfo::IsOrdinal() const {
    return Kind == pkInteger || Kind == pkInt64 || Kind == pkChar || Kind == pkEnumeration || Kind == pkBoolean ||
           Kind == pkSet;
}

bool TPropInfo::IsWritable() const {
    switch (Kind) {
    case pkFloat: return static_cast<bool>(SetFloat);
    case pkString: return static_cast<bool>(SetStr);
    case pkClass:
    case pkComponent:
    case pkCollection: return static_cast<bool>(SetObj);
    case pkEvent: return static_cast<bool>(SetEvent);
    // What remains are the ordinal kinds, which share SetOrd.
    default: return static_cast<bool>(SetOrd);
    }
}

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName) {
    return Instance ? ClassOf(Instance)->FindProperty(PropName) : nullptr;
}

const TPropInfo* GetPropInfo(TClass AClass, const String& PropName) {
    return AClass ? AClass->FindProperty(PropName) : nullptr;
}

std::vector<const TPropInfo*> GetPropList(const TObject* Instance) {
    if (!Instance) return {};
    return ClassOf(Instance)->Properties();
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) {
    return GetPropInfo(Instance, PropName) != nullptr;
}

bool IsStoredProp(const TObject* Instance, const TPropInfo* Prop) {
    // Only the predicate is consulted; comparing the value with Default is left to the caller.
    return !Prop->StoredProc || Prop->StoredProc(Instance);
}

Int64 GetOrdProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (!p.IsOrdinal()) invalidType(PropName);
    return p.GetOrd(Instance);
}

void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (!p.IsOrdinal()) invalidType(PropName);
    if (!p.SetOrd) throw EPropertyError("Property is read-only");
    p.SetOrd(Instance, Value);
}

String GetStrProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkString) invalidType(PropName);
    return p.GetStr(Instance);
}

void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkString) invalidType(PropName);
    if (!p.SetStr) throw EPropertyError("Property is read-only");
    p.SetStr(Instance, Value);
}

Extended GetFloatProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkFloat) invalidType(PropName);
    return p.GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, const String& PropName, Extended Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkFloat) invalidType(PropName);
    if (!p.SetFloat) throw EPropertyError("Property is read-only");
    p.SetFloat(Instance, Value);
}

TObject* GetObjectProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    // Testing the accessor instead of the kind admits sub-objects, component links and collections
    // alike, since makeProp fills GetObj for all three.
    if (!p.GetObj) invalidType(PropName);
    return p.GetObj(Instance);
}

void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (!p.GetObj) invalidType(PropName);
    if (!p.SetObj) throw EPropertyError("Property is read-only");
    // SetObj raises if Value is not of the property's declared class; null passes through and
    // clears the reference.
    p.SetObj(Instance, Value);
}

String GetEnumProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkEnumeration && p.Kind != pkBoolean) invalidType(PropName);
    return p.EnumInfo()->Name(static_cast<Integer>(p.GetOrd(Instance)));
}

void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkEnumeration && p.Kind != pkBoolean) invalidType(PropName);
    // Only names are accepted here, whereas SetPropValue also takes a number.
    Integer v = p.EnumInfo()->Value(trim(Value));
    if (v < 0) detail::invalidValue(PropName);
    // Going through SetOrdProp repeats the lookup but applies the read-only check before the
    // accessor is called.
    SetOrdProp(Instance, PropName, v);
}

String GetSetProp(const TObject* Instance, const String& PropName, bool Brackets) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkSet) invalidType(PropName);
    return setToText(*p.EnumInfo(), p.GetOrd(Instance), Brackets);
}

void SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkSet) invalidType(PropName);
    SetOrdProp(Instance, PropName, textToSet(p, Value));
}

String GetPropValue(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    switch (p.Kind) {
    case pkInteger:
    case pkInt64: return std::to_string(p.GetOrd(Instance));
    case pkChar: {
        String s;
        // A value above 127 becomes a multi-byte sequence, which singleCodePoint turns back into
        // one value when the text is set.
        AppendUTF8(s, static_cast<char32_t>(p.GetOrd(Instance)));
        return s;
    }
    case pkEnumeration:
    case pkBoolean: return p.EnumInfo()->Name(static_cast<Integer>(p.GetOrd(Instance)));
    case pkSet: return setToText(*p.EnumInfo(), p.GetOrd(Instance), true);
    case pkFloat: return formatDouble(p.GetFloat(Instance));
    case pkString: return p.GetStr(Instance);
    case pkComponent: {
        auto* c = dynamic_cast<TComponent*>(p.GetObj(Instance));
        // The name is formed relative to the same root that SetPropValue searches.
        return c ? ComponentReferenceName(c, lookupRoot(Instance)) : String();
    }
    case pkClass:
    case pkCollection: {
        TObject* o = p.GetObj(Instance);
        if (!o) return {};
        // Sub-objects and collections show only their class, as in (TFont). SetPropValue refuses
        // these kinds, so this text is for display.
        String s = "(";
        s += o->ClassName();
        s += ')';
        return s;
    }
    case pkEvent: return GetMethodProp(Instance, PropName);
    }
    return {};
}

void SetPropValue(TObject* Instance, const String& PropName, const String& Value) {
    const TPropInfo& p = findProp(Instance, PropName);
    switch (p.Kind) {
    case pkInteger:
    case pkInt64: {
        Int64 v;
        if (!parseInt64(Value, v)) detail::invalidValue(PropName);
        SetOrdProp(Instance, PropName, v);
        return;
    }
    case pkChar: {
        // The text is not trimmed, because a blank is itself a valid character.
        Int64 v = singleCodePoint(Value);
        if (v < 0) detail::invalidValue(PropName);
        SetOrdProp(Instance, PropName, v);
        return;
    }
    case pkEnumeration:
    case pkBoolean: {
        Int64 v = p.EnumInfo()->Value(trim(Value));
        // The name is tried first and a number second, so both True and 1 set a Boolean. A parsed
        // -1 passes this test and is refused by the range check in SetOrd.
        if (v < 0 && !parseInt64(Value, v)) detail::invalidValue(PropName);
        SetOrdProp(Instance, PropName, v);
        return;
    }
    case pkSet: SetOrdProp(Instance, PropName, textToSet(p, Value)); return;
    case pkFloat: {
        double v;
        if (!parseDouble(Value, v)) detail::invalidValue(PropName);
        SetFloatProp(Instance, PropName, v);
        return;
    }
    case pkString: SetStrProp(Instance, PropName, Value); return;
    case pkComponent: {
        String name = trim(Value);
        TComponent* target = nullptr;
        if (!name.empty()) {
            // Empty text clears the link, but a name that cannot be found is an error and leaves
            // the old link in place.
            target = FindNamedComponent(lookupRoot(Instance), name);
            if (!target) detail::invalidValue(PropName);
        }
        SetObjectProp(Instance, PropName, target);
        return;
    }
    case pkClass:
    // invalidType does not return, so control cannot run on into the event case.
    case pkCollection: invalidType(PropName);
    // The method is looked up on the root, not on Instance: a button's click handler is a
    // published method of its form.
    case pkEvent: SetMethodProp(Instance, PropName, lookupRoot(Instance), trim(Value)); return;
    }
}

std::any MethodAddress(TObject* Root, const String& MethodName) {
    if (!Root || MethodName.empty()) return {};
    const TMethodInfo* m = ClassOf(Root)->FindMethod(MethodName);
    // A method declared with Method() captures Root as a raw pointer, so the result must not be
    // called once Root is gone. An unknown name gives an empty any.
    return m ? m->Bind(Root) : std::any();
}

bool IsEventAssigned(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkEvent) invalidType(PropName);
    return p.EventAssigned(Instance);
}

String GetMethodProp(const TObject* Instance, const String& PropName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkEvent) invalidType(PropName);
    auto* persistent = dynamic_cast<const TPersistent*>(Instance);
    // The assigned test comes first because code can clear the event member directly, which leaves
    // the recorded name behind.
    if (!persistent || !p.EventAssigned(Instance)) return {};
    return persistent->EventBinding(p.Name);
}

// Changes the event and its recorded method name together. Instances that are not TPersistent
// still get the handler, but have nowhere to keep the name.
void SetMethodProp(TObject* Instance, const String& PropName, TObject* Root, const String& MethodName) {
    const TPropInfo& p = findProp(Instance, PropName);
    if (p.Kind != pkEvent) invalidType(PropName);
    auto* persistent = dynamic_cast<TPersistent*>(Instance);
    if (MethodName.empty()) {
        p.SetEvent(Instance, std::any());
        if (persistent) persistent->SetEventBinding(p.Name, String());
        return;
    }
    const TMethodInfo* m = Root ? ClassOf(Root)->FindMethod(MethodName) : nullptr;
    if (!m) throw EPropertyError("Method " + MethodName + " not found");
    // SetEvent raises if the method's signature differs, so it must run before the name is
    // recorded; a failed call then leaves both handler and name as they were. The declared
    // spellings are stored, whatever case the caller used.
    p.SetEvent(Instance, m->Bind(Root));
    if (persistent) persistent->SetEventBinding(p.Name, m->Name);
}

} // namespace kx
