/*
 * Builds the showroom, the garage screen and the upgrade screen, and ties them to the rest of the
 * menu. One KX_MainMenuHandler is the hub: the labels, bars and buttons made here are stored in
 * its fields, and nearly all button clicks come back to it as calls. The showroom and handler are
 * made first, then the two panels, then their contents, and last the hooks and the cut scenes,
 * which need the showroom spot. Camera, root, main menu and navigator may each be null, and the
 * part that depends on a null one is left out or does nothing.
 */
#include "scenes/menu/GarageScreens.h"

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UI.h"
#include "game/menus/CarSelectionUI.h"
#include "game/menus/KX_MainMenuHandler.h"
#include "game/menus/KX_ShowroomCamera.h"
#include "game/menus/MainMenuFacade.h"
#include "game/menus/MainMenuUI.h"
#include "game/menus/MenuNavigator.h"
#include "game/menus/TouchOrClickHandler.h"
#include "scenes/menu/ClosedPanel.h"
#include "scenes/menu/GarageCutScenes.h"
#include "scenes/prefabs/PlayerCars.h"
#include "scenes/race/RaceUIWidgets.h"

using namespace engine;
using namespace raceui;

namespace {

constexpr Vector2 kRight{1, 0.5f};
constexpr Color kCard{0.06f, 0.08f, 0.14f, 0.85f};
constexpr Color kTextDim{0.75f, 0.8f, 0.9f, 1};
constexpr Color kBarBack{0.2f, 0.23f, 0.3f, 1};

// Returns the inner fill and not the bar's background, so callers can set the level directly with
// SetFillAmount. The fill stretches over the background, grows horizontally and starts at zero.
Image* Bar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
           Color color) {
    RectTransform* rt = Node(name, parent, anchor, pos, size);
    Fill(rt, kBarBack);
    Image* fill = Fill(Stretch("Fill", rt), color);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    return fill;
}

