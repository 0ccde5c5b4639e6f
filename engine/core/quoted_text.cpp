#include "engine/core/quoted_text.hpp"

namespace tb {

std::string quotedExcerpt(std::string_view text) {
    constexpr std::size_t kShownBytes = 40;
    if (text.size() <= kShownBytes) return "'" + std::string(text) + "'";
    std::size_t cut = kShownBytes;
    // Back to the first byte of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "'" + std::string(text.substr(0, cut)) + "...' (" + std::to_string(text.size()) +
           " bytes)";
}

}  // namespace tb
