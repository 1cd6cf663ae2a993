/*
 * Builds a car's cosmetic parts once, hidden, and then switches and recolours them by index. Build
 * measures the body and creates the neon plate, sirens, spoilers, decal patches and wheel rims,
 * keeping references that the setters use later. Paint and the setters call Build themselves, so
 * they also work before Awake has run. Each indexed setter checks its index first, where -1 means
 * none or the car's own wheels, and a refused index changes nothing. The colour functions at the
 * end need no car: they turn a colour into a short text and back without losing a bit.
 */
#include "engine/vehicle/VehicleCustomization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

namespace {

constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes at a time into 24 bits and emits them as four 6-bit characters. A short last
// group is filled with zero bits and marked with '=': one leftover byte gives two characters and
// "==", two give three characters and "=". The 17 bytes of a stored colour therefore become 24
// characters ending in one "=".
std::string Base64(const uint8_t* data, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; i += 3) {
        uint32_t v = static_cast<uint32_t>(data[i]) << 16;
        if (i + 1 < n) v |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (i + 2 < n) v |= data[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += i + 1 < n ? kBase64[(v >> 6) & 63] : '=';
        out += i + 2 < n ? kBase64[v & 63] : '=';
    }
    return out;
}

// Appends the decoded bytes to `out`, which may already hold some of them when it returns false,
// so callers must look at the result first. Empty text decodes to no bytes and counts as success.
bool Unbase64(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d;
            // Padding is accepted only in the last two places of the last group; the branch after
            // this one refuses a normal character that follows it, as in "AB=C".
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                d = 0;
            } else if (pad > 0) {
                // The terminator has to be excluded because strchr finds '\0' at the end of the
                // alphabet, which would give the digit 64.
                return false;
            } else if (const char* p = std::strchr(kBase64, c); p && c != '\0') {
                d = static_cast<int>(p - kBase64);
            } else {
                return false;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        // A group holds three bytes less one for each '=', so the zero digits that stood in for
        // padding never reach the output.
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

// Three decimals through to_chars, which writes a point whatever the locale is. A value too long
// for the 32 characters, such as 1e30 with its 31 digits before the point, comes back as "0.000".
std::string Fixed3(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.000");
}

// Makes a child object with one primitive mesh and its own material slot. The position is relative
// to `parent`, and the renderer is returned so that callers can reach both the material and the
// object.
MeshRenderer* Shape(Transform* parent, const char* name, PrimitiveMesh mesh, Vector3 pos, Vector3 size,
                    Color color) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->castShadows = false;
    r->materials = {Material::Colored(name, color)};
    return r;
}

// Scales only red, green and blue, so a strength above 1 pushes the emission past the base colour:
// amber {1, 0.6, 0.05} at 1.5 gives {1.5, 0.9, 0.075}. The keyword is set along with the colour to
// turn the material's emission on.
void Glow(MeshRenderer* r, Color c, float strength) {
    Material& m = r->material();
    m.SetColor("_EmissionColor", Color{c.r * strength, c.g * strength, c.b * strength, 1});
    m.EnableKeyword("_EMISSION");
}

// Accepts -1 as well as 0 to count - 1, since -1 is how callers ask for nothing to be shown. The
// setters call it before they store or build anything, which is what makes the warning's "nothing
// changed" true.
bool InRange(int index, int count, const char* what) {
    if (index >= -1 && index < count) return true;
    Log::Warning("VehicleCustomization: {0} {1} is not one of the {2} this car has; nothing changed", what,
                 index, count);
    return false;
}

}  // namespace

Color VehicleCustomization::NeonColor(int index) {
    static const Color colors[kNeonCount] = {{1, 0.1f, 0.1f, 1}, {0.1f, 1, 0.2f, 1},  {0.15f, 0.4f, 1, 1},
                                             {1, 0.9f, 0.1f, 1}, {1, 0.5f, 0.05f, 1}, {1, 1, 1, 1}};
    // An index outside the table, -1 included, reads as white instead of reaching past the array.
    return index >= 0 && index < kNeonCount ? colors[index] : Color::white();
}

// The lip and the low wing take the body colour; the tall wing keeps the dark colour Build gave
// it.
bool VehicleCustomization::SpoilerPainted(int index) {
    return index == 0 || index == 1;
}

// Build names the patch objects with these, so their order must match the position and size tables
// there: bonnet, left flank, right flank.
const char* VehicleCustomization::DecalSlotName(int slot) {
    static const char* names[kDecalSlotCount] = {"DecalHood", "DecalLeft", "DecalRight"};
    return slot >= 0 && slot < kDecalSlotCount ? names[slot] : "";
}

