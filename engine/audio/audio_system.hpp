#pragma once
// The scene's audio device and its clips by name: AudioSource components reach it with
// scene().system<AudioSystem>(). Clips are built from the named generated sounds once, the first
// time a source asks for them; a backend that plays nothing gets the sound's length alone, so no
// samples are made for it. Long pieces can be rendered in slices at the end of each frame
// instead: the one a source asks for first, then the others before they are needed, so no
// frame (the first one included) waits for a whole piece.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/generated/sequencer.hpp"
#include "engine/assets/generated/sound_data.hpp"
#include "engine/audio/audio_backend.hpp"
#include "engine/core/scene_system.hpp"

namespace tb {

class AudioSystem : public SceneSystem {
public:
    using SoundLookup = std::function<std::shared_ptr<const SoundData>(std::string_view name)>;
    using LengthLookup = std::function<std::shared_ptr<const SoundLength>(std::string_view name)>;
    // A piece that can be made a few notes at a time: its name and its recipe, which is made
    // at the device's rate when the synth can make that one.
    struct SlicedPiece {
        std::string name;
        std::function<MusicRecipe()> recipe;
    };

    AudioSystem(std::unique_ptr<AudioBackend> backend, SoundLookup sounds,
                LengthLookup lengths = {});

    AudioBackend& backend() { return *backend_; }
    // An invalid clip (silence, with one log line) for a name no sound goes by.
    AudioClipId clip(std::string_view name);

    // These pieces are made a slice at a time, each frame's slice taking about
    // `secondsPerFrame` (at least one note, or one part of the conversion for the device). Only
    // for a backend that plays samples.
    void renderInSlices(std::vector<SlicedPiece> pieces, double secondsPerFrame);
    // Pieces not yet made.
    std::size_t piecesLeft() const { return queue_.size(); }

    void frameEnd(Scene& scene, float alpha) override;

private:
    struct Piece {
        SlicedPiece made;
        AudioClipId clip;  // reserved when a source asked for the piece
        std::optional<MusicRender> render;
        std::optional<SoundData> sound;  // rendered, and being converted for the device
    };
    AudioClipId reserve(Piece& piece);
    void renderSlice();
    // One small part of the piece's making: a note, a part of its mastering or of its
    // conversion for the device. True once its clip is loaded.
    bool makePart(Piece& piece);

    std::deque<Piece> queue_;  // the first is the one being made
    double secondsPerFrame_ = 0.0;

    std::unique_ptr<AudioBackend> backend_;
    SoundLookup sounds_;
    LengthLookup lengths_;
    std::map<std::string, AudioClipId, std::less<>> clips_;
};

}  // namespace tb
