/*
 * Builds the garage's customisation shop and wires it into the existing menu. The panel is created
 * closed, gets its tabs, decal slots, item grid and texts, and is then listed with the garage, the
 * menu and the navigator. A button on the garage screen queues the panel, and the showroom event
 * decides whether that button is visible. The box for a purchase that costs too much is added
 * last, to the shared info displayer and not to the panel.
 */
#include "scenes/menu/CustomizationScreen.h"

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/UI.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/menus/CarSelectionUI.h"
#include "game/menus/CustomizationUI.h"
#include "game/menus/GarageStore.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/menu/GarageScreens.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr Vector2 kRight{1, 0.5f};
constexpr Color kCard{0.06f, 0.08f, 0.14f, 0.85f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
constexpr Vector2 kCardSize{880, 760};
// The grid is 8 slots in 4 columns, so two rows; the layout below derives each position from these
// constants.
constexpr int kItemSlots = 8, kColumns = 4;
constexpr float kTabStep = 142, kItemStep = 205;

const char* TabName(CustomItem kind) {
    switch (kind) {
        case CustomItem::Paint:
            return "PAINT";
        case CustomItem::Neon:
            return "NEON";
        case CustomItem::Decal:
            return "DECALS";
        case CustomItem::Siren:
            return "SIRENS";
        case CustomItem::Spoiler:
            return "SPOILERS";
        case CustomItem::Wheel:
            return "WHEELS";
    }
    // Reached just for a value outside the enumerators above; the tab then has an empty caption.
    return "";
}

// An item: its colour swatch, its name and its price or state, all on one button.
CustomizationUI::ItemSlot MakeItem(int slot, Transform* parent, Vector2 at) {
    // Builds the visible parts and returns references to them. The name and state start empty and
    // the swatch white, as the panel fills them in later.
    CustomizationUI::ItemSlot item;
    RectTransform* rt = Node("Item " + std::to_string(slot + 1), parent, kTopLeft, at, {190, 195});
    Fill(rt, Color{0.12f, 0.15f, 0.24f, 1}, true);
    item.button = rt->gameObject()->AddComponent<Button>();
    item.swatch = Fill(Node("Swatch", rt, kTop, {0, -50}, {130, 70}), Color::white());
    item.name = Label("Name", rt, kTop, {0, -118}, {180, 40}, "", 26);
    item.state = Label("State", rt, kTop, {0, -160}, {180, 36}, "", 24, kAccent);
    return item;
}

// The menu's box for a purchase the cash does not cover, over the showroom floor where it hides
// none of the shop; a tap (or Escape) closes it before its 3 s.
void BuildNotEnoughCoinsBox(KX_UIInfoDisplayer* info, MenuNavigator* nav) {
    // The box is built once: if the displayer already has one, it is kept. The existing info box
    // must also have a parent, because the new box is placed beside it under that same parent.
    if (!info || info->notEnoughMoney || !info->info || !info->info->transform()->parent()) return;
    Transform* canvas = info->info->transform()->parent();
    RectTransform* box = Node("Not Enough Coins", canvas, kBottomLeft, {500, 180}, {900, 260});
    Fill(box, Color{0.09f, 0.12f, 0.2f, 0.96f}, true);
    Label("Title", box, kTop, {0, -50}, {840, 60}, "NOT ENOUGH COINS", 48, kStop);
    info->notEnoughMoneyDescText = Label("Text", box, kCenter, {0, -40}, {840, 120}, "", 36);
    auto* close = box->gameObject()->AddComponent<Button>();
    close->onClick.AddCall(info, "CloseInfo");
    info->close = close;
    info->notEnoughMoney = box->gameObject();
    // Hidden until the displayer shows it; it is already stored in the displayer's field by then.
    box->gameObject()->SetActive(false);
    // Listing the box with the navigator is what lets Escape close it.
    if (nav) nav->closeables.emplace_back(box->gameObject());
}

}  // namespace

