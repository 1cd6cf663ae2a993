// Acceptance scripts for the headless game: one command a line.
//
//   # comment
//   load 1                   load a scene by build index or name (at once)
//   tap Canvas/Pause         press and release a widget by its object path
//   press PATH / release PATH
//   hold gas                 hold an on-screen control: gas brake left right nitro handbrake
//   unhold gas
//   wait 30 frames           or: wait 2.5 seconds (game time), wait 2.5 realseconds
//   dump                     saved keys and a summary of the active scene, into the report
//
// An error names the line and stops the script.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

struct ScriptResult {
    bool ok = true;
    std::string error;  // "line N: ..." when not ok
    nlohmann::json report = nlohmann::json::object();
};

// Runs the script's lines against the running engine.
ScriptResult RunScript(const std::vector<std::string>& lines);
// Splits a file into lines; false when it cannot be read.
bool ReadLines(const std::string& path, std::vector<std::string>& lines);
// An object by path: "Root/Child/Grandchild" from a root of any loaded scene, or null.
engine::GameObject* FindByPath(const std::string& path);
// Saved keys and the active scene, as the dump command writes them.
nlohmann::json DumpState();

}  // namespace app
