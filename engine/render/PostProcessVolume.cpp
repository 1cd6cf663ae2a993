/*
 * Blends the global volumes into one look, starting from neutral settings. Volumes are sorted by
 * priority, and each pulls the result so far towards its own profile by its weight, so later ones
 * have the last word.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

PostProcessSettings PostProcessVolume::Evaluate() {
    PostProcessSettings s;
    if (!Engine::TryCurrent()) return s;
    auto volumes = FindObjectsOfType<PostProcessVolume>(false);
    // A stable sort keeps equal priorities in the order they were found.
    std::stable_sort(
        volumes.begin(), volumes.end(),
        [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->priority < b->priority; });
    for (const PostProcessVolume* v : volumes) {
        if (!v->isGlobal) continue;
        const float w = Mathf::Clamp01(v->weight);
        if (w <= 0) continue;
        const PostProcessProfile& p = v->profile;
        // Saturation -100 at weight 0.5 gives -50; a following 50 at weight 0.5 brings it to 0.
        s.saturation = Mathf::LerpUnclamped(s.saturation, p.saturation, w);
        s.contrast = Mathf::LerpUnclamped(s.contrast, p.contrast, w);
        s.postExposure = Mathf::LerpUnclamped(s.postExposure, p.postExposure, w);
        s.colorFilter = Color::LerpUnclamped(s.colorFilter, p.colorFilter, w);
        s.vignette = Mathf::LerpUnclamped(s.vignette, p.vignette, w);
    }
    return s;
}

}  // namespace engine
