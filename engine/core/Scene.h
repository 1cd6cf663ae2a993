// Scenes and the scene manager. A scene is built by a registered builder; loading one is carried out
// at the end of the frame, after every non-persistent object got its disable and destroy callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;
class Transform;

class Scene {
public:
    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class GameObject;
    int buildIndex_ = -1;
    std::string name_;
    bool loaded_ = false;
    std::vector<Transform*> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Registers a scene for the whole process. Builders create the scene's objects with
    // GameObject::Create and Instantiate; callbacks run once the builder returns.
    static void RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder);
    static bool HasScene(int buildIndex);
    static bool HasScene(const std::string& name);
    static int sceneCountInBuildSettings();

    // Requests a load at the end of this frame; the last request of a frame wins. An unknown index
    // or name is logged and ignored.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    // Loads at once (between frames: tests and start-up).
    static void LoadSceneNow(int buildIndex);
    static void LoadSceneNow(const std::string& name);

    static Scene& GetActiveScene();

    // Raised after a scene was built and its objects got Awake and OnEnable.
    static inline Event<Scene&> sceneLoaded;
};

}  // namespace engine
