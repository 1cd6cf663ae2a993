// The duel's screens: the progress bars on the HUD, the intro card with its timeline, and the win and
// loss screens on the popup canvas.
#include <memory>

#include "engine/anim/Director.h"
#include "engine/anim/TimelineAsset.h"
#include "game/race/PVPLooseUI.h"
#include "game/race/PVPModeCutSceneManager.h"
#include "game/race/PVPWinUI.h"
#include "game/race/ProgressBarUI.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace raceui {

namespace {

constexpr Color kRival{0.95f, 0.35f, 0.2f, 1};
// Sets both the timeline's length and, less 0.2 s, the moment the card goes away, so changing it
// here keeps the two in step.
constexpr double kIntroSeconds = 2.5;

// Adds a new group at each call and does not look for one already there, so call it once per
// object.
CanvasGroup* Group(RectTransform* rt) {
    return rt->gameObject()->AddComponent<CanvasGroup>();
}

}  // namespace

// Two rows of the same size and scale, 22 above and 22 below the panel's middle, so the player's
// and the rival's progress can be compared directly. The start and finish transforms are only
// stored here; they must outlive the bars' use of them.
ProgressBarUI* BuildDuelProgress(Transform* hud, Transform* start, Transform* finish) {
    RectTransform* root = Node("ProgressBarUI", hud, kTop, {0, -250}, {760, 96});
    Fill(root, kPanel);
    auto* bars = root->gameObject()->AddComponent<ProgressBarUI>();
    Label("YouCaption", root, kLeft, {70, 22}, {120, 40}, "YOU", 28, kAccent);
    bars->playerSlider = MakeSlider("Player", root, kLeft, {420, 22}, {560, 22}, 1, kGo);
    Label("RivalCaption", root, kLeft, {70, -22}, {120, 40}, "RIVAL", 28, kRival);
    bars->opponentSlider = MakeSlider("Opponent", root, kLeft, {420, -22}, {560, 22}, 1, kRival);
    bars->startTransform = start;
    bars->finishTransform = finish;
    return bars;
}

// Builds the card and, beside it, a separate object with the director. The director must not sit
// on the card: the timeline switches the card off, and that would switch off the component playing
// it.
PVPModeCutSceneManager* BuildDuelIntro(Transform* cinema) {
    RectTransform* card = Node("DuelIntro", cinema, kCenter, {0, 120}, {1100, 300});
    Fill(card, kPanel);
    Label("Title", card, kCenter, {0, 60}, {1000, 130}, "DUEL", 110, kAccent);
    Label("Line", card, kCenter, {0, -70}, {1000, 80}, "FIRST TO THE FINISH LINE WINS", 44);
    // Hidden until the timeline's first activation shows it, so that the card does not stand on
    // screen before the intro plays.
    card->gameObject()->SetActive(false);

    auto asset = std::make_shared<TimelineAsset>();
    asset->name = "DuelIntro";
    asset->duration = kIntroSeconds;
    // The card goes off at 2.3 s, leaving 0.2 s of clear view before the timeline ends at 2.5.
    asset->activations = {{0, "Card", true}, {kIntroSeconds - 0.2, "Card", false}};
    GameObject* go = GameObject::Create("PVPModeCutSceneManager", cinema);
    auto* director = go->AddComponent<Director>();
    director->playableAsset = asset;
    // The intro keeps its length in real seconds even while the game's time is slowed or stopped.
    director->timeUpdateMode = DirectorUpdateMode::UnscaledGameTime;
    // The key must be the same "Card" as in the activations above, or the timeline has no object
    // to switch.
    director->SetGenericBinding("Card", card->gameObject());
    auto* intro = go->AddComponent<PVPModeCutSceneManager>();
    intro->playableDirector = director;
    return intro;
}

