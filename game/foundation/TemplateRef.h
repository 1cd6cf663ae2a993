// A template (prefab) named by an asset. The name is what the asset stores and what keys saved
// data; the prefab itself is looked up in the registry on each use, so assets may load before
// scene data registers its prefabs.
#pragma once

#include <string>

#include "engine/core/Prefab.h"

struct TemplateRef {
    std::string name;

    // The registered prefab, or null when the name is empty or not registered.
    const engine::Prefab* get() const { return name.empty() ? nullptr : engine::Prefabs::Find(name); }
    bool empty() const { return name.empty(); }
    bool resolvable() const { return get() != nullptr; }
};
