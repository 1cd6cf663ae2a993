// The menu's customisation and settings screens as a player uses them: presses on the screens'
// own buttons and sliders, what is charged and saved, what the showroom car and the mixer show,
// what comes back after a restart, the keyboard's reach and the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/UI.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/foundation/GameData.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/foundation/SaveKeys.h"
#include "game/foundation/UserData.h"
#include "game/menus/CarSelectionUI.h"
#include "game/menus/CustomizationUI.h"
#include "game/menus/GameSettings.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_UIOptionsManager.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WallClock.h"
#include "game/race/KX_RoadPooling.h"
#include "game/race/KX_TrafficPooling.h"
#include "scenes/menu/MenuScene.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Prefs;

class MenuOptionScreensTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WallClock::UseSimulatedClock(638'396'640'000'000'000);
        Forget();
        RegisterMenuScene();
        UserData::SetTutorialComplete(3);
        UserData::SetGoToLevelSelection(false);
        GameData::SetSelectedPlayerCarIndex(0);
        GameSettings::Install();
    }
    void TearDown() override {
        Forget();
        WallClock::UseSystemClock();
        EngineTest::TearDown();
    }
    // What a new process holds before the saved settings are applied.
    static void Forget() {
        engine::MobileControls::mobileController = engine::MobileController::TouchScreen;
        engine::QualitySettings::SetQualityLevel(2);
        engine::AudioMixerGroup::Get(GameSettings::kMusicBus)->volume = 1;
        engine::AudioMixerGroup::Get(GameSettings::kEffectsBus)->volume = 1;
        KX_TrafficPooling::keepAhead = 400;
        KX_RoadPooling::keepAhead = 400;
    }
    void LoadMenu() {
        engine::SceneManager::LoadSceneNow(kMenuSceneIndex);
        Frames(2);
        root = MainMenuFacade::Instance();
        ASSERT_NE(root, nullptr);
        garage = KX_MainMenuHandler::Instance();
        custom = engine::FindObjectOfType<CustomizationUI>(true);
        options = engine::FindObjectOfType<KX_UIOptionsManager>(true);
        nav = engine::FindObjectOfType<MenuNavigator>(true);
        ASSERT_TRUE(garage && custom && options && nav);
    }
    void Tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->IsInteractable()) << engine::PathOf(b->gameObject());
        ASSERT_TRUE(engine::EventSystem::Get().Click(b->gameObject())) << engine::PathOf(b->gameObject());
        Frames(1);
    }
    engine::Button* Find(const std::string& name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    void OpenCustomization() {
        Tap(root->mainMenuUI->garageButton.get());
        Seconds(0.5f);
        Tap(Find("Customize Car"));
        Seconds(0.5f);
        ASSERT_TRUE(custom->active);
    }
    void OpenSettings() {
        Tap(root->mainMenuUI->settingsButton.get());
        Seconds(0.5f);
        ASSERT_TRUE(options->active);
    }
    engine::VehicleCustomization* Car() { return &CarCustomization::On(*garage->currentCar()); }
    std::string CarRoot() { return garage->currentCar()->gameObject()->name(); }
    // Presses a slider `t` of the way across it, as a finger or the mouse does.
    void PressAlong(engine::Slider* s, float t) {
        const engine::Rect r = engine::RectTransform::Of(s->gameObject())->worldRect();
        const engine::Vector2 at{r.x + r.width * t, r.y + r.height / 2};
        auto& events = engine::EventSystem::Get();
        events.PointerDown(at);
        Frames(1);
        events.PointerUp(at);
        Frames(1);
    }

    MainMenuFacade* root = nullptr;
    KX_MainMenuHandler* garage = nullptr;
    CustomizationUI* custom = nullptr;
    KX_UIOptionsManager* options = nullptr;
    MenuNavigator* nav = nullptr;
};

