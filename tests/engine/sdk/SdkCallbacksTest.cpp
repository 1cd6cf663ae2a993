/*
 * Checks the queue that carries SDK callbacks over to the engine's frames. Post stores a callback,
 * and a later frame runs those that are due in the order they were posted. The tests capture local
 * variables by reference, so the frames that run the callbacks must pass before the test returns.
 */
#include "engine/sdk/SdkCallbacks.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

namespace {

class SdkCallbacksTest : public testsupport::EngineTest {};

TEST_F(SdkCallbacksTest, RunsAtTheStartOfTheNextFrameInPostOrder) {
    std::vector<std::string> order;
    engine::SdkCallbacks::Post([&] { order.push_back("a"); });
    engine::SdkCallbacks::Post([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty()) << "nothing runs inside Post";
    EXPECT_EQ(engine::SdkCallbacks::pending(), 2u);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine::SdkCallbacks::pending(), 0u);
}

TEST_F(SdkCallbacksTest, DelayedCallbacksWaitForRealTimeAlsoWhenGameTimeStops) {
    engine::Time::SetTimeScale(0);
    bool ran = false;
    engine::SdkCallbacks::Post([&] { ran = true; }, 0.5);
    // Two frames make 0.4 s, short of the 0.5 s delay; the third reaches 0.6 s.
    Frames(2, 0.2f);
    EXPECT_FALSE(ran);
    Frames(1, 0.2f);
    EXPECT_TRUE(ran);
}

TEST_F(SdkCallbacksTest, CallbackPostedWhileDrainingWaitsForTheNextFrame) {
    int inner = 0;
    engine::SdkCallbacks::Post([&] { engine::SdkCallbacks::Post([&] { ++inner; }); });
    Frames(1);
    // If the same frame ran it, a callback that posts itself again could keep that frame from
    // ending.
    EXPECT_EQ(inner, 0);
    Frames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(SdkCallbacksTest, AFailingCallbackIsLoggedAndTheOthersStillRun) {
    engine::LogCapture cap;
    bool second = false;
    // The throwing callback goes first, so the second one proves that the queue continues after an
    // exception.
    engine::SdkCallbacks::Post([] { throw std::runtime_error("boom"); });
    engine::SdkCallbacks::Post([&] { second = true; });
    Frames(1);
    EXPECT_TRUE(second);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "boom"));
}

}  // namespace
