// The game's persistent holder of its ad settings record (scene data sets it; nothing is fetched).
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Engine.h"
#include "game/foundation/ConfigData.h"

class RemoteConfig : public engine::Behaviour {
public:
    ConfigData allConfigData;

    // The cached holder, or the first one found; null when there is none.
    static RemoteConfig* Instance();

    // Survives scene loads; logs the record as compact JSON.
    void Awake() override;
    void FetchComplete(const engine::Task<>& task);

private:
    static inline engine::Ref<RemoteConfig> instance_;
};
