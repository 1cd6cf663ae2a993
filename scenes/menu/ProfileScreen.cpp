#include "scenes/menu/ProfileScreen.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/PlayerProfile.h"
#include "game/menus/TopBarUI.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr Color kCard{0.09f, 0.12f, 0.2f, 0.92f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
constexpr Color kField{0.03f, 0.05f, 0.1f, 1};
// Characters of a name: room for it in the field and in the header.
constexpr int kNameLimit = 16;
// Experience for one rank: a won race brings 130, so about eight wins a rank.
constexpr int kTargetXP = 1000;

}  // namespace

void BuildProfileScreen(Transform* canvas, TopBarUI* topBar, MainMenuUI* mainMenu) {
    auto* panel = ClosedPanel<BasePanel>("Profile", canvas);
    auto* rt = RectTransform::Of(panel->gameObject());
    auto* profile = rt->gameObject()->AddComponent<PlayerProfile>();
    profile->targetXP = kTargetXP;

    RectTransform* card = Node("Card", rt, kCenter, {0, -40}, {1100, 760});
    Fill(card, kCard);
    Label("Title", card, kTop, {0, -60}, {1000, 70}, "PROFILE", 56, kAccent);
    profile->playerNameHed_txt = Label("Name", card, kTop, {0, -140}, {1000, 60}, "", 44);
    // Rank and experience.
    Label("Rank Label", card, kTopLeft, {190, -230}, {260, 50}, "RANK", 36, kTextDim, TextAnchor::MiddleLeft);
    profile->playerLevel_txt = Label("Rank", card, kTopLeft, {360, -230}, {120, 60}, "0", 52, kAccent);
    profile->xpSlider = MakeSlider("XP Bar", card, kTop, {90, -230}, {480, 30}, kTargetXP, kGo);
    profile->currentXP_text = Label("XP", card, kTopRight, {-200, -230}, {110, 50}, "0", 34, Color::white(),
                                    TextAnchor::MiddleRight);
    Label("XP Of", card, kTopRight, {-125, -230}, {40, 50}, "/", 34, kTextDim);
    profile->targetXP_text =
        Label("XP Target", card, kTopRight, {-60, -230}, {90, 50}, "", 34, kTextDim, TextAnchor::MiddleLeft);
    // The counts, two columns of three.
    struct Row {
        const char* label;
        Ref<Text> PlayerProfile::*field;
    };
    const Row rows[] = {
        {"LEVELS CLEARED", &PlayerProfile::carerLevels_text},
        {"CARS BOUGHT", &PlayerProfile::unlockedCars_text},
        {"BONUSES", &PlayerProfile::claimedBonus_text},
        {"CASH", &PlayerProfile::cash_text},
        {"GOLD", &PlayerProfile::gold_text},
        {"DRIVING TIME", &PlayerProfile::drivingTime_text},
    };
    for (int i = 0; i < 6; ++i) {
        const float x = i < 3 ? 60.0f : 580.0f, y = -340.0f - (i % 3) * 110.0f;
        Label(std::string(rows[i].label) + " Label", card, kTopLeft, {x + 150, y}, {300, 50}, rows[i].label,
              32, kTextDim, TextAnchor::MiddleLeft);
        profile->*rows[i].field = Label(std::string(rows[i].label) + " Value", card, kTopLeft, {x + 390, y},
                                        {160, 60}, "0", 42, Color::white(), TextAnchor::MiddleRight);
    }

    // The name field: a click or Enter on it starts typing; Enter or a press elsewhere saves.
    Label("Name Label", card, kTopLeft, {190, -670}, {260, 50}, "NAME", 36, kTextDim, TextAnchor::MiddleLeft);
    RectTransform* box = Node("Name Field", card, kTopLeft, {640, -670}, {620, 80});
    Fill(box, kField, true);
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->characterLimit = kNameLimit;
    field->textComponent =
        Label("Text", box, kLeft, {300, 0}, {580, 70}, "", 34, Color::white(), TextAnchor::MiddleLeft);
    field->placeholder = Label("Placeholder", box, kLeft, {300, 0}, {580, 70}, "TYPE YOUR NAME", 34, kTextDim,
                               TextAnchor::MiddleLeft);
    field->onEndEdit.AddCall(profile, "CreateName");
    // The keyboard's focus frame reaches buttons: Enter on the field starts the edit as a click does.
    box->gameObject()->AddComponent<Button>()->onClick.AddCall(field, "ActivateInputField");
    profile->nameField = field;
    profile->playerName_txt = field->textComponent;

    if (!topBar) return;
    // The top bar's profile button, right of the back button's slot.
    RectTransform* bar = RectTransform::Of(topBar->gameObject());
    Button* open = MakeButton("Profile Button", bar, kLeft, {320, 0}, {200, 84}, "PROFILE", kButton, 36);
    topBar->profileUI = open->gameObject();
    Ref<MainMenuUI> menu = mainMenu;
    Ref<BasePanel> screen = panel;
    open->onClick.AddListener(open, [menu, screen] {
        if (menu && screen && menu->Top() != screen.get()) menu->AddQueue(screen.get());
    });
    if (mainMenu) mainMenu->panels.emplace_back(panel);
}
