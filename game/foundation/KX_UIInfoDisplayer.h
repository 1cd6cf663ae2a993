// The scene's message box: three panels (not enough money, reward, info), each shown with a
// description and hidden again 3 s (game time) after it was shown.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class KX_UIInfoDisplayer : public engine::Behaviour {
public:
    enum class InfoType { NotEnoughMoney = 0, Rewarded = 1, Info = 2 };

    KX_UIInfoDisplayer();

    InfoType infoType = InfoType::NotEnoughMoney;  // not read
    engine::Ref<engine::GameObject> notEnoughMoney, reward, info;
    engine::Ref<engine::Text> notEnoughMoneyDescText, rewardDescText, infoDescText;
    engine::Ref<engine::Button> close;  // wired to CloseInfo by scene data

    // The cached message box, or the first one found in the scene; null when the scene has none.
    static KX_UIInfoDisplayer* Instance();

    // Shows the panel of `type` with `description` (the title is not shown), then starts the close
    // routine; each call hides every panel 3 s after its own start. An unknown type shows nothing.
    void ShowInfo(const std::string& title, const std::string& description, InfoType type);
    // Hides the not-enough-money panel.
    void CloseInfo();
    engine::Routine CloseInfoDelayed();

private:
    static inline engine::Ref<KX_UIInfoDisplayer> instance_;
};
