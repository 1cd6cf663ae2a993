// The high-priority app-open unit of the ads network; the remote switch "Use_AppOpen_MultiAdUnit"
// can turn it off.
#pragma once

#include "game/ads/AdMobAppOpenAd.h"
#include "game/ads/RemoteConfig.h"

namespace VelquinPlugin {

class AdMobAppOpenHi : public AdMobAppOpenAd {
public:
    static constexpr const char* AppOpenMultiAdUnitKey = RemoteConfig::kUseAppOpenMultiAdUnit;

    AdMobAppOpenHi()
        : AdMobAppOpenAd(AdPriority::Hi, Texts{AppOpenMultiAdUnitKey, "Loading the {0} {1} {2} ad.",
                                               "{0} {1} {2} ad loaded with response : ",
                                               "Showing {0} {1} {2} ad.", true, false}) {}
};

}  // namespace VelquinPlugin
