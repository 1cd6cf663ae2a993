// Objects destroyed or made from inside callbacks, and messages whose receiver changes meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Checks that the engine survives callbacks that destroy or create objects while it is still
// walking them. Behaviours append what happened to them to the shared journal, and each test then
// reads it to see which callbacks ran, in what order or how often. SetUp empties the journal, and
// tests that loop over cases empty it again for each case. The killers act through
// DestroyImmediate, so the victim goes in the middle of the engine's own loop; a few frames
// afterwards give late callbacks a chance to show up.
std::vector<std::string> journal;

// Counts whole entries, not prefixes: "b:Awake" does not match "k:Awake".
int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : journal)
        n += e == entry;
    return n;
}

// Destroys its victim at once from the callback named by `when`.
class Killer : public Behaviour {
public:
    // With the default kNever a Killer only records, which is how the victim's own Killer is used.
    enum When { kNever, kAwake, kOnDisable, kOnDestroy };
    When when = kNever;
    // A Ref turns null once its object is destroyed, so a victim that is already gone is skipped.
    Ref<GameObject> victim;
    std::string label = "k";
    void Awake() override { Note("Awake", kAwake); }
    void OnEnable() override { journal.push_back(label + ":OnEnable"); }
    void Start() override { journal.push_back(label + ":Start"); }
    void OnDisable() override { Note("OnDisable", kOnDisable); }
    void OnDestroy() override { Note("OnDestroy", kOnDestroy); }

private:
    void Note(const char* what, When w) {
        // Logged before the kill, so the journal shows the cause ahead of any callbacks the victim
        // gets from it.
        journal.push_back(label + ":" + what);
        if (when == w)
            if (GameObject* v = victim.get()) DestroyImmediate(v);
    }
};

// A global rather than a field, because Awake runs inside AddComponent, before the caller has a
// pointer through which to set one.
bool killWholeObject = false;
// Removes itself (or its whole object) at once from its own Awake, as a duplicate singleton does.
class SelfRemover : public Behaviour {
public:
    void Awake() override {
        // The entry comes first because the component may be gone once DestroyImmediate returns;
        // nothing after that call touches a member.
        journal.push_back("Awake");
        if (killWholeObject)
            DestroyImmediate(gameObject());
        else
            DestroyImmediate(this);
    }
    void OnEnable() override { journal.push_back("OnEnable"); }
    void Start() override { journal.push_back("Start"); }
    void Update() override { journal.push_back("Update"); }
};

class ReentrancyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(ReentrancyTest, AddComponentWhoseAwakeDestroysAtOnceReturnsSafely) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object" : "component");
        journal.clear();
        killWholeObject = wholeObject;
        auto* go = GameObject::Create("duplicate");
        // Taken before the component is added, as the raw pointer may dangle afterwards and only
        // the Ref can be asked.
        Ref<GameObject> ref(go);
        // The result is left unused: in both cases the component has been destroyed by the time
        // this returns.
        go->AddComponent<SelfRemover>();
        // Two frames would let a wrongly kept component log Start or Update.
        Frames(2);
        EXPECT_EQ(journal, std::vector<std::string>{"Awake"});
        EXPECT_EQ(static_cast<bool>(ref), !wholeObject);
        if (ref) {
            EXPECT_EQ(ref->GetComponent<SelfRemover>(), nullptr);
        }
    }
}

// Two objects a and b (roots, or children of "holder"); a destroys b at once from one callback.
enum class Trigger { SceneLoad, Deactivate, DestroyHolder, SceneUnload };
struct SiblingCase {
    const char* name;
    Killer::When when;
    bool asRoots;
    Trigger trigger;
};

