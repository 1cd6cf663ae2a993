// The checkpoints and finish lines of a career level: their templates and where they stand.
//
// Levels with a distance objective are laid out as a course from the start line (z = 0, where the
// race scene spawns the car): a checkpoint every kCheckPointSpacing metres that adds time, and at
// the objective's distance the end of the course: a final checkpoint, which starts the finish cut
// scene, in one-way races, and a finish line in two-way races. Distance counts only from the race
// start, after the start cut scene has driven the car up the road, so the race controller moves the
// whole course on by that much when the race starts (TheLevel::StartCourseFrom); the end then stands
// where the objective is met. The objective still ends the race
// wherever the car reaches it first; the race ends once either way. Levels with a near-miss or
// combo objective, free play and the trial drive have no course.
#pragma once

#include <vector>

class TheLevel;
namespace engine {
class GameObject;
}

namespace scenes {

inline constexpr const char* kCheckPointPrefab = "CheckPoint";
inline constexpr const char* kFinalCheckPointPrefab = "Final CheckPoint";
inline constexpr const char* kFinishLinePrefab = "FinishLine";
inline constexpr float kCheckPointSpacing = 600;  // metres
inline constexpr float kCheckPointTime = 10;      // seconds a checkpoint adds

struct CoursePlan {
    std::vector<float> checkpoints;  // z of each regular checkpoint, in road order
    float endZ = 0;                  // z of the end of the course (when there is one)
    enum class End { None, FinalCheckPoint, FinishLine } end = End::None;
};

// Where the checkpoints and the end of a level's course stand.
CoursePlan PlanCourse(const TheLevel& level);

// Registers the checkpoint and finish line templates (once per process).
void RegisterCheckPointPrefabs();

// Places the course of `level` under the level's object and lists the checkpoints (and the end of
// the course) in the level's CheckPoints, in road order.
void BuildCourse(TheLevel& level);

}  // namespace scenes