// One press on an item of the screen per row, in order on one car: what it costs, what it records
// and what the showroom car wears.
TEST_F(MenuOptionScreensTest, AnItemPressBuysWithCashOrPutsOnWhatIsOwned) {
    LoadMenu();
    OpenCustomization();
    const std::string car = CarRoot();
    const engine::Color red = CarCustomization::PaintColors()[0];
    const std::string redKey = car + SaveKeys::kBodyColor + engine::VehicleCustomization::ColorText(red);
    struct Case {
        const char* what;
        CustomItem kind;
        int slot;  // the button on the tab; "none" is slot 0 on all but paint
        int cash;
        int cashAfter;
        bool ok;
    } cases[] = {
        {"red paint, 1 short", CustomItem::Paint, 0, 4999, 4999, false},
        {"red paint", CustomItem::Paint, 0, 5000, 0, true},
        {"red paint again: owned", CustomItem::Paint, 0, 0, 0, true},
        {"green neon, no cash", CustomItem::Neon, 2, 0, 0, false},
        {"green neon", CustomItem::Neon, 2, 6000, 1000, true},
        {"no neon: free", CustomItem::Neon, 0, 0, 0, true},
        {"sport wheels: bought, not fitted", CustomItem::Wheel, 2, 4000, 0, true},
        {"sport wheels: fitted", CustomItem::Wheel, 2, 0, 0, true},
        {"wing spoiler, 1 short", CustomItem::Spoiler, 2, 4999, 4999, false},
    };
    for (const Case& c : cases) {
        Prefs::SetInt(SaveKeys::kCurrency, c.cash);
        Tap(custom
                ->tabs[std::find(std::begin(CustomizationUI::kAll), std::end(CustomizationUI::kAll), c.kind) -
                       std::begin(CustomizationUI::kAll)]
                .get());
        Tap(custom->items[c.slot].button.get());
        EXPECT_EQ(KX_API::GetCurrency(), c.cashAfter) << c.what;
        if (!c.ok) {
            EXPECT_NE(custom->statusText->text.find("You have to earn"), std::string::npos) << c.what;
            EXPECT_TRUE(KX_UIInfoDisplayer::Instance()->notEnoughMoney->activeSelf()) << c.what;
        }
        if (c.kind == CustomItem::Paint && !c.ok) {
            EXPECT_FALSE(Prefs::HasKey(redKey)) << c.what;
        }
    }
    EXPECT_TRUE(Prefs::HasKey(redKey));
    EXPECT_NEAR(Car()->paint().r, red.r * 0.75f, 1e-3f) << "the fresh paint on the showroom car";
    EXPECT_EQ(Car()->neon(), -1);
    EXPECT_EQ(Prefs::GetInt(car + SaveKeys::kSelectedNeon), -1);
    EXPECT_TRUE(Prefs::HasKey(car + SaveKeys::kNeonColors[1])) << "green stays bought";
    EXPECT_EQ(Car()->wheel(), 1);
    EXPECT_EQ(Prefs::GetInt(car + SaveKeys::kSelectedWheel), 1);
    EXPECT_EQ(Car()->spoiler(), -1);
    EXPECT_FALSE(Prefs::HasKey(car + SaveKeys::kOwnedSpoiler + std::string("1")));
    EXPECT_EQ(custom->items[2].state->text, "$ 5,000") << "the spoiler still shows its price";

    // The next car wears its own look and must buy red for itself; back on the first, the showroom
    // shows what was bought there.
    Prefs::SetInt("PlayerCar_02Owned", 1);
    garage->PositiveCarIndex();
    Frames(1);
    ASSERT_NE(CarRoot(), car);
    EXPECT_EQ(Car()->wheel(), -1);
    Tap(custom->tabs[0].get());
    EXPECT_EQ(custom->items[0].state->text, "$ 5,000");
    garage->NegativeCarIndex();
    Frames(1);
    EXPECT_NEAR(Car()->paint().r, red.r * 0.7f, 1e-3f);
    EXPECT_EQ(custom->items[0].state->text, "ON");

    // The next start shows the car as it was left.
    Frames(1);
    Restart();
    RegisterMenuScene();
    LoadMenu();
    EXPECT_NEAR(Car()->paint().r, red.r * 0.7f, 1e-3f);
    EXPECT_EQ(Car()->wheel(), 1);
    EXPECT_EQ(Car()->neon(), -1);
}

