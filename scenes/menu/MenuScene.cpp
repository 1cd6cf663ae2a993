/*
 * Builds the main menu entirely in code: canvases, panels, widgets and the links between them. The
 * helpers above BuildMenuScene each make one part (level map, top bar, popups) and return plain
 * pointers to what others need. BuildMenuScene creates the root facade first, then the parts, then
 * stores their pointers in the root, the navigator and the canvas component. Only after that does
 * it call the builders of the garage, mode, customization, settings, profile and tutorial screens,
 * which receive those same objects. RegisterMenuScene hands the builder to SceneManager.
 */
#include "scenes/menu/MenuScene.h"

#include "scenes/menu/CustomizationScreen.h"
#include "scenes/menu/GarageScreens.h"
#include "scenes/menu/MenuTutorial.h"
#include "scenes/menu/ModeScreens.h"
#include "scenes/menu/ProfileScreen.h"
#include "scenes/menu/SettingsScreen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/foundation/FadeUI.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/menus/DifficultyUI.h"
#include "game/menus/FuelTextUI.h"
#include "game/menus/FuelUI.h"
#include "game/menus/HandlerUI.h"
#include "game/menus/InteractivityBlockerUI.h"
#include "game/menus/LevelButtonsUI.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MainMenuCanvas.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/PlaySectionUI.h"
#include "game/menus/TopBarUI.h"
#include "game/menus/WarningUI.h"
#include "scenes/race/RaceLevels.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

// Stacking order of the canvases, with gaps left on purpose for others. The menu tutorial puts its
// own canvas at 20, over the popups and under the blocker, and its black cover at 90, under the
// fade, so a change here has to keep those numbers in between.
constexpr int kMenuOrder = 0, kTopBarOrder = 5, kMenuPopupOrder = 10, kBlockerOrder = 50,
              kMenuFadeOrder = 100;
constexpr Color kBackdrop{0.05f, 0.07f, 0.12f, 1};
constexpr Color kCard{0.09f, 0.12f, 0.2f, 0.92f};
constexpr Color kCleared{0.2f, 0.75f, 0.4f, 1};
constexpr Color kLockedGrey{0.35f, 0.38f, 0.45f, 1};
constexpr Color kPathGrey{0.3f, 0.33f, 0.4f, 1};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};

// The map: 45 buttons on a winding road of 9 columns and 5 rows, left to right, then back.
constexpr int kColumns = 9;
// A 104 button in a 138 by 150 cell leaves gaps of 34 across and 46 upwards, where the road pieces
// show.
constexpr float kCellW = 138, kCellH = 150, kButtonSize = 104;
// Half a cell plus a margin of 20, so the first button stands at (89, 95). The 20 is half of the
// 40 that BuildLevelMap adds to the map's width and height.
constexpr Vector2 kMapOrigin{20 + kCellW / 2, 20 + kCellH / 2};  // first button, from the map's lower left
constexpr Vector2 kRightMid{1, 0.5f};

// Centre of level i's button, from the map's lower left. Odd rows count their columns backwards,
// so two consecutive levels share either a row or a column, which the road pieces rely on. Level
// index 8 is row 0, column 8, at (1193, 95). Index 9 is row 1, column 0 turned into 8, at (1193,
// 245), straight above it.
Vector2 CellCentre(int i) {
    int row = i / kColumns, col = i % kColumns;
    if (row % 2 == 1) col = kColumns - 1 - col;
    return {kMapOrigin.x + col * kCellW, kMapOrigin.y + row * kCellH};
}

// Puts the panel and its CanvasGroup in the same open or closed state, so a closed panel neither
// shows nor takes presses although its object stays active. The group must already be on the
// panel's object.
BasePanel* MakePanel(BasePanel* panel, bool open) {
    auto* group = panel->gameObject()->GetComponent<CanvasGroup>();
    group->alpha = open ? 1 : 0;
    group->blocksRaycasts = open;
    group->interactable = open;
    panel->active = open;
    panel->fadeTime = 0.35f;
    return panel;
}

template <class T>
T* PanelOn(RectTransform* rt, bool open) {
    // The group goes on before the panel because MakePanel fetches it from the object.
    rt->gameObject()->AddComponent<CanvasGroup>();
    auto* panel = rt->gameObject()->AddComponent<T>();
    MakePanel(panel, open);
    return panel;
}

