#pragma once
// The deployment settings of the advertising service: the game's identifier at the service and
// whether it serves test ads, plus the placements the local service knows and the failures it is
// told to make. They come from a settings file (assets/ads.jsonc) and the command line, never from
// code; with nothing set, test mode is on.
//
// The file, JSON with // comments allowed, every key optional:
//   { "gameId": "tb-local-0001", "testMode": true,
//     "placements": [ { "id": "Rewarded_Android", "rewarded": true, "seconds": 15 },
//                     { "id": "Interstitial_Android", "rewarded": false, "seconds": 6,
//                       "skipAfter": 2 } ],
//     "fail": ["init", "load", "show"] }
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace tb {

// Steps at which the local service fails on purpose, to try the game's failure paths.
struct AdsFailures {
    bool init = false;
    bool load = false;
    bool show = false;
    bool operator==(const AdsFailures&) const = default;
};

struct AdsPlacement {
    std::string id;
    bool rewarded = false;   // rewarded: watched to the end or not; otherwise skippable
    float seconds = 10.0f;   // length of the test video
    float skipAfter = 0.0f;  // a skippable ad offers its skip control after this long
};

struct AdsSettings {
    std::optional<std::string> gameId;
    std::optional<bool> testMode;
    std::vector<AdsPlacement> placements;
    AdsFailures fail;

    bool testModeOrDefault() const { return testMode.value_or(true); }
    const AdsPlacement* placement(std::string_view id) const;
};

// Where the game keeps the file, in its assets folder.
inline constexpr const char* kAdsSettingsFile = "ads.jsonc";

// A missing file gives the defaults without an error: the settings are optional. A failure names
// the file and what is wrong; the game then runs on the defaults.
Result<AdsSettings> readAdsSettings(const std::filesystem::path& file);
// The same from text; `label` names it in messages.
Result<AdsSettings> parseAdsSettings(std::string_view text, const std::string& label);

// Command-line values win over the file's.
void applyAdsOverrides(AdsSettings& settings, const std::optional<std::string>& gameId,
                       const std::optional<bool>& testMode, const AdsFailures& fail);

}  // namespace tb
