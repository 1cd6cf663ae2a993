// A fresh engine per test, on a manual clock, with the preference store in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace testsupport {

// A folder under the system temp dir, removed with everything in it when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { engine.reset(); }

    // A new engine over the same data folder (what survives is what was saved).
    void Restart(uint64_t seed = 1) {
        engine.reset();
        engine::EngineOptions o;
        o.dataDir = dir.path().string();
        o.seed = seed;
        engine = std::make_unique<engine::Engine>(o);
    }
    // Frames of `dt` real seconds.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine->Step(dt);
    }
    void Seconds(float s, float dt = 1.0f / 60.0f) { engine->RunFor(s, dt); }
    // The object at "Root/child/grandchild" in the loaded scene, or null.
    static engine::GameObject* Named(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace testsupport
