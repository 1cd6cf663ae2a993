// A canvas on a 1920x1080 screen and small widgets that record the pointer events they get.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "tests/support/EngineTest.h"

namespace uitest {

// A function-local static, so the log is built on first use, and since the function is inline,
// each test file that includes this header shares the same vector. Recorders append in the order
// their handlers run, which lets a test compare the whole sequence across several widgets.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> log;
    return log;
}

// Records down, up and click as "<object>:down" etc.
class PressRecorder : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
public:
    void OnPointerDown(const engine::PointerEventData&) override { Events().push_back(name() + ":down"); }
    void OnPointerUp(const engine::PointerEventData&) override { Events().push_back(name() + ":up"); }
    void OnPointerClick(const engine::PointerEventData&) override { Events().push_back(name() + ":click"); }
};

// Only clicks (as a click sound on a button would).
class ClickRecorder : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(const engine::PointerEventData&) override { Events().push_back(name() + ":click"); }
};

// Begin and end go to the shared log, while moves go only to this recorder's own deltas. endPress
// and endPosition are written at the end of a drag and keep their defaults until then.
class DragRecorder : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    std::vector<engine::Vector2> deltas;
    engine::Vector2 endPress, endPosition;
    void OnBeginDrag(const engine::PointerEventData&) override { Events().push_back(name() + ":begin"); }
    void OnDrag(const engine::PointerEventData& e) override { deltas.push_back(e.delta); }
    void OnEndDrag(const engine::PointerEventData& e) override {
        Events().push_back(name() + ":end");
        endPress = e.pressPosition;
        endPosition = e.position;
    }
};

class UITest : public testsupport::EngineTest {
protected:
    // The resolution is set before the canvas is created, and the log is cleared so no entry from
    // an earlier test remains.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        Events().clear();
        canvas = engine::Canvas::Create("Canvas");
    }
    // Puts the resolution back for the next test in case this one changed it.
    void TearDown() override {
        engine::Screen::SetResolution(1920, 1080);
        EngineTest::TearDown();
    }

    // A widget centred at `center` (screen pixels) with the given size, under `parent` (the canvas).
    engine::RectTransform* Widget(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                  engine::Transform* parent = nullptr) {
        auto* rt = engine::RectTransform::Create(name, parent ? parent : canvas->rectTransform());
        rt->SetSizeDelta(size);
        rt->SetPosition({center.x, center.y, 0});
        return rt;
    }
    engine::Image* ImageAt(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                           engine::Transform* parent = nullptr) {
        return Widget(name, center, size, parent)->gameObject()->AddComponent<engine::Image>();
    }
    // Takes a component merely as a handle to its object: the recorder is added beside it, so its
    // log entries carry the same object name.
    template <class T>
    T* Recorder(engine::Component* on) {
        return on->gameObject()->AddComponent<T>();
    }
    engine::EventSystem& events() { return engine::EventSystem::Get(); }
    // Down and up share one point with no frame between them, so the pointer does not move. The
    // frame afterwards runs the updates that follow the tap before the test looks at results.
    void Tap(engine::Vector2 p) {
        events().PointerDown(p);
        events().PointerUp(p);
        Frames(1);
    }

    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
