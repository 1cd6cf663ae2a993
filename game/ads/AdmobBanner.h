// The banner of the ads network (an anchored adaptive banner across the screen).
#pragma once

#include "game/ads/AdMobViewAd.h"

class AdmobBanner : public VelquinPlugin::AdMobViewAd {
public:
    // The network's published test identifier for banners.
    static constexpr const char* TestID = "ca-app-pub-0000000000000000/0000000001";

    AdmobBanner()
        : AdMobViewAd(
              VelquinPlugin::AdType::Banner,
              Texts{TestID, "Creating banner view", "Destroying banner ad.", nullptr, nullptr, false}) {}
};
