#include "game/race/TheLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/KX_API.h"

void TheLevel::Start() {
    levelName = gameObject()->name();
    giveGold_Stat = engine::Prefs::GetInt(levelName, 0);
}

void TheLevel::AddBonusGold() {
    // A level that never ran (deactivated before its first frame) reads its record now, so that the
    // record key is never empty and a paid bonus is never paid twice.
    if (levelName.empty()) {
        levelName = gameObject()->name();
        giveGold_Stat = engine::Prefs::GetInt(levelName, 0);
    }
    if (levelName.empty()) {
        engine::Log::Error("A level without a name cannot keep its bonus record; no bonus gold paid");
        return;
    }
    if (giveGold_Stat > 0) return;
    KX_API::AddGold(bonusGold);
    engine::Prefs::SetInt(levelName, 1);
    giveGold_Stat = 1;
}

void TheLevel::StartCourseFrom(float metresPastStartLine) {
    if (courseStarted_) return;
    courseStarted_ = true;
    if (!(metresPastStartLine > 0)) return;
    for (auto& checkpoint : CheckPoints)
        if (engine::GameObject* go = checkpoint.get()) {
            engine::Transform* t = go->transform();
            t->SetPosition(t->position() + engine::Vector3{0, 0, metresPastStartLine});
        }
}