// The showroom floor: a dark turntable under the car.
void BuildShowroom(Transform* spot) {
    // A child of the spot, so its height is relative: it lies 0.72 below the point where cars are
    // placed and which the camera circles.
    GameObject* floor = GameObject::Create("Turntable", spot);
    floor->transform()->SetLocalPosition({0, -0.72f, 0});
    auto* r = floor->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Cylinder;
    r->size = {9, 0.1f, 9};
    r->materials = {Material::Colored("Turntable", Color{0.16f, 0.18f, 0.24f, 1})};
    // Stands outside the spot because a directional light shines the same way everywhere: its
    // angles matter, its position does not.
    GameObject* sun = GameObject::Create("Showroom Light");
    sun->transform()->SetEulerAngles({45, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

// The card over the showroom: name, place in the list, ownership, price, stat bars.
void BuildShowroomCard(Transform* c, CarSelectionUI* garage, KX_MainMenuHandler* handler) {
    // Parented to the canvas instead of the garage panel, so it is not tied to that panel being
    // shown. The garage gets the object itself to switch it.
    RectTransform* card = Node("Showroom Card", c, kTopLeft, {330, -430}, {580, 560});
    Fill(card, kCard);
    garage->showroomCard = card->gameObject();
    handler->vehicleNameText = Label("Car Name", card, kTop, {0, -60}, {540, 80}, "", 58, kAccent);
    handler->indexText = Label("Car Index", card, kTop, {0, -120}, {540, 40}, "", 30, kTextDim);
    // Ownership and price occupy the same place, so only one of them should carry text at a time.
    // Both start empty.
    handler->ownedText = Label("Owned", card, kTop, {0, -170}, {540, 50}, "", 38, kGo);
    handler->priceText = Label("Price", card, kTop, {0, -170}, {540, 50}, "", 44, Color::white());
    // The position in this array is also the index into the handler's statBars, so reordering the
    // names alone would put them beside the wrong bars. Rows are 75 apart, at -250, -325, -400 and
    // -475.
    const char* stats[4] = {"ENGINE", "BRAKES", "HANDLING", "TOP SPEED"};
    for (int i = 0; i < 4; ++i) {
        const float y = -250.0f - i * 75.0f;
        Label(std::string(stats[i]) + " Label", card, kTopLeft, {150, y}, {250, 44}, stats[i], 30, kTextDim,
              TextAnchor::MiddleLeft);
        handler->statBars[i] =
            Bar(std::string(stats[i]) + " Bar", card, kTopLeft, {420, y}, {280, 24}, kButton);
    }
    // The card starts hidden, whichever screen the menu opens on.
    card->gameObject()->SetActive(false);
}

// The upgrade screen: a row per kind with its level, price and the cash and video buttons.
void BuildUpgradeScreen(UpgradesUI* upgrades, KX_MainMenuHandler* handler) {
    // The click listeners capture this Ref and test it at each click, so a click after the handler
    // is gone does nothing.
    Ref<KX_MainMenuHandler> h = handler;
    Transform* u = upgrades->transform();
    Label("Upgrades Title", u, kTop, {0, -170}, {800, 70}, "UPGRADES", 60);
    RectTransform* list = Node("Upgrade List", u, kRight, {-470, -40}, {880, 760});
    Fill(list, kCard);
    // Rows are 145 apart: row 0 is at -80 and row 4 at -660. Its 100 high buttons then end at
    // -710, inside the 760 high list, but a sixth row at -805 would fall outside. The index k
    // picks both the kind and the handler's row, so the two must keep the same order.
    for (int k = 0; k < CarUpgrades::kKinds; ++k) {
        const UpgradeKind kind = CarUpgrades::kAll[k];
        const float y = -80.0f - k * 145.0f;
        const std::string name = CarUpgrades::Name(kind);
        auto& row = handler->upgradeRows[k];
        Label(name + " Name", list, kTopLeft, {150, y + 25}, {260, 50}, name, 36, Color::white(),
              TextAnchor::MiddleLeft);
        row.levelBar = Bar(name + " Level", list, kTopLeft, {150, y - 25}, {250, 22}, kGo);
        row.levelText =
            Label(name + " Level Text", list, kTopLeft, {320, y - 25}, {80, 40}, "0/5", 30, kTextDim);
        row.priceText = Label(name + " Price", list, kTopLeft, {480, y}, {200, 50}, "", 32, kAccent);
        row.buyButton = MakeButton(name + " Buy", list, kTopLeft, {650, y}, {140, 100}, "BUY", kGo, 40);
        row.adButton =
            MakeButton(name + " Video", list, kTopLeft, {800, y}, {140, 100}, "VIDEO", kButton, 34);
        // The kind is captured by value, so each row's buttons keep their own kind after the loop
        // has moved on.
        row.buyButton->onClick.AddListener(handler, [h, kind] {
            if (h) h->BuyUpgrade(kind);
        });
        row.adButton->onClick.AddListener(handler, [h, kind] {
            if (h) h->BuyUpgradeWithAd(kind);
        });
    }
}

}  // namespace

// The canvas is the parent of both panels and of the showroom card, so it is the one seam this
// function cannot work without.
void BuildGarageScreens(const GarageSeams& s) {
    RegisterPlayerCarPrefabs();

    // ---- showroom ------------------------------------------------------------------------------
    GameObject* spot = GameObject::Create("Showroom Spot");
    BuildShowroom(spot->transform());
    auto* handler = GameObject::Create("KX_MainMenuHandler")->AddComponent<KX_MainMenuHandler>();
    // The same spot is the place for cars and the orbit's target, which keeps the car in the
    // middle of the view.
    handler->carSpawnLocation = spot->transform();
    // Stays null without a camera. The drag listeners below hold it in a Ref and test it, so
    // dragging then has no effect.
    KX_ShowroomCamera* orbit = nullptr;
    if (s.camera) {
        orbit = s.camera->gameObject()->AddComponent<KX_ShowroomCamera>();
        orbit->target = spot->transform();
        s.camera->fieldOfView = 35;
    }

    Transform* c = s.canvas;
    auto* garage = ClosedPanel<CarSelectionUI>("CarSelection", c);
    auto* upgrades = ClosedPanel<UpgradesUI>("Upgrades", c);
    garage->handler = handler;
    garage->upgradesUI = upgrades;
    garage->menuBackdrop = s.backdrop;
    garage->showroomCamera = orbit;
    upgrades->handler = handler;

    // A drag anywhere on the free part of the screen turns the camera (mouse and touch alike).
    for (BasePanel* p : {static_cast<BasePanel*>(garage), static_cast<BasePanel*>(upgrades)}) {
        // Made before the panel's titles and buttons, so those come later among the siblings and
        // lie in front of it. Created after them, this full-size layer would cover the buttons.
        RectTransform* drag = Stretch("Orbit Drag", p->transform());
        Fill(drag, Color{0, 0, 0, 0.001f}, true);
        auto* trigger = drag->gameObject()->AddComponent<EventTrigger>();
        Ref<KX_ShowroomCamera> cam = orbit;
        trigger->onDrag.AddListener([cam](const PointerEventData& e) {
            if (cam) cam->OnDrag(e.delta);
        });
    }

    // A look at the car from the title screen: held two seconds on the title's free area, the
    // backdrop goes and the title steps aside, and a drag turns the car; letting go brings it all
    // back.
    if (s.mainMenu) {
        RectTransform* press = Stretch("Showroom Press", s.mainMenu->transform());
        // The title already has its children by now, so unlike the drag layers above this one has
        // to be moved to the back explicitly.
        press->SetAsFirstSibling();  // behind the title's words and buttons
        Fill(press, Color{0, 0, 0, 0.001f}, true);
        auto* look = press->gameObject()->AddComponent<TouchOrClickHandler>();
        look->kX_ShowroomCamera = orbit;
        look->mmCam = s.backdrop;
        garage->touchOrClickHandler = look;
        Ref<TouchOrClickHandler> lookRef = look;
        Ref<KX_ShowroomCamera> cam = orbit;
        auto* trigger = press->gameObject()->AddComponent<EventTrigger>();
        // Only the raw press and release are passed on here. Telling a long press from a short one
        // is left to the TouchOrClickHandler, which reports back through the two actions below.
        trigger->onPointerDown.AddListener(look, [lookRef](const PointerEventData&) {
            if (lookRef) lookRef->OnPressStart();
        });
        trigger->onPointerUp.AddListener(look, [lookRef](const PointerEventData&) {
            if (lookRef) lookRef->OnPressEnd();
        });
        trigger->onDrag.AddListener(look, [cam](const PointerEventData& e) {
            if (cam) cam->OnDrag(e.delta);
        });
        // The title's group goes clear for the look and back to what it was (the tutorial keeps it
        // hidden).
        auto* group = s.mainMenu->GetComponent<CanvasGroup>();
        // An existing group is reused, so that the values saved below are the ones the rest of the
        // menu has set. A new one is added only if there is none.
        if (!group) group = s.mainMenu->gameObject()->AddComponent<CanvasGroup>();
        Ref<CanvasGroup> title = group;
        // The title's buttons stay out of reach while they are not seen.
        struct Look {
            float alpha = 1;
            bool interactable = true;
        };
        // Shared by the two listeners below. If each captured its own copy, the release would
        // never see what the long press saved.
        auto before = std::make_shared<Look>();
        look->OnLongPressAction.Add(look, [title, before] {
            // The state must be saved before it is cleared. If the tutorial has the title at alpha
            // 0 and not interactable, those values are saved and come back on release, instead of
            // 1 and true.
            if (!title) return;
            *before = {title->alpha, title->interactable};
            title->alpha = 0;
            title->interactable = false;
        });
        look->OnPressEndAction.Add(look, [title, before] {
            if (!title) return;
            title->alpha = before->alpha;
            title->interactable = before->interactable;
        });
    }

    // Needs the garage panel and the handler, since it stores its widgets in both.
    BuildShowroomCard(c, garage, handler);

    // ---- garage screen -------------------------------------------------------------------------
    Transform* g = garage->transform();
    Label("Garage Title", g, kTop, {0, -170}, {800, 70}, "GARAGE", 60);
    // The arrows stand clear of the car: "<" below the name card, ">" at the right edge.
    Button* prev = MakeButton("Previous Car", g, kBottomLeft, {120, 270}, {120, 160}, "<", kButton, 90);
    Button* next = MakeButton("Next Car", g, kRight, {-120, -40}, {120, 160}, ">", kButton, 90);
    Ref<KX_MainMenuHandler> h = handler;
    prev->onClick.AddListener(handler, [h] {
        if (h) h->NegativeCarIndex();
    });
    next->onClick.AddListener(handler, [h] {
        if (h) h->PositiveCarIndex();
    });
    handler->messageText = Label("Message", g, kBottom, {0, 230}, {1400, 60}, "", 38, kAccent);
    // The four buttons share two places: Buy and Select at -220, Try and Upgrade at 220. Only one
    // of each pair should be visible at a time, buying and trying for a car not owned, racing and
    // upgrading for an owned one. All four are left active here.
    handler->buyCarButton = MakeButton("Buy Car", g, kBottom, {-220, 110}, {380, 130}, "BUY", kGo, 56);
    handler->tryCarButton =
        MakeButton("Try Car", g, kBottom, {220, 110}, {380, 130}, "TRY (VIDEO)", kButton, 44);
    handler->selectCarButton =
        MakeButton("Select Car", g, kBottom, {-220, 110}, {380, 130}, "RACE THIS CAR", kGo, 44);
    handler->upgradeButton =
        MakeButton("Upgrade Car", g, kBottom, {220, 110}, {380, 130}, "UPGRADE", kAccent, 52);
    // Relies on MakeButton giving the button a Text child, as the result is used without a test.
    handler->upgradeButton->GetComponentInChildren<Text>()->color = kInk;
    handler->buyCarButton->onClick.AddListener(handler, [h] {
        if (h) h->BuyCar();
    });
    handler->tryCarButton->onClick.AddListener(handler, [h] {
        if (h) h->TryCar();
    });
    handler->selectCarButton->onClick.AddListener(handler, [h] {
        if (h) h->SelectCar();
    });
    Ref<MainMenuUI> menu = s.mainMenu;
    Ref<UpgradesUI> up = upgrades;
    // The one button here that bypasses the handler: it queues the upgrade panel on the main menu,
    // so without a main menu it does nothing.
    handler->upgradeButton->onClick.AddListener(handler, [menu, up] {
        if (menu && up) menu->AddQueue(up.get());
    });

    BuildUpgradeScreen(upgrades, handler);

    // ---- hooks into the menu -------------------------------------------------------------------
    if (s.root) s.root->carSelectionUI = garage;
    if (s.mainMenu) {
        s.mainMenu->carSelectionUI = garage;
        s.mainMenu->panels.emplace_back(garage);
        s.mainMenu->panels.emplace_back(upgrades);
    }
    // These two hooks belong to the classes, not to an object, so they can outlast this scene.
    // They hold the handler by Ref and do nothing once it is gone, and building the screens again
    // replaces them.
    MainMenuUI::selectCarIndex = [h](int index) {
        if (h) h->SelectCarIndexAsync(index);
    };
    // Runs the same SelectCar as the RACE THIS CAR button.
    MainMenuFacade::selectLevelScene = [h] {
        if (h) h->SelectCar();
    };
    // The cut scene cameras are placed from the spot's position at the time of this call, so the
    // spot must not be moved afterwards.
    BuildGarageCutScenes(s, spot->transform());
    // Appended, so buttons already in the list stay ahead of these two.
    if (s.navigator)
        s.navigator->preferred.insert(
            s.navigator->preferred.end(),
            {Ref<Button>(handler->buyCarButton.get()), Ref<Button>(handler->selectCarButton.get())});
}
