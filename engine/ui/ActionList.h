// A list of calls that scene data configures on a component (a button's click, a toggle's value
// change, a tween's end): calls by method name on a target object, followed by listeners added in
// code. Invoke runs the scene-data calls in order, then the listeners in the order they were added.
//
//   button->onClick.AddCall(panel, "Open");                    // Behaviour::CallMethod("Open")
//   button->onClick.AddCall(popupObject, "Close");             // every behaviour there with "Close"
//   toggle->onValueChanged.AddCall(options, "SetShadows", toggle);    // a fixed argument
//   slider->onValueChanged.AddCallPassingValue(options, "SetVolume"); // the slider's value
//   auto token = button->onClick.AddListener(this, [this] { Pressed(); });
//
// A call whose target was destroyed is skipped with a warning; a target without the method logs an
// error (as CallMethod does). Listeners whose owner was destroyed are skipped.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

struct ActionCall {
    Ref<Object> target;  // a Behaviour (that one), or a GameObject (every behaviour on it with the method)
    std::string method;
    MethodArg argument;
    bool passValue = false;  // lists with one argument: pass the raised value instead of `argument`
};

namespace detail {
void InvokeActionCall(const ActionCall& call, const MethodArg& arg);

template <class T>
constexpr bool kMethodArgValue =
    std::is_same_v<std::decay_t<T>, int> || std::is_same_v<std::decay_t<T>, float> ||
    std::is_same_v<std::decay_t<T>, bool> || std::is_same_v<std::decay_t<T>, std::string>;
}  // namespace detail

template <class... Args>
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    // ---- scene data ----------------------------------------------------------------------------
    std::vector<ActionCall> calls;

    ActionList& AddCall(Object* target, std::string method, MethodArg argument = {}) {
        calls.push_back(ActionCall{Ref<Object>(target), std::move(method), std::move(argument), false});
        return *this;
    }
    ActionList& AddCallPassingValue(Object* target, std::string method) {
        calls.push_back(ActionCall{Ref<Object>(target), std::move(method), {}, true});
        return *this;
    }

    // ---- code listeners ------------------------------------------------------------------------
    EventToken AddListener(std::function<void(Args...)> fn) { return listeners_.Add(std::move(fn)); }
    // Skipped once `owner` is destroyed.
    EventToken AddListener(const Object* owner, std::function<void(Args...)> fn) {
        return listeners_.Add(owner, std::move(fn));
    }
    template <class T, class R, class... P>
    void AddListener(T* target, R (T::*method)(P...)) {
        listeners_.Add(target, method);
    }
    template <class T, class R, class... P>
    void RemoveListener(T* target, R (T::*method)(P...)) {
        listeners_.Remove(target, method);
    }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
    // Removes the code listeners; the scene-data calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.count()); }
    int callCount() const { return static_cast<int>(calls.size()); }

    void Invoke(Args... args) const {
        auto snapshot = calls;  // a call may edit the list
        for (const ActionCall& c : snapshot) {
            MethodArg arg = c.argument;
            if constexpr (sizeof...(Args) == 1) {
                if (c.passValue) arg = ValueArg(args...);
            }
            detail::InvokeActionCall(c, arg);
        }
        listeners_.Invoke(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    template <class A>
    static MethodArg ValueArg(const A& a) {
        if constexpr (detail::kMethodArgValue<A>) {
            return MethodArg(a);
        } else if constexpr (std::is_convertible_v<A, Object*>) {
            return MethodArg(static_cast<Object*>(a));
        } else {
            return MethodArg{};
        }
    }

    Event<Args...> listeners_;
};

}  // namespace engine
