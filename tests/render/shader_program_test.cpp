// Shader programs on a real offscreen context: a batch compiles them all before it is asked
// how any went, and a broken one still says which program, which stage and why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/sdl_gl_context.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl_renderer.hpp"

namespace tb::gl {
namespace {

constexpr const char* kPlainVertex = R"(#version 300 es
uniform vec2 uShift;
out vec2 vUv;
void main() {
    vUv = uShift;
    gl_Position = vec4(uShift, 0.0, 1.0);
}
)";
constexpr const char* kPlainFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(vUv, 0.0, 1.0); }
)";
constexpr const char* kVertexTypo = R"(#version 300 es
void main() { gl_Position = vec4(notDeclared, 1.0); }
)";
constexpr const char* kFragmentTypo = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0) * notDeclared; }
)";
// Compiles alone, but takes as a vec3 what the vertex stage hands on as a vec2: only the link
// fails.
constexpr const char* kFragmentUnmatched = R"(#version 300 es
precision mediump float;
in vec3 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(vUv, 1.0); }
)";

class ShaderProgram : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = SdlGlContext::offscreen();
        if (!made) GTEST_SKIP() << "no offscreen OpenGL context here: " << made.error();
        context_ = std::move(*made);
        gles_ = !contextIsDesktop();
    }
    std::unique_ptr<SdlGlContext> context_;
    bool gles_ = false;
};

TEST_F(ShaderProgram, ABrokenProgramNamesItselfItsStageAndTheCompilersMessage) {
    struct Case {
        const char* what;
        const char* vertex;
        const char* fragment;
        std::string expectedStart;
    };
    const Case cases[] = {
        {"vertex typo", kVertexTypo, kPlainFragment, "shader 'broken' vertex stage: "},
        {"fragment typo", kPlainVertex, kFragmentTypo, "shader 'broken' fragment stage: "},
        {"unmatched input", kPlainVertex, kFragmentUnmatched, "shader 'broken' link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramBatch batch(gles_);
        const Program good = batch.start("good", kPlainVertex, kPlainFragment);
        const Program broken = batch.start("broken", c.vertex, c.fragment);
        const Result<void> done = batch.finish();
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().rfind(c.expectedStart, 0), 0u) << done.error();
        // The driver's own words follow, not an empty log.
        EXPECT_GT(done.error().size(), c.expectedStart.size() + 3) << done.error();
    }
}

TEST_F(ShaderProgram, TheFirstFailureInStartOrderIsReportedAndGoodProgramsWork) {
    ProgramBatch batch(gles_);
    const Program first = batch.start("first", kPlainVertex, kPlainFragment);
    const Program second = batch.start("second", kVertexTypo, kPlainFragment);
    const Program third = batch.start("third", kPlainVertex, kFragmentTypo);
    const Result<void> done = batch.finish();
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().rfind("shader 'second' vertex stage: ", 0), 0u) << done.error();

    ProgramBatch fine(gles_);
    const Program a = fine.start("a", kPlainVertex, kPlainFragment);
    const Program b = fine.start("b", kPlainVertex, kPlainFragment);
    ASSERT_TRUE(fine.finish());
    EXPECT_TRUE(fine.done());
    for (const Program* p : {&a, &b}) {
        p->use();
        EXPECT_GE(p->uniform("uShift"), 0);
    }
    glUseProgram(0);
}

}  // namespace
}  // namespace tb::gl

namespace tb {
namespace {

// A renderer whose set-up is finished later draws, once its programs are compiled, like one
// that waited; a driver that compiles in the background may let a few frames go by undrawn.
TEST(RendererPrograms, FinishedLaterTheFramesDrawOnceCompiled) {
    GlRendererSettings later;
    later.finishSetUpLater = true;
    auto made = GlRenderer::createOffscreen({64, 48}, later);
    if (!made) GTEST_SKIP() << "no offscreen OpenGL context here: " << made.error();
    GlRenderer& renderer = **made;
    RenderFrame frame;
    frame.sky.top = Color{0.0f, 0.0f, 1.0f, 1.0f};
    frame.sky.horizon = Color{0.0f, 0.0f, 1.0f, 1.0f};
    // Bounded, so a driver that never answers fails here instead of hanging the test.
    for (int frames = 0; frames < 100000 && !renderer.setUpAnswered(); ++frames)
        renderer.render(frame);
    ASSERT_TRUE(renderer.setUpAnswered()) << "the driver never finished compiling";
    renderer.render(frame);
    EXPECT_TRUE(renderer.finishSetUp());
    const Image shown = renderer.readPixels();
    EXPECT_GT(shown.at(32, 2).b, 100) << "the sky was not drawn";
}

}  // namespace
}  // namespace tb
