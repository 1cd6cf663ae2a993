// Shape checks for the game's JSON assets: each reader fills `out` and returns true, or writes
// what is wrong to `error` and returns false.
#pragma once

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace asset_json {

// Reads one named member of a JSON object into a typed variable, checking first that the key
// exists, then that the value has the right type and, where limits apply, that it lies within
// them. Failures leave through Fail, whose false becomes the reader's own result, so a caller can
// chain readers with && and stop at the first problem. A missing key is an error, since no reader
// supplies a default. On success the error text is left untouched.
inline bool Fail(std::string& error, const std::string& what) {
    error = what;
    return false;
}

inline bool ReadInt(const nlohmann::json& j, const char* key, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    // A number written as 3.0 is held as floating point and is refused here, although its value is
    // whole.
    if (!it->is_number_integer()) return Fail(error, std::string("\"") + key + "\" is not an integer");
    auto v = it->get<int64_t>();
    // The value is read as 64 bits so that the range can be checked before narrowing: 2147483647
    // passes and 2147483648 is refused.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Fail(error, std::string("\"") + key + "\" is outside the 32-bit range");
    out = static_cast<int>(v);
    return true;
}

inline bool ReadFloat(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    // Whole numbers pass too, so 1 and 1.0 read the same.
    if (!it->is_number()) return Fail(error, std::string("\"") + key + "\" is not a number");
    out = it->get<float>();
    return true;
}

inline bool ReadBool(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    if (!it->is_boolean()) return Fail(error, std::string("\"") + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
}

inline bool ReadString(const nlohmann::json& j, const char* key, std::string& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    if (!it->is_string()) return Fail(error, std::string("\"") + key + "\" is not a text");
    out = it->get<std::string>();
    return true;
}

inline bool ReadStrings(const nlohmann::json& j, const char* key, std::vector<std::string>& out,
                        std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    if (!it->is_array()) return Fail(error, std::string("\"") + key + "\" is not a list");
    // Cleared only once the value is known to be a list, so a missing key or wrong type leaves the
    // caller's texts in place.
    out.clear();
    for (const auto& e : *it) {
        if (!e.is_string())
            return Fail(error, std::string("\"") + key + "\" holds something other than texts");
        out.push_back(e.get<std::string>());
    }
    return true;
}

// A colour as [r, g, b, a], each 0..1.
inline bool ReadColor(const nlohmann::json& j, const char* key, engine::Color& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return Fail(error, std::string("missing \"") + key + "\"");
    if (!it->is_array() || it->size() != 4)
        return Fail(error, std::string("\"") + key + "\" is not [r, g, b, a]");
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
        const auto& e = (*it)[i];
        if (!e.is_number()) return Fail(error, std::string("\"") + key + "\" is not [r, g, b, a]");
        c[i] = e.get<float>();
        // The negated form also refuses NaN, for which both comparisons are false.
        if (!(c[i] >= 0.0f && c[i] <= 1.0f))
            return Fail(error, std::string("\"") + key + "\" has a channel outside 0..1");
    }
    // Written only after all four channels have passed, so a failed read leaves the caller's
    // colour unchanged.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace asset_json
