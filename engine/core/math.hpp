#pragma once
// Vector types of the engine. Y is up, Z is forward, X is right; angles in degrees unless a
// name says otherwise. Single precision throughout, as the game's rules are written for it.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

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
