// The one entry to ads inside the plugin. At start, if the device is online, it files its units
// (the AbstractAd components listed in allAds, children of its object), starts both networks and
// preloads the interstitial, rewarded, banner and rectangle units; 3 s plus the remote
// "Ad_Manager_Loading_Time" later it makes the first app-open request. It shows full-screen ads
// on request, the high-priority unit of a format before the low-priority one, hands a rewarded
// ad's completion to the caller's callback, and makes an app-open request at every return to the
// foreground. Offline at start, it stays without units for the rest of the process.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Event.h"
#include "engine/sdk/AdsSdk.h"
#include "game/ads/AbstractAd.h"
#include "game/ads/GameEvent.h"
#include "game/ads/Singelton.h"

namespace VelquinPlugin {

enum class BannerFunctionToExecute { Show = 0, Hide = 1, Destroy = 2 };

class HybridAdManager : public Singelton<HybridAdManager> {
public:
    using RewardedAdCompletedCallBackDelegate = std::function<void()>;

    bool isInit = false;
    bool isInitAppLovinMax = false;
    bool isInitAdmob = false;
    bool debug = false;

    // Raised at every completed rewarded ad, before the stored callback.
    engine::Event<> OnRewardedVideoCompleted;

    bool IsAppInBackgroundForShowingAds = false;

    std::vector<engine::Ref<AbstractAd>> allAds;  // scene data
    std::map<MediationNetwork, engine::Ref<AbstractAd>> BannersDictionary;
    std::map<MediationNetwork, engine::Ref<AbstractAd>> MRecDictionary;
    std::map<AdPriority, engine::Ref<AbstractAd>> InterstitialDictionary;
    std::map<AdPriority, engine::Ref<AbstractAd>> RewardedDictionary;
    std::map<AdPriority, engine::Ref<AbstractAd>> SplashDictionary;

    bool IsInit() const { return isInit; }
    bool IsAdMobInit() const { return isInit && isInitAdmob; }
    bool IsAppLovinInit() const { return isInit && isInitAppLovinMax; }

    void ShowInterstitial();
    void ShowRewarded(RewardedAdCompletedCallBackDelegate callback);
    void ShowSplash();
    bool IsRewardedReady() const;
    void HandleBanner(BannerFunctionToExecute f);
    void HandleMRec(BannerFunctionToExecute f);
    void InitializeHybridAdManager();
    // Lists the unit components under this object in allAds and files them (not initialised).
    void RefreshReferences();

    void RewardedVideoCompleted(RewardedVideoCompletedEvent& e);
    void RewardedVideoNotCompleted(RewardedVideoNotCompletedEvent& e);
    void OnAppStateChanged(engine::AppState state);

    float nextSceneLoadingTime() const { return _nextSceneLoadingTime; }
    bool hasRewardedCallback() const { return static_cast<bool>(_rewardedAdCompletedCallBackDelegate); }

protected:
    void SingletonAwake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct TryTexts {
        const char* loadLine;
        const char* missingLine;  // or null
    };
    bool TryShow(std::map<AdPriority, engine::Ref<AbstractAd>>& map, AdPriority slot, TryTexts texts);
    void File(AbstractAd& unit);
    void StartAdmob();
    void StartAppLovinMax();
    void OnSdkInitializedEvent(const engine::MediationSdkConfiguration& config);
    void LoadUnit(std::map<MediationNetwork, engine::Ref<AbstractAd>>& map, MediationNetwork key,
                  const char* what);
    void LoadUnit(std::map<AdPriority, engine::Ref<AbstractAd>>& map, AdPriority key, const char* what);
    void DebugLog(const std::string& line) const;

    engine::Routine LoadNextScene(bool byPassLoadingTime);
    engine::Routine AdmobPreload();
    engine::Routine AppLovinMaxPreload();

    float _nextSceneLoadingTime = 5;
    RewardedAdCompletedCallBackDelegate _rewardedAdCompletedCallBackDelegate;
    bool startedAdmob_ = false;
    bool startedAppLovinMax_ = false;
};

}  // namespace VelquinPlugin
