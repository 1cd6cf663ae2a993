/*
 * Builds the race-choice panels as closed panels and wires their buttons to the components that
 * act on them. The build order follows the pointers: the shared out-of-gold popup comes first,
 * then the duel, the scene list, the mode list that leads to it, and last the mode panel that
 * refers to them. A card comes from MakeChoice, and MakeLock may lay a gold unlock over it. The
 * finished panels join the main menu's panel list, while the popup goes to the navigator's
 * closeables. The root and main menu seams must be set; the menu canvas and navigator may be null.
 */
#include "scenes/menu/ModeScreens.h"

#include <array>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/menus/GameModeButtonsUI.h"
#include "game/menus/GameType.h"
#include "game/menus/MainMenuCanvas.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/ModeSelection.h"
#include "game/menus/PVPModeUI.h"
#include "game/menus/SceneSelection.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/menu/DuelScreens.h"
#include "scenes/race/RaceLooks.h"
#include "scenes/race/RaceScene.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr Color kCard{0.09f, 0.12f, 0.2f, 0.95f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
// Nearly opaque, so a locked card still shows a trace of its coloured band.
constexpr Color kLockShade{0.02f, 0.03f, 0.06f, 0.9f};

// Keeps a card's own content hidden while its lock covers it.
class HiddenUnderLock : public Behaviour {
public:
    // Both are set by MakeLock, and an empty one makes Update do nothing.
    Ref<GameObject> lock, content;
    void Update() override {
        if (!lock || !content) return;
        // The lock's own active flag is the only input, so code that opens a card just switches
        // the lock off and the content follows at the next Update.
        const bool show = !lock->activeSelf();
        // SetActive is called only on a change, not on every frame.
        if (content->activeSelf() != show) content->SetActive(show);
    }
};

// A choice card: a coloured band with the name, two lines on what it is, and its button.
struct Choice {
    RectTransform* card;
    // Holds the name, the text and the button, but not the card's background or band, which stay
    // visible when the content is hidden.
    RectTransform* content;
    Button* button;
};
// `x` is the card's offset from the parent's centre; the y offset is the same for every card, so a
// row lines up. The texts are sized from the card's width and need no change when a list uses
// narrower cards.
Choice MakeChoice(const std::string& name, Transform* parent, float x, Vector2 size, Color color,
                  const std::string& about, const std::string& caption) {
    RectTransform* card = Node(name, parent, kCenter, {x, -60}, size);
    Fill(card, kCard);
    // Centred 55 below the top edge and 110 high, so the band fills the card from its top edge
    // down.
    Fill(Node("Band", card, kTop, {0, -55}, {size.x, 110}), color);
    RectTransform* content = Stretch("Content", card);
    Label("Name", content, kTop, {0, -55}, {size.x - 30, 70}, name, 48);
    Label("About", content, kTop, {0, -200}, {size.x - 50, 150}, about, 34, kTextDim);
    Button* button = MakeButton("Go", content, kBottom, {0, 80}, {size.x - 100, 100}, caption, color, 42);
    return {card, content, button};
}

// The lock over a choice card: what opens it for free and the gold button that opens it now.
struct Lock {
    GameObject* object;
    Button* unlock;
};
// Covers the card with a shade and returns the shade with its unlock button. The card's texts come
// from the table entry `u`, so a new price or level count there shows up here by itself. The lock
// is built closed; opening it is left to the component that receives it.
Lock MakeLock(const Choice& choice, const GoldUnlock& u) {
    RectTransform* card = choice.card;
    RectTransform* shade = Stretch("Lock", card);
    // The component sits on the card, the parent of both shade and content, so switching either of
    // them off leaves the component's own object active.
    auto* hide = card->gameObject()->AddComponent<HiddenUnderLock>();
    hide->lock = shade->gameObject();
    hide->content = choice.content->gameObject();
    // Hidden at once to match the active shade, without waiting for the first Update.
    choice.content->gameObject()->SetActive(false);
    Fill(shade, kLockShade, true);
    RectTransform* icon = Node("Lock Icon", shade, kTop, {0, -90}, {60, 70});
    Fill(icon, Color{0.85f, 0.88f, 0.95f, 1});
    Fill(Node("Shackle", icon, kTop, {0, 12}, {44, 44}), Color{0.85f, 0.88f, 0.95f, 1})->sprite = "ring";
    Label("Locked", shade, kTop, {0, -190}, {card->sizeDelta().x - 40, 60}, u.what, 44);
    Label("Free At", shade, kTop, {0, -270}, {card->sizeDelta().x - 40, 90},
          "Free after " + std::to_string(u.freeAtComplete) + " career levels", 32, kTextDim);
    Button* unlock = MakeButton("Unlock", shade, kBottom, {0, 80}, {card->sizeDelta().x - 100, 100},
                                "UNLOCK " + std::to_string(u.gold) + " GOLD", kAccent, 32);
    if (Text* caption = unlock->GetComponentInChildren<Text>()) caption->color = Color::black();
    return {shade->gameObject(), unlock};
}

