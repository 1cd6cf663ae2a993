// The menu scene's tutorial part: the guided first purchase opens with its cut scene, picks up
// from what a player had done before the game was closed (nothing, the gift taken, the car bought),
// lays each prompt out cleanly and goes on when the purchase's cut scene ends; and the profile
// screen opened from the top bar, with the name typed into it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Input.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UI.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PlayerProfile.h"
#include "game/menus/WallClock.h"
#include "scenes/LoadingScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/prefabs/PlayerCars.h"
#include "tests/support/EngineTest.h"

namespace {

constexpr const char* kPrompts = "MenuTutorialCanvas/Content/";
constexpr const char* kNarrator = "MenuPopupCanvas/Narrator";

class MenuTutorialSceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::UseSimulatedClock(638'396'640'000'000'000);
        RegisterMenuScene();
        scenes::RegisterLoadingScene();
        RegisterPlayerCarPrefabs();
    }
    void TearDown() override {
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* go = Named(path);
        return go && go->activeInHierarchy();
    }
    static std::string TextOf(const std::string& path) {
        engine::GameObject* go = Named(path);
        auto* t = go ? go->GetComponentInChildren<engine::Text>() : nullptr;
        return t ? t->text : "";
    }
    void Tap(const std::string& path) {
        ASSERT_NE(Named(path), nullptr) << path;
        ASSERT_TRUE(engine::EventSystem::Get().Click(Named(path))) << path;
        Frames(1);
    }
    void ExpectCleanLayout(const std::string& screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            const auto issues = engine::CheckLayout();
            EXPECT_TRUE(issues.empty()) << screen << " at " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    }
    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
        Frames(90);                                         // the cover goes, the narrator's first line comes
        if (UserData::TutorialComplete() == 2) Seconds(4);  // after the opening cut scene
    }
};

