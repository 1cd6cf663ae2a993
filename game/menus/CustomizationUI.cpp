/*
 * Runs the customisation shop for the car in the showroom. The panel holds the chosen kind and
 * decal slot, and a fixed row of item buttons is reused for whichever kind is open, with IndexOf
 * translating a button into an item index. A press goes through PressItem to CarCustomization,
 * which saves the result and changes the car, and Refresh then redraws the panel from the saved
 * state. The showroom's change event applies the saved look to the new car before the same redraw.
 */
#include "game/menus/CustomizationUI.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"

using engine::VehicleCustomization;

namespace {

// Groups the digits in threes from the right: in 12500 three digits remain at position 2, so the
// comma goes there and the text is "$ 12,500".
std::string Money(int cash) {
    std::string digits = std::to_string(cash), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return "$ " + out;
}

// The cast to unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(std::string s) {
    for (char& ch : s)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Paint is always some colour; every other kind has a "none" in front of its list.
bool HasNone(CustomItem kind) {
    return kind != CustomItem::Paint;
}

}  // namespace

void CustomizationUI::Start() {
    BasePanel::Start();
    // The token is kept so that OnDestroy can remove the listener, which captures this panel.
    if (handler) {
        // Whatever car the showroom shows wears what was chosen for it.
        showroom_ = handler->OnShowroomChanged.Add(this, [this] {
            if (auto* car = ShownCar()) CarCustomization(ShownRoot()).Apply(*car);
            Refresh();
        });
        // A car may already be on show before the subscription, and no event would come for it.
        if (auto* car = ShownCar()) CarCustomization(ShownRoot()).Apply(*car);
    }
    // The loop counter is captured by value; a reference would dangle once the loop is over.
    for (int k = 0; k < kKinds; ++k)
        if (tabs[k]) tabs[k]->onClick.AddListener(this, [this, k] { ShowKind(kAll[k]); });
    // Listeners are bound to the button's position, not to an item, so they stay valid when the
    // kind changes.
    for (int s = 0; s < static_cast<int>(items.size()); ++s)
        if (items[s].button) items[s].button->onClick.AddListener(this, [this, s] { PressItem(s); });
    for (int s = 0; s < 3; ++s)
        if (slotButtons[s]) slotButtons[s]->onClick.AddListener(this, [this, s] { SetDecalSlot(s); });
    Refresh();
}

void CustomizationUI::OnDestroy() {
    if (handler) handler->OnShowroomChanged.Remove(showroom_);
}

// Clears the last purchase message and redraws, since the car or its saved choices may have
// changed while the panel was closed.
void CustomizationUI::Open() {
    BasePanel::Open();
    if (statusText) statusText->text = "";
    Refresh();
}

void CustomizationUI::ShowKind(CustomItem k) {
    kind = k;
    if (statusText) statusText->text = "";
    Refresh();
}

void CustomizationUI::SetDecalSlot(int slot) {
    if (slot < 0 || slot >= VehicleCustomization::kDecalSlotCount) return;
    decalSlot = slot;
    Refresh();
}

// With a "none" in front, button 0 is index -1 and button 3 is index 2; for paint, button 3 is
// index 3. False means the button has no item: paint has eight colours, so button 8 is unused. The
// index is written even then and must not be used.
bool CustomizationUI::IndexOf(int slot, int& index) const {
    index = HasNone(kind) ? slot - 1 : slot;
    return slot >= 0 && index < CarCustomization::Count(kind);
}

std::string CustomizationUI::ItemLabel(CustomItem kind, int index) {
    // These names are matched to the items by position, so the paint names must keep the order of
    // CarCustomization::PaintColors.
    static const char* paints[] = {"RED", "BLUE", "YELLOW", "GREEN", "WHITE", "BLACK", "PURPLE", "ORANGE"};
    static const char* neons[] = {"RED", "GREEN", "BLUE", "YELLOW", "ORANGE", "WHITE"};
    static const char* sirens[] = {"POLICE BAR", "BEACON"};
    static const char* spoilers[] = {"LIP", "WING", "CARBON"};
    if (index < 0) {
        if (kind == CustomItem::Wheel) return "STOCK";
        if (kind == CustomItem::Decal) return "CLEAR";
        return "NONE";
    }
    // An item beyond the name list is labelled with its number counted from 1, so a spoiler at
    // index 3 would read "4".
    auto pick = [index](const char* const* names, size_t n) {
        return static_cast<size_t>(index) < n ? std::string(names[index]) : std::to_string(index + 1);
    };
    switch (kind) {
        case CustomItem::Paint:
            return pick(paints, std::size(paints));
        case CustomItem::Neon:
            return pick(neons, std::size(neons));
        case CustomItem::Decal:
            return "DECAL " + std::to_string(index + 1);
        case CustomItem::Siren:
            return pick(sirens, std::size(sirens));
        case CustomItem::Spoiler:
            return pick(spoilers, std::size(spoilers));
        case CustomItem::Wheel: {
            const auto& wheels = VehicleCustomization::Wheels();
            return static_cast<size_t>(index) < wheels.size() ? Upper(wheels[static_cast<size_t>(index)].name)
                                                              : std::to_string(index + 1);
        }
    }
    return {};
}

