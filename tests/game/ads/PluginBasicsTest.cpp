// The plugin's singleton base, its event bus and the connectivity check.
#include "game/ads/AdEvents.h"
#include "game/ads/EventManager.h"
#include "game/ads/InternetChecker.h"
#include "game/ads/Singelton.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using namespace VelquinPlugin;

// The smallest concrete singleton the tests can use. starts counts runs of Start, so a survivor
// that was started twice would show up as 2.
class ProbeService : public Singelton<ProbeService> {
public:
    int starts = 0;
    void Start() override { ++starts; }
};

// Looks the service up from its own creation hook, before the service's own hook has run.
class EarlyCaller : public engine::Behaviour {
public:
    // The lookup happens inside another component's creation hook, at a moment when ProbeService
    // has not yet had the chance to register itself.
    void Awake() override { found = ProbeService::Instance(); }
    // Static so that the test can read the result without finding the caller object. Nothing here
    // resets it, so it means something only after a scene with an EarlyCaller has loaded.
    static inline ProbeService* found = nullptr;
};

constexpr int kSceneA = 40;
constexpr int kSceneB = 41;

class SingeltonTest : public adstest::AdsTest {
protected:
    // The base fixture comes first because it prepares the engine. Scene A is empty; scene B
    // brings a ProbeService of its own and so plays the part of a duplicate.
    void SetUp() override {
        AdsTest::SetUp();
        engine::SceneManager::RegisterScene(kSceneA, "SingeltonA", [](engine::Scene&) {});
        engine::SceneManager::RegisterScene(kSceneB, "SingeltonB", [](engine::Scene&) {
            engine::GameObject::Create("Second")->AddComponent<ProbeService>();
        });
    }
};

// The lookup has to create the object here, since scene A holds none. After the reload, the same
// pointer shows that the object lived on, and a count of one shows that no second was made beside
// it.
TEST_F(SingeltonTest, FirstLookupCreatesOneObjectNamedAfterTheClassThatSurvivesSceneLoads) {
    engine::SceneManager::LoadSceneNow(kSceneA);
    ProbeService* first = ProbeService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "ProbeService");
    EXPECT_EQ(ProbeService::Instance(), first);
    engine::SceneManager::LoadSceneNow(kSceneA);
    Frames(1);
    EXPECT_EQ(ProbeService::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<ProbeService>().size(), 1u);
}

// The first instance exists before scene B builds "Second", so the newcomer is the one that has to
// go. A starts still at 1 shows that the survivor was not started again by the load.
TEST_F(SingeltonTest, ASecondInstanceInALaterSceneDestroysItselfWithoutRunning) {
    ProbeService* first = ProbeService::Instance();
    Frames(1);
    EXPECT_EQ(first->starts, 1);
    engine::SceneManager::LoadSceneNow(kSceneB);
    Frames(2);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
    EXPECT_EQ(ProbeService::Instance(), first);
    EXPECT_EQ(first->starts, 1);
}

// "Caller" is added before "Service", yet the found object must be "Service". That works only if
// creation hooks run after the builder has made both; a lookup made any earlier would have created
// an object named "ProbeService".
TEST_F(SingeltonTest, AnInstanceFoundBeforeItsOwnCreationHookKeepsItself) {
    engine::SceneManager::RegisterScene(42, "SingeltonEarly", [](engine::Scene&) {
        engine::GameObject::Create("Caller")->AddComponent<EarlyCaller>();
        engine::GameObject::Create("Service")->AddComponent<ProbeService>();
    });
    engine::SceneManager::LoadSceneNow(42);
    Frames(2);
    ASSERT_NE(EarlyCaller::found, nullptr);
    EXPECT_EQ(EarlyCaller::found->gameObject()->name(), "Service");
    // When Service's own hook runs, the lookup has already returned it as the instance. A
    // duplicate test must therefore ask whether the known instance is another object, not merely
    // whether there is one.
    EXPECT_NE(engine::GameObject::Find("Service"), nullptr) << "the only instance must not destroy itself";
    EXPECT_EQ(ProbeService::Instance(), EarlyCaller::found);
    EXPECT_EQ(EarlyCaller::found->starts, 1);
}

// ---- the bus ---------------------------------------------------------------------------------

