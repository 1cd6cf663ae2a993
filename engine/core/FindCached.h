// A scene lookup behind a cache, for the components that other code finds by class ("the race
// controller", "the traffic pool"): the cached object is returned while it lives (and `keep` holds
// for it); otherwise `find` runs again and what it finds is cached.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

template <class T, class Find, class Keep>
T* FindCached(Ref<T>& cache, Find&& find, Keep&& keep) {
    if (T* live = cache.get(); live && keep(*live)) return live;
    cache = Ref<T>(find());
    return cache.get();
}

// The cached T while it lives, else the first enabled T of the scene (none when there is none).
template <class T>
T* FindCached(Ref<T>& cache) {
    return FindCached(
        cache, [] { return FindObjectOfType<T>(); }, [](T&) { return true; });
}

}  // namespace engine
