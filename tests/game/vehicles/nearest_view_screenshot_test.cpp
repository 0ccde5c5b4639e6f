// Pictures of play zoomed in, drawn by the real OpenGL backend at a wide phone's and a desktop's
// window size, for each shipped tank: the usual view, the first camera point and the nearest
// view (the rig's second child). They are kept (TB_SCREENSHOT_DIR) to be looked at. What must
// hold on screen: the two zoom steps past the nearest view change nothing, the step onto it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/vehicles/CameraScript.hpp"
#include "tests/game/support/ui_screenshots.hpp"

namespace game::testing {
namespace {

constexpr double kLongFrame = 0.2;  // a software rasteriser draws here: few, long frames

// The share of pixels that differ clearly between two pictures of one size.
double changedShare(const tb::Image& a, const tb::Image& b) {
    int changed = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const tb::Rgba8 p = a.at(x, y);
            const tb::Rgba8 q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++changed;
        }
    }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

struct ViewCase {
    tb::PixelSize window;
    int tank;
};

class NearestViewShot : public ::testing::TestWithParam<ViewCase> {};

TEST_P(NearestViewShot, ZoomedIn) {
    const ViewCase c = GetParam();
    std::string error;
    auto shot = MenuShot::open(c.window, error);
    if (!shot) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
    shot->startGame();
    tb::Scene& scene = shot->scene();
    scene.findComponent<userdata>()->tankLevel = c.tank;
    scene.findComponent<StartControllerScript>()->SetupGame();
    shot->frames(25, kLongFrame);
    CameraScript& rig = *scene.findComponent<CameraScript>();
    ASSERT_TRUE(rig.pointCreated);
    const std::string size = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
    std::map<int, tb::Image> pictures;
    for (int zoom : {rig.TotalPoint, 3, 2, 1, 0}) {
        rig.SetLimit = zoom;
        shot->frames(2, kLongFrame);
        pictures[zoom] = shot->pixels();
        if (zoom >= 2) {
            shot->save(pictures[zoom], "zoom-tank" + std::to_string(c.tank) + "-" +
                                           std::to_string(zoom) + "-" + size);
        }
    }
    EXPECT_GT(changedShare(pictures[3], pictures[2]), 0.3) << "onto the nearest view";
    // Only the scenery's own motion (a turning windmill, swaying grass) may differ.
    EXPECT_LT(changedShare(pictures[2], pictures[1]), 0.02) << "zoom 1 keeps the view";
    EXPECT_LT(changedShare(pictures[2], pictures[0]), 0.02) << "zoom 0 keeps the view";
}

INSTANTIATE_TEST_SUITE_P(Windows, NearestViewShot,
                         ::testing::Values(ViewCase{{844, 390}, 0}, ViewCase{{844, 390}, 1},
                                           ViewCase{{844, 390}, 2}, ViewCase{{1280, 720}, 0},
                                           ViewCase{{1280, 720}, 1}, ViewCase{{1280, 720}, 2}),
                         [](const auto& info) {
                             const ViewCase& c = info.param;
                             return "tank" + std::to_string(c.tank) + "_" +
                                    std::to_string(c.window.width) + "x" +
                                    std::to_string(c.window.height);
                         });

}  // namespace
}  // namespace game::testing
