/*
 * Turns an audio event into one line of text: the command word, the source or category name and,
 * for the kinds that carry one, the value as a number or as on and off.
 */
#include "engine/audio/audio_event.hpp"

#include <cstdio>

namespace tb {

namespace {
std::string number(float value) {
    char text[32];
    // Six significant digits without trailing zeros, so the float nearest 0.2 reads "0.2" and 1.0
    // reads "1".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
std::string_view onOff(float value) {
    return value != 0.0f ? "on" : "off";
}
}  // namespace

std::string describe(const AudioEvent& event) {
    switch (event.kind) {
        case AudioEventKind::Play:
            return "play " + event.source;
        case AudioEventKind::Stop:
            return "stop " + event.source;
        case AudioEventKind::End:
            return "end " + event.source;
        case AudioEventKind::Volume:
            return "volume " + event.source + " " + number(event.value);
        case AudioEventKind::CategoryVolume:
            return "category " + event.source + " " + number(event.value);
        case AudioEventKind::Mute:
            return "mute " + event.source + " " + std::string(onOff(event.value));
        case AudioEventKind::Loop:
            return "loop " + event.source + " " + std::string(onOff(event.value));
    }
    // Reached only when kind holds none of the enumerators.
    return {};
}

}  // namespace tb
