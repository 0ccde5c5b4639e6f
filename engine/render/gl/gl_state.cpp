/*
 * Stands between a frame's passes and GL and drops the calls that would change nothing. Bindings
 * and switches go through a remembered slot whose change() compares and records in one step, and
 * the GL call follows when it returns true. Uniforms take a longer path: set() passes to
 * setUniform(), changeUniform() finds the location and compares the value's bits, and a new value
 * puts the program in use before it is issued. forget() clears the slots but keeps the uniform
 * values.
 */
#include "engine/render/gl/gl_state.hpp"

#include <algorithm>
#include <cstring>

namespace tb::gl {
namespace {

// The capabilities the passes switch, as indices into the cache; -1 for any other.
int capabilityIndex(GLenum capability) {
    // The indices run from 0 to 4 and address capabilities_, so a new case also needs
    // kCapabilities raised.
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

// setUniform() picks among these overloads by the value's type; each writes to the program in use,
// so use() must come first.
void issueUniform(GLint at, int v) {
    glUniform1i(at, v);
}
void issueUniform(GLint at, float v) {
    glUniform1f(at, v);
}
void issueUniform(GLint at, const Vec2& v) {
    glUniform2f(at, v.x, v.y);
}
void issueUniform(GLint at, const Vec3& v) {
    glUniform3f(at, v.x, v.y, v.z);
}
void issueUniform(GLint at, const Vec4& v) {
    glUniform4f(at, v.x, v.y, v.z, v.w);
}
void issueUniform(GLint at, const Mat4& m) {
    // GL_FALSE hands the matrix over untransposed, and GL reads 16 floats in a row from its first
    // element.
    glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]);
}

// Locations past this are not remembered (GL hands out small ones; a driver that does not is
// simply not helped).
constexpr GLint kMostLocations = 256;

}  // namespace

// An empty slot has known = false, so the next request goes out even when it equals the slot's
// default: enable(GL_SCISSOR_TEST, false) right after this still calls glDisable.
void StateCache::forget() {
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

// Programs are told apart by address, so a Program must stay where it is while its values are
// remembered here. The reference returned holds until another program is added, which may move the
// vector's elements.
StateCache::ProgramUniforms& StateCache::uniformsOf(const Program& program) {
    for (ProgramUniforms& p : uniforms_)
        if (p.program == &program) return p;
    return uniforms_.emplace_back(ProgramUniforms{&program, {}, {}});
}

// Records the value as already set, so a caller that gets changed = true must issue it, or the
// cache and GL disagree.
StateCache::Change StateCache::changeUniform(const Program& program, UniformName name,
                                             const void* value, int count) {
    ProgramUniforms& slots = uniformsOf(program);
    // Compares addresses, not spelling. The same name at a second address gets its own entry but
    // the same location, so both still share one remembered value.
    auto known = std::find_if(slots.locations.begin(), slots.locations.end(),
                              [&](const auto& entry) { return entry.first == name.text(); });
    // A location of -1 is stored too, so a uniform that is not there is looked up once per name
    // address.
    if (known == slots.locations.end())
        known = slots.locations.insert(slots.locations.end(),
                                       {name.text(), program.uniform(name.text())});
    const GLint location = known->second;
    if (location < 0) return {location, false};
    // Too high to remember, so it is reported as changed and issued on each call.
    if (location >= kMostLocations) return {location, true};
    const auto at = static_cast<std::size_t>(location);
    // Location 5 in an empty list grows it to 6 slots; the new ones start unknown.
    if (slots.byLocation.size() <= at) slots.byLocation.resize(at + 1);
    Uniform& u = slots.byLocation[at];
    // Zeroed first because all 16 words are compared: a Vec2 fills two, and the other 14 must
    // match from call to call.
    Bits bits{};
    std::memcpy(bits.data(), value, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    const bool changed = !u.known || u.bits != bits;
    u.known = true;
    u.bits = bits;
    return {location, changed};
}

// Uniforms are set on the program in use, so one that is not gets used first.
template <class T>
void StateCache::setUniform(const Program& program, UniformName name, const T& value) {
    // The value must be whole 32-bit words and fit Bits, or the copy in changeUniform() would
    // overrun it.
    static_assert(sizeof(T) % sizeof(std::uint32_t) == 0 && sizeof(T) <= sizeof(Bits));
    const Change c =
        changeUniform(program, name, &value, static_cast<int>(sizeof(T) / sizeof(std::uint32_t)));
    if (!c.changed) return;
    use(program);
    issueUniform(c.location, value);
}

void StateCache::set(const Program& program, UniformName name, int value) {
    setUniform(program, name, value);
}
void StateCache::set(const Program& program, UniformName name, float value) {
    setUniform(program, name, value);
}
void StateCache::set(const Program& program, UniformName name, const Vec2& value) {
    setUniform(program, name, value);
}
void StateCache::set(const Program& program, UniformName name, const Vec3& value) {
    setUniform(program, name, value);
}
void StateCache::set(const Program& program, UniformName name, const Vec4& value) {
    setUniform(program, name, value);
}
void StateCache::set(const Program& program, UniformName name, const Mat4& value) {
    setUniform(program, name, value);
}

void StateCache::enable(GLenum capability, bool on) {
    const int i = capabilityIndex(capability);
    // An index of -1 skips the comparison, so a capability without a slot is issued each time.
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
    // The four factors are one remembered value, so a change to one of them sends all four.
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
    // A unit without a slot is bound directly. That moves GL's active unit, so the remembered one
    // is dropped and the next tracked bind selects its unit again.
    if (unit < 0 || unit >= kTextureUnits) {
        activeUnit_ = {};
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    // Returns before selecting the unit, so after this call `unit` is not necessarily the active
    // one.
    if (!textures_[static_cast<std::size_t>(unit)].change(texture)) return;
    if (activeUnit_.change(unit)) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace tb::gl
