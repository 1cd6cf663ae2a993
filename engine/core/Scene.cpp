/*
 * Maps build indexes to scene names and builders, and turns load calls into requests to the
 * current engine. Loading by name first resolves the name to an index. LoadScene hands over a
 * request, whereas LoadSceneNow has the engine load immediately; unknown names are logged and
 * change nothing.
 */
#include "engine/core/Scene.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    SceneBuilder builder;
};
std::map<int, Entry>& Registry() {
    static std::map<int, Entry> r;
    return r;
}
// Searches in index order, so of several scenes sharing a name the lowest index wins. The -1 for
// not found means a scene under a negative index cannot be reached by name.
int IndexOf(const std::string& name) {
    for (auto& [i, e] : Registry())
        if (e.name == name) return i;
    return -1;
}
}  // namespace

namespace detail {
// Returns null and leaves name untouched when the index is unknown; name itself may be null.
const SceneBuilder* FindSceneBuilder(int buildIndex, std::string* name) {
    auto& r = Registry();
    auto it = r.find(buildIndex);
    if (it == r.end()) return nullptr;
    if (name) *name = it->second.name;
    return &it->second.builder;
}
}  // namespace detail

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_)
        out.push_back(t->gameObject());
    return out;
}

void SceneManager::RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder) {
    // Registering an index again replaces its name and builder.
    Registry()[buildIndex] = Entry{name, std::move(builder)};
}

bool SceneManager::HasScene(int buildIndex) {
    return Registry().count(buildIndex) != 0;
}
bool SceneManager::HasScene(const std::string& name) {
    return IndexOf(name) >= 0;
}

int SceneManager::sceneCountInBuildSettings() {
    int n = 0;
    for (auto& [i, e] : Registry())
        n += i >= 0;
    return n;
}

void SceneManager::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error(
            "Scene with build index {0} couldn't be loaded because it has not been added to the build "
            "settings",
            buildIndex);
        return;
    }
    Engine::Current().RequestSceneLoad(buildIndex);
}

void SceneManager::LoadScene(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("Scene \"{0}\" couldn't be loaded because it has not been added to the build settings",
                   name);
        return;
    }
    Engine::Current().RequestSceneLoad(i);
}

void SceneManager::LoadSceneNow(int buildIndex) {
    // The index goes to the engine without the check and error line that LoadScene has.
    Engine::Current().LoadSceneImmediately(buildIndex);
}

void SceneManager::LoadSceneNow(const std::string& name) {
    int i = IndexOf(name);
    if (i < 0) {
        Log::Error("Scene \"{0}\" couldn't be loaded because it has not been added to the build settings",
                   name);
        return;
    }
    LoadSceneNow(i);
}

Scene& SceneManager::GetActiveScene() {
    return Engine::Current().activeScene();
}

}  // namespace engine
