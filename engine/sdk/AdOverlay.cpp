/*
 * Builds full-screen panels and keeps the application paused while they are up. Open adds a panel
 * and hands out a handle, and Close uses that handle to find and destroy it. A flag records
 * whether the overlay itself caused the pause, so it lifts only a pause it made. The ads state
 * check reads that flag to tell these pauses from real ones.
 */
#include "engine/sdk/AdOverlay.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

AdOverlay* AdOverlay::Get() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetSystem<AdOverlay>() : nullptr;
}

namespace {
// A black screen over everything, taking every touch, with the title and the detail in the middle.
GameObject* BuildPanel(const std::string& title, const std::string& detail) {
    Canvas* canvas = Canvas::Create("AdOverlay", 32000);
    GameObject* root = canvas->gameObject();
    // The panel must outlive a scene change, so it stays until Close destroys it.
    DontDestroyOnLoad(root);

    RectTransform* backRect = RectTransform::Create("Background", root->transform());
    // Anchors in opposite corners with zero offsets stretch the background over the whole canvas.
    backRect->SetAnchors({0, 0}, {1, 1});
    backRect->SetOffsets({0, 0}, {0, 0});
    auto* back = backRect->gameObject()->AddComponent<Image>();
    back->color = Color{0.05f, 0.05f, 0.08f, 1};
    back->raycastTarget = true;

    auto label = [&](const char* name, const std::string& text, float y, float size) {
        RectTransform* r = RectTransform::Create(name, backRect);
        r->SetAnchors({0, 0.5f}, {1, 0.5f});
        // The anchors already span the full width, so the extra width is 0. The height is twice
        // the font size: 144 for the title's 72.
        r->SetSizeDelta({0, size * 2});
        r->SetAnchoredPosition({0, y});
        auto* t = r->gameObject()->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = TextAnchor::MiddleCenter;
        t->color = Color::white();
        t->raycastTarget = false;
    };
    label("Title", title, 60, 72);
    label("Detail", detail, -40, 32);
    label("Notice", "Closes by itself in a few seconds", -120, 28);
    return root;
}
}  // namespace

int AdOverlay::Open(const std::string& title, const std::string& detail) {
    AdOverlay* o = Get();
    // Handles count up from 1, which leaves 0 free to mean that no panel was opened.
    if (!o) return 0;
    Panel p{o->next_++, title, Ref<GameObject>(BuildPanel(title, detail))};
    o->panels_.push_back(p);
    // Only the first panel pauses, and only if nothing else has already done so. The flag is set
    // before SetPaused, so code run by the pause already sees who caused it.
    if (o->panels_.size() == 1 && !Application::isPaused()) {
        o->pausedApp_ = true;
        Application::SetPaused(true);
    }
    return p.handle;
}

void AdOverlay::Close(int handle) {
    AdOverlay* o = Get();
    if (!o || handle == 0) return;
    auto it = std::find_if(o->panels_.begin(), o->panels_.end(),
                           [&](const Panel& p) { return p.handle == handle; });
    if (it == o->panels_.end()) return;
    // The panel object may already be gone; its entry must still be erased or the pause would
    // never end.
    if (GameObject* root = it->root.get()) Destroy(root);
    o->panels_.erase(it);
    // With two panels open, closing one leaves the application paused; closing the second resumes
    // it.
    if (o->panels_.empty() && o->pausedApp_) {
        o->pausedApp_ = false;
        Application::SetPaused(false);
    }
}

bool AdOverlay::active() {
    AdOverlay* o = Get();
    return o && !o->panels_.empty();
}

bool AdOverlay::pausingApplication() {
    AdOverlay* o = Engine::TryCurrent() ? Engine::TryCurrent()->FindSystem<AdOverlay>() : nullptr;
    return o && o->pausedApp_;
}

std::vector<std::string> AdOverlay::titles() {
    std::vector<std::string> out;
    if (AdOverlay* o = Get())
        for (auto& p : o->panels_)
            out.push_back(p.title);
    return out;
}

}  // namespace engine
