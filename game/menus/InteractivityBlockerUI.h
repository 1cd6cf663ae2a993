// A full-screen cover that swallows touches while it is shown.
#pragma once

#include "engine/core/Engine.h"

class InteractivityBlockerUI : public engine::Behaviour {
public:
    void Start() override;
    void Show();
    void Hide();
    bool shown() const;

private:
    bool showBeforeFirstRun_ = false;
    bool ranFirst_ = false;
};
