/*
 * Hands an image's pixels to stb_image_write as four-channel rows without padding, either straight
 * to a file or through a callback that collects the encoded bytes.
 */
#include "engine/assets/generated/png_file.hpp"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace tb {
namespace {

// Called by stb with each encoded piece; context is the vector encodePng passed in, and pieces are
// appended in the order they arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Result<void> writePng(const Image& image, const std::string& path) {
    if (image.empty()) return fail("cannot write PNG '" + path + "': the image is empty");
    // stb reports only success or failure, so errno is cleared first; otherwise an older error
    // could be named as the reason.
    errno = 0;
    const int written = stbi_write_png(path.c_str(), image.width, image.height, 4,
                                       image.pixels.data(), image.width * 4);
    if (written) return {};
    const std::string reason = errno ? std::strerror(errno) : "the encoder failed";
    return fail("cannot write PNG '" + path + "': " + reason);
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (image.empty()) return out;
    stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                           image.width * 4);
    return out;
}

}  // namespace tb
