#include "engine/assets/generated/vehicle_models.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/generated/mesh_builder.hpp"
#include "engine/assets/generated/model_parts.hpp"

namespace tb {
namespace {

using parts::ModelBuilder;
using parts::rgb;
using parts::Shape;

struct Paint {
    Color body;
    Color shade;
};

Paint paintOf(TankLook look) {
    switch (look) {
        case TankLook::Scout:
            return {rgb(108, 134, 72), rgb(78, 98, 54)};
        case TankLook::Rhino:
            return {rgb(184, 152, 94), rgb(136, 110, 68)};
        case TankLook::Titan:
            return {rgb(82, 93, 110), rgb(54, 62, 76)};
    }
    return {};
}

const Color kGunMetal = rgb(58, 60, 58);
const Color kRubber = rgb(40, 40, 38);
const Color kLamp = rgb(250, 235, 170);
const Color kHatch = rgb(70, 74, 70);
const Vec3 kAlongX{0, 0, 90};
const Vec3 kAlongZ{90, 0, 0};

// Where a tank's track belts sit on its body, as its scene places the belt objects (their
// sizes and positions are the scene's; the wheels follow them).
struct Running {
    float x;  // centre of the right belt
    float y;
    Vec3 size;
    int wheels;
};

Running runningOf(TankLook look) {
    switch (look) {
        case TankLook::Scout:
            return {1.12f, -0.11f, {0.62f, 0.78f, 3.7f}, 4};
        case TankLook::Rhino:
            return {1.3f, -0.05f, {0.72f, 0.9f, 4.0f}, 5};
        case TankLook::Titan:
            return {1.46f, 0.0f, {0.82f, 1.0f, 4.4f}, 6};
    }
    return {};
}

// Road wheels along the bottom run, a toothed drive sprocket at the front and an idler at the
// back, all on the belts' outer faces.
void addRunningGear(ModelBuilder& m, TankLook look, const Paint& p) {
    const Running r = runningOf(look);
    const float outer = r.x + r.size.x * 0.5f + 0.03f;
    const float bottom = r.y - r.size.y * 0.5f;
    const float wheel = r.size.y * 0.6f;
    const float wheelY = bottom + wheel * 0.5f + 0.05f;
    const float run = r.size.z * 0.5f - wheel * 0.95f;
    for (int i = 0; i < r.wheels; ++i) {
        const float z =
            -run + 2.0f * run * static_cast<float>(i) / static_cast<float>(r.wheels - 1);
        m.addPair(Shape::Cylinder, {outer, wheelY, z}, {wheel, 0.1f, wheel}, kRubber, kAlongX)
            .addPair(Shape::Cylinder, {outer + 0.04f, wheelY, z},
                     {wheel * 0.55f, 0.06f, wheel * 0.55f}, p.shade, kAlongX);
    }
    const float sprocket = r.size.y * 0.62f;
    const float endZ = r.size.z * 0.5f - sprocket * 0.5f;
    const float endY = r.y + r.size.y * 0.08f;
    m.addPair(Shape::Cylinder, {outer, endY, endZ}, {sprocket, 0.1f, sprocket}, kGunMetal, kAlongX)
        .addPair(Shape::Cylinder, {outer, endY, -endZ}, {sprocket * 0.9f, 0.1f, sprocket * 0.9f},
                 kRubber, kAlongX)
        .addPair(Shape::Cylinder, {outer + 0.05f, endY, -endZ},
                 {sprocket * 0.4f, 0.06f, sprocket * 0.4f}, p.shade, kAlongX);
    for (float turn : {0.0f, 45.0f, 90.0f, 135.0f})
        m.addPair(Shape::Box, {outer + 0.01f, endY, endZ}, {0.08f, sprocket * 1.18f, 0.1f},
                  kGunMetal, {turn, 0, 0});
    // Mudguards over the belts, sloping down at both ends.
    const float top = r.y + r.size.y * 0.5f + 0.05f;
    const float flat = r.size.z * 0.78f;
    m.addPair(Shape::Box, {r.x, top, 0}, {r.size.x + 0.12f, 0.06f, flat}, p.shade)
        .addPair(Shape::Box, {r.x, top - 0.12f, flat * 0.5f + 0.22f},
                 {r.size.x + 0.12f, 0.05f, 0.5f}, p.shade, {30, 0, 0})
        .addPair(Shape::Box, {r.x, top - 0.12f, -flat * 0.5f - 0.22f},
                 {r.size.x + 0.12f, 0.05f, 0.5f}, p.shade, {-30, 0, 0});
}

}  // namespace

MeshData makeTrackBelt() {
    // A loop around two half-round ends, in the unit box; the belt objects stretch it to the
    // track's length, so the ends' radius along z is set for a belt about five times as long as
    // high. u runs once round the loop's tread (the scrolled belt texture), v across it.
    constexpr int kEndSegments = 8;
    constexpr float kEndZ = 0.11f;
    const float straight = 0.5f - kEndZ;
    struct Point {
        float y, z, ny, nz;
    };
    std::vector<Point> loop;
    // Top run from back to front, the front end down, the bottom run back, the back end up.
    for (int end = 0; end < 2; ++end) {
        const float centreZ = end == 0 ? straight : -straight;
        for (int i = 0; i <= kEndSegments; ++i) {
            const float a = std::numbers::pi_v<float> * (static_cast<float>(i) / kEndSegments) +
                            (end == 0 ? 0.0f : std::numbers::pi_v<float>);
            const float ny = std::cos(a), nz = std::sin(a);
            loop.push_back({0.5f * ny, centreZ + kEndZ * nz, ny, nz * 0.5f / kEndZ});
        }
    }
    loop.push_back(loop.front());
    MeshData mesh;
    float length = 0.0f;
    std::vector<float> along{0.0f};
    for (std::size_t i = 1; i < loop.size(); ++i) {
        length += std::hypot((loop[i].y - loop[i - 1].y) * 0.8f, loop[i].z - loop[i - 1].z);
        along.push_back(length);
    }
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        std::uint32_t at[4];
        for (int k = 0; k < 4; ++k) {
            const Point& q = loop[i + (k == 1 || k == 2 ? 1 : 0)];
            Vertex v;
            v.position = {k < 2 ? 0.5f : -0.5f, q.y, q.z};
            v.normal = glm::normalize(Vec3{0.0f, q.ny, q.nz});
            v.uv = {along[i + (k == 1 || k == 2 ? 1 : 0)] / length, k < 2 ? 0.0f : 1.0f};
            at[k] = meshbuild::addVertex(mesh, v);
        }
        // Seen from outside the loop, +x on the left of a step along it... pick the winding
        // by the outward normal so the tread faces out.
        const Vec3 n = frontFaceNormal(mesh.vertices[at[0]].position, mesh.vertices[at[1]].position,
                                       mesh.vertices[at[2]].position);
        if (glm::dot(n, mesh.vertices[at[0]].normal) >= 0.0f) {
            meshbuild::addTriangle(mesh, at[0], at[1], at[2]);
            meshbuild::addTriangle(mesh, at[0], at[2], at[3]);
        } else {
            meshbuild::addTriangle(mesh, at[0], at[2], at[1]);
            meshbuild::addTriangle(mesh, at[0], at[3], at[2]);
        }
    }
    // The flat sides, each a fan from its centre, darker than the tread.
    for (float side : {0.5f, -0.5f}) {
        Vertex centre;
        centre.position = {side, 0.0f, 0.0f};
        centre.normal = {side > 0 ? 1.0f : -1.0f, 0.0f, 0.0f};
        centre.uv = {0.5f, 0.5f};
        centre.colour = {0.55f, 0.55f, 0.55f, 1.0f};
        const std::uint32_t hub = meshbuild::addVertex(mesh, centre);
        std::vector<std::uint32_t> rim;
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            Vertex v = centre;
            v.position = {side, loop[i].y, loop[i].z};
            v.uv = {loop[i].z + 0.5f, 0.5f - loop[i].y};
            rim.push_back(meshbuild::addVertex(mesh, v));
        }
        for (std::size_t i = 0; i < rim.size(); ++i) {
            const std::uint32_t a = rim[i], b = rim[(i + 1) % rim.size()];
            const Vec3 n = frontFaceNormal(centre.position, mesh.vertices[a].position,
                                           mesh.vertices[b].position);
            if (glm::dot(n, centre.normal) >= 0.0f)
                meshbuild::addTriangle(mesh, hub, a, b);
            else
                meshbuild::addTriangle(mesh, hub, b, a);
        }
    }
    mesh.recomputeBounds();
    return mesh;
}

