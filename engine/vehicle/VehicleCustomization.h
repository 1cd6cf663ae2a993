// The cosmetic parts of a car and how they are shown: body paint, a neon glow under the car, siren
// light bars, spoiler variants, decal patches and wheel models. The parts are child objects this
// component adds under the car on Awake ("Customization/..."), so a car template carries only its
// body; what is chosen and bought is the game's business, which calls the Show/Paint operations.
//
// Also the car controller's colour-in-prefs text: base64 of 17 bytes (a 0 type byte, then red,
// green, blue and alpha as 32-bit little-endian floats), and the colour text "RGBA(r, g, b, a)"
// with three decimals and a point whatever the process locale.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class MeshRenderer;
class Light;

class VehicleCustomization : public Behaviour {
public:
    // ---- catalogues (the same on every car) ------------------------------------------------------
    // Neon sets: 0 red, 1 green, 2 blue, 3 yellow, 4 orange, 5 white.
    static constexpr int kNeonCount = 6;
    static Color NeonColor(int index);
    static constexpr int kSirenCount = 2;    // 0 red and blue bar, 1 amber beacon
    static constexpr int kSpoilerCount = 3;  // 0 lip, 1 wing, 2 carbon wing (keeps its own material)
    // Whether spoiler `index` takes the body colour.
    static bool SpoilerPainted(int index);
    static constexpr int kDecalSlotCount = 3;  // "DecalHood", "DecalLeft", "DecalRight"
    static const char* DecalSlotName(int slot);
    static constexpr int kDecalCount = 4;  // decal materials
    static Color DecalColor(int index);
    struct WheelModel {
        const char* name;
        Color rim;
        float radius;  // adopted by the wheel colliders
        float width;
        int price;  // cash
    };
    static const std::vector<WheelModel>& Wheels();

    // ---- what is shown -----------------------------------------------------------------------------
    // The painted body part: the child "Body" unless set.
    Ref<MeshRenderer> body;
    // The body colour (material 0's "_BaseColor"), also on the car's other shapes that wore the
    // body's colour when the parts were built (a roof).
    void Paint(Color color);
    Color paint() const;
    // -1 hides every set; an index outside the catalogue is refused with a warning (false).
    bool ShowNeon(int index);
    bool ShowSiren(int index);
    // Painted variants take `bodyColor` undimmed.
    bool ShowSpoiler(int index, Color bodyColor);
    // `material` -1 clears the slot.
    bool SetDecal(int slot, int material);
    // -1 puts the template's own wheels back.
    bool FitWheel(int index);

    int neon() const { return neon_; }
    int siren() const { return siren_; }
    int spoiler() const { return spoiler_; }
    int wheel() const { return wheel_; }
    int decal(int slot) const { return slot >= 0 && slot < kDecalSlotCount ? decals_[slot] : -1; }
    // The part objects (tests and the window build look at them).
    GameObject* neonObject() const;
    GameObject* sirenObject(int index) const;
    GameObject* spoilerObject(int index) const;
    GameObject* decalObject(int slot) const;

    // ---- colour formats ------------------------------------------------------------------------------
    static std::string ColorToPrefText(Color c);
    static std::optional<Color> ColorFromPrefText(const std::string& text);
    static std::string ColorText(Color c);

    void Awake() override;

private:
    void Build();
    struct WheelLook {
        Ref<MeshRenderer> renderer;
        Ref<MeshRenderer> rim;  // the catalogue wheels' rim, a child of the tyre
        Vector3 size;
        Color color;
        float radius = 0;
    };
    Ref<GameObject> neon_obj_;
    Ref<Light> neonLight_;
    std::array<Ref<GameObject>, kSirenCount> sirens_;
    std::array<Ref<GameObject>, kSpoilerCount> spoilers_;
    std::array<Ref<GameObject>, kDecalSlotCount> decalSlots_;
    std::vector<WheelLook> wheelLooks_;       // the template's own wheels, as built
    std::vector<Ref<MeshRenderer>> painted_;  // shapes painted with the body
    int neon_ = -1, siren_ = -1, spoiler_ = -1, wheel_ = -1;
    std::array<int, kDecalSlotCount> decals_{-1, -1, -1};
    bool built_ = false;
};

}  // namespace engine
