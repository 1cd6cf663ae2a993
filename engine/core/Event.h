// Multicast events with the semantics of a delegate: handlers run in subscription order, a handler
// is identified by (target, member function) or by a token, duplicates are kept and removal takes
// away one occurrence, a raise walks a snapshot, and handlers whose target is destroyed are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = uint64_t;

namespace detail {
EventToken NextEventToken();
}

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes a member function; the handler is skipped once `target` is destroyed.
    template <class T, class R, class... P>
    void Add(T* target, R (T::*method)(P...)) {
        Handler h;
        h.fn = [target, method](Args... args) { (target->*method)(args...); };
        h.target = target;
        h.key = KeyOf(method);
        h.keyed = true;
        if constexpr (std::is_base_of_v<Object, T>) h.life = target->lifeToken();
        Append(std::move(h));
    }
    // Removes one occurrence of (target, method), the last one added, as a delegate does.
    template <class T, class R, class... P>
    void Remove(T* target, R (T::*method)(P...)) {
        auto key = KeyOf(method);
        RemoveIf([&](const Handler& h) { return h.keyed && h.target == target && h.key == key; });
    }

    // Subscribes a function; keep the token to remove it.
    EventToken Add(std::function<void(Args...)> fn) {
        return Add(static_cast<Object*>(nullptr), std::move(fn));
    }
    // Subscribes a function that belongs to `owner`: skipped once the owner is destroyed.
    EventToken Add(const Object* owner, std::function<void(Args...)> fn) {
        Handler h;
        h.fn = std::move(fn);
        h.token = detail::NextEventToken();
        if (owner) h.life = owner->lifeToken();
        EventToken t = h.token;
        Append(std::move(h));
        return t;
    }
    void Remove(EventToken token) {
        if (token == 0) return;
        RemoveIf([&](const Handler& h) { return h.token == token; });
    }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;  // later changes do not touch this raise
        if (!snapshot) return;
        for (const Handler& h : *snapshot) {
            if (h.life && !h.life->alive) continue;
            h.fn(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    void Clear() { handlers_.reset(); }
    size_t count() const { return handlers_ ? handlers_->size() : 0; }
    bool empty() const { return count() == 0; }

private:
    using Key = std::array<unsigned char, 16>;
    struct Handler {
        std::function<void(Args...)> fn;
        std::shared_ptr<LifeToken> life;
        const void* target = nullptr;
        Key key{};
        bool keyed = false;
        EventToken token = 0;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer too large");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void Append(Handler h) {
        auto next = std::make_shared<std::vector<Handler>>();
        if (handlers_) *next = *handlers_;
        next->push_back(std::move(h));
        handlers_ = std::move(next);
    }
    template <class Pred>
    void RemoveIf(Pred pred) {
        if (!handlers_) return;
        for (size_t i = handlers_->size(); i-- > 0;) {
            if (pred((*handlers_)[i])) {
                auto next = std::make_shared<std::vector<Handler>>(*handlers_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace engine
