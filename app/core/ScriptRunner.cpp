/*
 * Runs a text script against the live engine, one command a line: commands touch the UI, wait,
 * read values, save preferences or set how the ad, consent and network services answer. Run splits
 * a line into words, finds the first in Commands and calls the method listed there. A method
 * returns true to go on; Fail records the line and the reason and ends the run. Taps, typing and
 * waits advance the game through Step, while dumps, inspections and screenshots gather in
 * result_.report.
 */
#include "app/core/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/core/Core.h"
#include "engine/sdk/AdsSdk.h"
#include "engine/sdk/CloudRemoteConfig.h"
#include "engine/sdk/ConsentSdk.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/KX_GamePlayHandler.h"
#include "game/race/KX_PlayerHandler.h"

namespace app {

using engine::GameObject;

namespace {

// Every step has this fixed length, whatever the speed of the machine. Real seconds and timeouts
// are counted in these steps, not read from a clock.
constexpr float kDt = 1.0f / 60.0f;
// The longest wait a script may ask for: a day of game time.
constexpr double kMaxWaitSeconds = 86400;
// The same day in steps: 86400 s times 60 is 5184000 frames.
constexpr long long kMaxWaitFrames = 86400LL * 60;
constexpr double kDefaultTimeout = 60;

// from_chars also reads "inf" and "nan", hence the finite check: a NaN would slip through range
// tests such as n < 0, as every ordered comparison with it is false.
bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Null stands for an unknown name as well as for a scene without mobile controls, so the caller
// has one message for both.
engine::MobileButton* ControlNamed(const std::string& name) {
    auto* mc = engine::MobileControls::Current();
    if (!mc) return nullptr;
    if (name == "gas") return mc->gasButton.get();
    if (name == "brake") return mc->brakeButton.get();
    if (name == "left") return mc->leftButton.get();
    if (name == "right") return mc->rightButton.get();
    if (name == "nitro") return mc->nitroButton.get();
    if (name == "handbrake") return mc->handbrakeButton.get();
    return nullptr;
}

// Counts the object itself and everything below it: a parent with two childless children gives 3.
int CountObjects(GameObject& go) {
    int n = 1;
    for (auto* c : go.transform()->children())
        n += CountObjects(*c->gameObject());
    return n;
}

// ---- inspectable fields ----------------------------------------------------------------------------

struct Value {
    // Chooses which member counts: text when set, number otherwise. Truth values travel as the
    // numbers 1 and 0.
    bool isText = false;
    double number = 0;
    std::string text;
    nlohmann::json ToJson() const { return isText ? nlohmann::json(text) : nlohmann::json(number); }
    std::string ToString() const {
        if (isText) return "'" + text + "'";
        return engine::detail::FloatToString(number);
    }
};

Value Number(double v) {
    return {false, v, {}};
}

// One row of what a script may read. Whether it is a text is known without an object, so WaitUntil
// can refuse "<" on a text before it starts to wait.
struct Field {
    const char* component;
    const char* field;
    bool text;
    // The value, or none when the object has no such component.
    std::function<std::optional<Value>(GameObject&)> read;
};

// Builds a numeric row: T is the component looked up on the object, and get may return anything
// that casts to double. An object without a T gives no value, which is not the same as 0.
template <class T, class F>
Field Of(const char* component, const char* field, F get) {
    return {component, field, false, [get](GameObject& go) -> std::optional<Value> {
                T* c = go.GetComponent<T>();
                if (!c) return std::nullopt;
                return Number(static_cast<double>(get(*c)));
            }};
}

const std::vector<Field>& Fields() {
    using engine::Button;
    using engine::CanvasGroup;
    using engine::Image;
    using engine::Slider;
    using engine::Text;
    using engine::VehicleController;
    using P = KX_PlayerHandler;
    // Built on the first call and kept, so the pointers FieldNamed hands out stay valid. The names
    // are the script's vocabulary and need not match the member: "health" reads carHealth.
    static const std::vector<Field> fields = {
        {"Text", "text", true,
         [](GameObject& go) -> std::optional<Value> {
             Text* t = go.GetComponent<Text>();
             if (!t) return std::nullopt;
             return Value{true, 0, t->text};
         }},
        Of<Image>("Image", "fillAmount", [](Image& c) { return c.fillAmount(); }),
        Of<Image>("Image", "alpha", [](Image& c) { return c.color.a; }),
        Of<CanvasGroup>("CanvasGroup", "alpha", [](CanvasGroup& c) { return c.alpha; }),
        Of<Slider>("Slider", "value", [](Slider& c) { return c.value(); }),
        Of<Slider>("Slider", "maxValue", [](Slider& c) { return c.maxValue(); }),
        Of<Button>("Button", "interactable", [](Button& c) { return c.IsInteractable() ? 1 : 0; }),
        {"GameObject", "active", false,
         [](GameObject& go) -> std::optional<Value> { return Number(go.activeInHierarchy() ? 1 : 0); }},
        Of<P>("KX_PlayerHandler", "speed", [](P& c) { return c.speed; }),
        Of<P>("KX_PlayerHandler", "health", [](P& c) { return c.carHealth; }),
        Of<P>("KX_PlayerHandler", "combo", [](P& c) { return c.combo; }),
        Of<P>("KX_PlayerHandler", "score", [](P& c) { return c.score; }),
        Of<P>("KX_PlayerHandler", "distance", [](P& c) { return c.distance; }),
        Of<P>("KX_PlayerHandler", "nearMisses", [](P& c) { return c.nearMisses; }),
        Of<P>("KX_PlayerHandler", "gameOver", [](P& c) { return c.gameOver ? 1 : 0; }),
        Of<VehicleController>("VehicleController", "speed", [](VehicleController& c) { return c.speed(); }),
        Of<KX_GamePlayHandler>("KX_GamePlayHandler", "gameStarted",
                               [](KX_GamePlayHandler& c) { return c.gameStarted ? 1 : 0; }),
    };
    return fields;
}

// "Component.field" to its entry; null with `error` set when there is none.
const Field* FieldNamed(const std::string& name, std::string& error) {
    // Splits at the last dot. A name without one gets an empty field, which matches no row, so a
    // bare "Image" ends in the message "Image has fillAmount, alpha".
    auto dot = name.rfind('.');
    std::string component = dot == std::string::npos ? name : name.substr(0, dot);
    std::string field = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::string known;
    for (const Field& f : Fields()) {
        if (component != f.component) continue;
        if (field == f.field) return &f;
        known += known.empty() ? f.field : std::string(", ") + f.field;
    }
    // Still empty here only when no row has this component; otherwise known lists the fields the
    // script could have asked for.
    if (known.empty()) {
        error =
            "cannot inspect '" + name + "': no component " + component +
            " (Text, Image, CanvasGroup, Slider, Button, GameObject, KX_PlayerHandler, VehicleController, "
            "KX_GamePlayHandler)";
    } else {
        error = "cannot inspect '" + name + "': " + component + " has " + known;
    }
    return nullptr;
}

// ---- the service stand-ins -----------------------------------------------------------------------

engine::MediationFullscreen* FullscreenFormat(const std::string& name) {
    auto& sdk = engine::MediationSdk::Get();
    if (name == "interstitial") return &sdk.interstitial;
    if (name == "rewarded") return &sdk.rewarded;
    if (name == "appopen") return &sdk.appOpen;
    return nullptr;
}

// hold tells whether the word "hold" is allowed: a load may be set to be held, but the answer to a
// held load must be fill or fail. No value means the word was not accepted, and the caller words
// the error.
std::optional<engine::AdLoadOutcome> LoadOutcome(const std::string& word, bool hold) {
    if (word == "fill") return engine::AdLoadOutcome(engine::AdLoadResult::Fill);
    if (word == "fail") return engine::AdLoadOutcome(engine::AdLoadResult::Fail, "No fill (script)");
    if (hold && word == "hold") return engine::AdLoadOutcome(engine::AdLoadResult::Hold);
    return std::nullopt;
}

// Copies the ids into a set, so that each is handled once however many requests carry it, and so
// that the caller's loop does not depend on the request list staying unchanged.
template <class Requests>
std::set<std::string> RequestedIds(const Requests& requests) {
    std::set<std::string> ids;
    for (const auto& r : requests)
        ids.insert(r.id);
    return ids;
}

}  // namespace

// ---- words, files and objects ------------------------------------------------------------------------

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    // inWord is kept apart from word being empty, so that a pair of quotes with nothing between
    // them still counts as a word: setstr NAME "" has three words, the last one empty.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a quote or another backslash. Before any
            // other character it is kept as typed, so "a\nb" stays four characters long.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // Quoted characters were dealt with above, so a # inside quotes is plain text. Outside it
        // ends the line even straight after a word: gas#x gives gas.
        if (c == '#') break;
        // The carriage return counts as a blank, so a script with Windows line ends reads the
        // same.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // A quote does not start a new word: ab"c d"e is the single word "abc de".
        if (c == '"')
            quoted = true;
        else
            word += c;
    }
    if (quoted) {
        error = "a quote is not closed";
        return false;
    }
    if (inWord) words.push_back(word);
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::error_code ec;
    // On Linux a folder can be opened like a file and fails only when read, so it is refused
    // beforehand with a clearer reason. A path that does not exist gives false here and is
    // reported by the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "it is a folder, not a script";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "it does not exist or cannot be opened";
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    // getline stops at the end of the file and at a read error alike; bad() picks out the error,
    // so half a script is not taken for a whole one.
    if (in.bad()) {
        error = "it could not be read to its end";
        return false;
    }
    return true;
}

