#pragma once

// The GLSL sources of the scene renderer: the lit meshes, the sky and the picture pass (its
// colour look, blur and edge smoothing). SceneRenderer.cpp compiles them with their defines.
namespace window::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kFullScreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPictureFragment;

}  // namespace window::shaders
