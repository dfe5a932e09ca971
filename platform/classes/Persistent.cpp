/*
 * Supplies the default assignment path, the dotted name path and a lazily created table from event
 * names to method names. Assignment is a double dispatch: the target asks the source to copy
 * itself, and a pair nobody handles ends in EConvertError. Event names are matched with the
 * case-blind SameName, not by the map's own ordering.
 */
#include "platform/classes/Persistent.h"

#include <cctype>

namespace kx {

bool SameName(const String& A, const String& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

bool IsValidName(const String& Ident) {
    if (Ident.empty()) return false;
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!alpha(Ident[0])) return false;
    for (char c : Ident)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source) Source->AssignTo(this);
    else AssignError(nullptr);
}

// Reached when the source has no copy of its own to offer. Dest raises the error so that its class
// is named as the target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::DefineProperties(TFiler&) {}

void TPersistent::AssignError(TPersistent* Source) {
    String source = Source ? Source->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + source + " to a " + ClassName());
}

String TPersistent::GetNamePath() const {
    String result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        String path = owner->GetNamePath();
        if (!path.empty()) result = path + "." + result;
    }
    return result;
}

String TPersistent::EventBinding(const String& PropName) const {
    if (!eventBindings_) return {};
    for (auto& [k, v] : *eventBindings_)
        if (SameName(k, PropName)) return v;
    return {};
}

void TPersistent::SetEventBinding(const String& PropName, const String& MethodName) {
    if (!eventBindings_) {
        if (MethodName.empty()) return;
        eventBindings_ = std::make_unique<std::map<String, String>>();
    }
    // The map's keys are case-sensitive, so the old entry is found by a scan; without it OnClick
    // and onclick could both stay. The loop must stop after erase, which invalidates the iterator.
    for (auto it = eventBindings_->begin(); it != eventBindings_->end(); ++it)
        if (SameName(it->first, PropName)) {
            eventBindings_->erase(it);
            break;
        }
    if (!MethodName.empty()) (*eventBindings_)[PropName] = MethodName;
}

} // namespace kx
