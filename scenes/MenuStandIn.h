// Build index 0 until the main menu exists: every return home starts the next career race through
// the loading screen, on the first level not yet cleared.
#pragma once

namespace scenes {

void RegisterMenuStandIn();

}  // namespace scenes
