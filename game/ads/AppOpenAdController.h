// An app-open ad of the ads network shown around the application's pause and foreground
// notifications, outside the plugin. It skips one chance to show after the game has just asked the
// facade for a full-screen ad (AdsPluginScript::isOnIAP). Acts only where scene data places it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/sdk/AppOpenAd.h"

namespace engine {
class Button;
}

class AppOpenAdController : public engine::Behaviour {
public:
    static AppOpenAdController* Instance();

    static constexpr std::chrono::hours TIMEOUT{4};
    engine::Ref<engine::Button> appopenButton;  // scene data; nothing acts on it

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    engine::AdRequest CreateAdRequest() const { return {}; }
    void LogResponseInfo() const;

    const std::shared_ptr<engine::AppOpenAd>& appOpenAd() const { return _appOpenAd; }

    void Awake() override;
    void OnDestroy() override;
    // Acts when the application is being paused (leaving): shows a ready ad or loads one for the
    // return, unless the facade's request just now asked to skip this chance.
    void OnApplicationPause(bool hasFocus) override;

    void OnAppStateChanged(engine::AppState state);

private:
    void OnLoaded(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error);
    void OnAdPaid(const engine::AdValue& value);
    void OnAdImpressionRecorded();
    void OnAdClicked();
    void OnAdFullScreenContentOpened();
    void OnAdFullScreenContentClosed();
    void OnAdFullScreenContentFailed(const engine::AdError& error);

    std::shared_ptr<engine::AppOpenAd> _appOpenAd;
    static inline engine::Ref<AppOpenAdController> instance_;
};
