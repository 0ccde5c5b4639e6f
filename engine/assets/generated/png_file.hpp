#pragma once
// PNG output for screenshots and for looking at generated textures and sprites.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/generated/image.hpp"
#include "engine/core/result.hpp"

namespace tb {

// A failure names the file and what went wrong.
Result<void> writePng(const Image& image, const std::string& path);
// The PNG file's bytes; empty for an empty image.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace tb
