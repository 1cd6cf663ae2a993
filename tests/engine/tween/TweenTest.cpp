/*
 * Checks eases, curves, tweens and sequences by advancing the engine a known time and comparing
 * what the setters wrote. Eases and curves need no engine and use plain tests; the rest share a
 * fixture whose value field is a common target and whose events list collects callback names.
 * Linear easing is used where progress must be easy to compute: start plus distance times elapsed
 * time over duration. Creating a tween writes nothing. Its start value is read when it begins in a
 * later update, so a change made before then moves the starting point.
 */
#include <string>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Thirty of these frames are half a second and sixty are one second, which the expected values
// below rely on.
constexpr float kFrame = 1.0f / 60.0f;

class TweenTest : public testsupport::EngineTest {
protected:
    float value = 0;
    std::vector<std::string> events;

    // Linear is set explicitly because the default ease is out-quad, which would give 7.5 rather
    // than 5 halfway to 10.
    Tween Value(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The name is captured by copy because the callbacks run long after this function has
    // returned.
    Tween Recorded(Tween t, const std::string& name) {
        return t.OnStart([this, name] { events.push_back(name + ":start"); })
            .OnStepComplete([this, name] { events.push_back(name + ":step"); })
            .OnComplete([this, name] { events.push_back(name + ":complete"); })
            .OnKill([this, name] { events.push_back(name + ":kill"); });
    }
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The loop relies on InOutBounce being the last enumerator; an ease added behind it would not
    // be tested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(e)));
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(Easing::Evaluate(e, 1), 1);
        // Name and FromName must undo each other, so two eases cannot share a name.
        EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
    }
}

TEST(EaseTest, KnownValuesInBetween) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::Unset, 0.5f, 0.75f},  // the default is out-quad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Easing::Name(c.ease)));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back overshoots past the end, elastic swings around it.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::OutElastic, 0.15f), 1.0f);
    // The lookup ignores case, and an unknown name gives an empty result instead of a default
    // ease.
    EXPECT_EQ(Easing::FromName("outquad"), Ease::OutQuad);
    EXPECT_EQ(Easing::FromName("Wobbly"), std::nullopt);
}

TEST(AnimationCurveTest, EvaluatesKeysAndDefinesTheEmptyCurve) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 1.0f);  // unset: neutral factor
    // With a single key there is nothing to interpolate, so its value holds at all times.
    AnimationCurve one({{0.5f, 2.0f, 0, 0}});
    EXPECT_FLOAT_EQ(one.Evaluate(-3), 2.0f);
    EXPECT_FLOAT_EQ(one.Evaluate(9), 2.0f);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);  // holds the ends outside the keys
    EXPECT_FLOAT_EQ(line.Evaluate(5), 4);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // A cubic that is flat at both ends gives 3 * 0.01 - 2 * 0.001 = 0.028 here, well below the
    // straight line's 0.1.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);  // flat start

    // Keys are added out of order. Four additions leave three keys, sorted by time.
    AnimationCurve pulse;
    pulse.AddKey(1, 1);
    pulse.AddKey(0, 1);
    pulse.AddKey(0.5f, 1.5f);
    pulse.AddKey(0.5f, 2.0f);  // replaces the key at the same time
    ASSERT_EQ(pulse.length(), 3);
    EXPECT_FLOAT_EQ(pulse.keys()[0].time, 0);
    EXPECT_FLOAT_EQ(pulse.Evaluate(0.5f), 2.0f);
}

