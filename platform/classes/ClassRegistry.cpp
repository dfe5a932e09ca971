/*
 * Makes one metaclass per C++ class on demand and keeps a separate list of the classes that can be
 * found by name. ClassOf creates the metaclass, AddPublished fills it with properties and methods,
 * and RegisterClass gives it the factory that Create calls. Parents come from the C++ run-time
 * type information, and inherited members are found by walking that chain. The shared registry
 * carries a generation number that tells a metaclass when its cached property list is stale.
 */
#include "platform/classes/ClassRegistry.h"

#include <cxxabi.h>

#include <map>
#include <typeindex>

#include "platform/classes/Properties.h"

namespace kx {

namespace {

// byType owns the metaclasses through unique_ptr, so a TClass keeps its address as the map grows;
// registered only points at them.
struct Registry {
    std::map<std::type_index, std::unique_ptr<TMetaClass>> byType;
    std::vector<TClass> registered;
    // Bumped whenever a published table is added, so cached inherited
    // property lists are rebuilt.
    unsigned generation = 1;
};

// Built on the first call, because static initializers in other units register classes in no fixed
// order before main.
Registry& registry() {
    static Registry r;
    return r;
}

bool derivesFromTObject(const std::type_info& t) {
    if (t == typeid(TObject)) return true;
    if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&t)) return derivesFromTObject(*si->__base_type);
    // Type information of this kind describes multiple or virtual bases. A class without bases
    // matches neither cast and ends at false.
    if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&t))
        for (unsigned i = 0; i < vmi->__base_count; ++i)
            if (derivesFromTObject(*vmi->__base_info[i].__base_type)) return true;
    return false;
}

// The direct base on the TObject line, read from the C++ run-time type
// information, so a table need not name its parent class.
const std::type_info* objectBase(const std::type_info& t) {
    if (auto* si = dynamic_cast<const abi::__si_class_type_info*>(&t))
        return derivesFromTObject(*si->__base_type) ? si->__base_type : nullptr;
    // With several bases, the first in declaration order that leads to TObject becomes the parent,
    // and the search stops there.
    if (auto* vmi = dynamic_cast<const abi::__vmi_class_type_info*>(&t))
        for (unsigned i = 0; i < vmi->__base_count; ++i)
            if (derivesFromTObject(*vmi->__base_info[i].__base_type)) return vmi->__base_info[i].__base_type;
    return nullptr;
}

} // namespace

TMetaClass::TMetaClass(const std::type_info& Type) : type_(&Type), name_(ClassNameOf(Type)) {}

TMetaClass::~TMetaClass() = default;

TClass ClassOf(const std::type_info& Type) {
    auto& slot = registry().byType[std::type_index(Type)];
    if (!slot) slot = std::make_unique<TMetaClass>(Type);
    return slot.get();
}

const TMetaClass* TMetaClass::ClassParent() const {
    // Null is a valid answer, so a separate flag records that the parent has been looked up.
    if (!parentKnown_) {
        const std::type_info* base = *type_ == typeid(TObject) ? nullptr : objectBase(*type_);
        parent_ = base ? ClassOf(*base) : nullptr;
        parentKnown_ = true;
    }
    return parent_;
}

// A class inherits from itself, and a null Ancestor gives false. Comparing pointers is enough
// because ClassOf hands out one metaclass per type.
bool TMetaClass::InheritsFrom(const TMetaClass* Ancestor) const {
    for (const TMetaClass* c = this; c; c = c->ClassParent())
        if (c == Ancestor) return true;
    return false;
}

TPersistent* TMetaClass::Create(TComponent* AOwner) const {
    if (!factory_) throw EInvalidOperation("Cannot create an instance of " + name_);
    return factory_(AOwner);
}

const std::vector<const TPropInfo*>& TMetaClass::Properties() const {
    // The registry starts at generation 1 and a new metaclass at 0, so the first call builds the
    // list. A rebuild changes the vector in place, so iterators into an earlier result do not
    // survive it.
    if (allPropsGeneration_ != registry().generation) {
        allProps_.clear();
        if (const TMetaClass* parent = ClassParent()) allProps_ = parent->Properties();
        for (auto& own : ownProps_) {
            bool replaced = false;
            for (auto& p : allProps_)
                if (SameName(p->Name, own->Name)) {
                    // The own entry takes the ancestor's position: inherited A, B with own B, C
                    // gives A, own B, C.
                    p = own.get();
                    replaced = true;
                    break;
                }
            if (!replaced) allProps_.push_back(own.get());
        }
        allPropsGeneration_ = registry().generation;
    }
    return allProps_;
}

const TPropInfo* TMetaClass::FindProperty(const String& Name) const {
    for (const TPropInfo* p : Properties())
        if (SameName(p->Name, Name)) return p;
    return nullptr;
}

// The search starts at the class itself, so its own method hides an inherited one of the same
// name.
const TMethodInfo* TMetaClass::FindMethod(const String& Name) const {
    for (const TMetaClass* c = this; c; c = c->ClassParent())
        for (auto& m : c->ownMethods_)
            if (SameName(m->Name, Name)) return m.get();
    return nullptr;
}

// Own methods come first, the reverse of Properties, and a redeclared name appears once per class
// that declares it.
std::vector<const TMethodInfo*> TMetaClass::Methods() const {
    std::vector<const TMethodInfo*> result;
    for (const TMetaClass* c = this; c; c = c->ClassParent())
        for (auto& m : c->ownMethods_) result.push_back(m.get());
    return result;
}

void TMetaClass::AddPublished(const std::vector<TPublishedDecl>& Decls) {
    for (auto& d : Decls) {
        if (d.Prop) {
            bool replaced = false;
            for (auto& p : ownProps_)
                if (SameName(p->Name, d.Prop->Name)) {
                    p = d.Prop;
                    replaced = true;
                }
            if (!replaced) ownProps_.push_back(d.Prop);
        }
        if (d.Method) ownMethods_.push_back(d.Method);
    }
    // Cached lists hold raw pointers, and a property replaced above may already be freed. The new
    // generation makes this class and its descendants rebuild before their lists are used again.
    ++registry().generation;
}

TPublishedRegistration::TPublishedRegistration(const std::type_info& Type, const std::vector<TPublishedDecl>& Decls) {
    const_cast<TMetaClass*>(ClassOf(Type))->AddPublished(Decls);
}

// Both checks come before any change, so a name clash leaves the class as it was, and a repeated
// registration keeps the first factory.
void RegisterClass(TClass AClass, TPersistentFactory Factory) {
    auto& reg = registry();
    for (TClass c : reg.registered) {
        if (c == AClass) return;
        if (SameName(c->ClassName(), AClass->ClassName()))
            throw EFilerError("A class named " + AClass->ClassName() + " already exists");
    }
    const_cast<TMetaClass*>(AClass)->SetFactory(std::move(Factory));
    reg.registered.push_back(AClass);
}

// Ends lookup by name only: the metaclass and its factory stay, so a TClass already held can still
// create instances.
void UnRegisterClass(TClass AClass) {
    auto& list = registry().registered;
    std::erase(list, AClass);
}

TClass GetClass(const String& ClassName) {
    for (TClass c : registry().registered)
        if (SameName(c->ClassName(), ClassName)) return c;
    return nullptr;
}

std::vector<TClass> RegisteredClasses() { return registry().registered; }

TClass FindClass(const String& ClassName) {
    if (TClass c = GetClass(ClassName)) return c;
    throw EClassNotFound("Class " + ClassName + " not found");
}

} // namespace kx
