// Published properties: a per-class table of named, typed accessors that
// form files, text forms and design-time editors read.
//
// Declared once beside the class, at namespace scope (C unqualified):
//
//   KX_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient);
//   KX_PUBLISHED(TPanel,
//       Prop("Caption", &TPanel::Caption, &TPanel::SetCaption),
//       Prop("Align", &TPanel::Align, &TPanel::SetAlign).Default(alNone),
//       Prop("Font", &TPanel::Font, &TPanel::SetFont),      // sub-object, streamed in place
//       Prop("Buddy", &TPanel::Buddy, &TPanel::SetBuddy),   // component link
//       Prop("Items", &TPanel::Items, &TPanel::SetItems),   // collection
//       Prop("Width", &TPanel::Width, &TPanel::SetWidth).Stored(&TPanel::IsWidthStored),
//       Event("OnClick", &TPanel::OnClick),
//       Method("PanelClick", &TPanel::PanelClick));
//
// The kind follows from the const getter's type: bool, char/char16_t, an
// enum with KX_ENUM names, TSet<enum>, integers, float/double, String, and
// pointers to TCollection, TComponent or other TObject descendants
// (persistent sub-objects and string lists, streamed in place as
// "Font.Name" and "Lines.Strings"). Without a setter a property is
// read-only; sub-objects and collections still stream through the getter.
//
// What a form file stores: ordinal values unless equal to a declared
// Default (without one, always); strings unless empty; floats unless 0;
// links unless nil; events bound to a method name; every collection; and
// nothing whose Stored predicate says false. Against an ancestor, only
// values that differ from it.
//
// The declaration registers itself when the program starts: keep it in
// the header or in the .cpp that defines the class's members, so that the
// linker keeps it.
#pragma once

#include <any>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"

namespace kx {

enum TPropKind {
    pkInteger,
    pkInt64,
    pkChar,
    pkEnumeration,
    pkBoolean,
    pkSet,
    pkFloat,
    pkString,
    pkClass,      // a persistent sub-object (Font), streamed in place
    pkComponent,  // a link to a component, resolved by name
    pkCollection, // a TCollection sub-object
    pkEvent
};

// The class library's type kinds, for code that switches on them.
enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString
};

// The value names of an enumeration, values 0 .. Count()-1.
class TEnumInfo {
public:
    // Names as one comma-separated list, the way KX_ENUM spells them.
    TEnumInfo(const char* TypeName, const char* CommaSeparatedNames);
    const String& TypeName() const { return typeName_; }
    Integer Count() const { return static_cast<Integer>(names_.size()); }
    Integer MinValue() const { return 0; }
    Integer MaxValue() const { return Count() - 1; }
    // Empty for a value out of range.
    String Name(Integer Value) const;
    // -1 for an unknown name; names compare without regard to case.
    Integer Value(const String& Name) const;

private:
    String typeName_;
    std::vector<String> names_;
};

String GetEnumName(const TEnumInfo& Info, Integer Value);
Integer GetEnumValue(const TEnumInfo& Info, const String& Name);
const TEnumInfo& BooleanEnumInfo();

using TEnumInfoFn = const TEnumInfo& (*)();

struct TPropInfo {
    String Name;
    TPropKind Kind = pkInteger;
    TEnumInfoFn EnumType = nullptr; // enumeration, set element
    bool IsSingle = false;          // float stored as single precision
    Int64 MinValue = 0;
    Int64 MaxValue = 0;
    bool HasDefault = false;
    Int64 Default = 0;
    const std::type_info* ClassType = nullptr; // class, component, collection
    TClass PropClass() const { return ClassType ? ClassOf(*ClassType) : nullptr; }
    std::function<bool(const TObject*)> StoredProc; // empty: stored

