#pragma once
// Watches a run of the game from the outside and keeps its score: maps finished, towers
// destroyed, the tank's deaths, and whether the campaign is complete (free map choice unlocked
// and the garage on screen). It reads the scene after every frame and changes nothing, so it
// scores an autopilot run and the replay of its recorded input alike.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace game {
class userdata;
class StartControllerScript;
}  // namespace game

namespace tb::autopilot {

struct CampaignScore {
    int mapsFinished = 0;
    int towersDestroyed = 0;
    int deaths = 0;
    std::vector<std::uint64_t> finishFrames;  // the frame each map was finished in
    // The profile as it was first seen (loaded from the store) and as it is now.
    bool profileSeen = false;
    int startLevel = 0;
    int startMoney = 0;
    bool startFreeChoice = false;
    int level = 0;
    int money = 0;
    int bombs = 0;
    bool freeChoice = false;
    Vec3 tankPosition{0.0f};
    bool complete = false;
};

class CampaignWatch {
public:
    // After each frame; `frame` is the number of the frame that just ran.
    void observe(const Scene& scene, std::uint64_t frame);
    const CampaignScore& score() const { return score_; }
    bool complete() const { return score_.complete; }

private:
    void countTowers();
    void countDeaths();

    Ref<game::userdata> profile_;
    Ref<game::StartControllerScript> flow_;
    std::set<std::uint64_t> deadTowers_;
    bool tankWasDead_ = false;
    CampaignScore score_;
};

// The summary printed at the end of a run, one "name: value" line each. Everything but the
// wall time is the same for a run and its replay.
std::string formatSummary(const CampaignScore& score, std::uint64_t frames, double gameSeconds,
                          double wallSeconds);

}  // namespace tb::autopilot
