/*
 * Keeps the menu's open panels in panelQueue, which works as a stack: the last entry is the one on
 * screen and those below it are closed but remembered. AddQueue pushes, Back pops through
 * RemoveQueue and reopens the panel below, and Home unwinds to this panel, which can be an entry
 * itself. Entries are weak enough to turn null when a panel is destroyed, so each is checked
 * before use.
 */
#include "game/menus/MainMenuUI.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/tween/TransformTweens.h"
#include "game/ads/AdsPluginScript.h"
#include "game/foundation/GameData.h"
#include "game/menus/MainMenuFacade.h"

MainMenuUI::MainMenuUI() {
    RegisterMethod("Home", [this] { Home(); });
    RegisterMethod("Back", [this] { Back(); });
    RegisterMethod("SetCar", [this] { SetCar(); });
    RegisterMethod("GoToGarageAsync", [this] { GoToGarageAsync(); });
    RegisterMethod("DisablePanels", [this] { DisablePanels(); });
    RegisterMethod("OutAnim", [this] { OutAnim(); });
    RegisterMethod("InAnim", [this] { InAnim(); });
    RegisterMethod("Show", [this] { Show(); });
    RegisterMethod("Hide", [this] { Hide(); });
    RegisterMethod("ExitGame", [this] { ExitGame(); });
}

void MainMenuUI::Awake() {
    if (startButton)
        startButton->onClick.AddListener(this, [] {
            if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
        });
    if (garageButton)
        garageButton->onClick.AddListener(this, [] {
            if (MainMenuFacade* root = MainMenuFacade::Instance()) root->GoToGarage();
        });
    OnStartPanel.AddListener(this, [this] { SetCar(); });
}

void MainMenuUI::OnDisable() {
    if (mainCam) mainCam->fieldOfView = 25;
}

// A null panel is ignored, and so is one already in the queue at any depth: it is neither moved to
// the top nor reopened.
void MainMenuUI::AddQueue(BasePanel* panel) {
    if (!panel) return;
    for (auto& p : panelQueue)
        if (p.get() == panel) return;
    // The new panel opens before the old one closes, and is pushed last so that back() still names
    // the old one here.
    panel->Open();
    if (!panelQueue.empty())
        if (BasePanel* top = panelQueue.back().get()) top->Close();
    panelQueue.emplace_back(panel);
}

void MainMenuUI::RemoveQueue() {
    if (panelQueue.empty()) return;
    // A panel destroyed in the meantime ends the pop where it stands.
    BasePanel* top = panelQueue.back().get();
    if (!top) return;
    top->Close();
    panelQueue.pop_back();
    if (panelQueue.empty()) return;
    if (BasePanel* below = panelQueue.back().get()) below->Open();
}

void MainMenuUI::Back() {
    // Back needs a panel to return to, and it never pops this panel off the top.
    if (panelQueue.size() < 2 || panelQueue.back().get() == this) return;
    RemoveQueue();
}

void MainMenuUI::Home() {
    // Drop everything above the first entry that is this panel (or everything, when it is not in
    // the queue), then put this panel on screen.
    auto self =
        std::find_if(panelQueue.begin(), panelQueue.end(), [this](auto& p) { return p.get() == this; });
    // With the queue menu, mode, map, this panel is at index 0, so keep is 1 and the two above it
    // are closed and dropped. When it is missing, keep is 0 and everything goes.
    size_t keep = self == panelQueue.end() ? 0 : static_cast<size_t>(self - panelQueue.begin()) + 1;
    while (panelQueue.size() > keep) {
        if (BasePanel* p = panelQueue.back().get()) p->Close();
        panelQueue.pop_back();
    }
    if (keep == 0) panelQueue.emplace_back(this);
    Open();
}

BasePanel* MainMenuUI::Top() const {
    return panelQueue.empty() ? nullptr : panelQueue.back().get();
}

void MainMenuUI::SetCar() {
    // Does nothing when the garage already shows the selected car. If the garage is at 4 and the
    // selection is 1, the hook gets 1, so the selection wins over a car that was only looked at.
    if (GameData::GarageSelectedPlayerCarIndex() == GameData::SelectedPlayerCarIndex()) return;
    OnSetCurrentCar.Invoke();
    if (selectCarIndex) selectCarIndex(GameData::SelectedPlayerCarIndex());
}

void MainMenuUI::GoToGarageAsync() {
    AddQueue(carSelectionUI.get());
}

void MainMenuUI::DisablePanels() {
    for (auto& p : panels)
        if (p && p->active) p->Close();
}

void MainMenuUI::OutAnim() {
    if (rectTransform) engine::TweenScale(transform(), 2.0f, 3);
}

void MainMenuUI::InAnim() {
    if (rectTransform) engine::TweenScale(transform(), 1.0f, 3);
}

void MainMenuUI::Show() {
    gameObject()->SetActive(true);
}

void MainMenuUI::Hide() {
    gameObject()->SetActive(false);
}

void MainMenuUI::ExitGame() {
    engine::Application::Quit();
}
