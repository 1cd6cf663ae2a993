// A named node of a scene: a transform, a tag, a layer, an active flag and its components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Behaviour;
template <class T>
constexpr uint8_t FrameCallbacksOf();
class Transform;
class Scene;
struct Prefab;

class GameObject : public Object {
public:
    // Makes an empty object in the active scene (under `parent` when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The first active object with the tag, or null.
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // The first active object of that name among all loaded objects, or null.
    static GameObject* Find(const std::string& name);

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // The recipe this object was built from (null for objects made in code).
    const Prefab* prefab() const { return prefab_.get(); }

    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* c = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) c->frameCallbacks_ = FrameCallbacksOf<T>();
        Attach(std::move(owned));
        return c;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Changes whenever a component is added or removed: while it stands, GetComponent finds what
    // it found before.
    uint32_t componentsVersion() const { return componentsVersion_; }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](GameObject& go) {
            for (auto* c : go.GetComponents<T>())
                out.push_back(c);
            return true;
        });
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->parentObject())
            if (auto c = go->GetComponent<T>()) return c;
        return nullptr;
    }
    GameObject* parentObject() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Replaces the plain transform with a derived one (a RectTransform), keeping pose and links.
    template <class T>
    T* ReplaceTransform() {
        auto owned = std::make_unique<T>();
        T* t = owned.get();
        SwapTransform(std::move(owned));
        return t;
    }

    // Calls the method of that name on every behaviour here that registered it.
    void SendMessage(const std::string& method) const;

private:
    friend class Engine;
    friend class Transform;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void SwapTransform(std::unique_ptr<Transform> t);
    void VisitTree(bool includeInactive, const std::function<bool(GameObject&)>& fn) const;

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::shared_ptr<const Prefab> prefab_;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 1;
};

}  // namespace engine

#include "engine/core/Transform.h"
