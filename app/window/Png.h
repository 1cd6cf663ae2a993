// Writing pictures as PNG files.
#pragma once

#include <string>

#include "engine/render/Texture.h"

namespace window {

// False (logged) when the file cannot be written.
bool WritePng(const engine::Texture2D& picture, const std::string& path);

}  // namespace window
