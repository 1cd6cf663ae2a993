// The engine system that runs every tween, in the tween phase of each frame (after routines and
// delayed calls, before LateUpdate). Tweens update in creation order; tweens made while the manager
// runs (in a callback) are first updated in the next frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenManager : public System {
public:
    static TweenManager& Get() { return Engine::Current().GetSystem<TweenManager>(); }

    void OnTweens() override;

    void Add(std::shared_ptr<detail::TweenCore> core);
    int KillTweensOf(const void* target, bool complete);
    int CompleteTweensOf(const void* target);
    bool IsTweening(const void* target) const;
    std::vector<Tween> TweensOf(const void* target) const;
    int KillAll(bool complete);
    int activeCount() const;

private:
    void Compact();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    uint64_t nextSerial_ = 1;
    bool updating_ = false;
};

}  // namespace engine
