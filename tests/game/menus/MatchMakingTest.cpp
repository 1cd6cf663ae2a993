// The matchmaking show's cards on their own: the opponent drawn when the menu starts and the
// player's own card, and the pot that counts up from where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/menus/MatchMakingUI.h"
#include "game/menus/PlayerProfileStatsRandomizer.h"
#include "tests/support/EngineTest.h"

namespace {

// Builds a player card from bare text and image objects, lets a randomizer fill it in one frame,
// and reads the drawn values back from the card's texts. Each draw follows a restart with its own
// seed, so the range checks see forty draws rather than one. The pot test needs no card: it sets
// the starting cash on a show object, adds to it, waits, and compares the number and its label.
class MatchMakingTest : public testsupport::EngineTest {
protected:
    engine::Text* AddText(const char* name, engine::Transform* parent) {
        auto* rt = engine::RectTransform::Create(name, parent);
        return rt->gameObject()->AddComponent<engine::Text>();
    }
    PlayerCardUI* MakeCard() {
        auto* rt = engine::RectTransform::Create("Card", nullptr);
        auto* card = rt->gameObject()->AddComponent<PlayerCardUI>();
        card->playerNameText = AddText("Name", rt);
        card->playerLevelText = AddText("Level", rt);
        card->winCountText = AddText("Wins", rt);
        card->loseCountText = AddText("Losses", rt);
        card->playerCashText = AddText("Cash", rt);
        auto* picture = engine::RectTransform::Create("Picture", rt);
        card->playerImage = picture->gameObject()->AddComponent<engine::Image>();
        // A recognisable name, so the checks can tell an untouched picture from a replaced one.
        card->playerImage->sprite = "scene picture";
        return card;
    }
    // The counts are shown with a label in front, so the number is whatever follows the prefix:
    // "Win : 3" without "Win : " leaves "3". If no digits follow, stoi throws and the test fails.
    static int Number(const engine::Ref<engine::Text>& t, const std::string& prefix) {
        return std::stoi(t->text.substr(prefix.size()));
    }
};

TEST_F(MatchMakingTest, TheOpponentIsDrawnFromTheNamesWithALevelBelowTwentyAndARecordBelowFive) {
    const std::vector<std::string> names = PlayerProfileStatsRandomizer{}.randomNames;
    // Both start on the wrong side of the permitted 1 to 19, so the first draw replaces them both.
    // If every seed drew the same level they would end equal.
    int lowest = 99, highest = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        PlayerCardUI* card = MakeCard();
        auto* rival = engine::GameObject::Create("Rival")->AddComponent<PlayerProfileStatsRandomizer>();
        rival->playerCardUI = card;
        // Odd seeds leave the picture list as it was created, so each of the two picture paths
        // runs for twenty seeds.
        if (seed % 2 == 0) rival->playerSprites = {"a", "b"};
        // The draw happens in this frame, so the card and the pictures must be assigned before it.
        Frames(1);
        EXPECT_NE(std::find(names.begin(), names.end(), card->playerNameText->text), names.end());
        const int level = std::stoi(card->playerLevelText->text);
        lowest = std::min(lowest, level);
        highest = std::max(highest, level);
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 19);
        for (auto [text, prefix] :
             {std::pair{card->winCountText, "Win : "}, {card->loseCountText, "Lost : "}}) {
            EXPECT_GE(Number(text, prefix), 0);
            EXPECT_LE(Number(text, prefix), 4);
        }
        // Without pictures the card keeps its own.
        if (seed % 2 == 1)
            EXPECT_EQ(card->playerImage->sprite, "scene picture");
        else
            EXPECT_TRUE(card->playerImage->sprite == "a" || card->playerImage->sprite == "b");
    }
    EXPECT_LT(lowest, highest) << "the level is drawn, not fixed";
}

TEST_F(MatchMakingTest, ThePotCountsUpFromWhereItStandsAndNeverBelowZero) {
    auto* rt = engine::RectTransform::Create("Show", nullptr);
    auto* show = rt->gameObject()->AddComponent<MatchMakingUI>();
    show->totalRewardText = AddText("Pot", rt);
    // The last row takes away more than the pot holds: 300 - 1000 would be -700, and the count
    // must stop at 0.
    const struct {
        int from, add, to;
    } cases[] = {{0, 0, 0}, {0, 5000, 5000}, {1000, 2000, 3000}, {300, -1000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        // One show serves all rows, so the start is set each time and not carried over from the
        // row before.
        show->currentCash = c.from;
        show->IncrementCash(c.add);
        // The count takes time to run; after 0.7 s both the value and the label must have arrived.
        Seconds(0.7f);
        EXPECT_EQ(show->currentCash, c.to);
        EXPECT_EQ(show->totalRewardText->text, "$" + std::to_string(c.to));
    }
}

}  // namespace
