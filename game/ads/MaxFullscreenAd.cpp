/*
 * Runs the load, show and reload cycle of the network's full-screen ads. LoadAd registers handlers
 * and requests the identifier at index Priority; the answer arrives as a callback, or Update gives
 * up on it. Success marks the unit ready for ShowAd, a failure raises Priority and schedules
 * another LoadAd, and a closed ad starts again at index 0. loadInFlight_ ties a request to its one
 * answer, and rewardGranted_ carries the reward from its callback to the moment the ad closes.
 * Rewarded outcomes leave as events through EventManager.
 */
#include "game/ads/MaxFullscreenAd.h"

#include <algorithm>

#include "game/ads/AdEvents.h"
#include "game/ads/EventManager.h"
#include "game/ads/FirebaseSetup.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

MaxFullscreenAd::MaxFullscreenAd(AdType type, AdPriority priority, Texts texts)
    : AbstractAd(MediationNetwork::AppLovinMax, type, priority), texts_(texts) {}

engine::MediationFullscreen& MaxFullscreenAd::Network() const {
    auto& sdk = engine::MediationSdk::Get();
    switch (adType) {
        case AdType::RewardedVideo:
            return sdk.rewarded;
        case AdType::Splash:
            return sdk.appOpen;
        default:
            return sdk.interstitial;
    }
}

// The high and low units of a format listen to the same network events, so each must drop the
// other's callbacks. This accepts any identifier in the unit's list, not just the current one.
bool MaxFullscreenAd::Mine(const std::string& adUnitId) const {
    return std::find(adIds.begin(), adIds.end(), adUnitId) != adIds.end();
}

void MaxFullscreenAd::LoadAd() {
    if (!LoadGatesOpen(texts_.remoteKey)) return;
    if (loadInFlight_) {
        Log(Text("{0} {1} {2} load already in progress for {3}.", CurrAdId));
        return;
    }
    // With two identifiers, Priority 0 and 1 request adIds[0] and adIds[1]; a second failure makes
    // it 2, and the else branch ends the cycle without a request.
    if (Priority >= 0 && Priority < static_cast<int>(adIds.size())) {
        CurrAdId = adIds[static_cast<size_t>(Priority)];
        Log(Text(texts_.loadLine, CurrAdId));
        // Handlers and the in-flight flag are set before the request goes out, so even an answer
        // given during Load itself is accepted.
        AddLoadHandlers();
        AddDisplayHandlers();
        loadInFlight_ = true;
        StartLoadClock();
        Network().Load(CurrAdId);
    } else {
        SetLoadingCycleRunning(false);
        Log(Text("No more {0} {1} {2} IDs to try."));
    }
}

void MaxFullscreenAd::ShowAd() {
    if (!enableThisAd) {
        Log(Text(texts_.disabledLine));
        return;
    }
    engine::MediationFullscreen& net = Network();
    if (!net.IsReady(CurrAdId)) {
        RewardNotEarned();  // the network lost the ad: this request gets none
        return;
    }
    // Clears the result of an earlier ad, which would otherwise hide that this one closed without
    // a reward.
    rewardGranted_ = false;
    net.Show(CurrAdId);
}

// A rewarded ad closed without its reward, or not shown at all: the request it answered is over,
// so no later ad completes it.
void MaxFullscreenAd::RewardNotEarned() {
    if (adType != AdType::RewardedVideo) return;
    EventManager::RaiseEvent(AdEvents::RewardedVideoNotCompletedEvent);
}

// Each add first takes away an earlier registration, so a handler is never registered twice.
void MaxFullscreenAd::AddLoadHandlers() {
    RemoveLoadHandlers();
    auto& net = Network();
    net.OnAdLoadedEvent.Add(this, &MaxFullscreenAd::OnAdLoadedEvent);
    net.OnAdLoadFailedEvent.Add(this, &MaxFullscreenAd::OnAdLoadFailedEvent);
}

void MaxFullscreenAd::RemoveLoadHandlers() {
    auto& net = Network();
    net.OnAdLoadedEvent.Remove(this, &MaxFullscreenAd::OnAdLoadedEvent);
    net.OnAdLoadFailedEvent.Remove(this, &MaxFullscreenAd::OnAdLoadFailedEvent);
}

void MaxFullscreenAd::AddDisplayHandlers() {
    RemoveDisplayHandlers();
    auto& net = Network();
    // App-open ads skip this handler, so they do not log the two impression events it sends.
    if (adType != AdType::Splash) net.OnAdDisplayedEvent.Add(this, &MaxFullscreenAd::OnAdDisplayedEvent);
    net.OnAdClickedEvent.Add(this, &MaxFullscreenAd::OnAdClickedEvent);
    net.OnAdRevenuePaidEvent.Add(this, &MaxFullscreenAd::OnAdRevenuePaidEvent);
    net.OnAdHiddenEvent.Add(this, &MaxFullscreenAd::OnAdHiddenEvent);
    net.OnAdDisplayFailedEvent.Add(this, &MaxFullscreenAd::OnAdDisplayFailedEvent);
    if (adType == AdType::RewardedVideo)
        net.OnAdReceivedRewardEvent.Add(this, &MaxFullscreenAd::OnAdReceivedRewardEvent);
}

