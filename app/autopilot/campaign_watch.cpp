/*
 * Keeps score by comparing each frame's scene with what the last call left behind. observe() finds
 * the profile and flow objects, takes the first profile it sees as the starting point, then
 * refreshes the score, to which countTowers() and countDeaths() add. Both helpers use those refs
 * unchecked, so they may run only once observe() has found the two. Finishes and deaths are
 * counted on a change between calls, so a skipped frame can lose one. formatSummary() keeps no
 * state and just turns a score into text.
 */
#include "app/autopilot/campaign_watch.hpp"

#include <cstdio>

#include "app/autopilot/scene_lookup.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/TankScript.hpp"

namespace tb::autopilot {

void CampaignWatch::observe(const Scene& scene, std::uint64_t frame) {
    if (!profile_) profile_ = Ref<game::userdata>(findAnywhere<game::userdata>(scene));
    if (!flow_)
        flow_ = Ref<game::StartControllerScript>(findAnywhere<game::StartControllerScript>(scene));
    const game::userdata* profile = profile_.get();
    const game::StartControllerScript* flow = flow_.get();
    if (!profile || !flow) return;

    const bool inGarage = shown(flow->SelectPanel.get());
    // The first sighting only sets the baseline: a profile loaded at level 4 is not taken for a
    // finish against the default level of 0.
    if (!score_.profileSeen) {
        score_.profileSeen = true;
        score_.startLevel = profile->level;
        score_.startMoney = profile->money;
        score_.startFreeChoice = profile->lockMaps;
    } else if (profile->level != score_.level && !inGarage) {
        // Only a level finish moves the map level outside the garage (whose map buttons choose).
        ++score_.mapsFinished;
        score_.finishFrames.push_back(frame);
    }
    // Copied after the comparison above, which needs the previous level. A level picked in the
    // garage is taken over here without counting as a finish.
    score_.level = profile->level;
    score_.money = profile->money;
    score_.bombs = profile->bombCount;
    score_.freeChoice = profile->lockMaps;
    if (const SceneObject* tank = profile->activeTank.get())
        score_.tankPosition = tank->transform().position();
    countTowers();
    countDeaths();
    // Worked out afresh each frame, not latched, so it drops back to false when the garage goes or
    // a sequence starts.
    score_.complete = profile->lockMaps && inGarage && !flow->InSequence();
}

// Goes through the map copies of all levels, not just the current one. A dead tower keeps its flag
// from frame to frame, so deadTowers_ remembers the ids already counted: a tower seen dead in 100
// frames adds 1.
void CampaignWatch::countTowers() {
    for (const Ref<game::LevelData>& level : flow_->Levels) {
        const SceneObject* copy = level ? level->CloneMap.get() : nullptr;
        const game::MapScript* map = copy ? copy->getComponent<game::MapScript>() : nullptr;
        const SceneObject* slots = map ? map->TowerParent.get() : nullptr;
        if (!slots) continue;
        for (std::size_t i = 0; i < slots->childCount(); ++i) {
            const SceneObject& slot = slots->child(i);
            if (slot.childCount() == 0) continue;
            const auto* tower = slot.child(0).getComponent<game::TowerScript>();
            if (tower && tower->deathBool && deadTowers_.insert(tower->object().id()).second)
                ++score_.towersDestroyed;
        }
    }
}

// Counts the step from alive to dead: alive, dead, dead, alive, dead gives 2. No active tank, or
// one without the script, reads as not dead.
void CampaignWatch::countDeaths() {
    const SceneObject* tank = profile_->activeTank.get();
    const auto* script = tank ? tank->getComponent<game::TankScript>() : nullptr;
    const bool dead = script && script->dead();
    if (dead && !tankWasDead_) ++score_.deaths;
    tankWasDead_ = dead;
}

std::string formatSummary(const CampaignScore& s, std::uint64_t frames, double gameSeconds,
                          double wallSeconds) {
    // One line at a time is built here; snprintf cuts a line at 159 characters instead of writing
    // past the end.
    char line[160];
    std::string out = "towerbreaker: summary\n";
    const auto add = [&](const char* format, auto... values) {
        std::snprintf(line, sizeof line, format, values...);
        out += line;
    };
    add("  maps finished: %d\n", s.mapsFinished);
    for (std::size_t i = 0; i < s.finishFrames.size(); ++i)
        add("  map finish %zu at frame: %llu\n", i + 1,
            static_cast<unsigned long long>(s.finishFrames[i]));
    add("  free map choice: %s\n", s.freeChoice ? "unlocked" : "locked");
    add("  campaign complete: %s\n", s.complete ? "yes" : "no");
    add("  towers destroyed: %d\n", s.towersDestroyed);
    add("  deaths: %d\n", s.deaths);
    add("  money: %d\n", s.money);
    add("  bombs: %d\n", s.bombs);
    add("  map level: %d\n", s.level);
    add("  started with: map level %d, money %d, free map choice %s\n", s.startLevel, s.startMoney,
        s.startFreeChoice ? "unlocked" : "locked");
    add("  tank position: %.4f %.4f %.4f\n", s.tankPosition.x, s.tankPosition.y, s.tankPosition.z);
    add("  simulated time: %.2f s in %llu frames\n", gameSeconds,
        static_cast<unsigned long long>(frames));
    // Without a measured wall time the speed prints as 0.0x, which avoids a division by zero. 600
    // game seconds in 20 wall seconds print as 30.0x.
    const double speed = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
    add("  wall time: %.2f s (%.1fx real time)\n", wallSeconds, speed);
    return out;
}

}  // namespace tb::autopilot
