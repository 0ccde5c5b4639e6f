// Music made between frames: sources of a piece still being made wait for it, and hear the same
// samples a whole render gives.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/null_audio.hpp"
#include "engine/core/scene.hpp"

namespace tb {
namespace {

// A device that keeps the samples of each clip and which sources have a voice.
class SampleKeeper final : public AudioBackend {
public:
    std::map<std::uint32_t, std::vector<float>> clips;
    std::set<AudioSourceId> voices;
    std::vector<std::string> started;    // source names, in the order their voices began
    std::map<std::uint32_t, int> rates;  // of each clip
    int rate = 0;                        // the device's own; 0 for any
    bool waiting = false;                // for the player's first touch

    int deviceRate() const override { return rate; }
    bool deviceWaiting() const override { return waiting; }
    void allowDevice() override { waiting = false; }

protected:
    Result<void> loadClip(AudioClipId clip, const SoundView& sound) override {
        const auto samples = sound.floatSamples();
        clips[clip.value].assign(samples.begin(), samples.end());
        rates[clip.value] = sound.sampleRate();
        return {};
    }
    void startVoice(AudioSourceId source, const AudioSourceSettings& settings) override {
        voices.insert(source);
        started.push_back(settings.name);
    }
    void stopVoice(AudioSourceId source) override { voices.erase(source); }
    bool voicePlaying(AudioSourceId source) const override { return voices.count(source) > 0; }
    void applyGain(AudioSourceId, const AudioSourceSettings&) override {}
};

// Two bars of a plucked tune: a few dozen notes, so slices of one note take many frames.
MusicRecipe tune(std::uint32_t seed) {
    Layer pluck;
    pluck.envelope = {0.002f, 0.05f, 0.4f, 0.1f};
    Track track{{{pluck}}, {}};
    for (int i = 0; i < 24; ++i)
        track.notes.push_back({.pitch = 60.0f + static_cast<float>(i % 12),
                               .start = 0.25f * static_cast<float>(i),
                               .length = 0.2f});
    return {.tempo = 120.0f, .beats = 8.0f, .seed = seed, .tracks = {track}};
}

struct SlicedMusic : ::testing::Test {
    Scene scene;
    SampleKeeper* device = nullptr;
    AudioSystem* audio = nullptr;

