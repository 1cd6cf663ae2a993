/*
 * Runs the dependency check at start and moves on to the next scene when the answer arrives. Start
 * launches the check, OnDependenciesChecked records success in isInit and calls LoadNextScene, and
 * the LogEvent overloads test isInit before sending. Events logged before a successful check are
 * not queued for later.
 */
#include "game/ads/FirebaseSetup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace VelquinPlugin {

namespace {
bool EqualsIgnoreCase(const std::string& a, const char* b) {
    // The sizes are compared first because std::equal reads as many characters of the second text
    // as the first one has. The casts are needed because tolower is undefined for most negative
    // char values. "AdMob" matches "admob" but not "ad_mob", which is one character longer.
    std::string_view v(b);
    return a.size() == v.size() && std::equal(a.begin(), a.end(), v.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void FirebaseSetup::Start() {
    // checking_ covers the time until the answer and isInit the time after success, so a repeated
    // Start does not launch a second check.
    if (isInit || checking_) return;
    checking_ = true;
    engine::Ref<FirebaseSetup> self(this);
    engine::CloudServices::CheckAndFixDependencies([self](engine::DependencyStatus status) {
        if (FirebaseSetup* s = self.get()) s->OnDependenciesChecked(status);
    });
}

void FirebaseSetup::OnDependenciesChecked(engine::DependencyStatus status) {
    checking_ = false;
    engine::CloudServices::SetAnalyticsCollectionEnabled(true);
    if (status == engine::DependencyStatus::Available) {
        _app = engine::CloudServices::DefaultApp();
        isInit = true;
        engine::CloudServices::SetReportUncaughtExceptionsAsFatal(true);
    } else {
        engine::Log::Info("Could not resolve all analytics dependencies: {0}", engine::ToString(status));
    }
    LoadNextScene();
}

void FirebaseSetup::LoadNextScene() {
    if (sceneLoaded_) return;
    // Set before the name is tested, so one attempt is made even if the name is empty.
    sceneLoaded_ = true;
    if (nextSceneName.empty()) {
        engine::Log::Warning("FirebaseSetup has no next scene to load");
        return;
    }
    engine::SceneManager::LoadScene(nextSceneName);
}

void FirebaseSetup::LogEvent(const std::string& eventName) {
    if (isInit) engine::CloudServices::LogEvent(eventName);
}

void FirebaseSetup::LogEvent(const std::string& eventName, const std::string& parameterName,
                             const std::string& parameterValue) {
    if (isInit) engine::CloudServices::LogEvent(eventName, parameterName, parameterValue);
}

void FirebaseSetup::LogEvent(const std::string& eventName, const engine::AnalyticsParameter& param) {
    if (isInit) engine::CloudServices::LogEvent(eventName, std::vector<engine::AnalyticsParameter>{param});
}

void FirebaseSetup::LogAdImpressionForAppLovinMax(const std::string& /*adUnit*/,
                                                  const engine::MediationAdInfo& impressionData) {
    if (!isInit) return;
    // Impressions reported for this network are left out in either spelling, whatever the case;
    // others are sent with their revenue unchanged as the value.
    if (EqualsIgnoreCase(impressionData.networkName, "admob") ||
        EqualsIgnoreCase(impressionData.networkName, "ad_mob"))
        return;
    using P = engine::AnalyticsParameter;
    engine::CloudServices::LogEvent("ad_impression",
                                    {
                                        P::Text("ad_platform", "AppLovin"),
                                        P::Text("ad_source", impressionData.networkName),
                                        P::Text("ad_unit_name", impressionData.adUnitIdentifier),
                                        P::Text("ad_format", impressionData.adFormat),
                                        P::Number("value", impressionData.revenue),
                                        P::Text("currency", "USD"),
                                    });
}

}  // namespace VelquinPlugin
