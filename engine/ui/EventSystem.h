// Pointer input for the UI: the engine system that, in the input phase of each frame, takes the
// pointer events fed since the frame before, hit-tests them against the raycast targets of every
// canvas and delivers pointer down, up, click and drag events (PointerEvents.h).
//
// Hit test: the top-most graphic (Canvas.h gives the order) that is enabled, a raycast target, on an
// active object, inside its rectangle, and under canvas groups that all block raycasts. A target that
// handles nothing still hides what lies beneath it. World-space canvases are not hit-tested.
//
// Rules: pointer-up goes to the object that took the press; a click needs the release over the same
// object (its click handler) and no drag taken by another object; a drag begins once the pointer has
// moved `dragThreshold` pixels from the press. Handlers on an object that is inactive or disabled by
// then receive nothing (a widget hidden while pressed gets no pointer-up). While input is blocked
// (a scene transition covers the screen) new presses are ignored. A press outside the text field
// being edited ends that edit before the pressed object hears of it (InputField.h).
//
// Tests and the window build feed events; they are handled at the start of the next frame:
//   auto& events = engine::EventSystem::Get();
//   events.PointerDown({100, 200}); events.PointerMove({160, 200}); events.PointerUp({160, 200});
//   events.Click(button->gameObject());  // down and up at the widget's centre
//   Frames(1);
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;

class EventSystem : public System {
public:
    static EventSystem& Get() { return Engine::Current().GetSystem<EventSystem>(); }

    // Pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10;

    // ---- feeding (screen pixels, origin lower left) --------------------------------------------
    void PointerDown(Vector2 position, int pointerId = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0);
    // Down and up at the centre of the object's rectangle (whatever is top-most there gets them);
    // false, with a warning, when the object has no RectTransform.
    bool Click(const GameObject* go, int pointerId = 0);
    bool Press(const GameObject* go, int pointerId = 0);
    bool Release(const GameObject* go, int pointerId = 0);
    // Handles the fed events now instead of at the next frame.
    void ProcessPending();
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    // ---- queries -------------------------------------------------------------------------------
    // The top-most raycast target at a screen point, or null.
    GameObject* Raycast(Vector2 screenPosition);
    // Every raycast target at the point, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPosition);
    // Screen point of an object's rectangle centre (overlay canvases: its world centre).
    static bool ScreenCenterOf(const GameObject* go, Vector2& out);
    bool IsPointerDown(int pointerId = 0) const;
    bool IsPointerOverUI(int pointerId = 0);
    // The object that took the press of a pointer that is down, or null.
    GameObject* pressedObject(int pointerId = 0) const;

    // ---- blocking ------------------------------------------------------------------------------
    void AddInputBlock(const void* owner) { blocks_.insert(owner); }
    void RemoveInputBlock(const void* owner) { blocks_.erase(owner); }
    bool inputBlocked() const { return !blocks_.empty(); }

    // ---- canvases (registered by Canvas) ---------------------------------------------------------
    int64_t RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Live canvases in draw order (lowest first) that draw on their own (roots and override-sorted).
    std::vector<Canvas*> sortedCanvases();
    // Calls fn for every graphic in draw order (lowest first), with its canvas-group state.
    void VisitGraphicsInDrawOrder(const std::function<void(Graphic&, bool groupsBlockRaycasts)>& fn);

    // Applies the screen size and scale settings to every canvas (done at the start of each frame).
    void RefreshCanvases();

    void OnInput() override;
    void OnSceneUnloaded() override;
    int order() const override { return -100; }

private:
    enum class Kind { Down, Move, Up };
    struct Pending {
        Kind kind;
        Vector2 position;
        int pointerId;
    };
    struct PointerState {
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void HandleDown(Vector2 position, int pointerId);
    void HandleMove(Vector2 position, int pointerId);
    void HandleUp(Vector2 position, int pointerId);
    PointerEventData MakeData(const PointerState& s, int pointerId, Vector2 delta, GameObject* hit) const;

    std::vector<Pending> pending_;
    std::map<int, PointerState> pointers_;
    std::set<const void*> blocks_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Canvas>> refreshRoom_;  // for RefreshCanvases' copy of canvases_
    int64_t nextRegistration_ = 1;
};

}  // namespace engine