MeshData makeTankHull(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    switch (look) {
        case TankLook::Scout:
            // Light and low: a narrow hull with a long sloped nose and a raised engine deck.
            m.add(Shape::Box, {0, 0.2f, -0.1f}, {1.7f, 0.4f, 3.2f}, p.body)
                .add(Shape::Bevel, {0, 0.5f, -0.35f}, {1.9f, 0.26f, 2.6f}, p.body)
                .add(Shape::Wedge, {0, 0.42f, 1.45f}, {1.8f, 0.42f, 0.9f}, p.shade)
                .add(Shape::Box, {0, 0.66f, -1.25f}, {1.2f, 0.08f, 0.7f}, p.shade)
                .addPair(Shape::Cylinder, {0.45f, 0.5f, -1.75f}, {0.16f, 0.3f, 0.16f}, kGunMetal,
                         kAlongZ)
                .addPair(Shape::Sphere, {0.7f, 0.5f, 1.62f}, {0.16f, 0.16f, 0.1f}, kLamp)
                .add(Shape::Cylinder, {-0.5f, 0.62f, 1.0f}, {0.36f, 0.06f, 0.36f}, kHatch);
            break;
        case TankLook::Rhino:
            // Medium and broad, with side skirts hiding the top of its wheels.
            m.add(Shape::Box, {0, 0.28f, -0.05f}, {2.0f, 0.56f, 3.5f}, p.body)
                .add(Shape::Bevel, {0, 0.64f, -0.3f}, {2.3f, 0.3f, 3.0f}, p.body)
                .add(Shape::Wedge, {0, 0.52f, 1.65f}, {2.2f, 0.52f, 0.8f}, p.shade)
                .addPair(Shape::Box, {1.69f, 0.24f, 0}, {0.06f, 0.4f, 3.3f}, p.shade)
                .addPair(Shape::Box, {0.6f, 0.82f, -1.35f}, {0.5f, 0.1f, 0.7f}, kGunMetal)
                .addPair(Shape::Sphere, {0.8f, 0.62f, 1.8f}, {0.18f, 0.18f, 0.1f}, kLamp)
                .add(Shape::Cylinder, {-0.55f, 0.8f, 1.1f}, {0.4f, 0.06f, 0.4f}, kHatch);
            break;
        case TankLook::Titan:
            // Heavy and tall: a high hull, full skirts and a ribbed engine deck.
            m.add(Shape::Box, {0, 0.35f, -0.05f}, {2.3f, 0.7f, 3.9f}, p.body)
                .add(Shape::Bevel, {0, 0.8f, -0.3f}, {2.6f, 0.32f, 3.4f}, p.body)
                .add(Shape::Wedge, {0, 0.6f, 1.9f}, {2.5f, 0.62f, 0.8f}, p.shade)
                .addPair(Shape::Box, {1.91f, 0.2f, 0}, {0.08f, 0.6f, 4.2f}, p.shade)
                .addPair(Shape::Sphere, {0.9f, 0.7f, 2.0f}, {0.2f, 0.2f, 0.12f}, kLamp)
                .add(Shape::Cylinder, {-0.6f, 0.98f, 1.2f}, {0.44f, 0.07f, 0.44f}, kHatch);
            for (int i = 0; i < 5; ++i)
                m.add(Shape::Box, {0, 0.99f, -1.35f - 0.16f * static_cast<float>(i)},
                      {1.5f, 0.06f, 0.08f}, kGunMetal);
            break;
    }
    addRunningGear(m, look, p);
    return m.build();
}

