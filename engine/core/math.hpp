#pragma once
// Vector types of the engine. Y is up, Z is forward, X is right; angles in degrees unless a
// name says otherwise. Single precision throughout, as the game's rules are written for it.
//
// Only the parts of glm the engine and the game use everywhere: vectors, matrices, quaternions
// and their arithmetic. A source that converts quaternions to matrices or builds a projection
// includes <glm/gtc/quaternion.hpp> or <glm/gtc/matrix_transform.hpp> itself.
#include <glm/common.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/ext/quaternion_common.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_geometric.hpp>
#include <glm/ext/quaternion_trigonometric.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/vector_relational.hpp>

#include <cstdint>
#include <initializer_list>

namespace tb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A set of the 32 collision layers, one bit each.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int l : layers)
            m.bits |= 1u << l;
        return m;
    }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace tb
