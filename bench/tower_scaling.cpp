// Whether towers cost the same each however many there are: no tower's tick may scan the scene
// (sight rays, target look-ups, the map's tower counting). Four games are set up on map 1 with
// its towers replaced by 0, 10, 100 and 1,000 copies of its first tower slot, spread on a wide
// grid far beyond the parked tank's attack distance, and wired by the map as a level wires
// them. Each tower watches a decoy on the tank's layer a few metres in front of it, so every
// tower casts its sight ray every frame and its ray meets the decoy, while the tank itself stays
// out of every tower's attack distance, held still; the guns keep turning to the tank.
//
// The four games step in turns, a frame each, so the machine's load falls on all alike. Per
// frame with one physics step, a physics tick is the components' physics ticks and the physics
// world's step; a frame tick is the frame ticks with the calls, routines and late ticks after
// them. The cost per tower at N is (median at N - median at 0) / N. Counters: those costs in
// microseconds, the ratios of the cost at 1,000 to that at 100 (goal: 1.25 or less; at 10 the
// cost divides a small difference and is noisy, so it is shown only), and the whole frame with
// 1,000 towers, drawing planned, in CPU time as a share of a 16.7 ms frame (goal: under 25 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/game_driving.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/TowerScript.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/userdata.hpp"

namespace {

using namespace tb::bench;

constexpr int kTowerCounts[] = {0, 10, 100, 1000};
constexpr float kSpacing = 12.0f;         // between neighbouring towers
constexpr float kFieldDistance = 600.0f;  // from the tank to the grid's near edge
constexpr float kDecoyDistance = 6.0f;    // in front of each tower
constexpr int kTankLayer = 6;
constexpr int kRounds = 2000;

struct Field {
    std::unique_ptr<BenchGame> game;
    int towers = 0;
    std::vector<double> physicsTicks, frameTicks, wholeFrames;
};

// Replaces the map's tower slots by `count` copies of its first one on a square grid.
std::string plantTowers(Field& field, int count) {
    BenchGame& g = *field.game;
    tb::Scene& scene = g.scene();
    tb::autopilot::GameView view;
    view.refresh(scene);
    game::MapScript* map = view.map();
    if (!map || !map->TowerParent || map->TowerParent->childCount() == 0)
        return "map 1 has no tower slots in play";
    tb::SceneObject& parent = *map->TowerParent;
    std::vector<tb::SceneObject*> originals;
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        originals.push_back(&parent.child(i));
    const tb::SceneObject& slot = *originals.front();
    tb::SceneObject& vehicle = *map->data->activeTank;
    const tb::Vec3 tank = vehicle.transform().position();
    // The tank's contact with the ground is the costliest part of a physics step, the same at
    // every size; held still, it leaves the towers' share clear of its noise.
    if (auto* body = vehicle.getComponent<tb::RigidBody>()) body->setKinematic(true);
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
    for (int i = 0; i < count; ++i) {
        const tb::Vec3 at =
            tank + tb::Vec3(kFieldDistance + kSpacing * static_cast<float>(i % side), 0.0f,
                            kSpacing * static_cast<float>(i / side));
        scene.instantiate(slot, at, &parent);
    }
    for (tb::SceneObject* o : originals) {
        o->setActive(false);
        scene.destroy(*o);
    }
    map->TankSet();
    // Start hands each tower the vehicle as its sight target; the decoys take its place after.
    g.frame();
    for (std::size_t i = 0; i < parent.childCount(); ++i) {
        tb::SceneObject& s = parent.child(i);
        if (!s.activeSelf() || s.childCount() == 0) continue;
        auto* tower = s.child(0).getComponent<game::TowerScript>();
        if (!tower) continue;
        tb::SceneObject& decoy = scene.createObject("Decoy", &s);
        decoy.setLayer(kTankLayer);
        decoy.transform().setPosition(tower->transform().position() +
                                      tb::Vec3(0, 0, kDecoyDistance));
        decoy.addComponent<tb::BoxCollider>().setSize(tb::Vec3(2.0f));
        tower->tankTarget = tb::Ref<tb::SceneObject>(decoy);
        tower->fireRange = 2 * kDecoyDistance;
    }
    return {};
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_TowerScaling(benchmark::State& state) {
    std::vector<Field> fields;
    for (int count : kTowerCounts) {
        Field f;
        f.towers = count;
        f.game = std::make_unique<BenchGame>(BenchGame::shippedGame());
        if (!f.game->error().empty()) return state.SkipWithError(f.game->error().c_str());
        if (!pressPlay(*f.game)) return state.SkipWithError("the game never got into play");
        if (std::string e = plantTowers(f, count); !e.empty())
            return state.SkipWithError(e.c_str());
        for (int i = 0; i < 60; ++i)
            f.game->frame();
        fields.push_back(std::move(f));
    }
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            for (Field& f : fields) {
                f.game->frame();
                const FrameShares& last = f.game->lastFrame();
                if (last.physicsSteps != 1) continue;
                f.physicsTicks.push_back(last.physicsTicks + last.stepping);
                f.frameTicks.push_back(last.frameTicks);
                f.wholeFrames.push_back(last.cpu);
            }
        }
    }
    const double physicsBase = median(fields.front().physicsTicks);
    const double frameBase = median(fields.front().frameTicks);
    double physics100 = 0, frame100 = 0, physics1000 = 0, frame1000 = 0;
    for (const Field& f : fields) {
        if (f.towers == 0) continue;
        const double physics = (median(f.physicsTicks) - physicsBase) / f.towers * 1e6;
        const double frame = (median(f.frameTicks) - frameBase) / f.towers * 1e6;
        state.counters["physics_us_" + std::to_string(f.towers)] = physics;
        state.counters["frame_us_" + std::to_string(f.towers)] = frame;
        if (f.towers == 100) physics100 = physics, frame100 = frame;
        if (f.towers == 1000) physics1000 = physics, frame1000 = frame;
    }
    state.counters["physics_ratio"] = physics100 > 0 ? physics1000 / physics100 : 0;
    state.counters["frame_ratio"] = frame100 > 0 ? frame1000 / frame100 : 0;
    const double whole = median(fields.back().wholeFrames);
    state.counters["frame_ms_1000"] = whole * 1e3;
    state.counters["frame_pct_1000"] = 100.0 * whole / (1.0 / 60.0);
    state.counters["objects_1000"] = static_cast<double>(fields.back().game->scene().objectCount());
}
BENCHMARK(BM_TowerScaling)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
