// The screen's size lives with the UI toolkit (canvases follow it); this header forwards there so
// that drawing code can include it from the render module.
#pragma once

#include "engine/ui/Screen.h"
