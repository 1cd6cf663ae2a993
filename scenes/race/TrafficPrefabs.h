// The traffic car templates of the race (several kinds and sizes) and the project layers the
// traffic, the road and their triggers live on.
#pragma once

#include <string>
#include <vector>

namespace scenes {

// Layer numbers of the project settings used by the road and the traffic.
inline constexpr int kTrafficCarLayer = 8;     // "TrafficCar": traffic bodies (the settings' traffic layer)
inline constexpr int kTrafficVolumeLayer = 9;  // "TrafficCarVolume": the look-ahead triggers
inline constexpr int kRoadLayer = 10;          // "Road": asphalt, road-side barriers and checkpoints

// Names the layers and sets which of them touch: look-ahead triggers see only traffic bodies, and
// traffic bodies never touch the road (their height is locked), so a road seam cannot crash them.
// Idempotent; call before the template settings load, and again when a scene is built.
void SetUpRaceLayers();

// Registers the traffic car templates (once per process).
void RegisterTrafficPrefabs();

struct TrafficKind {
    std::string prefab;
    int copies;
};
// The pool of a race: every traffic template and how many copies of it the pool holds.
const std::vector<TrafficKind>& TrafficPoolLayout();

}  // namespace scenes
