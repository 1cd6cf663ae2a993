// The nitro, slow-motion and start-boost gauges on the manual clock (frames of 0.05 s of game time).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/MobileButton.h"
#include "game/ads/AdsPluginScript.h"
#include "game/race/BoostMeterUI.h"
#include "game/race/NOSContainerUI.h"
#include "game/race/NitroButtonUI.h"
#include "game/race/SlowMoButtonUI.h"
#include "game/race/StartBoostUI.h"
#include "tests/support/EngineTest.h"

namespace {

// Steps the race gauges through measured runs of frames and checks their fill, events and button
// state after each run. MakeNitro wires a nitro button with its pips and counters, while the
// slow-motion, boost-meter and pedal tests build their own objects. Taps, presses and event calls
// go in between the runs, so a check sees what the frames before it produced. Some events and
// StartBoostUI::isHolding are static and outlive a single test, which is why handlers are removed
// and the flag is cleared by hand.
constexpr float kTick = 0.05f;

// The pointers stay null until MakeNitro sets them, so PipsShown and DrainFull need it called
// first.
class GaugesTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The event is static and its handler captures this fixture. Left registered, a burst in a
        // later test would write into a destroyed counts vector.
        NitroButtonUI::OnNitroCountDecreased.Remove(countToken);
        // Clears the static flag even when a test stops early with the pedal held; otherwise a
        // boost meter in the next test would start out filling.
        StartBoostUI::isHolding = false;
        EngineTest::TearDown();
    }
    // Rounds to the nearest whole number of frames: 0.15 s gives 3 + 0.5, cut to 3. Without the
    // 0.5, a quotient that lands just under 3 would lose a frame.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kTick + 0.5f), kTick); }

    // The nitro button with its gauge, ready effect, charge pips and the car's nitro input.
    NitroButtonUI* MakeNitro() {
        engine::GameObject* go = engine::GameObject::Create("NitroButton");
        // Kept inactive until the references and handlers below are in place, so the button is
        // first activated fully wired.
        go->SetActive(false);
        button = go->AddComponent<engine::Button>();
        nitro = go->AddComponent<NitroButtonUI>();
        nitro->nitroFillImage =
            engine::GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
        nitro->nitroFillEffect = engine::GameObject::Create("Ready", go->transform());
        input = engine::GameObject::Create("NitroInput")->AddComponent<engine::MobileButton>();
        nitro->nitroUIController = input;
        // A separate root object, not a child of the button. Hiding the button therefore does not
        // hide the pips by itself, which the hidden-burst test relies on.
        engine::GameObject* pips = engine::GameObject::Create("Charges");
        auto* container = pips->AddComponent<NOSContainerUI>();
        // Takes the addresses of the three fields so that one loop can fill them.
        for (auto* slot : {&container->fill1, &container->fill2, &container->fill3})
            *slot = engine::GameObject::Create("Pip", pips->transform());
        this->pips = container;
        nitro->nos_UI = pips;
        nitro->OnNitroStarted.Add(nitro, [this] { ++started; });
        nitro->OnNitroFinished.Add(nitro, [this] { ++finished; });
        countToken = NitroButtonUI::OnNitroCountDecreased.Add([this](int n) { counts.push_back(n); });
        go->SetActive(true);
        // A frame of zero length lets the new objects run once without moving the gauge.
        Frames(1, 0);
        return nitro;
    }
    int PipsShown() const {
        int n = 0;
        for (auto* pip : {pips->fill1.get(), pips->fill2.get(), pips->fill3.get()})
            n += pip->activeSelf() ? 1 : 0;
        return n;
    }
    // Needs a gauge that accepts a tap. The 40 frames cover the two-second drain and one more
    // absorbs float rounding. The assertion leaves just this helper when it fails, so the calling
    // test carries on.
    void DrainFull() {
        nitro->Tap();
        Run(2.0f);
        Frames(1, kTick);  // the last crumbs of the gauge
        ASSERT_FALSE(nitro->nitroActive);
    }

    NitroButtonUI* nitro = nullptr;
    engine::Button* button = nullptr;
    engine::MobileButton* input = nullptr;
    NOSContainerUI* pips = nullptr;
    int started = 0, finished = 0;
    // Charges left, as reported at each emptying; three full bursts give 2, 1, 0.
    std::vector<int> counts;
    engine::EventToken countToken = 0;
};

