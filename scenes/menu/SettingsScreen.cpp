/*
 * Builds the settings panel as a card of six rows: choice buttons, two toggles and three sliders.
 * The code here only lays out the widgets and stores them in the KX_UIOptionsManager's fields; it
 * attaches no handlers to them. The order in each array is therefore the contract with that
 * component. The button that opens the panel is made last and queues it on the main menu.
 */
#include "scenes/menu/SettingsScreen.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/menus/GameSettings.h"
#include "game/menus/KX_UIOptionsManager.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/menu/GarageScreens.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr Color kCard{0.06f, 0.08f, 0.14f, 0.92f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
constexpr Color kTrack{0.2f, 0.23f, 0.3f, 1};
// Holds six rows: the last is centred at -675, so its 80 high controls end at -715, inside the
// height of 780.
constexpr Vector2 kCardSize{1300, 780};

// Centre of a row below the card's top edge: row 0 is at -100 and row 5 at -675.
float RowY(int row) {
    return -100.0f - row * 115.0f;
}

// The defaults make the left column, from 30 to 350, clear of the controls that start at 400. A
// second label in the same row passes its own x and width.
void RowLabel(Transform* card, int row, const char* text, float x = 190, float width = 320) {
    Label(std::string(text) + " Label", card, kTopLeft, {x, RowY(row)}, {width, 60}, text, 34, kTextDim,
          TextAnchor::MiddleLeft);
}

// A slider a finger or the mouse drags, with a step button on either side and its value beside it.
KX_UIOptionsManager::SliderRow MakeSliderRow(Transform* card, int row, const char* name, float min, float max,
                                             bool whole) {
    KX_UIOptionsManager::SliderRow out;
    const float y = RowY(row);
    // Across the card the pieces span 400 to 480 for less, 510 to 1010 for the slider, 1040 to
    // 1120 for more and 1125 to 1275 for the value, so widening one means moving its neighbours.
    out.less = MakeButton(std::string(name) + " Less", card, kTopLeft, {440, y}, {80, 80}, "-", kButton, 56);
    RectTransform* rt = Node(std::string(name) + " Slider", card, kTopLeft, {760, y}, {500, 80});
    Fill(rt, Color{0, 0, 0, 0.001f}, true);  // the whole height takes the touch
    RectTransform* track = Node("Track", rt, kLeft, {250, 0}, {500, 24});
    // The track now stretches with its parent, and its size delta is added to the parent's width.
    // The width must go back to 0, or the 500 given above would make the track 1000 wide.
    track->SetAnchors({0, 0.5f}, {1, 0.5f});
    track->SetSizeDelta({0, 24});
    track->SetAnchoredPosition({0, 0});
    Fill(track, kTrack);
    RectTransform* fill = Stretch("Fill", track);
    Fill(fill, kAccent);
    RectTransform* area = Stretch("Handle Area", rt);
    RectTransform* handle = Node("Handle", area, kLeft, {0, 0}, {34, 64});
    Fill(handle, Color::white())->sprite = "circle";
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Only the range is set here; the slider's value is left alone and the value label starts
    // empty.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetWholeNumbers(whole);
    out.slider = slider;
    out.more = MakeButton(std::string(name) + " More", card, kTopLeft, {1080, y}, {80, 80}, "+", kButton, 56);
    out.value = Label(std::string(name) + " Value", card, kTopLeft, {1200, y}, {150, 60}, "", 34);
    return out;
}

}  // namespace

void BuildSettingsScreen(const GarageSeams& s) {
    // Without a canvas or a main menu nothing is built; the navigator is optional and tested at
    // the end.
    if (!s.canvas || !s.mainMenu) return;
    auto* options = ClosedPanel<KX_UIOptionsManager>("Settings", s.canvas);

    Transform* p = options->transform();
    Label("Settings Title", p, kTop, {0, -170}, {800, 70}, "SETTINGS", 60);
    RectTransform* card = Node("Settings Card", p, kCenter, {0, -60}, kCardSize);
    Fill(card, kCard);

    RowLabel(card, 0, "CONTROLS");
    const char* controls[4] = {"TOUCH", "TILT", "WHEEL", "JOYSTICK"};
    // The index is the control choice, so the names must keep the order the options component
    // expects. Four buttons in steps of 215 end at 1245, still on the card.
    for (int i = 0; i < 4; ++i)
        options->controlButtons[i] = MakeButton(controls[i], card, kTopLeft, {500.0f + i * 215, RowY(0)},
                                                {200, 80}, controls[i], kButton, 34);
    RowLabel(card, 1, "QUALITY");
    const char* levels[3] = {"LOW", "MEDIUM", "HIGH"};
    for (int i = 0; i < 3; ++i)
        options->qualityButtons[i] = MakeButton(levels[i], card, kTopLeft, {500.0f + i * 215, RowY(1)},
                                                {200, 80}, levels[i], kButton, 34);
    RowLabel(card, 2, "ANTI-ALIASING");
    options->antiAliasingButton =
        MakeButton("Anti-Aliasing", card, kTopLeft, {500, RowY(2)}, {200, 80}, "ON", kButton, 34);
    // The second toggle shares row 2, so its label moves to the right half, from 735 to 975,
    // before the button that starts at 1045.
    RowLabel(card, 2, "SHADOWS", 855, 240);
    options->shadowsButton =
        MakeButton("Shadows", card, kTopLeft, {1145, RowY(2)}, {200, 80}, "OFF", kButton, 34);

    RowLabel(card, 3, "DRAW DISTANCE");
    // Slot 0 is the draw distance in whole numbers; slots 1 and 2 are the volumes, fractions from
    // 0 to 1.
    options->sliders[0] = MakeSliderRow(card, 3, "Draw Distance", GameSettings::kMinDrawDistance,
                                        GameSettings::kMaxDrawDistance, true);
    RowLabel(card, 4, "EFFECTS");
    options->sliders[1] = MakeSliderRow(card, 4, "Effects Volume", 0, 1, false);
    RowLabel(card, 5, "MUSIC");
    options->sliders[2] = MakeSliderRow(card, 5, "Music Volume", 0, 1, false);

    // The title screen's way in.
    Button* open = MakeButton("Settings Button", s.mainMenu->transform(), kBottomRight, {-200, 90},
                              {320, 100}, "SETTINGS", kButton, 44);
    s.mainMenu->settingsButton = open;
    Ref<MainMenuUI> menu = s.mainMenu;
    Ref<KX_UIOptionsManager> screen = options;
    // Refs are tested at click time, so a menu or panel that is gone makes the click do nothing.
    open->onClick.AddListener(options, [menu, screen] {
        if (menu && screen) menu->AddQueue(screen.get());
    });
    s.mainMenu->panels.emplace_back(options);
    if (s.navigator) s.navigator->preferred.emplace_back(options->controlButtons[0].get());
}
