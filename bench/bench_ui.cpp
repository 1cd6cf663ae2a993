// The UI per frame: 500 running tweens on widgets, and pointer hit-testing over a tree of 300 widgets.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

constexpr int kPanels = 30;
constexpr int kPerPanel = 9;  // 30 panels + 270 children = 300 widgets
constexpr int kTweens = 500;

// `widgets` holds ten entries per panel, the background first and then its nine children. The
// engine owns the widgets, and the button listeners capture `this`, so a scene must stay where it
// was constructed.
struct UIScene {
    std::unique_ptr<Engine> engine;
    std::vector<Image*> widgets;
    std::vector<Tween> tweens;
    int clicks = 0;

    explicit UIScene(bool withTweens) {
        Log::SetStderrLevel(LogLevel::Error);
        engine = std::make_unique<Engine>(EngineOptions{});
        Screen::SetResolution(1920, 1080);
        Canvas* canvas = Canvas::Create("Canvas");
        for (int p = 0; p < kPanels; ++p) {
            RectTransform* panel = RectTransform::Create("Panel", canvas->rectTransform());
            panel->SetSizeDelta({300, 160});
            // Six columns by five rows, from (-800, -400) to (800, 320). The integer division p /
            // 6 has to come before the cast to give whole rows. The 320 by 180 pitch leaves 20
            // units between panels.
            panel->SetAnchoredPosition(
                {-800.0f + 320.0f * static_cast<float>(p % 6), -400.0f + 180.0f * static_cast<float>(p / 6)});
            auto* bg = panel->gameObject()->AddComponent<Image>();
            panel->gameObject()->AddComponent<CanvasGroup>();
            widgets.push_back(bg);
            for (int c = 0; c < kPerPanel; ++c) {
                RectTransform* w = RectTransform::Create("Widget", panel);
                w->SetSizeDelta({80, 40});
                w->SetAnchoredPosition({-100.0f + 100.0f * static_cast<float>(c % 3),
                                        -50.0f + 50.0f * static_cast<float>(c / 3)});
                auto* img = w->gameObject()->AddComponent<Image>();
                // The left column of each panel (c = 0, 3, 6) gets buttons, 90 in all.
                if (c % 3 == 0) {
                    auto* b = w->gameObject()->AddComponent<Button>();
                    b->onClick.AddListener([this] { ++clicks; });
                }
                widgets.push_back(img);
            }
        }
        // The hit-test scene ends here, without tweens and without the first frame below.
        if (!withTweens) return;
        for (int i = 0; i < kTweens; ++i) {
            // 500 tweens wrap around 300 widgets, so the first 200 carry two. As 300 is a multiple
            // of 4, both are of the same kind.
            Image* img = widgets[static_cast<size_t>(i) % widgets.size()];
            Tween t;
            switch (i % 4) {
                case 0:
                    t = TweenFade(static_cast<Graphic*>(img), 0.2f, 1.0f + 0.01f * static_cast<float>(i));
                    break;
                case 1:
                    t = TweenScale(img->transform(), 1.2f, 0.8f);
                    break;
                case 2:
                    t = TweenColor(img, Color::red(), 1.5f);
                    break;
                default:
                    // The target is read before any frame has run, so it is relative to the
                    // untouched layout.
                    t = TweenAnchorPos(img->rectTransform(),
                                       img->rectTransform()->anchoredPosition() + Vector2(5, 5), 1.2f);
            }
            // Endless loops keep all the tweens running however many frames the benchmark asks
            // for, and Yoyo brings the values back instead of letting them drift.
            t.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
            tweens.push_back(t);
        }
        // Runs one frame ahead of the measurement, so first-frame work is not timed.
        engine->Step(1.0f / 60);
    }
};

// One frame with 500 running tweens (the UI tree present, no input).
void BM_FrameWith500Tweens(benchmark::State& state) {
    UIScene scene(true);
    for (auto _ : state)
        scene.engine->Step(1.0f / 60);
    // Read while the scene is still alive; it shows whether all 500 were running.
    state.counters["tweens"] = Tweens::ActiveCount();
}
BENCHMARK(BM_FrameWith500Tweens)->Unit(benchmark::kMicrosecond);

// One hit test of a screen point against the 300 widgets.
void BM_HitTest300Widgets(benchmark::State& state) {
    UIScene scene(false);
    auto& events = EventSystem::Get();
    float x = 0;
    for (auto _ : state) {
        // Sweeps the middle row of the screen in steps of 37: 37, 74, ... 1887, 1924, then 0
        // again, so successive tests meet different widgets and gaps.
        x = x > 1900 ? 0 : x + 37;
        benchmark::DoNotOptimize(events.Raycast({x, 540}));
    }
}
BENCHMARK(BM_HitTest300Widgets)->Unit(benchmark::kMicrosecond);

// The whole: a frame with 500 tweens running and a tap (press and release) on a widget.
void BM_FrameWithTweensAndTap(benchmark::State& state) {
    UIScene scene(true);
    auto& events = EventSystem::Get();
    size_t i = 0;
    for (auto _ : state) {
        // 7 and 300 share no factor, so 300 frames tap every widget once: 0 (a background), then
        // 7, 14 and 21 (buttons), then 28 (a plain image). The tap comes before the step, so the
        // frame includes its effects.
        events.Click(scene.widgets[(i++ * 7) % scene.widgets.size()]->gameObject());
        scene.engine->Step(1.0f / 60);
    }
    // A total that grows with the number of iterations, not a rate; taps on widgets without a
    // button add nothing.
    state.counters["clicks"] = scene.clicks;
}
BENCHMARK(BM_FrameWithTweensAndTap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
