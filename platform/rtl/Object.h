// The root of the class library's object model. Header-only, so that the
// run-time library's lists can own objects without depending on the
// component layer.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace kx {

// The class name of a C++ type as the class library spells it: without
// namespaces or template arguments ("kx::TkxSkinData" reads "TkxSkinData").
inline String ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    String name = status == 0 && demangled ? String(demangled.get()) : String(type.name());
    if (auto lt = name.find('<'); lt != String::npos) name.erase(lt);
    if (auto colon = name.rfind("::"); colon != String::npos) name.erase(0, colon + 2);
    return name;
}

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The dynamic class name; a class may override it, which the class
    // registry does for classes registered under another name.
    virtual String ClassName() const { return ClassNameOf(typeid(*this)); }

    template <typename T>
    bool InheritsFrom() const {
        return dynamic_cast<const T*>(this) != nullptr;
    }
    // The class library's "is" and "as".
    template <typename T>
    bool Is() const {
        return InheritsFrom<T>();
    }
    template <typename T>
    T* As() {
        if (auto* p = dynamic_cast<T*>(this)) return p;
        throw EInvalidCast("Invalid class typecast");
    }
    template <typename T>
    const T* As() const {
        if (auto* p = dynamic_cast<const T*>(this)) return p;
        throw EInvalidCast("Invalid class typecast");
    }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Frees an object and clears the pointer, as the class library's FreeAndNil.
template <typename T>
void FreeAndNil(T*& obj) {
    T* tmp = obj;
    obj = nullptr;
    delete tmp;
}

} // namespace kx
