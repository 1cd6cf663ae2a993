// The menu's panel queue: one panel on screen, the last of the queue; push opens before it closes
// the old top, pop closes the top and reopens the one below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "game/menus/MainMenuUI.h"
#include "tests/support/EngineTest.h"

namespace {

// Puts a menu panel and two plain panels on one canvas and has their start and end events write to
// a shared log. The tests push and pop through the menu, then compare the log with the expected
// order of openings and closings, and the queue with the expected names. Setup opens and queues
// the menu panel by hand and then clears the log, so a test begins with M on top and nothing
// recorded.
class PanelQueueTest : public testsupport::EngineTest {
public:
    // The canvas must exist before this is called, since the panel is parented to it. The
    // listeners keep their own copy of the name because the parameter is gone by the time an event
    // fires.
    template <class T = BasePanel>
    T* Panel(const std::string& name) {
        auto* rt = engine::RectTransform::Create(name, canvas_->transform());
        rt->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* p = rt->gameObject()->AddComponent<T>();
        p->OnStartPanel.AddListener([this, name] { log.push_back(name + ".Open"); });
        p->OnEndPanel.AddListener([this, name] { log.push_back(name + ".Close"); });
        return p;
    }
    void SetUp() override {
        EngineTest::SetUp();
        canvas_ = engine::Canvas::Create("Canvas");
        menu = Panel<MainMenuUI>("M");
        a = Panel("A");
        b = Panel("B");
        menu->Open();
        menu->panelQueue.emplace_back(menu);
        Frames(1);
        log.clear();
    }
    // A queue entry can outlive its panel. Such an entry tests false and is listed as "?" instead
    // of being followed.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& p : menu->panelQueue)
            out.push_back(p ? p->name() : "?");
        return out;
    }
    engine::Canvas* canvas_ = nullptr;
    MainMenuUI* menu = nullptr;
    BasePanel *a = nullptr, *b = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(PanelQueueTest, OpenAThenBAndBackClosesBThenA) {
    // The rows are one continuous run: each starts from the queue the row before left behind, so
    // their order matters.
    const struct {
        const char* step;
        std::function<void(PanelQueueTest&)> run;
        Log log;
        Log queue;
    } steps[] = {
        {"push A", [](auto& t) { t.menu->AddQueue(t.a); }, {"A.Open", "M.Close"}, {"M", "A"}},
        {"push A again", [](auto& t) { t.menu->AddQueue(t.a); }, {}, {"M", "A"}},
        {"push B", [](auto& t) { t.menu->AddQueue(t.b); }, {"B.Open", "A.Close"}, {"M", "A", "B"}},
        {"back", [](auto& t) { t.menu->Back(); }, {"B.Close", "A.Open"}, {"M", "A"}},
        {"back", [](auto& t) { t.menu->Back(); }, {"A.Close", "M.Open"}, {"M"}},
        {"back on the main menu", [](auto& t) { t.menu->Back(); }, {}, {"M"}},
        {"push A, B, then home",
         [](auto& t) {
             t.menu->AddQueue(t.a);
             t.menu->AddQueue(t.b);
             // Drops what the two pushes logged, so the row compares only what Home does. A was
             // already closed when B opened, which is why it does not appear again.
             t.log.clear();
             t.menu->Home();
         },
         {"B.Close", "M.Open"},
         {"M"}},
        {"pop the last", [](auto& t) { t.menu->RemoveQueue(); }, {"M.Close"}, {}},
        {"pop an empty queue", [](auto& t) { t.menu->RemoveQueue(); }, {}, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        log.clear();
        s.run(*this);
        // Compared before any frame passes, so the events must be raised inside the call itself
        // and not when a tween ends.
        EXPECT_EQ(log, s.log);
        EXPECT_EQ(Names(), s.queue);
        Frames(30);  // the panel tweens end
    }
    // The last pop that found something took M itself, so the menu panel must end up inactive.
    EXPECT_FALSE(menu->active);
}

TEST_F(PanelQueueTest, APopThatMeetsADestroyedPanelKeepsWhatItDid) {
    menu->AddQueue(a);
    menu->AddQueue(b);
    engine::Destroy(a->gameObject());
    // The destruction takes effect during this frame, so the pop below meets a reference that is
    // already dead.
    Frames(1);
    log.clear();
    menu->RemoveQueue();  // B closes and goes; A below is gone, so nothing opens
    EXPECT_EQ(log, (Log{"B.Close"}));
    // M and the dead entry for A remain; the dead one is now on top.
    ASSERT_EQ(menu->panelQueue.size(), 2u);
    EXPECT_FALSE(menu->panelQueue.back());
    menu->Home();  // home still brings the main menu back
    EXPECT_TRUE(menu->active);
    // Home drops the dead entry as well; had it stayed, the names would be "M" and "?".
    EXPECT_EQ(Names(), (Log{"M"}));
}

}  // namespace