MeshData makeTankTurret(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    switch (look) {
        case TankLook::Scout:
            // A small angular turret with a whip antenna.
            m.add(Shape::Bevel, {0, 0.24f, -0.1f}, {1.3f, 0.48f, 1.4f}, p.body)
                .add(Shape::Wedge, {0, 0.2f, 0.72f}, {1.1f, 0.4f, 0.4f}, p.shade)
                .add(Shape::Box, {0, 0.22f, -0.95f}, {1.0f, 0.34f, 0.35f}, p.shade)
                .add(Shape::Cylinder, {0.25f, 0.52f, -0.25f}, {0.45f, 0.1f, 0.45f}, kHatch)
                .add(Shape::Cylinder, {-0.45f, 1.0f, -0.55f}, {0.03f, 1.0f, 0.03f}, kGunMetal)
                .add(Shape::Sphere, {-0.45f, 0.5f, -0.55f}, {0.1f, 0.08f, 0.1f}, kGunMetal);
            break;
        case TankLook::Rhino:
            // A rounded cast turret with a storage bustle and smoke launchers.
            m.add(Shape::Sphere, {0, 0.22f, 0}, {1.9f, 0.95f, 2.0f}, p.body)
                .add(Shape::Cylinder, {0, 0.12f, 0}, {1.85f, 0.24f, 1.85f}, p.body)
                .add(Shape::Bevel, {0, 0.28f, -1.05f}, {1.3f, 0.45f, 0.6f}, p.shade)
                .add(Shape::Cylinder, {-0.35f, 0.7f, -0.35f}, {0.55f, 0.16f, 0.55f}, kHatch)
                .add(Shape::Cylinder, {0.5f, 1.1f, -0.8f}, {0.03f, 1.0f, 0.03f}, kGunMetal)
                .addPair(Shape::Cylinder, {0.82f, 0.42f, 0.55f}, {0.1f, 0.3f, 0.1f}, kGunMetal,
                         {-60, 0, 0});
            break;
        case TankLook::Titan:
            // A tall commander's cupola: the towers aim high at this tank.
            m.add(Shape::Bevel, {0, 0.37f, 0}, {2.0f, 0.75f, 2.2f}, p.body)
                .addPair(Shape::Wedge, {0.55f, 0.32f, 1.15f}, {0.8f, 0.62f, 0.5f}, p.shade,
                         {0, -12, 0})
                .add(Shape::Bevel, {0, 0.32f, -1.3f}, {1.7f, 0.55f, 0.5f}, p.shade)
                .add(Shape::Cylinder, {0.45f, 0.97f, -0.45f}, {0.6f, 0.45f, 0.6f}, p.shade)
                .add(Shape::Cylinder, {0.45f, 1.22f, -0.45f}, {0.5f, 0.06f, 0.5f}, kHatch)
                .add(Shape::Box, {0.45f, 1.05f, -0.15f}, {0.3f, 0.12f, 0.12f}, kGunMetal)
                .add(Shape::Cylinder, {-0.6f, 1.3f, -0.8f}, {0.03f, 1.1f, 0.03f}, kGunMetal)
                .add(Shape::Cylinder, {-0.2f, 1.3f, -0.9f}, {0.03f, 0.8f, 0.03f}, kGunMetal);
            break;
    }
    return m.build();
}