TEST_F(TweenTest, RunsOverItsDurationWithCallbacksInOrder) {
    Tween t = Recorded(Value(10, 1), "t");
    EXPECT_FLOAT_EQ(value, 0);  // nothing before the first update
    EXPECT_TRUE(events.empty());
    Frames(30, kFrame);
    EXPECT_NEAR(value, 5, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"t:start"}));
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());  // killed after completing
    EXPECT_TRUE(t.IsComplete());
    // A step is reported even for a single loop, and it comes before completion. The kill comes
    // last because a finished tween is removed by default.
    EXPECT_EQ(events, (std::vector<std::string>{"t:start", "t:step", "t:complete", "t:kill"}));
    Frames(5, kFrame);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(TweenTest, DelayRunsFirstAndTheStartValueIsTakenWhenItStarts) {
    Tween t = Recorded(Value(10, 1).SetDelay(0.5f), "t");
    Frames(27, kFrame);  // 0.45 s
    EXPECT_TRUE(events.empty());
    value = 4;  // changed during the delay: the tween starts from here
    // Three frames finish the delay and thirty run half the tween: 4 + (10 - 4) * 0.5 = 7. A start
    // value read at creation would have given 5.
    Frames(3 + 30, kFrame);
    EXPECT_NEAR(value, 7, 1e-3f);
    EXPECT_EQ(events.front(), "t:start");
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroLengthTweenAppliesItsEndAtTheNextUpdate) {
    bool done = false;
    // With no duration there is no fraction to compute, so the end value is applied and completion
    // reported in the same update.
    Value(3, 0).OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(value, 0);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, IntTweensRoundHalfToEven) {
    // Rounding halves away from zero would give 3 and -3 for the last two cases. The first case
    // alone could not tell the two rules apart.
    struct Case {
        int end;
        int atHalf;
    } cases[] = {{7, 4}, {5, 2}, {-5, -2}};  // 3.5, 2.5 and -2.5 go to the even neighbour
    for (const Case& c : cases) {
        int n = 0;
        Tween t = Tweens::To([&] { return n; }, [&](int v) { n = v; }, c.end, 1.0f).SetEase(Ease::Linear);
        // Goto writes the value immediately, so no frame is needed.
        t.Goto(0.5f);
        EXPECT_EQ(n, c.atHalf) << c.end;
    }
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;
        float expected;
        int steps;  // loops completed by then
    } cases[] = {
        {"restart mid second loop", 2, LoopType::Restart, 1.5f, 5, 1},
        {"restart end", 2, LoopType::Restart, 3.0f, 10, 2},
        {"yoyo going back", 2, LoopType::Yoyo, 1.25f, 7.5f, 1},
        {"yoyo ends at the start", 2, LoopType::Yoyo, 3.0f, 0, 2},
        {"incremental second loop", 2, LoopType::Incremental, 1.5f, 15, 1},
        {"incremental end", 2, LoopType::Incremental, 3.0f, 20, 2},
        {"endless yoyo", -1, LoopType::Yoyo, 10.25f, 2.5f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share value, so each one starts with a restarted engine and value back at 0.
        Restart();
        value = 0;
        int steps = 0;
        Tween t = Value(10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        engine->RunFor(c.at, 0.05f);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(steps, c.steps);
        // Two loops of 1 s are over by 2 s, while a negative loop count keeps the tween active.
        EXPECT_EQ(t.IsActive(), c.loops < 0 || c.at < 2.0f);
    }
}

TEST_F(TweenTest, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        // Each action hits the tween halfway, at 5. A plain kill leaves it there without step or
        // completion events, while the other two jump to 10 and report both before the kill.
        std::function<void(Tween&)> act;
        float expected;
        std::vector<std::string> events;
    } cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 5, {"t:start", "t:kill"}},
        {"kill completing",
         [](Tween& t) { t.Kill(true); },
         10,
         {"t:start", "t:step", "t:complete", "t:kill"}},
        {"complete", [](Tween& t) { t.Complete(); }, 10, {"t:start", "t:step", "t:complete", "t:kill"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        value = 0;
        events.clear();
        Tween t = Recorded(Value(10, 1), "t");
        Frames(30, kFrame);
        c.act(t);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(events, c.events);
        Frames(30, kFrame);  // nothing moves any more
        EXPECT_NEAR(value, c.expected, 1e-3f);
        t.Restart();  // no effect on a killed tween
        Frames(1, kFrame);
        EXPECT_NEAR(value, c.expected, 1e-3f);
    }
}

TEST_F(TweenTest, AKeptTweenPlaysBackwardsPausesAndRestarts) {
    // Without automatic killing, the finished tween stays active but stops playing, so it can be
    // driven again.
    Tween t = Value(10, 1).SetAutoKill(false);
    int rewinds = 0;
    t.OnRewind([&] { ++rewinds; });
    Frames(60, kFrame);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());

    t.PlayBackwards();
    Frames(15, kFrame);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    t.Pause();
    Frames(10, kFrame);
    EXPECT_NEAR(value, 7.5f, 1e-3f);
    // Play keeps the direction set earlier, so the tween goes on backwards from 7.5. It needs 45
    // frames to reach the start; the spare ones show that the rewind is reported just once.
    t.Play();
    Frames(60, kFrame);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FALSE(t.IsPlaying());  // reaching the start pauses it
    EXPECT_EQ(rewinds, 1);

    t.PlayForward();
    Frames(30, kFrame);
    EXPECT_NEAR(value, 5, 1e-3f);
    // Restart writes the start value immediately, unlike a new tween, which waits for an update.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0);  // back at the start at once
    Frames(15, kFrame);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
}

