/*
 * Keeps at most one app-open ad and moves it through load, show and replacement. LoadAd drops the
 * held ad and requests another, OnLoaded stores the answer and attaches the handlers, and the
 * closed and failed handlers call LoadAd again. Two signals can show the ad: the SDK's Foreground
 * state through ShowAd, which also needs the facade's adsInit, and OnApplicationPause, which does
 * not test adsInit.
 */
#include "game/ads/AppOpenAdController.h"

#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/Log.h"
#include "game/ads/AdsPluginScript.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/MedaitionSetting.h"

AppOpenAdController* AppOpenAdController::Instance() {
    return engine::FindCached(instance_);
}

void AppOpenAdController::Awake() {
    engine::AdsSdk::Get().appStateChanged.Add(this, &AppOpenAdController::OnAppStateChanged);
}

void AppOpenAdController::OnDestroy() {
    // Looked up with null tests instead of AdsSdk::Get, so that destruction does not depend on the
    // engine or the SDK system still being there.
    if (auto* e = engine::Engine::TryCurrent())
        if (auto* sdk = e->FindSystem<engine::AdsSdk>())
            sdk->appStateChanged.Remove(this, &AppOpenAdController::OnAppStateChanged);
}

void AppOpenAdController::OnAppStateChanged(engine::AppState state) {
    engine::Log::Info("App State changed to : {0}", engine::ToString(state));
    if (state == engine::AppState::Foreground) ShowAd();
}

void AppOpenAdController::ShowAd() {
    AdsPluginScript* facade = AdsPluginScript::Instance();
    if (_appOpenAd && _appOpenAd->CanShowAd() && facade && facade->adsInit) {
        engine::Log::Info("Showing app open ad.");
        _appOpenAd->Show();
    } else {
        engine::Log::Error("App open ad is not ready yet.");
    }
}

void AppOpenAdController::DestroyAd() {
    if (!_appOpenAd) return;
    engine::Log::Info("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AppOpenAdController::LoadAd() {
    engine::Log::Info("==================request appOpen");
    // Tested before DestroyAd, so an offline call keeps the ad already held.
    if (!VelquinPlugin::InternetChecker::Instance()->IsInternetAvailable()) return;
    AdsPluginScript* facade = AdsPluginScript::Instance();
    // Without a facade there is no test mode to read, and the regular identifier is used.
    const char* id = facade && facade->isTestMode ? MedaitionSetting::admobAppOpenTestId
                                                  : MedaitionSetting::admobAppOpenAdId;
    DestroyAd();
    // The answer may arrive after this controller is destroyed; the Ref detects that, and the ad
    // is then destroyed because nobody would hold it.
    engine::Ref<AppOpenAdController> self(this);
    engine::AppOpenAd::Load(
        id, CreateAdRequest(),
        [self](std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error) {
            if (AppOpenAdController* c = self.get())
                c->OnLoaded(std::move(ad), std::move(error));
            else if (ad)
                ad->Destroy();
        });
}

void AppOpenAdController::OnLoaded(std::shared_ptr<engine::AppOpenAd> ad,
                                   std::optional<engine::AdError> error) {
    // On an error or a null ad _appOpenAd stays empty and no retry starts here; a later pause can
    // call LoadAd again.
    if (error) {
        engine::Log::Error("App open ad failed to load an ad with error : {0}", error->ToString());
        return;
    }
    if (!ad) {
        engine::Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
        return;
    }
    engine::Log::Info("App open ad loaded with response : {0}", ad->GetResponseInfo().ToString());
    _appOpenAd = std::move(ad);
    _appOpenAd->OnAdPaid.Add(this, &AppOpenAdController::OnAdPaid);
    _appOpenAd->OnAdImpressionRecorded.Add(this, &AppOpenAdController::OnAdImpressionRecorded);
    _appOpenAd->OnAdClicked.Add(this, &AppOpenAdController::OnAdClicked);
    _appOpenAd->OnAdFullScreenContentOpened.Add(this, &AppOpenAdController::OnAdFullScreenContentOpened);
    _appOpenAd->OnAdFullScreenContentClosed.Add(this, &AppOpenAdController::OnAdFullScreenContentClosed);
    _appOpenAd->OnAdFullScreenContentFailed.Add(this, &AppOpenAdController::OnAdFullScreenContentFailed);
}

void AppOpenAdController::LogResponseInfo() const {
    if (_appOpenAd) engine::Log::Info("{0}", _appOpenAd->GetResponseInfo().ToString());
}

void AppOpenAdController::OnAdPaid(const engine::AdValue& value) {
    engine::Log::Info("App open ad paid {0} {1}.", value.valueMicros, value.currencyCode);
}
void AppOpenAdController::OnAdImpressionRecorded() {
    engine::Log::Info("App open ad recorded an impression.");
}
void AppOpenAdController::OnAdClicked() {
    engine::Log::Info("App open ad was clicked.");
}
void AppOpenAdController::OnAdFullScreenContentOpened() {
    engine::Log::Info("App open ad full screen content opened.");
}

void AppOpenAdController::OnAdFullScreenContentClosed() {
    engine::Log::Info("App open ad full screen content closed.");
    // A shown ad is replaced at once; when offline, LoadAd returns early and the closed ad stays
    // held until a later load.
    LoadAd();
}

void AppOpenAdController::OnAdFullScreenContentFailed(const engine::AdError& error) {
    engine::Log::Error("App open ad failed to open full screen content with error : {0}", error.ToString());
    LoadAd();
}

void AppOpenAdController::OnApplicationPause(bool hasFocus) {
    if (!hasFocus) return;
    AdsPluginScript* facade = AdsPluginScript::Instance();
    // A set isOnIAP skips both the show and the load and is then cleared, so it costs one pause.
    // Example: ShowRewardedAd sets it, the next call with true skips and clears it, and the call
    // with true after that shows or loads. Calls with false return above and leave the flag as it
    // is.
    if (!(facade && facade->isOnIAP)) {
        if (_appOpenAd && _appOpenAd->CanShowAd())
            _appOpenAd->Show();
        else
            LoadAd();
    }
    if (facade) facade->isOnIAP = false;
}
