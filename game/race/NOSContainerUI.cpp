/*
 * Redraws all three pips from each count the nitro button sends, and keeps listening while
 * disabled because it subscribes in Awake.
 */
#include "game/race/NOSContainerUI.h"

#include "engine/core/GameObject.h"
#include "game/race/NitroButtonUI.h"

void NOSContainerUI::Awake() {
    NitroButtonUI::OnNitroCountDecreased.Add(this, &NOSContainerUI::NitroButtonUI_OnNitroCountDecreased);
}

void NOSContainerUI::OnDestroy() {
    NitroButtonUI::OnNitroCountDecreased.Remove(this, &NOSContainerUI::NitroButtonUI_OnNitroCountDecreased);
}

void NOSContainerUI::NitroButtonUI_OnNitroCountDecreased(int count) {
    // Counts outside 0 to 3 change nothing. A count of 2 lights fill1 and fill2 and switches fill3
    // off.
    if (count < 0 || count > 3) return;
    engine::GameObject* pips[] = {fill1.get(), fill2.get(), fill3.get()};
    for (int i = 0; i < 3; ++i)
        if (pips[i]) pips[i]->SetActive(i < count);
}