// One popup serves the mode panel and both free-ride lists. It dims the whole popup canvas, starts
// inactive and is shown through the pointer returned here.
GameObject* BuildOutOfGold(Transform* popupCanvas) {
    RectTransform* dim = Stretch("Out Of Gold", popupCanvas);
    Fill(dim, kDim, true);
    RectTransform* box = Node("Box", dim, kCenter, {0, 0}, {1000, 380});
    Fill(box, kCard, true);
    Label("Title", box, kTop, {0, -70}, {900, 70}, "NOT ENOUGH GOLD", 54, kStop);
    Label("Text", box, kTop, {0, -165}, {900, 100},
          "Career bonuses pay gold. Clearing more career levels unlocks it for free.", 36);
    Button* ok = MakeButton("OK", box, kBottom, {0, 80}, {300, 100}, "OK", kButton, 44);
    // The listener keeps a Ref and tests it, so a click after the popup is gone does nothing.
    ok->onClick.AddListener(dim->gameObject(), [go = Ref<GameObject>(dim->gameObject())] {
        if (go) go->SetActive(false);
    });
    dim->gameObject()->SetActive(false);
    return dim->gameObject();
}

// Three cards, one for each race scene. The scene indices, the rows and the button slots share one
// order, so a new or moved scene has to change in all of them.
SceneSelection* BuildSceneList(const ModeSeams& seams, GameObject* outOfGold) {
    auto* panel = ClosedPanel<BasePanel>("SceneSelection", seams.canvas);
    Transform* p = panel->transform();
    Label("Title", p, kTop, {0, -190}, {1200, 80}, "FREE RIDE: WHERE?", 66, kAccent);
    auto* list = p->gameObject()->AddComponent<SceneSelection>();
    list->transitionSettings = seams.root->transitionSettings;
    list->outOfGold = outOfGold;
    // Same order as the rows below: slot 1 is the night scene and belongs to the NIGHT card.
    list->sceneBuildIndices = {kRaceSceneIndex, kNightRaceSceneIndex, kRainRaceSceneIndex};
    struct Row {
        const char* name;
        const char* about;
        Color color;
    };
    const std::array<Row, 3> rows = {{
        {"DAY", "Clear skies and a dry road", {0.95f, 0.7f, 0.2f, 1}},
        {"NIGHT", "Lamp posts and headlights in the dark", {0.3f, 0.35f, 0.8f, 1}},
        {"RAIN", "Grey skies, fog and a wet road", {0.35f, 0.6f, 0.7f, 1}},
    }};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -520, 0 and 520; with cards 460 wide that leaves gaps of 60.
        Choice c = MakeChoice(rows[i].name, p, -520.0f + 520.0f * i, {460, 560}, rows[i].color, rows[i].about,
                              "RACE");
        list->sceneButtons[i] = c.button;
        // The first scene is free from the start, so it gets no lock and its unlock slot is left
        // untouched.
        if (i == 0) continue;
        // Row 1 reads the kNight entry and row 2 the one right after it, so the rain entry must
        // directly follow the night entry in the table.
        Lock lock = MakeLock(c, GoldUnlocks::kTable[GoldUnlocks::kNight + i - 1]);
        list->unlockButtons[i] = lock.unlock;
        (i == 1 ? list->lockNight : list->lockRain) = lock.object;
    }
    seams.mainMenu->panels.emplace_back(panel);
    return list;
}

// Needs the scene list's panel, so that list has to be built first. The rows and the button slots
// share one order here too.
ModeSelection* BuildModeList(const ModeSeams& seams, GameObject* outOfGold, BasePanel* sceneList) {
    auto* panel = ClosedPanel<BasePanel>("ModeSelection", seams.canvas);
    Transform* p = panel->transform();
    Label("Title", p, kTop, {0, -190}, {1200, 80}, "FREE RIDE: WHICH RACE?", 66, kAccent);
    auto* list = p->gameObject()->AddComponent<ModeSelection>();
    list->outOfGold = outOfGold;
    list->mainMenu = seams.mainMenu;
    list->sceneSelectionPanel = sceneList;
    struct Row {
        const char* name;
        const char* about;
        Color color;
    };
    const std::array<Row, 4> rows = {{
        {"ONE WAY", "All traffic drives your way", {0.16f, 0.45f, 0.95f, 1}},
        {"TWO WAY", "Oncoming lanes pay more", {0.2f, 0.7f, 0.45f, 1}},
        {"TIME ATTACK", "Checkpoints add time: keep going", {0.85f, 0.5f, 0.1f, 1}},
        {"BOMB", "Stay fast or the bomb goes off", {0.85f, 0.2f, 0.25f, 1}},
    }};
    // Slot 0 stays null because ONE WAY has no lock.
    std::array<GameObject*, 4> locks{};
    for (int i = 0; i < 4; ++i) {
        // Centres run from -660 to 660 in steps of 440, leaving gaps of 40 between cards 400 wide.
        Choice c = MakeChoice(rows[i].name, p, -660.0f + 440.0f * i, {400, 560}, rows[i].color, rows[i].about,
                              "CHOOSE");
        list->modeButtons[i] = c.button;
        if (i == 0) continue;
        // Rows 1 to 3 read three entries in a row starting at kTwoWay, so the table must list two
        // way, time attack and bomb in that order.
        Lock lock = MakeLock(c, GoldUnlocks::kTable[GoldUnlocks::kTwoWay + i - 1]);
        list->unlockButtons[i] = lock.unlock;
        locks[i] = lock.object;
    }
    list->lockTwoWay = locks[1];
    list->lockTimeAttack = locks[2];
    list->lockSpeedBom = locks[3];
    seams.mainMenu->panels.emplace_back(panel);
    return list;
}

}  // namespace

