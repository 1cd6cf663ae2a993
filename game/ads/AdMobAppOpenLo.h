// The low-priority app-open unit of the ads network.
#pragma once

#include "game/ads/AdMobAppOpenAd.h"

namespace VelquinPlugin {

class AdMobAppOpenLo : public AdMobAppOpenAd {
public:
    AdMobAppOpenLo()
        : AdMobAppOpenAd(AdPriority::Lo,
                         Texts{nullptr, "Loading the {0} {1} {2}.",
                               "{0} {1} {2} loaded with response : ", "Showing {0} {1} {2}.", false, true}) {}
};

}  // namespace VelquinPlugin