Color VehicleCustomization::DecalColor(int index) {
    static const Color colors[kDecalCount] = {
        {1, 1, 1, 1}, {0.05f, 0.05f, 0.05f, 1}, {1, 0.8f, 0.0f, 1}, {0.0f, 0.85f, 0.9f, 1}};
    return index >= 0 && index < kDecalCount ? colors[index] : Color::white();
}

// FitWheel takes a row's position as its index and the row count as its limit, so reordering the
// rows changes which wheel an index means.
const std::vector<VehicleCustomization::WheelModel>& VehicleCustomization::Wheels() {
    static const std::vector<WheelModel> wheels = {
        {"Street", {0.75f, 0.75f, 0.78f, 1}, 0.34f, 0.25f, 0},
        {"Sport", {0.9f, 0.75f, 0.2f, 1}, 0.35f, 0.28f, 4000},
        {"Offroad", {0.2f, 0.2f, 0.2f, 1}, 0.37f, 0.34f, 6000},
        {"Chrome", {0.95f, 0.95f, 1.0f, 1}, 0.35f, 0.24f, 9000},
    };
    return wheels;
}

void VehicleCustomization::Awake() {
    Build();
}

void VehicleCustomization::Build() {
    // The flag is set before any work, so later calls return at once and no part is made twice.
    if (built_) return;
    built_ = true;
    if (!body)
        if (Transform* t = transform()->Find("Body")) body = t->GetComponent<MeshRenderer>();

    // Sizes follow the painted body as it is drawn (its shell may be larger or smaller than the
    // car's collision box), else the body box on the root, else a mid-size car.
    Vector3 b{1.8f, 0.75f, 4.1f};
    float bodyY = 0.15f;
    // The body's local position is only comparable with the other measurements when it hangs
    // directly on the root; a body nested deeper falls through to the collision box.
    if (body && body->transform()->parent() == transform()) {
        b = body->size;
        bodyY = body->transform()->localPosition().y + body->offset.y;
    } else if (auto* box = GetComponent<BoxCollider>()) {
        b = box->size.value();
        bodyY = box->center.value().y;
    }
    // With the mid-size defaults the height is 0.75 around 0.15, so top is 0.525 and bottom is
    // -0.225.
    const float top = bodyY + b.y * 0.5f;
    const float bottom = bodyY - b.y * 0.5f;
    // The highest of the car's own shapes (a cabin, a roof): the sirens stand on it. The shapes in
    // the body's own colour (a roof) are painted with it.
    float roof = top + 0.5f;
    bool shaped = false;
    const Color bodyColor = body ? body->material().color() : Color::white();
    // This has to run before the "Customization" object exists, or the added parts would count as
    // the car's own shapes. Only direct children are looked at.
    for (Transform* child : transform()->children())
        if (auto* r = child->GetComponent<MeshRenderer>()) {
            const float y = child->localPosition().y + r->offset.y + r->size.y * 0.5f;
            // The first shape found replaces the default height even when it is lower; after that
            // the highest one wins.
            roof = shaped ? std::max(roof, y) : y;
            shaped = true;
            // Matching is by exact colour at build time. The body itself is left out because Paint
            // colours it separately.
            if (body && r != body.get() && r->material().color() == bodyColor) painted_.emplace_back(r);
        }

    GameObject* parts = GameObject::Create("Customization", transform());
    Transform* p = parts->transform();

    // Neon: a glowing plate under the body and a light that washes the road.
    MeshRenderer* plate = Shape(p, "Neon", PrimitiveMesh::Box, {0, bottom - 0.02f, 0},
                                {b.x * 0.92f, 0.04f, b.z * 0.92f}, Color::white());
    // The lamp is a child of this plate, and ShowNeon switches only the plate to show or hide
    // both.
    neon_obj_ = plate->gameObject();
    GameObject* lamp = GameObject::Create("NeonLight", plate->transform());
    lamp->transform()->SetLocalPosition({0, -0.2f, 0});
    neonLight_ = lamp->AddComponent<Light>();
    neonLight_->range = 3.5f;
    neonLight_->intensity = 4.0f;
    neon_obj_->SetActive(false);

    // Sirens on the roof: a red and blue bar, or one amber beacon.
    {
        GameObject* bar = GameObject::Create("Siren_0", p);
        // Half the bar's height is 0.07, so at 0.08 its underside sits 0.01 above the roof; the
        // beacon, 0.22 high and raised 0.12, ends up with the same gap.
        bar->transform()->SetLocalPosition({0, roof + 0.08f, -0.2f});
        Glow(Shape(bar->transform(), "SirenRed", PrimitiveMesh::Box, {-0.3f, 0, 0}, {0.55f, 0.14f, 0.3f},
                   {1, 0.05f, 0.05f, 1}),
             {1, 0.05f, 0.05f, 1}, 1.5f);
        Glow(Shape(bar->transform(), "SirenBlue", PrimitiveMesh::Box, {0.3f, 0, 0}, {0.55f, 0.14f, 0.3f},
                   {0.1f, 0.2f, 1, 1}),
             {0.1f, 0.2f, 1, 1}, 1.5f);
        bar->SetActive(false);
        sirens_[0] = bar;
        GameObject* beacon = GameObject::Create("Siren_1", p);
        beacon->transform()->SetLocalPosition({0, roof + 0.12f, -0.2f});
        Glow(Shape(beacon->transform(), "SirenAmber", PrimitiveMesh::Cylinder, {}, {0.3f, 0.22f, 0.3f},
                   {1, 0.6f, 0.05f, 1}),
             {1, 0.6f, 0.05f, 1}, 1.5f);
        beacon->SetActive(false);
        sirens_[1] = beacon;
    }

    // Spoilers at the tail: a lip, a wing on two posts, a tall carbon wing.
    const float tail = -b.z * 0.5f + 0.25f;
    {
        GameObject* lip = GameObject::Create("Spoiler_0", p);
        lip->transform()->SetLocalPosition({0, top + 0.04f, tail});
        // The blade must be the first child of its spoiler, because ShowSpoiler paints child 0.
        // The posts of the wings are added after it for that reason.
        Shape(lip->transform(), "SpoilerLip", PrimitiveMesh::Box, {}, {b.x * 0.9f, 0.08f, 0.35f},
              Color::gray());
        GameObject* wing = GameObject::Create("Spoiler_1", p);
        wing->transform()->SetLocalPosition({0, top + 0.3f, tail});
        Shape(wing->transform(), "SpoilerWing", PrimitiveMesh::Box, {}, {b.x * 0.95f, 0.06f, 0.45f},
              Color::gray());
        // Each post is 0.3 high and centred 0.15 below the blade, so it spans from the body's top
        // up to the wing. The tall wing does the same with 0.5 and 0.25.
        for (float s : {-1.0f, 1.0f})
            Shape(wing->transform(), "SpoilerPost", PrimitiveMesh::Box, {s * b.x * 0.3f, -0.15f, 0},
                  {0.06f, 0.3f, 0.12f}, {0.1f, 0.1f, 0.1f, 1});
        GameObject* gt = GameObject::Create("Spoiler_2", p);
        gt->transform()->SetLocalPosition({0, top + 0.5f, tail - 0.05f});
        Shape(gt->transform(), "SpoilerCarbon", PrimitiveMesh::Box, {}, {b.x * 1.05f, 0.06f, 0.5f},
              {0.06f, 0.06f, 0.07f, 1});
        for (float s : {-1.0f, 1.0f})
            Shape(gt->transform(), "SpoilerPost", PrimitiveMesh::Box, {s * b.x * 0.35f, -0.25f, 0},
                  {0.06f, 0.5f, 0.12f}, {0.06f, 0.06f, 0.07f, 1});
        // The order here is the index ShowSpoiler takes, and SpoilerPainted relies on it too.
        spoilers_ = {lip, wing, gt};
        for (auto& s : spoilers_)
            s->SetActive(false);
    }

    // Decal patches: on the bonnet and on each flank.
    {
        // Each patch is 0.02 thick and its centre lies 0.01 outside the body, so its inner face
        // touches the surface and the rest stands out where it can be seen.
        const Vector3 pos[kDecalSlotCount] = {
            {0, top + 0.01f, b.z * 0.3f}, {-b.x * 0.5f - 0.01f, bodyY, 0}, {b.x * 0.5f + 0.01f, bodyY, 0}};
        const Vector3 size[kDecalSlotCount] = {{b.x * 0.5f, 0.02f, b.z * 0.22f},
                                               {0.02f, b.y * 0.55f, b.z * 0.4f},
                                               {0.02f, b.y * 0.55f, b.z * 0.4f}};
        for (int i = 0; i < kDecalSlotCount; ++i) {
            MeshRenderer* r = Shape(p, DecalSlotName(i), PrimitiveMesh::Box, pos[i], size[i], Color::white());
            r->gameObject()->SetActive(false);
            decalSlots_[i] = r->gameObject();
        }
    }

    // The template's own wheels, to put back after another model.
    if (auto* car = GetComponent<VehicleController>()) {
        const Ref<Transform>* models[4] = {&car->frontLeftWheelModel, &car->frontRightWheelModel,
                                           &car->rearLeftWheelModel, &car->rearRightWheelModel};
        const Ref<WheelCollider>* colliders[4] = {&car->frontLeftWheel, &car->frontRightWheel,
                                                  &car->rearLeftWheel, &car->rearRightWheel};
        for (int i = 0; i < 4; ++i) {
            Transform* m = models[i]->get();
            MeshRenderer* r = m ? m->GetComponent<MeshRenderer>() : nullptr;
            // A wheel without a model or a renderer gets no rim and is left out of later wheel
            // changes.
            if (!r) continue;
            WheelCollider* c = colliders[i]->get();
            // The size and colour are placeholders, as FitWheel sets both before it shows the rim.
            // Being a child of the wheel model, the rim moves with it.
            MeshRenderer* rim =
                Shape(m, "Rim", PrimitiveMesh::Cylinder, {}, {0.4f, 0.27f, 0.4f}, Color::white());
            rim->gameObject()->SetActive(false);
            // The size and radius are saved before FitWheel can alter them, which is why FitWheel
            // calls Build first. A radius of 0 records that there was no collider.
            wheelLooks_.push_back({r, rim, r->size, r->material().color(), c ? c->radius : 0});
        }
    }
}