// Builds both end screens under the popup canvas. Nothing is returned and neither screen is
// switched off here; other code reaches them through their components.
void BuildDuelEnd(Transform* popups) {
    // ---- win ----------------------------------------------------------------------------------------
    RectTransform* win = Stretch("PVPWinUI", popups);
    Fill(win, Color{0, 0, 0, 0.8f}, true);
    auto* winUI = win->gameObject()->AddComponent<PVPWinUI>();
    RectTransform* title = Node("WinnerText", win, kTop, {0, -130}, {1200, 150});
    Write(title, "WINNER!", 120, kAccent);
    // The title hands over its group and its rectangle separately, so that fading and moving or
    // scaling can be driven independently of each other.
    winUI->winnerTextCanvasGroup = Group(title);
    winUI->winnerTextRectTransform = title;
    RectTransform* profileBg = Node("ProfileBG", win, kCenter, {0, 170}, {260, 260});
    Fill(profileBg, kAccent);
    winUI->playerProfileBGCanvasGroup = Group(profileBg);
    winUI->playerProfileBGRectTransform = profileBg;
    // A child of the background plate, so it moves and scales with it, yet it has its own group
    // and can appear at a different moment.
    RectTransform* profile = Node("Profile", profileBg, kCenter, {0, 0}, {220, 220});
    Fill(profile, Color::white());
    Write(Stretch("Face", profile), "YOU", 64, kInk);
    winUI->playerProfileCanvasGroup = Group(profile);
    RectTransform* congrats = Node("Congrats", win, kCenter, {0, 0}, {1200, 80});
    Write(congrats, "YOU BEAT YOUR RIVAL", 56);
    winUI->congratsTextCanvasGroup = Group(congrats);
    // Made before the rewards plate at the same centre, so it lies behind it. At 900 by 140
    // against 760 by 110 it shows as a rim, 70 wide at the sides and 15 above and below.
    RectTransform* glow = Node("YellowBlur", win, kCenter, {0, -120}, {900, 140});
    Fill(glow, Color{1, 0.8f, 0.2f, 0.25f});
    winUI->yellowBlurCanvasGroup = Group(glow);
    RectTransform* rewardsBg = Node("RewardsBG", win, kCenter, {0, -120}, {760, 110});
    Fill(rewardsBg, kPanel);
    winUI->rewardsEarnedBGCanvasGroup = Group(rewardsBg);
    RectTransform* rewards = Node("RewardsText", rewardsBg, kCenter, {0, 0}, {740, 100});
    Write(rewards, "REWARDS EARNED", 48, kAccent);
    winUI->rewardsEarnedTextCanvasGroup = Group(rewards);
    RectTransform* cash = Node("CashWonBG", win, kCenter, {0, -250}, {760, 100});
    Fill(cash, kGo);
    Write(Stretch("Text", cash), "PRIZE: TWICE THE STAKE", 44, kInk);
    winUI->cashWonBgCanvasGroup = Group(cash);
    for (int k = 0; k < 6; ++k) {
        // Spreads six sparks evenly about the middle, 300 apart: k = 0 gives -750 and k = 5 gives
        // 750. Odd ones hang 60 lower, at 270 instead of 330, for a zigzag.
        const float x = (k - 2.5f) * 300;
        RectTransform* spark = Node("Spark" + std::to_string(k), win, kCenter,
                                    {x, 330.0f - static_cast<float>(k % 2) * 60}, {40, 40});
        Fill(spark, kAccent);
        // The two lists are filled together, so the same index means the same spark in both; keep
        // them equal in length.
        winUI->sparkCanvasGroups.emplace_back(Group(spark));
        winUI->sparkTransforms.emplace_back(spark);
    }
    // Made after the other pictures so that it covers them, and before the button so that the
    // button stays on top. It starts fully transparent.
    RectTransform* flash = Stretch("Flash", win);
    winUI->flashImage = Fill(flash, Color{1, 1, 1, 0});
    winUI->continueButton = MakeButton("Continue", win, kBottom, {0, 110}, {460, 110}, "CONTINUE", kGo);
    Shortcut(winUI->continueButton.get(), "Submit");

    // ---- loss ---------------------------------------------------------------------------------------
    RectTransform* loss = Stretch("PVPLooseUI", popups);
    Fill(loss, Color{0, 0, 0, 0.8f}, true);
    auto* lossUI = loss->gameObject()->AddComponent<PVPLooseUI>();
    Label("Title", loss, kCenter, {0, 170}, {1200, 150}, "YOU LOST", 120, kStop);
    Label("Line", loss, kCenter, {0, 20}, {1200, 80}, "YOUR RIVAL CROSSED THE LINE FIRST", 48);
    lossUI->continueButton = MakeButton("Continue", loss, kBottom, {0, 110}, {460, 110}, "CONTINUE", kGo);
    Shortcut(lossUI->continueButton.get(), "Submit");
}

}  // namespace raceui
