// The frame loop and the world it runs: every object, the pending starts, the wait lists, the
// systems of the other engine modules, and the loaded scene.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

namespace engine {

class Scheduler;

// An engine module that takes part in the frame (physics, tweens, UI events, audio, rendering).
// Systems are made on first use with Engine::GetSystem<T>() and live as long as the engine.
class System {
public:
    virtual ~System() = default;
    virtual void OnInput() {}                  // before pending starts
    virtual void OnFixedStep(float /*dt*/) {}  // after FixedUpdate, once per fixed step
    virtual void OnTweens() {}                 // after routines and delayed calls
    virtual void OnRender() {}                 // after LateUpdate
    virtual void OnEndOfFrame() {}             // after end-of-frame waits, before destruction
    virtual void OnObjectDestroyed(GameObject& /*go*/) {}
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    virtual void OnSceneUnloaded() {}
    // Lower runs first within a phase.
    virtual int order() const { return 0; }
};

// Real time for the app, or a manual clock for tests.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() = 0;  // seconds
};
class RealClock : public Clock {
public:
    double Now() override;
};

struct EngineOptions {
    // Where the preference store and logs live; empty keeps the store in memory.
    std::string dataDir;
    uint64_t seed = 0;
    bool headless = true;
    // Nothing will ever draw this engine's scenes (a headless run that no one inspects): work that
    // only feeds the picture is skipped (see Application::nothingDraws).
    bool nothingDraws = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    // One frame of `realDt` real seconds.
    void Step(float realDt);
    // Frames of `dt` until `seconds` of real time passed.
    void RunFor(float seconds, float dt = 1.0f / 60.0f);
    // Frames until the predicate holds or `maxSeconds` of real time passed; true when it held.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.0f / 60.0f);
    // The real loop: frames paced by the clock and the target frame rate until Application::Quit.
    // `frame` runs after each frame (the window presents there); return false to stop.
    void Run(Clock& clock, const std::function<bool()>& frame = {});
    // OnApplicationQuit for every behaviour, then the preference store is saved.
    void Shutdown();

    template <class S>
    S& GetSystem() {
        if (S* s = FindSystem<S>()) return *s;
        auto owned = std::make_unique<S>();
        S& s = *owned;
        AddSystem(SystemKey<S>(), std::move(owned));
        SystemTag<S>::last = {serial_, &s};
        return s;
    }
    template <class S>
    S* FindSystem() {
        // Systems are asked for many times a frame: the last one found of each type is kept, with
        // the engine it belongs to, in front of the table.
        auto& last = SystemTag<S>::last;
        if (last.engine == serial_ && serial_ != 0) return static_cast<S*>(last.system);
        auto it = systems_.find(SystemKey<S>());
        if (it == systems_.end()) return nullptr;
        last = {serial_, it->second.get()};
        return static_cast<S*>(it->second.get());
    }

    Scheduler& scheduler() { return *scheduler_; }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    const EngineOptions& options() const { return options_; }

    // Keeps a stopped or finished routine until the end of the frame, when no routine runs.
    void RetireRoutine(std::shared_ptr<RoutineState> r) {
        if (r) retiredRoutines_.push_back(std::move(r));
    }
    // Every object of the loaded and the persistent scene, parents before children.
    void VisitInHierarchyOrder(bool includeInactive, const std::function<void(GameObject&)>& fn);

private:
    // The rest of the core reaches the world through these.
    friend class Application;
    friend class Behaviour;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                   Transform* parent);
    friend GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    friend GameObject* Instantiate(const GameObject& original, Transform* parent);
    friend void Destroy(Object* obj, float delay);
    friend void DestroyImmediate(Object* obj);
    friend void DontDestroyOnLoad(Object* obj);

    GameObject* CreateObject(std::string name, Transform* parent);
    GameObject* InstantiatePrefab(const Prefab& prefab, Vector3 pos, Quaternion rot, Transform* parent,
                                  bool usePose);
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject& go, bool nowActive);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void MarkForDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MakePersistent(GameObject& go);
    void OnParentChanged(GameObject& go, Transform* oldParent);
    void RequestSceneLoad(int buildIndex);
    void LoadSceneImmediately(int buildIndex);
    void BroadcastPause(bool paused);
    void BroadcastFocus(bool focused);
    bool building() const { return buildDepth_ > 0; }
    void QueueStart(Behaviour& b);

    // The slot of one system type: the address of a static that exists once per type. (A type_info
    // is not enough: with some compilers, two files' anonymous-namespace types of the same name
    // compare equal.)
    template <class S>
    struct SystemTag {
        static inline char tag = 0;
        struct Found {
            uint64_t engine = 0;  // the serial of the engine that owns `system`
            System* system = nullptr;
        };
        static inline Found last;
    };
    template <class S>
    static const void* SystemKey() {
        return &SystemTag<S>::tag;
    }
    void AddSystem(const void* key, std::unique_ptr<System> s);
    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    void DestroyTree(GameObject& go);
    void RunPendingStarts();
    void RunFixedSteps();
    void ProcessDeferredDestroys();
    void UnloadActiveScene();
    void CompactBehaviours();
    void ForgetBehaviour(Behaviour& b);
    void CallOnDisable(Behaviour& b);
    void CallOnDisableTree(GameObject& go);
    template <class F>
    void ForEachBehaviour(std::vector<Behaviour*>& list, F&& f);
    template <class F>
    void ForEachSystem(F&& f);
    void AddRoot(GameObject& go);
    void RemoveRoot(GameObject& go);

    static inline Engine* current_ = nullptr;
    static inline uint64_t engineCount_ = 0;

    // Told apart from every other engine of the process (a new engine may take an old one's
    // address); 0 while the systems are torn down.
    uint64_t serial_ = ++engineCount_;

    EngineOptions options_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unordered_map<const void*, std::unique_ptr<System>> systems_;
    // In phase order; replaced, not changed, when a system is added.
    std::shared_ptr<const std::vector<System*>> systemOrder_ = std::make_shared<std::vector<System*>>();
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> owned_;
    std::vector<Behaviour*> behaviours_;  // creation order; null slots are compacted
    // The behaviours that override each frame callback (FixedUpdate, Update, LateUpdate), in
    // creation order like behaviours_; null slots are compacted with it.
    std::vector<Behaviour*> frameLists_[3];
    std::vector<Ref<Behaviour>> pendingStarts_;
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<std::shared_ptr<RoutineState>> retiredRoutines_;
    int requestedScene_ = -1;
    int buildDepth_ = 0;
    double fixedAccumulator_ = 0;
    bool shutDown_ = false;
    size_t deadSlots_ = 0;  // behaviours forgotten since the lists were last closed up
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Engine::Current().VisitInHierarchyOrder(includeInactive, [&](GameObject& go) {
        if (found || go.destroying()) return;
        for (auto* c : go.GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !c->enabled()) continue;
            }
            found = c;
            break;
        }
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    Engine::Current().VisitInHierarchyOrder(includeInactive, [&](GameObject& go) {
        if (go.destroying()) return;
        for (auto* c : go.GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !c->enabled()) continue;
            }
            out.push_back(c);
        }
    });
    return out;
}

}  // namespace engine
