/*
 * Holds references to the animators and directors that add themselves in their Awake. A tween pass
 * first drops the entries whose reference has become empty, then walks a copy of each list,
 * handing every object still able to run the scaled or unscaled frame time its mode asks for.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Director.h"
#include "engine/core/PassCopy.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    // Survivors keep their relative order, which is what preserves creation order from pass to
    // pass.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

void AnimationSystem::Add(Animator& a) {
    animators_.emplace_back(&a);
}

void AnimationSystem::Add(Director& d) {
    directors_.emplace_back(&d);
}

void AnimationSystem::OnTweens() {
    Prune(directors_);
    Prune(animators_);
    // Snapshots: what is made during this pass starts moving next frame.
    for (auto& ref : PassCopy(directorRoom_, directors_)) {
        Director* d = ref.get();
        // Checked at the moment of use: a handler run earlier in this pass may have destroyed or
        // disabled an object that is still in the copy.
        if (!d || d->destroying() || !d->isActiveAndEnabled()) continue;
        switch (d->timeUpdateMode) {
            case DirectorUpdateMode::GameTime:
                d->Advance(Time::deltaTime());
                break;
            case DirectorUpdateMode::UnscaledGameTime:
                d->Advance(Time::unscaledDeltaTime());
                break;
            case DirectorUpdateMode::Manual:
                break;
        }
    }
    for (auto& ref : PassCopy(animatorRoom_, animators_)) {
        Animator* a = ref.get();
        if (!a || a->destroying() || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                     : Time::deltaTime());
    }
}

}  // namespace engine