// Build has to come first: it finds the matching parts by comparing them with the body's colour,
// and a body already repainted would no longer match. Spoilers are not among those parts; they
// take their colour through ShowSpoiler.
void VehicleCustomization::Paint(Color color) {
    Build();
    if (body) body->material().SetColor("_BaseColor", color);
    for (auto& part : painted_)
        if (part) part->material().SetColor("_BaseColor", color);
}

// Does not call Build, so it gives white while no body has been assigned or found.
Color VehicleCustomization::paint() const {
    return body ? body->material().color() : Color::white();
}

bool VehicleCustomization::ShowNeon(int index) {
    if (!InRange(index, kNeonCount, "neon set")) return false;
    Build();
    // The choice is stored even if the plate is gone, and the call still reports success then.
    neon_ = index;
    if (!neon_obj_) return true;
    neon_obj_->SetActive(index >= 0);
    if (index >= 0) {
        const Color c = NeonColor(index);
        if (auto* r = neon_obj_->GetComponent<MeshRenderer>()) {
            r->material().SetColor("_BaseColor", c);
            // Twice the base colour: the blue set {0.15, 0.4, 1} glows at {0.3, 0.8, 2}, while the
            // lamp gets the plain colour.
            Glow(r, c, 2.0f);
        }
        if (neonLight_) neonLight_->color = c;
    }
    return true;
}

