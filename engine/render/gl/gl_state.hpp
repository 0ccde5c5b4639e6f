#pragma once
// The GL state a frame's passes set, remembered so that a change to what is already set is not
// issued again. In the browser every GL call crosses from WebAssembly into JavaScript and is
// checked again there and in the GPU process, so each call skipped saves all three.
//
// Only changes made through this cache are known to it: anything else that touches the same
// state (uploads and resizes between frames) is covered by forget(), which the renderer calls at
// the start of each frame, so a frame's first request of each state always reaches GL. Uniform
// values are a program's own and only ever set here, so they are remembered across frames.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/render/gl/gl_program.hpp"

namespace tb::gl {

// A uniform's name as the source spells it: a literal, whose characters last as long as the
// game, so the cache knows the name by their address and looks its location up once.
class UniformName {
public:
    template <std::size_t N>
    consteval UniformName(const char (&name)[N]) : name_(name) {}
    const char* text() const { return name_; }

private:
    const char* name_;
};

class StateCache {
public:
    // No binding or switch is known any more: the next request of each is issued.
    void forget();

    void use(const Program& program);
    // Sets a uniform of `program` (used or not): issued when its value differs from the one it
    // holds. An unknown uniform (optimised away) issues nothing.
    void set(const Program& program, UniformName name, int value);
    void set(const Program& program, UniformName name, float value);
    void set(const Program& program, UniformName name, const Vec2& value);
    void set(const Program& program, UniformName name, const Vec3& value);
    void set(const Program& program, UniformName name, const Vec4& value);
    void set(const Program& program, UniformName name, const Mat4& value);

    void enable(GLenum capability, bool on);
    void depthFunc(GLenum func);
    void depthMask(bool write);
    void cullFace(GLenum face);
    void frontFace(GLenum winding);
    void blendFunc(GLenum sourceColour, GLenum destColour, GLenum sourceAlpha, GLenum destAlpha);
    void colourMask(bool red, bool green, bool blue, bool alpha);
    void scissor(int x, int y, int width, int height);

    void bindVertexArray(GLuint vertexArray);
    void bindTexture(int unit, GLuint texture);

private:
    // A value as its bits, up to a 4x4 matrix.
    using Bits = std::array<std::uint32_t, 16>;
    struct Uniform {
        bool known = false;
        Bits bits{};
    };
    struct ProgramUniforms {
        const Program* program = nullptr;
        std::vector<std::pair<const char*, GLint>> locations;  // by the name's address
        std::vector<Uniform> byLocation;
    };
    // Where `name` is in `program` (-1: not there), and whether it now holds `count` words of
    // `value`, which it did not before.
    struct Change {
        GLint location = -1;
        bool changed = false;
    };
    Change changeUniform(const Program& program, UniformName name, const void* value, int count);
    template <class T>
    void setUniform(const Program& program, UniformName name, const T& value);
    ProgramUniforms& uniformsOf(const Program& program);

    // A remembered value of type T, unknown until first set.
    template <class T>
    struct Known {
        bool known = false;
        T value{};
        // True (and remembered) when `v` differs from what GL has.
        bool change(const T& v) {
            if (known && value == v) return false;
            known = true;
            value = v;
            return true;
        }
    };

    static constexpr int kTextureUnits = 4;
    static constexpr int kCapabilities = 5;

    Known<const Program*> program_;
    std::vector<ProgramUniforms> uniforms_;
    std::array<Known<bool>, kCapabilities> capabilities_{};
    Known<GLenum> depthFunc_;
    Known<bool> depthMask_;
    Known<GLenum> cullFace_;
    Known<GLenum> frontFace_;
    Known<std::array<GLenum, 4>> blendFunc_;
    Known<std::array<bool, 4>> colourMask_;
    Known<std::array<int, 4>> scissor_;
    Known<GLuint> vertexArray_;
    Known<int> activeUnit_;
    std::array<Known<GLuint>, kTextureUnits> textures_{};
};

}  // namespace tb::gl
