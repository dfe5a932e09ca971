// Scope helpers: what a block sets or starts is undone however the block is
// left, by its end, a return or an exception, without a hand-written catch
// that undoes and raises again.
//
//   FControlState.Include(csCreating);
//   TScopeExit created([&] { FControlState.Exclude(csCreating); });
//   CreateWnd();
//
//   TScopedValue activating(FActivating, true);   // back to what it was at the end
#pragma once

#include <exception>
#include <utility>

namespace kx {

// Runs Action when the scope ends, unless Dismiss was called. An action that
// raises while an exception is already leaving the scope is dropped, so that
// the first failure is the one that reaches the caller; at any other time its
// exception goes on to the caller as the block's own would.
template <class F>
class [[nodiscard]] TScopeExit {
public:
    explicit TScopeExit(F Action) : action_(std::move(Action)), exceptions_(std::uncaught_exceptions()) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;
    ~TScopeExit() noexcept(false) {
        if (!active_) return;
        if (std::uncaught_exceptions() <= exceptions_) {
            action_();
            return;
        }
        try {
            action_();
        } catch (...) {
        }
    }

    // For an undo needed only on failure: called once the block has done
    // what could fail.
    void Dismiss() { active_ = false; }

private:
    F action_;
    int exceptions_;
    bool active_ = true;
};

// Sets Variable to Value for the rest of the scope and puts back the value it
// had before, however the scope ends.
template <class T>
class [[nodiscard]] TScopedValue {
public:
    template <class V>
    TScopedValue(T& Variable, V&& Value) : variable_(Variable), saved_(std::move(Variable)) {
        variable_ = std::forward<V>(Value);
    }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;
    ~TScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

template <class T, class V>
TScopedValue(T&, V&&) -> TScopedValue<T>;

} // namespace kx
