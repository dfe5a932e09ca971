// Publishing an event that a box control keeps elsewhere: in an inner
// control (the list box's drag events, whose sender is the inner list) or
// behind a setter that hands it on (the combo box's drop-down drawing).
#pragma once

#include <any>
#include <memory>
#include <type_traits>

#include "platform/classes/Properties.h"

namespace kx {

// Get reads the std::function that holds the event; Set stores a new one,
// an empty one to clear it.
template <typename C, typename G, typename S>
TPublishedDecl EventThrough(const char* Name, G Get, S Set) {
    using F = std::remove_cvref_t<std::invoke_result_t<G, const C&>>;
    auto p = std::make_shared<TPropInfo>();
    p->Name = Name;
    p->Kind = pkEvent;
    p->EventAssigned = [Get](const TObject* o) { return static_cast<bool>(Get(*detail::instanceOf<C>(o))); };
    p->SetEvent = [Set, name = p->Name](TObject* o, const std::any& fn) {
        C& c = *detail::instanceOf<C>(o);
        if (!fn.has_value()) {
            Set(c, F());
            return;
        }
        const F* typed = std::any_cast<F>(&fn);
        if (!typed) detail::invalidValue(name);
        Set(c, *typed);
    };
    return TPublishedDecl{p, nullptr};
}

} // namespace kx
