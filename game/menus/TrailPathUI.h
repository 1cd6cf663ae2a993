// The path from one level button to the next: filled once after the level before it is first cleared.
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Image.h"

class TrailPathUI : public engine::Behaviour {
public:
    static constexpr const char* kFillSound = "next level Fill sound-b7054770-ad1a-437d-baf1-ab71b3dfe3d8";
    static constexpr const char* kUnlockSound = "New Level Unlock-c65aaaee-5b55-4538-b030-8f902685ab51";
    static inline engine::Event<> OnFillComplete;

    engine::Color fillColor{1, 0.76f, 0.1f, 1};
    engine::Color defaultColor = engine::Color::white();
    engine::Ref<engine::Image> fillImage;  // filled from 0 to 1
    float fillDuration = 0.7f;             // s, game time
    bool isPlayedOneTime = false;
    engine::Ref<engine::Image> image;  // the image on this object

    void Awake() override;
    void Start() override;
    void StartFill();
    bool IsPlayedOneTime() const { return isPlayedOneTime; }

private:
    engine::Routine Fill();
    void Finish();
    bool ranFirst_ = false;
};
