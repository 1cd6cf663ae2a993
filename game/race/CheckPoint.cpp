#include "game/race/CheckPoint.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/race/GameSceneFacade.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/KX_UIGameplayPanel.h"
#include "game/race/Tunnel.h"

using namespace engine;

void CheckPoint::OnTriggerEnter(Collider& other) {
    // A tunnel's collider: the checkpoint drops to the tunnel floor.
    if (other.gameObject()->GetComponent<Tunnel>()) {
        Vector3 p = transform()->localPosition();
        transform()->SetLocalPosition({p.x, -2, p.z});
    }

    if (other.CompareTag("AI")) {
        if (KX_PlayerHandler* player = KX_PlayerHandler::Instance())
            player->GameFailed(KX_PlayerHandler::LevelFailedReason::PVPLOSE);
        return;
    }
    if (!other.CompareTag("Player")) return;
    // The destroy below takes effect at the end of the frame: a second collider of the car, or a
    // second entry in the same step, must not add the time again or skip the next checkpoint.
    if (passed_) return;
    passed_ = true;

    if (isFinal) {
        if (GameSceneFacade* facade = GameSceneFacade::Instance()) facade->GameOver();
    } else {
        OnTimerAddRequest.Invoke(addTime);
        if (KX_UIGameplayPanel* hud = KX_UIGameplayPanel::Instance()) hud->ShowTimeAdded();
        KX_GamePlayHandler* gph = KX_GamePlayHandler::Instance();
        if (TheLevel* level = gph ? gph->theLevel.get() : nullptr) level->checkPointIndex += 1;
        Destroy(gameObject());
    }
    OnCheckPointPassed.Invoke();
    Log::Info("OnCheckPointPassed");
}
