#include "engine/assets/generated/vehicle_models.hpp"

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
            return {rgb(102, 128, 69), rgb(74, 94, 51)};
        case TankLook::Rhino:
            return {rgb(173, 143, 87), rgb(128, 105, 64)};
        case TankLook::Titan:
            return {rgb(77, 87, 102), rgb(51, 59, 71)};
    }
    return {};
}

const Color kGunMetal = rgb(58, 60, 58);
const Color kLamp = rgb(250, 235, 170);

}  // namespace

MeshData makeTankHull(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    switch (look) {
        case TankLook::Scout:
            m.add(Shape::Box, {0, 0.32f, -0.05f}, {1.9f, 0.62f, 3.3f}, p.body)
                .add(Shape::Box, {0, 0.36f, 1.72f}, {1.8f, 0.42f, 0.5f}, p.shade, {-25, 0, 0})
                .addPair(Shape::Box, {1.12f, 0.36f, 0}, {0.7f, 0.08f, 3.8f}, p.shade)
                .addPair(Shape::Cylinder, {0.45f, 0.5f, -1.6f}, {0.16f, 0.3f, 0.16f}, kGunMetal)
                .addPair(Shape::Sphere, {0.7f, 0.5f, 1.62f}, {0.16f, 0.16f, 0.1f}, kLamp);
            break;
        case TankLook::Rhino:
            m.add(Shape::Box, {0, 0.45f, -0.05f}, {2.2f, 0.72f, 3.6f}, p.body)
                .add(Shape::Box, {0, 0.48f, 1.86f}, {2.1f, 0.5f, 0.55f}, p.shade, {-28, 0, 0})
                .addPair(Shape::Box, {1.3f, 0.48f, 0}, {0.8f, 0.1f, 4.1f}, p.shade)
                .addPair(Shape::Box, {0.6f, 0.84f, -1.3f}, {0.5f, 0.12f, 0.7f}, kGunMetal)
                .addPair(Shape::Sphere, {0.8f, 0.62f, 1.8f}, {0.18f, 0.18f, 0.1f}, kLamp);
            break;
        case TankLook::Titan:
            m.add(Shape::Box, {0, 0.55f, -0.05f}, {2.5f, 0.8f, 4.0f}, p.body)
                .add(Shape::Box, {0, 0.55f, 2.05f}, {2.4f, 0.55f, 0.6f}, p.shade, {-30, 0, 0})
                .addPair(Shape::Box, {1.46f, 0.55f, 0}, {0.9f, 0.12f, 4.5f}, p.shade)
                .addPair(Shape::Box, {1.46f, 0.2f, 0}, {0.08f, 0.6f, 4.2f}, p.shade)
                .add(Shape::Box, {0, 1.0f, -1.6f}, {1.6f, 0.15f, 0.6f}, kGunMetal)
                .addPair(Shape::Sphere, {0.9f, 0.7f, 2.0f}, {0.2f, 0.2f, 0.12f}, kLamp);
            break;
    }
    return m.build();
}

MeshData makeTankTurret(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    switch (look) {
        case TankLook::Scout:
            m.add(Shape::Box, {0, 0.27f, 0}, {1.25f, 0.55f, 1.5f}, p.body)
                .add(Shape::Cylinder, {0.25f, 0.58f, -0.25f}, {0.45f, 0.1f, 0.45f}, p.shade)
                .add(Shape::Cylinder, {-0.45f, 1.0f, -0.55f}, {0.03f, 1.0f, 0.03f}, kGunMetal);
            break;
        case TankLook::Rhino:
            m.add(Shape::Cylinder, {0, 0.31f, 0}, {1.8f, 0.62f, 1.8f}, p.body)
                .add(Shape::Box, {0, 0.28f, -0.95f}, {1.2f, 0.45f, 0.6f}, p.shade)
                .add(Shape::Cylinder, {-0.35f, 0.72f, -0.35f}, {0.55f, 0.2f, 0.55f}, p.shade)
                .add(Shape::Cylinder, {0.5f, 1.1f, -0.8f}, {0.03f, 1.0f, 0.03f}, kGunMetal);
            break;
        case TankLook::Titan:
            // A tall commander's cupola: the towers aim high at this tank.
            m.add(Shape::Box, {0, 0.37f, 0}, {1.9f, 0.75f, 2.1f}, p.body)
                .add(Shape::Box, {0, 0.32f, -1.25f}, {1.6f, 0.55f, 0.5f}, p.shade)
                .add(Shape::Cylinder, {0.45f, 0.97f, -0.45f}, {0.6f, 0.45f, 0.6f}, p.shade)
                .add(Shape::Box, {0.45f, 1.05f, -0.15f}, {0.3f, 0.12f, 0.12f}, kGunMetal)
                .add(Shape::Cylinder, {-0.6f, 1.3f, -0.8f}, {0.03f, 1.1f, 0.03f}, kGunMetal);
            break;
    }
    return m.build();
}

