/*
 * Runs the frame loop and the whole life of objects: creation, waking, disabling, destruction and
 * scene changes. Step takes each frame through a fixed order of phases, and the callbacks run
 * there may create or destroy objects, so tree walks use snapshots of weak references and the
 * behaviour lists get null holes instead of erasures. A behaviour passes through Awake, OnEnable
 * and the pending-start queue to Start, and only then receives frame callbacks. Deferred
 * destruction waits in a queue that Step empties near its end. While a prefab or scene builder
 * runs, a build depth above zero holds waking back until the tree is complete.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/async/Scheduler.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Prefs.h"

namespace engine {

namespace {
// A copy of a child or root list that reads none for entries a callback destroyed meanwhile.
std::vector<Ref<Transform>> Snapshot(const std::vector<Transform*>& list) {
    // Each pointer becomes its own Ref, so a loop over the copy is not disturbed when DestroyTree
    // erases siblings from the source list.
    return {list.begin(), list.end()};
}
}  // namespace

double RealClock::Now() {
    using namespace std::chrono;
    // The steady clock never goes backwards, but its epoch is arbitrary: only the difference
    // between two readings means anything, which is how Run uses it.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), scheduler_(std::make_unique<Scheduler>()) {
    if (current_) Log::Warning("A second engine was created; the newest one is current");
    current_ = this;
    // Time, Input and Application keep process-wide state, so a new engine resets them. The
    // options are applied after Application::Reset so that the reset cannot undo them.
    Time::Reset();
    Input::Reset();
    Application::Reset();
    Application::SetHeadless(options_.headless);
    Application::nothingDraws_ = options_.nothingDraws;
    Application::SetPersistentDataPath(options_.dataDir);
    Random::InitState(options_.seed);
    // Both scenes exist before any load, so CreateObject has a scene for objects without a parent
    // from the start.
    activeScene_ = std::make_unique<Scene>();
    activeScene_->name_ = "Untitled";
    activeScene_->loaded_ = true;
    persistentScene_ = std::make_unique<Scene>();
    persistentScene_->name_ = "DontDestroyOnLoad";
    persistentScene_->loaded_ = true;
    if (options_.dataDir.empty()) {
        Prefs::Open("");
    } else {
        std::error_code ec;
        // With the error_code overload, a directory that cannot be made does not throw a
        // filesystem error out of the constructor.
        std::filesystem::create_directories(options_.dataDir, ec);
        Prefs::Open((std::filesystem::path(options_.dataDir) / "prefs.sqlite").string());
    }
}

Engine::~Engine() {
    // Everything still alive gets its disable and destroy callbacks, so static events are left clean.
    buildDepth_ = 0;
    // The disable callbacks of both scenes run before the first DestroyTree of the teardown, so an
    // OnDisable in one tree can still reach objects in another.
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& r : Snapshot(scene->roots_))
            if (Transform* t = r.get()) CallOnDisableTree(*t->gameObject());
    }
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& r : Snapshot(scene->roots_))
            if (Transform* t = r.get()) DestroyTree(*t->gameObject());
    }
    // Routines, scheduler and systems go only after the trees, because DestroyTree still cancels
    // invokes on the scheduler and notifies every system.
    retiredRoutines_.clear();
    scheduler_.reset();
    serial_ = 0;  // a system asked for from here on is not taken from the kept ones
    systems_.clear();
    Prefs::Discard();
    // If a newer engine has become current, its pointer is left alone.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) {
        // There is no engine to return a reference to, so the process ends here. Callers that can
        // do without an engine use TryCurrent, which gives null instead.
        Log::Error("No engine is running");
        std::abort();
    }
    return *current_;
}

void Engine::AddSystem(const void* key, std::unique_ptr<System> s) {
    System* raw = s.get();
    systems_[key] = std::move(s);
    // A new list: a pass over the systems that is under way keeps the one it started with.
    auto order = std::make_shared<std::vector<System*>>(*systemOrder_);
    order->push_back(raw);
    // Stable, so systems of equal order keep the order in which they were added: with orders 0 and
    // 5 present, a new 0 lands between them.
    std::stable_sort(order->begin(), order->end(),
                     [](System* a, System* b) { return a->order() < b->order(); });
    systemOrder_ = std::move(order);
}

template <class F>
void Engine::ForEachSystem(F&& f) {
    // Holding the shared pointer keeps this list alive if a callback adds a system and AddSystem
    // replaces systemOrder_.
    const auto systems = systemOrder_;  // systems made meanwhile take part from the next pass on
    for (System* s : *systems)
        f(*s);
}

// ---- objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    // The transform is wired by hand as the first component and does not pass through
    // OnComponentAdded, which would have nothing to do for it.
    t->gameObject_ = go;
    go->transform_ = t.get();
    go->components_.push_back(std::move(t));
    owned_[go] = std::move(owned);
    // A parent that is no longer alive counts as none, and the object becomes a root of the active
    // scene. Otherwise it joins the parent's scene, so a child of a persistent object is
    // persistent too.
    if (parent && parent->alive()) {
        go->scene_ = parent->gameObject()->scene_;
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        go->scene_ = activeScene_.get();
        AddRoot(*go);
    }
    return go;
}

void Engine::AddRoot(GameObject& go) {
    // The list is found through go.scene_, so callers set the scene first.
    go.scene_->roots_.push_back(go.transform_);
}

void Engine::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    auto& r = go.scene_->roots_;
    // An object that is not in the list leaves it unchanged.
    r.erase(std::remove(r.begin(), r.end(), go.transform_), r.end());
}

GameObject* Engine::InstantiatePrefab(const Prefab& prefab, Vector3 pos, Quaternion rot, Transform* parent,
                                      bool usePose) {
    if (!prefab.build) {
        Log::Error("Cannot instantiate the empty prefab \"{0}\"", prefab.name);
        return nullptr;
    }
    // While the depth is above zero, OnComponentAdded registers behaviours but does not wake them,
    // so no Awake sees a half-built tree. A prefab instantiated inside another's build takes the
    // depth to 2 and back to 1, and is left for the outer call to wake.
    ++buildDepth_;
    std::string cloneName = prefab.name + "(Clone)";
    GameObject* go = CreateObject(cloneName, parent);
    go->prefab_ = std::make_shared<Prefab>(prefab);
    // Set after the parent is attached and before build runs, so build code already sees the final
    // pose.
    if (usePose) go->transform_->SetPositionAndRotation(pos, rot);
    prefab.build(*go);
    go->SetName(cloneName);  // per-object save keys depend on this name
    --buildDepth_;
    if (buildDepth_ == 0 && go->activeInHierarchy()) ActivateTree(*go);
    return go;
}

void Engine::OnComponentAdded(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    // The slot remembers the position in the list, so ForgetBehaviour can empty it without a
    // search.
    b->slot_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    for (int k = 0; k < 3; ++k) {
        // Bit k stands for list k: a mask of 5 (binary 101) enters the FixedUpdate and LateUpdate
        // lists and skips Update.
        if (!(b->frameCallbacks_ & (1 << k))) continue;
        b->frameSlots_[k] = static_cast<int>(frameLists_[k].size());
        frameLists_[k].push_back(b);
    }
    GameObject* go = c->gameObject();
    if (building() || !go->activeInHierarchy() || go->destroying()) return;
    Ref<Behaviour> keep(b);  // Awake may destroy it, or its whole object, at once
    // Set before the call, so that if Awake itself causes an activation of this object,
    // ActivateTree does not call Awake a second time.
    b->awoken_ = true;
    b->Awake();
    if (!keep || b->destroying() || go->destroying()) return;
    // Checked afresh after Awake, which may have disabled the behaviour, deactivated the object or
    // already led to OnEnable.
    if (b->enabled_ && go->activeInHierarchy() && !b->enableCalled_) {
        b->enableCalled_ = true;
        b->OnEnable();
        QueueStart(*b);
    }
}

void Engine::QueueStart(Behaviour& b) {
    // Start runs once in a lifetime, and a behaviour switched off and on before its first frame
    // still has a single queue entry.
    if (b.started_ || b.pendingStart_) return;
    b.pendingStart_ = true;
    pendingStarts_.emplace_back(&b);
}

void Engine::ActivateTree(GameObject& go) {
    if (go.destroying() || !go.activeSelf_) return;
    Ref<GameObject> keep(&go);
    // Walked by index, since Awake and OnEnable may add components and make the vector reallocate.
    // Those already woken by OnComponentAdded are passed over by their flags.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b || b->destroying()) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            b->Awake();
            if (!keep || go.destroying()) return;  // destroyed in its own Awake: nothing more
            if (b->destroying()) continue;
        }
        // A disabled behaviour gets Awake but no OnEnable or Start; OnBehaviourEnabledChanged
        // supplies them when it is enabled later.
        if (b->enabled_ && !b->enableCalled_ && go.activeInHierarchy()) {
            b->enableCalled_ = true;
            b->OnEnable();
            QueueStart(*b);
            if (!keep || go.destroying()) return;
        }
    }
    // Children wake after their parent's own components. An inactive child is skipped with its
    // whole subtree and wakes when it is activated itself.
    for (auto& r : Snapshot(go.transform_->children_)) {
        if (!keep) return;
        if (Transform* t = r.get(); t && t->gameObject_->activeSelf_) ActivateTree(*t->gameObject_);
    }
}

void Engine::CallOnDisable(Behaviour& b) {
    if (!b.enableCalled_) return;
    // Cleared before the call, so OnDisable runs once for each OnEnable even if the callback
    // disables or destroys the behaviour again.
    b.enableCalled_ = false;
    b.OnDisable();
}

void Engine::DeactivateTree(GameObject& go) {
    Ref<GameObject> keep(&go);  // OnDisable may destroy it at once
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b) continue;
        Ref<Behaviour> alive(b);
        CallOnDisable(*b);
        if (!keep) return;
        // Routines stop here for disabled behaviours as well. OnBehaviourEnabledChanged makes no
        // such call: disabling a behaviour is not the same as deactivating its object.
        if (alive) b->StopRoutinesInternal();
    }
    for (auto& r : Snapshot(go.transform_->children_))
        if (Transform* t = r.get(); t && t->gameObject_->activeSelf_) DeactivateTree(*t->gameObject_);
}

// Goes children first, unlike DeactivateTree, and needs no check for inactive objects:
// CallOnDisable ignores a behaviour whose OnEnable has not run.
void Engine::CallOnDisableTree(GameObject& go) {
    Ref<GameObject> keep(&go);  // OnDisable may destroy it at once
    for (auto& r : Snapshot(go.transform_->children_))
        if (Transform* t = r.get()) CallOnDisableTree(*t->gameObject_);
    for (size_t i = 0; keep && i < go.components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) CallOnDisable(*b);
}

void Engine::OnActiveChanged(GameObject& go, bool nowActive) {
    // During a build only the flag on the object changes; the ActivateTree that follows the build
    // reads it.
    if (building()) return;
    if (nowActive)
        ActivateTree(go);
    else
        DeactivateTree(go);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    // Before Awake the enabled flag alone is enough, because ActivateTree reads it when the
    // behaviour wakes.
    if (building() || !b.awoken_ || b.destroying()) return;
    GameObject* go = b.gameObject();
    if (!go->activeInHierarchy()) return;
    if (b.enabled_) {
        if (!b.enableCalled_) {
            b.enableCalled_ = true;
            b.OnEnable();
            QueueStart(b);
        }
    } else {
        CallOnDisable(b);
    }
}

void Engine::OnParentChanged(GameObject& go, Transform* oldParent) {
    Transform* p = go.transform_->parent_;
    // The new parent decides the scene. An object that was just detached stays in its old parent's
    // scene, and otherwise it keeps its own.
    Scene* target = p ? p->gameObject_->scene_ : (oldParent ? oldParent->gameObject_->scene_ : go.scene_);
    // This must come before scene_ changes, because RemoveRoot looks for the list through it.
    // Moving from one parent to another touches no root list.
    if (!oldParent && p) RemoveRoot(go);
    if (oldParent && !p) {
        go.scene_ = target;
        AddRoot(go);
    }
    if (target && go.scene_ != target) {
        std::function<void(GameObject&)> setScene = [&](GameObject& g) {
            g.scene_ = target;
            for (Transform* c : g.transform_->children_)
                setScene(*c->gameObject_);
        };
        setScene(go);
    }
}

void Engine::MakePersistent(GameObject& go) {
    // A scene's root list holds whole hierarchies, so making a child persistent moves its root and
    // everything below it.
    GameObject* root = go.transform_->root()->gameObject_;
    if (root->scene_ == persistentScene_.get()) return;
    // Removed while scene_ still names the old scene, and added again below once it names the
    // persistent one.
    RemoveRoot(*root);
    std::function<void(GameObject&)> setScene = [&](GameObject& g) {
        g.scene_ = persistentScene_.get();
        for (Transform* c : g.transform_->children_)
            setScene(*c->gameObject_);
    };
    setScene(*root);
    AddRoot(*root);
}

void Engine::MarkForDestroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        Log::Error("Destroying a transform is not allowed; destroy its game object ({0})", t->name());
        return;
    }
    if (delay > 0) {
        // The object is not marked as destroying yet, so it goes on getting callbacks until the
        // delay has passed.
        pendingDestroys_.push_back({Ref<Object>(obj), Time::time() + delay});
        return;
    }
    if (obj->destroying_) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // The whole subtree is marked at once, so ForEachBehaviour skips its behaviours for the
        // rest of the frame although they are still alive.
        std::function<void(GameObject&)> mark = [&](GameObject& g) {
            g.destroying_ = true;
            for (auto& c : g.components_)
                c->destroying_ = true;
            for (Transform* t : g.transform_->children_)
                mark(*t->gameObject_);
        };
        mark(*go);
    } else {
        obj->destroying_ = true;
    }
    // A time of -1 is due at the next pass, and its sign tells it apart from a delayed entry,
    // which still has to be marked when it falls due.
    pendingDestroys_.push_back({Ref<Object>(obj), -1.0});
}

void Engine::DestroyNow(Object* obj) {
    if (!obj || !obj->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        Ref<GameObject> keep(go);
        if (go->activeInHierarchy()) CallOnDisableTree(*go);
        // An OnDisable may already have destroyed the object, which leaves nothing to do.
        if (!keep) return;
        DestroyTree(*go);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c || dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        CallOnDisable(*b);
        if (b->awoken_) b->OnDestroy();
        // Stopped and cancelled after OnDisable and OnDestroy, so whatever those callbacks started
        // is ended too.
        b->StopRoutinesInternal();
        scheduler_->CancelInvokes(b, nullptr);
        ForgetBehaviour(*b);
    }
    ForEachSystem([&](System& s) { s.OnComponentDestroyed(*c); });
    auto& list = go->components_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            // References read none from here on. The component is then moved out of the list, so
            // its destructor runs at the break, when the list is already consistent.
            c->lifeToken()->alive = false;
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            ++go->componentsVersion_;
            break;
        }
    }
}

void Engine::DestroyTree(GameObject& go) {
    // Children first, each with its destroy callbacks, then this object.
    for (auto& r : Snapshot(go.transform_->children_))
        if (Transform* t = r.get()) DestroyTree(*t->gameObject_);
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b) continue;
        CallOnDisable(*b);
        if (b->awoken_) {
            // Cleared before OnDestroy so that a nested destroy of the same object cannot call it
            // twice.
            b->awoken_ = false;
            b->OnDestroy();
        }
    }
    // Systems are told while the object and its components are still alive and linked, so they can
    // look them up.
    ForEachSystem([&](System& s) { s.OnObjectDestroyed(go); });
    for (auto& c : go.components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->StopRoutinesInternal();
            scheduler_->CancelInvokes(b, nullptr);
            ForgetBehaviour(*b);
        }
        c->lifeToken()->alive = false;
    }
    go.lifeToken()->alive = false;
    // Unlink from the parent (or the scene's roots).
    if (Transform* p = go.transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go.transform_), sib.end());
    } else {
        RemoveRoot(go);
    }
    go.transform_->children_.clear();
    // This frees the object and its components, so it has to be the last use of go.
    owned_.erase(&go);
}

void Engine::ProcessDeferredDestroys() {
    if (pendingDestroys_.empty()) return;
    double now = Time::time();
    std::vector<PendingDestroy> current;
    // Destroys requested by the callbacks below go into the emptied queue and wait for the next
    // frame. Entries not yet due are put back: a delay of 3 asked for at time 2 is put back at 4.9
    // and carried out at 5.
    current.swap(pendingDestroys_);
    for (auto& p : current) {
        if (p.at > now) {
            pendingDestroys_.push_back(std::move(p));
            continue;
        }
        Object* obj = p.target.get();
        if (!obj) continue;
        if (p.at >= 0) obj->destroying_ = true;  // a delayed destroy that fell due
        DestroyNow(obj);
    }
}

void Engine::ForgetBehaviour(Behaviour& b) {
    // Emptied, not erased: a pass may be running over the list, and the slots of later behaviours
    // must stay valid.
    if (b.slot_ >= 0 && b.slot_ < static_cast<int>(behaviours_.size())) behaviours_[b.slot_] = nullptr;
    for (int k = 0; k < 3; ++k) {
        const int s = b.frameSlots_[k];
        // The pointer is compared because a behaviour is only in the lists of the callbacks it
        // overrides.
        if (s >= 0 && s < static_cast<int>(frameLists_[k].size()) && frameLists_[k][s] == &b)
            frameLists_[k][s] = nullptr;
    }
    ++deadSlots_;
}

// Entries move here, so this may not run during a pass over the lists; Step calls it after its
// phases. With 100 slots, 24 empty ones are left alone and 25 are closed up.
void Engine::CompactBehaviours() {
    // The loops skip empty slots, so the lists are only closed up once a quarter of them is empty:
    // closing them touches every behaviour, and a race destroys a few now and then.
    if (deadSlots_ == 0 || deadSlots_ * 4 < behaviours_.size()) return;
    deadSlots_ = 0;
    size_t w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        // The slot follows the move, or ForgetBehaviour would later empty another behaviour's
        // place. From A, null, B the second survivor B goes from slot 2 to slot 1.
        behaviours_[w]->slot_ = static_cast<int>(w);
        ++w;
    }
    behaviours_.resize(w);
    for (int k = 0; k < 3; ++k) {
        auto& list = frameLists_[k];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->frameSlots_[k] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
}

void Engine::VisitInHierarchyOrder(bool includeInactive, const std::function<void(GameObject&)>& fn) {
    // Each object's children are taken as they stand after its visit; the lists are kept on one
    // stack (a slice per level) instead of a copy per object.
    std::vector<Transform*> pending;
    auto visit = [&](auto& self, Transform* t) -> void {
        GameObject* go = t->gameObject_;
        // An inactive object hides everything below it, so in this mode each object visited has
        // only active ancestors.
        if (!includeInactive && !go->activeSelf_) return;
        fn(*go);
        const size_t begin = pending.size();
        pending.insert(pending.end(), t->children_.begin(), t->children_.end());
        const size_t end = pending.size();
        // Read by index because nested visits append to the same vector and may reallocate it.
        // Each cuts it back to where it began, so this slice stays intact.
        for (size_t i = begin; i < end; ++i)
            if (pending[i]->alive()) self(self, pending[i]);
        pending.resize(begin);
    };
    for (Scene* s : {activeScene_.get(), persistentScene_.get()}) {
        auto roots = s->roots_;
        for (Transform* t : roots)
            if (t->alive()) visit(visit, t);
    }
}

// ---- the frame -----------------------------------------------------------------------------------

template <class F>
void Engine::ForEachBehaviour(std::vector<Behaviour*>& list, F&& f) {
    size_t n = list.size();  // behaviours made during this pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Tested just before each call, so a behaviour that an earlier callback in the same pass
        // disabled or marked for destruction is skipped.
        if (!b || !b->started_ || !b->enableCalled_ || b->destroying()) continue;
        f(*b);
    }
}

void Engine::RunPendingStarts() {
    std::vector<Ref<Behaviour>> starts;
    // Behaviours enabled by a Start during this loop enter the emptied queue and start in the next
    // frame.
    starts.swap(pendingStarts_);
    for (auto& r : starts) {
        Behaviour* b = r.get();
        if (!b) continue;
        // Cleared even if Start is skipped below, so a behaviour that is disabled now can be
        // queued again when it is enabled.
        b->pendingStart_ = false;
        if (b->started_ || !b->enableCalled_ || b->destroying()) continue;
        b->started_ = true;
        b->Start();
    }
}

void Engine::RunFixedSteps() {
    // Frame time is saved up and spent in whole steps: with a step of 0.02, a frame of 0.05 runs
    // two and carries about 0.01 over.
    fixedAccumulator_ += Time::deltaTime_;
    for (;;) {
        double step = Time::fixedDeltaTime_;
        // The small tolerance counts a step that rounding left just short. It can take the
        // remainder slightly below zero, which is why it is clamped after the loop.
        if (fixedAccumulator_ + 1e-7 < step) break;
        fixedAccumulator_ -= step;
        Time::inFixedStep_ = true;
        Time::fixedTime_ += step;
        ForEachBehaviour(frameLists_[0], [](Behaviour& b) { b.FixedUpdate(); });
        ForEachSystem([&](System& s) { s.OnFixedStep(static_cast<float>(step)); });
        scheduler_->RunFixed();
        Time::inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::Step(float realDt) {
    if (realDt < 0) realDt = 0;
    Time::unscaledDeltaTime_ = realDt;
    Time::unscaledTime_ += realDt;
    Time::frameCount_ += 1;
    // The cap applies before the time scale: with a maximum of 0.1 and a scale of 2, a real 0.5 s
    // gives 0.2 s of game time, while the unscaled clock advances by 0.5. It also limits how many
    // fixed steps one slow frame can cause.
    float dt = std::min(realDt, Time::maximumDeltaTime_) * Time::timeScale_;
    Time::deltaTime_ = dt;
    Time::time_ += dt;

    Input::BeginFrame();
    ForEachSystem([&](System& s) { s.OnInput(); });
    // Ahead of the fixed steps and updates, so behaviours already waiting get Start before this
    // frame's callbacks.
    RunPendingStarts();
    RunFixedSteps();
    ForEachBehaviour(frameLists_[1], [](Behaviour& b) { b.Update(); });
    scheduler_->RunFrame();
    scheduler_->RunInvokes();
    ForEachSystem([&](System& s) { s.OnTweens(); });
    ForEachBehaviour(frameLists_[2], [](Behaviour& b) { b.LateUpdate(); });
    ForEachSystem([&](System& s) { s.OnRender(); });
    scheduler_->RunEndOfFrame();
    ForEachSystem([&](System& s) { s.OnEndOfFrame(); });
    ProcessDeferredDestroys();
    retiredRoutines_.clear();
    CompactBehaviours();
    if (requestedScene_ >= 0) {
        int index = requestedScene_;
        // Cleared before the load, so a request made by the new scene's Awake is kept for the next
        // frame.
        requestedScene_ = -1;
        LoadSceneImmediately(index);
    }
    // What this frame changed is committed together, off the frame.
    Prefs::EndOfFrame();
}

void Engine::RunFor(float seconds, float dt) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(dt > 0) || !std::isfinite(dt) || !(seconds > 0)) return;
    if (!std::isfinite(seconds)) {
        Log::Error("RunFor cannot run for {0} seconds", seconds);
        return;
    }
    // Counted in 64 bits: a long run at a small step is more frames than an int holds.
    // The quotient in float as the frame count always was: 1 s at a 0.01 s step is 100 frames, not 101.
    const double n = std::ceil(static_cast<double>(seconds / dt) - 1e-6);
    // Converting a double too large for long long is undefined, so huge counts are capped first.
    const long long frames = n >= 9e18 ? LLONG_MAX : static_cast<long long>(n);
    for (long long i = 0; i < frames; ++i)
        Step(dt);
}

bool Engine::RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt) {
    // Measured in unscaled time, so a time scale of zero cannot keep the wait from ending. The
    // predicate is tested before the first frame: with a limit of 0 no frame runs.
    double end = Time::unscaledTime() + maxSeconds;
    while (!pred()) {
        if (Time::unscaledTime() >= end) return false;
        Step(dt);
    }
    return true;
}

void Engine::Run(Clock& clock, const std::function<bool()>& frame) {
    double last = clock.Now();
    while (!Application::quitRequested()) {
        double now = clock.Now();
        // The time since the previous frame began, including its sleep. The first frame gets
        // almost zero.
        Step(static_cast<float>(now - last));
        last = now;
        if (frame && !frame()) break;
        int fps = Application::targetFrameRate();
        if (fps > 0) {
            // Paced from the start of the frame: at 50 frames per second, 15 ms of work leaves 5
            // ms to sleep. A late frame does not sleep, and a rate of zero or less never waits.
            double next = now + 1.0 / fps;
            double wait = next - clock.Now();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    Shutdown();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set first, so a quit handler that calls Shutdown again returns at once.
    shutDown_ = true;
    // Uses the full list, since the frame lists lack behaviours that override no frame callback.
    ForEachBehaviour(behaviours_, [](Behaviour& b) { b.OnApplicationQuit(); });
    Application::quitting.Invoke();
    Prefs::Save();
}

void Engine::BroadcastPause(bool paused) {
    ForEachBehaviour(behaviours_, [&](Behaviour& b) { b.OnApplicationPause(paused); });
    // Saved after the callbacks, so what they stored on pausing is included.
    if (paused) Prefs::Save();
}

void Engine::BroadcastFocus(bool focused) {
    ForEachBehaviour(behaviours_, [&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

// ---- scenes --------------------------------------------------------------------------------------

void Engine::RequestSceneLoad(int buildIndex) {
    // Only noted here: Step loads the scene at its end, and a later request in the same frame
    // replaces this one.
    requestedScene_ = buildIndex;
}

void Engine::UnloadActiveScene() {
    // Objects made by the disable and destroy callbacks of this scene go with it, in further passes.
    for (int pass = 0; pass < 8 && !activeScene_->roots_.empty(); ++pass) {
        for (auto& r : Snapshot(activeScene_->roots_))
            if (Transform* t = r.get(); t && t->gameObject_->activeInHierarchy())
                CallOnDisableTree(*t->gameObject_);
        for (auto& r : Snapshot(activeScene_->roots_))
            if (Transform* t = r.get()) DestroyTree(*t->gameObject_);
    }
    // Entries for objects that went with the scene are dropped, while those for living persistent
    // objects stay queued.
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.target; });
    ForEachSystem([&](System& s) { s.OnSceneUnloaded(); });
}

namespace detail {
const SceneBuilder* FindSceneBuilder(int buildIndex, std::string* name);
}

void Engine::LoadSceneImmediately(int buildIndex) {
    std::string name;
    // Looked up before anything is unloaded, so an unknown index leaves the current scene
    // untouched.
    const SceneBuilder* builder = detail::FindSceneBuilder(buildIndex, &name);
    if (!builder) {
        Log::Error(
            "Scene with build index {0} couldn't be loaded because it has not been added to the build "
            "settings",
            buildIndex);
        return;
    }
    UnloadActiveScene();
    // Taken out before the old Scene is freed. Their scene pointers still name it, so the loop
    // below redirects each whole subtree.
    auto leftovers = std::move(activeScene_->roots_);  // made faster than the unload destroys them
    activeScene_ = std::make_unique<Scene>();
    if (!leftovers.empty()) {
        Log::Warning("{0} objects made while the scene unloaded were kept in the next scene",
                     leftovers.size());
        for (Transform* t : leftovers) {
            std::function<void(GameObject&)> setScene = [&](GameObject& g) {
                g.scene_ = activeScene_.get();
                for (Transform* c : g.transform_->children_)
                    setScene(*c->gameObject_);
            };
            setScene(*t->gameObject_);
            activeScene_->roots_.push_back(t);
        }
    }
    activeScene_->buildIndex_ = buildIndex;
    activeScene_->name_ = name;
    Time::levelLoadTime_ = Time::time_;
    // New roots are appended, so those past this count came from the builder: with 2 before and 3
    // after, the third wakes with the scene.
    size_t persistentBefore = persistentScene_->roots_.size();
    // Holds waking back until the builder has finished, so each Awake can find the other objects
    // of the scene.
    ++buildDepth_;
    (*builder)(*activeScene_);
    --buildDepth_;
    activeScene_->loaded_ = true;
    // Objects the builder made persistent were built with this scene and wake with it.
    std::vector<Transform*> roots(
        persistentScene_->roots_.begin() + static_cast<std::ptrdiff_t>(persistentBefore),
        persistentScene_->roots_.end());
    roots.insert(roots.end(), activeScene_->roots_.begin(), activeScene_->roots_.end());
    for (auto& r : Snapshot(roots))
        if (Transform* t = r.get(); t && t->gameObject_->activeSelf_) ActivateTree(*t->gameObject_);
    // Comes after the Awake and OnEnable calls of the new scene, but before the queued Start
    // calls, which wait for the next Step.
    SceneManager::sceneLoaded.Invoke(*activeScene_);
}

}  // namespace engine
