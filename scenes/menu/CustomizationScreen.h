// The garage's customisation screen (paint, neon, decals, sirens, spoilers, wheels) beside the
// showroom car, the garage's button that opens it, and the menu's "not enough coins" box.
#pragma once

struct GarageSeams;

// After BuildGarageScreens: needs the garage panel and the showroom it built.
void BuildCustomizationScreen(const GarageSeams& seams);
