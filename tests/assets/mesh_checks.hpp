#pragma once
// Checks every generated mesh must pass, shared by the generator and merge tests.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/assets/generated/mesh_data.hpp"

namespace tb::testing {

inline Vec3 position(const MeshData& m, std::size_t corner) {
    return m.vertices[m.indices[corner]].position;
}

// Indices in range, whole triangles, no zero-area triangle, unit normals, finite values.
inline void expectWellFormed(const MeshData& m) {
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
                    std::isfinite(v.position.z));
        ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = position(m, t), b = position(m, t + 1), c = position(m, t + 2);
        ASSERT_GT(glm::length(glm::cross(b - a, c - a)), 1e-8f)
            << "triangle " << t / 3 << " has no area";
    }
}

// A front face must turn the same way as the normals of its corners.
inline void expectWindingFollowsNormals(const MeshData& m) {
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 face = frontFaceNormal(position(m, t), position(m, t + 1), position(m, t + 2));
        for (std::size_t k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, m.vertices[m.indices[t + k]].normal), 0.0f)
                << "triangle " << t / 3 << " winds against its corner " << k;
    }
}

inline void expectBoundsMatchVertices(const MeshData& m) {
    Vec3 lo = m.vertices.front().position, hi = lo;
    for (const Vertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_FLOAT_EQ(m.bounds.min[axis], lo[axis]) << "axis " << axis;
        EXPECT_FLOAT_EQ(m.bounds.max[axis], hi[axis]) << "axis " << axis;
    }
}

// Textures must read the right way round from outside: u to the viewer's right, v downwards.
inline void expectUvNotMirrored(const MeshData& m) {
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const Vertex& a = m.vertices[m.indices[t]];
        const Vertex& b = m.vertices[m.indices[t + 1]];
        const Vertex& c = m.vertices[m.indices[t + 2]];
        const Vec3 e1 = b.position - a.position, e2 = c.position - a.position;
        const Vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        ASSERT_GT(std::abs(det), 1e-12f) << "triangle " << t / 3 << " has no uv area";
        const Vec3 alongU = (e1 * d2.y - e2 * d1.y) / det;
        const Vec3 alongV = (e2 * d1.x - e1 * d2.x) / det;
        const Vec3 outward = frontFaceNormal(a.position, b.position, c.position);
        // The viewer's right, looking at the face with -v up, is cross(outward, -v).
        ASSERT_GT(glm::dot(alongU, glm::cross(outward, -alongV)), 0.0f)
            << "triangle " << t / 3 << " is mirrored";
    }
}

// Closed surface: every edge, matched by position, is crossed once in each direction.
inline void expectClosedAndConsistent(const MeshData& m) {
    using Key = std::tuple<long, long, long>;
    const auto key = [](const Vec3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k)
            ++directed[{key(position(m, t + k)), key(position(m, t + (k + 1) % 3))}];
    for (const auto& [edge, count] : directed) {
        ASSERT_EQ(count, 1) << "an edge is crossed twice the same way";
        const auto back = directed.find({edge.second, edge.first});
        ASSERT_TRUE(back != directed.end()) << "an edge borders a hole";
    }
}

// For convex solids centred on the bounds: every normal points away from the centre.
inline void expectNormalsOutward(const MeshData& m) {
    const Vec3 centre = m.bounds.centre();
    for (const Vertex& v : m.vertices)
        ASSERT_GT(glm::dot(v.normal, v.position - centre), 0.0f);
}

}  // namespace tb::testing
