// Objects that can be assigned to one another and stored in form files.
#pragma once

#include <map>
#include <memory>

#include "platform/rtl/Object.h"

namespace kx {

class TFiler;
class TReader;
class TWriter;

class TPersistent : public TObject {
public:
    // Copies Source into this object. The default asks Source to do it
    // (AssignTo) and, failing that, raises EConvertError
    // "Cannot assign a <Source> to a <this>".
    virtual void Assign(TPersistent* Source);

    // The object this one belongs to for naming and streaming: a collection
    // item's collection, a collection's owner, a component's owner.
    virtual TPersistent* GetOwner() const { return nullptr; }
    // The name a designer shows: "Form1.Button1", "Form1.Items[2]".
    virtual String GetNamePath() const;

    // The method name an event property was bound to by a form file or by
    // SetMethodProp; the writer stores it. Empty when none is known.
    String EventBinding(const String& PropName) const;
    void SetEventBinding(const String& PropName, const String& MethodName);

protected:
    virtual void AssignTo(TPersistent* Dest);
    // Declares the properties streamed outside the published table:
    // Filer.DefineProperty / Filer.DefineBinaryProperty.
    virtual void DefineProperties(TFiler& Filer);
    [[noreturn]] void AssignError(TPersistent* Source);

private:
    friend class TFiler;
    friend class TReader;
    friend class TWriter;
    std::unique_ptr<std::map<String, String>> eventBindings_;
};

// Names of components, properties and classes compare without regard to
// ASCII case.
bool SameName(const String& A, const String& B);
// A Pascal identifier: a letter or underscore, then letters, digits, underscores.
bool IsValidName(const String& Ident);

} // namespace kx