    std::function<Int64(const TObject*)> GetOrd;
    std::function<void(TObject*, Int64)> SetOrd;
    std::function<double(const TObject*)> GetFloat;
    std::function<void(TObject*, double)> SetFloat;
    std::function<String(const TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<TObject*(const TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    std::function<bool(const TObject*)> EventAssigned;
    // An empty std::any clears the event; otherwise it must hold the
    // event's exact std::function type.
    std::function<void(TObject*, const std::any&)> SetEvent;

    const TEnumInfo* EnumInfo() const { return EnumType ? &EnumType() : nullptr; }
    TTypeKind TypeKind() const;
    bool IsOrdinal() const;
    bool IsWritable() const;
};

// A published method: bound to an instance it becomes the std::function an
// event property of the same signature takes.
struct TMethodInfo {
    String Name;
    std::function<std::any(TObject* Instance)> Bind;
};

// One entry of a KX_PUBLISHED list.
struct TPublishedDecl {
    std::shared_ptr<TPropInfo> Prop;
    std::shared_ptr<TMethodInfo> Method;

    template <typename V>
    TPublishedDecl& Default(V Value) {
        Prop->HasDefault = true;
        if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) Prop->Default = static_cast<Int64>(Value);
        else Prop->Default = static_cast<Int64>(Value.Bits());
        return *this;
    }
    TPublishedDecl& NoDefault() {
        Prop->HasDefault = false;
        return *this;
    }
    TPublishedDecl& Stored(bool Value) {
        if (Value) Prop->StoredProc = nullptr;
        else Prop->StoredProc = [](const TObject*) { return false; };
        return *this;
    }
    template <typename D>
    TPublishedDecl& Stored(bool (D::*Pred)() const) {
        Prop->StoredProc = [Pred](const TObject* o) {
            auto* d = dynamic_cast<const D*>(o);
            return d ? (d->*Pred)() : true;
        };
        return *this;
    }
};

struct TPublishedRegistration {
    TPublishedRegistration(const std::type_info& Type, const std::vector<TPublishedDecl>& Decls);
};

namespace detail {

template <typename T>
struct IsSet : std::false_type {};
template <typename E>
struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};

template <typename C>
const C* instanceOf(const TObject* o) {
    auto* c = dynamic_cast<const C*>(o);
    if (!c) throw EPropertyError("Invalid property value: the object has no such property");
    return c;
}
template <typename C>
C* instanceOf(TObject* o) {
    return const_cast<C*>(instanceOf<C>(static_cast<const TObject*>(o)));
}

[[noreturn]] void invalidValue(const String& PropName);

template <typename E>
TEnumInfoFn enumInfoFn() {
    return +[]() -> const TEnumInfo& { return KxEnumInfo(static_cast<E*>(nullptr)); };
}

// Fills kind, limits and the typed accessors from a getter and an optional
// setter written over const C& / C&.
template <typename C, typename R>
TPublishedDecl makeProp(const char* Name, std::function<R(const C&)> Get, std::function<void(C&, R)> Set) {
    static_assert(std::is_base_of_v<TObject, C>, "published properties belong to TObject descendants");
    auto p = std::make_shared<TPropInfo>();
    p->Name = Name;
    auto get = [Get](const TObject* o) -> R { return Get(*instanceOf<C>(o)); };
    if constexpr (std::is_same_v<R, String>) {
        p->Kind = pkString;
        p->GetStr = get;
        if (Set) p->SetStr = [Set](TObject* o, const String& v) { Set(*instanceOf<C>(o), v); };
    } else if constexpr (std::is_floating_point_v<R>) {
        p->Kind = pkFloat;
        p->IsSingle = std::is_same_v<R, float>;
        p->GetFloat = [get](const TObject* o) { return static_cast<double>(get(o)); };
        if (Set) p->SetFloat = [Set](TObject* o, double v) { Set(*instanceOf<C>(o), static_cast<R>(v)); };
    } else if constexpr (std::is_pointer_v<R>) {
        using Obj = std::remove_cv_t<std::remove_pointer_t<R>>;
        static_assert(std::is_base_of_v<TObject, Obj>, "object properties hold TObject descendants");
        if constexpr (std::is_base_of_v<TCollection, Obj>) p->Kind = pkCollection;
        else if constexpr (std::is_base_of_v<TComponent, Obj>) p->Kind = pkComponent;
        else p->Kind = pkClass;
        p->ClassType = &typeid(Obj);
        p->GetObj = [get](const TObject* o) -> TObject* { return const_cast<Obj*>(get(o)); };
        if (Set)
            p->SetObj = [Set, name = p->Name](TObject* o, TObject* v) {
                Obj* typed = nullptr;
                if (v && !(typed = dynamic_cast<Obj*>(v))) invalidValue(name);
                Set(*instanceOf<C>(o), typed);
            };
    } else {
        // Ordinal kinds travel as Int64 and are range-checked on the way in.
        if constexpr (std::is_same_v<R, bool>) {
            p->Kind = pkBoolean;
            p->EnumType = &BooleanEnumInfo;
            p->MaxValue = 1;
        } else if constexpr (std::is_same_v<R, char>) {
            p->Kind = pkChar;
            p->MaxValue = 255;
        } else if constexpr (std::is_same_v<R, char16_t>) {
            p->Kind = pkChar;
            p->MaxValue = 0xFFFF;
        } else if constexpr (std::is_enum_v<R>) {
            p->Kind = pkEnumeration;
            p->EnumType = enumInfoFn<R>();
            // The range comes from the value names (EnumInfo()).
        } else if constexpr (IsSet<R>::value) {
            p->Kind = pkSet;
            p->EnumType = enumInfoFn<typename IsSet<R>::Element>();

        } else {
            static_assert(std::is_integral_v<R>, "unsupported published property type");
            p->Kind = sizeof(R) >= 8 ? pkInt64 : pkInteger;
            p->MinValue = static_cast<Int64>(std::numeric_limits<R>::min());
            p->MaxValue = std::numeric_limits<R>::max() > static_cast<UInt64>(std::numeric_limits<Int64>::max())
                              ? std::numeric_limits<Int64>::max()
                              : static_cast<Int64>(std::numeric_limits<R>::max());
        }
        p->GetOrd = [get](const TObject* o) -> Int64 {
            R v = get(o);
            if constexpr (IsSet<R>::value) return static_cast<Int64>(v.Bits());
            else if constexpr (std::is_same_v<R, char>) return static_cast<unsigned char>(v);
            else return static_cast<Int64>(v);
        };
        if (Set)
            p->SetOrd = [Set, info = p.get()](TObject* o, Int64 v) {
                C* c = instanceOf<C>(o);
                if constexpr (IsSet<R>::value) {
                    Integer count = info->EnumType().Count();
                    if (count < 64 && (static_cast<UInt64>(v) >> count) != 0) invalidValue(info->Name);
                    Set(*c, R::FromBits(static_cast<UInt64>(v)));
                } else if constexpr (std::is_enum_v<R>) {
                    if (v < 0 || v >= info->EnumType().Count()) invalidValue(info->Name);
                    Set(*c, static_cast<R>(v));
                } else {
                    if (v < info->MinValue || v > info->MaxValue) invalidValue(info->Name);
                    Set(*c, static_cast<R>(v));
                }
            };
    }
    return TPublishedDecl{p, nullptr};
}

} // namespace detail

