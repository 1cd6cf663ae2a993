/*
 * Holds posted functions with a due time and a sequence number; OnInput takes out those that are
 * due and runs them in order, one failing handler not stopping the next.
 */
#include "engine/sdk/SdkCallbacks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void SdkCallbacks::Post(std::function<void()> fn, double delaySeconds) {
    Engine* e = Engine::TryCurrent();
    if (!e || !fn) return;
    auto& q = e->GetSystem<SdkCallbacks>();
    q.items_.push_back(
        {Time::realtimeSinceStartup() + std::max(0.0, delaySeconds), q.nextSeq_++, std::move(fn)});
}

size_t SdkCallbacks::pending() {
    Engine* e = Engine::TryCurrent();
    auto* q = e ? e->FindSystem<SdkCallbacks>() : nullptr;
    return q ? q->items_.size() : 0;
}

void SdkCallbacks::OnInput() {
    if (items_.empty()) return;
    double now = Time::realtimeSinceStartup();
    std::vector<Item> due;
    std::vector<Item> later;
    for (auto& it : items_)
        (it.due <= now + 1e-9 ? due : later).push_back(std::move(it));
    // items_ is settled before any handler runs, so a Post from inside one cannot disturb the loop
    // below.
    items_ = std::move(later);
    // std::sort is not stable, so seq keeps callbacks with equal due times in posting order.
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& it : due) {
        try {
            it.fn();
        } catch (const std::exception& ex) {
            // A game handler that throws must not take the other callbacks of this frame with it.
            Log::Error("An outside-service callback failed: {0}", ex.what());
        }
    }
}

}  // namespace engine
