// The game's ad facade and the reward payout, on the start-up scene as the game builds it.
#include "engine/ui/Button.h"
#include "game/ads/AdEvents.h"
#include "game/ads/AdsPluginScript.h"
#include "game/ads/HybridAdManager.h"
#include "game/ads/PresistanceCanvas.h"
#include "game/foundation/KX_API.h"
#include "scenes/BootScene.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using engine::AdLoadResult;
using engine::LogLevel;
using VelquinPlugin::HybridAdManager;

constexpr float kFrame = 0.02f;
constexpr int kNextScene = 47;

// Boots the start-up scene and notes in engine time when the ad completed, when a balance changed
// and when the reward event came, so that tests can compare the delays between them.
class AdsPluginScriptTest : public adstest::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        scenes::RegisterBootScene();
        // A scene whose main handler runs time again, as the menu and race scenes do.
        engine::SceneManager::RegisterScene(kNextScene, "PayoutNext",
                                            [](engine::Scene&) { engine::Time::SetTimeScale(1); });
    }

    // The start-up scene, run until the rewarded ads are loaded.
    AdsPluginScript* Boot() {
        engine::SceneManager::LoadSceneNow(scenes::kBootSceneName);
        // Thirty frames of 0.02 s make 0.6 s. The handlers below are added afterwards, so they
        // record nothing that happened during start-up.
        Frames(30, kFrame);
        facade = AdsPluginScript::Instance();
        manager = HybridAdManager::Instance();
        manager->OnRewardedVideoCompleted.Add([this] { completedAt = engine::Time::time(); });
        facade->OnRewardAdWatched.Add([this](RewardType t) {
            watched.push_back(t);
            watchedAt = engine::Time::time();
        });
        // Cash and gold write the same field, so paidAt holds the payment time whichever of the
        // two the reward changes.
        KX_API::OnPlayerCoinsChanged.Add(facade, [this] { paidAt = engine::Time::time(); });
        KX_API::OnPlayerGoldChanged.Add(facade, [this] { paidAt = engine::Time::time(); });
        return facade;
    }
    // An empty reference counts as not shown, so a popup that does not exist reads the same as a
    // closed one.
    bool Active(const engine::Ref<engine::GameObject>& popup) { return popup && popup->activeSelf(); }

    AdsPluginScript* facade = nullptr;
    HybridAdManager* manager = nullptr;
    std::vector<RewardType> watched;
    // Minus one means "has not happened": engine time does not go below zero, so zero or more
    // proves the handler ran.
    double completedAt = -1, paidAt = -1, watchedAt = -1;
};

