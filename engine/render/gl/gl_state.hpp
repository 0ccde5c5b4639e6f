#pragma once
// The GL state a frame's passes set, remembered so that a change to what is already set is not
// issued again. In the browser every GL call crosses from WebAssembly into JavaScript and is
// checked again there, so the calls skipped are most of a frame's submission time.
//
// Only changes made through this cache are known to it: anything else that touches the same
// state (uploads and resizes between frames) is covered by forget(), which the renderer calls at
// the start of each frame, so a frame's first request of each state always reaches GL.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/gl/gl_api.hpp"
#include "engine/render/gl/gl_program.hpp"

namespace tb::gl {

class StateCache {
public:
    // Nothing is known any more: every next request is issued.
    void forget();

    void use(const Program& program);
    // Sets a uniform of `program` (used or not): issued when its value differs from the last
    // one set this frame. An unknown uniform (optimised away) issues nothing.
    void set(const Program& program, const char* name, int value);
    void set(const Program& program, const char* name, float value);
    void set(const Program& program, const char* name, const Vec2& value);
    void set(const Program& program, const char* name, const Vec3& value);
    void set(const Program& program, const char* name, const Vec4& value);
    void set(const Program& program, const char* name, const Mat4& value);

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
        std::vector<Uniform> byLocation;
    };
    // The uniform at `location` of `program` now holds `count` words of `value`: false when it
    // already did.
    bool changeUniform(const Program& program, GLint location, const void* value, int count);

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
