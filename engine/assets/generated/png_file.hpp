#pragma once
// PNG output for screenshots and for looking at generated textures and sprites.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/generated/image.hpp"

namespace tb {

struct PngResult {
    bool ok = false;
    // Names the file and what went wrong; empty when ok.
    std::string error;
    explicit operator bool() const { return ok; }
};

PngResult writePng(const Image& image, const std::string& path);
// The PNG file's bytes; empty for an empty image.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace tb
