/*
 * Holds the list of ad units, starts the two ad SDKs and decides which unit loads or shows. Start
 * checks the connection, InitializeHybridAdManager files the units into maps by priority or
 * network, and each SDK's successful start launches a preload coroutine that reads those maps, so
 * filing must come first. Full-screen show requests go through TryShow, Hi before Lo, and a unit
 * that is not ready may be asked to load for a later request. Rewarded results come back over
 * EventManager and run or drop the callback stored by ShowRewarded.
 */
#include "game/ads/HybridAdManager.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/sdk/MediationSdk.h"
#include "game/ads/AdEvents.h"
#include "game/ads/EventManager.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

void HybridAdManager::SingletonAwake() {
    // Invoke in OnAppStateChanged finds the method by this text, so the two names must match.
    RegisterMethod("ShowSplash", [this] { ShowSplash(); });
}

void HybridAdManager::DebugLog(const std::string& line) const {
    if (debug) engine::Log::Info("{0}", line);
}

void HybridAdManager::Start() {
    engine::AdsSdk::Get().appStateChanged.Add(this, &HybridAdManager::OnAppStateChanged);
    // The connection is read once and used for both decisions: offline, no SDK is started here and
    // LoadNextScene skips its waits.
    bool online = InternetChecker::Instance()->IsInternetAvailable();
    if (online) InitializeHybridAdManager();
    StartCoroutine(LoadNextScene(!online), "LoadNextScene");
}

void HybridAdManager::OnDestroy() {
    if (auto* e = engine::Engine::TryCurrent())
        if (auto* sdk = e->FindSystem<engine::AdsSdk>())
            sdk->appStateChanged.Remove(this, &HybridAdManager::OnAppStateChanged);
    if (auto* e = engine::Engine::TryCurrent())
        if (auto* sdk = e->FindSystem<engine::MediationSdk>())
            sdk->OnSdkInitializedEvent.Remove(this, &HybridAdManager::OnSdkInitializedEvent);
    EventManager::RemoveListener(this, &HybridAdManager::RewardedVideoCompleted);
    EventManager::RemoveListener(this, &HybridAdManager::RewardedVideoNotCompleted);
}

// ---- start-up -------------------------------------------------------------------------------

void HybridAdManager::InitializeHybridAdManager() {
    if (!isInit) {
        // The index is tested before it is lowered, so an empty list is skipped without wrapping
        // below zero. Three units are visited as 2, 1, 0; of two units for one slot, the later in
        // the list is therefore filed and the earlier left out.
        for (size_t i = allAds.size(); i-- > 0;) {
            AbstractAd* unit = allAds[i].get();
            if (!unit) {
                engine::Log::Error("HybridAdManager: ad unit {0} of the list is missing", i);
                continue;
            }
            unit->InitializeAd();
            File(*unit);
        }
        isInit = true;
    }
    // Outside the isInit block because each start has its own flag and returns when it has already
    // been made.
    StartAdmob();
    StartAppLovinMax();
}

// Two units for one slot would break the show order; the second one is left out, with an error.
void HybridAdManager::File(AbstractAd& unit) {
    auto fileBy = [&](auto& map, auto key, const char* what) {
        // operator[] creates an empty slot on first use. An empty slot, or one already holding
        // this same unit, is written below, so filing a unit twice changes nothing.
        auto& slot = map[key];
        if (slot && slot.get() != &unit) {
            engine::Log::Error("HybridAdManager: a second {0} unit for {1} ({2}) is left out", what,
                               ToString(key), unit.gameObject()->name());
            return;
        }
        slot = engine::Ref<AbstractAd>(&unit);
    };
    // Full-screen types are keyed by priority because TryShow is asked for Hi and then Lo; banners
    // and rectangles are keyed by network because their commands address a network's unit
    // directly. Other types are not filed.
    switch (unit.adType) {
        case AdType::RewardedVideo:
            fileBy(RewardedDictionary, unit.adPriority, "rewarded");
            break;
        case AdType::Splash:
            fileBy(SplashDictionary, unit.adPriority, "app-open");
            break;
        case AdType::Interstitial:
            fileBy(InterstitialDictionary, unit.adPriority, "interstitial");
            break;
        case AdType::Banner:
            fileBy(BannersDictionary, unit.mediationNetwork, "banner");
            break;
        case AdType::MREC:
            fileBy(MRecDictionary, unit.mediationNetwork, "rectangle");
            break;
        default:
            break;
    }
}

