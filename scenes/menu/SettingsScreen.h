// The settings screen of the menu (controls, quality, anti-aliasing and shadows, draw distance,
// effect and music volumes) and the title screen's button that opens it.
#pragma once

struct GarageSeams;

void BuildSettingsScreen(const GarageSeams& seams);
