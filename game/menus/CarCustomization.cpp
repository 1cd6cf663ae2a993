/*
 * Keeps a car's cosmetic choices and purchases in the preference store and puts them on the car's
 * customisation component. Buy checks ownership, takes the cash, writes the ownership mark and
 * passes on to Select, which saves the choice and shows it. Apply goes the other way, from the
 * saved values to a car, and serves both the showroom and the race hook. An index of -1 stands for
 * "none" throughout, and catalogue sizes come from Count, so range checks agree between the shop
 * and the saved data.
 */
#include "game/menus/CarCustomization.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleCustomization.h"
#include "game/foundation/KX_API.h"
#include "game/foundation/KX_UIInfoDisplayer.h"
#include "game/foundation/SaveKeys.h"
#include "game/race/KX_GamePlayHandler.h"

using engine::Prefs;
using engine::VehicleCustomization;

namespace {

constexpr const char* kPurchaseSound = "Purchase";
// A fresh paint shows a little brighter than the same paint after a scene load.
constexpr float kFreshPaint = 0.75f;
constexpr float kLoadedPaint = 0.7f;

// Scales the three colour channels and leaves alpha alone: red (1, 0, 0, 1) at 0.75 becomes (0.75,
// 0, 0, 1).
engine::Color Dim(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

// The position in this list is the paint's item index, and the colour value itself goes into the
// ownership key and the saved paint. Changing a value makes earlier purchases of that paint
// unrecognised; reordering keeps them but moves the index that labels rely on.
const std::vector<engine::Color>& CarCustomization::PaintColors() {
    static const std::vector<engine::Color> colors = {
        {1, 0, 0, 1},           {0.1f, 0.3f, 1, 1},       {1, 0.85f, 0.1f, 1},
        {0.1f, 0.8f, 0.25f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.08f, 0.08f, 0.1f, 1},
        {0.6f, 0.15f, 0.8f, 1}, {1, 0.45f, 0.05f, 1},
    };
    return colors;
}

int CarCustomization::Count(CustomItem kind) {
    switch (kind) {
        case CustomItem::Paint:
            return static_cast<int>(PaintColors().size());
        case CustomItem::Neon:
            return VehicleCustomization::kNeonCount;
        case CustomItem::Decal:
            return VehicleCustomization::kDecalCount;
        case CustomItem::Siren:
            return VehicleCustomization::kSirenCount;
        case CustomItem::Spoiler:
            return VehicleCustomization::kSpoilerCount;
        case CustomItem::Wheel:
            return static_cast<int>(VehicleCustomization::Wheels().size());
    }
    // A kind outside the enum has no items, so the range checks turn down its indices from 0 up.
    return 0;
}

// Wheels carry their own price in the catalogue; the other kinds share one default price, and
// "none" costs nothing. A wheel past the end also yields 0, which is why Owns checks the range
// before it reads a zero price as free.
int CarCustomization::Price(CustomItem kind, int index) {
    if (index < 0) return 0;
    if (kind == CustomItem::Wheel)
        return index < Count(kind) ? VehicleCustomization::Wheels()[static_cast<size_t>(index)].price : 0;
    return kDefaultPrice;
}

const char* CarCustomization::ItemName(CustomItem kind) {
    switch (kind) {
        case CustomItem::Paint:
            return "paint";
        case CustomItem::Neon:
            return "neon";
        case CustomItem::Decal:
            return "decal";
        case CustomItem::Siren:
            return "siren";
        case CustomItem::Spoiler:
            return "spoiler";
        case CustomItem::Wheel:
            return "wheel";
    }
    return "item";
}

// Builds the key that marks an item as bought. The index must already be in range, 0 or more,
// because paint and neon use it to index arrays directly. Decal and wheel keys leave out the car's
// root, which makes those purchases count for all cars; the rest start with the root and belong to
// this car.
std::string CarCustomization::OwnKey(CustomItem kind, int index) const {
    const std::string i = std::to_string(index);
    switch (kind) {
        case CustomItem::Paint:
            return Key(SaveKeys::kBodyColor) +
                   VehicleCustomization::ColorText(PaintColors()[static_cast<size_t>(index)]);
        case CustomItem::Neon:
            return Key(SaveKeys::kNeonColors[static_cast<size_t>(index)]);
        case CustomItem::Decal:
            return SaveKeys::kDecalOwned + i;
        case CustomItem::Siren:
            return Key(SaveKeys::kOwnedSiren) + i;
        case CustomItem::Spoiler:
            return Key(SaveKeys::kOwnedSpoiler) + i;
        case CustomItem::Wheel:
            return SaveKeys::kOwnedWheel + i;
    }
    return {};
}

// Goes from the cheapest answer to the store: range, "none", free items, the purchase mark, then
// the saved selection for sirens and spoilers. Paint has no "none", so index -1 is not owned
// there.
bool CarCustomization::Owns(CustomItem kind, int index) const {
    if (index < -1 || index >= Count(kind)) return false;
    if (index == -1) return kind != CustomItem::Paint;  // "none" is free
    if (Price(kind, index) <= 0) return true;
    if (Prefs::HasKey(OwnKey(kind, index))) return true;
    // Older saves: the chosen siren or spoiler counts as bought.
    if (kind == CustomItem::Siren) return Prefs::GetInt(Key(SaveKeys::kSelectedSiren), -1) == index;
    if (kind == CustomItem::Spoiler) return Prefs::GetInt(Key(SaveKeys::kSelectedSpoiler), -1) == index;
    return false;
}

int CarCustomization::Chosen(CustomItem kind) const {
    // Turns a saved index outside the catalogue into -1 without logging: with three items, -1 to 2
    // pass and 3 becomes -1.
    auto inRange = [&](int v) { return v >= -1 && v < Count(kind) ? v : -1; };
    switch (kind) {
        case CustomItem::Paint: {
            // Paint is saved as colour text rather than an index, so the list is searched for the
            // entry that gives the same text. A saved colour the shop does not sell yields -1.
            const std::string saved = Prefs::GetString(Key(SaveKeys::kBodyColor));
            const auto& colors = PaintColors();
            for (size_t i = 0; i < colors.size(); ++i)
                if (!saved.empty() && VehicleCustomization::ColorToPrefText(colors[i]) == saved)
                    return static_cast<int>(i);
            return -1;
        }
        case CustomItem::Neon:
            return inRange(Prefs::GetInt(Key(SaveKeys::kSelectedNeon), -1));
        case CustomItem::Siren:
            return inRange(Prefs::GetInt(Key(SaveKeys::kSelectedSiren), -1));
        case CustomItem::Spoiler:
            return inRange(Prefs::GetInt(Key(SaveKeys::kSelectedSpoiler), -1));
        case CustomItem::Wheel:
            return inRange(Prefs::GetInt(Key(SaveKeys::kSelectedWheel), -1));
        case CustomItem::Decal:
            // The slot is checked before its name is looked up, since decalSlot is a public field
            // that callers set freely.
            if (decalSlot < 0 || decalSlot >= VehicleCustomization::kDecalSlotCount) return -1;
            return inRange(Prefs::GetInt(Key(VehicleCustomization::DecalSlotName(decalSlot)), -1));
    }
    return -1;
}

// An item already owned skips the payment and goes straight to Select, so pressing it again costs
// nothing. The ownership mark has to be written before Select runs, because Select refuses what is
// not owned.
CarCustomization::Result CarCustomization::Buy(CustomItem kind, int index, VehicleCustomization* car) {
    Result r;
    if (index < -1 || index >= Count(kind) || (kind == CustomItem::Paint && index < 0)) {
        engine::Log::Warning("The shop has no {0} {1}; nothing was bought", ItemName(kind), index);
        return r;
    }
    if (!Owns(kind, index)) {
        const int price = Price(kind, index);
        const int cash = KX_API::GetCurrency();
        // The balance is compared first, so no cash is asked for when it cannot cover the price.
        // At a price of 5000 with 3200 in hand, nothing is consumed and the shortfall is 1800.
        if (cash < price || !KX_API::ConsumeCurrency(price)) {
            r.shortfall = price - cash;
            r.message = "You have to earn " + std::to_string(r.shortfall) + " more coins to " +
                        (kind == CustomItem::Wheel ? "buy" : "purchase") + " this " + ItemName(kind);
            if (auto* box = KX_UIInfoDisplayer::Instance())
                box->ShowInfo("Not Enough Coins", r.message, KX_UIInfoDisplayer::InfoType::NotEnoughMoney);
            return r;
        }
        // Paint keeps its "bought" mark beside a saved paint: the colour is saved with it below.
        Prefs::SetInt(OwnKey(kind, index), 1);
        engine::AudioManager::Play(kPurchaseSound, 1.0f);
    }
    r.ok = true;
    // A wheel stops here, bought but not fitted; a later Select puts it on.
    if (kind != CustomItem::Wheel) Select(kind, index, car);
    return r;
}

bool CarCustomization::Select(CustomItem kind, int index, VehicleCustomization* car) {
    // Owns also covers the index range, so the cases below can use the index as it is.
    if (!Owns(kind, index)) return false;
    switch (kind) {
        case CustomItem::Paint: {
            const engine::Color c = PaintColors()[static_cast<size_t>(index)];
            // The full colour is saved and the dimming applies to the shown paint alone; saving
            // the dimmed one would darken the car again at each load and no longer match the
            // shop's list.
            Prefs::SetString(Key(SaveKeys::kBodyColor), VehicleCustomization::ColorToPrefText(c));
            if (car) {
                car->Paint(Dim(c, kFreshPaint));
                // A painted spoiler already on show keeps its colour until the car is shown again.
            }
            break;
        }
        case CustomItem::Neon:
            Prefs::SetInt(Key(SaveKeys::kSelectedNeon), index);
            if (car) car->ShowNeon(index);
            break;
        case CustomItem::Siren:
            Prefs::SetInt(Key(SaveKeys::kSelectedSiren), index);
            if (car) car->ShowSiren(index);
            break;
        case CustomItem::Spoiler: {
            Prefs::SetInt(Key(SaveKeys::kSelectedSpoiler), index);
            if (car) {
                // The spoiler is handed the car's saved paint, or grey when none is saved or the
                // text does not parse.
                const auto saved =
                    VehicleCustomization::ColorFromPrefText(Prefs::GetString(Key(SaveKeys::kBodyColor)));
                car->ShowSpoiler(index, saved.value_or(engine::Color::gray()));
            }
            break;
        }
        case CustomItem::Decal: {
            const int slot = decalSlot;
            // Checked before anything is written, so a bad slot leaves both the store and the car
            // as they were.
            if (slot < 0 || slot >= VehicleCustomization::kDecalSlotCount) {
                engine::Log::Warning("Decal slot {0} is not one of the {1}; nothing changed", slot,
                                     VehicleCustomization::kDecalSlotCount);
                return false;
            }
            Prefs::SetInt(Key(VehicleCustomization::DecalSlotName(slot)), index);
            if (car) car->SetDecal(slot, index);
            break;
        }
        case CustomItem::Wheel:
            Prefs::SetInt(Key(SaveKeys::kSelectedWheel), index);
            if (car) car->FitWheel(index);
            break;
    }
    return true;
}

// Reads a saved index for Apply. A missing key reads as -1 and passes silently; with a count of 3,
// a saved 7 is logged and read as -1. The stored value itself is not corrected, so the warning
// returns at the next Apply.
int CarCustomization::SavedIndex(const char* suffix, int count, const char* what) const {
    const std::string key = Key(suffix);
    const int v = Prefs::GetInt(key, -1);
    if (v >= -1 && v < count) return v;
    engine::Log::Warning("The saved {0} {1} of {2} is not one of the {3} this car has; none is shown", what,
                         v, root_, count);
    return -1;
}

// Paint is read first because the spoiler call further down needs the colour too. Neon, siren,
// spoiler and wheel are set even when the result is -1, so a reused car drops what it showed
// before.
void CarCustomization::Apply(VehicleCustomization& car) const {
    const std::string paintKey = Key(SaveKeys::kBodyColor);
    std::optional<engine::Color> paint;
    if (Prefs::HasKey(paintKey)) {
        paint = VehicleCustomization::ColorFromPrefText(Prefs::GetString(paintKey));
        if (!paint)
            engine::Log::Warning("The saved paint of {0} is not a colour; the car keeps its own paint",
                                 root_);
    }
    // Without a readable saved colour Paint is not called, and the car keeps the finish it came
    // with.
    if (paint) car.Paint(Dim(*paint, kLoadedPaint));

    car.ShowNeon(SavedIndex(SaveKeys::kSelectedNeon, VehicleCustomization::kNeonCount, "neon set"));
    car.ShowSiren(SavedIndex(SaveKeys::kSelectedSiren, VehicleCustomization::kSirenCount, "siren"));
    car.ShowSpoiler(SavedIndex(SaveKeys::kSelectedSpoiler, VehicleCustomization::kSpoilerCount, "spoiler"),
                    paint.value_or(engine::Color::gray()));
    for (int slot = 0; slot < VehicleCustomization::kDecalSlotCount; ++slot) {
        const char* name = VehicleCustomization::DecalSlotName(slot);
        // A slot with no saved key is left untouched, unlike one saved as -1, which is passed on
        // as "none".
        if (Prefs::HasKey(Key(name)))
            car.SetDecal(slot, SavedIndex(name, VehicleCustomization::kDecalCount, "decal"));
    }
    car.FitWheel(SavedIndex(SaveKeys::kSelectedWheel, static_cast<int>(VehicleCustomization::Wheels().size()),
                            "wheel"));
}

// Gets or creates the component, so callers can rely on a reference; calling it again returns the
// one already there.
VehicleCustomization& CarCustomization::On(engine::VehicleController& car) {
    if (auto* c = car.GetComponent<VehicleCustomization>()) return *c;
    return *car.gameObject()->AddComponent<VehicleCustomization>();
}

void CarCustomization::InstallRaceLoader() {
    // The spawned object's name serves as the key prefix, so it must match the name the garage
    // saved under. The temporary lives just for the call, as the choices are all in the store.
    KX_GamePlayHandler::loadCustomization = [](engine::VehicleController& car) {
        CarCustomization(car.gameObject()->name()).Apply(On(car));
    };
}
