// A run gives SDL back everything it started: once the game is gone, no SDL subsystem is left
// running, whether it drew offscreen or into a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "app/game_app.hpp"
#include "engine/platform/sdl_subsystems.hpp"

namespace tb {
namespace {

class SdlShutdown : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() /
                  ("tb-sdl-shutdown-" + std::to_string(rd()) + std::to_string(rd()));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
};

TEST_P(SdlShutdown, NothingIsLeftRunningAfterARun) {
    ASSERT_EQ(SdlSubsystems::running(), 0u);
    Options options;
    options.headless = !GetParam();  // a windowed run on SDL's offscreen driver
    options.frames = 2;
    options.dataDir = folder_ / "data";
    options.screenshotDir = folder_ / "shots";
    {
        GameApp app(options);
        ASSERT_EQ(app.startError(), "");
        if (!app.services().render) GTEST_SKIP() << "no GL context here";
        if (GetParam() && !app.services().window) GTEST_SKIP() << "no window here";
        EXPECT_NE(SdlSubsystems::running(), 0u);
        while (app.frame()) {
        }
        app.quit();
    }
    EXPECT_EQ(SdlSubsystems::running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Runs, SdlShutdown, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Windowed" : "Offscreen"; });

}  // namespace
}  // namespace tb