class Listener : public engine::Behaviour {
public:
    // Points at the fixture's log. The handlers use it without a null check, so it must be set
    // before an event is raised.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void OnCompleted(RewardedVideoCompletedEvent&) { log->push_back(tag); }
    // Takes the base event type, and its suffix tells in the log which of the two handlers ran.
    void OnAny(GameEvent&) { log->push_back(tag + ":base"); }
    // Writes its entry first and then unregisters while the bus is still in the middle of the
    // raise.
    void RemoveSelf(RewardedVideoCompletedEvent&) {
        log->push_back(tag + ":leaving");
        EventManager::RemoveListener(this, &Listener::RemoveSelf);
    }
};

class EventManagerTest : public adstest::AdsTest {
protected:
    // The log outlives the listeners' use of it because it belongs to the fixture, so handing out
    // a raw pointer is enough.
    Listener* Make(const std::string& tag) {
        auto* l = engine::GameObject::Create(tag)->AddComponent<Listener>();
        l->log = &log;
        l->tag = tag;
        return l;
    }
    void Raise() { EventManager::RaiseEvent(AdEvents::RewardedVideoCompletedEvent); }
    std::vector<std::string> log;
};

// Listener a is added twice but logs once, because object and method together identify a
// registration. OnAny stays silent although the raised event derives from GameEvent: dispatch goes
// by the exact event type.
TEST_F(EventManagerTest, ListenersAreKnownByWhatTheyCallAndRunInTheOrderAdded) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventManager::AddListener(a, &Listener::OnCompleted);
    EventManager::AddListener(a, &Listener::OnCompleted);  // the same listener again
    EventManager::AddListener(b, &Listener::OnCompleted);
    EventManager::AddListener(a, &Listener::OnAny);  // for the base class only
    Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    log.clear();
    EventManager::RemoveListener(a, &Listener::OnCompleted);
    EventManager::RemoveListener(b, &Listener::OnCompleted);
    // Removing the last listener also removes the entry for the event type, so no empty list stays
    // behind.
    EXPECT_FALSE(EventManager::HasEntry(typeid(RewardedVideoCompletedEvent)));
    Raise();
    EventManager::RemoveListener(b, &Listener::OnCompleted);  // not registered: nothing happens
    EXPECT_TRUE(log.empty());

    // The counterpart of the first raise: an event of the base type reaches OnAny, whose
    // registration was untouched by the removals above.
    GameEvent base;
    EventManager::RaiseEvent(base);
    EXPECT_EQ(log, std::vector<std::string>{"a:base"});
}

// The first raise logs "a:leaving" and "b", the second only "b". Removing a in the middle of the
// walk must not make the bus step over b, which comes next.
TEST_F(EventManagerTest, AListenerMayRemoveItselfWhileTheEventIsRaised) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventManager::AddListener(a, &Listener::RemoveSelf);
    EventManager::AddListener(b, &Listener::OnCompleted);
    Raise();
    Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a:leaving", "b", "b"}));
}

// Listener a is destroyed without being removed from the bus, so its registration is still there
// when the event is raised and the bus itself must notice that the target is gone.
TEST_F(EventManagerTest, ADestroyedListenerIsSkipped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    EventManager::AddListener(a, &Listener::OnCompleted);
    EventManager::AddListener(b, &Listener::OnCompleted);
    engine::DestroyImmediate(a->gameObject());
    Raise();
    EXPECT_EQ(log, std::vector<std::string>{"b"});
}

// ---- connectivity ----------------------------------------------------------------------------

TEST_F(EventManagerTest, ConnectivityFollowsTheReachabilityState) {
    struct Case {
        engine::NetworkReachability state;
        bool available;
        const char* line;
    };
    // The last row casts in a state number without a name: it counts as connected and logs nothing
    // even with debug on. A null line stands for no expected log line.
    const Case cases[] = {
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, "Connected via Wi-Fi."},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, "Connected via Mobile Data."},
        {engine::NetworkReachability::NotReachable, false, "No internet connection."},
        {static_cast<engine::NetworkReachability>(7), true, nullptr},
    };
    InternetChecker* checker = InternetChecker::Instance();
    for (const Case& c : cases) {
        for (bool debug : {true, false}) {
            // Packs both loop variables into one number: state 7 with debug on reads 71, with
            // debug off 70.
            SCOPED_TRACE(static_cast<int>(c.state) * 10 + debug);
            engine::Application::SetInternetReachability(c.state);
            checker->debug = debug;
            engine::LogCapture cap;
            EXPECT_EQ(checker->IsInternetAvailable(), c.available);
            EXPECT_EQ(cap.entries().size(), debug && c.line ? 1u : 0u);
            if (debug && c.line) {
                EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, c.line));
            }
        }
    }
}

}  // namespace
