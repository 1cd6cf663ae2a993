// Routines, tasks and delayed calls on the two clocks.
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The counters are public so that tests can read how far each routine or delayed call has come.
class Owner : public Behaviour {
public:
    int gameTicks = 0, realTicks = 0, calls = 0, after = 0;
    Owner() {
        // Invoke finds its target by this name.
        RegisterMethod("Ping", [this] { ++calls; });
    }
    // Has no end of its own; it runs until its owner's routines are stopped.
    Routine GameClock() {
        for (;;) {
            co_await WaitForSeconds{1};
            ++gameTicks;
        }
    }
    Routine RealClock() {
        for (;;) {
            co_await WaitForSecondsRealtime{1};
            ++realTicks;
        }
    }
    Routine Child() {
        co_await NextFrame{};
        co_await NextFrame{};
    }
    Routine Parent() {
        co_await Child();
        ++after;
    }
};

class AsyncTest : public testsupport::EngineTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = GameObject::Create("owner")->AddComponent<Owner>();
    }
};

TEST_F(AsyncTest, GameTimeWaitsStopAtTimeScaleZeroRealOnesGoOn) {
    owner->StartCoroutine(owner->GameClock());
    owner->StartCoroutine(owner->RealClock());
    // The extra 0.05 s keeps the second tick clear of rounding in the summed frame times.
    Seconds(2.05f);
    EXPECT_EQ(owner->gameTicks, 2);
    EXPECT_EQ(owner->realTicks, 2);
    Time::SetTimeScale(0);
    Seconds(3.0f);
    EXPECT_EQ(owner->gameTicks, 2);
    // Two ticks from before plus three during the stop of game time.
    EXPECT_EQ(owner->realTicks, 5);
}

TEST_F(AsyncTest, DeactivationStopsRoutinesDisablingTheComponentDoesNot) {
    owner->StartCoroutine(owner->RealClock());
    owner->SetEnabled(false);
    Seconds(1.05f);
    EXPECT_EQ(owner->realTicks, 1);
    owner->gameObject()->SetActive(false);
    Seconds(2.0f);
    EXPECT_EQ(owner->realTicks, 1);
    // Deactivation drops the routine instead of holding it back for a later activation.
    EXPECT_EQ(owner->runningRoutineCount(), 0);
    LogCapture cap;
    owner->StartCoroutine(owner->RealClock());  // refused while inactive
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "inactive"));
}

TEST_F(AsyncTest, AwaitedChildRoutineResumesItsParent) {
    owner->StartCoroutine(owner->Parent());
    Frames(1);
    EXPECT_EQ(owner->after, 0);
    // Child waits for two frames. One frame is too few for the parent to go on; by the third it
    // must have.
    Frames(2);
    EXPECT_EQ(owner->after, 1);
}

TEST_F(AsyncTest, DuplicateDelayedCallsAllFireAndStopAtTimeScaleZero) {
    owner->Invoke("Ping", 0.5f);
    owner->Invoke("Ping", 0.5f);
    EXPECT_TRUE(owner->IsInvoking("Ping"));
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(owner->calls, 0);
    Time::SetTimeScale(1);
    Seconds(0.6f);
    EXPECT_EQ(owner->calls, 2);
    owner->InvokeRepeating("Ping", 0, 0.25f);
    Seconds(1.01f);
    // Two calls are counted already. Calls at about 0, 0.25, 0.5, 0.75 and 1 s would make seven;
    // six leaves room for one that slips past the end.
    EXPECT_GE(owner->calls, 6);
    owner->CancelInvoke("Ping");
    int n = owner->calls;
    Seconds(1);
    EXPECT_EQ(owner->calls, n);
}

TEST_F(AsyncTest, AShortCallMadeBehindALongOneFiresOnTime) {
    owner->InvokeRepeating("Ping", 10, 10);
    Frames(2);  // the list has been walked: nothing is due for 10 s
    owner->Invoke("Ping", 0.1f);
    Seconds(0.2f);
    EXPECT_EQ(owner->calls, 1);
    // About 10.2 s in all: past the repeating call's first time at 10 s, well short of its second
    // at 20 s.
    Seconds(10);
    EXPECT_EQ(owner->calls, 2);
}

Task<int> AddLater(Ref<Owner> o, int* progress) {
    // Binding has to come before the first delay, or a death during that delay would not cancel
    // the task. The progress pointer belongs to the caller and must outlive the task.
    co_await BindTo(o);
    co_await Delay(100);
    *progress = 1;
    o->calls += 10;  // would touch freed memory if the task resumed after its owner died
    co_await Delay(100, DelayClock::Game);
    *progress = 2;
    co_return 5;
}

TEST_F(AsyncTest, TaskRunsOnItsClocksAndReturnsItsValue) {
    int progress = 0;
    auto t = AddLater(owner, &progress);
    EXPECT_FALSE(t.IsCompleted());
    Seconds(0.15f);
    EXPECT_EQ(progress, 1);
    Time::SetTimeScale(0);
    Seconds(1);
    EXPECT_EQ(progress, 1);  // game-time delay frozen
    Time::SetTimeScale(1);
    // The second delay began about 0.05 s before time stopped, so 0.15 s more takes it past its
    // 100 ms.
    Seconds(0.15f);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result().value_or(0), 5);
}

TEST_F(AsyncTest, BoundTaskNeverResumesAfterItsOwnerIsDestroyed) {
    int progress = 0;
    auto t = AddLater(owner, &progress);
    Destroy(owner->gameObject());
    Seconds(0.5f);
    // Half a second is well beyond the first delay, so a 0 here means the task was dropped, not
    // merely late.
    EXPECT_EQ(progress, 0);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_TRUE(t.IsCanceled());
}

// The exception is caught inside, so a cancelled wait ends as an ordinary completed task, neither
// faulted nor left hanging.
Task<> WaitOrCancel(CancellationToken token, bool* caught) {
    try {
        for (;;) {
            token.ThrowIfCancellationRequested();
            co_await Yield();
        }
    } catch (const OperationCanceledException&) {
        *caught = true;
    }
}

TEST_F(AsyncTest, CancelledTokenStaysSafeAfterItsSourceIsDisposed) {
    bool caught = false;
    Task<> t;
    {
        // The source leaves this scope before the task runs again, so the token must still be able
        // to report the cancellation by itself.
        CancellationSource src;
        t = WaitOrCancel(src.Token(), &caught);
        Frames(2);
        src.Cancel();
        src.Dispose();
    }
    Frames(2);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(t.IsCompleted());
    EXPECT_FALSE(t.IsFaulted());
}

Task<> Fails() {
    // Waiting first makes the failure happen in a later frame, after the caller has received the
    // task.
    co_await Yield();
    throw std::runtime_error("boom");
}

TEST_F(AsyncTest, ForgottenTaskFailureIsLoggedAwaitedOneReachesTheCaller) {
    LogCapture cap;
    Fails().Forget();
    Frames(2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "boom"));
    bool seen = false;
    // A coroutine lambda keeps its captures in the lambda object, not in the coroutine frame, so
    // outer has to stay alive until its task is done.
    auto outer = [&]() -> Task<> {
        try {
            co_await Fails();
        } catch (const std::runtime_error&) {
            seen = true;
        }
    };
    auto t = outer();
    Frames(2);
    EXPECT_TRUE(seen);
}

}  // namespace
