/*
 * Keeps the fill fraction in range: 1.5 is stored as 1.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine
