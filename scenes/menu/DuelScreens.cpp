/*
 * Puts together the duel part of the menu: a panel of stake cards, a popup that asks before the
 * fee is paid, and a full-screen matchmaking show on its own canvas. Each builder creates the
 * widgets, adds the game component that drives them and stores the widgets in that component's
 * fields, with most names and amounts left empty. BuildDuelScreens runs the builders, then hands
 * the three components to the menu root, which must exist. The navigator is optional and learns of
 * the popup only when there is one.
 */
#include "scenes/menu/DuelScreens.h"

#include <array>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/menus/ConfirmationUI.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MatchMakingUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/PVPModeUI.h"
#include "game/menus/PlayerCardUI.h"
#include "game/menus/PlayerProfileStatsRandomizer.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr int kShowOrder = 20;  // over the menu's popups, under its blocker and fade
constexpr Color kCard{0.09f, 0.12f, 0.2f, 0.95f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
constexpr Color kShowBack{0.03f, 0.04f, 0.09f, 1};

// One duel offer. The name serves both as the card's object name and as its heading, and the
// colour paints the band at the top and the RACE strip at the bottom. The fee carries no currency
// sign, since that is a label of its own.
struct Stake {
    const char* name;
    int fee;
    GameData::PVPMode mode;
    Color color;
};
// The order here is the order on screen, left to right. Another entry needs the array size raised
// and the spacing in BuildDuelScreens reworked, because that row is centred for four cards.
constexpr std::array<Stake, 4> kStakes = {{
    {"HIGH STAKE", 1000, GameData::PVPMode::HIGHSTAKE, {0.16f, 0.45f, 0.95f, 1}},
    {"RISK TAKER", 2500, GameData::PVPMode::RISKTAKER, {0.2f, 0.7f, 0.45f, 1}},
    {"BIG GAMBIT", 5000, GameData::PVPMode::BIGGAMBIT, {0.85f, 0.5f, 0.1f, 1}},
    {"RIDE OR DIE", 10000, GameData::PVPMode::RIDEORDIE, {0.85f, 0.2f, 0.25f, 1}},
}};

// The Button sits on the card's own object, so the RACE strip further down is just a painted
// caption and has no button of its own. Fee and mode are stored in the component as data, apart
// from the labels that show them.
PVPSingleButtonUI* MakeStakeCard(const Stake& s, Transform* parent, float x) {
    RectTransform* card = Node(s.name, parent, kCenter, {x, -60}, {400, 560});
    Fill(card, kCard, true);
    auto* ui = card->gameObject()->AddComponent<PVPSingleButtonUI>();
    ui->bgButton = card->gameObject()->AddComponent<Button>();
    ui->entryFeeAmount = s.fee;
    ui->pvpMode = s.mode;
    Fill(Node("Band", card, kTop, {0, -55}, {400, 110}), s.color);
    Label("Name", card, kTop, {0, -55}, {380, 70}, s.name, 48);
    Label("Fee Title", card, kTop, {0, -150}, {360, 40}, "ENTRY FEE", 30, kTextDim);
    // Sign and amount meet at one point: the sign box is 50 wide around -80 and ends at -55, and
    // the amount box is 220 wide around 55 and starts at -55. With the sign aligned right and the
    // amount aligned left, they stay together however many digits fit. The prize row uses the same
    // numbers.
    RectTransform* feeRow = Node("Fee Row", card, kTop, {0, -200}, {360, 64});
    Label("Fee Sign", feeRow, kCenter, {-80, 0}, {50, 64}, "$", 50, kGo, TextAnchor::MiddleRight);
    ui->entryFeeAmountText =
        Label("Fee", feeRow, kCenter, {55, 0}, {220, 64}, "", 54, Color::white(), TextAnchor::MiddleLeft);
    Label("Prize Title", card, kTop, {0, -275}, {360, 40}, "WINNER TAKES", 30, kTextDim);
    RectTransform* prizeRow = Node("Prize Row", card, kTop, {0, -325}, {360, 64});
    Label("Prize Sign", prizeRow, kCenter, {-80, 0}, {50, 64}, "$", 50, kAccent, TextAnchor::MiddleRight);
    ui->rewardAmountText =
        Label("Prize", prizeRow, kCenter, {55, 0}, {220, 64}, "", 54, kAccent, TextAnchor::MiddleLeft);
    RectTransform* race = Node("Race", card, kBottom, {0, 80}, {300, 90});
    Fill(race, s.color);
    Write(Stretch("Caption", race), "RACE", 44);
    // The note clears the RACE strip: the strip's top edge is at 80 + 45 = 125 and the note's
    // lower edge at 160 - 20 = 140. The component receives the whole object rather than the text,
    // and it is left active here.
    Text* shortText =
        Label("Short Of Cash", card, kBottom, {0, 160}, {360, 40}, "NOT ENOUGH CASH", 30, kStop);
    ui->shortOfCash = shortText->gameObject();
    return ui;
}

ConfirmationUI* BuildConfirmation(Transform* popupCanvas) {
    Card card = MakeCard("Duel Confirmation", popupCanvas, {900, 600});
    auto* ui = card.root->gameObject()->AddComponent<ConfirmationUI>();
    // The sweep image starts in the very colour that is also set as the target, and it is the one
    // image in the component's list. The face laid over it has that colour too, so change all of
    // them together.
    card.sweep->color = kCard;
    ui->targetColor = kCard;
    ui->imageArray = {Ref<Image>(card.sweep)};
    RectTransform* face = Stretch("Face", card.card);
    Fill(face, kCard);
    Text* title = Label("Title", card.card, kTop, {0, -70}, {820, 80}, "START THE DUEL?", 58, kAccent);
    ui->stakeText = Label("Stake", card.card, kTop, {0, -160}, {820, 60}, "", 46);
    ui->feeText = Label("Fee", card.card, kTop, {0, -240}, {820, 56}, "", 42, Color::white());
    ui->prizeText = Label("Prize", card.card, kTop, {0, -310}, {820, 56}, "", 42, kGo);
    ui->startButton = MakeButton("Start", card.card, kBottom, {-200, 100}, {360, 120}, "PAY & RACE", kGo, 44);
    ui->closeButton = MakeButton("Close", card.card, kBottom, {200, 100}, {360, 120}, "NOT NOW", kButton, 44);
    // These are the card's contents in the order they were made, with the face first because it
    // lies behind the rest. The title is reached through this list alone, as no other field holds
    // it. A widget added to the card has to be added here too if it should be handled with the
    // others.
    for (Transform* t :
         {face->transform(), title->transform(), ui->stakeText->transform(), ui->feeText->transform(),
          ui->prizeText->transform(), ui->startButton->transform(), ui->closeButton->transform()})
        ui->gameObjectArray.emplace_back(t->gameObject());
    return ui;
}

// Serves both sides of the show, so the player's and the rival's cards differ only in object name,
// position and picture colour. Texts start empty except the level, which reads 1.
PlayerCardUI* MakePlayerCard(const std::string& name, Transform* parent, float x, Color color) {
    RectTransform* rt = Node(name, parent, kCenter, {x, 20}, {500, 620});
    Fill(rt, kCard);
    auto* card = rt->gameObject()->AddComponent<PlayerCardUI>();
    card->playerImage = Fill(Node("Picture", rt, kTop, {0, -150}, {220, 220}), color);
    card->playerImage->sprite = "circle";
    card->playerNameUI = Fill(Node("Name Plate", rt, kTop, {0, -320}, {440, 80}), Color::white());
    card->playerNameUI->color = Color{0.2f, 0.24f, 0.34f, 1};
    card->playerNameText = Label("Name", card->playerNameUI->transform(), kCenter, {0, 0}, {420, 70}, "", 46);
    card->playerLevelImage = Fill(Node("Level Badge", rt, kTopLeft, {70, -70}, {90, 90}), kAccent);
    card->playerLevelImage->sprite = "circle";
    card->playerLevelText = Label("Level", card->playerLevelImage->transform(), kCenter, {0, 0}, {90, 60},
                                  "1", 40, Color::black());
    // Wins hang from the left edge and losses from the right, each 210 wide and centred 110
    // inwards. In the 440 wide row they cover 5 to 215 and 225 to 435, which leaves a gap of 10.
    RectTransform* stats = Node("Stats", rt, kTop, {0, -410}, {440, 50});
    card->statsUI = stats->gameObject();
    card->winCountText = Label("Wins", stats, kLeft, {110, 0}, {210, 50}, "", 34, kGo);
    card->loseCountText = Label("Losses", stats, Vector2{1, 0.5f}, {-110, 0}, {210, 50}, "", 34, kStop);
    card->playerCashUI =
        Fill(Node("Cash Chip", rt, kBottom, {0, 80}, {300, 90}), Color{0.1f, 0.3f, 0.15f, 1});
    card->playerCashText =
        Label("Cash", card->playerCashUI->transform(), kCenter, {0, 0}, {280, 70}, "", 48, kGo);
    return card;
}

// The root is read straight away for its transition settings, so it must not be null.
MatchMakingUI* BuildMatchMaking(MainMenuFacade* root) {
    Canvas* canvas = Canvas::Create("MatchMakingCanvas", kShowOrder);
    RectTransform* screen = Stretch("MatchMaking", canvas->transform());
    Fill(screen, kShowBack, true);
    auto* show = screen->gameObject()->AddComponent<MatchMakingUI>();
    show->transitionSettings = root->transitionSettings;
    show->pvpModeNameText = Label("Stake Kind", screen, kTop, {0, -110}, {900, 90}, "DUEL", 70, kAccent);
    show->playerCardUI1 = MakePlayerCard("Player Card", screen, -450, kButton);
    show->playerCardUI2 = MakePlayerCard("Rival Card", screen, 450, kStop);
    // A child of the rival's card with the same anchor, offset and size as the card's picture, so
    // it covers the picture exactly. The component gets its object and can switch the mark off
    // without touching the card.
    show->searchMark = Label("Search Mark", show->playerCardUI2->transform(), kTop, {0, -150}, {220, 220},
                             "?", 160, kTextDim)
                           ->gameObject();
    show->searchingText = Label("Searching", screen, kBottom, {0, 120}, {900, 70}, "FINDING A RIVAL...", 52);
    show->vsImage = Fill(Node("VS", screen, kCenter, {0, 20}, {200, 200}), kAccent);
    show->vsImage->sprite = "circle";
    Label("VS Text", show->vsImage->transform(), kCenter, {0, 0}, {180, 110}, "VS", 88, Color::black());
    // The pot shares its centre with the VS badge and is larger, 520 by 260 against 200 by 200.
    // Being created later, it lies over the badge. Both are left active here, and the component
    // holds each of them separately.
    RectTransform* pot = Node("Pot", screen, kCenter, {0, 20}, {520, 260});
    Fill(pot, Color{0.1f, 0.3f, 0.15f, 1});
    Label("Pot Title", pot, kTop, {0, -50}, {480, 60}, "WINNER TAKES", 40, kTextDim);
    show->totalRewardText = Label("Pot Amount", pot, kCenter, {0, -30}, {480, 110}, "$0", 92, kGo);
    show->totalRewardUI = pot->gameObject();
    // The randomizer has no visuals of its own. It is tied to the second card, so the player's
    // card stays out of its reach.
    auto* rival = GameObject::Create("Rival Profile", screen)->AddComponent<PlayerProfileStatsRandomizer>();
    rival->playerCardUI = show->playerCardUI2;
    return show;
}

}  // namespace

PVPModeUI* BuildDuelScreens(const ModeSeams& seams) {
    auto* panel = ClosedPanel<PVPModeUI>("PVPModeUI", seams.canvas);
    auto* rt = RectTransform::Of(panel->gameObject());
    Label("Title", rt, kTop, {0, -190}, {1200, 80}, "DUEL", 66, kAccent);
    Label("Subtitle", rt, kTop, {0, -260}, {1600, 50},
          "Race one rival to the finish line: the winner takes twice the entry fee", 36, kTextDim);
    // Cards are 400 wide and stand 440 apart, which gives centres at -660, -220, 220 and 660 with
    // gaps of 40 between them.
    for (size_t i = 0; i < kStakes.size(); ++i)
        panel->cards.emplace_back(MakeStakeCard(kStakes[i], rt, -660.0f + 440.0f * static_cast<float>(i)));

    ConfirmationUI* confirmation = BuildConfirmation(seams.popupCanvas);
    MatchMakingUI* show = BuildMatchMaking(seams.root);
    seams.root->pVPModeUI = panel;
    seams.root->confirmationUI = confirmation;
    seams.root->matchMakingUI = show;
    // The start button goes to the front of the preferred list, ahead of whatever is already
    // there, whereas the garage appends its buttons at the end.
    if (seams.navigator) {
        seams.navigator->popups.emplace_back(confirmation);
        seams.navigator->preferred.insert(seams.navigator->preferred.begin(),
                                          Ref<Button>(confirmation->startButton.get()));
    }
    return panel;
}
