#pragma once
// The menu scene, or the game's own scene, drawn by the real OpenGL backend offscreen, at a
// chosen window size, so tests can look at the garage or at play as a player would and keep the
// pictures. Null when this machine has no offscreen GL context (the test then skips).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_cache.hpp"
#include "engine/assets/generated/image.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input_log.hpp"
#include "engine/input/key.hpp"
#include "engine/render/renderer.hpp"

namespace game::testing {

// A software rasteriser draws the pictures: few, long frames.
inline constexpr double kLongFrame = 0.2;

// The first object named `root` in scene order, or the object at `path` below it (the root
// itself for an empty path); null when there is none.
tb::SceneObject* findUnder(tb::Scene& scene, std::string_view root, std::string_view path);

// Names the cases of a test over window sizes by their size: ".../844x390".
std::string windowName(const ::testing::TestParamInfo<tb::PixelSize>& info);

class MenuShot {
public:
    static std::unique_ptr<MenuShot> open(tb::PixelSize window, std::string& error);
    ~MenuShot();

    tb::Scene& scene() { return *scene_; }
    // Loads the menu scene and shows the garage.
    void showGarage();
    // Loads the game's own scene and runs its first frame: the start menu.
    void startGame();
    void frames(int n, double dt = 1.0 / 60.0);
    // Presses `key` for a long frame and lets it go the next, as a keyboard player does: the
    // first key brings up the focus ring and the key hints.
    void pressKey(tb::Key key);
    tb::Image pixels();
    // Writes the picture under $TB_SCREENSHOT_DIR (or the temporary folder); the path written.
    std::filesystem::path save(const tb::Image& image, const std::string& name) const;

private:
    MenuShot() = default;
    std::filesystem::path dataDir_;
    tb::AssetCache assets_;
    std::unique_ptr<tb::Scene> scene_;
    tb::Renderer* renderer_ = nullptr;
    tb::FrameNumber inputFrame_ = 0;
};

}  // namespace game::testing
