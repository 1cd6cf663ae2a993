/*
 * Keeps the prefabs by name and forwards the free functions for creating, destroying and
 * preserving objects to the current engine. Creation reports a missing recipe with an error line
 * and null, while the destroy calls do nothing when no engine exists.
 */
#include "engine/core/Prefab.h"

#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Prefab>>& Registry() {
    // Built on first use, so registration during static initialization works in any order.
    static std::map<std::string, std::unique_ptr<Prefab>> r;
    return r;
}
}  // namespace

void Prefabs::Register(Prefab prefab) {
    auto& r = Registry();
    auto it = r.find(prefab.name);
    if (it != r.end()) {
        *it->second = std::move(prefab);  // keep the address stable for holders
        return;
    }
    // The name is copied first because moving the prefab into the new entry would empty it.
    std::string name = prefab.name;
    r.emplace(std::move(name), std::make_unique<Prefab>(std::move(prefab)));
}

// The pointer stays valid across later registrations, but registering the same name again changes
// what it points to.
const Prefab* Prefabs::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

// Names come out sorted, as the map keeps them in order.
std::vector<std::string> Prefabs::Names() {
    std::vector<std::string> out;
    for (auto& [n, p] : Registry())
        out.push_back(n);
    return out;
}

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Engine::Current().InstantiatePrefab(prefab, position, rotation, parent, true);
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::Current().InstantiatePrefab(prefab, {}, {}, parent, false);
}

GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    if (!prefab) {
        Log::Error("Cannot instantiate a missing prefab");
        return nullptr;
    }
    return Instantiate(*prefab, position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    if (!original.prefab()) {
        Log::Error("Cannot copy {0}: it was not built from a prefab", original.name());
        return nullptr;
    }
    // Only the recipe and the current world pose are passed on, so changes made to the original
    // since it was built are not copied.
    Prefab p = *original.prefab();
    return Engine::Current().InstantiatePrefab(p, original.transform()->position(),
                                               original.transform()->rotation(), parent, true);
}

void Destroy(Object* obj, float delay) {
    if (auto* e = Engine::TryCurrent()) e->MarkForDestroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
    if (auto* e = Engine::TryCurrent()) e->DestroyNow(obj);
}

void DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->alive()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A component stands for the object that owns it; any other kind of object is ignored.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    Engine::Current().MakePersistent(*go);
}

}  // namespace engine