// The race's objective banner words, so that the map and the race say the same.
std::string Objective(const LevelRecord& r) {
    std::string text = ObjectiveTextOf(r);
    // Used when the record gives no banner words of its own. The cast drops a fraction of a
    // second, so 59.9 would read 59.
    if (text.empty())
        text = "REACH THE FINISH IN " + std::to_string(static_cast<int>(r.levelTime)) + " SECONDS";
    return text;
}

// Cash a steady run of the level brings in: about 120 km/h for the whole time, and a near miss
// every four seconds or what the objective asks, whichever is more.
int TypicalCash(const LevelRecord& r) {
    // 120 km/h is one kilometre in 30 seconds, so a 75 s level gives 2.5 km.
    const float km = r.levelTime * 120.0f / 3600.0f;
    // The level's own near miss target counts only when it is above the steady rate; a level
    // without a target counts as 0. For 75 s the rate gives 18.
    const int misses = std::max(static_cast<int>(r.levelTime / 4), r.totalnearMisses.value_or(0));
    const int cash = static_cast<int>(km * 250) + misses * 40;
    // Integer division rounds down to a multiple of 50. The 75 s level gives 625 for distance and
    // 720 for 18 misses, 1345 together, shown as 1300. With a target of 20 misses it is 1425,
    // shown as 1400.
    return cash / 50 * 50;
}

// Turns each level record into the texts and numbers the map shows, in the set's order. The order
// matters: BuildLevelMap makes button i for entry i, and the number on both is i + 1.
std::vector<LevelRes> LevelRecords() {
    std::vector<LevelRes> out;
    std::optional<LevelSet> set = LoadLevelSet();
    // Without a level set the list is empty, so the map is built with no buttons and no road
    // instead of failing.
    if (!set) return out;
    for (size_t i = 0; i < set->levels.size(); ++i) {
        const LevelRecord& r = set->levels[i];
        LevelRes res;
        res.levelNo = "LEVEL " + std::to_string(i + 1);
        res.missionStatement = Objective(r);
        res.cash = TypicalCash(r);
        res.bonusStatement = "Bonus: finish with " + std::to_string(r.bonusTime) + " s to spare";
        res.gold = r.bonusGold;
        res.bonusKey = r.name;
        out.push_back(res);
    }
    return out;
}

Image* Disc(const std::string& name, Transform* parent, Vector2 size, Color color, const char* sprite) {
    Image* image = Fill(Node(name, parent, kCenter, {0, 0}, size), color);
    image->sprite = sprite;
    return image;
}

