/*
 * Hands out clips by name and makes long pieces bit by bit from a queue. Each frameEnd works on
 * the first piece, which goes from notes through mastering to samples and then into a backend
 * clip. A queued piece that is asked for moves to the front and gets a reserved clip, so sources
 * can play it before it is made.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "engine/assets/generated/synth_voice.hpp"
#include "engine/core/log.hpp"

namespace tb {
namespace {
// A part of a piece's mastering or of its conversion for the device: a tenth of a second or so,
// well under a millisecond's work.
constexpr std::size_t kFramesPerPart = 4096;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, SoundLookup sounds,
                         LengthLookup lengths)
    : backend_(std::move(backend)), sounds_(std::move(sounds)), lengths_(std::move(lengths)) {}

AudioClipId AudioSystem::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [name](const Piece& piece) {
        return piece.made.name == name;
    });
    if (queued != queue_.end()) {
        // Wanted now: made before the others (one begun keeps its slices for later).
        if (queued != queue_.begin()) {
            // Moved out before the erase destroys the element; a render already begun moves along
            // with it.
            Piece asked = std::move(*queued);
            queue_.erase(queued);
            queue_.push_front(std::move(asked));
        }
        // This also enters the id in clips_, so later requests return above and leave the queue's
        // order alone.
        return reserve(queue_.front());
    }
    AudioClipId id{};
    const bool lengthOnly = lengths_ && !backend_->playsSamples();
    // When only the length is wanted and none is found, the sample lookup is skipped too and the
    // name is logged as unknown.
    if (auto length = lengthOnly ? lengths_(name) : nullptr) {
        id = backend_->createClip(name, SoundView(length->frames, length->sampleRate));
    } else if (auto sound = !lengthOnly && sounds_ ? sounds_(name) : nullptr) {
        id = backend_->createClip(
            name, SoundView(std::span<const float>(sound->samples), sound->sampleRate));
    } else {
        log::error("no sound is called '" + std::string(name) + "'");
    }
    // An invalid id is stored as well, so an unknown name is looked up and logged once.
    clips_.emplace(std::string(name), id);
    return id;
}

void AudioSystem::renderInSlices(std::vector<SlicedPiece> pieces, double secondsPerFrame) {
    if (!backend_->playsSamples()) return;
    secondsPerFrame_ = secondsPerFrame;
    for (SlicedPiece& piece : pieces) {
        if (!clips_.count(piece.name))
            queue_.push_back({std::move(piece), {}, std::nullopt, std::nullopt});
    }
}

void AudioSystem::frameEnd(Scene& /*scene*/, float /*alpha*/) {
    renderSlice();
}

AudioClipId AudioSystem::reserve(Piece& piece) {
    // Reached from clip() and from makePart, whichever comes first; the check keeps one id per
    // piece.
    if (!piece.clip.valid()) {
        piece.clip = backend_->reserveClip();
        clips_.emplace(piece.made.name, piece.clip);
    }
    return piece.clip;
}

void AudioSystem::renderSlice() {
    if (queue_.empty()) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    // The time is checked after each part, so even a budget of 0 makes one. With 2 ms allowed and
    // parts of 1.5 ms, two parts run and the slice takes 3 ms.
    do {
        // Made ahead while the device waits for the player, converted for it once it is open.
        if (queue_.front().sound && backend_->deviceWaiting()) return;
        if (makePart(queue_.front())) {
            // Returning here also keeps the loop from reading the front of an empty queue.
            queue_.pop_front();
            return;
        }
    } while (std::chrono::duration<double>(Clock::now() - start).count() < secondsPerFrame_);
}

bool AudioSystem::makePart(Piece& piece) {
    if (piece.sound) {
        const SoundView sound(std::span<const float>(piece.sound->samples),
                              piece.sound->sampleRate);
        return backend_->fillClipPart(reserve(piece), piece.made.name, sound, kFramesPerPart);
    }
    if (!piece.render) {
        MusicRecipe recipe = piece.made.recipe();
        // Must be set before the render is built from the recipe, whose own rate stays if
        // isSynthRate turns the device's down.
        if (const int rate = backend_->deviceRate(); isSynthRate(rate)) recipe.sampleRate = rate;
        piece.render.emplace(std::move(recipe));
    }
    MusicRender& render = *piece.render;
    if (!render.done()) {
        render.renderNotes(1);
    } else if (render.master(kFramesPerPart)) {
        piece.sound = std::move(render).finish();
        // The render has been moved from; with sound set, the next part starts the conversion.
        piece.render.reset();
    }
    return false;
}

}  // namespace tb
