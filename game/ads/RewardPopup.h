// A reward popup of the persistent canvas ("+1000 cash", "+5 gold"): the payout activates it, it
// opens with the popup sweep and closes again from its collect button.
#pragma once

#include "game/foundation/AnimationBase.h"

class RewardPopup : public AnimationBase {
public:
    void OnEnable() override {
        // Activated from outside (the payout): play the opening. Open() itself activates the
        // object again, which does nothing while it is active.
        if (!opening_) {
            opening_ = true;
            Open();
            opening_ = false;
        }
    }

private:
    bool opening_ = false;
};
