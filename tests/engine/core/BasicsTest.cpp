// Events, pass copies, maths, formatting and random numbers.
#include <gtest/gtest.h>

#include "engine/core/PassCopy.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Listener : Behaviour {
    std::vector<int> got;
    void On(int v) { got.push_back(v); }
};

class BasicsTest : public testsupport::EngineTest {};

TEST_F(BasicsTest, EventsBehaveLikeDelegates) {
    Event<int> ev;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    ev.Add(a, &Listener::On);
    ev.Add(a, &Listener::On);  // duplicates are kept
    ev.Invoke(1);
    EXPECT_EQ(a->got.size(), 2u);
    // Two entries stood for the same handler; one is left, so the next raise adds one value to the
    // two.
    ev.Remove(a, &Listener::On);  // removes one occurrence
    ev.Invoke(2);
    EXPECT_EQ(a->got.size(), 3u);

    // A handler that unsubscribes during a raise does not disturb that raise.
    std::vector<std::string> order;
    Event<> e2;
    // Declared ahead and captured by reference, because the token exists only once the second
    // handler has been added.
    EventToken second = 0;
    e2.Add([&] {
        order.push_back("first");
        e2.Remove(second);
    });
    second = e2.Add([&] { order.push_back("second"); });
    // The first raise still calls both handlers; the second finds only the first.
    e2.Invoke();
    e2.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));

    // Handlers of destroyed targets are skipped.
    ev.Add(a, &Listener::On);
    DestroyImmediate(a->gameObject());
    ev.Invoke(3);  // must not touch the freed listener
    SUCCEED();
}

TEST(PassCopyTest, APassSeesTheListAsItStoodEvenWhenItRunsAgainInside) {
    // The room is a reusable buffer for the copies, shared here by an outer and an inner pass.
    std::vector<int> list{1, 2, 3}, room;
    std::vector<int> outer, inner;
    // At v = 2 the list has grown to 1, 2, 3, 10, 20, and the inner pass sees all five. It must
    // not write over the outer pass's copy, which goes on to 3 regardless.
    for (int v : PassCopy(room, list)) {
        outer.push_back(v);
        list.push_back(v * 10);  // changes made in the pass wait for the next one
        if (v == 2)
            for (int w : PassCopy(room, list))
                inner.push_back(w);
    }
    EXPECT_EQ(outer, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 3, 10, 20}));
    EXPECT_TRUE(room.empty());
    EXPECT_GE(room.capacity(), 3u) << "the room is kept for the next pass";
    std::vector<int> again;
    for (int v : PassCopy(room, list))
        again.push_back(v);
    EXPECT_EQ(again, list);
}

TEST_F(BasicsTest, RoundingIsHalfToEvenAndInverseLerpOfEqualEndsIsZero) {
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2; other values go to the
    // nearest.
    struct Case {
        float in;
        int out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : cases)
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    // Equal ends would divide by zero.
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    EXPECT_EQ(Mathf::SaturatingAdd(INT32_MAX, 5), INT32_MAX);
    EXPECT_EQ(Mathf::SaturatingAdd(INT32_MIN, -5), INT32_MIN);
    // 70000 squared is 4,900,000,000, above the int limit of 2,147,483,647, so it stops there
    // instead of wrapping.
    EXPECT_EQ(Mathf::SaturatingMul(70000, 70000), INT32_MAX);
}

TEST_F(BasicsTest, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{350, 5, 0}, Vector3{0, 0, 90}}) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations, not angles: different triples can describe the same rotation, so the
        // angles need not come back as given.
        EXPECT_TRUE(Quaternion::Euler(q.eulerAngles()) == q) << e.x << "," << e.y << "," << e.z;
    }
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    // A quarter turn about y takes forward, +z, to +x.
    Vector3 f = yaw * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
}

TEST_F(BasicsTest, FormatFillsNumberedPlaceholders) {
    EXPECT_EQ(Format("{0} {1} {2} ID's List Is Empty", "Hi", 3, 1.5f), "Hi 3 1.5 ID's List Is Empty");
    // A number without an argument stays in the text as written.
    EXPECT_EQ(Format("{1}-{0}-{5}", "a", "b"), "b-a-{5}");
    EXPECT_EQ(Format("{0}", true), "True");
}

// The same seed must repeat the same values. For ints the upper end is excluded, and an empty
// range gives its lower end; for floats both ends are allowed.
TEST_F(BasicsTest, RandomIsSeededAndInRange) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(0, 4));
    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(0, 4), first[static_cast<size_t>(i)]);
    for (int v : first)
        EXPECT_TRUE(v >= 0 && v < 4);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
    }
}

TEST_F(BasicsTest, OpenUrlOnlyOpensWebAddresses) {
    std::vector<std::string> opened;
    // Records the address instead of opening it, so a refused one shows by its absence from the
    // list.
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    LogCapture cap;
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("https://x.org/a b; rm -rf /"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy"}));
    // The opener holds a reference to the local list and must not outlive it.
    Application::SetUrlOpener({});
}

TEST_F(BasicsTest, FixedStepsFollowGameTime) {
    struct Counter : Behaviour {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Gets the new component through its first frame before counting begins.
    Frames(1);
    c->n = 0;
    Seconds(10.0f);
    int at02 = c->n;
    // 10 s in steps of 0.02 s make 500; one step may fall on either side of the edge.
    EXPECT_NEAR(at02, 500, 1);
    Time::SetFixedDeltaTime(0.004f);
    c->n = 0;
    Seconds(10.0f);
    // Steps of 0.004 s are five times as many, about 2500. One old step of 0.02 s holds five new
    // ones, hence the tolerance.
    EXPECT_NEAR(c->n, 5 * at02, 5);  // the leftover of the previous frames adds at most one old step
    Time::SetTimeScale(0);
    c->n = 0;
    Seconds(1.0f);
    EXPECT_EQ(c->n, 0);
}

}  // namespace
