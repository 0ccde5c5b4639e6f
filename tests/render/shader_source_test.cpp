/*
 * Checks that sourceForContext swaps the GLES version line for the desktop one and otherwise
 * leaves a shader's text as it was.
 */
#include <gtest/gtest.h>

#include "engine/render/gl/gl_program.hpp"

namespace tb::gl {
namespace {

TEST(ShaderSource, DesktopGetsItsVersionLineAndGlesKeepsTheSource) {
    const std::string es = "#version 300 es\nprecision highp float;\nvoid main() {}\n";
    EXPECT_EQ(sourceForContext(es, true), es);
    EXPECT_EQ(sourceForContext(es, false),
              "#version 330 core\nprecision highp float;\nvoid main() {}\n");
}

}  // namespace
}  // namespace tb::gl