// A property over a getter and an optional setter member function. The
// classes of getter and setter may be ancestors of the declaring class.
template <typename C, typename R>
TPublishedDecl Prop(const char* Name, R (C::*Get)() const) {
    using V = std::remove_cvref_t<R>;
    return detail::makeProp<C, V>(Name, [Get](const C& c) -> V { return (c.*Get)(); }, nullptr);
}
template <typename C, typename R, typename D, typename A>
TPublishedDecl Prop(const char* Name, R (C::*Get)() const, void (D::*Set)(A)) {
    using V = std::remove_cvref_t<R>;
    static_assert(std::is_base_of_v<C, D> || std::is_base_of_v<D, C>, "getter and setter of unrelated classes");
    using S = std::conditional_t<std::is_base_of_v<C, D>, D, C>;
    return detail::makeProp<S, V>(
        Name, [Get](const S& s) -> V { return (s.*Get)(); },
        [Set](S& s, V v) { (s.*Set)(static_cast<A>(v)); });
}
// A property over callables taking const C& and (C&, V).
template <typename C, typename G, typename S>
TPublishedDecl PropFn(const char* Name, G Get, S Set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    return detail::makeProp<C, V>(Name, std::function<V(const C&)>(Get), std::function<void(C&, V)>(Set));
}