// Rebuilds allAds from the child components without calling InitializeAd. The priority maps are
// not cleared: a unit already filed there passes the same-unit test in File.
void HybridAdManager::RefreshReferences() {
    BannersDictionary.clear();
    MRecDictionary.clear();
    allAds.clear();
    for (AbstractAd* unit : GetComponentsInChildren<AbstractAd>(true)) {
        allAds.emplace_back(unit);
        File(*unit);
    }
}

void HybridAdManager::StartAdmob() {
    // startedAdmob_ blocks a second Initialize while the answer is pending, and stays set if the
    // SDK reports a failure.
    if (isInitAdmob || startedAdmob_) return;
    startedAdmob_ = true;
    engine::Ref<HybridAdManager> self(this);
    engine::AdsSdk::Get().Initialize([self](const engine::InitializationStatus* status) {
        HybridAdManager* m = self.get();
        if (!m) return;
        if (!status) {
            engine::Log::Error("Ads SDK failed to initialize.");
            return;
        }
        for (auto& [name, adapter] : status->adapters) {
            if (adapter.state == engine::AdapterState::NotReady)
                engine::Log::Info("Adapter: {0} not ready.", name);
            else
                engine::Log::Info("Adapter: {0} is initialized.", name);
        }
        m->isInitAdmob = true;
        m->StartCoroutine(m->AdmobPreload(), "AdmobPreload");
        engine::Log::Info("Ad Manager Init Completed.Now Starting To Load AdMob Ads");
    });
}

void HybridAdManager::StartAppLovinMax() {
    if (isInitAppLovinMax || startedAppLovinMax_) return;
    startedAppLovinMax_ = true;
    auto& sdk = engine::MediationSdk::Get();
    // Subscribed before InitializeSdk, so that an answer given during that call is not missed.
    sdk.OnSdkInitializedEvent.Add(this, &HybridAdManager::OnSdkInitializedEvent);
    sdk.InitializeSdk();
}

void HybridAdManager::OnSdkInitializedEvent(const engine::MediationSdkConfiguration& config) {
    // An unsuccessful start leaves isInitAppLovinMax false, so TryShow keeps holding back this
    // network's loads; a repeated report of success does not preload again.
    if (!config.isSuccessfullyInitialized || isInitAppLovinMax) return;
    engine::Log::Info("Ad Manager Init Completed.Now Starting To Load AppLovinMax Ads");
    StartCoroutine(AppLovinMaxPreload(), "AppLovinMaxPreload");
    isInitAppLovinMax = true;
}

// A preloaded unit missing from the list is reported and skipped; the others still load.
void HybridAdManager::LoadUnit(std::map<MediationNetwork, engine::Ref<AbstractAd>>& map, MediationNetwork key,
                               const char* what) {
    auto it = map.find(key);
    if (it == map.end() || !it->second) {
        engine::Log::Error("HybridAdManager: no {0} {1} unit to preload", ToString(key), what);
        return;
    }
    it->second->LoadAd();
}

void HybridAdManager::LoadUnit(std::map<AdPriority, engine::Ref<AbstractAd>>& map, AdPriority key,
                               const char* what) {
    auto it = map.find(key);
    if (it == map.end() || !it->second) {
        engine::Log::Error("HybridAdManager: no {0} {1} unit to preload", ToString(key), what);
        return;
    }
    it->second->LoadAd();
}

engine::Routine HybridAdManager::AdmobPreload() {
    // App-open units are not preloaded here; their first load request from this class comes
    // through ShowSplash.
    LoadUnit(BannersDictionary, MediationNetwork::Admob, "banner");
    LoadUnit(MRecDictionary, MediationNetwork::Admob, "rectangle");
    co_await engine::NextFrame{};
}

engine::Routine HybridAdManager::AppLovinMaxPreload() {
    LoadUnit(MRecDictionary, MediationNetwork::AppLovinMax, "rectangle");
    LoadUnit(InterstitialDictionary, AdPriority::Hi, "interstitial");
    LoadUnit(InterstitialDictionary, AdPriority::Lo, "interstitial");
    co_await engine::WaitForSeconds{0.1f};
    LoadUnit(RewardedDictionary, AdPriority::Hi, "rewarded");
    LoadUnit(RewardedDictionary, AdPriority::Lo, "rewarded");
    // From here on rewarded results reach this manager; AddListener ignores a repeat, so running
    // the preload again would not double the calls.
    EventManager::AddListener(this, &HybridAdManager::RewardedVideoCompleted);
    EventManager::AddListener(this, &HybridAdManager::RewardedVideoNotCompleted);
    co_await engine::NextFrame{};
}