void MaxFullscreenAd::RemoveDisplayHandlers() {
    auto& net = Network();
    net.OnAdDisplayedEvent.Remove(this, &MaxFullscreenAd::OnAdDisplayedEvent);
    net.OnAdClickedEvent.Remove(this, &MaxFullscreenAd::OnAdClickedEvent);
    net.OnAdRevenuePaidEvent.Remove(this, &MaxFullscreenAd::OnAdRevenuePaidEvent);
    net.OnAdHiddenEvent.Remove(this, &MaxFullscreenAd::OnAdHiddenEvent);
    net.OnAdDisplayFailedEvent.Remove(this, &MaxFullscreenAd::OnAdDisplayFailedEvent);
    // Removed for all types although only rewarded units add it, so one removal list serves the
    // three formats.
    net.OnAdReceivedRewardEvent.Remove(this, &MaxFullscreenAd::OnAdReceivedRewardEvent);
}

void MaxFullscreenAd::Update() {
    if (!loadInFlight_ || !LoadOverdue()) return;
    // Clearing the flag makes the timeout act once per load, turns away a late answer in
    // AnswersLoad, and lets the next LoadAd past its in-progress check.
    loadInFlight_ = false;
    MoveOnAfterFailure("Failed to load {0} {1} {2} ad: {3}, Error: {4}", CurrAdId,
                       engine::Format("no answer in {0} s", loadTimeout));
}

void MaxFullscreenAd::OnAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (!AnswersLoad(adUnitId)) return;
    loadInFlight_ = false;
    Log(Text(texts_.loadedLine) + adUnitId);
    SetAdReady(true);
    SetLoadingCycleRunning(false);
    // The display handlers stay registered, because they serve the show that follows.
    RemoveLoadHandlers();
}

// Common path of load failures, timeouts and display failures. It drops both sets of handlers,
// since the next LoadAd registers them afresh.
void MaxFullscreenAd::MoveOnAfterFailure(const char* line, const std::string& adUnitId,
                                         const std::string& message) {
    Log(Text(line, adUnitId, message));
    RemoveLoadHandlers();
    RemoveDisplayHandlers();
    SetAdReady(false);
    SetLoadingCycleRunning(true);
    Priority += 1;
    // The method is found by its name, so renaming LoadAd means changing this string as well.
    Invoke("LoadAd", nextAdLoadDelay);
}

void MaxFullscreenAd::OnAdLoadFailedEvent(const std::string& adUnitId,
                                          const engine::MediationErrorInfo& error) {
    if (!AnswersLoad(adUnitId)) return;
    loadInFlight_ = false;
    MoveOnAfterFailure("Failed to load {0} {1} {2} ad: {3}, Error: {4}", adUnitId, error.message);
}

void MaxFullscreenAd::OnAdDisplayFailedEvent(const std::string& adUnitId,
                                             const engine::MediationErrorInfo& error,
                                             const engine::MediationAdInfo&) {
    if (!Mine(adUnitId)) return;
    MoveOnAfterFailure("Failed to display {0} {1} {2} ad: {3}, Error: {4}", adUnitId, error.message);
    // Comes after the unit is marked not ready, so a listener that checks readiness during the
    // event does not find the failed ad.
    RewardNotEarned();
}

void MaxFullscreenAd::OnAdHiddenEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (!Mine(adUnitId)) return;
    RemoveDisplayHandlers();
    // A granted reward has already raised the completed event, so a rewarded ad that was paid out
    // raises nothing more here.
    if (!rewardGranted_) RewardNotEarned();
    SetAdReady(false);
    SetLoadingCycleRunning(true);
    // An ad that was shown from index 2 is therefore followed by a request for index 0.
    Priority = 0;
    Invoke("LoadAd", nextAdLoadDelay);
}

void MaxFullscreenAd::OnAdDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo&) {
    if (!Mine(adUnitId)) return;
    FirebaseSetup* analytics = FirebaseSetup::Instance();
    analytics->LogEvent("Inter_Rewarded_Impression");
    analytics->LogEvent("AppOpen_Inter_Rewarded_Impression");
}

void MaxFullscreenAd::OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& info) {
    if (!Mine(adUnitId)) return;
    FirebaseSetup::Instance()->LogAdImpressionForAppLovinMax(adUnitId, info);
}

void MaxFullscreenAd::OnAdReceivedRewardEvent(const std::string& adUnitId, const engine::MediationReward&,
                                              const engine::MediationAdInfo&) {
    if (!Mine(adUnitId)) return;
    rewardGranted_ = true;
    EventManager::RaiseEvent(AdEvents::RewardedVideoCompletedEvent);
}

void MaxFullscreenAd::OnAdClickedEvent(const std::string&, const engine::MediationAdInfo&) {}

void MaxFullscreenAd::OnDestroy() {
    if (!texts_.removeHandlersOnDestroy) return;
    RemoveLoadHandlers();
    RemoveDisplayHandlers();
}

}  // namespace VelquinPlugin
