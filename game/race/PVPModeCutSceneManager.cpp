/*
 * Starts a timeline and suspends the caller until it stops, disappears or exceeds the time limit.
 */
#include "game/race/PVPModeCutSceneManager.h"

#include <memory>

#include "engine/anim/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

engine::Task<> PVPModeCutSceneManager::StartCutScene() {
    co_await engine::BindTo(this);
    engine::Director* director = playableDirector.get();
    if (!director) co_return;
    // The stop is listened for before the play starts, so even a timeline that ends at once is heard.
    auto stopped = std::make_shared<bool>(false);
    const engine::EventToken token = director->stopped.Add([stopped](engine::Director&) { *stopped = true; });
    director->Play();
    const double start = engine::Time::realtimeSinceStartup();
    engine::Ref<engine::Director> ref = director;
    auto done = [stopped, ref, start, this] {
        // A director destroyed during the wait also ends it, and then there is no listener left to
        // remove.
        if (*stopped || !ref) return true;
        // The difference is in seconds, the limit in milliseconds: 20 s reaches the default 20000.
        return (engine::Time::realtimeSinceStartup() - start) * 1000 >= maxWaitMs;
    };
    co_await engine::WaitUntilTrue(done);
    if (ref) {
        ref->stopped.Remove(token);
        if (!*stopped) engine::Log::Warning("The duel intro did not end in time; the duel starts without it");
    }
}