// An event: a public std::function member.
template <typename C, typename F>
TPublishedDecl Event(const char* Name, F C::*Member) {
    auto p = std::make_shared<TPropInfo>();
    p->Name = Name;
    p->Kind = pkEvent;
    p->EventAssigned = [Member](const TObject* o) { return static_cast<bool>(detail::instanceOf<C>(o)->*Member); };
    p->SetEvent = [Member, name = p->Name](TObject* o, const std::any& fn) {
        C* c = detail::instanceOf<C>(o);
        if (!fn.has_value()) {
            c->*Member = nullptr;
            return;
        }
        const F* typed = std::any_cast<F>(&fn);
        if (!typed) detail::invalidValue(name);
        c->*Member = *typed;
    };
    return TPublishedDecl{p, nullptr};
}

// A published method that event properties of matching signature bind to.
template <typename C, typename Ret, typename... Args>
TPublishedDecl Method(const char* Name, Ret (C::*Fn)(Args...)) {
    auto m = std::make_shared<TMethodInfo>();
    m->Name = Name;
    m->Bind = [Fn](TObject* o) -> std::any {
        C* c = detail::instanceOf<C>(o);
        return std::function<Ret(Args...)>([c, Fn](Args... a) -> Ret { return (c->*Fn)(std::forward<Args>(a)...); });
    };
    return TPublishedDecl{nullptr, m};
}

#define KX_PUBLISHED(C, ...)                                                                                 \
    [[maybe_unused]] inline const ::kx::TPublishedRegistration kxPublished_##C {                            \
        typeid(C), [] {                                                                                      \
            using ::kx::Prop;                                                                                \
            using ::kx::PropFn;                                                                              \
            using ::kx::Event;                                                                               \
            using ::kx::Method;                                                                              \
            return std::vector<::kx::TPublishedDecl>{__VA_ARGS__};                                           \
        }()                                                                                                  \
    }

// Value names for an enumeration whose values run 0, 1, 2, ...; at namespace
// scope in the enumeration's own namespace.
#define KX_ENUM(E, ...)                                                                                      \
    [[maybe_unused]] inline const ::kx::TEnumInfo& KxEnumInfo(E*) {                                          \
        static const ::kx::TEnumInfo info(#E, #__VA_ARGS__);                                                 \
        return info;                                                                                         \
    }

// --- Access by name, without regard to case -------------------------------
// Unknown names raise EPropertyError "Property X does not exist"; a value of
// the wrong kind or out of range raises EPropertyError too.

const TPropInfo* GetPropInfo(const TObject* Instance, const String& PropName);
const TPropInfo* GetPropInfo(TClass AClass, const String& PropName);
std::vector<const TPropInfo*> GetPropList(const TObject* Instance);
bool IsPublishedProp(const TObject* Instance, const String& PropName);
bool IsStoredProp(const TObject* Instance, const TPropInfo* Prop);

Int64 GetOrdProp(const TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value);
String GetStrProp(const TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);
Extended GetFloatProp(const TObject* Instance, const String& PropName);
void SetFloatProp(TObject* Instance, const String& PropName, Extended Value);
TObject* GetObjectProp(const TObject* Instance, const String& PropName);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
String GetEnumProp(const TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);
// "akLeft,akTop", or "[akLeft,akTop]" with Brackets.
String GetSetProp(const TObject* Instance, const String& PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, const String& PropName, const String& Value);

// Any property as text and back: numbers, value names, sets in brackets,
// "True"/"False", a single character, a linked component's name as form
// files write it ("Button1", "Form2.Button1"), an event's method name.
String GetPropValue(const TObject* Instance, const String& PropName);
void SetPropValue(TObject* Instance, const String& PropName, const String& Value);

// Events by method name: the published method of Root, bound to Root.
std::any MethodAddress(TObject* Root, const String& MethodName);
bool IsEventAssigned(const TObject* Instance, const String& PropName);
String GetMethodProp(const TObject* Instance, const String& PropName);
// Raises EPropertyError when Root publishes no method of that name or of
// another signature; an empty MethodName clears the event.
void SetMethodProp(TObject* Instance, const String& PropName, TObject* Root, const String& MethodName);

} // namespace kx
