// Class references (metaclasses) and the registry that constructs a
// registered class by name, as form files need.
#pragma once

#include <functional>
#include <memory>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "platform/classes/Persistent.h"

namespace kx {

class TComponent;
struct TPropInfo;
struct TMethodInfo;
struct TPublishedDecl;

// A virtual constructor: builds an instance, with AOwner for components.
using TPersistentFactory = std::function<TPersistent*(TComponent* AOwner)>;

// One per C++ class derived from TObject, made on first use. Holds what the
// class publishes and, once registered, how to construct it.
class TMetaClass {
public:
    TMetaClass(const std::type_info& Type);
    ~TMetaClass();
    TMetaClass(const TMetaClass&) = delete;
    TMetaClass& operator=(const TMetaClass&) = delete;

    const String& ClassName() const { return name_; }
    const std::type_info& Type() const { return *type_; }
    // The nearest base class derived from TObject; null for TObject.
    const TMetaClass* ClassParent() const;
    bool InheritsFrom(const TMetaClass* Ancestor) const;

    bool CanCreate() const { return static_cast<bool>(factory_); }
    // Raises EInvalidOperation for a class that was registered without a
    // way to construct it (or not registered).
    TPersistent* Create(TComponent* AOwner) const;

    // The published properties, the ancestors' first; a class that
    // redeclares an inherited property (to change its default) replaces it.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(const String& Name) const;
    const TMethodInfo* FindMethod(const String& Name) const;
    // The published methods, own and inherited.
    std::vector<const TMethodInfo*> Methods() const;

    // Used by KX_PUBLISHED and RegisterClass.
    void AddPublished(const std::vector<TPublishedDecl>& Decls);
    void SetFactory(TPersistentFactory Factory) { factory_ = std::move(Factory); }

private:
    const std::type_info* type_;
    String name_;
    TPersistentFactory factory_;
    std::vector<std::shared_ptr<const TPropInfo>> ownProps_;
    std::vector<std::shared_ptr<const TMethodInfo>> ownMethods_;
    mutable const TMetaClass* parent_ = nullptr;
    mutable bool parentKnown_ = false;
    mutable std::vector<const TPropInfo*> allProps_;
    mutable unsigned allPropsGeneration_ = 0;
};

using TClass = const TMetaClass*;
using TPersistentClass = TClass;
using TComponentClass = TClass;

TClass ClassOf(const std::type_info& Type);
template <typename T>
TClass ClassOf() {
    static_assert(std::is_base_of_v<TObject, T>, "a class reference needs a TObject descendant");
    return ClassOf(typeid(T));
}
inline TClass ClassOf(const TObject* Instance) { return ClassOf(typeid(*Instance)); }

template <typename T>
TPersistentFactory DefaultFactory() {
    if constexpr (std::is_abstract_v<T>) {
        return nullptr;
    } else if constexpr (std::is_constructible_v<T, TComponent*>) {
        return [](TComponent* AOwner) -> TPersistent* { return new T(AOwner); };
    } else if constexpr (std::is_default_constructible_v<T>) {
        return [](TComponent*) -> TPersistent* { return new T(); };
    } else {
        return nullptr;
    }
}

// Registering the same class again does nothing; another class under a name
// already taken raises EFilerError "A class named X already exists".
void RegisterClass(TClass AClass, TPersistentFactory Factory);
template <typename T>
void RegisterClass() {
    static_assert(std::is_base_of_v<TPersistent, T>, "only persistent classes are registered");
    RegisterClass(ClassOf<T>(), DefaultFactory<T>());
}
template <typename... T>
void RegisterClasses() {
    (RegisterClass<T>(), ...);
}
// At namespace scope in the unit that defines the classes: registers them
// for form files whenever that unit is linked in.
#define KX_REGISTER_CLASSES(...) KX_REGISTER_CLASSES_AT(__LINE__, __VA_ARGS__)
#define KX_REGISTER_CLASSES_AT(L, ...) KX_REGISTER_CLASSES_NAMED(kxClassesRegistered##L, __VA_ARGS__)
#define KX_REGISTER_CLASSES_NAMED(N, ...)                  \
    namespace {                                            \
    const bool N = [] {                                    \
        ::kx::RegisterClasses<__VA_ARGS__>();              \
        return true;                                       \
    }();                                                   \
    }
void UnRegisterClass(TClass AClass);
// By name without regard to case: GetClass answers null, FindClass raises
// EClassNotFound "Class X not found".
TClass GetClass(const String& ClassName);
TClass FindClass(const String& ClassName);
// Every registered class, in the order of registration.
std::vector<TClass> RegisteredClasses();

} // namespace kx