TEST_F(GaugesTest, AFullBurstDrainsInTwoSecondsSpendsAChargeAndRefillsTo095In475) {
    MakeNitro();
    nitro->Tap();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(button->interactable);
    Run(1.9f);
    EXPECT_TRUE(nitro->nitroActive);
    EXPECT_TRUE(input->pressed) << "the car's nitro is held while the gauge drains";
    // Brings the total to 41 frames, 2.05 s, one frame past the nominal end of the drain.
    Run(0.15f);
    EXPECT_FALSE(nitro->nitroActive);
    EXPECT_FALSE(input->pressed);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(counts, std::vector<int>{2});
    EXPECT_EQ(PipsShown(), 2);
    EXPECT_TRUE(nitro->isRecharging);

    nitro->Tap();  // below 0.95: ignored
    EXPECT_EQ(started, 1);
    // Refilling runs at 0.2 a second (0.95 / 4.75), so 4.6 s gives about 0.92, still short of the
    // threshold even with one frame more. The next 0.2 s takes it past 0.95.
    Run(4.6f);
    EXPECT_TRUE(nitro->isRecharging);
    Run(0.2f);
    EXPECT_FALSE(nitro->isRecharging);
    EXPECT_EQ(nitro->fill(), 1) << "snaps full from 0.95";
    EXPECT_TRUE(button->interactable);
    nitro->Tap();
    EXPECT_EQ(started, 2);
}

TEST_F(GaugesTest, AStopHalfWayKeepsHalfAGaugeAndTheNextBurstSpendsTheCharge) {
    MakeNitro();
    nitro->Tap();
    Run(1.0f);
    // A tap during a burst stops it. One second at half a gauge a second leaves 0.5, and no charge
    // is reported because the gauge did not run empty.
    nitro->Tap();
    EXPECT_FALSE(nitro->nitroActive);
    EXPECT_NEAR(nitro->fill(), 0.5f, 1e-4f);
    EXPECT_TRUE(counts.empty());
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(nitro->isRecharging) << "a part-filled gauge does not refill";
    Run(1);
    EXPECT_NEAR(nitro->fill(), 0.5f, 1e-4f);
    nitro->Tap();
    // The remaining half lasts one second, plus a frame for rounding. Emptying it reports 2
    // charges left, so the two part bursts together cost one charge.
    Run(1.05f);
    EXPECT_FALSE(nitro->nitroActive);
    EXPECT_EQ(counts, std::vector<int>{2});
}

