/*
 * Deactivates its own object at start unless the mode is PVP.
 */
#include "game/race/AICar.h"

#include "engine/core/Engine.h"
#include "game/foundation/GameData.h"

void AICar::Start() {
    if (GameData::SelectedGameMode() != GameData::GameMode::PVP) gameObject()->SetActive(false);
}