// One pass switches every siren, so showing one hides the other, and -1 matches neither.
bool VehicleCustomization::ShowSiren(int index) {
    if (!InRange(index, kSirenCount, "siren")) return false;
    Build();
    siren_ = index;
    for (int i = 0; i < kSirenCount; ++i)
        if (sirens_[i]) sirens_[i]->SetActive(i == index);
    return true;
}

// `bodyColor` is used only for spoilers that SpoilerPainted names, and only on the blade, so posts
// keep their dark colour. After a repaint, call this again to bring a shown spoiler into the new
// colour.
bool VehicleCustomization::ShowSpoiler(int index, Color bodyColor) {
    if (!InRange(index, kSpoilerCount, "spoiler")) return false;
    Build();
    spoiler_ = index;
    for (int i = 0; i < kSpoilerCount; ++i)
        if (spoilers_[i]) spoilers_[i]->SetActive(i == index);
    if (index >= 0 && SpoilerPainted(index) && spoilers_[index])
        if (auto* r = spoilers_[index]->transform()->GetChild(0)->GetComponent<MeshRenderer>())
            r->material().SetColor("_BaseColor", bodyColor);
    return true;
}

// Each slot keeps its own choice, so a car can wear three different decals. A `material` of -1
// hides the patch and leaves its last colour alone.
bool VehicleCustomization::SetDecal(int slot, int material) {
    if (slot < 0 || slot >= kDecalSlotCount) {
        Log::Warning(
            "VehicleCustomization: decal slot {0} is not one of the {1} this car has; nothing changed", slot,
            kDecalSlotCount);
        return false;
    }
    if (!InRange(material, kDecalCount, "decal")) return false;
    Build();
    decals_[slot] = material;
    if (GameObject* go = decalSlots_[slot].get()) {
        go->SetActive(material >= 0);
        if (material >= 0)
            if (auto* r = go->GetComponent<MeshRenderer>())
                r->material().SetColor("_BaseColor", DecalColor(material));
    }
    return true;
}

