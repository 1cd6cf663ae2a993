// Delayed calls cancelled from inside a call, and bound tasks whose owner dies while they wait.
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    int ticks = 0, others = 0;
    bool invokingInsideFirstTick = false;
    Ticker() {
        RegisterMethod("Tick", [this] {
            if (++ticks == 1) invokingInsideFirstTick = IsInvoking("Tick");
            if (ticks == 3) CancelInvoke("Tick");
        });
        RegisterMethod("Other", [this] { ++others; });
        RegisterMethod("CancelOther", [this] { CancelInvoke("Other"); });
    }
    bool ready = false;
};

class CancelAndOwnerDeathTest : public testsupport::EngineTest {
protected:
    Ticker* ticker = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        ticker = GameObject::Create("ticker")->AddComponent<Ticker>();
    }
};

TEST_F(CancelAndOwnerDeathTest, CancelInvokeFromInsideADelayedCallTakesEffectAtOnce) {
    ticker->InvokeRepeating("Tick", 0.1f, 0.1f);
    Seconds(1);
    EXPECT_EQ(ticker->ticks, 3);
    EXPECT_TRUE(ticker->invokingInsideFirstTick);
    EXPECT_FALSE(ticker->IsInvoking("Tick"));

    // A call cancelled by an earlier one that fell due in the same frame does not fire.
    ticker->Invoke("CancelOther", 0.5f);
    ticker->Invoke("Other", 0.5f);
    Seconds(1);
    EXPECT_EQ(ticker->others, 0);
    EXPECT_FALSE(ticker->IsInvoking());
}

Task<> WaitUntilReady(Ticker* owner, int* polls) {
    co_await BindTo(owner);
    co_await WaitUntilTrue([owner, polls] {
        ++*polls;
        return owner->ready;  // reads freed memory if polled after the owner is gone
    });
}

TEST_F(CancelAndOwnerDeathTest, BoundTaskStopsPollingOnceItsOwnerIsDestroyed) {
    int polls = 0;
    auto t = WaitUntilReady(ticker, &polls);
    Frames(2);
    EXPECT_GT(polls, 0);
    DestroyImmediate(ticker->gameObject());
    int before = polls;
    Frames(3);
    EXPECT_EQ(polls, before);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCanceled());
}

}  // namespace
