// One career level placed in the race scene: its objectives, time limit, checkpoints and bonus gold.
// All fields are scene data; the race controller keeps the list and activates the current one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class TheLevel : public engine::Behaviour {
public:
    bool alreadyCleared = false;  // set by the race controller for every index below "Complete"
    bool isTwoWay = false;        // two-way mode, else time attack
    bool hasTimer = false;
    float levelTime = 60;  // seconds
    bool nearMisses = false;
    int totalnearMisses = 0;
    bool countDistance = false;
    float distanceToCover = 0;  // km
    bool closeCombo = false;
    int neededCombo = 0;
    int levelCheckpoints = 0;
    int bonusGold = 0;
    int bonusTime = 0;      // least seconds left on the race timer for the bonus gold
    std::string levelName;  // the object's name; the key of the bonus record
    int giveGold_Stat = 0;  // the bonus record read when the level first ran (0: not yet paid)
    bool countCheckpointDistance = false;
    std::vector<engine::Ref<engine::GameObject>> CheckPoints;
    int checkPointIndex = 0;

    void Start() override;

    // The course (CheckPoints, its end last) is laid out from the start line, but distance counts
    // from where the car stands when the race starts. The race controller calls this then, and the
    // course moves on by that many metres, so the end gate stands where the distance objective is
    // met. Once per race; later calls do nothing.
    void StartCourseFrom(float metresPastStartLine);

    // Pays the bonus gold once per level: only while the record read at the start is 0 or below.
    void AddBonusGold();

private:
    bool courseStarted_ = false;
};
