// The plugin's persistent singleton base. Instance() returns the live instance, else the first
// active one in the loaded scenes, else a new object named after the class (kept across scene
// loads). The first instance wins: a later one destroys its whole object when it is created and
// gets no further callbacks.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/FindCached.h"
#include "engine/core/Prefab.h"

namespace VelquinPlugin {

template <class T>
class Singelton : public engine::Behaviour {
public:
    bool dontDestroyOnLoad = true;

    static T* Instance() {
        if (T* found = engine::FindCached(instance)) return found;
        engine::GameObject* go = engine::GameObject::Create(ClassName());
        T* created = go->AddComponent<T>();  // its Awake registers it
        instance = engine::Ref<T>(created);
        engine::DontDestroyOnLoad(go);
        return instance.get();
    }
    static bool HasInstance() { return static_cast<bool>(instance); }

    // The short class name ("InternetChecker"), also the name of an object made by Instance().
    static std::string ClassName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> full(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && full ? full.get() : typeid(T).name();
        auto colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

    // Creation hook. Services with creation work of their own override SingletonAwake.
    void Awake() final {
        T* self = static_cast<T*>(this);
        // The instance may already be this very component when a lookup found it before its own
        // creation hook ran; only another live instance makes this one a duplicate.
        if (T* live = instance.get(); live && live != self) {
            duplicate_ = true;
            engine::Destroy(gameObject());
            return;
        }
        instance = engine::Ref<T>(self);
        if (dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
        SingletonAwake();
    }

    bool isDuplicate() const { return duplicate_; }

protected:
    Singelton() = default;
    virtual void SingletonAwake() {}

    static inline engine::Ref<T> instance;

private:
    bool duplicate_ = false;
};

}  // namespace VelquinPlugin
