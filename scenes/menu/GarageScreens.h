// The garage part of the menu scene: the showroom (every car of the car list at one spot, the
// orbiting camera, a light), the garage screen and the upgrade screen, hooked into the menu root.
#pragma once

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class MainMenuFacade;
class MainMenuUI;
class MenuNavigator;

struct GarageSeams {
    engine::Transform* canvas = nullptr;     // the menu canvas the panels go on
    engine::GameObject* backdrop = nullptr;  // the menu's backdrop, put away in the showroom
    engine::Camera* camera = nullptr;        // the menu's camera, which orbits the showroom
    MainMenuFacade* root = nullptr;
    MainMenuUI* mainMenu = nullptr;
    MenuNavigator* navigator = nullptr;
};

void BuildGarageScreens(const GarageSeams& seams);
