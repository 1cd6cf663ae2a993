// The plugin's remote configuration: fetches and activates the remote values at start, activates
// them again at every pushed update, and answers typed reads with the caller's default when a
// value is missing, not fetched yet, or does not convert to the type asked for.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/sdk/CloudRemoteConfig.h"
#include "game/ads/Singelton.h"

namespace VelquinPlugin {

class RemoteConfig : public Singelton<RemoteConfig> {
public:
    static constexpr const char* kUseAppOpenMultiAdUnit = "Use_AppOpen_MultiAdUnit";
    static constexpr const char* kUseInterstitialMultiAdUnit = "Use_Interstitial_MultiAdUnit";
    static constexpr const char* kUseRewardedMultiAdUnit = "Use_Rewarded_MultiAdUnit";
    static constexpr const char* kAdManagerLoadingTime = "Ad_Manager_Loading_Time";

    bool isInit = false;

    bool GetRemoteConfigBool(const std::string& key, bool defaultValue);
    int64_t GetRemoteConfigLong(const std::string& key, int64_t defaultValue);
    double GetRemoteConfigDouble(const std::string& key, double defaultValue);
    std::string GetRemoteConfigString(const std::string& key, const std::string& defaultValue);

    void FetchAndStoreRemoteConfigValues();
    void ConfigUpdateListenerEventHandler(const engine::ConfigUpdateEventArgs& args);

    bool isConfigFetched() const { return _isConfigFetched; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const engine::ConfigValue* Find(const std::string& key) const;
    template <class V>
    void WarnDefault(const std::string& key, const V& defaultValue) const;

    std::map<std::string, engine::ConfigValue> _remoteConfigValues;
    bool _isConfigFetched = false;
    bool started_ = false;
};

}  // namespace VelquinPlugin
