// The medium rectangle of the mediation network.
#pragma once

#include "game/ads/MaxViewAd.h"

namespace VelquinPlugin {

class MaxMRec : public MaxViewAd {
public:
    // Read through position() when LoadAd creates the view, so a later change takes effect at the
    // next creation and does not move a rectangle already on screen.
    engine::MediationViewPosition adViewPosition = engine::MediationViewPosition::TopCenter;

    MaxMRec()
        : MaxViewAd(AdType::MREC, Texts{"Trying to load MRec ad: ", "MREC ad loaded successfully: ",
                                        "Hiding {0} {1} {2} ad.", "Destroying {0} {1} {2} ad."}) {}

protected:
    engine::MediationViewPosition position() const override { return adViewPosition; }
};

}  // namespace VelquinPlugin
