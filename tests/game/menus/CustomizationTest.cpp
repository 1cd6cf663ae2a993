// Customisation: what each kind of item costs, who owns it, what the car shows, across a scene
// reload, a change of car and a restart; bad saved selections; the saved colour formats.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/foundation/KX_API.h"
#include "game/menus/CarCustomization.h"
#include "game/race/KX_GamePlayHandler.h"
#include "scenes/SceneRegistry.h"
#include "scenes/prefabs/PlayerCars.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::VehicleCustomization;

constexpr int kShowroomScene = 240;
int shownCar = 0;

// A scene holding one player car, as the garage shows it.
void RegisterShowroom() {
    scenes::RegisterAll();
    engine::SceneManager::RegisterScene(kShowroomScene, "CustomizeShowroom", [](engine::Scene&) {
        engine::Instantiate(engine::Prefabs::Find(PlayerCarPrefabName(shownCar)), engine::Vector3::zero(),
                            engine::Quaternion::identity());
    });
}

bool Near(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}

// The item of a kind the car shows now, -1 for none.
int Shown(CustomItem kind, const VehicleCustomization& car) {
    switch (kind) {
        case CustomItem::Paint: {
            const auto& colors = CarCustomization::PaintColors();
            for (size_t i = 0; i < colors.size(); ++i)
                for (float f : {0.7f, 0.75f})
                    if (Near(car.paint(), {colors[i].r * f, colors[i].g * f, colors[i].b * f, 1}))
                        return static_cast<int>(i);
            return -1;
        }
        case CustomItem::Neon:
            return car.neonObject()->activeSelf() ? car.neon() : -1;
        case CustomItem::Decal:
            return car.decalObject(0)->activeSelf() ? car.decal(0) : -1;
        case CustomItem::Siren:
            return car.siren();
        case CustomItem::Spoiler:
            return car.spoiler();
        case CustomItem::Wheel:
            return car.wheel();
    }
    return -1;
}

class CustomizationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterShowroom();
    }
    // Shows car `index` in a fresh showroom scene with its saved choices applied.
    VehicleCustomization& Show(int index) {
        shownCar = index;
        engine::SceneManager::LoadSceneNow(kShowroomScene);
        auto* car = engine::FindObjectOfType<engine::VehicleController>();
        EXPECT_NE(car, nullptr);
        VehicleCustomization& look = CarCustomization::On(*car);
        Shop().Apply(look);
        return look;
    }
    CarCustomization Shop() const { return CarCustomization(PlayerCarPrefabName(shownCar) + "(Clone)"); }
};

TEST_F(CustomizationTest, OwnershipAndWhatIsShownForEachKindOfItem) {
    const struct {
        CustomItem kind;
        bool perCar;    // bought for one car only (else for every car)
        bool buyShows;  // a purchase also puts it on (wheels wait for a further choice)
        int a, b;       // the item bought, one more it is short for
    } kinds[] = {
        {CustomItem::Paint, true, true, 1, 2},   {CustomItem::Neon, true, true, 1, 2},
        {CustomItem::Decal, false, true, 1, 2},  {CustomItem::Siren, true, true, 1, 0},
        {CustomItem::Spoiler, true, true, 1, 2}, {CustomItem::Wheel, false, false, 1, 2},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(CarCustomization::ItemName(k.kind));
        const int a = k.a, b = k.b;
        const int price = CarCustomization::Price(k.kind, a);
        ASSERT_GT(price, 0);
        KX_API::AddCurrency(price + price / 2 - KX_API::GetCurrency());  // enough for one

        VehicleCustomization* car = &Show(0);
        // Choosing what is not bought changes nothing.
        EXPECT_FALSE(Shop().Select(k.kind, a, car));
        EXPECT_EQ(Shown(k.kind, *car), -1);
        EXPECT_FALSE(Shop().Owns(k.kind, a));
        EXPECT_EQ(KX_API::GetCurrency(), price + price / 2);

        // Enough cash: paid, owned, and on the car.
        EXPECT_TRUE(Shop().Buy(k.kind, a, car).ok);
        EXPECT_EQ(KX_API::GetCurrency(), price / 2);
        EXPECT_TRUE(Shop().Owns(k.kind, a));
        if (!k.buyShows) {
            EXPECT_EQ(Shown(k.kind, *car), -1);
            EXPECT_TRUE(Shop().Select(k.kind, a, car));
        }
        EXPECT_EQ(Shown(k.kind, *car), a);
        // Choosing it again costs nothing.
        EXPECT_TRUE(Shop().Buy(k.kind, a, car).ok);
        EXPECT_EQ(KX_API::GetCurrency(), price / 2);

        // Too little cash: nothing changes.
        const auto refused = Shop().Buy(k.kind, b, car);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.shortfall, CarCustomization::Price(k.kind, b) - price / 2);
        EXPECT_EQ(KX_API::GetCurrency(), price / 2);
        EXPECT_FALSE(Shop().Owns(k.kind, b));
        EXPECT_EQ(Shown(k.kind, *car), a);

        // "None" (where a kind has it) is free, and what was bought stays bought after it.
        if (k.kind != CustomItem::Paint) {
            EXPECT_TRUE(Shop().Select(k.kind, -1, car));
            EXPECT_EQ(Shown(k.kind, *car), -1);
            EXPECT_TRUE(Shop().Owns(k.kind, a));
            EXPECT_TRUE(Shop().Select(k.kind, a, car));
        }

        // A scene reload shows the same.
        car = &Show(0);
        EXPECT_EQ(Shown(k.kind, *car), a);
        EXPECT_TRUE(Shop().Owns(k.kind, a));

        // Another car: its own choices, and ownership only of what every car shares.
        car = &Show(5);
        EXPECT_EQ(Shown(k.kind, *car), -1);
        EXPECT_EQ(Shop().Owns(k.kind, a), !k.perCar);
        EXPECT_FALSE(Shop().Select(k.kind, b, car));

        // And back, then a restart of the game over the same data.
        car = &Show(0);
        EXPECT_EQ(Shown(k.kind, *car), a);
        Frames(1);
        Restart();
        RegisterShowroom();
        car = &Show(0);
        EXPECT_EQ(Shown(k.kind, *car), a);
        EXPECT_TRUE(Shop().Owns(k.kind, a));
        EXPECT_EQ(KX_API::GetCurrency(), price / 2);
    }
}

