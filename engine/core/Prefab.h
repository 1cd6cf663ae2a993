// Prefabs: named recipes that build a hierarchy, and Instantiate, which builds a fresh copy.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;
    // Fills the root (already named "<name>(Clone)") with components and children. Runs before any
    // callback, like loading serialized data: set fields here, the callbacks come after.
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// The registry scene data fills; assets name prefabs by their name.
class Prefabs {
public:
    static void Register(Prefab prefab);
    static const Prefab* Find(const std::string& name);
    static std::vector<std::string> Names();
};

// Builds a copy of the prefab at a world pose, under `parent` when given, and runs its Awake and
// OnEnable callbacks. Null (with an error line) for an empty prefab.
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// A copy of an object built from a prefab (a scene object scene data gave its recipe).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

// Destroys at the end of the frame, or after `delay` seconds of game time.
class Object;
void Destroy(Object* obj, float delay = 0);
// Destroys now, with the disable and destroy callbacks; for measuring clones and for tests.
void DestroyImmediate(Object* obj);
// Keeps a root object (or the root of the given object) alive across scene loads.
void DontDestroyOnLoad(Object* obj);

// The first active, enabled component of type T among all loaded objects, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine
