#pragma once
// SDL's subsystems (video, audio, game controllers), up for as long as their owner lives. SDL
// counts the starts of each subsystem, so every owner quits exactly what it started and SDL shuts
// a subsystem down with its last owner: a window, a GL context and the sound card each hold one.
#include <cstdint>
#include <utility>

#include "engine/core/result.hpp"

namespace tb {

class SdlSubsystems {
public:
    // Starts the subsystems of `flags` (SDL_INIT_* bits); a failure carries SDL's reason and
    // leaves nothing started.
    static Result<SdlSubsystems> start(std::uint32_t flags);
    // The subsystems SDL has up now, in SDL_INIT_* bits, whoever started them.
    static std::uint32_t running();

    SdlSubsystems(SdlSubsystems&& other) noexcept : flags_(std::exchange(other.flags_, 0)) {}
    SdlSubsystems& operator=(SdlSubsystems&& other) noexcept;
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;
    // Quits what start() started.
    ~SdlSubsystems();

    std::uint32_t flags() const { return flags_; }

private:
    explicit SdlSubsystems(std::uint32_t flags) : flags_(flags) {}
    void quit();

    std::uint32_t flags_ = 0;
};

}  // namespace tb
