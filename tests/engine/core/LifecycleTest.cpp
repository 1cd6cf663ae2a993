// Callback order, object lifetime and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Kept outside the components so that entries written in OnDestroy can still be read when their
// writer is gone.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    // Entries made before a test sets its own tag start with "r"; several tests below count on
    // that.
    std::string tag_ = "r";
    bool destroySelfInAwake = false;
    void Awake() override {
        journal.push_back(tag_ + ":Awake");
        // Awake is logged first, and the destruction is only requested here, so the running
        // callback finishes normally.
        if (destroySelfInAwake) Destroy(gameObject());
    }
    void OnEnable() override { journal.push_back(tag_ + ":OnEnable"); }
    void Start() override { journal.push_back(tag_ + ":Start"); }
    void Update() override { journal.push_back(tag_ + ":Update"); }
    void OnDisable() override { journal.push_back(tag_ + ":OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ":OnDestroy"); }
};

int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : journal)
        n += e == entry;
    return n;
}
// Gives the first occurrence, or -1 if there is none. As -1 is less than any index, Count is the
// one to ask whether an entry exists.
int IndexOf(const std::string& entry) {
    for (size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry) return static_cast<int>(i);
    return -1;
}

class LifecycleTest : public testsupport::EngineTest {
protected:
    // Cleared after the engine is up, so each test starts with an empty journal whatever happened
    // before.
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeAndEnableBeforeAnyStart) {
    SceneManager::RegisterScene(90, "Order", [](Scene&) {
        for (const char* n : {"a", "b", "c"}) {
            auto* go = GameObject::Create(n);
            // The tag is set after AddComponent and still shows up in "a:Awake": during a scene
            // build, callbacks wait until the builder has returned.
            go->AddComponent<Recorder>()->tag_ = n;
        }
    });
    SceneManager::LoadSceneNow(90);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
                                                 "c:OnEnable"}));
    Frames(1);
    // The last object to start is compared with the first to update, which covers all three.
    EXPECT_LT(IndexOf("c:Start"), IndexOf("a:Update"));
    EXPECT_EQ(Count("a:Start"), 1);
}

TEST_F(LifecycleTest, DestroyedInItsOwnAwakeGetsNothingMore) {
    auto* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    (void)r;
    journal.clear();
    auto* go2 = GameObject::Create("y");
    // Inactive objects do not wake, which leaves time to set the flag and the tag before
    // SetActive(true) runs Awake.
    go2->SetActive(false);
    auto* r2 = go2->AddComponent<Recorder>();
    r2->destroySelfInAwake = true;
    r2->tag_ = "y";
    go2->SetActive(true);
    Frames(3);
    EXPECT_EQ(Count("y:Awake"), 1);
    // Destruction asked for in Awake already cuts off the OnEnable that would follow in the same
    // activation.
    EXPECT_EQ(Count("y:OnEnable"), 0);
    EXPECT_EQ(Count("y:Start"), 0);
    EXPECT_EQ(Count("y:Update"), 0);
}

TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsNextFrame) {
    class Spawner : public Behaviour {
    public:
        void Update() override {
            // Without this guard each frame would add another Recorder and spoil the counts.
            if (done) return;
            done = true;
            GameObject::Create("late")->AddComponent<Recorder>();
        }
        bool done = false;
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    Frames(1);
    // Awake runs at once, inside the spawner's Update; Start has to wait for the next frame.
    EXPECT_EQ(Count("r:Awake"), 1);
    EXPECT_EQ(Count("r:Start"), 0);
    Frames(1);
    EXPECT_EQ(Count("r:Start"), 1);
    EXPECT_LT(IndexOf("r:Start"), IndexOf("r:Update"));
}

TEST_F(LifecycleTest, DeactivatedBeforeFirstFrameStartsWhenActiveAgain) {
    auto* go = GameObject::Create("x");
    go->AddComponent<Recorder>();
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(Count("r:Start"), 0);
    EXPECT_EQ(Count("r:OnDisable"), 1);
    go->SetActive(true);
    // Start was put off, not lost, and it comes once, while OnEnable has run for both activations.
    Frames(1);
    EXPECT_EQ(Count("r:Start"), 1);
    EXPECT_EQ(Count("r:OnEnable"), 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsReadNoneAfterwards) {
    auto* parent = GameObject::Create("p");
    auto* pr = parent->AddComponent<Recorder>();
    pr->tag_ = "p";
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->tag_ = "c";
    // Refs can be asked after the object's death; the plain pointers must not be used past that
    // point.
    Ref<GameObject> refParent(parent);
    Ref<Recorder> refChild(child->GetComponent<Recorder>());
    Frames(1);
    Destroy(parent);
    EXPECT_TRUE(refParent);  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(refParent);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(refChild.get(), nullptr);
    EXPECT_LT(IndexOf("c:OnDestroy"), IndexOf("p:OnDestroy"));  // children first
    EXPECT_LT(IndexOf("p:OnDisable"), IndexOf("p:OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    auto* go = GameObject::Create("x");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    Time::SetTimeScale(0);
    // These two seconds must not count towards the delay of one, since game time stands still.
    Seconds(2);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    Seconds(1.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, SceneChangeDestroysAllButPersistentObjects) {
    SceneManager::RegisterScene(91, "One",
                                [](Scene&) { GameObject::Create("inOne")->AddComponent<Recorder>(); });
    SceneManager::RegisterScene(92, "Two", [](Scene&) { GameObject::Create("inTwo"); });
    SceneManager::LoadSceneNow(91);
    Ref<GameObject> inOne(GameObject::Find("inOne"));
    auto* keeper = GameObject::Create("keeper");
    // The keeper is marked before the load is asked for, so it is left out when scene 91 is
    // cleared.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> keep(keeper);
    SceneManager::LoadScene(92);
    EXPECT_TRUE(inOne);  // the load happens at the end of the frame
    Frames(1);
    EXPECT_FALSE(inOne);
    EXPECT_TRUE(keep);
    // These entries come from inOne's Recorder; the keeper has none.
    EXPECT_EQ(Count("r:OnDisable"), 1);
    EXPECT_EQ(Count("r:OnDestroy"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 92);
    EXPECT_NE(GameObject::Find("inTwo"), nullptr);
}

TEST_F(LifecycleTest, ObjectMadePersistentByItsSceneBuilderStillWakes) {
    SceneManager::RegisterScene(93, "Keeper", [](Scene&) {
        auto* go = GameObject::Create("service");
        go->AddComponent<Recorder>();
        // Makes the object persistent while its Awake is still waiting for the builder to end;
        // leaving the scene must not lose that call or run it twice.
        DontDestroyOnLoad(go);
    });
    SceneManager::LoadSceneNow(93);
    Frames(1);
    EXPECT_EQ(Count("r:Awake"), 1);
    EXPECT_EQ(Count("r:Start"), 1);
}

TEST_F(LifecycleTest, InstantiateNamesTheCloneAndRunsCallbacksAfterTheBuild) {
    int seenInAwake = -1;
    class Holder : public Behaviour {
    public:
        int value = 0;
        int* out = nullptr;
        // Writes through a pointer the builder sets after AddComponent. Were Awake to run inside
        // AddComponent, the pointer would still be null.
        void Awake() override { *out = value; }
    };
    Prefab p{"Car", [&](GameObject& root) {
                 auto* h = root.AddComponent<Holder>();
                 h->out = &seenInAwake;
                 h->value = 7;  // set like serialized data, before Awake
                 GameObject::Create("Wheel", root.transform());
             }};
    // The position is given here, not by the builder, and applies to the finished root.
    auto* go = Instantiate(p, {1, 2, 3}, Quaternion::identity());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Car(Clone)");
    EXPECT_EQ(seenInAwake, 7);
    EXPECT_NE(go->transform()->Find("Wheel"), nullptr);
    EXPECT_EQ(go->transform()->position(), Vector3(1, 2, 3));
    // Copying a clone does not add a second "(Clone)" to its name.
    auto* copy = Instantiate(*go);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Car(Clone)");
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndSeesPersistent) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    // An inactive object's component is found only with the argument true.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    auto* b = GameObject::Create("b");
    auto* rb = b->AddComponent<Recorder>();
    DontDestroyOnLoad(b);
    // Being persistent does not hide b, and the inactive a, made earlier, is passed over.
    EXPECT_EQ(FindObjectOfType<Recorder>(), rb);
}

TEST_F(LifecycleTest, TransformKeepsWorldPoseWhenReparented) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});
    // True keeps the world pose, so the local one is worked out anew. The child lies 5 along +z
    // from the parent; undoing the parent's quarter turn about y makes that -5 along local x.
    c->transform()->SetParent(p->transform(), true);
    EXPECT_EQ(c->transform()->position(), Vector3(10, 0, 5));
    EXPECT_NEAR(c->transform()->localPosition().x, -5.0f, 1e-4f);
    c->transform()->SetParent(nullptr, true);
    EXPECT_EQ(c->transform()->position(), Vector3(10, 0, 5));
    // The parent has no children left, and an index out of range gives null.
    EXPECT_EQ(p->transform()->GetChild(3), nullptr);
}

// Frame callbacks reach every class that overrides them, also through a base class, in creation
// order across kinds, and not one destroyed earlier in the same pass.
class FixedOnly : public Behaviour {
public:
    void FixedUpdate() override { journal.push_back("fixed:FixedUpdate"); }
};
class LateBase : public Behaviour {
public:
    std::string tag_ = "late";
    void LateUpdate() override { journal.push_back(tag_ + ":LateUpdate"); }
};
class LateDerived : public LateBase {  // inherits LateUpdate, adds Update
public:
    // Once the victim is gone this reads as none, so later frames do not destroy it again.
    Ref<GameObject> victim;
    void Update() override {
        journal.push_back(tag_ + ":Update");
        if (GameObject* v = victim.get()) Destroy(v);
    }
};
// Overrides no frame callback, so its mask is 0.
class Quiet : public Behaviour {};

TEST_F(LifecycleTest, FrameCallbacksReachOverridersInCreationOrder) {
    EXPECT_EQ(FrameCallbacksOf<Quiet>(), 0);
    // LateUpdate counts although it is inherited from LateBase.
    EXPECT_EQ(FrameCallbacksOf<LateDerived>(), Behaviour::kUpdate | Behaviour::kLateUpdate);
    GameObject::Create("quiet")->AddComponent<Quiet>();
    GameObject::Create("a")->AddComponent<Recorder>()->tag_ = "a";
    auto* killer = GameObject::Create("d")->AddComponent<LateDerived>();
    killer->tag_ = "d";
    GameObject::Create("fixed")->AddComponent<FixedOnly>();
    GameObject::Create("base")->AddComponent<LateBase>()->tag_ = "base";
    auto* victim = GameObject::Create("victim");
    victim->AddComponent<Recorder>()->tag_ = "victim";
    GameObject::Create("z")->AddComponent<Recorder>()->tag_ = "z";
    // A frame of zero length gets the Starts out of the way without a fixed step.
    Frames(1, 0);
    journal.clear();
    // Set after that frame, so the victim lives until the measured one.
    killer->victim = victim;
    Frames(1, engine::Time::fixedDeltaTime());  // one fixed step
    std::vector<std::string> frame;
    // Keeps the three kinds of update and drops entries such as the victim's OnDisable and
    // OnDestroy.
    for (auto& e : journal)
        if (e.find("Update") != std::string::npos) frame.push_back(e);
    // d was made before the victim and destroys it in its Update, so "victim:Update" is missing
    // while z, made later, still gets its turn. Fixed steps come first and late updates last;
    // creation order holds within each kind.
    EXPECT_EQ(frame, (std::vector<std::string>{"fixed:FixedUpdate", "a:Update", "d:Update", "z:Update",
                                               "d:LateUpdate", "base:LateUpdate"}));

    // The victim's empty slot may stay in the lists for a while: one made now still comes last.
    GameObject::Create("late")->AddComponent<Recorder>()->tag_ = "late";
    // Lets the new object start, so the frame measured next holds updates alone.
    Frames(1, 0);
    journal.clear();
    Frames(1, 0);
    // No fixed entry here, because a frame of zero length makes no fixed step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "d:Update", "z:Update", "late:Update",
                                                 "d:LateUpdate", "base:LateUpdate"}));
}

}  // namespace
