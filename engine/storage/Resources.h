// Packed resources: JSON files in the assets folder, loaded by name and checked by a type's loader.
//
// A loadable type has   static std::optional<T> FromJson(const nlohmann::json& j, std::string& error);
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {

class Resources {
public:
    // The assets folder: $LANEWEAVER_ASSETS_DIR, else the folder the build was configured with.
    static void SetRoot(std::string dir);
    static const std::string& root();

    // assets/<name>.json parsed, or none with an error line when missing or not JSON.
    static std::optional<nlohmann::json> LoadJson(const std::string& name);
    // The raw text of assets/<relativePath>, or none (with an error line when `logMissing`).
    static std::optional<std::string> LoadText(const std::string& relativePath, bool logMissing = true);

    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        auto j = LoadJson(name);
        if (!j) return nullptr;
        std::string error;
        std::optional<T> value;
        try {
            value = T::FromJson(*j, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!value) {
            Log::Error("Resource \"{0}\" is malformed: {1}", name, error);
            return nullptr;
        }
        return std::make_shared<T>(std::move(*value));
    }
};

}  // namespace engine
