/*
 * Connects the two result buttons to their actions and adapts the list of fading entries to the
 * tutorial. The saved tutorial progress decides both whether an entry is left out and whether Next
 * shows an advert.
 */
#include "game/race/FinalResultsUI.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/UserData.h"
#include "game/race/GameSceneFacade.h"

void FinalResultsUI::Awake() {
    if (playAgainButton) playAgainButton->onClick.AddListener(this, [this] { PlayAgain(); });
    if (nextButton) nextButton->onClick.AddListener(this, [this] { Next(); });
}

void FinalResultsUI::Start() {
    AnimationWithFade::Start();
    if (UserData::TutorialComplete() > 2) return;
    // The entry is replaced, not erased, so the others keep their positions. Index 10 needs at
    // least 11 entries.
    if (gameObjectArray.size() > kTutorialHiddenEntry)
        gameObjectArray[kTutorialHiddenEntry] = dummyGameObject;
    else
        engine::Log::Warning("FinalResultsUI on {0}: only {1} content entries, none left out of the tutorial",
                             name(), gameObjectArray.size());
}

void FinalResultsUI::PlayAgain() {
    if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    // The same race again: by night or in the rain too, not the day race.
    engine::SceneTransition::LoadScene(engine::SceneManager::GetActiveScene().buildIndex(),
                                       transitionSettings);
}

void FinalResultsUI::Next() {
    if (UserData::TutorialComplete() > 2)
        if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
    // Saved before the hand-off, because NextButton can leave this scene for the menu.
    UserData::SetGoToLevelSelection(true);
    if (GameSceneFacade* root = GameSceneFacade::Instance()) root->NextButton().Forget();
}