// Builds one level button with the layers for its states, made from back to front: glow, shine,
// the three rings, icon, lock and check mark. All of them are created here whatever the level's
// state, and LevelSingleButtonUI gets the pointers. The piece of road to the next level is made
// here too, but under `paths`, so that it lies apart from the buttons.
LevelSingleButtonUI* MakeLevelButton(int i, Transform* buttons, Transform* paths, int count) {
    Vector2 at = CellCentre(i);
    RectTransform* rt =
        Node("Level " + std::to_string(i + 1), buttons, kBottomLeft, at, {kButtonSize, kButtonSize});
    // Fully transparent: it draws nothing and only gives the button an area to press.
    Image* hit = Fill(rt, Color{0, 0, 0, 0}, true);
    hit->sprite = "circle";
    auto* button = rt->gameObject()->AddComponent<Button>();
    auto* ui = rt->gameObject()->AddComponent<LevelSingleButtonUI>();
    ui->button = button;

    ui->selectedGlowImage =
        Disc("Glow", rt, {kButtonSize + 44, kButtonSize + 44}, Color{1, 0.8f, 0.2f, 0.35f}, "glow")
            ->gameObject();
    Image* shine =
        Fill(Node("Shine", rt, kCenter, {0, 0}, {kButtonSize + 16, kButtonSize + 16}), Color{1, 1, 1, 0.5f});
    shine->sprite = "ring";
    ui->shinyEffectScript = shine->gameObject();
    ui->levelUnselectedCircle = Disc("Unselected Ring", rt, {kButtonSize, kButtonSize}, kCleared, "circle");
    ui->levelLockedCircle = Disc("Locked Ring", rt, {kButtonSize, kButtonSize}, kLockedGrey, "circle");
    ui->levelSelectedCircle =
        Disc("Selected Ring", rt, {kButtonSize + 8, kButtonSize + 8}, kAccent, "circle");
    // The icon is 22 smaller than the 104 rings, so 11 of the ring's colour stays visible all
    // round it, and 15 of the larger selected ring.
    RectTransform* icon = Node("Icon", rt, kCenter, {0, 0}, {kButtonSize - 22, kButtonSize - 22});
    ui->iconImage = Fill(icon, Color{0.1f, 0.13f, 0.22f, 1});
    // One sprite name serves all three states, so the icon keeps its shape when the state changes.
    ui->levelSelectedIcon = ui->levelUnSelectedIcon = ui->levelLockedIcon = "circle";
    ui->iconImage->sprite = "circle";
    ui->levelText = Label("Number", icon, kCenter, {0, 0}, {kButtonSize, 60}, std::to_string(i + 1), 42);
    ui->lockIconImage = Fill(Node("Lock", rt, kCenter, {0, 0}, {34, 40}), Color{0.85f, 0.88f, 0.95f, 1});
    Fill(Node("Shackle", ui->lockIconImage->transform(), kTop, {0, 10}, {22, 22}),
         Color{0.85f, 0.88f, 0.95f, 1})
        ->sprite = "ring";
    ui->checkMarkImage = Fill(Node("Check", rt, kTopRight, {-8, -8}, {40, 40}), Color::white());
    ui->checkMarkImage->sprite = "check";

    // The last level has no next one, so it gets no road and its trailPathUI stays unset. With 45
    // levels there are 44 pieces.
    if (i + 1 < count) {
        Vector2 next = CellCentre(i + 1);
        Vector2 mid{(at.x + next.x) / 2, (at.y + next.y) / 2};
        // Neighbours in a row differ by a whole cell in x, while at a row's end x stays the same;
        // the margin of 1 absorbs float rounding. From index 0 to 1 the piece is 138 by 14 around
        // (158, 95), and from 8 to 9 it is 14 by 150 around (1193, 170).
        bool across = std::fabs(next.x - at.x) > 1;
        Vector2 size = across ? Vector2{kCellW, 14} : Vector2{14, kCellH};
        // A plain grey piece at the same place and size as the trail. No component is given a
        // pointer to it, so it stays as a base under the trail.
        Fill(Node("Road " + std::to_string(i + 1), paths, kBottomLeft, mid, size), kPathGrey);
        RectTransform* path = Node("Path " + std::to_string(i + 1), paths, kBottomLeft, mid, size);
        Image* base = Fill(path, kPathGrey);
        auto* trail = path->gameObject()->AddComponent<TrailPathUI>();
        trail->defaultColor = kCleared;
        base->color = kCleared;
        Image* fill = Fill(Stretch("Fill", path), kAccent);
        fill->type = Image::Type::Filled;
        fill->fillMethod = across ? Image::FillMethod::Horizontal : Image::FillMethod::Vertical;
        // The fill has to grow in the direction of travel. On odd rows the next level is to the
        // left, so filling starts from the right end (1); other horizontal pieces start at the
        // left, and vertical ones at the bottom, since the rows go upwards.
        fill->fillOrigin = across && next.x < at.x ? 1 : 0;
        trail->fillImage = fill;
        ui->trailPathUI = trail;
    }
    return ui;
}

// The focus frame: a bright plate the navigator puts just behind the focused button.
RectTransform* MakeFocusFrame(Transform* parent) {
    RectTransform* frame = RectTransform::Create("Focus Frame", parent);
    Fill(frame, Color{1, 0.85f, 0.2f, 1})->sprite = "frame";
    return frame;
}

