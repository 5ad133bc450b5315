// Events: an object's method (or any callable) kept as a shared handler object, so that a
// handler can be read, cleared and set again as the one it was (method properties, saved event
// handlers).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

// The value of a method property: a shared handler object, empty when unassigned. Copying it
// keeps the same handler, so a handler read, cleared and set again is the one it was.
struct TMethod {
    std::shared_ptr<void> Handler;
    const std::type_info* Type = nullptr;
    bool Assigned() const { return Handler != nullptr; }
    friend bool operator==(const TMethod& a, const TMethod& b) { return a.Handler == b.Handler; }
};

// An event: an object's method (or any callable) taking the event's arguments. Calling an
// unassigned event does nothing.
template <class... Args>
class TClosure {
public:
    using Function = std::function<void(Args...)>;

    TClosure() = default;
    TClosure(std::nullptr_t) {}
    template <class F>
        requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TClosure> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    TClosure(F f) : fn_(std::make_shared<Function>(std::move(f))) {}
    template <class C>
    TClosure(C* object, void (C::*method)(Args...))
        : fn_(std::make_shared<Function>([object, method](Args... a) { (object->*method)(std::forward<Args>(a)...); })) {}

    explicit operator bool() const { return fn_ != nullptr; }
    void operator()(Args... a) const {
        if (fn_) (*fn_)(std::forward<Args>(a)...);
    }
    TMethod ToMethod() const { return fn_ ? TMethod{fn_, &typeid(TClosure)} : TMethod{}; }
    // Raises EPropertyError when the handler is of another event type.
    static TClosure FromMethod(const TMethod& m);
    friend bool operator==(const TClosure& a, const TClosure& b) { return a.fn_ == b.fn_; }

private:
    std::shared_ptr<Function> fn_;
};

// Raises EPropertyError: a handler or object of another type than the property's.
[[noreturn]] void RaiseMethodTypeMismatch(const std::type_info& expected, const std::type_info* given);

template <class... Args>
TClosure<Args...> TClosure<Args...>::FromMethod(const TMethod& m) {
    TClosure c;
    if (!m.Handler) return c;
    if (!m.Type || *m.Type != typeid(TClosure)) RaiseMethodTypeMismatch(typeid(TClosure), m.Type);
    c.fn_ = std::static_pointer_cast<Function>(m.Handler);
    return c;
}