engine::Routine HybridAdManager::LoadNextScene(bool byPassLoadingTime) {
    if (byPassLoadingTime) {
        // Offline, the event is raised without the remote setting or the splash, so its listeners
        // are not held up.
        EventManager::RaiseEvent(AdEvents::AdManagerInitializedEvent);
        co_return;
    }
    co_await engine::WaitForSeconds{3};
    int64_t remote = RemoteConfig::Instance()->GetRemoteConfigLong(RemoteConfig::kAdManagerLoadingTime, 0);
    // The low 32 bits as a signed number of seconds; zero or less means no wait.
    auto seconds = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(remote)));
    // Example: a remote 5 waits 5 s on top of the fixed 3 s. 4294967301 is 2^32 + 5 and also gives
    // 5, while 4294967295 has its low 32 bits all set, gives -1 and skips the wait.
    _nextSceneLoadingTime = static_cast<float>(seconds);
    if (_nextSceneLoadingTime > 0) co_await engine::WaitForSeconds{_nextSceneLoadingTime};
    ShowSplash();
    co_await engine::WaitForSeconds{0.1f};
    EventManager::RaiseEvent(AdEvents::AdManagerInitializedEvent);
}

// ---- showing --------------------------------------------------------------------------------

bool HybridAdManager::TryShow(std::map<AdPriority, engine::Ref<AbstractAd>>& map, AdPriority slot,
                              TryTexts texts) {
    // True means ShowAd was called on a ready unit. Each other outcome returns false so that the
    // caller can try its next slot, even when a load has just been requested.
    auto it = map.find(slot);
    AbstractAd* unit = it == map.end() ? nullptr : it->second.get();
    if (!unit) {
        if (texts.missingLine) DebugLog(texts.missingLine);
        return false;
    }
    if (unit->AdReady()) {
        unit->ShowAd();
        return true;
    }
    if (unit->LoadingCycleRunning()) return false;
    // Before the mediation network has reported its start, its units are not asked to load: the
    // preload that follows the start does it.
    if (unit->mediationNetwork == MediationNetwork::AppLovinMax && !isInitAppLovinMax) {
        DebugLog(engine::Format("{0} {1} {2} load waits for the network's start.", unit->mediationNetwork,
                                unit->adType, unit->adPriority));
        return false;
    }
    DebugLog(engine::Format(texts.loadLine, unit->LoadingCycleRunning()));
    unit->LoadAd();
    return false;
}

void HybridAdManager::ShowInterstitial() {
    // With both units idle and not ready, and their networks started, one call asks Hi to load,
    // then Lo, and shows nothing; a later call shows Hi if it has loaded, otherwise Lo if that
    // has.
    if (TryShow(InterstitialDictionary, AdPriority::Hi,
                {"Interstitial Hi Load Called from Show.LoadingCycleRunning Status : {0}",
                 "No Interstitial Hi Found In Dictionary "})) {
        DebugLog("Interstitial Hi Show Called.");
    } else if (TryShow(InterstitialDictionary, AdPriority::Lo,
                       {"Interstitial Lo Load Called from Show.LoadingCycleRunning Status : {0}",
                        "No Interstitial Lo Found In Dictionary "})) {
        DebugLog("Interstitial Show Called.");
    } else {
        DebugLog("No Interstitial Found and Called.");
    }
}

void HybridAdManager::ShowRewarded(RewardedAdCompletedCallBackDelegate callback) {
    // Stored before TryShow, so that a completion raised while the ad is being shown finds it; it
    // replaces a callback still waiting from an earlier request.
    _rewardedAdCompletedCallBackDelegate = std::move(callback);
    if (TryShow(RewardedDictionary, AdPriority::Hi,
                {"Rewarded Hi Load Called from Show.LoadingCycleRunning Status : {0}", nullptr})) {
        DebugLog("Rewarded Hi Show Called.");
    } else if (TryShow(RewardedDictionary, AdPriority::Lo,
                       {"Rewarded Lo Load Called from Show.LoadingCycleRunning Status : {0}", nullptr})) {
        DebugLog("Rewarded Lo Show Called.");
    } else {
        DebugLog("No Rewarded Found and Called.");
        // Nothing was shown, so the callback is dropped; otherwise a later completion could run it
        // for a request that showed no ad.
        _rewardedAdCompletedCallBackDelegate = nullptr;
    }
}

