// The two sounds of the results-board animations: found on a scene object named after their clip,
// or made once under the main camera. Made without self-removal, so an element that starts late
// still has its sound; an element whose sound went away just runs silent.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/foundation/ClipRef.h"

class RaceSounds {
public:
    static engine::AudioSource* Find(const ClipRef& clip, bool loop, bool playNow);
};