void BuildModeScreens(const ModeSeams& seams) {
    GameObject* outOfGold = BuildOutOfGold(seams.popupCanvas);
    PVPModeUI* duel = BuildDuelScreens(seams);
    SceneSelection* scenes = BuildSceneList(seams, outOfGold);
    // The list component was added to its panel's own object, which is why GetComponent finds the
    // BasePanel there.
    ModeSelection* modes = BuildModeList(seams, outOfGold, scenes->GetComponent<BasePanel>());

    // The mode panel.
    auto* panel = ClosedPanel<GameType>("GameType", seams.canvas);
    Transform* p = panel->transform();
    Label("Title", p, kTop, {0, -190}, {1200, 80}, "RACE MODES", 66, kAccent);
    panel->outOfGold = outOfGold;
    panel->mainMenu = seams.mainMenu;
    panel->modeSelectionPanel = modes->GetComponent<BasePanel>();
    // The row object holds the four cards and the component for the career, duel and tournament
    // buttons; the free ride button and its lock belong to the panel instead.
    RectTransform* rowRt = Node("Mode Buttons", p, kCenter, {0, 0}, {1760, 600});
    auto* row = rowRt->gameObject()->AddComponent<GameModeButtonsUI>();
    row->mainMenu = seams.mainMenu;
    row->duelPanel = duel;
    const Vector2 size{400, 560};
    Choice career =
        MakeChoice("CAREER", rowRt, -660, size, kGo, "45 levels of traffic, one fuel a race", "CAREER");
    Choice pvp = MakeChoice("DUEL", rowRt, -220, size, kStop, "Stake cash against one rival", "DUEL");
    Choice free =
        MakeChoice("FREE RIDE", rowRt, 220, size, kButton, "Any race mode, any scene, no fuel", "FREE RIDE");
    Choice cup = MakeChoice("TOURNAMENT", rowRt, 660, size, Color{0.6f, 0.45f, 0.85f, 1},
                            "Trophies for the best drivers", "COMING SOON");
    // The career button goes to both the panel and the row component below, so a change to it
    // affects both.
    panel->careerButton = career.button;
    panel->freeRoamButton = free.button;
    row->carrerModeButton = career.button;
    row->pvpModeButton = pvp.button;
    Lock freeLock = MakeLock(free, GoldUnlocks::kTable[GoldUnlocks::kFreeRoam]);
    panel->lockFreeRoam = freeLock.object;
    panel->unlockFreeRoamButton = freeLock.unlock;
    // The tournament has no gold lock: its button gets its own component, marked locked, and
    // nothing here opens it.
    auto* cupButton = cup.button->gameObject()->AddComponent<GameModeSingleButtonUI>();
    cupButton->isLocked = true;
    cupButton->button = cup.button;
    row->gameModeSingleButtonUIs.emplace_back(cupButton);
    // The panel only raises the event; the facade decides what starting a career means.
    panel->OnCareerButtonClicked.Add(seams.root, [r = Ref<MainMenuFacade>(seams.root)] {
        if (r) r->GameType_OnCareerButtonClicked();
    });

    // The title screen's way in.
    Button* open = MakeButton("Modes Button", seams.titleScreen, kCenter, {-230, -390}, {420, 120}, "MODES",
                              kButton, 56);
    // Both targets are held as Refs and tested at click time, since the button lives on the title
    // screen and not in the panel it opens.
    open->onClick.AddListener(panel, [m = Ref<MainMenuUI>(seams.mainMenu), g = Ref<GameType>(panel)] {
        if (m && g) m->AddQueue(g.get());
    });

    seams.mainMenu->panels.emplace_back(panel);
    seams.mainMenu->panels.emplace_back(duel);
    seams.root->gameType = panel;
    if (seams.menuCanvas) seams.menuCanvas->gameType = panel;
    if (seams.navigator) seams.navigator->closeables.emplace_back(outOfGold);
}
