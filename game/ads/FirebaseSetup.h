// The start-up service: has the analytics service check its dependencies, switches analytics
// collection and fatal crash reports on, then loads the next scene by name, whatever the check
// said. Afterwards the plugin's analytics logger (events are dropped until the check succeeded).
#pragma once

#include <string>

#include "engine/sdk/CloudServices.h"
#include "engine/sdk/MediationSdk.h"
#include "game/ads/Singelton.h"

namespace VelquinPlugin {

class FirebaseSetup : public Singelton<FirebaseSetup> {
public:
    bool isInit = false;
    std::string nextSceneName;  // scene data

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const std::string& parameterValue);
    void LogEvent(const std::string& eventName, const engine::AnalyticsParameter& param);
    // The "ad_impression" event of a mediation ad's revenue; the identifier comes from the info.
    void LogAdImpressionForAppLovinMax(const std::string& adUnit,
                                       const engine::MediationAdInfo& impressionData);

    const engine::CloudApp* app() const { return _app; }

protected:
    void Start() override;

private:
    void OnDependenciesChecked(engine::DependencyStatus status);
    void LoadNextScene();

    const engine::CloudApp* _app = nullptr;
    bool checking_ = false;
    bool sceneLoaded_ = false;
};

}  // namespace VelquinPlugin