TEST_F(AdsPluginScriptTest, EachRewardIsPaidOnceWithItsPopupAndTheEventFollowsHalfASecondLater) {
    struct Case {
        RewardType type;
        int cash, gold;
        bool cashPopup, goldPopup;
        const char* line;  // or null
    };
    // Only three types change a balance: 1000 cash, 5 gold, and for cashX2 the amount stored under
    // "currentcash", which is paid without a popup. The other rows pay nothing, yet the event must
    // still come for them.
    const Case cases[] = {
        {RewardType::normal, 0, 0, false, false, "=====empityRewardShown"},
        {RewardType::freeCash, 1000, 0, true, false, nullptr},
        {RewardType::upgrade, 0, 0, false, false, "upgrade"},
        {RewardType::freeGold, 0, 5, false, true, nullptr},
        {RewardType::nitroPlus, 0, 0, false, false, nullptr},
        {RewardType::tryCar, 0, 0, false, false, "TryCar"},
        {RewardType::cashX2, 750, 0, false, false, "-----Current Cash===750"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        Restart();
        // These fields belong to the test object and survive Restart, so the previous row's values
        // have to be cleared by hand.
        watched.clear();
        paidAt = watchedAt = completedAt = -1;
        // Stored for each row, not just cashX2, which shows that the other types leave the
        // recorded race cash out of their payout.
        engine::Prefs::SetInt("currentcash", 750);
        Boot();
        engine::LogCapture cap;
        int cash = KX_API::GetCurrency(), gold = KX_API::GetGold();
        facade->rewardType = c.type;
        facade->ShowRewardedAd();
        EXPECT_TRUE(facade->isOnIAP);
        // Sixty frames are 1.2 s. Payment comes 0.2 s and the event 0.7 s after completion, which
        // leaves about 0.5 s for the ad itself.
        Frames(60, kFrame);

        ASSERT_GE(completedAt, 0) << "the ad was completed";
        EXPECT_EQ(KX_API::GetCurrency() - cash, c.cash);
        EXPECT_EQ(KX_API::GetGold() - gold, c.gold);
        if (c.cash || c.gold) {
            // A wait ends on a frame, so it can be late by up to one frame: 0.2 s may be seen as
            // 0.22 s.
            EXPECT_NEAR(paidAt - completedAt, 0.2, kFrame + 1e-6);
        }
        auto* canvas = PresistanceCanvas::Instance();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(Active(canvas->claimCash), c.cashPopup);
        EXPECT_EQ(Active(canvas->claimGold), c.goldPopup);
        if (c.line) {
            EXPECT_TRUE(cap.Contains(LogLevel::Info, c.line));
        }
        ASSERT_EQ(watched, std::vector<RewardType>{c.type});
        // Two waits follow each other here, 0.2 s and then 0.5 s, and each can slip by a frame,
        // hence the doubled tolerance of 0.04 s.
        EXPECT_NEAR(watchedAt - completedAt, 0.7, 2 * kFrame + 1e-6);
    }
}

TEST_F(AdsPluginScriptTest, DoubledCashWithoutARecordedRacePaysNothingAndLeavesTheClockAlone) {
    Boot();
    engine::LogCapture cap;
    int cash = KX_API::GetCurrency();
    facade->rewardType = RewardType::cashX2;
    // Half speed differs from both running (1) and stopped (0) time, so a payout that set the
    // scale to either would show up in the check below.
    engine::Time::SetTimeScale(0.5f);
    facade->ShowRewardedAd();
    Frames(80, kFrame);
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "-----in Claim 2X"));
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "-----Current Cash===0"));
    EXPECT_EQ(KX_API::GetCurrency(), cash);
    EXPECT_EQ(facade->currentCash, 0);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(watched, std::vector<RewardType>{RewardType::cashX2});
}

// The results screen stops time before the player asks for the doubled cash: the payout runs on
// real time, so it is paid on that screen and saved at once (quitting there keeps it).
TEST_F(AdsPluginScriptTest, ARewardGrantedWhileTimeStandsIsPaidOnRealTimeAndSaved) {
    engine::Prefs::SetInt("currentcash", 420);
    Boot();
    const int cash = KX_API::GetCurrency();
    engine::Time::SetTimeScale(0);
    facade->rewardType = RewardType::cashX2;
    facade->ShowRewardedAd();
    // Ten frames are 0.2 s, just short of the payment. The next five bring it to 0.3 s: paid, but
    // with the event still to come. Thirty more reach 0.9 s, past the event at roughly 0.7 s.
    Frames(10, kFrame);
    EXPECT_EQ(KX_API::GetCurrency(), cash) << "0.2 s after the completion";
    Frames(5, kFrame);
    EXPECT_EQ(KX_API::GetCurrency(), cash + 420);
    EXPECT_TRUE(watched.empty());
    Frames(30, kFrame);
    EXPECT_EQ(watched, std::vector<RewardType>{RewardType::cashX2});
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the results screen keeps standing";

    Restart();  // the process ends without the quit-time save
    EXPECT_EQ(KX_API::GetCurrency(), cash + 420);
}

TEST_F(AdsPluginScriptTest, TheEventCarriesTheTypeSetByThen) {
    Boot();
    facade->rewardType = RewardType::nitroPlus;
    facade->ShowRewardedAd();
    Frames(20, kFrame);  // paid (nothing for this type), the event still to come
    // The event reads rewardType when it is raised and not when the ad was requested. At 20
    // frames, or 0.4 s, the payment step is over and the event is not yet due, so the new type is
    // the one delivered.
    facade->rewardType = RewardType::upgrade;
    Frames(40, kFrame);
    EXPECT_EQ(watched, std::vector<RewardType>{RewardType::upgrade});
}

