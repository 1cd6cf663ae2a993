// The duel panel: the strip of stake cards.
#pragma once

#include <vector>

#include "game/foundation/BasePanel.h"
#include "game/menus/PVPSingleButtonUI.h"

class PVPModeUI : public BasePanel {
public:
    std::vector<engine::Ref<PVPSingleButtonUI>> cards;
};
