/*
 * Exercises a sliding panel and two kinds of popup, whose sprites sweep in before their content
 * appears. The fixtures build the objects in code, and the tests open and close them, step time
 * and look at the state in between. Panels run on game time and stay active when closed, while
 * popups run on real time and deactivate themselves once the closing sweep is over. Much of the
 * popup part is about overlapping or early calls: reopening during a close, closing during an
 * open, and opening before the first frame.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/audio/AudioManager.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/foundation/AnimationBase.h"
#include "game/foundation/AnimationWithFade.h"
#include "game/foundation/BasePanel.h"
#include "game/foundation/UserData.h"
#include "tests/support/EngineTest.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary, so elapsed times add up exactly

class PanelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::Canvas::Create("Canvas");
        auto* rt = engine::RectTransform::Create("Panel", canvas->transform());
        group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        panel = rt->gameObject()->AddComponent<BasePanel>();
        // Despite the names, startPosition and startScale describe the open panel, and targetPos
        // and targetScale the closed one.
        panel->startPosition = {0, 0};
        panel->targetPos = {0, -800};
        panel->startScale = 1;
        panel->targetScale = 0.5f;
        // The transform is put in the closed pose by hand, matching alpha 0, so that an opening
        // has the whole way to travel.
        rt->SetAnchoredPosition(panel->targetPos);
        rt->SetLocalScale({0.5f, 0.5f, 0.5f});
        panel->OnStartPanel.AddListener([this] { ++starts; });
        panel->OnEndPanel.AddListener([this] { ++ends; });
        // Two of each are the fewest that can show one entry waiting for another.
        for (int i = 0; i < 2; ++i) {
            auto* b = engine::RectTransform::Create("Button", rt);
            // Buttons begin at a tenth of their size, so growth to full size is visible and an
            // untouched button can be recognised.
            b->SetLocalScale({0.1f, 0.1f, 0.1f});
            panel->scaleObjects.emplace_back(b->gameObject());
            auto* c = engine::RectTransform::Create("Card", rt);
            panel->transitionCards.emplace_back(c->gameObject()->AddComponent<engine::CanvasGroup>());
        }
        Frames(1, kDt);  // first run
    }
    engine::RectTransform* rect() const { return panel->rectTransform.get(); }
    float Scale() const { return panel->transform()->localScale().x; }

    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr;
    BasePanel* panel = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(PanelTest, OpenAndCloseTweenOnGameTimeAndRaiseTheirEventsAtOnce) {
    panel->Open();
    // Nothing has been stepped yet: the flag, the event and the touch switches change inside the
    // call, and only the motion takes time.
    EXPECT_TRUE(panel->active);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(group->interactable);
    panel->Open();
    EXPECT_EQ(starts, 1) << "opening an open panel changes nothing";
    Seconds(0.5f, kDt);
    // Compared exactly, because a finished tween must land on its end value and not merely near
    // it.
    EXPECT_EQ(rect()->anchoredPosition(), panel->startPosition);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    panel->Close();
    EXPECT_FALSE(panel->active);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(group->interactable);
    panel->Close();
    EXPECT_EQ(ends, 1) << "closing a closed panel changes nothing";
    Seconds(0.5f, kDt);
    EXPECT_EQ(rect()->anchoredPosition(), panel->targetPos);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "a panel never deactivates itself";
}

TEST_F(PanelTest, WithoutFadeTheAlphaIsLeftButTouchesStillSwitch) {
    panel->doFade = false;
    // Neither the open nor the closed alpha, so a fade in either direction would be noticed.
    group->alpha = 0.3f;
    panel->Open();
    Seconds(0.6f, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    EXPECT_TRUE(group->blocksRaycasts);
    panel->Close();
    Seconds(0.6f, kDt);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    EXPECT_FALSE(group->interactable);
}

TEST_F(PanelTest, PanelsDoNotMoveAtTimeScaleZero) {
    engine::Time::SetTimeScale(0);
    panel->Open();
    // Twice the time an opening needs, and still the panel, its alpha and its buttons stay as they
    // were.
    Seconds(1, kDt);
    EXPECT_EQ(rect()->anchoredPosition(), panel->targetPos);
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(panel->scaleObjects[0]->transform()->localScale().x, 0.1f);
    // The opening was held, not dropped: it goes on once game time runs, without another call to
    // Open.
    engine::Time::SetTimeScale(1);
    Seconds(0.5f, kDt);
    EXPECT_EQ(rect()->anchoredPosition(), panel->startPosition);
}

TEST_F(PanelTest, OpeningStaggersButtonsAndCards) {
    panel->cardTime = 0.25f;
    panel->Open();
    Frames(1, kDt);
    auto* card0 = panel->transitionCards[0].get();
    auto* card1 = panel->transitionCards[1].get();
    EXPECT_FLOAT_EQ(card1->alpha, 0) << "cards start hidden";
    EXPECT_FLOAT_EQ(card1->transform()->localPosition().y, 200) << "and raised";
    // Buttons: 0.05 s wait, then 0.1 s to full size, one after another.
    Seconds(0.15f, kDt);
    EXPECT_NEAR(panel->scaleObjects[0]->transform()->localScale().x, 1, 1e-4);
    EXPECT_LT(panel->scaleObjects[1]->transform()->localScale().x, 1);
    Seconds(0.25f, kDt);
    EXPECT_NEAR(panel->scaleObjects[1]->transform()->localScale().x, 1, 1e-4);
    // Cards: cardTime wait each, then 0.3 s down and in.
    Seconds(0.25f, kDt);  // 0.65 s after Open
    EXPECT_FLOAT_EQ(card0->alpha, 1);
    EXPECT_FLOAT_EQ(card0->transform()->localPosition().y, 0);
    EXPECT_LT(card1->alpha, 1);
    Seconds(0.3f, kDt);
    EXPECT_FLOAT_EQ(card1->alpha, 1);
}

TEST_F(PanelTest, UsableBeforeItsFirstRun) {
    auto* rt = engine::RectTransform::Create("Late", canvas->transform());
    auto* g = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* late = rt->gameObject()->AddComponent<BasePanel>();
    // Called before any frame has run, so Open cannot rely on work done in the first run.
    late->Open();
    EXPECT_TRUE(late->active);
    EXPECT_TRUE(g->blocksRaycasts);
}

// ---- popups -------------------------------------------------------------------------------------

template <class Popup>
struct PopupParts {
    // These pointers only refer to objects created under the parent; the struct deletes nothing.
    Popup* popup = nullptr;
    std::vector<engine::Image*> images;
    std::vector<engine::GameObject*> content;
};

// Builds a popup without stepping a frame, so that a test can still act before the first run. Each
// image gets a sprite name of its own, own0, own1 and so on, which differs from the shared sweep
// sprite and shows which of the two is in place.
template <class Popup>
PopupParts<Popup> MakePopup(engine::Transform* parent, int imageCount, int contentCount) {
    PopupParts<Popup> p;
    auto* root = engine::RectTransform::Create("Popup", parent);
    p.popup = root->gameObject()->template AddComponent<Popup>();
    p.popup->initialImage = "sweep";
    for (int i = 0; i < imageCount; ++i) {
        auto* img = engine::RectTransform::Create("Image", root)
                        ->gameObject()
                        ->template AddComponent<engine::Image>();
        img->sprite = "own" + std::to_string(i);
        p.popup->imageArray.emplace_back(img);
        p.images.push_back(img);
    }
    for (int i = 0; i < contentCount; ++i) {
        auto* go = engine::RectTransform::Create("Content", root)->gameObject();
        p.popup->gameObjectArray.emplace_back(go);
        p.content.push_back(go);
    }
    return p;
}

class PopupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::Canvas::Create("Canvas");
        // Requests are kept in one shared list, so it is emptied for tests that count sounds.
        engine::AudioManager::ClearRequests();
    }
    template <class Popup = AnimationBase>
    PopupParts<Popup> Make(int images = 3, int content = 3) {
        auto p = MakePopup<Popup>(canvas->transform(), images, content);
        Frames(1, kDt);  // first run: remembers the sprites and closes
        return p;
    }
    // An empty list counts as matching for either value, so the check says something only when the
    // popup has content.
    static bool AllActive(const std::vector<engine::GameObject*>& objs, bool active) {
        for (auto* o : objs)
            if (o->activeSelf() != active) return false;
        return true;
    }
    engine::Canvas* canvas = nullptr;
};

TEST_F(PopupTest, FirstRunClosesAtOnce) {
    auto p = Make();
    EXPECT_FALSE(p.popup->gameObject()->activeSelf());
    EXPECT_TRUE(AllActive(p.content, false));
    // The original sprites have to be remembered before the images are switched to the sweep
    // sprite, or nothing could restore them later.
    EXPECT_EQ(p.popup->originalSprites, (std::vector<std::string>{"own0", "own1", "own2"}));
    for (auto* img : p.images) {
        EXPECT_EQ(img->sprite, "sweep");
        EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    }
}

TEST_F(PopupTest, OpensOnRealTimeAtTimeScaleZero) {
    auto p = Make();
    // Set to something other than 1, so that a request that applied the player's volume itself
    // would show 0.6.
    UserData::SetSoundVolume(0.6f);
    engine::Time::SetTimeScale(0);
    p.popup->Open();
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    // The next line reads the first entry, so the test must stop here if the list is empty.
    ASSERT_EQ(engine::AudioManager::requests().size(), 1u);
    const auto& sound = engine::AudioManager::requests()[0];
    EXPECT_EQ(sound.request, AnimationBase::kOpenSound);
    EXPECT_FLOAT_EQ(sound.volume, 1) << "the effects bus, not the request, carries the player's volume";
    EXPECT_EQ(sound.mixerGroup, "PopUp");
    for (auto* img : p.images)
        EXPECT_EQ(img->color, p.popup->targetColor);

    // The two steps lie just before and just after the 0.3 s sweep, at 0.28 and 0.32 s.
    Seconds(0.28f, kDt);
    EXPECT_TRUE(AllActive(p.content, false)) << "content waits for the sweep";
    Seconds(0.04f, kDt);
    EXPECT_TRUE(AllActive(p.content, true)) << "all images sweep together: content after 0.3 s";
    // A further 0.1 s lets the images change back from the target colour and the sweep sprite to
    // white and their own sprites.
    Seconds(0.1f, kDt);
    for (size_t i = 0; i < p.images.size(); ++i) {
        EXPECT_EQ(p.images[i]->color, engine::Color::white());
        EXPECT_EQ(p.images[i]->sprite, "own" + std::to_string(i));
        EXPECT_FLOAT_EQ(p.images[i]->fillAmount(), 1);
    }
}

TEST_F(PopupTest, StaggeredSweepShowsContentAfterTheLastImage) {
    auto p = Make();
    // The three sweeps run from 0, 0.1 and 0.2 s and end at 0.3, 0.4 and 0.5 s. At 0.48 s the
    // first image is full and the last is not.
    p.popup->imageAnimationDelay = 0.1f;
    p.popup->Open();
    Seconds(0.48f, kDt);
    EXPECT_TRUE(AllActive(p.content, false));
    EXPECT_FLOAT_EQ(p.images[0]->fillAmount(), 1);
    EXPECT_LT(p.images[2]->fillAmount(), 1);
    Seconds(0.04f, kDt);
    EXPECT_TRUE(AllActive(p.content, true)) << "0.2 s stagger + 0.3 s sweep";
}

TEST_F(PopupTest, CloseHidesContentAtOnceAndDeactivatesAfterTheSweep) {
    auto p = Make();
    engine::Time::SetTimeScale(0);
    p.popup->Open();
    Seconds(0.5f, kDt);
    // Drops the opening sound, so what is counted next belongs to the close.
    engine::AudioManager::ClearRequests();
    p.popup->Close();
    // No frame has run since Close: the content goes first, while the popup itself must stay
    // active for its sweep to be seen.
    EXPECT_TRUE(AllActive(p.content, false));
    EXPECT_EQ(engine::AudioManager::RequestCount(AnimationBase::kCloseSound), 1);
    for (auto* img : p.images) {
        EXPECT_EQ(img->sprite, "sweep");
        EXPECT_FLOAT_EQ(img->fillAmount(), 1) << "the sweep shuts from where it is";
    }
    Seconds(0.28f, kDt);
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    Seconds(0.04f, kDt);
    EXPECT_FALSE(p.popup->gameObject()->activeSelf());
}

TEST_F(PopupTest, WithoutImagesNothingCompletes) {
    // With no image there is no sweep to finish, and both the showing of content and the
    // deactivation hang on that.
    auto p = Make(0, 2);
    p.popup->Open();
    Seconds(1, kDt);
    EXPECT_TRUE(AllActive(p.content, false)) << "the sweep completion is what shows the content";
    p.popup->Close();
    Seconds(1, kDt);
    EXPECT_TRUE(p.popup->gameObject()->activeSelf()) << "and what deactivates the popup";
}

TEST_F(PopupTest, ReopenedDuringItsClosingSweepStaysOpen) {
    auto p = Make();
    p.popup->Open();
    Seconds(0.5f, kDt);
    p.popup->Close();
    Seconds(0.1f, kDt);
    p.popup->Open();
    // The close began 0.1 s before the reopening, so its 0.3 s sweep would have ended 0.2 s into
    // this wait and switched the popup off.
    Seconds(0.25f, kDt);  // the old closing sweep would have ended here
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    // Now 0.35 s after the reopening, past the new sweep, so the content must be there.
    Seconds(0.1f, kDt);
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    EXPECT_TRUE(AllActive(p.content, true));
}

TEST_F(PopupTest, ClosedDuringItsOpeningSweepShowsNoContentLater) {
    auto p = Make();
    p.popup->Open();
    Seconds(0.1f, kDt);
    p.popup->Close();
    // Long enough for the interrupted opening to have finished too, had it still been running and
    // able to show the content.
    Seconds(1, kDt);
    EXPECT_FALSE(p.popup->gameObject()->activeSelf());
    EXPECT_TRUE(AllActive(p.content, false));
}

TEST_F(PopupTest, UnsetContentEntriesAreSkippedWithOneWarning) {
    // The tag object carries only a type, which lets one lambda run the same steps for both popup
    // classes; the alias below takes the type back out.
    auto check = [&](auto type, const char* which) {
        using Popup = typename decltype(type)::type;
        auto parts = MakePopup<Popup>(canvas->transform(), 2, 2);
        // Opening and closing go through the base pointer, so the fading popup has to behave
        // correctly for callers that know only the base.
        AnimationBase* popup = parts.popup;
        // The empty entry sits between two real ones, so stopping at the gap would leave the last
        // one hidden.
        popup->gameObjectArray.insert(popup->gameObjectArray.begin() + 1, engine::Ref<engine::GameObject>());
        Frames(1, kDt);
        engine::LogCapture cap;
        popup->Open();
        // Long enough for the fading popup, which brings its entries in one after another rather
        // than together.
        Seconds(1.5f, kDt);
        EXPECT_TRUE(AllActive(parts.content, true)) << which;
        EXPECT_EQ(cap.Count("is not set"), 1) << which;
        popup->Close();
        Seconds(0.5f, kDt);
        popup->Open();
        Seconds(1.5f, kDt);
        // The same capture covers both openings, so a count of 1 means that the second one added
        // no warning.
        EXPECT_EQ(cap.Count("is not set"), 1) << "warned once: " << which;
    };
    check(std::type_identity<AnimationBase>{}, "plain popup");
    check(std::type_identity<AnimationWithFade>{}, "fading popup");
}

// A flash whose image left the list before the flash ended restores nothing and reads nothing
// outside the list.
TEST_F(PopupTest, AFlashWhoseImageLeftTheListEndsQuietly) {
    auto p = Make(3, 1);
    p.popup->Open();
    Seconds(1, kDt);
    p.popup->FlashImage(2);
    // Swapping with an empty vector frees the storage, whereas clear would keep it. A flash that
    // still used its old index would then read freed memory.
    std::vector<engine::Ref<engine::Image>>().swap(p.popup->imageArray);  // emptied and freed
    Seconds(0.5f, kDt);
    // The list is filled again with one image, so index 0 is valid and the ordinary way of ending
    // a flash can be checked on the same popup.
    p.popup->imageArray = {p.images[0]};
    p.popup->FlashImage(0);
    Seconds(0.5f, kDt);
    EXPECT_EQ(p.images[0]->sprite, "own0") << "a flash that stays in the list still restores its sprite";
}

TEST_F(PopupTest, OpenedBeforeItsFirstRunStaysOpen) {
    // Uses MakePopup directly, because Make would step the first frame before Open could be
    // called.
    auto p = MakePopup<AnimationBase>(canvas->transform(), 2, 1);
    p.popup->Open();
    Frames(1, kDt);  // the first run comes now
    EXPECT_TRUE(p.popup->gameObject()->activeSelf());
    Seconds(0.5f, kDt);
    EXPECT_TRUE(AllActive(p.content, true));
    // The first run comes after the opening here and still must not lose the sprite the image had
    // at the start.
    EXPECT_EQ(p.images[1]->sprite, "own1");
}

TEST_F(PopupTest, FadeVariantFadesEntriesInOneAfterAnother) {
    auto p = Make<AnimationWithFade>(1, 3);
    engine::Time::SetTimeScale(0);
    p.popup->Open();
    // Entries start at 0.3, 0.6 and 0.9 s. Each check comes shortly after such a point, so the
    // next entry is still inactive.
    Seconds(0.3f + kDt, kDt);  // sweep done: the first entry starts
    EXPECT_TRUE(p.content[0]->activeSelf());
    EXPECT_FALSE(p.content[1]->activeSelf());
    auto* g0 = p.content[0]->GetComponent<engine::CanvasGroup>();
    // The test adds no group to the content, and the pointer is read on the next line, so a
    // missing one must end the test here.
    ASSERT_NE(g0, nullptr) << "a group is added for the fade";
    EXPECT_LT(g0->alpha, 0.2f);
    Seconds(0.3f, kDt);
    EXPECT_TRUE(p.content[1]->activeSelf());
    EXPECT_FALSE(p.content[2]->activeSelf());
    Seconds(0.3f, kDt);
    EXPECT_TRUE(p.content[2]->activeSelf());
    Seconds(0.5f, kDt);
    for (auto* c : p.content)
        EXPECT_FLOAT_EQ(c->GetComponent<engine::CanvasGroup>()->alpha, 1);

    // A second opening: the entries keep their groups (and alpha), so they show unfaded.
    p.popup->Close();
    // Longer than the 0.3 s closing sweep, so the second opening starts from a popup that has
    // fully closed.
    Seconds(0.4f, kDt);
    p.popup->Open();
    Seconds(0.3f + kDt, kDt);
    EXPECT_FLOAT_EQ(g0->alpha, 1);
}

TEST_F(PopupTest, DeactivatingTheFadePopupLeavesTheRestHidden) {
    auto p = Make<AnimationWithFade>(1, 3);
    p.popup->Open();
    Seconds(0.3f + kDt, kDt);
    // Closed when only the first entry has been started, with two still waiting for their turn.
    p.popup->CloseInstant();
    // Activated again so that a sequence which had merely been paused could carry on; the
    // following second covers the times at which both remaining entries were due.
    p.popup->gameObject()->SetActive(true);
    Seconds(1, kDt);
    EXPECT_FALSE(p.content[1]->activeSelf());
    EXPECT_FALSE(p.content[2]->activeSelf());
}

}  // namespace