TEST_F(AdsPluginScriptTest, NothingIsPaidWhenNoRewardedAdWasReady) {
    // Has to be set before Boot, because the start-up scene already requests the rewarded ads.
    // Held loads leave none ready to show.
    max().rewarded.loads.SetDefault(AdLoadResult::Hold);
    Boot();
    int cash = KX_API::GetCurrency();
    facade->rewardType = RewardType::freeCash;
    facade->ShowRewardedAd();
    EXPECT_FALSE(manager->hasRewardedCallback());
    Frames(60, kFrame);
    // A completion that belongs to no request of the facade. Since the refused request left no
    // callback waiting, raising it must neither pay nor open the popup.
    VelquinPlugin::EventManager::RaiseEvent(VelquinPlugin::AdEvents::RewardedVideoCompletedEvent);
    Frames(60, kFrame);
    EXPECT_EQ(KX_API::GetCurrency(), cash);
    EXPECT_FALSE(Active(PresistanceCanvas::Instance()->claimCash));
    EXPECT_TRUE(watched.empty());
}

TEST_F(AdsPluginScriptTest, TwoAdsPayTwiceAndAMissingCanvasDoesNotStopThePayment) {
    Boot();
    int cash = KX_API::GetCurrency();
    facade->rewardType = RewardType::freeCash;
    facade->ShowRewardedAd();
    Frames(60, kFrame);
    // Removes the owner of the popups between the two ads. The second payment must still arrive,
    // which makes 2000 in total; rewardType keeps its value from the first request.
    engine::DestroyImmediate(PresistanceCanvas::Instance()->gameObject());
    facade->ShowRewardedAd();
    Frames(60, kFrame);
    EXPECT_EQ(KX_API::GetCurrency(), cash + 2000);
    EXPECT_EQ(watched, (std::vector<RewardType>{RewardType::freeCash, RewardType::freeCash}));
}

TEST_F(AdsPluginScriptTest, TheFirstFacadeAndCanvasStayWhenAnotherSceneBringsItsOwn) {
    Boot();
    EXPECT_TRUE(facade->isOnIAP) << "the first interstitial request of the process";
    PresistanceCanvas* canvas = PresistanceCanvas::Instance();
    engine::SceneManager::RegisterScene(48, "WithDuplicates", [](engine::Scene&) {
        engine::GameObject::Create("SecondFacade")->AddComponent<AdsPluginScript>();
        engine::GameObject::Create("SecondCanvas")->AddComponent<PresistanceCanvas>();
    });
    // The flag was set by the first facade's own request at start-up. Clearing it lets the last
    // check notice a further request, should the duplicate make one before it is removed.
    facade->isOnIAP = false;
    engine::SceneManager::LoadSceneNow(48);
    Frames(3, kFrame);
    EXPECT_EQ(engine::GameObject::Find("SecondFacade"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("SecondCanvas"), nullptr);
    EXPECT_EQ(AdsPluginScript::Instance(), facade);
    EXPECT_EQ(PresistanceCanvas::Instance(), canvas);
    EXPECT_FALSE(facade->isOnIAP) << "the duplicate made no interstitial request";
}

TEST_F(AdsPluginScriptTest, ACashPopupClosesFromItsCollectButton) {
    Boot();
    facade->rewardType = RewardType::freeCash;
    facade->ShowRewardedAd();
    Frames(60, kFrame);
    auto popup = PresistanceCanvas::Instance()->claimCash;
    ASSERT_TRUE(Active(popup));
    auto* button = popup->GetComponentInChildren<engine::Button>();
    ASSERT_NE(button, nullptr) << "the content is shown once the sweep ends";
    button->onClick.Invoke();
    // The popup does not have to vanish on the click itself; closing gets 1.2 s before it must be
    // inactive.
    Frames(60, kFrame);
    EXPECT_FALSE(popup->activeSelf());
}

}  // namespace