// A decal goes to the slot chosen on the screen, and the slot buttons show only on the decal tab.
TEST_F(MenuOptionScreensTest, ADecalGoesToTheChosenSlot) {
    LoadMenu();
    OpenCustomization();
    EXPECT_FALSE(custom->decalSlots->activeSelf());
    Tap(custom->tabs[2].get());
    ASSERT_TRUE(custom->decalSlots->activeSelf());
    Prefs::SetInt(SaveKeys::kCurrency, 5000);
    Tap(custom->slotButtons[1].get());
    Tap(custom->items[3].button.get());  // decal 3
    EXPECT_EQ(Car()->decal(1), 2);
    EXPECT_EQ(Car()->decal(0), -1);
    EXPECT_EQ(KX_API::GetCurrency(), 0);
    Tap(custom->slotButtons[2].get());
    Tap(custom->items[3].button.get());  // bought once: free on another slot
    EXPECT_EQ(Car()->decal(2), 2);
    EXPECT_EQ(KX_API::GetCurrency(), 0);
}

// Each control of the settings screen, pressed or dragged: saved, applied at once (the mixer, the
// camera, the on-screen controls, the renderer) and back after a restart.
TEST_F(MenuOptionScreensTest, EverySettingIsAppliedAtOnceAndSurvivesARestart) {
    LoadMenu();
    OpenSettings();
    auto bus = [](const char* name) { return engine::AudioMixerGroup::Get(name)->volume; };
    auto* rows = options->sliders;
    Tap(options->controlButtons[3].get());
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::Joystick);
    Tap(options->qualityButtons[0].get());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    Tap(options->antiAliasingButton.get());
    EXPECT_EQ(engine::QualitySettings::antiAliasing, 0);
    Tap(options->shadowsButton.get());
    EXPECT_TRUE(engine::QualitySettings::shadows);
    PressAlong(rows[0].slider.get(), 1);
    EXPECT_EQ(engine::Camera::main()->farClipPlane, GameSettings::kMaxDrawDistance);
    EXPECT_EQ(KX_RoadPooling::keepAhead, GameSettings::kMaxDrawDistance) << "the road as far as the eye";
    PressAlong(rows[0].slider.get(), 0);
    Tap(rows[0].more.get());  // 100 -> 150
    EXPECT_EQ(engine::Camera::main()->farClipPlane, 150);
    EXPECT_EQ(KX_RoadPooling::keepAhead, 400) << "still under the whole traffic band";
    Tap(rows[0].more.get());
    Tap(rows[0].more.get());
    Tap(rows[0].less.get());  // 250 -> 200
    EXPECT_EQ(rows[0].value->text, "200 m");
    PressAlong(rows[1].slider.get(), 0.5f);
    EXPECT_NEAR(bus(GameSettings::kEffectsBus), 0.5f, 0.03f);
    for (int i = 0; i < 3; ++i)
        Tap(rows[2].less.get());  // 0.1 -> 0, and no lower
    EXPECT_EQ(bus(GameSettings::kMusicBus), 0.0f);
    EXPECT_EQ(rows[2].value->text, "0 %");
    const float effects = GameSettings::SoundVolume();

    Frames(1);
    Restart();
    Forget();
    RegisterMenuScene();
    GameSettings::Install();
    LoadMenu();
    EXPECT_EQ(engine::MobileControls::mobileController, engine::MobileController::Joystick);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(engine::Camera::main()->farClipPlane, 200);
    EXPECT_FLOAT_EQ(bus(GameSettings::kEffectsBus), effects);
    EXPECT_EQ(bus(GameSettings::kMusicBus), 0.0f);
    OpenSettings();
    rows = options->sliders;
    EXPECT_FLOAT_EQ(rows[0].slider->value(), 200);
    EXPECT_FLOAT_EQ(rows[1].slider->value(), effects);
    EXPECT_EQ(rows[2].value->text, "0 %");
    EXPECT_EQ(options->shadowsButton->GetComponentInChildren<engine::Text>()->text, "ON");
    // Opening the screen writes nothing back.
    EXPECT_FLOAT_EQ(GameSettings::SoundVolume(), effects);
}

