/*
 * An object tagged Player that enters the trigger starts the player handler's GameOver, which runs
 * on unawaited.
 */
#include "game/race/FinishLine.h"

#include "engine/physics/Collider.h"
#include "game/race/KX_PlayerHandler.h"

using namespace engine;

void FinishLine::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (KX_PlayerHandler* player = KX_PlayerHandler::Instance()) player->GameOver().Forget();
}