void BuildCustomizationScreen(const GarageSeams& s) {
    auto* garage = s.root ? dynamic_cast<CarSelectionUI*>(s.root->carSelectionUI.get()) : nullptr;
    KX_MainMenuHandler* handler = garage ? garage->handler.get() : nullptr;
    // The garage screen, its handler and the canvas must exist before this runs; if one is
    // missing, nothing is built and the menu stays as it was.
    if (!garage || !handler || !s.canvas) return;

    auto* panel = ClosedPanel<CustomizationUI>("Customization", s.canvas);
    panel->handler = handler;
    garage->sidePanels.emplace_back(panel);

    Transform* p = panel->transform();
    panel->titleText = Label("Customization Title", p, kTop, {0, -170}, {900, 70}, "CUSTOMISE", 60);
    RectTransform* card = Node("Customization Card", p, kRight, {-470, -40}, kCardSize);
    Fill(card, kCard);

    // Centres the row of tabs on the card. With six kinds this is (880 - 5 * 142) / 2 = 85, so the
    // tabs stand at 85, 227 and so on up to 795.
    const float tabLeft = (kCardSize.x - (CustomizationUI::kKinds - 1) * kTabStep) / 2;
    for (int k = 0; k < CustomizationUI::kKinds; ++k) {
        const char* name = TabName(CustomizationUI::kAll[k]);
        panel->tabs[k] = MakeButton(std::string(name) + " Tab", card, kTopLeft, {tabLeft + k * kTabStep, -60},
                                    {136, 80}, name, kButton, 24);
    }

    RectTransform* slots = Node("Decal Slots", card, kTop, {0, -160}, {840, 70});
    Label("Slot Label", slots, kLeft, {110, 0}, {200, 60}, "PUT ON", 30, kTextDim, TextAnchor::MiddleLeft);
    const char* slotNames[3] = {"HOOD", "LEFT", "RIGHT"};
    // The slots stand at 330, 520 and 710; at 170 wide, that leaves 20 between neighbours.
    for (int i = 0; i < 3; ++i)
        panel->slotButtons[i] = MakeButton(std::string(slotNames[i]) + " Slot", slots, kLeft,
                                           {330.0f + i * 190, 0}, {170, 64}, slotNames[i], kButton, 30);
    panel->decalSlots = slots->gameObject();
    // The hint takes the same place as the decal slots, so the two are meant to take turns; the
    // panel holds both objects in order to switch them.
    panel->hint = Label("Hint", card, kTop, {0, -160}, {840, 60},
                        "PRESS AN ITEM TO BUY IT, AN OWNED ONE TO PUT IT ON", 28, kTextDim)
                      ->gameObject();

    // Centres the four columns: (880 - 3 * 205) / 2 = 132.5.
    const float itemLeft = (kCardSize.x - (kColumns - 1) * kItemStep) / 2;
    for (int i = 0; i < kItemSlots; ++i) {
        // The remainder picks the column and the quotient the row. Item 5 is column 1 of row 1, at
        // x 337.5 and y -535.
        const Vector2 at{itemLeft + (i % kColumns) * kItemStep, -320.0f - (i / kColumns) * 215.0f};
        panel->items.push_back(MakeItem(i, card, at));
    }
    panel->statusText = Label("Status", card, kBottom, {0, 60}, {840, 90}, "", 30, kAccent);

    // The garage's way in: shown for a car the player owns.
    Button* open = MakeButton("Customize Car", garage->transform(), kBottom, {660, 110}, {380, 130},
                              "CUSTOMISE", Color{0.55f, 0.25f, 0.85f, 1}, 48);
    // The callbacks capture Refs by value, since these locals are gone by the time of a click, and
    // test them before use.
    Ref<MainMenuUI> menu = s.mainMenu;
    Ref<CustomizationUI> custom = panel;
    open->onClick.AddListener(panel, [menu, custom] {
        if (menu && custom) menu->AddQueue(custom.get());
    });
    Ref<GameObject> openGo = open->gameObject();
    Ref<KX_MainMenuHandler> h = handler;
    handler->OnShowroomChanged.Add(open, [openGo, h] {
        // The car index is read when the event fires, so the button follows the car on show at
        // that moment.
        if (openGo && h) openGo->SetActive(GarageStore::Owns(h->carIndex));
    });

    if (s.mainMenu) s.mainMenu->panels.emplace_back(panel);
    // The first tab is offered to the navigator as the preferred place to start on this panel.
    if (s.navigator) s.navigator->preferred.emplace_back(panel->tabs[0].get());
    BuildNotEnoughCoinsBox(s.root ? s.root->infoDisplayer.get() : nullptr, s.navigator);
}
