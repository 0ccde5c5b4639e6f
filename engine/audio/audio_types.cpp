/*
 * Gives the names that category volume events carry as their source.
 */
#include "engine/audio/audio_types.hpp"

namespace tb {

std::string_view categoryName(AudioCategory category) {
    return category == AudioCategory::Music ? "music" : "effects";
}

}  // namespace tb