TEST_F(ReentrancyTest, CallbackDestroyingALaterSiblingAtOnceIsSafe) {
    const SiblingCase cases[] = {
        {"Awake at scene load, roots", Killer::kAwake, true, Trigger::SceneLoad},
        {"Awake at scene load, children", Killer::kAwake, false, Trigger::SceneLoad},
        {"OnDisable on deactivation", Killer::kOnDisable, false, Trigger::Deactivate},
        {"OnDestroy of a destroyed parent", Killer::kOnDestroy, false, Trigger::DestroyHolder},
        {"OnDisable at scene unload", Killer::kOnDisable, true, Trigger::SceneUnload},
        {"OnDestroy at scene unload", Killer::kOnDestroy, true, Trigger::SceneUnload},
    };
    // An empty scene to switch to, so that loading it unloads the siblings.
    SceneManager::RegisterScene(92, "Elsewhere", [](Scene&) {});
    for (const SiblingCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Ref<GameObject> holder, b;
        // Registered again for each case, since the builder captures that pass's locals by
        // reference and must run while they are alive.
        SceneManager::RegisterScene(91, "Siblings", [&](Scene&) {
            // A null parent makes a and b roots of the scene.
            Transform* parent = nullptr;
            if (!c.asRoots) {
                holder = GameObject::Create("holder");
                parent = holder->transform();
            }
            auto* a = GameObject::Create("a", parent)->AddComponent<Killer>();
            auto* victim = GameObject::Create("b", parent)->AddComponent<Killer>();
            victim->label = "b";
            b = victim->gameObject();
            // Set after AddComponent, so the Awake cases count on the scene load calling Awake
            // only once the builder has finished.
            a->when = c.when;
            a->victim = b;
        });
        SceneManager::LoadSceneNow(91);
        if (c.trigger == Trigger::Deactivate) holder->SetActive(false);
        if (c.trigger == Trigger::DestroyHolder) Destroy(holder.get());
        if (c.trigger == Trigger::SceneUnload) SceneManager::LoadSceneNow(92);
        Frames(2);
        EXPECT_FALSE(b);
        // Zero is allowed too, since a victim killed before its Awake need not hear OnDestroy.
        EXPECT_LE(Count("b:OnDestroy"), 1);
        // a's Awake removes b before b's turn, while a itself must still go on to its single
        // Start.
        if (c.trigger == Trigger::SceneLoad) {
            EXPECT_EQ(Count("b:Awake"), 0);
            EXPECT_EQ(Count("k:Start"), 1);
        }
    }
}

class Plain : public Behaviour {};
class Grower : public Behaviour {
public:
    int calls = 0;
    Grower() {
        // Each call lengthens the component list that SendMessage is delivering to. Plain has no
        // such method, so the additions do not answer the message.
        RegisterMethod("Grow", [this] {
            ++calls;
            for (int i = 0; i < 8; ++i)
                gameObject()->AddComponent<Plain>();
        });
    }
};

TEST_F(ReentrancyTest, SendMessageSurvivesAReceiverThatAddsComponents) {
    auto* go = GameObject::Create("grower");
    auto* g = go->AddComponent<Grower>();
    auto* second = go->AddComponent<Grower>();
    go->SendMessage("Grow");
    EXPECT_EQ(g->calls, 1);
    EXPECT_EQ(second->calls, 1);
    // Two receivers times eight additions each: 16.
    EXPECT_EQ(go->GetComponents<Plain>().size(), 16u);
}

// Kept outside the spawner, which is destroyed before the test looks at the result.
Ref<GameObject> lateSpawn;
class SpawnsOnDestroy : public Behaviour {
public:
    void OnDestroy() override { lateSpawn = GameObject::Create("late"); }
};

TEST_F(ReentrancyTest, ObjectMadeWhileItsSceneUnloadsGoesWithIt) {
    SceneManager::RegisterScene(93, "Spawning",
                                [](Scene&) { GameObject::Create("s")->AddComponent<SpawnsOnDestroy>(); });
    SceneManager::RegisterScene(94, "Next", [](Scene&) {});
    SceneManager::LoadSceneNow(93);
    // Unloads the first scene, which runs OnDestroy and makes the late object during the unload.
    SceneManager::LoadSceneNow(94);
    EXPECT_FALSE(lateSpawn);
    if (lateSpawn) {  // left behind, it points at the scene that was freed
        Destroy(lateSpawn.get());
        Frames(1);
    }
    Frames(1);
}

}  // namespace
