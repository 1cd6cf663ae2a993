// The road piece templates of the race: asphalt with lane markings, road-side barriers and, on one
// of the pieces, lamp posts. Pieces start at their origin and run along +z.
#pragma once

namespace scenes {

inline constexpr const char* kRoadPlainPrefab = "Road Straight";
inline constexpr const char* kRoadLampsPrefab = "Road Lamps";
inline constexpr float kRoadPlainLength = 80;  // metres
inline constexpr float kRoadLampsLength = 40;  // metres
// Lane centres, left to right: four lanes of 3 m. Narrow lanes bring a car passing in the next lane
// within reach of the player car's 2 m near-miss probes.
inline constexpr float kLaneX[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
inline constexpr float kRoadHalfWidth = 6.5f;  // asphalt edge; the barriers stand just outside

// Registers the road piece templates (once per process).
void RegisterRoadPrefabs();

}  // namespace scenes
