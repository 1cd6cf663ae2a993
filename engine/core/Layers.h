// Named layers (0..31) and layer masks.
#pragma once

#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
public:
    // The layer of that name, or -1.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The mask of the named layers (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string> names);
    // Names a layer (the project's layer settings).
    static void SetLayerName(int layer, const std::string& name);

    int value = 0;
    LayerMask() = default;
    LayerMask(int v) : value(v) {}
    operator int() const { return value; }
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
};

}  // namespace engine
