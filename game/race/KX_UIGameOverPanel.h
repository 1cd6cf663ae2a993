// The end-of-race controller. After a success it runs the results sequence (the success banner for
// 3 s, then the results popup whose money counters count up, then 2 s later the final figures) and
// keeps the race's cash for the doubled-cash reward; after a failure it shows the failure banner
// for 3 s and hands over to the failure popup. All its waits run on real time.
#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "game/foundation/SaveKeys.h"
#include "game/race/KX_PlayerHandler.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class AdsPluginScript;
class FinalResultsUI;
class ScoreCounter;

class KX_UIGameOverPanel : public engine::Behaviour {
public:
    static constexpr const char* kCurrentCashKey = SaveKeys::kCurrentCash;
    static constexpr const char* kPhotoSprite = "FinishPhoto";  // the runtime sprite of the photo

    // The cached panel; when none is cached (or it was destroyed), the first one in the scene.
    static KX_UIGameOverPanel* Instance();

    // Raised once the failure banner has been shown for 3000 ms.
    engine::Event<> OnLevelFailedAnimationFinished;

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> contentEarly;  // child 0 the failure banner, child 1 the success banner
    engine::Ref<FinalResultsUI> finalResultUI;
    engine::Ref<engine::GameObject> playAgain, playNext;
    engine::Ref<engine::GameObject> boardUI;
    engine::Ref<engine::Button> mainMenuButton;
    engine::Ref<engine::Text> totalScore, totalDistance, totalNearMiss, totalOverspeed,
        totalOppositeDirection;
    engine::Ref<engine::Text> totalMoney;
    engine::Ref<engine::Text> gold_txt;  // the first-clear bonus gold, written by the race root
    engine::Ref<ScoreCounter> totalDistanceMoney, totalNearMissMoney, totalOverspeedMoney,
        totalOppositeDirectionMoney;
    engine::Ref<engine::Button> reward_btn2X;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Image> caputureImage;

    // ---- run time ------------------------------------------------------------------------------
    int currentCash = 0;
    // The doubled cash was earned (a rewarded ad completed) in this race.
    bool doubled() const { return doubled_; }

    KX_UIGameOverPanel();

    void SetCaputureImage(std::shared_ptr<engine::Sprite> sprite);
    // The double-cash button: asks the ad facade for a rewarded ad; the facade pays the doubling from
    // "currentcash" once the ad completed, and the doubled total shows when it has.
    void ShowDoubleReward();
    void InitilizeTutorialUI();
    void ShowAD();
    void Add_2X();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    engine::Task<> ShowFailure();
    engine::Routine ResultsSequence(engine::Ref<KX_PlayerHandler> car, KX_PlayerHandler::Scores scores);
    void ShowBanner(int child);
    void ShowMoney();
    void DoubledCashPaid();

    bool pendingDouble_ = false;
    bool doubled_ = false;
    engine::Ref<AdsPluginScript> adFacade_;
    engine::EventToken adToken_ = 0;
    static inline engine::Ref<KX_UIGameOverPanel> instance_;
};
