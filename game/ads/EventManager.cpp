/*
 * Stores the bus's listeners in two tables that share one Wrapper per listener: Events lists them
 * by event class for raising, Lookups finds one by target and method. Forget takes a wrapper out
 * of both, and the two must stay in step, or a listener could still be called but no longer be
 * found for removal.
 */
#include "game/ads/EventManager.h"

#include <algorithm>

namespace VelquinPlugin {

std::map<std::type_index, std::vector<std::shared_ptr<EventManager::Wrapper>>>& EventManager::Events() {
    static std::map<std::type_index, std::vector<std::shared_ptr<Wrapper>>> events;
    return events;
}

std::map<EventManager::Key, std::shared_ptr<EventManager::Wrapper>>& EventManager::Lookups() {
    static std::map<Key, std::shared_ptr<Wrapper>> lookups;
    return lookups;
}

void EventManager::Forget(const Key& key) {
    auto& lookups = Lookups();
    auto it = lookups.find(key);
    if (it == lookups.end()) return;
    std::shared_ptr<Wrapper> w = it->second;
    w->removed = true;
    auto& events = Events();
    if (auto e = events.find(w->type); e != events.end()) {
        auto& list = e->second;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        // An empty list is dropped so that HasEntry turns false once the last listener is gone.
        if (list.empty()) events.erase(e);
    }
    lookups.erase(it);
}

void EventManager::RaiseEvent(GameEvent& event) {
    auto& events = Events();
    auto it = events.find(typeid(event));
    if (it == events.end()) return;
    // A raise walks a snapshot, as a delegate does: listeners may add or remove listeners while
    // they run, and those change the next raise.
    auto snapshot = it->second;
    for (auto& w : snapshot) {
        // An owner destroyed by an earlier listener in this same raise is skipped, because its
        // target pointer is no longer valid.
        if (w->life && !w->life->alive) continue;
        w->call(event);
    }
}

size_t EventManager::ListenerCount(std::type_index type) {
    auto it = Events().find(type);
    if (it == Events().end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(),
                                             [](const std::shared_ptr<Wrapper>& w) { return w->Live(); }));
}

void EventManager::Clear() {
    Events().clear();
    Lookups().clear();
}

}  // namespace VelquinPlugin
