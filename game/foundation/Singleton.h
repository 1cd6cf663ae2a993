// Scene singleton base: the component of class T created last is `Instance`. Nothing searches the
// scene; once the object is destroyed (its scene unloaded), `Instance` reads as none.
#pragma once

#include "engine/core/Engine.h"

template <class T>
class Singleton : public engine::Behaviour {
public:
    static T* Instance() { return instance_.get(); }
    static void SetInstance(T* instance) { instance_ = engine::Ref<T>(instance); }

    // Subclasses with creation work of their own call this first.
    void Awake() override { instance_ = engine::Ref<T>(static_cast<T*>(this)); }
    void OnApplicationQuit() override {
        instance_.reset();
        engine::Destroy(gameObject());
    }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> instance_;
};
