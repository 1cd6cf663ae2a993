// A component belongs to one game object; Behaviour adds the callbacks the engine calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The argument of a call by method name (scene data: buttons, animation events, timeline signals).
using MethodArg = std::variant<std::monostate, int, float, std::string, bool, Object*>;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void SetName(std::string n) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // ---- callbacks -------------------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // ---- routines --------------------------------------------------------------------------
    // Runs the routine's first segment now; it then resumes as its waits allow. Refused with an
    // error when the object is inactive. Routines end when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine, std::string name = {});
    // Starts the routine registered under `name` (RegisterRoutine).
    RoutineHandle StartCoroutine(const std::string& name);
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(const std::string& name);
    void StopAllCoroutines();
    int runningRoutineCount() const;

    // ---- calls by method name ----------------------------------------------------------------
    // Delayed calls on game time; several pending calls of one name all fire.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Calls a registered method now; false (and an error line) when there is none of that name.
    bool CallMethod(const std::string& method, const MethodArg& arg = {});
    bool HasMethod(const std::string& method) const { return methods_.count(method) != 0; }

    // The per-frame callbacks a behaviour class overrides; the engine calls only those. Set by
    // GameObject::AddComponent from the class; a behaviour made some other way gets all three.
    enum FrameCallback : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };
    uint8_t frameCallbacks() const { return frameCallbacks_; }

protected:
    Behaviour() = default;
    void RegisterMethod(const std::string& name, std::function<void()> fn);
    void RegisterMethod(const std::string& name, std::function<void(const MethodArg&)> fn);
    void RegisterRoutine(const std::string& name, std::function<Routine()> factory);

private:
    friend class Engine;
    friend class GameObject;
    friend struct RoutineState;
    void StopRoutinesInternal();

    bool enabled_ = true;
    bool started_ = false;
    bool pendingStart_ = false;
    int slot_ = -1;  // index in the engine's behaviour list
    uint8_t frameCallbacks_ = kAllFrameCallbacks;
    int frameSlots_[3] = {-1, -1, -1};  // indices in the engine's FixedUpdate, Update, LateUpdate lists
    std::map<std::string, std::function<void(const MethodArg&)>> methods_;
    std::map<std::string, std::function<Routine()>> routineFactories_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

// The frame callbacks class T overrides (a class that keeps Behaviour's empty one does not).
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    using Empty = void (Behaviour::*)();
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Empty>) m |= Behaviour::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Empty>) m |= Behaviour::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Empty>) m |= Behaviour::kLateUpdate;
    return m;
}

// Returns the argument as T, or `fallback` when it holds something else (ints read as floats too).
template <class T>
T ArgAs(const MethodArg& arg, T fallback = T{}) {
    if (auto p = std::get_if<T>(&arg)) return *p;
    if constexpr (std::is_same_v<T, float>) {
        if (auto i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    }
    return fallback;
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
