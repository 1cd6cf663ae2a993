// The race HUD: score, speed, distance, wrong-lane time and combo readouts; the combo, high-speed,
// wrong-lane, bomb, nitro and health gauges; the combo, wrong-lane and bomb badges that slide into
// view; the checkpoint distance; and the time-added icon. Its content shows when the player car
// spawns and hides at every race end. The player car writes the health gauge, the race controller
// the checkpoint distance, and the nitro gauge follows the player vehicle's tank.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/KX_PlayerHandler.h"
#include "game/race/RaceText.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class VehicleController;
}  // namespace engine

class KX_UIGameplayPanel : public engine::Behaviour {
public:
    static constexpr float kBadgeDrop = 350;   // a shown badge sits this far below its rest position
    static constexpr float kBombAside = 500;   // the disarmed bomb badge sits this far to the left
    static constexpr float kApproachRate = 5;  // badges close this share of the gap per second

    // The cached panel; when none is cached (or it was destroyed), the first active panel of the
    // loaded scenes. None in a scene without a HUD.
    static KX_UIGameplayPanel* Instance();

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> timeAdded_iCon;
    engine::AudioClipPtr checkpointClip;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> score, combo, speed, distance, oppositeDirection;
    engine::Ref<engine::Text> checkpointDistanceTxt;  // written by the race controller
    engine::Ref<engine::Slider> bombSlider, highSpeedSlider, comboSlider, wrongLane;
    engine::Ref<engine::Slider> nosSlider;     // follows the player vehicle's nitro tank
    engine::Ref<engine::Slider> healthSlider;  // written by the player car

    // ---- run time ------------------------------------------------------------------------------
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<KX_PlayerHandler> player;
    engine::Ref<engine::Image> comboMImage;
    engine::Vector2 comboDefPos;
    engine::Ref<engine::Image> oppositeDirectionImage;
    engine::Vector2 oppositeDirectionDefPos;
    engine::Ref<engine::RectTransform> bombRect;
    engine::Vector2 bombDefPos;

    KX_UIGameplayPanel();

    // A checkpoint added time: plays the checkpoint sound and shows the icon for 2 s of game time.
    void ShowTimeAdded();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void KX_PlayerHandler_OnPlayerSpawned(KX_PlayerHandler* car);
    void KX_PlayerHandler_OnPlayerDied(KX_PlayerHandler* car, KX_PlayerHandler::Scores scores,
                                       KX_PlayerHandler::LevelFailedReason reason);
    void VehicleController_OnNitroUpdated(engine::VehicleController* vehicle, float amount);
    engine::Routine TimeAdded();

    static inline std::vector<engine::Ref<KX_UIGameplayPanel>> panels_;
    static inline engine::Ref<KX_UIGameplayPanel> instance_;
    RaceText::Label scoreLabel_, speedLabel_, distanceLabel_, oppositeLabel_;
};
