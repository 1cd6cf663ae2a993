// What the six full-screen units of the mediation network share: a waterfall over the identifier
// list. A load failure or display failure moves on to the next identifier after nextAdLoadDelay
// (game time); a closed ad goes back to the first. Each unit acts only on callbacks for its own
// identifiers, keeps one registration of each handler, and starts no second load while one is out.
// A load left unanswered for loadTimeout real seconds counts as a load failure; a late answer to it
// is ignored. A rewarded ad closed without its reward or failing to show raises the not-completed
// event.
#pragma once

#include <string>

#include "engine/sdk/MediationSdk.h"
#include "game/ads/AbstractAd.h"

namespace VelquinPlugin {

class MaxFullscreenAd : public AbstractAd {
public:
    void LoadAd() override;
    void ShowAd() override;

    bool loadInFlight() const { return loadInFlight_; }
    // Times out a load that is out for too long.
    void Update() override;

    // The network's callbacks, shared by every unit of the format.
    void OnAdLoadedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& error);
    void OnAdDisplayedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdDisplayFailedEvent(const std::string& adUnitId, const engine::MediationErrorInfo& error,
                                const engine::MediationAdInfo& info);
    void OnAdClickedEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdHiddenEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::MediationAdInfo& info);
    void OnAdReceivedRewardEvent(const std::string& adUnitId, const engine::MediationReward& reward,
                                 const engine::MediationAdInfo& info);

protected:
    struct Texts {
        const char* remoteKey;   // the remote switch, or null
        const char* loadLine;    // {3}: the identifier
        const char* loadedLine;  // followed by the identifier
        const char* disabledLine;
        bool removeHandlersOnDestroy;  // interstitial and rewarded
    };
    MaxFullscreenAd(AdType type, AdPriority priority, Texts texts);
    void OnDestroy() override;

    engine::MediationFullscreen& Network() const;

private:
    bool Mine(const std::string& adUnitId) const;
    // An answer to the load that is out (not to one that timed out or was superseded).
    bool AnswersLoad(const std::string& adUnitId) const { return loadInFlight_ && adUnitId == CurrAdId; }
    void AddLoadHandlers();
    void RemoveLoadHandlers();
    void AddDisplayHandlers();
    void RemoveDisplayHandlers();
    void MoveOnAfterFailure(const char* line, const std::string& adUnitId, const std::string& message);
    void RewardNotEarned();

    Texts texts_;
    bool loadInFlight_ = false;
    bool rewardGranted_ = false;  // by the ad being shown
};

}  // namespace VelquinPlugin