// The career level map: the road of level buttons and the play section of the selected level.
struct LevelMap {
    LevelSelection* map;
    PlaySectionUI* play;
    LevelButtonsUI* buttons;
};
// Builds the panel closed. LevelButtonsUI receives no list here: the level buttons become children
// of its object, in level order.
LevelMap BuildLevelMap(Transform* c) {
    // Level map.
    auto* map = PanelOn<LevelSelection>(Stretch("LevelSelection", c), false);
    Transform* mp = map->transform();
    RectTransform* bg = Stretch("Map Background", mp);
    // Almost invisible, but it takes presses over the whole screen. It is made first, so the road,
    // the buttons and the play section lie in front of it and it gets only presses that miss them.
    Fill(bg, Color{0, 0, 0, 0.001f}, true);
    map->bgButton = bg->gameObject()->AddComponent<Button>();
    Label("Map Title", mp, kTopLeft, {430, -170}, {800, 70}, "CAREER", 56, Color::white(),
          TextAnchor::MiddleLeft);
    // The map is 1282 by 790 with its centre at (681, 435), which leaves 40 free to its left and
    // below it. Both stretched children share its lower left corner, so CellCentre works for roads
    // and buttons alike.
    RectTransform* road = Node("Map", mp, kBottomLeft, {60 + kColumns * kCellW / 2, 60 + 5 * kCellH / 2},
                               {kColumns * kCellW + 40, 5 * kCellH + 40});
    Fill(road, Color{0.07f, 0.09f, 0.15f, 0.85f});
    RectTransform* paths = Stretch("Paths", road);
    RectTransform* buttons = Stretch("Buttons", road);
    auto* levelButtons = buttons->gameObject()->AddComponent<LevelButtonsUI>();
    map->levels = LevelRecords();
    const int count = static_cast<int>(map->levels.size());
    for (int i = 0; i < count; ++i)
        MakeLevelButton(i, buttons, paths, count);

    // Play section: the selected level, its objective and rewards, the rating and the start button.
    RectTransform* section = Node("Play Section", mp, kRightMid, {-300, -40}, {540, 840});
    Fill(section, kCard);
    auto* play = section->gameObject()->AddComponent<PlaySectionUI>();
    // The level's texts sit inside the play section, but LevelSelection holds the pointers to
    // them. PlaySectionUI gets just the start button and the slide.
    map->levelTxt = Label("Level", section, kTop, {0, -60}, {500, 80}, "LEVEL 1", 62, kAccent);
    Label("Objective Title", section, kTop, {0, -140}, {480, 44}, "OBJECTIVE", 32, kTextDim);
    map->objectiveStatement = Label("Objective", section, kTop, {0, -225}, {480, 130}, "", 38);
    Label("Reward Title", section, kTop, {0, -330}, {480, 44}, "CASH", 32, kTextDim);
    map->cashTxt = Label("Cash", section, kTop, {0, -380}, {480, 60}, "0", 48, kGo);
    map->bonusStatement = Label("Bonus", section, kTop, {0, -450}, {480, 60}, "", 32);
    RectTransform* goldRow = Node("Gold Row", section, kTop, {0, -510}, {480, 56});
    Fill(Node("Gold Icon", goldRow, kCenter, {-50, 0}, {44, 44}), kAccent)->sprite = "circle";
    map->goldTxt = Label("Gold", goldRow, kCenter, {30, 0}, {100, 56}, "0", 44, kAccent);
    // The rating: a pill in the rating's colour with the word beside it.
    RectTransform* badge = Node("Difficulty", section, kTop, {0, -590}, {440, 64});
    auto* difficulty = badge->gameObject()->AddComponent<DifficultyUI>();
    RectTransform* pill = Node("Pill", badge, kLeft, {115, 0}, {230, 56});
    // The starting colour comes from the component's own easy colour, to agree with the word EASY
    // beside it.
    difficulty->difficultyImage = Fill(pill, difficulty->easyBaseColor);
    difficulty->difficultyText = Write(Stretch("Label", pill), "DIFFICULTY", 30, Color::black());
    difficulty->currentDifficultyText = Label("Word", badge, kRightMid, {-100, 0}, {200, 64}, "EASY", 44);
    play->startButton = MakeButton("Start Button", section, kBottom, {0, 110}, {440, 140}, "START", kGo, 68);
    // Slides in from the right on a selection, folds out on a background press.
    auto* slide = section->gameObject()->AddComponent<TweenAnimation>();
    slide->property = TweenAnimation::Property::AnchorPosX;
    slide->useFrom = true;
    // The section is 540 wide and anchored to the right edge. At 300 its left side is 30 past the
    // edge, so it is out of view; at -300 its right side is 30 inside. The end value has to match
    // the x given to the section's node above.
    slide->fromFloat = 300;
    slide->toFloat = -300;
    slide->duration = 0.35f;
    slide->ease = Ease::OutCubic;
    slide->playOnEnable = false;
    play->animationPlaySection = slide;
    return {map, play, levelButtons};
}

