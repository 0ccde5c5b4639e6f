// The HUD's per-tower state, kept lined up with the towers in play: each tower keeps its own
// through frames, through another tower's removal and through leaving play and coming back; a
// tower new to play, even one made where a removed tower stood, starts fresh.
#include <gtest/gtest.h>

#include <vector>

#include "game/enemies/TowerScript.hpp"
#include "game/ui/watched_towers.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {
namespace {

struct Frames {
    int seen = 0;  // frames the tower was in play
};

class WatchedTowersTest : public ::testing::Test {
protected:
    TowerScript& tower(const char* name) {
        return world.scene().createObject(name).addComponent<TowerScript>();
    }
    // One frame of a watcher: lines up with `towers`, counts each in play; what left play.
    std::vector<TowerScript*> frame(const std::vector<TowerScript*>& towers, bool keep = true) {
        std::vector<TowerScript*> left;
        watched.follow(towers, [&](const WatchedTowers<Frames>::Entry& e) {
            left.push_back(e.tower);
            return keep;
        });
        for (auto& e : watched.inPlay())
            ++e.state.seen;
        return left;
    }
    int seen(const TowerScript* t) {
        for (const auto& e : watched.all())
            if (e.tower == t) return e.state.seen;
        return -1;
    }
    std::vector<TowerScript*> inPlay() {
        std::vector<TowerScript*> towers;
        for (const auto& e : watched.inPlay())
            towers.push_back(e.tower);
        return towers;
    }

    GameWorld world;
    WatchedTowers<Frames> watched;
};

TEST_F(WatchedTowersTest, EachTowerKeepsItsOwnThroughRemovalsAndReturns) {
    TowerScript& a = tower("A");
    TowerScript& b = tower("B");
    TowerScript& c = tower("C");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(frame({&a, &b, &c}).empty());
    EXPECT_EQ(frame({&a, &c}), std::vector<TowerScript*>{&b}) << "B left play";
    EXPECT_EQ(inPlay(), (std::vector<TowerScript*>{&a, &c}));
    EXPECT_EQ(seen(&a), 4);
    EXPECT_EQ(seen(&c), 4);
    EXPECT_EQ(seen(&b), 3) << "kept while out of play";
    EXPECT_TRUE(frame({&a, &b, &c}).empty());
    EXPECT_EQ(seen(&b), 4) << "back in play with its own";
    EXPECT_EQ(seen(&c), 5);
}

TEST_F(WatchedTowersTest, ATowerNewToPlayStartsFresh) {
    TowerScript& a = tower("A");
    TowerScript& b = tower("B");
    frame({&a, &b});
    frame({&a, &b});
    // As many towers as before, one of them another: it takes nothing of the one it replaced.
    TowerScript& c = tower("C");
    EXPECT_EQ(frame({&a, &c}, false), std::vector<TowerScript*>{&b});
    EXPECT_EQ(seen(&c), 1);
    EXPECT_EQ(seen(&a), 3);
    EXPECT_EQ(seen(&b), -1) << "not kept when the watcher lets it go";
}

TEST_F(WatchedTowersTest, ARemovedTowerIsDroppedAndOneMadeInItsPlaceStartsFresh) {
    TowerScript& a = tower("A");
    TowerScript* b = &tower("B");
    frame({&a, b});
    frame({&a, b});
    world.scene().destroy(b->object());
    world.frames(1);
    // Made at once, it may well be given the removed tower's memory; it is still another tower.
    TowerScript& c = tower("C");
    frame({&a, &c});
    EXPECT_EQ(seen(&c), 1);
    EXPECT_EQ(seen(&a), 3);
    EXPECT_EQ(watched.all().size(), 2u) << "the removed tower is not kept, even when asked to";
}

}  // namespace
}  // namespace game::testing
