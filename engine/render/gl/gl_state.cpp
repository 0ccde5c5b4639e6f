#include "engine/render/gl/gl_state.hpp"

#include <cstring>

namespace tb::gl {
namespace {

// The capabilities the passes switch, as indices into the cache; -1 for any other.
int capabilityIndex(GLenum capability) {
    switch (capability) {
        case GL_DEPTH_TEST:
            return 0;
        case GL_CULL_FACE:
            return 1;
        case GL_BLEND:
            return 2;
        case GL_POLYGON_OFFSET_FILL:
            return 3;
        case GL_SCISSOR_TEST:
            return 4;
        default:
            return -1;
    }
}

// Locations past this are not remembered (GL hands out small ones; a driver that does not is
// simply not helped).
constexpr GLint kMostLocations = 256;

}  // namespace

void StateCache::forget() {
    // The uniforms' slots keep their storage; only what they hold is forgotten.
    for (ProgramUniforms& p : uniforms_)
        for (Uniform& u : p.byLocation)
            u.known = false;
    program_ = {};
    capabilities_ = {};
    depthFunc_ = {};
    depthMask_ = {};
    cullFace_ = {};
    frontFace_ = {};
    blendFunc_ = {};
    colourMask_ = {};
    scissor_ = {};
    vertexArray_ = {};
    activeUnit_ = {};
    textures_ = {};
}

void StateCache::use(const Program& program) {
    if (program_.change(&program)) program.use();
}

bool StateCache::changeUniform(const Program& program, GLint location, const void* value,
                               int count) {
    if (location < 0) return false;
    if (location >= kMostLocations) return true;
    ProgramUniforms* slots = nullptr;
    for (ProgramUniforms& p : uniforms_)
        if (p.program == &program) slots = &p;
    if (!slots) slots = &uniforms_.emplace_back(ProgramUniforms{&program, {}});
    const auto at = static_cast<std::size_t>(location);
    if (slots->byLocation.size() <= at) slots->byLocation.resize(at + 1);
    Uniform& u = slots->byLocation[at];
    Bits bits{};
    std::memcpy(bits.data(), value, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    if (u.known && u.bits == bits) return false;
    u.known = true;
    u.bits = bits;
    return true;
}

// Uniforms are set on the program in use, so one that is not gets used first.
void StateCache::set(const Program& program, const char* name, int value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value, 1)) return;
    use(program);
    glUniform1i(at, value);
}

void StateCache::set(const Program& program, const char* name, float value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value, 1)) return;
    use(program);
    glUniform1f(at, value);
}

void StateCache::set(const Program& program, const char* name, const Vec2& value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value, 2)) return;
    use(program);
    glUniform2f(at, value.x, value.y);
}

void StateCache::set(const Program& program, const char* name, const Vec3& value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value, 3)) return;
    use(program);
    glUniform3f(at, value.x, value.y, value.z);
}

void StateCache::set(const Program& program, const char* name, const Vec4& value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value, 4)) return;
    use(program);
    glUniform4f(at, value.x, value.y, value.z, value.w);
}

void StateCache::set(const Program& program, const char* name, const Mat4& value) {
    const GLint at = program.uniform(name);
    if (!changeUniform(program, at, &value[0][0], 16)) return;
    use(program);
    glUniformMatrix4fv(at, 1, GL_FALSE, &value[0][0]);
}

void StateCache::enable(GLenum capability, bool on) {
    const int i = capabilityIndex(capability);
    if (i >= 0 && !capabilities_[static_cast<std::size_t>(i)].change(on)) return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void StateCache::depthFunc(GLenum func) {
    if (depthFunc_.change(func)) glDepthFunc(func);
}

void StateCache::depthMask(bool write) {
    if (depthMask_.change(write)) glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void StateCache::cullFace(GLenum face) {
    if (cullFace_.change(face)) glCullFace(face);
}

void StateCache::frontFace(GLenum winding) {
    if (frontFace_.change(winding)) glFrontFace(winding);
}

void StateCache::blendFunc(GLenum sourceColour, GLenum destColour, GLenum sourceAlpha,
                           GLenum destAlpha) {
    if (blendFunc_.change({sourceColour, destColour, sourceAlpha, destAlpha}))
        glBlendFuncSeparate(sourceColour, destColour, sourceAlpha, destAlpha);
}

void StateCache::colourMask(bool red, bool green, bool blue, bool alpha) {
    if (colourMask_.change({red, green, blue, alpha})) glColorMask(red, green, blue, alpha);
}

void StateCache::scissor(int x, int y, int width, int height) {
    if (scissor_.change({x, y, width, height})) glScissor(x, y, width, height);
}

void StateCache::bindVertexArray(GLuint vertexArray) {
    if (vertexArray_.change(vertexArray)) glBindVertexArray(vertexArray);
}

void StateCache::bindTexture(int unit, GLuint texture) {
    if (unit < 0 || unit >= kTextureUnits) {
        activeUnit_ = {};
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    if (!textures_[static_cast<std::size_t>(unit)].change(texture)) return;
    if (activeUnit_.change(unit)) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace tb::gl