// The top bar: back, fuel (can, count, countdown), cash and gold.
struct TopBar {
    TopBarUI* ui;
    FuelUI* fuel;
};
TopBar BuildTopBar() {
    // ---- top bar ------------------------------------------------------------------------------------
    Canvas* barCanvas = Canvas::Create("TopBarCanvas", kTopBarOrder);
    RectTransform* barRt = RectTransform::Create("TopBar", barCanvas->transform());
    // Both anchors lie on the top edge, so a width of 0 in the size means the full width of the
    // canvas and 120 is the height. The pivot at the top makes the bar hang down from the edge.
    barRt->SetAnchors({0, 1}, {1, 1});
    barRt->SetPivot({0.5f, 1});
    barRt->SetSizeDelta({0, 120});
    barRt->SetAnchoredPosition({0, 0});
    auto* topBar = PanelOn<TopBarUI>(barRt, true);
    Fill(barRt, Color{0.03f, 0.04f, 0.08f, 0.85f});
    // The back button has a slot of its own: it comes and goes without moving the rest of the bar.
    RectTransform* backSlot = Node("Back Slot", barRt, kLeft, {110, 0}, {170, 84});
    topBar->backButton =
        MakeButton("Back Button", backSlot, kCenter, {0, 0}, {170, 84}, "< BACK", kButton, 40);
    // Fuel: the can fills with the stock, the count beside it, the countdown below.
    RectTransform* fuelRt = Node("Fuel", barRt, kCenter, {-40, 0}, {520, 110});
    Fill(Node("Fuel Can", fuelRt, kLeft, {50, 0}, {62, 80}), Color{0.25f, 0.1f, 0.1f, 1});
    // Lies exactly over the dark can and is cut off by the vertical fill, so the dark part that
    // shows is the missing fuel.
    Image* can = Fill(Node("Fuel Level", fuelRt, kLeft, {50, 0}, {62, 80}), kStop);
    can->type = Image::Type::Filled;
    can->fillMethod = Image::FillMethod::Vertical;
    Label("Fuel Label", can->transform(), kCenter, {0, 0}, {80, 40}, "FUEL", 22, Color::white());
    RectTransform* countRt = Node("Fuel Count", fuelRt, kLeft, {150, 14}, {120, 70});
    Text* fuelCount = Write(countRt, "10", 52, Color::white(), TextAnchor::MiddleLeft);
    Label("Fuel Max", fuelRt, kLeft, {235, 14}, {100, 60}, "/ 10", 36, kTextDim, TextAnchor::MiddleLeft);
    Text* timer =
        Label("Fuel Timer", fuelRt, kLeft, {310, -32}, {440, 40}, "", 28, kTextDim, TextAnchor::MiddleCenter);
    auto* fuelText = countRt->gameObject()->AddComponent<FuelTextUI>();
    fuelText->countText = fuelCount;
    fuelText->targetFontSizePingPong = 70;
    fuelText->targetFontSizeScale = 70;
    fuelText->animationDurationPingPong = 0.4f;
    fuelText->animationDurationScale = 0.4f;
    auto* fuel = fuelRt->gameObject()->AddComponent<FuelUI>();
    fuel->iconFill = can;
    fuel->fuelTextUI = fuelText;
    fuel->timerText = timer;
    auto* iconAnim = can->gameObject()->AddComponent<TweenAnimation>();
    iconAnim->property = TweenAnimation::Property::PunchScale;
    iconAnim->toVector = {0.35f, 0.35f, 0};
    iconAnim->duration = 0.6f;
    iconAnim->playOnEnable = false;
    // The call goes by method name, so renaming OnFuelConsumed means changing this string too. It
    // runs when the 0.6 s punch has ended, and with playOnEnable off, merely showing the bar does
    // not set it off.
    iconAnim->onComplete.AddCall(fuel, "OnFuelConsumed");
    fuel->_iconFillAnimation = iconAnim;
    topBar->fuelButton = fuelRt->gameObject()->AddComponent<Button>();
    Fill(fuelRt, Color{0, 0, 0, 0}, true);
    // Wallet.
    RectTransform* cashRt = Node("Cash", barRt, kRightMid, {-560, 0}, {360, 84});
    Fill(cashRt, Color{0.1f, 0.14f, 0.22f, 1}, true);
    topBar->cashButton = cashRt->gameObject()->AddComponent<Button>();
    Label("Cash Icon", cashRt, kLeft, {40, 0}, {60, 60}, "$", 52, kGo);
    topBar->cashText = Label("Cash Amount", cashRt, kLeft, {200, 0}, {260, 70}, "0", 44, Color::white(),
                             TextAnchor::MiddleRight);
    RectTransform* goldRt = Node("Gold", barRt, kRightMid, {-180, 0}, {300, 84});
    Fill(goldRt, Color{0.1f, 0.14f, 0.22f, 1}, true);
    topBar->goldButton = goldRt->gameObject()->AddComponent<Button>();
    Fill(Node("Gold Icon", goldRt, kLeft, {40, 0}, {44, 44}), kAccent)->sprite = "circle";
    topBar->goldText = Label("Gold Amount", goldRt, kLeft, {170, 0}, {220, 70}, "0", 44, Color::white(),
                             TextAnchor::MiddleRight);

    // The wallet and fuel buttons lead nowhere until the shop exists: not pressable, not focused.
    for (Button* b : {topBar->fuelButton.get(), topBar->cashButton.get(), topBar->goldButton.get()})
        b->interactable = false;
    return {topBar, fuel};
}

