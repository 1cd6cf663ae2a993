// The game's one entry to ads: asks the plugin's orchestrator for interstitial and rewarded ads,
// and pays a completed rewarded ad's reward (chosen beforehand in rewardType) 0.2 s of real time
// after the completion, saving the wallet at once, and raises OnRewardAdWatched 0.5 s of real
// time after the payment. One per process, kept across scenes; the first one wins and asks for the
// first interstitial when it first runs.
#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ads/RewardType.h"

class AdsPluginScript : public engine::Behaviour {
public:
    static AdsPluginScript* Instance() { return instance_.get(); }

    engine::Event<RewardType> OnRewardAdWatched;

    RewardType rewardType = RewardType::normal;
    bool isOnIAP = false;
    bool adsInit = false;     // scene data
    bool isTestMode = false;  // scene data
    int currentCash = 0;

    void ShowInterstitial();
    void ShowRewardedAd();
    // The completion of a rewarded ad: starts the payout on this (persistent) object.
    void GetReward();

    // The facade keeps no banner or rectangle of its own; these are accepted and do nothing.
    void ShowBanner() {}
    void HideBanner() {}
    void ShowRectangleAd() {}
    void HideRectangleAd() {}

    void Awake() override;
    void Start() override;

private:
    engine::Routine ClaimReward();

    bool duplicate_ = false;
    static inline engine::Ref<AdsPluginScript> instance_;
};
