// What one car wears and owns: paint, neon, decals, sirens, spoilers and wheels, bought with cash and
// kept in the preference store under keys that begin with the car root's object name (the same
// prefix as its upgrades), so the garage and the race show the same car. Decals and wheels, once
// bought, are owned on every car.
//
// Ownership is written by Buy, at the moment the cash is spent (both reach the disk in the same
// frame); choosing an item that is not owned changes nothing. A siren or spoiler that is the saved
// selection also counts as owned, as older saves recorded no purchase for them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class VehicleCustomization;
class VehicleController;
}  // namespace engine

enum class CustomItem { Paint = 0, Neon, Decal, Siren, Spoiler, Wheel };

class CarCustomization {
public:
    static constexpr int kDefaultPrice = 5000;

    // `root` is the car root's object name, e.g. "PlayerCar_03(Clone)".
    explicit CarCustomization(std::string root) : root_(std::move(root)) {}

    // The shop's paint colours (Paint items are indices into it).
    static const std::vector<engine::Color>& PaintColors();
    // How many items of a kind the shop sells (index -1, "none", is also valid for neon, siren,
    // spoiler, decal and wheel).
    static int Count(CustomItem kind);
    static int Price(CustomItem kind, int index);
    static const char* ItemName(CustomItem kind);  // "paint", "neon", ...

    bool Owns(CustomItem kind, int index) const;
    // What this car has chosen of a kind, as saved (-1 none; paint: the shop colour saved, or -1;
    // decal: what `decalSlot` holds). Reads quietly: Apply reports bad saved values.
    int Chosen(CustomItem kind) const;

    struct Result {
        bool ok = false;
        int shortfall = 0;    // cash missing when !ok for lack of cash
        std::string message;  // the message box text on a shortfall
    };
    // Buys the item (nothing is spent when it is already owned), records it and, except for wheels
    // (fitted by a further choice), chooses it. A shortfall shows the scene's message box and
    // changes nothing.
    Result Buy(CustomItem kind, int index, engine::VehicleCustomization* car = nullptr);
    // Chooses an owned item: saves it as this car's choice and shows it on `car` when given.
    // False (and nothing changed) when it is not owned or out of range.
    bool Select(CustomItem kind, int index, engine::VehicleCustomization* car = nullptr);

    // The decal slot the next decal goes to (0 by default).
    int decalSlot = 0;

    // Shows every saved choice on the car (the garage when a car is shown, the race at spawn). A
    // saved index outside the catalogue reads as none, with one warning.
    void Apply(engine::VehicleCustomization& car) const;

    // The component of a car, added when missing.
    static engine::VehicleCustomization& On(engine::VehicleController& car);
    // Makes the race load each player car's customisation when it is spawned.
    static void InstallRaceLoader();

    const std::string& root() const { return root_; }

private:
    std::string Key(const char* suffix) const { return root_ + suffix; }
    std::string OwnKey(CustomItem kind, int index) const;
    int SavedIndex(const char* key, int count, const char* what) const;

    std::string root_;
};
