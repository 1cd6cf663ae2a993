/*
 * Combines the settings of the enabled groups on an object and its ancestors. The three queries
 * share one upward walk and differ only in what they gather from each group.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Walks the enabled groups from `go` up, stopping after a group that ignores its parents.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
    for (const GameObject* cur = go; cur; cur = cur->parentObject()) {
        bool stop = false;
        for (auto& c : cur->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            // A false result ends the whole walk at once.
            if (!f(*g)) return;
            // Only noted here, so that the other groups on this same object still count before the
            // walk ends.
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForGroups(go, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    // The assignment is also the return value, so the first group that refuses ends the walk with
    // ok false.
    ForGroups(go, [&](CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    ForGroups(go, [&](CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

}  // namespace engine