// Searches the active scene before the persistent one and returns the first match. Without a
// slash, substr(0, npos) is the whole path, and the root itself is the answer.
GameObject* FindByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    auto& eng = engine::Engine::Current();
    for (engine::Scene* s : {&eng.activeScene(), &eng.persistentScene()}) {
        for (GameObject* root : s->GetRootGameObjects()) {
            // A root that is being destroyed is passed over, so that one of the same name can be
            // found in its place.
            if (root->name() != rootName || root->destroying()) continue;
            if (slash == std::string::npos) return root;
            // When the rest of the path is not below this root the search goes on, since several
            // roots may share a name.
            if (auto* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return nullptr;
}

nlohmann::json DumpState() {
    nlohmann::json keys = nlohmann::json::object();
    for (auto& k : engine::Prefs::Keys()) {
        // The getter follows the kind the key was saved with, so a number stays a number in the
        // JSON and a text stays a text.
        switch (engine::Prefs::KindOf(k)) {
            case engine::PrefKind::Int:
                keys[k] = engine::Prefs::GetInt(k);
                break;
            case engine::PrefKind::Float:
                keys[k] = engine::Prefs::GetFloat(k);
                break;
            case engine::PrefKind::String:
                keys[k] = engine::Prefs::GetString(k);
                break;
            case engine::PrefKind::None:
                break;
        }
    }
    auto& scene = engine::SceneManager::GetActiveScene();
    nlohmann::json roots = nlohmann::json::array();
    int objects = 0;
    // Only the active scene is listed and counted; objects of the persistent scene are left out,
    // although FindByPath reaches them.
    for (GameObject* r : scene.GetRootGameObjects()) {
        roots.push_back(r->name());
        objects += CountObjects(*r);
    }
    return {{"keys", keys},
            {"scene",
             {{"name", scene.name()},
              {"buildIndex", scene.buildIndex()},
              {"roots", roots},
              {"objects", objects}}},
            {"timeScale", engine::Time::timeScale()},
            {"frame", engine::Time::frameCount()},
            {"gameTime", engine::Time::time()},
            {"realTime", engine::Time::unscaledTime()}};
}

// ---- the runner ---------------------------------------------------------------------------------------

struct ScriptRunner::Command {
    const char* name;
    // The method gets all words of the line, the command itself as the first. That is how tap,
    // press and release share Pointer and still tell themselves apart.
    bool (ScriptRunner::*run)(const std::vector<std::string>& words);
};

const std::vector<ScriptRunner::Command>& ScriptRunner::Commands() {
    static const std::vector<Command> commands = {
        {"load", &ScriptRunner::Load},
        {"tap", &ScriptRunner::Pointer},
        {"press", &ScriptRunner::Pointer},
        {"release", &ScriptRunner::Pointer},
        {"hold", &ScriptRunner::Hold},
        {"unhold", &ScriptRunner::Hold},
        {"type", &ScriptRunner::Type},
        {"key", &ScriptRunner::Key},
        {"wait", &ScriptRunner::Wait},
        {"dump", &ScriptRunner::Dump},
        {"inspect", &ScriptRunner::Inspect},
        {"screenshot", &ScriptRunner::Screenshot},
        {"set", &ScriptRunner::Set},
        {"setstr", &ScriptRunner::SetString},
        {"kill", &ScriptRunner::Kill},
        {"ad", &ScriptRunner::Ad},
        {"consent", &ScriptRunner::Consent},
        {"online", &ScriptRunner::Online},
        {"remote", &ScriptRunner::Remote},
        {"background", &ScriptRunner::Background},
        {"foreground", &ScriptRunner::Background},
    };
    return commands;
}

ScriptRunner::ScriptRunner(std::vector<std::string> lines, ScriptHost host)
    : lines_(std::move(lines)), host_(std::move(host)) {
    // The three lists exist from the start, so a script that uses none of them reports empty
    // arrays rather than missing keys.
    result_.report["dumps"] = nlohmann::json::array();
    result_.report["inspections"] = nlohmann::json::array();
    result_.report["screenshots"] = nlohmann::json::array();
}

// Returns false so that a method can end with "return Fail(...)". line_ counts from 0 and the
// message from 1.
bool ScriptRunner::Fail(const std::string& why) {
    result_.ok = false;
    result_.error = "line " + std::to_string(line_ + 1) + ": " + why;
    return false;
}

bool ScriptRunner::Step() {
    // A quit request is no failure: false travels up through the running command and ends Run,
    // while result_.ok and the error text stay as they were.
    if (engine::Application::quitRequested()) return false;  // SIGTERM or SIGINT: stop, save, exit
    // Without a host callback the engine is stepped directly. A host that supplies one runs the
    // frame itself, and its false fails the script.
    if (!host_.step) {
        engine::Engine::Current().Step(kDt);
        return true;
    }
    return host_.step(kDt) || Fail("the window was closed");
}

bool ScriptRunner::Steps(long long frames) {
    for (long long f = 0; f < frames; ++f)
        if (!Step()) return false;
    return true;
}

// With setupOnly only the leading set and setstr lines run, along with blank and comment lines
// between them. The first other command stops it with true and without moving next_, so a later
// full Run carries on at that very line.
bool ScriptRunner::Run(bool setupOnly) {
    while (result_.ok && next_ < lines_.size() && !engine::Application::quitRequested()) {
        line_ = next_;
        std::vector<std::string> w;
        std::string error;
        if (!SplitWords(lines_[line_], w, error)) return Fail(error);
        if (w.empty()) {
            ++next_;
            continue;
        }
        if (setupOnly && w[0] != "set" && w[0] != "setstr") return true;
        // Moved on before the command runs: next_ already points to the following line, while
        // line_ still names this one for Fail and the report.
        ++next_;
        const Command* command = nullptr;
        for (const Command& c : Commands())
            if (w[0] == c.name) command = &c;
        if (!command) return Fail("cannot read '" + lines_[line_] + "'");
        if (!(this->*command->run)(w)) return false;
    }
    return result_.ok;
}

bool ScriptRunner::Load(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: load INDEX|NAME");
    long long index = 0;
    // The upper bound keeps the casts to int from changing the number. A word that is not such a
    // number, like "-1" or "3rd", is looked up as a scene name.
    bool numeric = ParseInt(w[1], index) && index >= 0 && index <= INT_MAX;
    if (numeric ? !engine::SceneManager::HasScene(static_cast<int>(index))
                : !engine::SceneManager::HasScene(w[1]))
        return Fail("no scene '" + w[1] + "'");
    if (numeric)
        engine::SceneManager::LoadSceneNow(static_cast<int>(index));
    else
        engine::SceneManager::LoadSceneNow(w[1]);
    return true;
}

bool ScriptRunner::Pointer(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: " + w[0] + " PATH");
    GameObject* go = FindByPath(w[1]);
    // Missing and inactive objects get the same message, so a path that Inspect accepts can still
    // be refused here.
    if (!go || !go->activeInHierarchy()) return Fail("no active object at '" + w[1] + "'");
    auto& events = engine::EventSystem::Get();
    bool ok = w[0] == "tap" ? events.Click(go) : w[0] == "press" ? events.Press(go) : events.Release(go);
    if (!ok) return Fail("'" + w[1] + "' is not a UI object");
    // Runs one frame, so that the game has a chance to react before the next line is read.
    return Step();
}

bool ScriptRunner::Hold(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: " + w[0] + " CONTROL");
    auto* b = ControlNamed(w[1]);
    if (!b)
        return Fail("no control '" + w[1] + "' (gas, brake, left, right, nitro, handbrake) in this scene");
    // Only sets the flag; no frame passes. "hold gas" followed by "hold left" therefore puts both
    // controls down before the next frame, and a wait must follow for them to have time to act.
    b->pressed = w[0] == "hold";
    return true;
}

bool ScriptRunner::Type(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: type TEXT");
    // Stops at the line that typed too early, instead of at some later check that misses the text.
    if (!engine::InputField::editing()) return Fail("no text field is being edited (tap one first)");
    if (host_.type)
        host_.type(w[1]);
    else
        engine::InputField::TypeText(w[1]);
    return Step();
}

bool ScriptRunner::Key(const std::vector<std::string>& w) {
    using K = engine::InputField::EditKey;
    static const std::pair<const char*, K> keys[] = {
        {"backspace", K::Backspace}, {"delete", K::Delete}, {"left", K::Left},   {"right", K::Right},
        {"home", K::Home},           {"end", K::End},       {"enter", K::Enter}, {"escape", K::Escape},
    };
    if (w.size() != 2) return Fail("usage: key backspace|delete|left|right|home|end|enter|escape");
    // The name is checked against the table even when the host takes the key, so host_.key is
    // called with these eight words only.
    const auto* found =
        std::find_if(std::begin(keys), std::end(keys), [&](const auto& k) { return w[1] == k.first; });
    if (found == std::end(keys))
        return Fail("no key '" + w[1] + "' (backspace delete left right home end enter escape)");
    if (!engine::InputField::editing()) return Fail("no text field is being edited (tap one first)");
    if (host_.key)
        host_.key(w[1]);
    else
        engine::InputField::PressKey(found->second);
    return Step();
}

bool ScriptRunner::Wait(const std::vector<std::string>& w) {
    if (w.size() >= 2 && w[1] == "until") return WaitUntil(w);
    if (w.size() != 3) return Fail("usage: wait N frames|seconds|realseconds, or wait until ...");
    double n = 0;
    if (!ParseDouble(w[1], n) || n < 0) return Fail("'" + w[1] + "' is not a number");
    const std::string& unit = w[2];
    if (unit == "frames" || unit == "frame") {
        // "2.0" passes as two frames, "1.5" does not.
        if (n != std::floor(n)) return Fail("wait takes a whole number of frames, not " + w[1]);
        if (n > static_cast<double>(kMaxWaitFrames))
            return Fail("cannot wait " + w[1] + " frames (at most " + std::to_string(kMaxWaitFrames) + ")");
        return Steps(static_cast<long long>(n));
    }
    if (unit != "seconds" && unit != "second" && unit != "realseconds" && unit != "realsecond")
        return Fail("wait takes frames, seconds or realseconds");
    if (n > kMaxWaitSeconds)
        return Fail("cannot wait " + w[1] + " " + unit + " (at most " +
                    std::to_string(static_cast<long long>(kMaxWaitSeconds)) + ")");
    // Rounded up to whole steps: 0.5 s takes 30 frames and 0.51 s, which is 30.6 steps, takes 31.
    // The small term keeps a tiny rounding excess over a whole number from costing one more frame.
    if (unit == "realseconds" || unit == "realsecond") return Steps(std::llround(std::ceil(n / kDt - 1e-6)));
    const double until = engine::Time::time() + n;
    // Game time may run slowly or stand still, so the wait is also limited in unscaled time: 100 s
    // for each second asked, plus 60. "wait 2 seconds" gives up after 260, which leaves room for a
    // time scale of 0.01 but ends the wait at 0.
    const double guard = engine::Time::unscaledTime() + n * 100 + 60;
    // The margin keeps a sum of steps that falls a hair short of the goal from costing an extra
    // frame.
    while (engine::Time::time() + 1e-9 < until) {
        if (engine::Time::unscaledTime() > guard)
            return Fail("game time does not run (time scale " + std::to_string(engine::Time::timeScale()) +
                        ")");
        if (!Step()) return false;
    }
    return true;
}

bool ScriptRunner::WaitUntil(const std::vector<std::string>& w) {
    const char* usage = "usage: wait until PATH Component.field OP VALUE [timeout S]";
    // Words are taken by position: six without a timeout, eight with "timeout" and its number. A
    // path or text with blanks must therefore be quoted.
    if (w.size() != 6 && w.size() != 8) return Fail(usage);
    double timeout = kDefaultTimeout;
    if (w.size() == 8) {
        if (w[6] != "timeout") return Fail(usage);
        if (!ParseDouble(w[7], timeout) || timeout < 0) return Fail("'" + w[7] + "' is not a number");
        if (timeout > kMaxWaitSeconds)
            return Fail("cannot wait " + w[7] + " seconds (at most " +
                        std::to_string(static_cast<long long>(kMaxWaitSeconds)) + ")");
    }
    std::string error;
    const Field* field = FieldNamed(w[3], error);
    if (!field) return Fail(error);
    const std::string& op = w[4];
    static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
    if (!ops.count(op)) return Fail("'" + op + "' is not one of == != < <= > >=");
    double target = 0;
    if (field->text) {
        if (op != "==" && op != "!=") return Fail("texts compare with == or != only");
    } else if (w[5] == "true" || w[5] == "false") {
        // Truth values are read as 1 and 0, so "true" and "1" mean the same in a script.
        target = w[5] == "true" ? 1 : 0;
    } else if (!ParseDouble(w[5], target)) {
        return Fail("'" + w[5] + "' is not a number");
    }
    auto holds = [&](const Value& v) {
        // Both sides must agree: with "!=" the right side is false, so the condition holds when
        // the texts differ.
        if (field->text) return (v.text == w[5]) == (op == "==");
        // == and != compare exactly, with no tolerance, which suits whole numbers and truth
        // values.
        if (op == "==") return v.number == target;
        if (op == "!=") return v.number != target;
        if (op == "<") return v.number < target;
        if (op == "<=") return v.number <= target;
        if (op == ">") return v.number > target;
        return v.number >= target;
    };
    // The timeout becomes a number of steps: the default of 60 s gives 3600 frames. A slow machine
    // takes longer but does not time out earlier.
    const long long frames = std::llround(std::ceil(timeout / kDt - 1e-6));
    // Replaced by what each later look finds, so the timeout message can tell how far the value
    // got.
    std::string last = "there is no object at '" + w[2] + "'";
    for (long long f = 0;; ++f) {
        // Looked up anew before each step, because the object may be created or replaced during
        // the wait. A missing object or component is no error until the time is up.
        if (GameObject* go = FindByPath(w[2])) {
            if (std::optional<Value> v = field->read(*go)) {
                if (holds(*v)) return true;
                last = w[3] + " is " + v->ToString();
            } else {
                last = "'" + w[2] + "' has no " + field->component;
            }
        }
        // Tested after the check and before the step: a condition that already holds costs no
        // frame, timeout 0 checks exactly once, and N frames give N + 1 checks.
        if (f >= frames) break;
        if (!Step()) return false;
    }
    return Fail("timed out after " + engine::detail::FloatToString(timeout) + " s waiting for " + w[2] + " " +
                w[3] + " " + op + " " + w[5] + ": " + last);
}

bool ScriptRunner::Dump(const std::vector<std::string>& w) {
    if (w.size() != 1) return Fail("usage: dump");
    result_.report["dumps"].push_back(DumpState());
    return true;
}

bool ScriptRunner::Inspect(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("usage: inspect PATH Component.field");
    std::string error;
    const Field* field = FieldNamed(w[2], error);
    if (!field) return Fail(error);
    // There is no test for being active as in Pointer, so a script can read GameObject.active of a
    // hidden object and get 0.
    GameObject* go = FindByPath(w[1]);
    if (!go) return Fail("no object at '" + w[1] + "'");
    std::optional<Value> v = field->read(*go);
    if (!v) return Fail("'" + w[1] + "' has no " + field->component);
    result_.report["inspections"].push_back(
        {{"line", line_ + 1}, {"path", w[1]}, {"field", w[2]}, {"value", v->ToJson()}});
    return true;
}

bool ScriptRunner::Screenshot(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: screenshot FILE");
    if (!host_.screenshot) return Fail("screenshot needs the window build (run without --headless)");
    std::string error;
    if (!host_.screenshot(w[1], error)) return Fail(error);
    // Added only after the host reported success, so the report lists no picture that failed.
    result_.report["screenshots"].push_back({{"line", line_ + 1}, {"file", w[1]}});
    return true;
}

bool ScriptRunner::Set(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("usage: set KEY NUMBER");
    long long i = 0;
    double d = 0;
    // The spelling decides the saved kind: "5" is saved as a whole number, "5.0" as a float. A
    // whole number such as 3000000000 that is too big for an int is refused, not turned into a
    // float.
    if (ParseInt(w[2], i)) {
        if (i < INT_MIN || i > INT_MAX) return Fail("'" + w[2] + "' does not fit a saved whole number");
        engine::Prefs::SetInt(w[1], static_cast<int>(i));
    } else if (ParseDouble(w[2], d) && std::fabs(d) <= 3.4e38) {
        // The limit in the test lies just below the largest float, so the cast cannot overflow.
        engine::Prefs::SetFloat(w[1], static_cast<float>(d));
    } else {
        return Fail("'" + w[2] + "' is not a number (setstr saves a text)");
    }
    // Saved at once, so that the value is stored even if the next line is kill.
    return engine::Prefs::Save() || Fail("the saved state could not be written");
}

bool ScriptRunner::SetString(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("usage: setstr KEY TEXT (quote a text with spaces)");
    engine::Prefs::SetString(w[1], w[2]);
    return engine::Prefs::Save() || Fail("the saved state could not be written");
}

bool ScriptRunner::Kill(const std::vector<std::string>& w) {
    if (w.size() != 1) return Fail("usage: kill");
    std::fprintf(stderr, "laneweaver: killed by the script at line %zu\n", line_ + 1);
    // SIGKILL leaves no exit work to write out buffered text, so the message is pushed out first.
    std::fflush(stderr);
    // A host callback takes the place of the signal, and the run then ends with the error
    // "killed". Without one the process ends on the spot, with no quit callbacks and no last save,
    // as in a crash.
    if (host_.kill) {
        host_.kill();
        return Fail("killed");
    }
    std::raise(SIGKILL);
    return false;
}

bool ScriptRunner::Ad(const std::vector<std::string>& w) {
    const char* usage =
        "usage: ad interstitial|rewarded|appopen|direct-appopen load|answer|autoclose|close VALUE";
    if (w.size() != 4) return Fail(usage);
    const std::string &format = w[1], &what = w[2], &value = w[3];
    // Handled apart from the other formats, since it goes to AdsSdk and not to the mediation
    // formats FullscreenFormat knows.
    if (format == "direct-appopen") {
        auto& sdk = engine::AdsSdk::Get();
        if (what == "load") {
            auto o = LoadOutcome(value, true);
            if (!o) return Fail("ad load takes fill, fail or hold");
            sdk.appOpenLoads.SetDefault(*o);
            return true;
        }
        if (what == "answer") {
            auto o = LoadOutcome(value, false);
            if (!o) return Fail("ad answer takes fill or fail");
            // Only the total of held loads can be asked here, not which id they belong to. So each
            // id is answered until the total stops falling, then the next is tried; with two loads
            // held for one id, the total goes 2, 1, 0 and the loop ends.
            for (const std::string& id : RequestedIds(sdk.appOpenRequests))
                for (int before = sdk.heldAppOpenLoads(); before > 0; before = sdk.heldAppOpenLoads()) {
                    sdk.AnswerHeldAppOpen(id, *o);
                    if (sdk.heldAppOpenLoads() == before) break;  // none of this identifier left
                }
            return true;
        }
        return Fail("direct-appopen takes load or answer");
    }
    engine::MediationFullscreen* ads = FullscreenFormat(format);
    if (!ads) return Fail("no ad format '" + format + "' (interstitial, rewarded, appopen, direct-appopen)");
    if (what == "load") {
        auto o = LoadOutcome(value, true);
        if (!o) return Fail("ad load takes fill, fail or hold");
        ads->loads.SetDefault(*o);
    } else if (what == "answer") {
        auto o = LoadOutcome(value, false);
        if (!o) return Fail("ad answer takes fill or fail");
        // Here the held loads can be counted for each id, so every id is simply answered until it
        // has none left.
        for (const std::string& id : RequestedIds(ads->loadRequests()))
            while (ads->heldCount(id) > 0)
                ads->AnswerHeld(id, *o);
    } else if (what == "autoclose") {
        if (value != "on" && value != "off") return Fail("ad autoclose takes on or off");
        ads->autoFinish = value == "on";
    } else if (what == "close") {
        if (value != "reward" && value != "noreward") return Fail("ad close takes reward or noreward");
        // Each id that is showing gets the same ending. With none showing the line fails, so a
        // script notices an ad that did not appear.
        bool closed = false;
        for (const std::string& id : RequestedIds(ads->loadRequests()))
            if (ads->IsShowing(id)) {
                ads->Finish(id, value == "reward");
                closed = true;
            }
        if (!closed) return Fail("no " + format + " ad is showing");
    } else {
        return Fail(usage);
    }
    return true;
}

bool ScriptRunner::Consent(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("usage: consent required|notrequired|give|refuse");
    auto& sdk = engine::ConsentSdk::Get();
    if (w[1] == "required" || w[1] == "notrequired") {
        sdk.ReportConsentRequired(w[1] == "required");
    } else if (w[1] == "give" || w[1] == "refuse") {
        // give and refuse need a form on the screen, while required and notrequired are accepted
        // at any time.
        if (!sdk.formShowing()) return Fail("no consent form is showing");
        sdk.Dismiss(w[1] == "give");
    } else {
        return Fail("usage: consent required|notrequired|give|refuse");
    }
    return true;
}

bool ScriptRunner::Online(const std::vector<std::string>& w) {
    using R = engine::NetworkReachability;
    if (w.size() != 2 || (w[1] != "wifi" && w[1] != "mobile" && w[1] != "off"))
        return Fail("usage: online wifi|mobile|off");
    engine::Application::SetInternetReachability(w[1] == "wifi"     ? R::ReachableViaLocalAreaNetwork
                                                 : w[1] == "mobile" ? R::ReachableViaCarrierDataNetwork
                                                                    : R::NotReachable);
    return true;
}

bool ScriptRunner::Remote(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("usage: remote KEY VALUE");
    // Both words are passed on as text and nothing is parsed, so 5 arrives as "5".
    engine::CloudRemoteConfig::SetServerValue(w[1], w[2]);
    return true;
}

bool ScriptRunner::Background(const std::vector<std::string>& w) {
    if (w.size() != 1) return Fail("usage: " + w[0]);
    // Serves both words: "foreground" gives false. No frame runs here, so the game moves on only
    // with a later command that steps.
    engine::Application::SetPaused(w[0] == "background");
    return true;
}

// The runner works on its own copies of the lines and the host. Run's return value is not needed,
// as the result carries ok, the error and the report; a run cut short by a quit request shows no
// error there.
ScriptResult RunScript(const std::vector<std::string>& lines, const ScriptHost& host) {
    ScriptRunner runner(lines, host);
    runner.Run();
    return runner.result();
}

}  // namespace app
