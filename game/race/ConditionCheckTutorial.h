// A tutorial sub-step completed from outside: by other code or by scene data calling MarkComplete
// (a timeline signal, a results button, the end of a purchase).
#pragma once

#include "game/race/TutorialSubStep.h"

class ConditionCheckTutorial : public TutorialSubStep {};