// Gives the swatch colour of an item; "none" and an index past the paint or wheel list share one
// neutral grey.
engine::Color CustomizationUI::ItemColor(CustomItem kind, int index) {
    const engine::Color none{0.3f, 0.32f, 0.38f, 1};
    if (index < 0) return none;
    switch (kind) {
        case CustomItem::Paint: {
            const auto& colors = CarCustomization::PaintColors();
            return static_cast<size_t>(index) < colors.size() ? colors[static_cast<size_t>(index)] : none;
        }
        case CustomItem::Neon:
            return VehicleCustomization::NeonColor(index);
        case CustomItem::Decal:
            return VehicleCustomization::DecalColor(index);
        case CustomItem::Siren:
            return index == 0 ? engine::Color{0.9f, 0.15f, 0.2f, 1} : engine::Color{1, 0.6f, 0.1f, 1};
        case CustomItem::Spoiler:
            return VehicleCustomization::SpoilerPainted(index) ? engine::Color{0.75f, 0.75f, 0.8f, 1}
                                                               : engine::Color{0.12f, 0.12f, 0.14f, 1};
        case CustomItem::Wheel: {
            const auto& wheels = VehicleCustomization::Wheels();
            return static_cast<size_t>(index) < wheels.size() ? wheels[static_cast<size_t>(index)].rim : none;
        }
    }
    return none;
}

// Null when there is no handler or no car. Otherwise the component is added if the car lacks it,
// so even a redraw can add it to the car.
VehicleCustomization* CustomizationUI::ShownCar() const {
    engine::VehicleController* vc = handler ? handler->currentCar() : nullptr;
    return vc ? &CarCustomization::On(*vc) : nullptr;
}

// The name doubles as the prefix of the saved keys. It is empty without a car, so callers check
// ShownCar before they read or write through it.
std::string CustomizationUI::ShownRoot() const {
    engine::VehicleController* vc = handler ? handler->currentCar() : nullptr;
    return vc ? vc->gameObject()->name() : std::string();
}

// Handles an item button: an owned item is chosen, another one is bought. A button without an
// item, a missing car or a car the player does not own returns a result with ok false and changes
// nothing. A car being present also means the handler is set, which the ownership test relies on.
CarCustomization::Result CustomizationUI::PressItem(int slot) {
    CarCustomization::Result r;
    int index = -1;
    VehicleCustomization* car = ShownCar();
    // Parts are bought for the car on show, and only for a car the player owns.
    if (!IndexOf(slot, index) || !car || !GarageStore::Owns(handler->carIndex)) return r;
    CarCustomization c(ShownRoot());
    // The helper is built anew for this press with slot 0, so the panel's slot has to be copied in
    // before a decal is chosen or bought.
    c.decalSlot = decalSlot;
    const std::string name = ItemLabel(kind, index);
    // This branch also gives wheels their second step: the first press buys the wheel, the next
    // finds it owned and fits it.
    if (c.Owns(kind, index)) {
        r.ok = c.Select(kind, index, car);
        if (statusText) statusText->text = "";
    } else {
        const int price = CarCustomization::Price(kind, index);
        r = c.Buy(kind, index, car);
        if (statusText) {
            if (!r.ok)
                statusText->text = r.message;
            else if (kind == CustomItem::Wheel)
                statusText->text = name + " BOUGHT FOR " + Money(price) + ". PRESS IT AGAIN TO FIT IT";
            else
                statusText->text = name + " BOUGHT FOR " + Money(price);
        }
    }
    // Redraws after a refusal too, so the buttons match what is saved.
    Refresh();
    return r;
}

// Rebuilds the look of the whole panel from the current kind, slot and saved choices. It changes
// no choice and no purchase, so it can be called after any change.
void CustomizationUI::Refresh() {
    for (int k = 0; k < kKinds; ++k) {
        if (!tabs[k]) continue;
        const bool chosen = kAll[k] == kind;
        if (auto* img = tabs[k]->GetComponent<engine::Image>())
            img->color = chosen ? tabChosenColor : tabColor;
        if (auto* t = tabs[k]->GetComponentInChildren<engine::Text>())
            t->color = chosen ? engine::Color{0.08f, 0.1f, 0.16f, 1} : engine::Color::white();
    }
    // The decal slot picker and the hint swap places: one is on exactly when the other is off.
    if (decalSlots) decalSlots->SetActive(kind == CustomItem::Decal);
    if (hint) hint->SetActive(kind != CustomItem::Decal);
    if (titleText) {
        const std::string car = handler && handler->vehicleNameText ? handler->vehicleNameText->text : "";
        titleText->text = car.empty() ? "CUSTOMISE" : "CUSTOMISE " + Upper(car);
    }
    for (int s = 0; s < 3; ++s)
        if (slotButtons[s])
            if (auto* img = slotButtons[s]->GetComponent<engine::Image>())
                img->color = s == decalSlot ? tabChosenColor : tabColor;

    VehicleCustomization* car = ShownCar();
    CarCustomization c(ShownRoot());
    c.decalSlot = decalSlot;
    // Without a car -2 is used, because -1 would mark the "none" item as worn.
    const int worn = car ? c.Chosen(kind) : -2;
    for (int s = 0; s < static_cast<int>(items.size()); ++s) {
        ItemSlot& item = items[s];
        int index = -1;
        const bool shown = IndexOf(s, index);
        // Buttons beyond the kind's list are hidden here, and shown again when a longer list needs
        // them.
        if (item.button) item.button->gameObject()->SetActive(shown);
        if (!shown) continue;
        const bool owned = car && c.Owns(kind, index);
        // An item counts as worn when it is both owned and the saved choice, so a saved index
        // without a purchase shows its price instead of "ON".
        const bool on = owned && index == worn;
        if (item.swatch) item.swatch->color = ItemColor(kind, index);
        if (item.name) item.name->text = ItemLabel(kind, index);
        if (item.state)
            item.state->text = on      ? "ON"
                               : owned ? (index < 0 ? "FREE" : "OWNED")
                                       : Money(CarCustomization::Price(kind, index));
        if (item.button)
            if (auto* img = item.button->GetComponent<engine::Image>())
                img->color = on ? itemWornColor : itemColor;
    }
}
