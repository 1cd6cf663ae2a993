/*
 * Steps the live tweens once per pass and answers kill, complete and lookup calls by target. An
 * entry that is killed or has a parent counts as gone: each loop skips it, and Compact later
 * erases it. During a pass the list may grow but must not shrink, so updating_ puts off compaction
 * until OnTweens has finished its loop.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    if (!core) return;
    core->serial = nextSerial_++;
    tweens_.push_back(std::move(core));
}

void TweenManager::OnTweens() {
    float game = Time::deltaTime();
    float real = Time::unscaledDeltaTime();
    updating_ = true;
    size_t n = tweens_.size();  // tweens made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // The list owns the tween until Compact, after this pass, so the pointer outlives its callbacks.
        detail::TweenCore* c = tweens_[i].get();
        // Tested on each turn, since a callback earlier in this pass may have killed this tween or
        // given it a parent.
        if (c->killed || c->parent) continue;
        detail::UpdateTween(*c, c->clock == TweenClock::Real ? real : game);
    }
    updating_ = false;
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(tweens_,
                  [](const std::shared_ptr<detail::TweenCore>& c) { return c->killed || c->parent; });
}

namespace {
template <class F>
int ForTarget(const std::vector<std::shared_ptr<detail::TweenCore>>& list, const void* target, F&& f) {
    // The copy shares ownership, so the cores and this loop stay valid even if f leads to tweens
    // being added or the list being compacted.
    auto snapshot = list;
    int count = 0;
    for (auto& c : snapshot) {
        if (c->killed || c->parent || c->target != target) continue;
        f(*c);
        ++count;
    }
    return count;
}
}  // namespace

int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    int n = ForTarget(tweens_, target, [&](detail::TweenCore& c) { detail::KillTween(c, complete); });
    // Inside a pass, erasing here would shift the indices OnTweens is using and could free the
    // tween being updated.
    if (!updating_) Compact();
    return n;
}

int TweenManager::CompleteTweensOf(const void* target) {
    if (!target) return 0;
    int n = ForTarget(tweens_, target, [](detail::TweenCore& c) { detail::CompleteTween(c); });
    if (!updating_) Compact();
    return n;
}

bool TweenManager::IsTweening(const void* target) const {
    if (!target) return false;
    // Stricter than TweensOf, which doesn't ask LinksAlive and so can list a tween that doesn't
    // count here.
    for (auto& c : tweens_)
        if (!c->killed && !c->parent && c->target == target && c->LinksAlive()) return true;
    return false;
}

std::vector<Tween> TweenManager::TweensOf(const void* target) const {
    std::vector<Tween> out;
    if (!target) return out;
    for (auto& c : tweens_)
        if (!c->killed && !c->parent && c->target == target) out.emplace_back(c);
    return out;
}

int TweenManager::KillAll(bool complete) {
    auto snapshot = tweens_;
    int count = 0;
    for (auto& c : snapshot) {
        if (c->killed || c->parent) continue;
        detail::KillTween(*c, complete);
        ++count;
    }
    if (!updating_) Compact();
    return count;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (auto& c : tweens_)
        if (!c->killed && !c->parent) ++n;
    return n;
}

}  // namespace engine
