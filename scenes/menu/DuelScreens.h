// The duel entry of the menu: the duel panel's stake cards, the fee confirmation popup and the
// matchmaking show on a canvas of its own over the menu.
#pragma once

#include "scenes/menu/ModeScreens.h"

class PVPModeUI;

// Builds the duel screens and hooks them into the menu root; returns the duel panel.
PVPModeUI* BuildDuelScreens(const ModeSeams& seams);
