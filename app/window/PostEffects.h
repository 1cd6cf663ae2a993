// How the window build draws the image effects the game asks for on the race camera's picture.
// The radial blur's strength ("_EffectAmount", 0.2 at full speed) is how far the picture is smeared
// towards its centre: a zoom of a third of the strength, so the middle stays sharp and the edges
// streak; its taps ("_Samples") are raised to a few more than asked, so the streaks read as motion
// and not as copies of the picture.
#pragma once

namespace window {

struct RadialBlurLook {
    float span = 0;   // share of the distance to the centre the taps cover (0: no blur)
    int samples = 0;  // taps, 0 or 2..16
};

RadialBlurLook RadialBlurFor(float effectAmount, int requestedSamples);

}  // namespace window
