/*
 * Decides a duel from trigger contacts, using the colliders' tags. Awake takes over the stake, and
 * OnTriggerEnter then keeps two flags, one per side, whose order of setting gives the result.
 * Results go out as the two static events, while the win and loss counts and the payout are
 * written here directly.
 */
#include "game/race/PVPFinishLine.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/UserData.h"

void PVPFinishLine::Awake() {
    stake_ = GameData::EntryFeeAmount();
    GameData::SetEntryFeeAmount(0);
}

void PVPFinishLine::OnTriggerEnter(engine::Collider& other) {
    // Each side counts once, however many of its colliders cross or however the arrivals fall within
    // one physics step: the first arrival decides.
    if (other.CompareTag("AI")) {
        // An opponent arriving after the player changes nothing: no loss is counted and the car is
        // not frozen.
        if (aiHasWon || playerArrived_) return;
        aiHasWon = true;
        GameData::SetBringUserToPVPMode(true);
        UserData::SetLoseCount(UserData::LoseCount() + 1);
        engine::Rigidbody* body = other.attachedRigidbody();
        // A collider without an attached body falls back to a search through its parents; if that
        // fails too, an empty reference goes in and FreezeOpponent ends after its delay.
        if (!body) body = other.gameObject()->GetComponentInParent<engine::Rigidbody>();
        FreezeOpponent(body ? engine::Ref<engine::GameObject>(body->gameObject())
                            : engine::Ref<engine::GameObject>())
            .Forget();
        return;
    }
    if (!other.CompareTag("Player") || playerArrived_) return;
    playerArrived_ = true;
    GameData::SetBringUserToPVPMode(true);
    if (aiHasWon) {
        OnPlayerLose.Invoke();
        return;
    }
    UserData::SetWinCount(UserData::WinCount() + 1);
    // A stake of 500 pays 1000; a duel entered without a fee still counts as a win but pays
    // nothing.
    if (stake_ > 0) KX_API::AddCurrency(2 * stake_);
    OnPlayerWon.Invoke();
}

engine::Task<> PVPFinishLine::FreezeOpponent(engine::Ref<engine::GameObject> car) {
    co_await engine::BindTo(this);
    co_await engine::Delay(kFreezeDelayMs);
    if (!car) co_return;  // gone with its scene meanwhile
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        body->velocity = engine::Vector3::zero();
        body->isKinematic = true;
    }
}
