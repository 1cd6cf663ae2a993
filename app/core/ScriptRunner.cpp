#include "app/core/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Core.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/MobileControls.h"

namespace app {

using engine::GameObject;

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool ToDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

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

int CountObjects(GameObject& go) {
    int n = 1;
    for (auto* c : go.transform()->children())
        n += CountObjects(*c->gameObject());
    return n;
}

}  // namespace

GameObject* FindByPath(const std::string& path) {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    GameObject* found = nullptr;
    auto& eng = engine::Engine::Current();
    for (engine::Scene* s : {&eng.activeScene(), &eng.persistentScene()}) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name() != rootName || root->destroying()) continue;
            if (slash == std::string::npos) return root;
            if (auto* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
    }
    return found;
}

nlohmann::json DumpState() {
    nlohmann::json keys = nlohmann::json::object();
    for (auto& k : engine::Prefs::Keys()) {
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

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return true;
}

ScriptResult RunScript(const std::vector<std::string>& lines) {
    ScriptResult result;
    auto& eng = engine::Engine::Current();
    nlohmann::json dumps = nlohmann::json::array();
    const float dt = 1.0f / 60.0f;
    for (size_t i = 0; i < lines.size() && !engine::Application::quitRequested(); ++i) {
        auto fail = [&](const std::string& why) {
            result.ok = false;
            result.error = "line " + std::to_string(i + 1) + ": " + why;
        };
        std::string line = lines[i];
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "load" && w.size() == 2) {
            int index = 0;
            auto r = std::from_chars(w[1].data(), w[1].data() + w[1].size(), index);
            bool numeric = r.ec == std::errc() && r.ptr == w[1].data() + w[1].size();
            if (numeric ? !engine::SceneManager::HasScene(index) : !engine::SceneManager::HasScene(w[1])) {
                fail("no scene '" + w[1] + "'");
                break;
            }
            if (numeric)
                engine::SceneManager::LoadSceneNow(index);
            else
                engine::SceneManager::LoadSceneNow(w[1]);
        } else if ((cmd == "tap" || cmd == "press" || cmd == "release") && w.size() == 2) {
            GameObject* go = FindByPath(w[1]);
            if (!go || !go->activeInHierarchy()) {
                fail("no active object at '" + w[1] + "'");
                break;
            }
            auto& events = engine::EventSystem::Get();
            bool ok = cmd == "tap"     ? events.Click(go)
                      : cmd == "press" ? events.Press(go)
                                       : events.Release(go);
            if (!ok) {
                fail("'" + w[1] + "' is not a UI object");
                break;
            }
            eng.Step(dt);
        } else if ((cmd == "hold" || cmd == "unhold") && w.size() == 2) {
            auto* b = ControlNamed(w[1]);
            if (!b) {
                fail("no control '" + w[1] + "' (gas, brake, left, right, nitro, handbrake) in this scene");
                break;
            }
            b->pressed = cmd == "hold";
        } else if (cmd == "wait" && w.size() == 3) {
            double n = 0;
            if (!ToDouble(w[1], n)) {
                fail("'" + w[1] + "' is not a number");
                break;
            }
            if (w[2] == "frames" || w[2] == "frame") {
                for (int f = 0; f < static_cast<int>(n) && !engine::Application::quitRequested(); ++f)
                    eng.Step(dt);
            } else if (w[2] == "seconds" || w[2] == "second") {
                double until = engine::Time::time() + n;
                double guard = engine::Time::unscaledTime() + n * 100 + 60;
                while (engine::Time::time() + 1e-9 < until && !engine::Application::quitRequested()) {
                    if (engine::Time::unscaledTime() > guard) {
                        fail("game time does not run (time scale " +
                             std::to_string(engine::Time::timeScale()) + ")");
                        break;
                    }
                    eng.Step(dt);
                }
                if (!result.ok) break;
            } else if (w[2] == "realseconds" || w[2] == "realsecond") {
                const int frames = static_cast<int>(std::ceil(n / dt - 1e-6));
                for (int f = 0; f < frames && !engine::Application::quitRequested(); ++f)
                    eng.Step(dt);
            } else {
                fail("wait takes frames, seconds or realseconds");
                break;
            }
        } else if (cmd == "dump" && w.size() == 1) {
            dumps.push_back(DumpState());
        } else {
            fail("cannot read '" + lines[i] + "'");
            break;
        }
    }
    result.report["dumps"] = dumps;
    return result;
}

}  // namespace app
