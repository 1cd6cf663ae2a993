/*
 * Measures the shown children first, then places them from the left so that the whole run is
 * centred.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Layout() {
    RectTransform* row = RectTransform::Of(gameObject());
    if (!row) return;
    std::vector<RectTransform*> shown;
    float total = 0;
    for (Transform* c : row->children()) {
        RectTransform* rt = RectTransform::Of(c->gameObject());
        if (!rt || !c->gameObject()->activeSelf()) continue;
        if (!shown.empty()) total += spacing;
        total += rt->size().x;
        shown.push_back(rt);
    }
    // Child positions are relative to the row's centre point, whatever their anchors.
    const Rect r = row->rect();
    // With the centre at 0, widths 40 and 60 and spacing 10, total is 110 and x starts at -55;
    // centre pivots then land at -35 and 25.
    float x = r.x + r.width * 0.5f - total * 0.5f;
    for (RectTransform* rt : shown) {
        const float w = rt->size().x;
        Vector3 p = rt->localPosition();
        const float want = x + w * rt->pivot().x;
        if (p.x != want) rt->SetLocalPosition({want, p.y, p.z});
        x += w + spacing;
    }
}

}  // namespace engine
