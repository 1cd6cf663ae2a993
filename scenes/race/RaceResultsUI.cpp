// The end-of-race panel with its banners, the results popup and the failure popup.
#include <string>
#include <vector>

#include "game/foundation/ScoreCounter.h"
#include "game/race/FinalResultsUI.h"
#include "game/race/KX_UIGameOverPanel.h"
#include "game/race/LevelFailedUI.h"
#include "scenes/race/RaceUIBuilders.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;

namespace raceui {

namespace {

// A row of the results card: a caption on the left, then the currency mark and the amount.
Text* Row(const std::string& name, Transform* parent, float y, const std::string& caption,
          const std::string& mark, Color markColor, RectTransform** rowOut = nullptr) {
    // The parts fill the 800 units exactly: caption 0 to 440, mark 477 to 517, value 530 to 800.
    // Shifted by -250 from the card's centre, the row ends at x = 150, clear of the photo, whose
    // left edge is at 230.
    RectTransform* row = Node(name, parent, kTop, {-250, y}, {800, 64});
    Label("Caption", row, kLeft, {220, 0}, {440, 64}, caption, 40, kInk, TextAnchor::MiddleLeft);
    Label("Mark", row, kLeft, {497, 0}, {40, 64}, mark, 44, markColor, TextAnchor::MiddleRight);
    Text* v = Label("Value", row, kLeft, {665, 0}, {270, 64}, "0", 44, kInk, TextAnchor::MiddleLeft);
    // Callers that reveal the row as a whole need its root; the return value is only the amount's
    // text.
    if (rowOut) *rowOut = row;
    return v;
}

constexpr Color kCash{0.1f, 0.55f, 0.2f, 1};
constexpr Color kGold{0.85f, 0.6f, 0.05f, 1};

}  // namespace

// Wires two components that share one card: KX_UIGameOverPanel gets the texts and counters to
// fill, FinalResultsUI gets the entries to reveal and the Play Again and Next buttons. The link
// between them is finalResultUI, set once the card is complete.
KX_UIGameOverPanel* BuildResults(Transform* popups) {
    // The end-of-race controller and its banners.
    GameObject* overRoot = Stretch("GameOverPanel", popups)->gameObject();
    auto* over = overRoot->AddComponent<KX_UIGameOverPanel>();
    RectTransform* early = Stretch("ContentEarly", overRoot->transform());
    // Both bands take the same strip across the centre, so they are meant to be shown one at a
    // time.
    auto bannerBand = [&](const char* name, const char* caption, Color color) {
        RectTransform* band = Node(name, early, kCenter, {0, 0}, {1920, 220});
        Fill(band, color);
        Write(Stretch("Label", band), caption, 110);
    };
    bannerBand("FailureBanner", "RACE FAILED", kStop);
    bannerBand("SuccessBanner", "FINISH!", kGo);
    // Hidden through the parent; the controller keeps the parent as contentEarly to bring the
    // banners up.
    early->gameObject()->SetActive(false);
    over->contentEarly = early->gameObject();

    // The results popup: eleven entries fade in; the eleventh (double cash) stays out of the tutorial.
    Card resultCard = MakeCard("FinalResultsUI", popups, {1500, 940});
    auto* results = resultCard.root->gameObject()->AddComponent<FinalResultsUI>();
    results->imageArray = {resultCard.sweep};
    RectTransform* c = resultCard.card;
    // The push order is the entry order: title, photo, four money rows, board, total cash, bonus
    // gold, buttons, double cash. Inserting an entry before the last shifts double cash from its
    // eleventh place.
    std::vector<Ref<GameObject>> entries;
    entries.push_back(
        Label("Title", c, kTop, {0, -70}, {1000, 100}, "RACE COMPLETE", 76, kInk)->gameObject());
    RectTransform* photo = Node("Photo", c, kTopRight, {-280, -270}, {480, 270});
    // Plain white until a picture is put into it.
    over->caputureImage = Fill(photo, Color::white());
    entries.push_back(photo->gameObject());
    // `slot` points at the controller's own field, so that one loop can build each row and store
    // its counter where it belongs.
    struct Money {
        const char* name;
        const char* caption;
        Ref<ScoreCounter>* slot;
        float y;
    };
    // Rows are 70 apart and 64 high, which leaves a gap of 6.
    const Money money[] = {{"DistanceCash", "DISTANCE", &over->totalDistanceMoney, -170},
                           {"NearMissCash", "NEAR MISSES", &over->totalNearMissMoney, -240},
                           {"HighSpeedCash", "HIGH SPEED", &over->totalOverspeedMoney, -310},
                           {"WrongLaneCash", "WRONG LANE", &over->totalOppositeDirectionMoney, -380}};
    for (const Money& m : money) {
        RectTransform* row = nullptr;
        Text* value = Row(m.name, c, m.y, m.caption, "$", kCash, &row);
        // The counter sits on the value text it writes to, while the whole row, caption included,
        // goes into the entries.
        auto* count = value->gameObject()->AddComponent<ScoreCounter>();
        count->scoreText = value;
        *m.slot = count;
        entries.push_back(row->gameObject());
    }
    // Spans 455 to 585 below the card's top, between the last money row (ending at 412) and the
    // total cash (starting at 608).
    RectTransform* board = Node("Board", c, kTop, {0, -520}, {1380, 130});
    Fill(board, Color{0.9f, 0.92f, 0.96f, 1});
    struct Figure {
        const char* caption;
        Ref<Text>* slot;
    };
    const Figure figures[] = {{"SCORE", &over->totalScore},
                              {"KM", &over->totalDistance},
                              {"NEAR MISSES", &over->totalNearMiss},
                              {"HIGH SPEED S", &over->totalOverspeed},
                              {"WRONG LANE S", &over->totalOppositeDirection}};
    // The count must match the rows of `figures`.
    for (int i = 0; i < 5; ++i) {
        // Centres fall at -552, -276, 0, 276 and 552. Cells 270 wide leave gaps of 6, and the
        // outer edges at 687 stay inside the board's half width of 690.
        const float x = -552 + 276.0f * i;
        Label(std::string(figures[i].caption) + "Caption", board, kCenter, {x, 30}, {270, 50},
              figures[i].caption, 28, kInk);
        *figures[i].slot = Label(figures[i].caption, board, kCenter, {x, -25}, {270, 60}, "0", 44, kInk);
    }
    over->boardUI = board->gameObject();
    entries.push_back(board->gameObject());
    RectTransform* cashRow = nullptr;
    // Unlike the money rows above, the total and the bonus gold are plain texts without a counter.
    over->totalMoney = Row("TotalCash", c, -640, "CASH", "$", kCash, &cashRow);
    entries.push_back(cashRow->gameObject());
    RectTransform* goldRow = nullptr;
    over->gold_txt = Row("BonusGold", c, -705, "BONUS GOLD", "G", kGold, &goldRow);
    entries.push_back(goldRow->gameObject());
    // Play again, next and home in one row that stays centred whichever of them is hidden.
    RectTransform* buttons = Node("Buttons", c, kBottom, {0, 90}, {1300, 120});
    // Three buttons and two gaps take 3 x 340 + 2 x 40 = 1100 of the 1300 units.
    buttons->gameObject()->AddComponent<HorizontalLayoutGroup>()->spacing = 40;
    results->playAgainButton = MakeButton("PlayAgain", buttons, kCenter, {-370, 0}, {340, 110}, "PLAY AGAIN");
    results->nextButton = MakeButton("Next", buttons, kCenter, {0, 0}, {340, 110}, "NEXT", kGo);
    Shortcut(results->nextButton.get(), "Submit");
    over->homeButton = MakeButton("Home", buttons, kCenter, {370, 0}, {340, 110}, "HOME", kPanel);
    // One button serves both fields, so hiding or disabling it through either affects the other.
    over->mainMenuButton = over->homeButton;
    over->playAgain = results->playAgainButton->gameObject();
    over->playNext = results->nextButton->gameObject();
    entries.push_back(buttons->gameObject());
    // Sits right of the cash and gold rows: it starts at x = 260, and they end at 150.
    over->reward_btn2X =
        MakeButton("DoubleCash", c, kTop, {450, -672}, {380, 110}, "2X CASH (AD)", kAccent, 38);
    over->reward_btn2X->onClick.AddCall(over, "ShowDoubleReward");
    entries.push_back(over->reward_btn2X->gameObject());
    RectTransform* dummy = Node("Dummy", c, kCenter, {0, 0}, {1, 1});
    results->dummyGameObject = dummy->gameObject();
    // Must follow the last push_back, or later entries would be left out.
    results->gameObjectArray = entries;
    results->gameObjectFadeDelay = 0.2f;
    over->finalResultUI = results;

    // The failure popup: the reason first (crash or time-out; the default for any other), then buttons.
    Card failCard = MakeCard("LevelFailedUI", popups, {1000, 520});
    failCard.card->SetAnchoredPosition({0, 130});  // the wrecked car stays in view below it
    auto* failed = failCard.root->gameObject()->AddComponent<LevelFailedUI>();
    failed->imageArray = {failCard.sweep};
    // The three reasons share one place on the card, so only one may be active at a time.
    auto reason = [&](const char* name, const char* title, const char* line) {
        RectTransform* rt = Node(name, failCard.card, kTop, {0, -150}, {900, 240});
        Label("Title", rt, kTop, {0, -60}, {900, 110}, title, 84, kStop);
        Label("Line", rt, kTop, {0, -180}, {900, 70}, line, 40, kInk);
        return rt->gameObject();
    };
    // The default reason starts visible and is listed among the popup's entries below; the other
    // two start hidden and are reached through their own fields.
    GameObject* lost = reason("LostReason", "RACE OVER", "The race is lost.");
    failed->crashedReasonUI = reason("CrashedReason", "YOU CRASHED", "Too many hits: the car is wrecked.");
    failed->timeOutReasonUI = reason("TimeOutReason", "TIME IS UP", "The clock ran out before the finish.");
    failed->crashedReasonUI->SetActive(false);
    failed->timeOutReasonUI->SetActive(false);
    // The 400-wide buttons at -220 and 220 leave a gap of 40 between them.
    RectTransform* failButtons = Node("Buttons", failCard.card, kBottom, {0, 100}, {900, 120});
    failed->restartButton =
        MakeButton("Restart", failButtons, kCenter, {-220, 0}, {400, 110}, "PLAY AGAIN", kGo);
    Shortcut(failed->restartButton.get(), "Submit");
    failed->homeButton = MakeButton("Home", failButtons, kCenter, {220, 0}, {400, 110}, "HOME", kPanel);
    failed->gameObjectArray = {lost, failButtons->gameObject()};

    return over;
}

}  // namespace raceui
