/*
 * Exercises ActionList, which holds calls to methods looked up by name on a target as well as
 * plain code listeners. Receiver registers such methods, and each one appends a line to a shared
 * list, so a test builds a list, invokes it and compares the recorded lines in order. The fixture
 * empties that record before each test.
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Shared by the receivers and the lambdas; its order is the order in which they ran.
std::vector<std::string> calls;

class Receiver : public Behaviour {
public:
    Receiver() {
        RegisterMethod("Open", [this] { calls.push_back(name() + ".Open"); });
        RegisterMethod("SetVolume", [this](const MethodArg& a) {
            calls.push_back(name() + ".SetVolume " + std::to_string(ArgAs<float>(a)));
        });
        RegisterMethod("SetShadows", [this](const MethodArg& a) {
            // A null argument, or an object that isn't a Toggle, ends up logged as "off".
            auto* t = dynamic_cast<Toggle*>(ArgAs<Object*>(a));
            calls.push_back(name() + ".SetShadows " + (t && t->isOn() ? "on" : "off"));
        });
    }
};

class ActionListTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        calls.clear();
    }
};

TEST_F(ActionListTest, SceneCallsRunInOrderBeforeCodeListeners) {
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Receiver>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<Receiver>();
    b->AddComponent<Receiver>();

    ActionList<> list;
    // Added before the scene calls on purpose: it must still come last in the record.
    list.AddListener([] { calls.push_back("listener"); });
    list.AddCall(ra, "Open").AddCall(b, "Open");  // every behaviour on B with the method
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Open", "B.Open", "B.Open", "listener"}));

    calls.clear();
    list.RemoveAllListeners();
    list.Invoke();
    // One call on A and two on B, one for each Receiver there; the listener no longer adds a
    // fourth.
    EXPECT_EQ(calls.size(), 3u);  // the scene calls stay
}

TEST_F(ActionListTest, ArgumentsFixedOrPassedFromTheRaise) {
    auto* r = GameObject::Create("Options")->AddComponent<Receiver>();
    Image* box = ImageAt("Shadows", {100, 100}, {20, 20});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();

    ActionList<float> volume;
    // The first call forwards the raised 0.75, the second ignores it for its stored 0.25.
    volume.AddCallPassingValue(r, "SetVolume").AddCall(r, "SetVolume", 0.25f);
    volume.Invoke(0.75f);
    toggle->onValueChanged.AddCall(r, "SetShadows", toggle);  // the control itself as the argument
    // The receiver reads isOn() during the event, so the new state must be stored before the event
    // is raised.
    toggle->SetIsOn(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"Options.SetVolume 0.750000", "Options.SetVolume 0.250000",
                                               "Options.SetShadows off"}));
}

TEST_F(ActionListTest, DestroyedTargetsAndMissingMethodsAreLoggedAndSkipped) {
    LogCapture cap;
    GameObject* gone = GameObject::Create("Gone");
    auto* r = gone->AddComponent<Receiver>();
    GameObject* owner = GameObject::Create("Owner");
    auto* plain = GameObject::Create("Plain");

    ActionList<> list;
    list.AddCall(r, "Open").AddCall(plain, "Open").AddCall(nullptr, "Open");
    int heard = 0;
    list.AddListener(owner, [&] { ++heard; });
    // Destroying after the list is built leaves it with stale targets, so Invoke has to detect
    // them itself.
    DestroyImmediate(gone);
    DestroyImmediate(owner);
    list.Invoke();
    EXPECT_TRUE(calls.empty());
    // The listener was tied to its owner, so it goes quiet along with it.
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "its target was destroyed"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "No behaviour on \"Plain\" has a method \"Open\""));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "has no target"));
}

}  // namespace
