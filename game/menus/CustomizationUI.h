// The garage's customisation screen over the showroom: one tab per kind of part (paint, neon,
// decals, sirens, spoilers, wheels), the items of the chosen kind as buttons, and for decals the
// slot the next decal goes to. An item that is not owned shows its price and a press buys it with
// cash (CarCustomization::Buy: a shortfall charges nothing, records nothing and says what is
// missing); an owned one shows "OWNED" and a press puts it on the car. What the car wears shows
// at once on the showroom car and is saved for that car.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/BasePanel.h"
#include "game/menus/CarCustomization.h"

namespace engine {
class VehicleCustomization;
}
class KX_MainMenuHandler;

class CustomizationUI : public BasePanel {
public:
    static constexpr int kKinds = 6;
    static constexpr CustomItem kAll[kKinds] = {CustomItem::Paint, CustomItem::Neon,    CustomItem::Decal,
                                                CustomItem::Siren, CustomItem::Spoiler, CustomItem::Wheel};

    struct ItemSlot {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> swatch;
        engine::Ref<engine::Text> name, state;
    };

    // ---- scene data ----------------------------------------------------------------------------
    engine::Ref<KX_MainMenuHandler> handler;
    engine::Ref<engine::Button> tabs[kKinds];    // in kAll order
    std::vector<ItemSlot> items;                 // enough for the longest list (a "none" first)
    engine::Ref<engine::GameObject> decalSlots;  // the slot row, shown on the decal tab
    engine::Ref<engine::Button> slotButtons[3];
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> titleText;   // "CUSTOMISE" and the car's name
    engine::Ref<engine::GameObject> hint;  // how the shop works, where the slot row is on the decal tab
    engine::Color tabColor{0.16f, 0.45f, 0.95f, 1}, tabChosenColor{1, 0.76f, 0.1f, 1};
    engine::Color itemColor{0.12f, 0.15f, 0.24f, 1}, itemWornColor{0.2f, 0.55f, 0.3f, 1};

    // ---- run time ------------------------------------------------------------------------------
    CustomItem kind = CustomItem::Paint;
    int decalSlot = 0;

    void Open() override;
    void Start() override;
    void OnDestroy() override;

    void ShowKind(CustomItem k);
    void SetDecalSlot(int slot);
    // The item on button `slot` of the current tab: bought when not owned, else put on the car.
    CarCustomization::Result PressItem(int slot);
    // Redraws the tab, the items' prices and states, and what the car wears.
    void Refresh();

    // The catalogue index shown by button `slot` of the current tab (-1 is "none"); false past the
    // end of the list.
    bool IndexOf(int slot, int& index) const;
    static std::string ItemLabel(CustomItem kind, int index);
    static engine::Color ItemColor(CustomItem kind, int index);

private:
    engine::VehicleCustomization* ShownCar() const;
    std::string ShownRoot() const;

    engine::EventToken showroom_ = 0;
};
