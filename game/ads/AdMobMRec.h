// The medium rectangle of the ads network.
#pragma once

#include "game/ads/AdMobViewAd.h"

namespace VelquinPlugin {

class AdMobMRec : public AdMobViewAd {
public:
    // The network's published test identifier for fixed-size banners.
    static constexpr const char* TestID = "ca-app-pub-0000000000000000/0000000002";

    AdMobMRec()
        : AdMobViewAd(AdType::MREC, Texts{TestID, "Creating {0} {1} view", "Destroying {0} {1} {2} ad.",
                                          "Showing {0} {1} {2} ad.", "Hiding {0} {1} {2} ad.", true}) {}

protected:
    engine::LogLevel initFailureLevel() const override { return engine::LogLevel::Info; }
    const char* initFailureText() const override {
        return "{0} {1} {2} ID's List Is Empty Or Ad Is Disabled";
    }
};

}  // namespace VelquinPlugin