// Resizes the existing wheel meshes instead of replacing them, and changes the colliders' radius
// as well so that the physics follows the drawn tyre. An index of -1 goes back to what Build
// saved.
bool VehicleCustomization::FitWheel(int index) {
    if (!InRange(index, static_cast<int>(Wheels().size()), "wheel")) return false;
    Build();
    wheel_ = index;
    auto* car = GetComponent<VehicleController>();
    const Ref<WheelCollider>* colliders[4] = {nullptr, nullptr, nullptr, nullptr};
    if (car) {
        colliders[0] = &car->frontLeftWheel;
        colliders[1] = &car->frontRightWheel;
        colliders[2] = &car->rearLeftWheel;
        colliders[3] = &car->rearRightWheel;
    }
    for (size_t i = 0; i < wheelLooks_.size(); ++i) {
        WheelLook& w = wheelLooks_[i];
        MeshRenderer* r = w.renderer.get();
        if (!r) continue;
        float radius = w.radius;
        MeshRenderer* rim = w.rim.get();
        if (index < 0) {
            r->size = w.size;
            if (rim) rim->gameObject()->SetActive(false);
        } else {
            // A tyre of the model's size around a rim of its colour.
            const WheelModel& m = Wheels()[static_cast<size_t>(index)];
            radius = m.radius;
            // A cylinder's height runs along y, so the width goes in the middle and the diameter
            // on both sides of it.
            r->size = {m.radius * 2, m.width, m.radius * 2};
            if (rim) {
                // The rim measures 65 % of the tyre's diameter and is 0.03 wider, so it shows
                // 0.015 on each side. A radius of 0.35 gives a tyre 0.70 across and a rim 0.455
                // across.
                rim->size = {m.radius * 1.3f, m.width + 0.03f, m.radius * 1.3f};
                rim->material().SetColor("_BaseColor", m.rim);
                rim->gameObject()->SetActive(true);
            }
        }
        if (i < 4 && colliders[i])
            if (WheelCollider* c = colliders[i]->get(); c && radius > 0) c->radius = radius;
    }
    return true;
}

// This and the three getters below return the part whether it is shown or hidden. They do not call
// Build, and those that take an index give null when it is out of range.
GameObject* VehicleCustomization::neonObject() const {
    return neon_obj_.get();
}
GameObject* VehicleCustomization::sirenObject(int i) const {
    return i >= 0 && i < kSirenCount ? sirens_[i].get() : nullptr;
}
GameObject* VehicleCustomization::spoilerObject(int i) const {
    return i >= 0 && i < kSpoilerCount ? spoilers_[i].get() : nullptr;
}
GameObject* VehicleCustomization::decalObject(int s) const {
    return s >= 0 && s < kDecalSlotCount ? decalSlots_[s].get() : nullptr;
}

// The layout is a zero byte followed by r, g, b and a as 32-bit floats, lowest byte first, 17
// bytes in all. Changing it would make ColorFromPrefText refuse or misread texts already saved.
std::string VehicleCustomization::ColorToPrefText(Color c) {
    uint8_t bytes[17] = {0};
    const float parts[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &parts[i], 4);
        // Shifting fixes the byte order whatever the machine's own is: 1.0f, with the bits
        // 3F800000, is stored as 00 00 80 3F.
        for (int k = 0; k < 4; ++k)
            bytes[1 + i * 4 + k] = static_cast<uint8_t>(bits >> (8 * k));
    }
    return Base64(bytes, sizeof bytes);
}

// Returns nothing unless the text decodes to exactly 17 bytes with a leading zero. The length is
// tested before the first byte is read, which also covers empty text.
std::optional<Color> VehicleCustomization::ColorFromPrefText(const std::string& text) {
    std::vector<uint8_t> bytes;
    if (!Unbase64(text, bytes) || bytes.size() != 17 || bytes[0] != 0) return std::nullopt;
    float parts[4];
    for (int i = 0; i < 4; ++i) {
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k)
            bits |= static_cast<uint32_t>(bytes[1 + i * 4 + k]) << (8 * k);
        std::memcpy(&parts[i], &bits, 4);
        // Any bit pattern can arrive here, so infinities and NaN are refused. Finite values
        // outside 0..1 pass unchanged.
        if (!std::isfinite(parts[i])) return std::nullopt;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// Readable form, rounded to three decimals, as in "RGBA(1.000, 0.500, 0.000, 1.000)".
// ColorFromPrefText does not read it.
std::string VehicleCustomization::ColorText(Color c) {
    return "RGBA(" + Fixed3(c.r) + ", " + Fixed3(c.g) + ", " + Fixed3(c.b) + ", " + Fixed3(c.a) + ")";
}

}  // namespace engine