// The menu's popups: the hard-level warning, the message box and the narrator box.
struct Popups {
    WarningUI* warning;
    KX_UIInfoDisplayer* info;
    RectTransform* infoBox;
    HandlerUI* handler;
};
Popups BuildPopups() {
    // ---- popups -------------------------------------------------------------------------------------
    Canvas* popupCanvas = Canvas::Create("MenuPopupCanvas", kMenuPopupOrder);
    Card card = MakeCard("Hard Level Warning", popupCanvas->transform(), {900, 560});
    auto* warning = card.root->gameObject()->AddComponent<WarningUI>();
    card.sweep->color = kCard;
    warning->targetColor = kCard;
    warning->imageArray = {Ref<Image>(card.sweep)};
    // The content comes after the sweep: the card's face, the texts, the buttons. Entry 4 is where
    // the suggested button (upgrade or garage) goes once those screens exist.
    RectTransform* face = Stretch("Face", card.card);
    Fill(face, kCard);
    Text* warnTitle = Label("Title", card.card, kTop, {0, -70}, {820, 80}, "THIS LEVEL IS HARD", 58, kStop);
    Text* warnBody = Label("Body", card.card, kTop, {0, -170}, {820, 110},
                           "Your car is slower than this level needs. You can still try it.", 36);
    warning->suggestionText =
        Label("Suggestion", warnBody->transform(), kBottom, {0, -50}, {820, 60}, "", 40, kAccent);
    warning->yesButton =
        MakeButton("Race Anyway", card.card, kBottom, {-200, 100}, {360, 120}, "RACE ANYWAY", kGo, 44);
    // An empty node that only holds its place in the array below, so the entries after it keep
    // their index.
    RectTransform* suggested = Node("Suggested Action", card.card, kBottom, {0, 230}, {360, 80});
    Button* cancel =
        MakeButton("Not Now", card.card, kBottom, {200, 100}, {360, 120}, "NOT NOW", kButton, 44);
    cancel->onClick.AddCall(warning, "Close");
    // The order gives the index: face 0, title 1, body 2, race button 3, suggested action 4,
    // cancel 5. The suggestion text is a child of the body and so belongs to entry 2 without an
    // entry of its own.
    for (Transform* t : {face->transform(), warnTitle->transform(), warnBody->transform(),
                         warning->yesButton->transform(), suggested->transform(), cancel->transform()})
        warning->gameObjectArray.emplace_back(t->gameObject());

    // Messages (no fuel), hidden again after 3 s.
    GameObject* messages = GameObject::Create("Messages", popupCanvas->transform());
    // The displayer has an object of its own, because the box it shows is switched off below and
    // would take a component on it out of action as well.
    auto* info = messages->AddComponent<KX_UIInfoDisplayer>();
    RectTransform* infoRt = Node("Info", popupCanvas->transform(), kCenter, {0, 0}, {1000, 300});
    Fill(infoRt, kCard, true);
    Label("Info Title", infoRt, kTop, {0, -60}, {900, 70}, "OUT OF FUEL", 54, kStop);
    info->infoDescText = Label("Info Text", infoRt, kCenter, {0, -40}, {900, 120}, "", 40);
    info->info = infoRt->gameObject();
    infoRt->gameObject()->SetActive(false);

    // Narrator box (tutorial lines); hidden until a line is shown.
    RectTransform* handlerRt = Node("Narrator", popupCanvas->transform(), kBottom, {0, 220}, {1400, 300});
    Fill(handlerRt, kCard, true);
    auto* handler = handlerRt->gameObject()->AddComponent<HandlerUI>();
    handler->handlerText = Label("Line", handlerRt, kTop, {0, -90}, {1300, 140}, "", 40);
    // The button's centre is 140 above the bottom of the screen: the box's centre at 220, less
    // half its height of 300, plus 70. The menu tutorial places its pointing hand at that height
    // with a fixed number, so the two have to move together.
    handler->responseButton = MakeButton("Response", handlerRt, kBottom, {0, 70}, {360, 100}, "OK", kGo, 44);
    handler->responseText = handler->responseButton->GetComponentInChildren<Text>();
    handlerRt->gameObject()->SetActive(false);
    return {warning, info, infoRt, handler};
}

}  // namespace

