// Acceptance scripts: one command a line, run against the game headless or in the window build.
//
// Words are split at spaces; "double quotes" keep a word with spaces together (\" and \\ inside
// them), and # outside quotes starts a comment. PATH is an object path from a scene root,
// "Root/Child/Grandchild" (quoted when a name has spaces: "Canvas/My Button").
//
// Driving the game
//   load 1                    load a scene by build index or name (at once)
//   tap PATH                  press and release a widget (one frame runs)
//   press PATH / release PATH press or release it alone (one frame runs)
//   hold gas / unhold gas     hold an on-screen control: gas brake left right nitro handbrake
//   wait 30 frames            run frames of 1/60 s (a whole number, at most 5184000: a day)
//   wait 2.5 seconds          run until 2.5 s of game time passed (at most 86400); fails when game
//                             time does not run (time scale 0)
//   wait 2.5 realseconds      run 2.5 s of the runner's real clock (frames of 1/60 s)
//   wait until PATH Component.field OP VALUE [timeout S]
//                             run frames until the field compares true (checked before each frame);
//                             OP is == != < <= > >= (texts: == and != only); the timeout is in real
//                             seconds, 60 when not given; an object that does not exist yet is
//                             waited for too; on the time-out the script fails naming the value
//   type TEXT                 type TEXT into the text field being edited (tap the field first; one
//                             frame runs); the window build sends it through SDL's text input
//   key KEY                   a key of the field being edited (one frame runs): backspace delete
//                             left right home end, enter (ends the edit), escape (undoes it)
//   kill                      the process ends at once, as a crash would: what is not saved yet
//                             is lost and no report is written (exit status 137, SIGKILL)
//
// Observing it
//   dump                      saved keys and a summary of the active scene, into the report
//   inspect PATH Component.field
//                             the field's value, into the report's "inspections"
//   screenshot FILE           (window build) draw one more frame and write it to FILE as PNG;
//                             headless runs have no picture and fail on this line
//   Fields: Text.text; Image.fillAmount, Image.alpha; CanvasGroup.alpha; Slider.value,
//   Slider.maxValue; Button.interactable; GameObject.active (active in the hierarchy);
//   KX_PlayerHandler.speed, .health, .combo, .score, .distance, .nearMisses, .gameOver;
//   VehicleController.speed (km/h); KX_GamePlayHandler.gameStarted (on "GamePlayHandler" in a race).
//   Texts compare as texts, the others as numbers (true is 1).
//
// Setting up the saved state (lines at the top of a script, before any other command, run before
// the game's first scene loads; anywhere else they run at that point of the race)
//   set KEY VALUE             save a whole number (an int key) or a decimal one (a float key)
//   setstr KEY TEXT           save a text key (quote a text with spaces)
//   Both write to disk at once.
//
// The service stand-ins (scripted alike in both builds: answers come at the next frame)
//   ad FORMAT load fill|fail|hold    how the next loads of every unit of the format are answered
//   ad FORMAT answer fill|fail       answers every load of the format that is held
//   ad FORMAT autoclose on|off       a shown ad closes by itself (with its reward) or stays up
//   ad FORMAT close reward|noreward  the player closes the showing ad, with or without the reward
//                             FORMAT: interstitial, rewarded, appopen (the mediation network), and
//                             direct-appopen (the other network's app-open ads; load and answer)
//   consent required|notrequired     what the next consent update finds
//   consent give|refuse       the player closes the showing consent form
//   online wifi|mobile|off    the connectivity the game sees
//   remote KEY VALUE          a remote-configuration value on the server (fetched as usual)
//   background / foreground   the game goes to the background or comes back
//
// An error names the line ("line 3: ...") and stops the script.
#pragma once

#include <functional>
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

// How a script reaches the game. Empty members take the headless defaults: a frame is a step of
// the running engine, there is no screenshot, and kill raises SIGKILL.
struct ScriptHost {
    // Runs one frame of `dt` seconds; false when the run cannot go on (the window was closed).
    std::function<bool(float dt)> step;
    // Runs one frame and writes its picture to `path`; false with `error` set when it cannot.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    std::function<void()> kill;
    // Typing into the text field being edited; empty: straight to the field.
    std::function<void(const std::string& text)> type;
    std::function<bool(const std::string& key)> key;
};

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<std::string> lines, ScriptHost host = {});
    // Runs the lines from where the last call stopped. With `setupOnly` it stops before the first
    // line that is not a comment, set or setstr. False once a line failed.
    bool Run(bool setupOnly = false);
    const ScriptResult& result() const { return result_; }
    void SetHost(ScriptHost host) { host_ = std::move(host); }

private:
    struct Command;
    static const std::vector<Command>& Commands();
    bool Fail(const std::string& why);
    bool Step();
    bool Steps(long long frames);

    bool Load(const std::vector<std::string>& w);
    bool Pointer(const std::vector<std::string>& w);
    bool Hold(const std::vector<std::string>& w);
    bool Type(const std::vector<std::string>& w);
    bool Key(const std::vector<std::string>& w);
    bool Wait(const std::vector<std::string>& w);
    bool WaitUntil(const std::vector<std::string>& w);
    bool Dump(const std::vector<std::string>& w);
    bool Inspect(const std::vector<std::string>& w);
    bool Screenshot(const std::vector<std::string>& w);
    bool Set(const std::vector<std::string>& w);
    bool SetString(const std::vector<std::string>& w);
    bool Kill(const std::vector<std::string>& w);
    bool Ad(const std::vector<std::string>& w);
    bool Consent(const std::vector<std::string>& w);
    bool Online(const std::vector<std::string>& w);
    bool Remote(const std::vector<std::string>& w);
    bool Background(const std::vector<std::string>& w);

    std::vector<std::string> lines_;
    ScriptHost host_;
    size_t next_ = 0;
    size_t line_ = 0;  // the line being run, from 0
    ScriptResult result_;
};

// Runs every line of a script against the running engine.
ScriptResult RunScript(const std::vector<std::string>& lines, const ScriptHost& host = {});
// Splits a line into words (see the top of this file); false with `error` set for an open quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);
// Splits a file into lines; false with `error` set when it is not a readable file.
bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error);
// An object by path: "Root/Child/Grandchild" from a root of any loaded scene, or null.
engine::GameObject* FindByPath(const std::string& path);
// Saved keys and the active scene, as the dump command writes them.
nlohmann::json DumpState();

}  // namespace app
