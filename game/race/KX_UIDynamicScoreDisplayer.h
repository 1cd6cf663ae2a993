// The floating near-miss points: a ring of ten "+points" texts, placed left, right or in the middle
// by the side the car was passed on, the newest opaque for lifeTime and every one fading out fast
// after; each near miss plays the near-miss clip. Game time.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine
class KX_PlayerHandler;

class KX_UIDynamicScoreDisplayer : public engine::Behaviour {
public:
    enum class Side { Left = 0, Right = 1, Center = 2 };
    static constexpr int kPopups = 10;
    static constexpr float kSideOffset = 75;

    // The cached displayer; found in the scene on first use.
    static KX_UIDynamicScoreDisplayer* Instance();

    engine::Ref<engine::Text> scoreText;  // the template: the first text among the children
    std::array<engine::Ref<engine::Text>, kPopups> scoreTexts;
    int index = 0;
    float lifeTime = 1;
    float timer = 0;
    engine::Vector2 defPos;
    engine::Ref<engine::AudioSource> nearMissSound;

    void DisplayScore(int score, Side side);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void KX_PlayerHandler_OnNearMiss(KX_PlayerHandler* car, int score, Side side);
    bool ready_ = false;
    static inline engine::Ref<KX_UIDynamicScoreDisplayer> instance_;
};