void BuildMenuScene(Scene&) {
    // The time scale is global and outlives a scene change, so a value left by another scene would
    // slow or freeze the menu's tweens.
    Time::SetTimeScale(1);
    // The root first: the widgets that listen to it find it when they wake.
    auto* root = GameObject::Create("MainMenuFacade")->AddComponent<MainMenuFacade>();
    root->transitionSettings = TransitionSettings{0.4f, 0.5f, Color::black()};

    GameObject* cameraGo = GameObject::Create("Main Camera");
    cameraGo->tag = "MainCamera";
    auto* camera = cameraGo->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackdrop;

    // ---- menu canvas: the panels ------------------------------------------------------------------
    Canvas* canvas = Canvas::Create("MenuCanvas", kMenuOrder);
    Transform* c = canvas->transform();
    RectTransform* backdrop = Stretch("Backdrop", c);
    Fill(backdrop, kBackdrop);
    Fill(Node("Road", backdrop, kBottom, {0, 110}, {2400, 220}), Color{0.08f, 0.1f, 0.16f, 1});
    // Thirteen marks, from -1200 to 1200 in steps of 200, cover the 2400 wide road. It is wider
    // than the 1920 canvas, so a wider window still shows road up to its sides.
    for (int i = -6; i <= 6; ++i)
        Fill(Node("Lane Mark", backdrop, kBottom, {i * 200.0f, 110}, {90, 10}),
             Color{0.9f, 0.8f, 0.3f, 0.35f});
    auto* menuCanvas = canvas->gameObject()->AddComponent<MainMenuCanvas>();

    // Title screen.
    auto* mainMenu = PanelOn<MainMenuUI>(Stretch("MainMenu", c), true);
    Transform* m = mainMenu->transform();
    Label("Title", m, kCenter, {0, 190}, {1600, 200}, "LANEWEAVER", 170, kAccent);
    Label("Tagline", m, kCenter, {0, 60}, {1600, 70},
          "Weave through traffic. Earn cash. Clear all 45 levels.", 44, kTextDim);
    Button* career = MakeButton("Career Button", m, kCenter, {0, -150}, {620, 170}, "CAREER", kGo, 80);
    Label("Career Hint", m, kCenter, {0, -270}, {1200, 60},
          "Pick a level on the map and race it for one fuel", 36, kTextDim);
    mainMenu->startButton = career;
    // The Ref is tested at the time of the press, so a press after the root is gone does nothing.
    career->onClick.AddListener(root, [r = Ref<MainMenuFacade>(root)] {
        if (r) r->GameType_OnCareerButtonClicked();
    });
    mainMenu->garageButton =
        MakeButton("Garage Button", m, kCenter, {230, -390}, {420, 120}, "GARAGE", kButton, 56);
    // The title screen is the panel that starts open, so the queue has to begin with it. The top
    // bar's back button works on this same MainMenuUI.
    mainMenu->panelQueue.emplace_back(mainMenu);

    const LevelMap level = BuildLevelMap(c);
    LevelSelection* map = level.map;
    PlaySectionUI* play = level.play;
    LevelButtonsUI* levelButtons = level.buttons;

    const TopBar bar = BuildTopBar();
    TopBarUI* topBar = bar.ui;
    FuelUI* fuel = bar.fuel;

    const Popups popups = BuildPopups();
    WarningUI* warning = popups.warning;
    KX_UIInfoDisplayer* info = popups.info;
    RectTransform* infoRt = popups.infoBox;
    HandlerUI* handler = popups.handler;

    // ---- input blocker and fade -------------------------------------------------------------------
    Canvas* blockerCanvas = Canvas::Create("BlockerCanvas", kBlockerOrder);
    RectTransform* blockerRt = Stretch("InteractivityBlocker", blockerCanvas->transform());
    // Transparent, but takes presses over the full screen. At order 50 it lies over the menu, the
    // top bar and the popups.
    Fill(blockerRt, Color{0, 0, 0, 0}, true);
    auto* blocker = blockerRt->gameObject()->AddComponent<InteractivityBlockerUI>();
    Canvas* fadeCanvas = Canvas::Create("FadeCanvas", kMenuFadeOrder);
    RectTransform* cover = Stretch("FadeUI", fadeCanvas->transform());
    auto* fade = cover->gameObject()->AddComponent<FadeUI>();
    fade->fadeImage = Fill(cover, Color{0, 0, 0, 0});
    fade->fadeDuration = 0.6f;

    // ---- keyboard and controller ------------------------------------------------------------------
    auto* nav = GameObject::Create("MenuNavigator")->AddComponent<MenuNavigator>();
    nav->mainMenuUI = mainMenu;
    nav->topBarUI = topBar;
    nav->popups = {Ref<AnimationBase>(warning)};
    nav->closeables = {Ref<GameObject>(infoRt->gameObject())};
    // Listed from the front to the back: the warning's button, then the play section's, then the
    // title screen's. BuildMenuTutorial later puts the narrator's button ahead of them all.
    nav->preferred = {Ref<Button>(warning->yesButton.get()), Ref<Button>(play->startButton.get()),
                      Ref<Button>(career)};
    nav->focusFrame = MakeFocusFrame(nav->transform());
    topBar->backButton->onClick.AddCall(mainMenu, "Back");

    // ---- wiring -----------------------------------------------------------------------------------
    menuCanvas->mainMenu = mainMenu;
    menuCanvas->levelSelection = map;
    mainMenu->panels = {Ref<BasePanel>(map)};
    // These pointers have to be set before the builders below run. BuildMenuTutorial copies the
    // root's mainMenuUI and topBarUI when it is called, and with an unset one its changes to the
    // title screen or the cash display would be skipped.
    root->mainMenuCanvas = menuCanvas;
    root->mainMenuUI = mainMenu;
    root->handlerUI = handler;
    root->topBarUI = topBar;
    root->fuelUI = fuel;
    root->interactivityBlockerUI = blocker;
    root->levelSelection = map;
    root->levelButtonsUI = levelButtons;
    root->infoDisplayer = info;

    // One set of seams serves the garage, customization and settings builders, so a field changed
    // between those calls would reach the later ones.
    GarageSeams garage;
    garage.canvas = c;
    garage.backdrop = backdrop->gameObject();
    garage.camera = camera;
    garage.root = root;
    garage.mainMenu = mainMenu;
    garage.navigator = nav;
    BuildGarageScreens(garage);

    ModeSeams modes;
    modes.canvas = c;
    // The message box was made directly under the popup canvas, so its parent is that canvas.
    // Putting the box inside another node would change what the mode screens receive.
    modes.popupCanvas = infoRt->parent();
    modes.titleScreen = m;
    modes.root = root;
    modes.menuCanvas = menuCanvas;
    modes.mainMenu = mainMenu;
    modes.navigator = nav;
    BuildModeScreens(modes);
    BuildCustomizationScreen(garage);
    BuildSettingsScreen(garage);

    BuildProfileScreen(c, topBar, mainMenu);
    // Stays last: while it runs it searches the scene for a KX_MainMenuHandler and reads the
    // root's carSelectionUI, so the screens have to exist by then. With no handler found, the
    // purchase step has no hand at the buy button.
    BuildMenuTutorial(MenuTutorialSeams{root, handler, nav});
}

// Must run before the menu is first loaded. Each load calls BuildMenuScene afresh, and the
// tutorial relies on that: it ends by loading this index again, which brings back the upgrade
// button it destroyed and the normal top bar.
void RegisterMenuScene() {
    SceneManager::RegisterScene(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
}
