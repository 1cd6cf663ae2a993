// A singleton that survives scene loads. A second object created while the first lives destroys
// itself and leaves the first as `Instance`.
#pragma once

#include "game/foundation/Singleton.h"

template <class T>
class SingletonPersistent : public Singleton<T> {
public:
    void Awake() override {
        if (Singleton<T>::Instance()) {
            engine::Destroy(this->gameObject());
            return;
        }
        engine::DontDestroyOnLoad(this->gameObject());
        Singleton<T>::Awake();
    }

protected:
    SingletonPersistent() = default;
};
