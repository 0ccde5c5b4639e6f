// Past the edge of the map's ground the jet is told to turn back; over the map, or out of the
// jet, the notice is gone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/terrain_collider.hpp"
#include "game/vehicles/JetEdgeNotice.hpp"
#include "tests/game/support/game_world.hpp"

namespace game::testing {
namespace {

class JetEdge : public ::testing::Test {
protected:
    JetEdge() {
        // Ground of 3 x 3 samples 10 apart, from -10 to 10 on both sides of its object, which
        // stands at x 100.
        tb::SceneObject& map = world.scene().createObject("Terrain");
        map.transform().setPosition({100.0f, 0.0f, 0.0f});
        terrain = &map.addComponent<tb::TerrainCollider>();
        const std::vector<float> heights(9, 0.0f);
        terrain->setHeights(heights, 3, 3, 10.0f, {-10.0f, -10.0f});
        jet = &world.scene().createObject("Jet");
        notice = &world.scene().createObject("TurnBack", nullptr, false);
        JetEdgeNotice& watch = world.scene().createObject("Hud").addComponent<JetEdgeNotice>();
        watch.jet = jet;
        watch.notice = notice;
        watch.margin = 5.0f;
    }
    GameWorld world;
    tb::TerrainCollider* terrain = nullptr;
    tb::SceneObject* jet = nullptr;
    tb::SceneObject* notice = nullptr;
};

TEST_F(JetEdge, TheEdgeIsTheGroundOfTheMapWhereverItStands) {
    struct Case {
        tb::Vec3 at;
        float margin;
        bool past;
    };
    const Case cases[] = {
        {{100, 50, 0}, 0, false},   // over the middle, high up
        {{110, 0, 10}, 0, false},   // on the far corner
        {{115, 0, 0}, 0, true},     // 5 past the right side
        {{115, 0, 0}, 10, false},   // within the margin
        {{100, 0, -25}, 10, true},  // past the near side and the margin
        {{0, 0, 0}, 0, true},       // where the map would stand if it had not been moved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << " " << c.at.z << " margin " << c.margin);
        EXPECT_EQ(JetEdgeNotice::pastTheEdge(*terrain, c.at, c.margin), c.past);
    }
}

TEST_F(JetEdge, TheNoticeFollowsTheJetOutAndBack) {
    jet->transform().setPosition({100.0f, 40.0f, 0.0f});
    world.frames(1);
    EXPECT_FALSE(notice->activeSelf()) << "over the map";
    jet->transform().setPosition({100.0f, 40.0f, 30.0f});
    world.frames(1);
    EXPECT_TRUE(notice->activeSelf()) << "past the far side";
    jet->setActive(false);
    world.frames(1);
    EXPECT_FALSE(notice->activeSelf()) << "the jet is put away";
    jet->setActive(true);
    world.frames(1);
    EXPECT_TRUE(notice->activeSelf());
    jet->transform().setPosition({100.0f, 40.0f, 0.0f});
    world.frames(1);
    EXPECT_FALSE(notice->activeSelf()) << "back over the map";
}

}  // namespace
}  // namespace game::testing