TEST_F(MenuTutorialSceneTest, TheGuidedPurchaseGoesOnFromWhatThePlayerHadDone) {
    enum class Before { Nothing, GiftTaken, CarBought };
    testsupport::TempDir dirs[3];  // a player each
    for (Before before : {Before::Nothing, Before::GiftTaken, Before::CarBought}) {
        SCOPED_TRACE(static_cast<int>(before));
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = dirs[static_cast<int>(before)].path().string();
        engine = std::make_unique<engine::Engine>(o);
        WallClock::UseSimulatedClock(638'396'640'000'000'000);
        UserData::SetTutorialComplete(2);
        if (before != Before::Nothing) {
            engine::Prefs::SetInt(SaveKeys::kCashGiven, 1);
            KX_API::AddCurrency(35000);
        }
        if (before == Before::CarBought) {
            ASSERT_EQ(GarageStore::BuyCar(1), PurchaseResult::Bought);
        }
        LoadMenu();
        EXPECT_FALSE(Shown("BlackImageCanvas/BlackImage"));
        EXPECT_TRUE(Shown(kNarrator));

        if (before == Before::CarBought) {
            // Nothing left to buy: the closing word, and the stage is done.
            EXPECT_TRUE(Shown(std::string(kPrompts) + "Done"));
            EXPECT_EQ(UserData::TutorialComplete(), 3);
            EXPECT_NE(TextOf(std::string(kNarrator) + "/Line").find("Courier is yours"), std::string::npos);
            ExpectCleanLayout("done");
            continue;
        }
        ASSERT_TRUE(Shown(std::string(kPrompts) + "Gift"));
        Tap("MenuCanvas/MainMenu/Career Button");
        Frames(30);
        EXPECT_FALSE(MainMenuFacade::Instance()->levelSelection->active)
            << "the hidden title screen takes no taps";
        const std::string line = TextOf(std::string(kNarrator) + "/Line");
        EXPECT_EQ(line.find("35,000") != std::string::npos, before == Before::Nothing) << line;
        ExpectCleanLayout("gift");
        if (before == Before::GiftTaken) {
            // The keyboard: an arrow puts the focus on the narrator's button, Enter presses it.
            engine::Input::SetAxis("Vertical", -1);
            Frames(1);
            engine::Input::SetAxis("Vertical", 0);
            Frames(1);
            engine::Input::SetButton("Submit", true);
            Frames(1);
            engine::Input::SetButton("Submit", false);
            Frames(1);
        } else {
            Tap(std::string(kNarrator) + "/Response");
        }
        EXPECT_FALSE(Shown(std::string(kPrompts) + "Gift"));
        EXPECT_EQ(KX_API::GetCurrency(), 35000) << "the gift is paid once";
        Frames(60);
        ASSERT_TRUE(Shown(std::string(kPrompts) + "WaitForBuy"));
        EXPECT_TRUE(MainMenuFacade::Instance()->carSelectionUI->active) << "the garage is open";
        EXPECT_EQ(TextOf("MenuCanvas/Showroom Card/Car Name"), "Courier");
        for (const char* away :
             {"MenuCanvas/CarSelection/Upgrade Car", "MenuCanvas/CarSelection/Customize Car"})
            EXPECT_EQ(Named(away), nullptr) << away << ": no way back from there in the tutorial";
        ExpectCleanLayout("buy");
        EXPECT_EQ(UserData::TutorialComplete(), 2);
    }
    engine.reset();  // before the folders go
}

// The guided purchase opens with its cut scene: the backdrop steps aside for its shots, and the
// narrator comes once it is over.
TEST_F(MenuTutorialSceneTest, TheGuidedPurchaseOpensWithItsCutScene) {
    UserData::SetTutorialComplete(2);
    engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
    Seconds(1);
    EXPECT_TRUE(Shown("Opening Cut Scene/Opening Wide"));
    EXPECT_FALSE(Shown("MenuCanvas/Backdrop"));
    EXPECT_FALSE(Shown(kNarrator));
    Seconds(2);
    EXPECT_TRUE(Shown("Opening Cut Scene/Opening Close"));
    Seconds(1.5f);
    EXPECT_FALSE(Shown("Opening Cut Scene/Opening Close"));
    EXPECT_TRUE(Shown("MenuCanvas/Backdrop"));
    EXPECT_TRUE(Shown(kNarrator));
    EXPECT_TRUE(Shown(std::string(kPrompts) + "Gift"));
}

TEST_F(MenuTutorialSceneTest, WithAPurchaseCutSceneTheStageMovesOnWhenItEnds) {
    std::function<void()> end;
    struct Uninstall {
        ~Uninstall() { KX_MainMenuHandler::playCarBuyCutScene = nullptr; }
    } uninstall;
    KX_MainMenuHandler::playCarBuyCutScene = [&](int, std::function<void()> done) { end = std::move(done); };
    UserData::SetTutorialComplete(2);
    LoadMenu();
    Tap(std::string(kNarrator) + "/Response");
    Frames(60);
    ASSERT_TRUE(Shown(std::string(kPrompts) + "WaitForBuy"));
    Tap("MenuCanvas/CarSelection/Buy Car");
    EXPECT_TRUE(GarageStore::Owns(1));
    EXPECT_TRUE(Shown(std::string(kPrompts) + "WaitForBuy")) << "the cut scene plays first";
    EXPECT_EQ(UserData::TutorialComplete(), 2);
    ASSERT_TRUE(end);
    end();
    Frames(60);
    EXPECT_EQ(UserData::TutorialComplete(), 3);
    EXPECT_TRUE(Shown(std::string(kPrompts) + "Done"));
}

TEST_F(MenuTutorialSceneTest, TheProfileOpensFromTheTopBarWithTheRankEarned) {
    UserData::SetTutorialComplete(3);
    engine::Prefs::SetInt(SaveKeys::kExperience, 1300);
    engine::Prefs::SetInt(SaveKeys::kComplete, 12);
    LoadMenu();
    EXPECT_EQ(engine::Prefs::GetInt(SaveKeys::kRank, 0), 1) << "a full bar is a rank";
    Tap("TopBarCanvas/TopBar/Profile Button");
    Frames(30);
    EXPECT_EQ(MainMenuFacade::Instance()->mainMenuUI->Top()->name(), "Profile");
    EXPECT_EQ(TextOf("MenuCanvas/Profile/Card/Rank"), "1");
    EXPECT_EQ(TextOf("MenuCanvas/Profile/Card/LEVELS CLEARED Value"), "12");
    ExpectCleanLayout("profile");
    Tap("TopBarCanvas/TopBar/Back Slot/Back Button");
    Frames(30);
    EXPECT_EQ(MainMenuFacade::Instance()->mainMenuUI->Top(), MainMenuFacade::Instance()->mainMenuUI.get());
}

// The name: typed into the field (a click, or Enter on the keyboard's focus, starts it), saved the
// moment the edit ends and shown in the header; a saved name from outside is shown as the field
// would take it.
TEST_F(MenuTutorialSceneTest, TheNameIsTypedIntoTheProfileSavedAtOnceAndShownAsPlainText) {
    using engine::InputField;
    UserData::SetTutorialComplete(3);
    engine::Prefs::SetString(SaveKeys::kPlayerName, "<size=200>Max\n\x01Power of the Road");
    LoadMenu();
    Tap("TopBarCanvas/TopBar/Profile Button");
    Frames(30);
    const std::string field = "MenuCanvas/Profile/Card/Name Field";
    auto* header = Named("MenuCanvas/Profile/Card/Name")->GetComponent<engine::Text>();
    EXPECT_EQ(header->text, "<size=200>MaxPow") << "printable, cut to 16 characters";
    EXPECT_FALSE(header->richText);
    EXPECT_EQ(TextOf(field + "/Text"), "<size=200>MaxPow");

    Tap(field);
    ASSERT_NE(InputField::editing(), nullptr);
    for (int i = 0; i < 16; ++i)
        InputField::PressKey(InputField::EditKey::Backspace);
    Frames(1);
    EXPECT_FALSE(Shown(field + "/Placeholder")) << "no hint while editing";
    InputField::TypeText("WWWWWWWWWWWWWWWWW");  // the widest name there can be
    ExpectCleanLayout("profile, typing");
    for (int i = 0; i < 16; ++i)
        InputField::PressKey(InputField::EditKey::Backspace);
    InputField::TypeText("Alva");
    InputField::PressKey(InputField::EditKey::Enter);
    EXPECT_EQ(engine::Prefs::GetString(SaveKeys::kPlayerName, ""), "Alva");
    EXPECT_EQ(header->text, "Alva");
    EXPECT_EQ(TextOf(field + "/Text"), "Alva");

    // Enter on the focused field starts an edit as a click does; going back ends it and saves.
    ASSERT_TRUE(Named(field)->GetComponent<engine::Button>()->Press());
    ASSERT_NE(InputField::editing(), nullptr);
    InputField::TypeText(" Rey");
    Tap("TopBarCanvas/TopBar/Back Slot/Back Button");
    EXPECT_EQ(InputField::editing(), nullptr);
    EXPECT_EQ(engine::Prefs::GetString(SaveKeys::kPlayerName, ""), "Alva Rey");

    Restart();
    RegisterMenuScene();
    scenes::RegisterLoadingScene();
    RegisterPlayerCarPrefabs();
    LoadMenu();
    Tap("TopBarCanvas/TopBar/Profile Button");
    Frames(30);
    EXPECT_EQ(TextOf("MenuCanvas/Profile/Card/Name"), "Alva Rey");
}

}  // namespace