TEST_F(CustomizationTest, ShortfallMessageNamesWhatIsMissing) {
    KX_API::AddCurrency(4000);
    EXPECT_EQ(Shop().Buy(CustomItem::Paint, 0).message,
              "You have to earn 1000 more coins to purchase this paint");
    EXPECT_EQ(Shop().Buy(CustomItem::Wheel, 3).message, "You have to earn 5000 more coins to buy this wheel");
    EXPECT_EQ(KX_API::GetCurrency(), 4000);
    for (const std::string& key : engine::Prefs::Keys())
        EXPECT_EQ(key.find("BodyColor"), std::string::npos) << key;
}

// Older saves recorded no purchase of a siren or spoiler: the chosen one counts as bought.
TEST_F(CustomizationTest, SavedSirenOrSpoilerSelectionCountsAsBought) {
    engine::Prefs::SetInt(Shop().root() + "SelectedSiren", 1);
    engine::Prefs::SetInt(Shop().root() + "SelectedSpoiler", 0);
    VehicleCustomization& car = Show(0);
    EXPECT_EQ(car.siren(), 1);
    EXPECT_EQ(car.spoiler(), 0);
    EXPECT_TRUE(Shop().Owns(CustomItem::Siren, 1));
    EXPECT_TRUE(Shop().Owns(CustomItem::Spoiler, 0));
    EXPECT_FALSE(Shop().Owns(CustomItem::Siren, 0));
}

TEST_F(CustomizationTest, SavedSelectionOutOfRangeReadsAsNoneWithOneWarning) {
    // One car per case, so that each starts from nothing saved.
    const struct {
        const char* key;
        int value;
    } cases[] = {{"SelectedNeon", 6},   {"SelectedSiren", -7}, {"SelectedSpoiler", 3},
                 {"SelectedWheel", 99}, {"DecalHood", 4},      {"SelectedNeon", 2147483647}};
    int carIndex = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        shownCar = ++carIndex;
        engine::Prefs::SetInt(Shop().root() + c.key, c.value);
        engine::LogCapture log;
        VehicleCustomization& car = Show(carIndex);
        std::string lines;
        for (const auto& e : log.entries())
            lines += e.message + "\n";
        EXPECT_EQ(log.Count("none is shown"), 1) << lines;
        EXPECT_EQ(car.neon(), -1);
        EXPECT_EQ(car.siren(), -1);
        EXPECT_EQ(car.spoiler(), -1);
        EXPECT_EQ(car.wheel(), -1);
        EXPECT_FALSE(car.decalObject(0)->activeSelf());
    }
    // A saved paint that is not a colour leaves the template's paint.
    const engine::Color own = Show(0).paint();
    engine::Prefs::SetString(Shop().root() + "BodyColor", "not a colour");
    engine::LogCapture log;
    EXPECT_TRUE(Near(Show(0).paint(), own));
    EXPECT_EQ(log.Count("keeps its own paint"), 1);
}