MeshData makeTankGun(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    switch (look) {
        case TankLook::Scout:
            m.add(Shape::Bevel, {0, 0, 0}, {0.5f, 0.38f, 0.32f}, p.shade, kAlongZ)
                .add(Shape::Cylinder, {0, 0, 1.15f}, {0.18f, 2.1f, 0.18f}, p.shade, kAlongZ)
                .add(Shape::Cylinder, {0, 0, 2.2f}, {0.28f, 0.14f, 0.28f}, kGunMetal, kAlongZ);
            break;
        case TankLook::Rhino:
            m.add(Shape::Bevel, {0, 0, 0}, {0.7f, 0.5f, 0.4f}, p.shade, kAlongZ)
                .add(Shape::Cylinder, {0, 0, 1.3f}, {0.24f, 2.4f, 0.24f}, p.shade, kAlongZ)
                .add(Shape::Cylinder, {0, 0, 1.2f}, {0.34f, 0.45f, 0.34f}, p.shade, kAlongZ)
                .add(Shape::Box, {0, 0, 2.55f}, {0.42f, 0.3f, 0.42f}, kGunMetal)
                .addPair(Shape::Box, {0.22f, 0, 2.55f}, {0.04f, 0.2f, 0.3f}, kRubber);
            break;
        case TankLook::Titan:
            m.add(Shape::Bevel, {0, 0, 0}, {1.3f, 0.65f, 0.4f}, p.shade, kAlongZ)
                .addPair(Shape::Cylinder, {0.28f, 0, 1.45f}, {0.24f, 2.6f, 0.24f}, p.shade, kAlongZ)
                .addPair(Shape::Cylinder, {0.28f, 0, 1.1f}, {0.34f, 0.5f, 0.34f}, p.shade, kAlongZ)
                .addPair(Shape::Cylinder, {0.28f, 0, 2.75f}, {0.32f, 0.16f, 0.32f}, kGunMetal,
                         kAlongZ);
            break;
    }
    return m.build();
}

