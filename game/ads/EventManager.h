// The plugin's publish-subscribe bus, keyed by the exact class of the event. A listener is a
// member function taking the event class; it is known by what it calls (the same method on the
// same object), so adding it twice registers it once and removing it works with any spelling of
// the same method. Listeners run in the order they were added; those of a destroyed object are
// skipped and forgotten.
//
//   EventManager::AddListener(this, &HybridAdManager::RewardedVideoCompleted);
//   EventManager::RaiseEvent(AdEvents::RewardedVideoCompletedEvent);
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "game/ads/GameEvent.h"

namespace VelquinPlugin {

class EventManager {
public:
    template <class T, class O>
    static void AddListener(O* target, void (O::*method)(T&)) {
        static_assert(std::is_base_of_v<GameEvent, T>, "listeners take a GameEvent class");
        Key key = KeyOf(target, method);
        auto& lookups = Lookups();
        if (auto it = lookups.find(key); it != lookups.end()) {
            if (it->second->Live()) return;  // the same listener is never registered twice
            Forget(key);                     // a destroyed owner's leftover at a reused address
        }
        auto wrapper = std::make_shared<Wrapper>();
        wrapper->type = typeid(T);
        wrapper->call = [target, method](GameEvent& e) { (target->*method)(static_cast<T&>(e)); };
        if constexpr (std::is_base_of_v<engine::Object, O>) wrapper->life = target->lifeToken();
        lookups[key] = wrapper;
        Events()[typeid(T)].push_back(wrapper);
    }

    template <class T, class O>
    static void RemoveListener(O* target, void (O::*method)(T&)) {
        Forget(KeyOf(target, method));
    }

    // Calls the listeners of the event object's exact class.
    static void RaiseEvent(GameEvent& event);

    static size_t ListenerCount(std::type_index type);
    static bool HasEntry(std::type_index type) { return Events().count(type) != 0; }
    // Forgets every listener (a fresh process, for tests).
    static void Clear();

private:
    struct Key {
        const void* target;
        std::array<unsigned char, 16> method;
        friend bool operator<(const Key& a, const Key& b) {
            if (a.target != b.target) return a.target < b.target;
            return a.method < b.method;
        }
    };
    struct Wrapper {
        std::type_index type = typeid(void);
        std::function<void(GameEvent&)> call;
        std::shared_ptr<engine::LifeToken> life;
        bool removed = false;
        bool Live() const { return !removed && (!life || life->alive); }
    };

    template <class O, class M>
    static Key KeyOf(O* target, M method) {
        static_assert(sizeof(M) <= 16, "member pointer too large");
        Key k{static_cast<const void*>(target), {}};
        std::memcpy(k.method.data(), &method, sizeof(M));
        return k;
    }
    static void Forget(const Key& key);

    static std::map<std::type_index, std::vector<std::shared_ptr<Wrapper>>>& Events();
    static std::map<Key, std::shared_ptr<Wrapper>>& Lookups();
};

}  // namespace VelquinPlugin