TEST_F(TweenTest, GameTimeStopsAtTimeScaleZeroWhileRealTimeGoesOn) {
    float game = 0, real = 0, delayed = 0;
    Tweens::To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Tweens::To([&] { return delayed; }, [&](float v) { delayed = v; }, 1.0f, 0.5f)
        .SetDelay(0.5f)
        .SetUpdate(TweenClock::Real);
    // The game tween gets 15 frames before the stop and 45 after it, together one second. The
    // real-time tweens run through all of the first 75 frames, 1.25 s, enough for the delayed
    // one's 0.5 s wait and 0.5 s run.
    Frames(15, kFrame);
    Time::SetTimeScale(0);
    Frames(60, kFrame);
    EXPECT_NEAR(game, 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_FLOAT_EQ(delayed, 1.0f);  // its delay counts on real time too
    Time::SetTimeScale(1);
    Frames(45, kFrame);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TweenTest, OverlappingTweensAllRunAndTheNewestWins) {
    Tween first = Value(10, 1);
    Tween second = Value(-10, 2);
    // In the first update the older tween writes first, so the newer one starts from what it wrote.
    float start = 10 * kFrame;
    Frames(30, kFrame);
    // The start is 10 / 60, about 0.167. After a quarter of the 2 s tween the value is 0.167 -
    // 10.167 * 0.25, about -2.375. The older tween writes in these frames too, but the newer one
    // writes after it.
    EXPECT_NEAR(value, start + (-10 - start) * 0.25f, 1e-3f);
    EXPECT_TRUE(first.IsActive());
    Frames(30, kFrame);
    EXPECT_FALSE(first.IsActive());
    EXPECT_NEAR(value, start + (-10 - start) * 0.5f, 1e-3f);
}

TEST_F(TweenTest, TweensOfDestroyedObjectsDieSilently) {
    GameObject* go = GameObject::Create("Mover");
    GameObject* owner = GameObject::Create("Owner");
    bool called = false;
    Tween move =
        TweenLocalMove(go->transform(), {10, 0, 0}, 1).OnComplete([&] { called = true; }).OnKill([&] {
            called = true;
        });
    // This tween writes a plain float, so LinkTo is what ties its life to the owner object.
    Tween owned = Value(10, 1).LinkTo(owner).OnComplete([&] { called = true; });
    Frames(10, kFrame);
    Destroy(go);
    DestroyImmediate(owner);
    Frames(60, kFrame);
    // Both tweens are gone without completion or kill callbacks, since these could touch objects
    // that no longer exist. The value stays where the tenth frame left it.
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(owned.IsActive());
    EXPECT_FALSE(called);
    EXPECT_LT(value, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillTweensOfTargetOnlyTouchesThatTarget) {
    // The addresses of these ints serve as target identities; their values are not used.
    int a = 0, b = 0;
    float x = 0, y = 0;
    Value(10, 1).SetTarget(&a);
    Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f).SetTarget(&a);
    Tween other = Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f).SetTarget(&b);
    Frames(6, kFrame);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    EXPECT_EQ(Tweens::TweensOf(&a).size(), 2u);
    // Killing with completion writes the end values of both tweens. The later kill for b does not
    // complete, so y stays short of 10.
    EXPECT_EQ(Tweens::KillTweensOf(&a, /*complete*/ true), 2);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(Tweens::KillTweensOf(&b), 1);
    EXPECT_LT(y, 10);
}