MeshData makeTankGun(TankLook look) {
    const Paint p = paintOf(look);
    ModelBuilder m;
    const Vec3 alongZ{90, 0, 0};
    switch (look) {
        case TankLook::Scout:
            m.add(Shape::Box, {0, 0, 0}, {0.45f, 0.35f, 0.3f}, p.shade)
                .add(Shape::Cylinder, {0, 0, 1.15f}, {0.2f, 2.1f, 0.2f}, p.shade, alongZ)
                .add(Shape::Cylinder, {0, 0, 2.2f}, {0.28f, 0.14f, 0.28f}, kGunMetal, alongZ);
            break;
        case TankLook::Rhino:
            m.add(Shape::Box, {0, 0, 0}, {0.6f, 0.45f, 0.35f}, p.shade)
                .add(Shape::Cylinder, {0, 0, 1.3f}, {0.26f, 2.4f, 0.26f}, p.shade, alongZ)
                .add(Shape::Box, {0, 0, 2.55f}, {0.42f, 0.3f, 0.42f}, kGunMetal);
            break;
        case TankLook::Titan:
            m.add(Shape::Box, {0, 0, 0}, {1.2f, 0.6f, 0.35f}, p.shade)
                .addPair(Shape::Cylinder, {0.28f, 0, 1.45f}, {0.24f, 2.6f, 0.24f}, p.shade, alongZ)
                .addPair(Shape::Cylinder, {0.28f, 0, 2.75f}, {0.32f, 0.16f, 0.32f}, kGunMetal,
                         alongZ);
            break;
    }
    return m.build();
}

MeshData makeJet() {
    const Color hull = rgb(150, 158, 168);
    const Color dark = rgb(70, 76, 86);
    const Color glass = rgb(60, 110, 150);
    const Color flame = rgb(255, 160, 60);
    const Vec3 alongZ{90, 0, 0};
    ModelBuilder m;
    m.add(Shape::Capsule, {0, 0, 0}, {1.3f, 4.0f, 1.3f}, hull, alongZ)
        .add(Shape::Cone, {0, 0, 4.6f}, {1.1f, 1.4f, 1.1f}, dark, alongZ)
        .add(Shape::Sphere, {0, 0.6f, 1.8f}, {0.8f, 0.6f, 2.0f}, glass)
        .addPair(Shape::Box, {2.6f, -0.1f, -0.4f}, {4.2f, 0.14f, 2.0f}, hull, {0, -12, 0})
        .addPair(Shape::Box, {1.4f, 0.1f, -3.5f}, {1.8f, 0.1f, 1.0f}, hull, {0, -10, 0})
        .add(Shape::Box, {0, 1.0f, -3.4f}, {0.12f, 1.8f, 1.3f}, dark, {-20, 0, 0})
        .addPair(Shape::Capsule, {3.2f, -0.35f, 0}, {0.22f, 0.7f, 0.22f}, dark, alongZ)
        .add(Shape::Cylinder, {0, 0, -4.05f}, {0.9f, 0.2f, 0.9f}, flame, alongZ);
    return m.build();
}

}  // namespace tb
