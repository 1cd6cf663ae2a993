// What the two app-open units of the ads network share. A failed load moves on to the next
// identifier after nextAdLoadDelay (game time); after the last one it goes back to the first and
// waits for the next load request. A loaded, closed or failed-to-show ad restarts from the first.
// A load left unanswered for loadTimeout real seconds counts as failed; its late answer is dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/AppOpenAd.h"
#include "game/ads/AbstractAd.h"

namespace VelquinPlugin {

class AdMobAppOpenAd : public AbstractAd {
public:
    // The network's published test identifier for app-open ads.
    static constexpr const char* TestID = "ca-app-pub-0000000000000000/0000000003";

    bool isTestAd = false;

    void LoadAd() override;
    void ShowAd() override;

    const std::shared_ptr<engine::AppOpenAd>& appOpenAd() const { return _appOpenAd; }
    bool loadInFlight() const { return loadInFlight_; }
    // Times out a load that is out for too long.
    void Update() override;

protected:
    struct Texts {
        const char* remoteKey;    // the remote switch, or null
        const char* loadingLine;  // before the request
        const char* loadedLine;   // followed by the response information
        const char* showingLine;
        bool showNeedsInit;
        bool loFailureLine;  // the single-line failure text of the low-priority unit
    };
    AdMobAppOpenAd(AdPriority priority, Texts texts);

private:
    void OnLoaded(std::shared_ptr<engine::AppOpenAd> ad, std::optional<engine::AdError> error);
    void OnAdFullScreenContentClosed();
    void OnAdFullScreenContentFailed(const engine::AdError& error);
    void OnAdImpressionRecorded();
    void OnAdPaid(const engine::AdValue& value);

    Texts texts_;
    std::shared_ptr<engine::AppOpenAd> _appOpenAd;
    bool loadInFlight_ = false;
    int loadSerial_ = 0;  // which load an answer belongs to
};

}  // namespace VelquinPlugin
