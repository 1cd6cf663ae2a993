/*
 * Turns queued pointer events into handler calls on UI objects, and visits the graphics of the
 * canvases in draw order. The feeding methods only queue; OnInput refreshes the canvases, then
 * drains the queue through HandleDown, HandleMove and HandleUp, which keep one PointerState per
 * pointer id. Hit tests and draw-order visits share one tree walk, so the graphic drawn last is
 * the one hit first. Handlers run in the middle of these steps and may destroy objects or change
 * the pointer map, so objects are held as Ref and states are looked up again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PassCopy.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty (the canvas plane).
struct Affine {
    // The defaults are the identity map, which World starts from and a canvas without a parent
    // keeps.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The product applies o first and then this map, so parent * local takes a child's coordinates
    // to the world.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Keeps the x and y part of the rotation matrix and scales its columns. For a quarter turn
    // about z, q.z and q.w are about 0.707, so r00 is 0 and r10 is 1: the point (1, 0) lands on
    // (0, 1).
    static Affine Local(const Transform& t) {
        Quaternion q = t.localRotation();
        Vector3 s = t.localScale();
        Vector3 p = t.localPosition();
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z), r01 = 2 * (q.x * q.y - q.z * q.w);
        float r10 = 2 * (q.x * q.y + q.z * q.w), r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        return {r00 * s.x, r10 * s.x, r01 * s.y, r11 * s.y, p.x, p.y};
    }
    // Gathers the chain from leaf to root, then multiplies from the root down, because the order
    // of the maps matters. A null transform gives the identity.
    static Affine World(const Transform* t) {
        Affine m;
        std::vector<const Transform*> chain;
        for (; t; t = t->parent())
            chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            m = m * Local(**it);
        return m;
    }
    // Undoes the offset, then the 2x2 part. With scale 2 and offset (10, 0), the point (14, 6)
    // becomes (4, 6) and then (2, 3). A map flattened by a zero scale has no inverse: the result
    // is false and out is left as it was.
    bool Inverse(Vector2 p, Vector2& out) const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        float x = p.x - tx, y = p.y - ty;
        out = {(d * x - c * y) / det, (-b * x + a * y) / det};
        return true;
    }
};

template <class H>
bool HasHandler(const GameObject& go) {
    // A handler that is not a Behaviour has no enabled state to test, so its presence is enough.
    for (auto& c : go.components()) {
        if (!dynamic_cast<H*>(c.get())) continue;
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->isActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `go` up its parents with an enabled handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    // An inactive object, or one whose handlers of this kind are all disabled, is passed over and
    // an ancestor gets the event.
    for (GameObject* cur = go; cur; cur = cur->parentObject())
        if (cur->activeInHierarchy() && HasHandler<H>(*cur)) return cur;
    return nullptr;
}

// Sends to every enabled handler of kind H on `go` (not its parents). True when one took it.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<std::pair<Ref<Component>, H*>> handlers;  // a handler may change the object
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get())) handlers.emplace_back(Ref<Component>(c.get()), h);
    bool any = false;
    for (auto& [ref, h] : handlers) {
        // The raw handler pointer is used only after its Ref still resolves. The enabled state is
        // read just before the call, so one handler can switch off the next.
        Component* c = ref.get();
        if (!c) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && !b->isActiveAndEnabled()) continue;
        f(*h);
        any = true;
    }
    return any;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    // The target is returned even though the call is done, because HandleDown records it as the
    // pressed object.
    GameObject* target = HandlerObject<H>(go);
    if (target) Execute<H>(target, std::forward<F>(f));
    return target;
}

// What a component is, by its dynamic type; worked out once per type (the hit test runs every frame).
enum : uint8_t { kGraphic = 1, kGroup = 2, kCanvas = 4 };
// Types are matched by the address of their type_info, so a known type costs a short scan instead
// of three dynamic casts.
uint8_t KindOf(Component* c) {
    static std::vector<std::pair<const std::type_info*, uint8_t>> cache;
    const std::type_info* type = &typeid(*c);
    for (auto& [t, kind] : cache)
        if (t == type) return kind;
    uint8_t kind = (dynamic_cast<Graphic*>(c) ? kGraphic : 0) | (dynamic_cast<CanvasGroup*>(c) ? kGroup : 0) |
                   (dynamic_cast<Canvas*>(c) ? kCanvas : 0);
    cache.emplace_back(type, kind);
    return kind;
}

RectTransform* RectOf(const GameObject& go) {
    Transform* t = go.transform();
    // The exact type match is the quick path; classes derived from RectTransform fall through to
    // the cast.
    if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
    return dynamic_cast<RectTransform*>(t);
}

// A rectangle from its parent's (what RectTransform::rect() works out up the whole chain).
Rect ChildRect(const RectTransform& rt, const Rect& parent) {
    // The result is relative to the pivot. With a parent 200 wide, anchors at 0 and 1 and a
    // sizeDelta of -20, the width is 180, and a pivot of 0.5 puts the left edge at -90.
    Vector2 mn = rt.anchorMin(), mx = rt.anchorMax(), sd = rt.sizeDelta(), pv = rt.pivot();
    float w = parent.width * (mx.x - mn.x) + sd.x;
    float h = parent.height * (mx.y - mn.y) + sd.y;
    return {-pv.x * w, -pv.y * h, w, h};
}

// What a parent hands down to its children during the walk, so that nothing has to be worked out
// again up the chain.
struct Node {
    Affine world;
    Rect rect;  // zero for a plain transform
    bool blocks = true;
};

// Visits the graphics under `go` in draw order with their world map, rectangle and canvas-group
// state, leaving out subtrees of override-sorted canvases (they draw on their own).
template <class F>
void Traverse(const GameObject& go, const Node& parent, bool isStart, F& f) {
    if (!go.activeSelf()) return;
    const auto& comps = go.components();
    // The first 16 kinds are kept on the stack and later ones are looked up again through kindAt.
    // kinds[0] is never filled, so the loops over kinds must start at 1.
    uint8_t kinds[16];
    size_t n = std::min<size_t>(comps.size(), 16);
    uint8_t all = 0;
    for (size_t i = 1; i < n; ++i)
        all |= kinds[i] = KindOf(comps[i].get());
    for (size_t i = n; i < comps.size(); ++i)
        all |= KindOf(comps[i].get());
    auto kindAt = [&](size_t i) { return i < n ? kinds[i] : KindOf(comps[i].get()); };
    // The starting canvas is exempt: an override-sorted one would otherwise end its own walk here.
    if (!isStart && (all & kCanvas)) {
        for (size_t i = 1; i < comps.size(); ++i) {
            if (!(kindAt(i) & kCanvas)) continue;
            auto* c = static_cast<Canvas*>(comps[i].get());
            if (c->enabled() && c->overrideSorting) return;
        }
    }
    Node node;
    node.world = parent.world * Affine::Local(*go.transform());
    RectTransform* rt = RectOf(go);
    // Under a plain transform the parent rectangle is zero, so a child's anchors add nothing and
    // its size is its sizeDelta alone.
    node.rect = rt ? ChildRect(*rt, parent.rect) : Rect{};
    node.blocks = parent.blocks;
    if (all & kGroup) {
        for (size_t i = 1; i < comps.size(); ++i) {
            if (!(kindAt(i) & kGroup)) continue;
            auto* g = static_cast<CanvasGroup*>(comps[i].get());
            if (!g->enabled()) continue;
            // A group that ignores its parents replaces the inherited state, so it can allow hits
            // again below a group that refused them.
            node.blocks = g->ignoreParentGroups ? g->blocksRaycasts : (node.blocks && g->blocksRaycasts);
        }
    }
    if (all & kGraphic) {
        for (size_t i = 1; i < comps.size(); ++i)
            if (kindAt(i) & kGraphic) f(*static_cast<Graphic*>(comps[i].get()), node, rt != nullptr);
    }
    // Children come after the object's own graphics and in sibling order, which puts them on top.
    for (Transform* child : go.transform()->children())
        Traverse(*child->gameObject(), node, false, f);
}

template <class F>
void TraverseCanvas(Canvas& canvas, F& f) {
    // An override-sorted canvas can start in the middle of a tree, so the map, rectangle and group
    // state of its ancestors are worked out here. Without a parent the walk starts from the
    // identity, a zero rectangle and hits allowed.
    GameObject* go = canvas.gameObject();
    Transform* parent = go->transform()->parent();
    Node start;
    start.world = Affine::World(parent);
    start.blocks = parent ? CanvasGroup::AllowsRaycasts(parent->gameObject()) : true;
    if (RectTransform* prt = parent ? RectOf(*parent->gameObject()) : nullptr) start.rect = prt->rect();
    Traverse(*go, start, true, f);
}

bool GraphicHit(const Graphic& g, const Node& node, bool hasRect, Vector2 p) {
    if (!hasRect || !g.raycastTarget || !g.enabled()) return false;
    Vector2 local;
    // The point is brought into the graphic's own space, so rotated and scaled rectangles need
    // only a plain containment test.
    if (!node.world.Inverse(p, local)) return false;
    return node.rect.Contains(local);
}

}  // namespace

// ---- canvases ------------------------------------------------------------------------------------
int64_t EventSystem::RegisterCanvas(Canvas* canvas) {
    // The numbers only grow, so a canvas registered later sorts after earlier ones with the same
    // sorting order.
    canvases_.emplace_back(canvas);
    return nextRegistration_++;
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    // Entries whose canvas is already gone are dropped along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == canvas; });
}

void EventSystem::RefreshCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (auto& r : PassCopy(refreshRoom_, canvases_))  // a refresh may make or destroy canvases
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled()) c->Refresh();
}

std::vector<Canvas*> EventSystem::sortedCanvases() {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        // Other nested canvases are reached through the walk of the canvas above them; listing
        // them here would visit their graphics twice.
        if (c->overrideSorting || c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* x, Canvas* y) {
        if (x->effectiveSortingOrder() != y->effectiveSortingOrder())
            return x->effectiveSortingOrder() < y->effectiveSortingOrder();
        return x->registrationOrder() < y->registrationOrder();
    });
    return out;
}

void EventSystem::VisitGraphicsInDrawOrder(const std::function<void(Graphic&, bool)>& fn) {
    // Disabled graphics and those without a rectangle are passed on as well, so fn has to decide
    // what to do with them.
    auto visit = [&](Graphic& g, const Node& node, bool) { fn(g, node.blocks); };
    for (Canvas* c : sortedCanvases())
        TraverseCanvas(*c, visit);
}

// ---- raycasts ------------------------------------------------------------------------------------
std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
    std::vector<GameObject*> hits;
    auto visit = [&](Graphic& g, const Node& node, bool hasRect) {
        if (node.blocks && GraphicHit(g, node, hasRect, p)) hits.push_back(g.gameObject());
    };
    for (Canvas* c : sortedCanvases())
        TraverseCanvas(*c, visit);
    // Hits are gathered bottom first, and callers get the topmost first.
    std::reverse(hits.begin(), hits.end());
    // unique removes only neighbouring duplicates, which is enough because the graphics of one
    // object are visited one after another.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 p) {
    GameObject* top = nullptr;
    auto visit = [&](Graphic& g, const Node& node, bool hasRect) {
        // Each later hit is drawn over the earlier ones, so the last one to be stored is the
        // topmost.
        if (node.blocks && GraphicHit(g, node, hasRect, p)) top = g.gameObject();
    };
    for (Canvas* c : sortedCanvases())
        TraverseCanvas(*c, visit);
    return top;
}

bool EventSystem::ScreenCenterOf(const GameObject* go, Vector2& out) {
    RectTransform* rt = RectTransform::Of(go);
    if (!rt) return false;
    Vector3 c = rt->worldCenter();
    // World x and y serve as screen pixels, which holds under a screen-space root canvas.
    out = {c.x, c.y};
    return true;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    auto it = pointers_.find(pointerId);
    // A pointer that has not been seen has no position to test. For a known one the last position
    // counts, whether it is down or not.
    if (it == pointers_.end()) return false;
    return Raycast(it->second.position) != nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Also null when the pressed object has been destroyed since.
    return it == pointers_.end() || !it->second.down ? nullptr : it->second.press.get();
}

// ---- feeding ---------------------------------------------------------------------------------------
void EventSystem::PointerDown(Vector2 position, int pointerId) {
    // Nothing is sent yet: the event waits for ProcessPending, in the order it was fed.
    pending_.push_back({Kind::Down, position, pointerId});
}
void EventSystem::PointerMove(Vector2 position, int pointerId) {
    pending_.push_back({Kind::Move, position, pointerId});
}
void EventSystem::PointerUp(Vector2 position, int pointerId) {
    pending_.push_back({Kind::Up, position, pointerId});
}

bool EventSystem::Press(const GameObject* go, int pointerId) {
    Vector2 p;
    if (!ScreenCenterOf(go, p)) {
        Log::Warning("Cannot press \"{0}\": it is not a UI object", go ? go->name() : std::string("none"));
        return false;
    }
    // Only the position is queued, so the press goes to whatever is topmost at that point, which
    // may be something covering go.
    PointerDown(p, pointerId);
    return true;
}

bool EventSystem::Release(const GameObject* go, int pointerId) {
    Vector2 p;
    if (!ScreenCenterOf(go, p)) {
        Log::Warning("Cannot release over \"{0}\": it is not a UI object",
                     go ? go->name() : std::string("none"));
        return false;
    }
    PointerUp(p, pointerId);
    return true;
}

bool EventSystem::Click(const GameObject* go, int pointerId) {
    if (!Press(go, pointerId)) return false;
    // Both positions are taken before either event is handled, so a press handler that moves the
    // object does not change where the release lands.
    return Release(go, pointerId);
}

void EventSystem::OnInput() {
    // Done first so that the hit tests below use the current screen size and scale.
    RefreshCanvases();
    ProcessPending();
}

void EventSystem::ProcessPending() {
    // Events fed by handlers form the next batch and are handled in this same call, so a chain of
    // handlers feeding events has to come to an end.
    while (!pending_.empty()) {
        std::vector<Pending> batch;
        batch.swap(pending_);  // handlers may feed more
        for (const Pending& p : batch) {
            switch (p.kind) {
                case Kind::Down:
                    HandleDown(p.position, p.pointerId);
                    break;
                case Kind::Move:
                    HandleMove(p.position, p.pointerId);
                    break;
                case Kind::Up:
                    HandleUp(p.position, p.pointerId);
                    break;
            }
        }
    }
}

void EventSystem::OnSceneUnloaded() {
    // Presses and drags still held are forgotten without an up or end-drag call.
    pointers_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

PointerEventData EventSystem::MakeData(const PointerState& s, int pointerId, Vector2 delta,
                                       GameObject* hit) const {
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = s.position;
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    e.hit = hit;
    // The Refs are resolved here, so an object destroyed by now shows up as null.
    e.pointerPress = s.press.get();
    e.pointerDrag = s.drag.get();
    e.dragging = s.dragging;
    e.eligibleForClick = s.eligibleForClick;
    return e;
}

void EventSystem::HandleDown(Vector2 position, int pointerId) {
    PointerState& existing = pointers_[pointerId];
    // The old press ends at its last known position, so HandleUp sees no movement and adds no
    // extra drag step.
    if (existing.down) HandleUp(existing.position, pointerId);  // a lost release
    // Tested after the old press has ended, so blocking input cannot leave that press held. A
    // blocked press never sets down, and its later release is ignored.
    if (inputBlocked()) return;
    PointerState& s = pointers_[pointerId];
    s = PointerState{};
    s.down = true;
    s.position = position;
    s.pressPosition = position;
    s.eligibleForClick = true;
    GameObject* hit = Raycast(position);
    InputField::PointerPressed(hit);  // a press outside the field being edited ends the edit first
    PointerEventData e = MakeData(s, pointerId, Vector2::zero(), hit);
    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // An object that handles only clicks is still recorded as pressed, because HandleUp clicks
    // only when press and release lead to the same object.
    if (!press) press = HandlerObject<IPointerClickHandler>(hit);
    PointerState& after = pointers_[pointerId];  // handlers may have fed events, not handled yet
    after.press = Ref<GameObject>(press);
    GameObject* drag = HandlerObject<IDragHandler>(hit);
    after.drag = Ref<GameObject>(drag);
    if (drag) {
        // Built afresh, because e was made before the press and drag objects were known.
        PointerEventData d = MakeData(after, pointerId, Vector2::zero(), hit);
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::HandleMove(Vector2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) {
        // The first sight of a pointer only stores its position; there is no earlier one to
        // measure a delta from.
        pointers_[pointerId].position = position;
        return;
    }
    PointerState& s = it->second;
    Vector2 delta = position - s.position;
    s.position = position;
    if (!s.down) return;
    GameObject* drag = s.drag.get();
    // Without a drag object the press stays eligible, so it may wander and still click if released
    // over the same target.
    if (!drag) return;
    if (!s.dragging) {
        // Measured from the press point, so small steps add up: with a threshold of 10, two moves
        // of 6 in one direction start the drag on the second.
        if ((position - s.pressPosition).magnitude() < dragThreshold) return;
        s.dragging = true;
        PointerEventData b = MakeData(s, pointerId, delta, Raycast(position));
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(b); });
        PointerState& again = pointers_[pointerId];
        GameObject* press = again.press.get();
        // When one object is both pressed and dragged, the press is kept, and a release over it
        // can still click.
        if (press && press != again.drag.get()) {
            // The drag belongs to another object: the press ends without a click.
            PointerEventData u = MakeData(again, pointerId, delta, b.hit);
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(u); });
            PointerState& s2 = pointers_[pointerId];
            s2.eligibleForClick = false;
            s2.press.reset();
        }
    }
    PointerState& cur = pointers_[pointerId];
    // The begin handlers may have destroyed the dragged object or cleared the pointer's state.
    if (!cur.dragging || !cur.drag) return;
    // No raycast is made for drag steps, so hit is null in OnDrag.
    PointerEventData e = MakeData(cur, pointerId, delta, nullptr);
    Execute<IDragHandler>(cur.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::HandleUp(Vector2 position, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return;
    // Brings a drag up to the release point first. A press at (0, 0) released at (50, 0) with no
    // move between still begins and moves a drag, if the threshold allows it.
    if (position != it->second.position) HandleMove(position, pointerId);
    PointerState s = pointers_[pointerId];  // a copy: handlers may feed new presses
    // Cleared before any handler runs, so IsPointerDown is already false inside them.
    pointers_[pointerId].down = false;
    GameObject* hit = Raycast(position);
    PointerEventData e = MakeData(s, pointerId, Vector2::zero(), hit);
    e.position = position;
    GameObject* press = s.press.get();
    // The up call goes to the pressed object wherever the pointer was released.
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    // The Ref is resolved again because the up handlers may have destroyed the pressed object.
    if (press && s.press.get() && s.eligibleForClick && clickTarget == s.press.get())
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (s.dragging && s.drag.get())
        Execute<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    auto after = pointers_.find(pointerId);
    // A pointer that is down again belongs to a new press, whose state must be kept. Otherwise
    // only the position stays, for IsPointerOverUI and the next delta.
    if (after != pointers_.end() && !after->second.down) {
        after->second.press.reset();
        after->second.drag.reset();
        after->second.dragging = false;
        after->second.eligibleForClick = false;
    }
}

}  // namespace engine
