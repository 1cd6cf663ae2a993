// A material: a name and named colour and float properties ("_BaseColor", "_EmissionColor").
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Stores colours and floats in two separate maps keyed by property name. Setters add or overwrite
// an entry, while getters never add one: a missing colour reads as white and a missing float as 0.
// HasProperty looks in both maps and so tells a missing property from one stored with its default
// value. Copying a material copies both maps, so later edits to one copy do not reach the other.
struct Material {
    std::string name;
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    bool emissionEnabled = false;

    Color color() const { return GetColor("_BaseColor"); }
    void SetColor(const std::string& property, Color c) { colors[property] = c; }
    Color GetColor(const std::string& property) const {
        auto it = colors.find(property);
        return it == colors.end() ? Color::white() : it->second;
    }
    bool HasProperty(const std::string& property) const {
        return colors.count(property) != 0 || floats.count(property) != 0;
    }
    void SetFloat(const std::string& property, float v) { floats[property] = v; }
    float GetFloat(const std::string& property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
    void EnableKeyword(const std::string& keyword) {
        // Only this keyword has an effect; other names are ignored.
        if (keyword == "_EMISSION") emissionEnabled = true;
    }
    void DisableKeyword(const std::string& keyword) {
        if (keyword == "_EMISSION") emissionEnabled = false;
    }

    static Material Colored(const std::string& name, Color base) {
        Material m;
        m.name = name;
        m.colors["_BaseColor"] = base;
        return m;
    }
};

}  // namespace engine
