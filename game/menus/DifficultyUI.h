// The level map's difficulty badge: colour and word of the selected level's rating. The last rating
// is kept for the whole process; the menu asks for a confirmation before starting a hard level.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/ActionList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/Difficulty.h"

class DifficultyUI : public engine::Behaviour {
public:
    static inline engine::Event<Difficulty> OnLevelDifficultyChanged;
    static inline Difficulty currentDifficulty = Difficulty::Easy;

    engine::ActionList<> OnDifficultyEasy;
    engine::Ref<engine::Image> difficultyImage;
    engine::Ref<engine::Text> currentDifficultyText, difficultyText;
    engine::Color easyBaseColor{0.2f, 0.8f, 0.3f, 1}, mediumBaseColor{1, 0.7f, 0.1f, 1},
        hardBaseColor{0.9f, 0.2f, 0.2f, 1};

    void Awake() override;
    void OnDestroy() override;

    void SetDifficulty(Difficulty d);
    static Difficulty GetCurrentDifficulty() { return currentDifficulty; }
    // The colour with its saturation times s and its value times b (each kept within 0..1), alpha 1.
    static engine::Color AdjustColor(engine::Color c, float brightnessMultiplier, float saturationMultiplier);

private:
    engine::EventToken rating_ = 0;
};