void HybridAdManager::ShowSplash() {
    if (TryShow(SplashDictionary, AdPriority::Hi,
                {"Splash Hi Load Called from Show.LoadingCycleRunning Status : {0}",
                 "No Splash Hi Found In Dictionary "})) {
        DebugLog("Splash Hi Show Called.");
    } else if (TryShow(SplashDictionary, AdPriority::Lo,
                       {"Splash Lo Load Called from Show.LoadingCycleRunning Status : {0}",
                        "No Splash Lo Found In Dictionary "})) {
        DebugLog("Splash Show Called.");
    } else {
        DebugLog("No Splash Found and Called.");
    }
}

bool HybridAdManager::IsRewardedReady() const {
    if (auto hi = RewardedDictionary.find(AdPriority::Hi); hi != RewardedDictionary.end() && hi->second)
        return hi->second->AdReady();
    auto lo = RewardedDictionary.find(AdPriority::Lo);
    return lo != RewardedDictionary.end() && lo->second && lo->second->AdReady();
}

namespace {
void Apply(AbstractAd* unit, BannerFunctionToExecute f) {
    // Lets HandleMRec pass a missing unit and still command the other one.
    if (!unit) return;
    switch (f) {
        case BannerFunctionToExecute::Show:
            unit->ShowAd();
            break;
        case BannerFunctionToExecute::Hide:
            unit->HideAd();
            break;
        case BannerFunctionToExecute::Destroy:
            unit->DestroyAd();
            break;
    }
}
AbstractAd* Lookup(const std::map<MediationNetwork, engine::Ref<AbstractAd>>& map, MediationNetwork key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}
}  // namespace

void HybridAdManager::HandleBanner(BannerFunctionToExecute f) {
    // Only the Admob banner is commanded; a banner filed for another network is not reached from
    // here.
    AbstractAd* unit = Lookup(BannersDictionary, MediationNetwork::Admob);
    if (!unit) {
        engine::Log::Error("HybridAdManager: no Admob banner unit");
        return;
    }
    Apply(unit, f);
}

void HybridAdManager::HandleMRec(BannerFunctionToExecute f) {
    AbstractAd* max = Lookup(MRecDictionary, MediationNetwork::AppLovinMax);
    AbstractAd* admob = Lookup(MRecDictionary, MediationNetwork::Admob);
    if (!max || !admob) engine::Log::Error("HybridAdManager: a rectangle unit is missing");
    Apply(max, f);
    Apply(admob, f);
}

// ---- callbacks ------------------------------------------------------------------------------

void HybridAdManager::RewardedVideoCompleted(RewardedVideoCompletedEvent&) {
    if (!OnRewardedVideoCompleted.empty()) OnRewardedVideoCompleted.Invoke();
    // Taken out before it runs, so that a callback that asks for the next rewarded ad keeps its own.
    auto callback = std::move(_rewardedAdCompletedCallBackDelegate);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. Listeners
    // of OnRewardedVideoCompleted have already been called by now; the callback comes last.
    _rewardedAdCompletedCallBackDelegate = nullptr;
    if (callback) callback();
}

void HybridAdManager::RewardedVideoNotCompleted(RewardedVideoNotCompletedEvent&) {
    // Dropped without a call, so an ad that was not completed pays nothing through this callback.
    _rewardedAdCompletedCallBackDelegate = nullptr;
}

void HybridAdManager::OnAppStateChanged(engine::AppState state) {
    DebugLog("App State changed to : " + engine::ToString(state));
    if (state == engine::AppState::Background) return;
    // The flag uses up one return to the foreground: with it set, the first Foreground clears it
    // and shows no splash, and the next one schedules ShowSplash 0.1 s later.
    if (IsAppInBackgroundForShowingAds) {
        IsAppInBackgroundForShowingAds = false;
        return;
    }
    DebugLog("Splash Called From OnAppStateChanged");
    Invoke("ShowSplash", 0.1f);
}

}  // namespace VelquinPlugin
