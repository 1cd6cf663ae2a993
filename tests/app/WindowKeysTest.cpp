// The window's keys in a race, from SDL's key codes through the input mapping to the game: Escape
// pauses and resumes, Enter presses the popup's main button.
#if defined(LANEWEAVER_HAS_WINDOW)

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "app/window/InputMapper.h"
#include "engine/ui/UI.h"
#include "game/foundation/UserData.h"
#include "game/race/GameplayUI.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/PausedUI.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace {

class WindowKeysTest : public testsupport::EngineTest {
protected:
    // One key stroke as the window feeds it: down for a frame, then up.
    void Stroke(int sdlKey) {
        window::Key key;
        ASSERT_TRUE(window::KeyFromSdl(sdlKey, key));
        input.SetKey(key, true);
        input.Apply();
        Frames(1);
        input.SetKey(key, false);
        input.Apply();
        Frames(1);
    }
    bool Paused() const {
        auto* popup = engine::FindObjectOfType<PausedUI>(true);
        return popup && popup->gameObject()->activeSelf() && engine::Time::timeScale() == 0;
    }
    void StartRace() {
        scenes::RegisterAll();
        UserData::SetTutorialComplete(3);  // a career race of normal play, not a tutorial race
        engine::SceneManager::LoadSceneNow(1);
        ASSERT_TRUE(engine->RunUntil(
            [] {
                auto* race = KX_GamePlayHandler::Instance();
                return race && race->gameStarted;
            },
            60));
    }
    window::InputMapper input;
};

TEST_F(WindowKeysTest, EscapePausesAndResumesAndEnterPressesResume) {
    StartRace();
    Stroke(SDLK_ESCAPE);
    EXPECT_TRUE(Paused()) << "Escape pauses";
    Seconds(1);  // the popup's buttons sweep in on real time
    Stroke(SDLK_ESCAPE);
    EXPECT_FALSE(Paused()) << "Escape on the open popup resumes instead of pausing again";
    EXPECT_EQ(engine::Time::timeScale(), 1);

    Seconds(1);
    Stroke(SDLK_ESCAPE);
    ASSERT_TRUE(Paused());
    Seconds(1);
    Stroke(SDLK_RETURN);
    EXPECT_FALSE(Paused()) << "Enter presses the popup's main button (resume)";

    // While the driving controls are hidden (a cut scene, the race's end) Escape cannot pause.
    Seconds(1);
    engine::FindObjectOfType<GameplayUI>()->Hide();
    Stroke(SDLK_ESCAPE);
    EXPECT_FALSE(Paused());
}

}  // namespace

#endif