TEST_F(CustomizationTest, TheRaceLoaderAppliesTheSavedChoicesToTheSpawnedCar) {
    CarCustomization::InstallRaceLoader();
    shownCar = 0;
    KX_API::AddCurrency(20000);
    Show(0);
    ASSERT_TRUE(Shop().Buy(CustomItem::Neon, 2).ok);
    ASSERT_TRUE(Shop().Buy(CustomItem::Paint, 3).ok);
    // What the race does after spawning: a fresh car, then the hook.
    engine::SceneManager::LoadSceneNow(kShowroomScene);
    auto* car = engine::FindObjectOfType<engine::VehicleController>();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(KX_GamePlayHandler::loadCustomization);
    KX_GamePlayHandler::loadCustomization(*car);
    auto* look = car->GetComponent<VehicleCustomization>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->neon(), 2);
    EXPECT_EQ(Shown(CustomItem::Paint, *look), 3);
    KX_GamePlayHandler::loadCustomization = nullptr;
}

// The parts sit on the car as it is drawn, for a car of each body family: the sirens on top of its
// highest shape (not inside the cabin), the bonnet decal on the shell; a paint reaches the roof,
// which wears the body's colour, and leaves the cabin's glass alone.
TEST_F(CustomizationTest, PartsSitOnTheDrawnCarAndThePaintReachesTheRoof) {
    for (int index : {0, 7, 12, 18}) {
        VehicleCustomization& look = Show(index);
        engine::Transform* car = look.transform();
        auto top = [](engine::GameObject* go) {
            return go->GetComponentInChildren<engine::MeshRenderer>()->bounds().max().y;
        };
        auto bottom = [](engine::GameObject* go) {
            return go->GetComponentInChildren<engine::MeshRenderer>()->bounds().min().y;
        };
        engine::GameObject* roof = car->Find("Roof")->gameObject();
        engine::GameObject* cabin = car->Find("Cabin")->gameObject();
        const engine::Color glass = cabin->GetComponent<engine::MeshRenderer>()->material().color();
        for (int siren = 0; siren < VehicleCustomization::kSirenCount; ++siren) {
            look.ShowSiren(siren);
            EXPECT_GE(bottom(look.sirenObject(siren)), top(roof) - 1e-3f)
                << "car " << index << " siren " << siren;
        }
        look.SetDecal(0, 1);
        EXPECT_GT(top(look.decalObject(0)), top(look.body->gameObject())) << "car " << index;
        look.Paint({0, 0, 1, 1});
        EXPECT_TRUE(Near(roof->GetComponent<engine::MeshRenderer>()->material().color(), {0, 0, 1, 1}))
            << "car " << index;
        EXPECT_TRUE(Near(cabin->GetComponent<engine::MeshRenderer>()->material().color(), glass))
            << "car " << index;
    }
}

TEST(VehicleColorFormat, PrefTextRoundTripsAndColourTextIgnoresTheLocale) {
    EXPECT_EQ(VehicleCustomization::ColorToPrefText({1, 0, 0, 1}), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(VehicleCustomization::ColorToPrefText({0.5f, 0.5f, 0.5f, 1}), "AAAAAD8AAAA/AAAAPwAAgD8=");
    const auto back = VehicleCustomization::ColorFromPrefText("AAAAAD8AAAA/AAAAPwAAgD8=");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->r, 0.5f);
    EXPECT_EQ(back->a, 1.0f);
    for (const char* bad :
         {"", "AAAA", "AAAAgD8AAAAAAAAAAAAAgD8", "AQAAgD8AAAAAAAAAAAAAgD8=", "AAAAgD8AAAAAAAAAAAAAgD*="})
        EXPECT_FALSE(VehicleCustomization::ColorFromPrefText(bad)) << bad;

    // A comma-decimal locale must not change the saved text.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    EXPECT_EQ(VehicleCustomization::ColorText({1, 0, 0, 1}), "RGBA(1.000, 0.000, 0.000, 1.000)");
    EXPECT_EQ(VehicleCustomization::ColorText({0.25f, 0.5f, 0.125f, 1}), "RGBA(0.250, 0.500, 0.125, 1.000)");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
