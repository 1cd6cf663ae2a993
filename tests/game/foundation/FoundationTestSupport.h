// Helpers shared by the foundation tests: a temporary assets folder and small JSON writers.
#pragma once

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/storage/Resources.h"
#include "tests/support/EngineTest.h"

namespace foundation_test {

// Points the resource loader at an empty temporary folder while it lives.
class TempAssets {
public:
    TempAssets() : previous_(engine::Resources::root()) { engine::Resources::SetRoot(dir_.path().string()); }
    ~TempAssets() { engine::Resources::SetRoot(previous_); }
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(dir_.file(name + ".json")) << text;
    }
    void Write(const std::string& name, const nlohmann::json& j) const { WriteText(name, j.dump()); }
    // The text of a shipped asset (read from the folder the loader used before this one).
    static std::string Shipped(const std::string& name) {
        std::ifstream in(std::string(LANEWEAVER_ASSETS_DIR) + "/" + name + ".json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    testsupport::TempDir dir_;
    std::string previous_;
};

// A car entry naming only its template.
inline nlohmann::json Car(const std::string& templateName, int price = 1000) {
    return {{"vehicleName", templateName + " display"}, {"playerCar", templateName}, {"price", price}};
}

}  // namespace foundation_test
