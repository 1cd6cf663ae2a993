/*
 * Keeps the two wallet texts in step with the coin and gold events from Awake until OnDestroy,
 * both events leading to the same full refresh. The tutorial and back button methods only switch
 * parts of the bar on or off.
 */
#include "game/menus/TopBarUI.h"

#include "engine/audio/AudioManager.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/UserData.h"

namespace {
void SetActive(engine::Object* o, bool on) {
    if (auto* go = dynamic_cast<engine::GameObject*>(o)) go->SetActive(on);
}
std::string Grouped(int value) {
    // Widened before negating, because the lowest int has no positive int counterpart.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one at i = 1
        // (6 left) and i = 4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}
}  // namespace

void TopBarUI::Awake() {
    if (backButton)
        backButton->onClick.AddListener(this, [] { engine::AudioManager::Play(kBackSound, 1, 1); });
    coins_ = KX_API::OnPlayerCoinsChanged.Add(this, [this] { RefreshWallet(); });
    gold_ = KX_API::OnPlayerGoldChanged.Add(this, [this] { RefreshWallet(); });
    // The events report changes only, so the first figures are written here.
    RefreshWallet();
}

void TopBarUI::OnDestroy() {
    KX_API::OnPlayerCoinsChanged.Remove(coins_);
    KX_API::OnPlayerGoldChanged.Remove(gold_);
}

void TopBarUI::RefreshWallet() {
    if (cashText) cashText->text = Grouped(KX_API::GetCurrency());
    if (goldText) goldText->text = Grouped(KX_API::GetGold());
}

void TopBarUI::SetUpTutorialUIOnly() {
    tutorialLook = true;
    if (backButton) backButton->gameObject()->SetActive(false);
    SetActive(profileUI.get(), false);
    SetActive(crownUI.get(), false);
    if (goldButton) goldButton->gameObject()->SetActive(false);
    if (fuelButton) fuelButton->gameObject()->SetActive(false);
    if (cashButton) cashButton->gameObject()->SetActive(true);
}

void TopBarUI::HideBackButton() {
    if (backButton) backButton->gameObject()->SetActive(false);
}
