/*
 * Checks how long two singleton bases hold on to their instance. The plain one points at the
 * newest component and is emptied by a scene change or by shutdown, while the persistent one keeps
 * its first copy through scene loads and gets rid of later ones. The fixture registers scene A,
 * which builds one SceneRoot, and an empty scene B, so a test can fill or clear the pointer by
 * loading one or the other.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SingletonPersistent.h"
#include "tests/support/EngineTest.h"

namespace {

class SceneRoot : public Singleton<SceneRoot> {};
class Keeper : public SingletonPersistent<Keeper> {
public:
    void Awake() override {
        SingletonPersistent<Keeper>::Awake();
        ++awakes;
    }
    // Stays at 1 when the kept copy is carried over a scene load without being woken a second
    // time.
    int awakes = 0;
};

constexpr int kSceneA = 90;
constexpr int kSceneB = 91;

class SingletonTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene(kSceneA, "SingletonSceneA", [](engine::Scene&) {
            engine::GameObject::Create("Root")->AddComponent<SceneRoot>();
        });
        engine::SceneManager::RegisterScene(kSceneB, "SingletonSceneB", [](engine::Scene&) {});
    }
};

TEST_F(SingletonTest, LastCreatedWinsAndASceneChangeClearsIt) {
    engine::SceneManager::LoadSceneNow(kSceneA);
    auto* first = SceneRoot::Instance();
    ASSERT_NE(first, nullptr);
    auto* second = engine::GameObject::Create("Second")->AddComponent<SceneRoot>();
    EXPECT_EQ(SceneRoot::Instance(), second);
    EXPECT_TRUE(first->gameObject()->alive()) << "the first is not destroyed";

    engine::SceneManager::LoadSceneNow(kSceneB);
    EXPECT_EQ(SceneRoot::Instance(), nullptr);
    engine::SceneManager::LoadSceneNow(kSceneA);
    EXPECT_NE(SceneRoot::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceIsWritable) {
    auto* a = engine::GameObject::Create("A")->AddComponent<SceneRoot>();
    engine::GameObject::Create("B")->AddComponent<SceneRoot>();
    SceneRoot::SetInstance(a);
    EXPECT_EQ(SceneRoot::Instance(), a);
    SceneRoot::SetInstance(nullptr);
    EXPECT_EQ(SceneRoot::Instance(), nullptr);
}

TEST_F(SingletonTest, QuitClearsAndDestroys) {
    engine::SceneManager::LoadSceneNow(kSceneA);
    // Taken before the shutdown, because Instance() is null afterwards and could no longer lead to
    // the object. The Ref turns false once the object is destroyed, which a raw pointer could not
    // show.
    engine::Ref<engine::GameObject> go = SceneRoot::Instance()->gameObject();
    Frames(1);  // the quit callback reaches components that have run
    engine->Shutdown();
    EXPECT_EQ(SceneRoot::Instance(), nullptr);
    // The pointer is already empty straight after Shutdown; the destruction of the object is
    // checked one step later.
    engine->Step(0.01f);
    EXPECT_FALSE(go);
}

TEST_F(SingletonTest, PersistentSecondCopyDestroysItselfAndTheFirstSurvivesLoads) {
    engine::SceneManager::LoadSceneNow(kSceneA);
    auto* first = engine::GameObject::Create("Keeper")->AddComponent<Keeper>();
    ASSERT_EQ(Keeper::Instance(), first);
    // Held by Ref, since the copy is gone after the next frame and a raw pointer would dangle.
    engine::Ref<engine::GameObject> secondGo = engine::GameObject::Create("Keeper2");
    secondGo->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    Frames(1);
    EXPECT_FALSE(secondGo) << "the copy is destroyed";

    engine::Ref<Keeper> kept = first;
    engine::SceneManager::LoadSceneNow(kSceneB);
    ASSERT_TRUE(kept) << "the first survives the scene load";
    EXPECT_EQ(Keeper::Instance(), kept.get());
    EXPECT_EQ(kept->awakes, 1);
}

}  // namespace
