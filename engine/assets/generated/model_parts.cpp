#include "engine/assets/generated/model_parts.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/capsule_mesh.hpp"
#include "engine/assets/generated/cone_mesh.hpp"
#include "engine/assets/generated/cylinder_mesh.hpp"
#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/mesh_merge.hpp"
#include "engine/assets/generated/sphere_mesh.hpp"

namespace tb::parts {
namespace {

// A unit box whose top face spans [topMin, topMax] in (x, z), faces flat-shaded.
MeshData taperedBox(Vec2 topMin, Vec2 topMax) {
    const std::array<Vec3, 8> c = {
        Vec3{-0.5f, -0.5f, -0.5f},      Vec3{0.5f, -0.5f, -0.5f},
        Vec3{0.5f, -0.5f, 0.5f},        Vec3{-0.5f, -0.5f, 0.5f},
        Vec3{topMin.x, 0.5f, topMin.y}, Vec3{topMax.x, 0.5f, topMin.y},
        Vec3{topMax.x, 0.5f, topMax.y}, Vec3{topMin.x, 0.5f, topMax.y},
    };
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    MeshData mesh;
    for (const auto& f : faces) {
        std::array<Vec3, 4> q = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
        const Vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        // Corners go counter-clockwise as seen from outside: flip the ring if it runs the
        // other way round the face's outward side (from the solid's centre through the face).
        Vec3 normal = frontFaceNormal(q[0], q[1], q[2]);
        if (glm::dot(normal, centre) < 0.0f) {
            std::swap(q[1], q[3]);
            normal = -normal;
        }
        std::array<std::uint32_t, 4> at{};
        for (int i = 0; i < 4; ++i) {
            Vertex v;
            v.position = q[static_cast<std::size_t>(i)];
            v.normal = normal;
            v.uv = Vec2{i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f};
            at[static_cast<std::size_t>(i)] = meshbuild::addVertex(mesh, v);
        }
        meshbuild::addTriangle(mesh, at[0], at[1], at[2]);
        meshbuild::addTriangle(mesh, at[0], at[2], at[3]);
    }
    mesh.recomputeBounds();
    return mesh;
}

const MeshData& primitive(Shape shape) {
    // Few segments: the parts are small on screen and a model is made of many of them.
    static const MeshData box = makeBox();
    static const MeshData cylinder = makeCylinder(0.5f, 1.0f, 16);
    static const MeshData cone = makeCone(0.5f, 1.0f, 16);
    static const MeshData sphere = makeSphere(0.5f, 16, 10);
    static const MeshData capsule = makeCapsule(0.5f, 2.0f, 16, 4);
    static const MeshData bevel = taperedBox({-0.4f, -0.42f}, {0.4f, 0.42f});
    static const MeshData wedge = taperedBox({-0.5f, -0.5f}, {0.5f, 0.0f});
    switch (shape) {
        case Shape::Box:
            return box;
        case Shape::Cylinder:
            return cylinder;
        case Shape::Cone:
            return cone;
        case Shape::Sphere:
            return sphere;
        case Shape::Capsule:
            return capsule;
        case Shape::Bevel:
            return bevel;
        case Shape::Wedge:
            return wedge;
    }
    return box;
}

}  // namespace

Mat4 placement(Vec3 at, Vec3 size, Vec3 eulerDegrees) {
    Mat4 m = glm::translate(Mat4{1.0f}, at);
    m = glm::rotate(m, eulerDegrees.y * kDegToRad, Vec3{0, 1, 0});
    m = glm::rotate(m, eulerDegrees.x * kDegToRad, Vec3{1, 0, 0});
    m = glm::rotate(m, eulerDegrees.z * kDegToRad, Vec3{0, 0, 1});
    return glm::scale(m, size);
}

Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

ModelBuilder& ModelBuilder::add(Shape shape, Vec3 at, Vec3 size, Color colour, Vec3 eulerDegrees) {
    appendMesh(mesh_, primitive(shape), placement(at, size, eulerDegrees), colour);
    return *this;
}

ModelBuilder& ModelBuilder::addPair(Shape shape, Vec3 at, Vec3 size, Color colour,
                                    Vec3 eulerDegrees) {
    add(shape, at, size, colour, eulerDegrees);
    // Mirrored across x = 0: turns about Y and Z change sign, turns about X stay.
    return add(shape, {-at.x, at.y, at.z}, size, colour,
               {eulerDegrees.x, -eulerDegrees.y, -eulerDegrees.z});
}

MeshData ModelBuilder::build() {
    mesh_.recomputeBounds();
    const float bottom = mesh_.bounds.min.y;
    const float height = std::max(mesh_.bounds.size().y, 1e-4f);
    for (Vertex& v : mesh_.vertices) {
        const float up = std::clamp((v.position.y - bottom) / height, 0.0f, 1.0f);
        // Undersides lose more than the lower walls; the top half keeps its full light.
        const float facingDown = std::max(-v.normal.y, 0.0f);
        const float occlusion =
            (0.62f + 0.38f * std::min(up * 2.0f, 1.0f)) * (1.0f - 0.25f * facingDown);
        v.colour.r *= occlusion;
        v.colour.g *= occlusion;
        v.colour.b *= occlusion;
    }
    return std::move(mesh_);
}

}  // namespace tb::parts
