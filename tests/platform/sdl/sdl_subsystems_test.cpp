// Every owner of an SDL subsystem quits what it started, so nothing is left running once the
// window, the GL contexts and the owners themselves are gone, in whatever order they go.
#include "engine/platform/sdl_subsystems.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl_gl_context.hpp"
#include "engine/platform/sdl_window.hpp"

namespace tb {
namespace {

// The subsystems the platform layer starts, with those SDL starts along with them.
constexpr std::uint32_t kStarted =
    SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS;

class SdlSubsystemsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SdlSubsystems::running() & kStarted, 0u); }
    void TearDown() override { EXPECT_EQ(SdlSubsystems::running() & kStarted, 0u); }
};

TEST_F(SdlSubsystemsTest, AnOwnerQuitsWhatItStartedAndAMoveHandsItOn) {
    Result<SdlSubsystems> first = SdlSubsystems::start(SDL_INIT_EVENTS);
    ASSERT_TRUE(first) << first.error();
    std::optional<SdlSubsystems> second = std::move(*first);
    EXPECT_EQ(first->flags(), 0u);
    EXPECT_NE(SdlSubsystems::running() & SDL_INIT_EVENTS, 0u);
    second.reset();
    EXPECT_EQ(SdlSubsystems::running() & SDL_INIT_EVENTS, 0u);
}

TEST_F(SdlSubsystemsTest, TheWindowAndItsContextEachHoldVideoUntilTheyGo) {
    Result<std::unique_ptr<SdlWindow>> window = SdlWindow::open({64, 48}, false);
    ASSERT_TRUE(window) << window.error();
    EXPECT_NE(SdlSubsystems::running() & SDL_INIT_GAMECONTROLLER, 0u);
    Result<std::unique_ptr<SdlGlContext>> context = SdlGlContext::forWindow(**window);
    if (!context) GTEST_SKIP() << "no GL context on this machine's window: " << context.error();
    EXPECT_TRUE((*context)->hasWindow());
    window->reset();
    // The context's own start keeps video up; the window's controllers went with it.
    EXPECT_NE(SdlSubsystems::running() & SDL_INIT_VIDEO, 0u);
    EXPECT_EQ(SdlSubsystems::running() & SDL_INIT_GAMECONTROLLER, 0u);
    context->reset();
}

TEST_F(SdlSubsystemsTest, AnOffscreenContextQuitsVideoWithItsHiddenWindow) {
    Result<std::unique_ptr<SdlGlContext>> context = SdlGlContext::offscreen();
    if (!context) GTEST_SKIP() << "no offscreen GL context here: " << context.error();
    EXPECT_FALSE((*context)->hasWindow());
    EXPECT_NE(SdlSubsystems::running() & SDL_INIT_VIDEO, 0u);
}

}  // namespace
}  // namespace tb