// The keyboard and a pad reach every control of both screens (the sliders through their step
// buttons), and the arrows with Enter open the settings from the title screen and change one.
TEST_F(MenuOptionScreensTest, TheKeyboardReachesEveryControl) {
    LoadMenu();
    auto press = [&](const char* button) {
        engine::Input::SetButton(button, true);
        Frames(1);
        engine::Input::SetButton(button, false);
        Frames(1);
    };
    auto key = [&](const char* axis, float v) {
        engine::Input::SetAxis(axis, v);
        Frames(1);
        engine::Input::SetAxis(axis, 0);
        Frames(1);
    };
    key("Vertical", -1);  // the career button
    for (int i = 0; i < 4 && nav->focused() != root->mainMenuUI->settingsButton.get(); ++i)
        key(i == 0 ? "Horizontal" : "Vertical", i == 0 ? 1 : -1);
    ASSERT_EQ(nav->focused(), root->mainMenuUI->settingsButton.get());
    press("Submit");
    Seconds(0.5f);
    ASSERT_TRUE(options->active);
    key("Vertical", -1);
    ASSERT_EQ(nav->focused(), options->controlButtons[0].get()) << "the first control is focused first";
    key("Horizontal", 1);
    press("Submit");
    EXPECT_EQ(GameSettings::ControllerType(), 1);

    auto reachable = [] {
        auto r = MenuNavigator::Reachable();
        return std::set<engine::Button*>(r.begin(), r.end());
    };
    std::set<engine::Button*> reach = reachable();
    for (auto& b : options->controlButtons)
        EXPECT_TRUE(reach.count(b.get())) << engine::PathOf(b->gameObject());
    for (auto& b : options->qualityButtons)
        EXPECT_TRUE(reach.count(b.get())) << engine::PathOf(b->gameObject());
    for (auto& row : options->sliders) {
        EXPECT_TRUE(reach.count(row.less.get()) && reach.count(row.more.get()))
            << engine::PathOf(row.slider->gameObject());
    }
    EXPECT_TRUE(reach.count(options->antiAliasingButton.get()) && reach.count(options->shadowsButton.get()));
    press("Cancel");
    Seconds(0.5f);
    EXPECT_FALSE(options->active);

    OpenCustomization();
    for (int k = 0; k < CustomizationUI::kKinds; ++k) {
        Tap(custom->tabs[k].get());
        reach = reachable();
        EXPECT_TRUE(reach.count(custom->tabs[k].get()));
        for (auto& item : custom->items) {
            if (item.button->gameObject()->activeInHierarchy()) {
                EXPECT_TRUE(reach.count(item.button.get())) << engine::PathOf(item.button->gameObject());
            }
        }
        if (CustomizationUI::kAll[k] == CustomItem::Decal) {
            for (auto& b : custom->slotButtons)
                EXPECT_TRUE(reach.count(b.get())) << engine::PathOf(b->gameObject());
        }
    }
}

// Both screens at the canvas size and at 1280x720, on every tab: no text off screen or off its
// panel, none overlapping another or under a widget.
TEST_F(MenuOptionScreensTest, BothScreensAreLaidOutCleanly) {
    LoadMenu();
    auto check = [&](const std::string& screen) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{1280, 720}}) {
            engine::Screen::SetResolution(w, h);
            Frames(1);
            auto issues = engine::CheckLayout();
            EXPECT_TRUE(issues.empty()) << screen << " " << w << "x" << h << ":\n"
                                        << engine::DescribeLayoutIssues(issues);
        }
        engine::Screen::SetResolution(1920, 1080);
    };
    Seconds(1);
    check("title");
    OpenSettings();
    Seconds(1);
    check("settings");
    Tap(root->topBarUI->backButton.get());
    Seconds(0.5f);
    // Long texts: the widest price and a shortfall message in the status line.
    Prefs::SetInt(SaveKeys::kCurrency, 0);
    OpenCustomization();
    for (int k = 0; k < CustomizationUI::kKinds; ++k) {
        Tap(custom->tabs[k].get());
        Tap(custom->items[custom->items.size() > 4 && k == 0 ? 7 : 1].button.get());
        Seconds(3.5f);  // the message box is gone again
        check(std::string("customisation tab ") + std::to_string(k));
    }
}

}  // namespace