MeshData makeJet() {
    const Color hull = rgb(150, 158, 168);
    const Color dark = rgb(70, 76, 86);
    const Color glass = rgb(60, 110, 150);
    const Color flame = rgb(255, 160, 60);
    const Color stripe = rgb(196, 64, 44);
    ModelBuilder m;
    m.add(Shape::Capsule, {0, 0, 0}, {1.3f, 4.0f, 1.3f}, hull, kAlongZ)
        .add(Shape::Cone, {0, 0, 4.6f}, {1.1f, 1.4f, 1.1f}, dark, kAlongZ)
        .add(Shape::Sphere, {0, 0.6f, 1.8f}, {0.8f, 0.6f, 2.0f}, glass)
        // Swept delta wings with red tips, tailplanes and a raked fin.
        .addPair(Shape::Wedge, {2.6f, -0.1f, -0.4f}, {4.2f, 0.14f, 2.4f}, hull, {0, -12, 0})
        .addPair(Shape::Box, {4.55f, -0.1f, -1.0f}, {0.5f, 0.16f, 1.0f}, stripe, {0, -12, 0})
        .addPair(Shape::Wedge, {1.4f, 0.1f, -3.5f}, {1.8f, 0.1f, 1.2f}, hull, {0, -10, 0})
        .add(Shape::Wedge, {0, 1.0f, -3.4f}, {0.12f, 1.8f, 1.5f}, dark, {-20, 0, 0})
        .add(Shape::Box, {0, 1.75f, -3.65f}, {0.14f, 0.3f, 0.8f}, stripe, {-20, 0, 0})
        // Air intakes beside the cockpit, and the drop tanks under the wings.
        .addPair(Shape::Bevel, {0.75f, -0.1f, 0.6f}, {0.45f, 0.6f, 1.8f}, dark)
        .addPair(Shape::Capsule, {3.2f, -0.35f, 0}, {0.22f, 0.7f, 0.22f}, dark, kAlongZ)
        .add(Shape::Cylinder, {0, 0, -4.05f}, {0.95f, 0.2f, 0.95f}, dark, kAlongZ)
        .add(Shape::Cylinder, {0, 0, -4.12f}, {0.7f, 0.1f, 0.7f}, flame, kAlongZ);
    return m.build();
}

}  // namespace tb
