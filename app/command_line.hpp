#pragma once
// The towerbreaker command line: what a run is asked to do, and the usage text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/graphics_quality.hpp"

namespace tb {

// Steps at which the local test-ad service is told to fail, to try the game's failure paths.
struct AdFailures {
    bool init = false;
    bool load = false;
    bool show = false;
    bool operator==(const AdFailures&) const = default;
};

// Seeds first..last, both played.
struct SeedRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    bool operator==(const SeedRange&) const = default;
};

struct Options {
    bool help = false;
    bool headless = false;
    bool autopilot = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> screenshotDir;
    int screenshotEvery = 1;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> input;
    bool checkAssets = false;
    bool fixedStep = false;
    bool verbose = false;
    std::optional<std::string> adsGameId;
    std::optional<bool> adsTestMode;
    AdFailures adsFail;
    std::optional<GraphicsQuality> graphics;  // unset: the device's default
    // A batch of headless autopilot games, each in its own process (native builds only).
    std::optional<SeedRange> seeds;
    std::optional<int> jobs;
    std::optional<std::pair<int, int>> window;  // width, height of the window in pixels
    bool fullscreen = false;
    bool operator==(const Options&) const = default;
};

struct CommandLine {
    Options options;
    std::string error;  // one line for standard error; the run then ends with exit code 2
    bool ok() const { return error.empty(); }
};

// args are the words after the program name. Flags take "--flag value" or "--flag=value".
CommandLine parseCommandLine(std::span<const std::string_view> args);

// Usage text: one line per flag.
std::string helpText();

}  // namespace tb
