/*
 * Keeps its object across scene loads and logs the settings record once on waking, its fields in
 * the order they are added here.
 */
#include "game/foundation/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/FindCached.h"
#include "engine/core/Log.h"

RemoteConfig* RemoteConfig::Instance() {
    return engine::FindCached(instance_);
}

void RemoteConfig::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    nlohmann::ordered_json j;
    j["appOpenAd"] = allConfigData.appOpenAd;
    j["bannerAd"] = allConfigData.bannerAd;
    j["interstitialAd"] = allConfigData.interstitialAd;
    j["rewardedAd"] = allConfigData.rewardedAd;
    engine::Log::Info("json:{0}", j.dump());
    engine::Log::Info("Fetching data...");
}

// Logs an error for a task that is still running; the settings record is not touched either way.
void RemoteConfig::FetchComplete(const engine::Task<>& task) {
    if (!task.IsCompleted()) engine::Log::Error("Retrieval hasn't finished.");
}