TEST_F(GaugesTest, AfterTheThirdEmptyingThePipsAreOutAndTheButtonWaitsForTheRefill) {
    MakeNitro();
    for (int i = 0; i < 3; ++i) {
        DrainFull();
        // Refills between the bursts (4.8 s gives about 0.96) but not after the third, so the
        // checks below see the gauge just emptied.
        if (i < 2) Run(4.8f);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(PipsShown(), 0);
    EXPECT_FALSE(button->interactable);
    Run(4.8f);
    EXPECT_TRUE(button->interactable) << "the charges do not stop the nitro";
    nitro->Tap();
    EXPECT_TRUE(nitro->nitroActive);
}

TEST_F(GaugesTest, ANitroRewardAddsAChargeAndFiresUnlessRecharging) {
    // Never handed to the button: the reward reaches the gauge through OnRewardAdWatched alone.
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsPluginScript>();
    MakeNitro();
    ads->OnRewardAdWatched.Invoke(RewardType::nitroPlus);
    EXPECT_EQ(nitro->nitroUses, 4);
    EXPECT_TRUE(counts.empty()) << "the pips are not told";
    EXPECT_TRUE(nitro->nitroActive);
    // Lets the burst fired by the reward run dry, which spends one of the 4 charges.
    Run(2.1f);
    ASSERT_TRUE(nitro->isRecharging);
    ads->OnRewardAdWatched.Invoke(RewardType::nitroPlus);
    // The emptied burst left 3 and this reward makes it 4 again, but no new burst starts during
    // the refill.
    EXPECT_EQ(nitro->nitroUses, 4);
    EXPECT_FALSE(nitro->nitroActive);
    ads->OnRewardAdWatched.Invoke(RewardType::freeCash);
    EXPECT_EQ(nitro->nitroUses, 4);
}

TEST_F(GaugesTest, TheGaugeOwnsTheCarsNitroAndAHiddenBurstEnds) {
    MakeNitro();
    // Sets the flag without a tap, so the gauge has no burst running and releases it on its next
    // frame.
    input->pressed = true;  // the nitro key pressed the car's input directly
    Frames(1, kTick);
    EXPECT_FALSE(input->pressed) << "only a burst holds the nitro";
    nitro->Tap();
    Run(0.5f);
    nitro->gameObject()->SetActive(false);  // the finish layout hides the controls
    EXPECT_FALSE(input->pressed);
    EXPECT_FALSE(nitro->nitroActive);
    EXPECT_EQ(finished, 1) << "the camera gets the end of the burst";
    EXPECT_FALSE(pips->gameObject()->activeSelf());
}

TEST_F(GaugesTest, SlowMotionDrainsInASecondAndMustRefillCompletely) {
    auto* go = engine::GameObject::Create("SlowMoButton");
    auto* slow = go->AddComponent<SlowMoButtonUI>();
    int toggles = 0;
    // Fires at both the start and the end of slow motion, so an odd count means it is on and an
    // even one means it is off.
    const auto token = SlowMoButtonUI::OnSlowMoToggled.Add([&] { ++toggles; });
    slow->OnButtonPressed();
    EXPECT_EQ(toggles, 1);
    Run(0.95f);
    EXPECT_TRUE(slow->isDischarging);
    Run(0.1f);
    EXPECT_EQ(toggles, 2) << "an empty gauge ends slow motion";
    EXPECT_FALSE(slow->canUseSlowMo);
    slow->OnButtonPressed();
    // A full refill takes two seconds: 1.8 s is too early, and the further 0.25 s makes 2.05 s.
    Run(1.8f);
    slow->OnButtonPressed();
    EXPECT_EQ(toggles, 2) << "no use until full again";
    Run(0.25f);
    EXPECT_TRUE(slow->canUseSlowMo);
    EXPECT_EQ(slow->fill(), 1);

    // A stop part-way refills from what is left, and presses wait for it too.
    slow->OnButtonPressed();
    Run(0.4f);
    slow->OnButtonPressed();
    EXPECT_EQ(toggles, 4);
    EXPECT_NEAR(slow->fill(), 0.6f, 1e-4f);
    slow->OnButtonPressed();
    EXPECT_EQ(toggles, 4);
    // From 0.6 the missing 0.4 takes 0.8 s at half a gauge a second; the extra frame covers
    // rounding.
    Run(0.85f);
    slow->OnButtonPressed();
    EXPECT_EQ(toggles, 5);
    // The handler refers to the local counter and slow motion is still on here, so it has to go
    // before the function returns.
    SlowMoButtonUI::OnSlowMoToggled.Remove(token);
}

TEST_F(GaugesTest, TheBoostMeterFillsWhileThePedalIsHeldAndShowsItsZone) {
    auto* go = engine::GameObject::Create("BoostMeter");
    auto* meter = go->AddComponent<BoostMeterUI>();
    meter->slider = engine::GameObject::Create("Slider")->AddComponent<engine::Slider>();
    meter->sliderFillImage = engine::GameObject::Create("Fill")->AddComponent<engine::Image>();
    struct Case {
        float value;
        BoostMeterUI::FillBarState state;
    } cases[] = {{0.39f, BoostMeterUI::FillBarState::Grey},
                 {0.40f, BoostMeterUI::FillBarState::Green},
                 {0.70f, BoostMeterUI::FillBarState::Green},
                 {0.71f, BoostMeterUI::FillBarState::Red}};
    for (const Case& c : cases) {
        meter->slider->SetValue(c.value);
        EXPECT_EQ(meter->GetFillBarState(), c.state) << c.value;
    }
    meter->slider->SetValue(0);
    // The meter reads the static flag, so no pedal object is needed.
    StartBoostUI::isHolding = true;
    Run(0.4f);
    EXPECT_EQ(meter->GetFillBarState(), BoostMeterUI::FillBarState::Green);
    EXPECT_TRUE(meter->sliderFillImage->color == BoostMeterUI::kGreen);
    // Filling at one unit a second, the meter goes from 0.4 to about 0.75, in the red.
    Run(0.35f);
    EXPECT_EQ(meter->GetFillBarState(), BoostMeterUI::FillBarState::Red);
    StartBoostUI::isHolding = false;
    Run(0.2f);
    // Released, it falls half as fast as it fills: 0.75 less 0.2 s x 0.5 is 0.65. The 3 s below
    // are more than it needs to reach 0, where it stops.
    EXPECT_NEAR(meter->value(), 0.65f, 1e-4f);
    Run(3);
    EXPECT_EQ(meter->value(), 0);
}

TEST_F(GaugesTest, ThePedalsFirstClickRunsItsActionOnceAndHidingLetsGoOfIt) {
    auto* go = engine::GameObject::Create("StartBoost");
    auto* pedal = go->AddComponent<StartBoostUI>();
    pedal->raceButton = engine::GameObject::Create("Pedal", go->transform())->AddComponent<engine::Button>();
    pedal->glowImage = engine::GameObject::Create("Glow", go->transform())->AddComponent<engine::Image>();
    Frames(1, kTick);
    EXPECT_FALSE(go->activeSelf()) << "hidden until the duel start shows it";
    pedal->Show();
    int runs = 0;
    // The action is used up by the first press, so the second finds nothing to run.
    pedal->OnPedalPress([&] { ++runs; });
    pedal->raceButton->Press();
    pedal->raceButton->Press();
    EXPECT_EQ(runs, 1);

    pedal->PointerDown();
    EXPECT_TRUE(StartBoostUI::isHolding);
    pedal->Hide();  // the race starts under the finger: no pointer-up comes
    EXPECT_FALSE(StartBoostUI::isHolding);
    pedal->Show();
    pedal->PointerDown();
    // Destroyed while held: the static flag would outlive the pedal unless its removal clears it.
    // The frame after lets the destruction take effect.
    engine::Destroy(go);
    Frames(1, kTick);
    EXPECT_FALSE(StartBoostUI::isHolding);
}

}  // namespace