TEST_F(TweenTest, SettingsAfterTheStartAndNestedControlAreRefused) {
    LogCapture cap;
    Tween t = Value(10, 1);
    Frames(1, kFrame);
    t.SetDelay(3).SetEase(Ease::InQuad);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "SetDelay ignored"));
    // The late setting is dropped rather than applied partway, so the delay is still 0.
    EXPECT_FLOAT_EQ(t.Delay(), 0);

    Tween child = Value(5, 1);
    Sequence s = Tweens::NewSequence().Append(child);
    child.Kill();
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "controlled by its sequence"));
    // Once a child belongs to a sequence, its own handle can no longer kill it.
    EXPECT_TRUE(child.IsActive());
    Sequence other = Tweens::NewSequence().Append(child);  // already in a sequence
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "cannot be added"));
    // The refused child adds no time, so the second sequence stays empty.
    EXPECT_FLOAT_EQ(other.Duration(), 0);

    Tween empty;  // a handle to nothing is safe to use
    empty.Kill();
    empty.SetEase(Ease::Linear).Restart();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertIntervalAndCallbacks) {
    float a = 0, b = 0, c = 0, d = 0;
    // v is captured by reference in the getter and setter, so the variables must outlive the
    // sequence's updates.
    auto make = [&](float& v, float end, float duration, const std::string& name) {
        return Recorded(
            Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear),
            name);
    };
    // The layout is a from 0 to 1, b from 1 to 2, c from 1 to 1.5 and a pause up to 2.5, where the
    // callback sits. d runs from 0.25 to 0.75 without moving the end. The prepended callback takes
    // no time.
    Sequence s = Tweens::NewSequence();
    s.Append(make(a, 1, 1, "a"))
        .Append(make(b, 1, 1, "b"))
        .Join(make(c, 1, 0.5f, "c"))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback"); })
        .Insert(0.25f, make(d, 1, 0.5f, "d"))
        .PrependCallback([&] { events.push_back("first"); })
        .OnComplete([&] { events.push_back("seq:complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    engine->RunFor(0.5f, 0.05f);
    EXPECT_NEAR(a, 0.5f, 1e-3f);
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(b, 0);  // not reached yet: untouched
    engine->RunFor(1.0f, 0.05f);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_NEAR(c, 1, 1e-3f);  // joined with b, half as long
    // This brings the total to 2.6 s, just past the sequence's end at 2.5 s.
    engine->RunFor(1.1f, 0.05f);
    EXPECT_FALSE(s.IsActive());
    // d ends inside a, so its events come before a's end. b and c start together and are reported
    // in the order they were added. The children report no kill although Recorded listens for one.
    std::vector<std::string> expected = {
        "first",   "a:start", "d:start",    "d:step", "d:complete", "a:step",   "a:complete",  "b:start",
        "c:start", "c:step",  "c:complete", "b:step", "b:complete", "callback", "seq:complete"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, SequenceLoopsRewindTheirChildren) {
    Transform* glow = GameObject::Create("Glow")->transform();
    float alpha = 1;
    int loopsDone = 0;
    Sequence pulse = Tweens::NewSequence();
    pulse.Append(TweenScale(glow, 1.5f, 1).SetEase(Ease::Linear))
        .Join(
            Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1)
        .OnStepComplete([&] { ++loopsDone; });
    engine->RunFor(2.5f, 0.05f);
    // Two loops are done and the third is halfway. Both children went back to their start each
    // time, giving a scale of 1 + 0.5 * 0.5 = 1.25 and an alpha of 0.5.
    EXPECT_EQ(loopsDone, 2);
    EXPECT_NEAR(glow->localScale().x, 1.25f, 1e-3f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    pulse.Kill();
    engine->RunFor(0.5f, 0.05f);
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);  // killed children stay where they are

    // A yoyo sequence runs its children backwards on the way back.
    float v = 0;
    Tweens::NewSequence()
        .Append(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // Half a second into the way back, v is halfway between 4 and 0. The next second runs past the
    // end at 2 s, where v is back at its start.
    engine->RunFor(1.5f, 0.05f);
    EXPECT_NEAR(v, 2, 1e-3f);
    engine->RunFor(1.0f, 0.05f);
    EXPECT_NEAR(v, 0, 1e-3f);
}

TEST_F(TweenTest, SequenceChildInDelayIsUntouchedAndDelayedCallsFire) {
    float a = 5;
    Tweens::NewSequence().Append(
        Tweens::To([&] { return a; }, [&](float x) { a = x; }, 0.0f, 1.0f).SetDelay(1).SetEase(Ease::Linear));
    engine->RunFor(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(a, 5);
    // Changed while the child still waits, so half a second of tweening after the delay gives 8 -
    // 8 * 0.5 = 4.
    a = 8;
    engine->RunFor(1.0f, 0.05f);
    EXPECT_NEAR(a, 4, 1e-3f);  // started from 8 at 1 s

    int fired = 0;
    Tweens::DelayedCall(
        0.5f, [&] { ++fired; }, /*realTime*/ true);
    // Game time is stopped so that the call can fire on real time alone: not yet after 0.45 s, but
    // by 0.55 s.
    Time::SetTimeScale(0);
    engine->RunFor(0.45f, 0.05f);
    EXPECT_EQ(fired, 0);
    engine->RunFor(0.1f, 0.05f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
    Transform* t = GameObject::Create("Shaken")->transform();
    t->SetLocalPosition({5, 5, 0});
    Tween punch = TweenPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 1);
    float maxScale = 1, minScale = 1;
    // Forty frames are about 0.67 s, long enough for the 0.5 s effect to finish inside the loop.
    for (int i = 0; i < 40; ++i) {
        Frames(1, kFrame);
        maxScale = std::max(maxScale, t->localScale().x);
        minScale = std::min(minScale, t->localScale().x);
    }
    EXPECT_GT(maxScale, 1.15f);
    EXPECT_LE(maxScale, 1.2f + 1e-4f);
    EXPECT_LT(minScale, 0.95f);  // elasticity 1 swings past the start
    // An exact comparison: small rounding leftovers from the swings must not remain in the scale.
    EXPECT_EQ(t->localScale(), Vector3::one());

    Tween shake = TweenShakePosition(t, 0.5f, {30, 30, 0}, 10, 90);
    float maxOffset = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1, kFrame);
        Vector3 off = t->localPosition() - Vector3(5, 5, 0);
        EXPECT_FLOAT_EQ(off.z, 0);
        maxOffset = std::max(maxOffset, off.magnitude());
    }
    EXPECT_GT(maxOffset, 1);
    // The offset's length is limited to 30. If x and y were limited separately, it could reach
    // about 42.
    EXPECT_LE(maxOffset, 30 * 1.0001f);
    EXPECT_EQ(t->localPosition(), Vector3(5, 5, 0));
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(TweenTest, PathPassesThroughItsWaypoints) {
    Transform* t = GameObject::Create("Icon")->transform();
    std::vector<Vector3> seen;
    // The list starts with the middle point, as the path begins at the object's current position.
    // The second point is where it must end.
    Tween path = TweenLocalPath(t, {{100, 100, 0}, {200, 0, 0}}, 1, PathType::CatmullRom, 10)
                     .SetEase(Ease::Linear)
                     .OnUpdate([&] { seen.push_back(t->localPosition()); });
    Frames(60, kFrame);
    EXPECT_EQ(t->localPosition(), Vector3(200, 0, 0));
    float closest = 1e9f;
    for (const Vector3& p : seen)
        closest = std::min(closest, Vector3::Distance(p, {100, 100, 0}));
    EXPECT_LT(closest, 3);  // the curve goes through the middle point
    // Constant speed along the path: equal steps each frame.
    float first = Vector3::Distance(seen[1], seen[2]), mid = Vector3::Distance(seen[30], seen[31]);
    EXPECT_NEAR(first, mid, mid * 0.15f);
}

TEST_F(TweenTest, RotationModes) {
    Transform* t = GameObject::Create("Spinner")->transform();
    t->SetLocalEulerAngles({0, 0, 350});
    TweenLocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(30, kFrame);
    // From 350 to 10 the short way is 20 degrees, so halfway is 360, the same as 0. The long way
    // would pass 180 instead. DeltaAngle also accepts a reading just below 360.
    EXPECT_NEAR(Mathf::DeltaAngle(t->localEulerAngles().z, 0), 0, 0.05f);  // the short way, through 0

    Transform* u = GameObject::Create("Wheel")->transform();
    float turned = 0, last = 0;
    // The end is two full turns, which the default short way would reduce to no movement.
    TweenLocalRotate(u, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).OnUpdate([&] {
        float z = u->localEulerAngles().z;
        // Angles read back wrap at 360, so the forward change of each frame is added up. Going
        // from 348 to 0 gives -348, which Repeat turns into the true step of 12 degrees.
        turned += Mathf::Repeat(z - last, 360);
        last = z;
    });
    Frames(60, kFrame);
    EXPECT_NEAR(turned, 720, 0.5f);
}

TEST_F(TweenTest, TweensMadeInACallbackStartNextFrame) {
    float inner = 0;
    // Both tweens have zero length, so the inner one would finish at once if the running update
    // picked it up. Waiting a frame keeps such chains from running on within one update.
    Value(1, 0).OnComplete(
        [&] { Tweens::To([&] { return inner; }, [&](float v) { inner = v; }, 1.0f, 0.0f); });
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(inner, 0);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(inner, 1);
}

TEST_F(TweenTest, CurveEaseAndRelativeEnd) {
    value = 2;
    // A relative end is added to the start value: 2 + 10 = 12, with 2 + 5 = 7 halfway. The
    // straight curve from 0 to 1 acts as linear easing.
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 10.0f, 1.0f)
        .SetRelative()
        .SetEase(AnimationCurve::Linear(0, 0, 1, 1));
    Frames(30, kFrame);
    EXPECT_NEAR(value, 7, 1e-3f);
    Frames(30, kFrame);
    EXPECT_FLOAT_EQ(value, 12);
}

}  // namespace
