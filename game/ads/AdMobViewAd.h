// What the banner and rectangle units of the ads network share: one view at a time. A failed load
// destroys the view and tries the next identifier with a fresh one after nextAdLoadDelay (game
// time); after the last identifier it goes back to the first, keeps the failed view and stops.
#pragma once

#include <memory>
#include <string>

#include "engine/sdk/BannerView.h"
#include "game/ads/AbstractAd.h"

namespace VelquinPlugin {

class AdMobViewAd : public AbstractAd {
public:
    bool isTestAd = false;
    engine::AdPosition adPosition = engine::AdPosition::Top;

    void LoadAd() override;
    void ShowAd() override;
    void HideAd() override;
    void DestroyAd() override;
    void CreateBannerView();

    const std::shared_ptr<engine::BannerView>& bannerView() const { return _bannerView; }

protected:
    struct Texts {
        const char* testId;
        const char* createLine;
        const char* destroyLine;
        const char* showLine;  // or null
        const char* hideLine;  // or null
        bool rectangle;
    };
    AdMobViewAd(AdType type, Texts texts);

private:
    void AddHandlers();
    void RemoveHandlers();
    void OnBannerAdLoaded();
    void OnBannerAdLoadFailed(const engine::AdError& error);
    void OnAdPaid(const engine::AdValue& value);

    Texts texts_;
    std::shared_ptr<engine::BannerView> _bannerView;
};

}  // namespace VelquinPlugin