    explicit SlicedMusic(int deviceRate = 0) {
        registerAudioComponents();
        auto backend = std::make_unique<SampleKeeper>();
        backend->rate = deviceRate;
        device = backend.get();
        audio = &scene.addSystem(std::make_unique<AudioSystem>(
            std::move(backend),
            [](std::string_view) { return std::shared_ptr<const SoundData>(); }));
        // No time to spare: one note a frame.
        audio->renderInSlices(
            {{"first", [] { return tune(1); }}, {"second", [] { return tune(2); }}}, 0.0);
    }
    AudioSource& source(const std::string& name, const std::string& clip) {
        auto& s = scene.createObject(name).addComponent<AudioSource>();
        s.clip = clip;
        s.loop = true;
        return s;
    }
    // Frames until no piece is left to make; how many it took.
    int framesToFinish() {
        int frames = 0;
        for (; audio->piecesLeft() > 0 && frames < 1000; ++frames)
            scene.step(1.0 / 60.0);
        return frames;
    }
    const std::vector<float>& samplesOf(AudioSource& s) {
        return device->clips.at(audio->clip(s.clip).value);
    }
};

TEST_F(SlicedMusic, ASourcePlayedBeforeItsPieceIsMadeStartsWhenItIs) {
    AudioSource& music = source("menuMusic", "first");
    music.play();
    EXPECT_TRUE(music.isPlaying());  // as the game sees it: asked to play and not stopped
    scene.step(1.0 / 60.0);
    EXPECT_TRUE(device->started.empty());
    EXPECT_GT(framesToFinish(), 10);
    EXPECT_EQ(device->started, std::vector<std::string>{"menuMusic"});
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(samplesOf(music), renderMusic(tune(1)).samples);
}

TEST_F(SlicedMusic, AStoppedOrDisabledSourceDoesNotStartLater) {
    AudioSource& stopped = source("stopped", "first");
    AudioSource& hidden = source("hidden", "first");
    stopped.play();
    hidden.play();
    stopped.stop();
    hidden.object().setActive(false);
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_FALSE(hidden.isPlaying());
    framesToFinish();
    EXPECT_TRUE(device->started.empty());
}

TEST_F(SlicedMusic, ThePieceAskedForIsMadeFirstAndTheOthersBeforeTheyAreNeeded) {
    AudioSource& game = source("gameMusic", "second");
    game.play();
    int frames = 0;
    for (; device->started.empty() && frames < 1000; ++frames)
        scene.step(1.0 / 60.0);
    EXPECT_EQ(device->clips.size(), 1u);  // "second" came before "first"
    EXPECT_EQ(audio->piecesLeft(), 1u);
    framesToFinish();
    // Made unasked, so a source of it plays at once.
    AudioSource& menu = source("menuMusic", "first");
    menu.play();
    EXPECT_EQ(device->started, (std::vector<std::string>{"gameMusic", "menuMusic"}));
    EXPECT_EQ(samplesOf(menu), renderMusic(tune(1)).samples);
    EXPECT_EQ(samplesOf(game), renderMusic(tune(2)).samples);
}

// A device that waits for the player gets nothing converted for it until it opens; the piece
// asked for is made meanwhile, and heard once the device is allowed.
TEST_F(SlicedMusic, APieceWaitsForTheDeviceToOpen) {
    device->waiting = true;
    AudioSource& music = source("menuMusic", "first");
    music.play();
    for (int frame = 0; frame < 200; ++frame)
        scene.step(1.0 / 60.0);
    EXPECT_TRUE(device->clips.empty());
    EXPECT_EQ(audio->piecesLeft(), 2u);
    EXPECT_TRUE(music.isPlaying());
    device->allowDevice();
    scene.step(1.0 / 60.0);
    // Made already: its conversion is all that is left, and the device takes a piece whole.
    EXPECT_EQ(device->started, std::vector<std::string>{"menuMusic"});
    EXPECT_EQ(samplesOf(music), renderMusic(tune(1)).samples);
}

// A device that plays at a rate the synth makes gets its pieces made at that rate, so they need
// no resampling; at another rate, they are made as their recipe says.
struct DeviceRateCase {
    int device;
    int made;
};

struct SlicedMusicAtTheDeviceRate : SlicedMusic, ::testing::WithParamInterface<DeviceRateCase> {
    SlicedMusicAtTheDeviceRate() : SlicedMusic(GetParam().device) {}
};

TEST_P(SlicedMusicAtTheDeviceRate, IsMadeAtTheRateTheSynthCanMake) {
    AudioSource& menu = source("menuMusic", "first");
    menu.play();
    framesToFinish();
    MusicRecipe expected = tune(1);
    expected.sampleRate = GetParam().made;
    EXPECT_EQ(samplesOf(menu), renderMusic(expected).samples);
    EXPECT_EQ(device->rates.at(audio->clip("first").value), GetParam().made);
}

INSTANTIATE_TEST_SUITE_P(Rates, SlicedMusicAtTheDeviceRate,
                         ::testing::Values(DeviceRateCase{48000, 48000},
                                           DeviceRateCase{22050, 22050},
                                           DeviceRateCase{96000, 44100}));

TEST(SlicedMusicSilent, ADeviceThatPlaysNothingGetsLengthsAndNoSlices) {
    registerAudioComponents();
    Scene scene;
    auto& audio = scene.addSystem(std::make_unique<AudioSystem>(
        std::make_unique<NullAudio>(), [](std::string_view) { return nullptr; },
        [](std::string_view) {
            return std::make_shared<SoundLength>(SoundLength{44100, 441, true});
        }));
    int rendered = 0;
    audio.renderInSlices({{"first",
                           [&rendered] {
                               ++rendered;
                               return tune(1);
                           }}},
                         0.0);
    EXPECT_EQ(audio.piecesLeft(), 0u);
    auto& music = scene.createObject("music").addComponent<AudioSource>();
    music.clip = "first";
    music.play();
    EXPECT_TRUE(music.isPlaying());
    scene.step(1.0 / 60.0);
    EXPECT_EQ(rendered, 0);
}

}  // namespace
}  // namespace tb
