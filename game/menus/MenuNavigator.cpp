/*
 * Polls the input axes and buttons every frame and turns them into focus moves, presses and back
 * steps. Reachable is the common test behind them: Update drops a focus that fails it, Move
 * chooses among its results and Submit checks it again before pressing. Focus is the single place
 * that changes focused_, and it moves the frame along with it. Back button visibility is polled
 * from the main menu's queue, so panels need not report their changes here.
 */
#include "game/menus/MenuNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/TopBarUI.h"

namespace {

// Climbs from the hit object to the root, counting the hit itself, so a ray that lands on a label
// inside a button still belongs to that button. A null hit gives false.
bool IsUnder(engine::GameObject* hit, engine::GameObject* owner) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == owner) return true;
    return false;
}

// Ignores whether the centre could be found, so pass buttons taken from Reachable, which has
// already made that check.
engine::Vector2 CenterOf(engine::Button* b) {
    engine::Vector2 c;
    engine::EventSystem::ScreenCenterOf(b->gameObject(), c);
    return c;
}

}  // namespace

// Coverage is tested at the centre point alone: a button whose middle is covered is left out even
// if its edges show. Blocked input gives an empty list, which also makes Update drop the focus.
std::vector<engine::Button*> MenuNavigator::Reachable() {
    std::vector<engine::Button*> out;
    auto& events = engine::EventSystem::Get();
    if (events.inputBlocked()) return out;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (!b->IsInteractable()) continue;
        engine::Vector2 c;
        if (!engine::EventSystem::ScreenCenterOf(b->gameObject(), c)) continue;
        if (IsUnder(events.Raycast(c), b->gameObject())) out.push_back(b);
    }
    return out;
}

void MenuNavigator::Start() {
    if (focusFrame) focusFrame->gameObject()->SetActive(false);
}

void MenuNavigator::Update() {
    UpdateBackButton();
    // A focused button that went away (panel closed, covered) loses the focus.
    if (focused_) {
        auto reach = Reachable();
        if (std::find(reach.begin(), reach.end(), focused_.get()) == reach.end()) Focus(nullptr);
    }
    const float h = engine::Input::GetAxis("Horizontal"), v = engine::Input::GetAxis("Vertical");
    // Fires on the frame an axis passes 0.5, so holding a direction moves one step. Going from 0.3
    // to 0.8 moves; 0.8 to 0.9 does not, until a frame at 0.5 or less comes between.
    auto edge = [](float now, float before) { return std::fabs(now) > 0.5f && std::fabs(before) <= 0.5f; };
    if (edge(h, prevH_)) Move({h > 0 ? 1.0f : -1.0f, 0});
    if (edge(v, prevV_)) Move({0, v > 0 ? 1.0f : -1.0f});
    prevH_ = h;
    prevV_ = v;
    if (engine::Input::GetButtonDown("Submit")) Submit();
    if (engine::Input::GetButtonDown("Cancel")) Back();
}

void MenuNavigator::Move(engine::Vector2 dir) {
    auto reach = Reachable();
    if (reach.empty()) return Focus(nullptr);
    // Without a usable focus the direction is ignored: this press just picks a starting button, by
    // the preferred order first, else the first reachable one.
    if (!focused_ || std::find(reach.begin(), reach.end(), focused_.get()) == reach.end()) {
        for (auto& p : preferred)
            if (p && std::find(reach.begin(), reach.end(), p.get()) != reach.end()) return Focus(p.get());
        return Focus(reach.front());
    }
    const engine::Vector2 from = CenterOf(focused_.get());
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (engine::Button* b : reach) {
        if (b == focused_.get()) continue;
        engine::Vector2 d = CenterOf(b) - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons behind, level with or barely ahead of the focused one.
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs double, which favours buttons in line. Moving right, one at
        // (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30 = 120, so the farther but
        // straight one wins. Equal scores keep the earlier button.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing in that direction the focus stays where it is; there is no wrapping round.
    if (best) Focus(best);
}

// Checks reachability afresh, because a button may have been covered since it received the focus.
bool MenuNavigator::Submit() {
    if (!focused_) return false;
    auto reach = Reachable();
    if (std::find(reach.begin(), reach.end(), focused_.get()) == reach.end()) return false;
    return focused_->Press();
}

// Undoes one thing per call, in order: an open popup, a visible message box, then the screen
// itself. At the main menu UpdateBackButton normally keeps the back button hidden, so the last
// step yields false.
bool MenuNavigator::Back() {
    for (auto& p : popups)
        if (p && p->gameObject()->activeSelf()) {
            p->Close();
            return true;
        }
    for (auto& c : closeables)
        if (c && c->activeSelf()) {
            c->SetActive(false);
            return true;
        }
    if (topBarUI && topBarUI->backButton && topBarUI->backButton->gameObject()->activeInHierarchy())
        return topBarUI->backButton->Press();
    return false;
}

void MenuNavigator::Focus(engine::Button* b) {
    focused_ = engine::Ref<engine::Button>(b);
    if (!focusFrame) return;
    if (!b) {
        // The frame was a child of the last button's parent; taking it back here keeps it from
        // sharing that panel's fate.
        focusFrame->SetParent(transform(), false);
        focusFrame->gameObject()->SetActive(false);
        return;
    }
    // A plate a little larger than the button, placed just behind it among its siblings.
    auto* target = engine::RectTransform::Of(b->gameObject());
    if (!target || !target->parent()) return;
    // The parent comes first because anchors and position are relative to it. The extra 24 units
    // are shared by both sides: with fixed anchors, a 200 x 60 button gets a 224 x 84 frame.
    focusFrame->SetParent(target->parent(), false);
    focusFrame->SetAnchors(target->anchorMin(), target->anchorMax());
    focusFrame->SetPivot(target->pivot());
    focusFrame->SetSizeDelta(target->sizeDelta() + engine::Vector2{24, 24});
    focusFrame->SetAnchoredPosition(target->anchoredPosition());
    focusFrame->SetSiblingIndex(target->GetSiblingIndex());
    focusFrame->gameObject()->SetActive(true);
}

// While tutorialLook is set the button is left untouched, so its visibility can be controlled
// elsewhere.
void MenuNavigator::UpdateBackButton() {
    if (!mainMenuUI || !topBarUI || !topBarUI->backButton || topBarUI->tutorialLook) return;
    const bool canGoBack = mainMenuUI->panelQueue.size() > 1 && mainMenuUI->Top() != mainMenuUI.get();
    engine::GameObject* go = topBarUI->backButton->gameObject();
    if (go->activeSelf() != canGoBack) go->SetActive(canGoBack);
}
