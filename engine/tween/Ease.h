// Easing functions: the shape of a tween's progress from 0 to 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Ease {
    Unset,  // the tween library's default (Tweens::defaultEase)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {
inline constexpr float kDefaultOvershoot = 1.70158f;  // back eases; elastic eases read it as the amplitude
inline constexpr float kDefaultPeriod = 0;            // elastic eases; 0 picks 0.3 (0.45 for in-out)

// Eased progress for t in [0, 1]: 0 at 0 and 1 at 1 for every ease; back and elastic eases leave
// the range in between. Unset evaluates as the library default.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

// "Linear", "OutQuad", "InOutSine"... as scene data writes them (case-insensitive); none when unknown.
std::optional<Ease> FromName(std::string_view name);
std::string_view Name(Ease ease);
}  // namespace Easing

}  // namespace engine
