/*
 * Assembles the enemy towers from coloured primitive shapes, with one switch over the look for the
 * body and another for the head. A part is placed by its centre and given its full size and a
 * rotation in degrees, so a box at y 1.8 with height 1.2 spans 1.2 to 2.4. The helpers for flags
 * and battlements append to the same builder as the switch, and build() turns the collected parts
 * into the mesh at the end. The body dimensions are repeated by hand in the wreck models, so a
 * change of outline here has to be carried over there.
 */
#include "engine/assets/generated/tower_models.hpp"

#include <cmath>
#include <numbers>

#include "engine/assets/generated/model_parts.hpp"

namespace tb {
namespace {

using parts::ModelBuilder;
using parts::rgb;
using parts::Shape;

const Color kConcrete = rgb(150, 146, 138);
const Color kShadow = rgb(92, 90, 86);
const Color kEnemy = rgb(150, 48, 40);
const Color kGunMetal = rgb(56, 58, 58);
// Each kind's own signal colour beside the enemy red, so it can be told apart at range.
const Color kSentryYellow = rgb(232, 170, 40);
const Color kGunTowerBlue = rgb(52, 84, 140);
const Color kFortressBlack = rgb(34, 32, 34);

// A pole with a pennant, the tallest thing on a tower and visible from across the map.
void flag(ModelBuilder& m, Vec3 foot, float height, Color cloth) {
    // The pole is placed by its middle, so half the height is added to stand its lower end on the
    // foot point.
    m.add(Shape::Cylinder, foot + Vec3{0, height * 0.5f, 0}, {0.08f, height, 0.08f}, kGunMetal)
        .add(Shape::Wedge, foot + Vec3{0.55f, height - 0.35f, 0}, {1.0f, 0.6f, 0.04f}, cloth,
             {0, 0, -90});
}
// Cylinders are built upright, with their length in the y size. A quarter turn about X lays them
// along Z, as the barrels need.
const Vec3 kAlongZ{90, 0, 0};

// Merlons in a ring on top of a round or square wall.
void battlements(ModelBuilder& m, float radius, float y, int count, Vec3 size) {
    for (int i = 0; i < count; ++i) {
        // The cast comes before the division, because dividing the two ints would give 0 for each
        // merlon. With a count of 8, i = 1 gives 45 degrees.
        const float a = static_cast<float>(i) / count * 2.0f * std::numbers::pi_v<float>;
        // The angle is measured from +Z, so sine goes to x and cosine to z. Yawing the box by the
        // same angle keeps size.x running along the wall and size.z across it.
        m.add(Shape::Box, {radius * std::sin(a), y, radius * std::cos(a)}, size, kConcrete,
              {0, a * kRadToDeg, 0});
    }
}

}  // namespace

MeshData makeTowerBody(TowerLook look) {
    ModelBuilder m;
    switch (look) {
        case TowerLook::Bunker:
            // The bands are slightly wider than the wall they circle, 3.06 or 3.04 against 3.0, so
            // they stand proud of it. Surfaces at equal depth would flicker.
            m.add(Shape::Cylinder, {0, -0.8f, 0}, {3.4f, 0.4f, 3.4f}, kShadow)
                .add(Shape::Cylinder, {0, 0, 0}, {3.0f, 2.0f, 3.0f}, kConcrete)
                .add(Shape::Cylinder, {0, 0.55f, 0}, {3.06f, 0.22f, 3.06f}, rgb(30, 30, 30))
                .add(Shape::Sphere, {0, 1.0f, 0}, {3.0f, 1.4f, 3.0f}, kConcrete)
                .add(Shape::Cylinder, {0, -0.2f, 0}, {3.04f, 0.16f, 3.04f}, kEnemy);
            break;
        case TowerLook::Sentry:
            // The legs span y -3.2 to 1.2 and end level with the top of the platform. The cabin
            // stands there up to 2.4, where the roof cone begins and rises to 3.2, so the origin
            // is at mid-height.
            m.addPair(Shape::Box, {0.8f, -1.0f, 0.8f}, {0.25f, 4.4f, 0.25f}, kGunMetal)
                .addPair(Shape::Box, {0.8f, -1.0f, -0.8f}, {0.25f, 4.4f, 0.25f}, kGunMetal)
                .addPair(Shape::Box, {0.8f, -1.0f, 0}, {0.1f, 0.1f, 1.6f}, kGunMetal)
                .add(Shape::Box, {0, -1.0f, 0.8f}, {1.6f, 0.1f, 0.1f}, kGunMetal)
                .add(Shape::Box, {0, -1.0f, -0.8f}, {1.6f, 0.1f, 0.1f}, kGunMetal)
                .add(Shape::Box, {0, 1.1f, 0}, {2.4f, 0.2f, 2.4f}, kShadow)
                .add(Shape::Box, {0, 1.8f, 0}, {2.2f, 1.2f, 2.2f}, kConcrete)
                .add(Shape::Box, {0, 1.95f, 0}, {2.24f, 0.3f, 2.24f}, rgb(30, 30, 30))
                .add(Shape::Cone, {0, 2.8f, 0}, {3.0f, 0.8f, 3.0f}, kEnemy)
                .add(Shape::Box, {0, 1.5f, 1.11f}, {1.4f, 0.25f, 0.04f}, kSentryYellow)
                .add(Shape::Box, {0, 1.5f, -1.11f}, {1.4f, 0.25f, 0.04f}, kSentryYellow);
            break;
        case TowerLook::GunTower:
            m.add(Shape::Cylinder, {0, -1.95f, 0}, {3.2f, 0.5f, 3.2f}, kShadow)
                .add(Shape::Cylinder, {0, -0.1f, 0}, {2.6f, 4.4f, 2.6f}, kConcrete)
                .add(Shape::Cylinder, {0, 1.0f, 0}, {2.64f, 0.3f, 2.64f}, kEnemy)
                .add(Shape::Cylinder, {0, 2.2f, 0}, {3.0f, 0.4f, 3.0f}, kShadow)
                .add(Shape::Cylinder, {0, -1.0f, 0}, {2.64f, 0.3f, 2.64f}, kGunTowerBlue);
            // Merlons 0.5 high centred at 2.6 start at 2.35, a little below the collar's top at
            // 2.4, so no gap shows beneath them.
            battlements(m, 1.3f, 2.6f, 8, {0.6f, 0.5f, 0.35f});
            flag(m, {-1.1f, 2.4f, -0.6f}, 2.6f, kGunTowerBlue);
            break;
        case TowerLook::Fortress:
            // The corner towers reach from the ground at -2.5 up to 3.1, and their cones start at
            // 3.0 to overlap them. The flag's foot at 3.8 is likewise sunk just below a cone tip
            // at 3.9.
            m.add(Shape::Box, {0, 0, 0}, {5.0f, 5.0f, 5.0f}, kConcrete)
                .add(Shape::Box, {0, 1.2f, 0}, {5.06f, 0.4f, 5.06f}, kEnemy)
                .addPair(Shape::Cylinder, {2.5f, 0.3f, 2.5f}, {1.3f, 5.6f, 1.3f}, kShadow)
                .addPair(Shape::Cylinder, {2.5f, 0.3f, -2.5f}, {1.3f, 5.6f, 1.3f}, kShadow)
                .add(Shape::Box, {0, -1.6f, 2.52f}, {1.2f, 1.8f, 0.1f}, rgb(40, 34, 30))
                .add(Shape::Box, {0, 2.6f, 0}, {4.4f, 0.2f, 4.4f}, kShadow)
                .addPair(Shape::Cone, {2.5f, 3.45f, 2.5f}, {1.5f, 0.9f, 1.5f}, kFortressBlack)
                .addPair(Shape::Cone, {2.5f, 3.45f, -2.5f}, {1.5f, 0.9f, 1.5f}, kFortressBlack);
            battlements(m, 2.3f, 2.85f, 12, {0.8f, 0.5f, 0.4f});
            flag(m, {2.5f, 3.8f, 2.5f}, 2.4f, kEnemy);
            break;
    }
    // A look without a case in the switch would arrive here with no parts added, so a new
    // enumerator needs a case in the body, the head and the wreck.
    return m.build();
}

MeshData makeTowerHead(TowerLook look) {
    ModelBuilder m;
    switch (look) {
        case TowerLook::Bunker:
            // The barrel runs from z 0.2, inside the ball, to 1.6, where the red muzzle ring is
            // centred. Starting barrels inside the housing hides their rear ends.
            m.add(Shape::Sphere, {0, 0, 0}, {0.9f, 0.9f, 0.9f}, kShadow)
                .add(Shape::Cylinder, {0, 0, 0.9f}, {0.16f, 1.4f, 0.16f}, kGunMetal, kAlongZ)
                .add(Shape::Cylinder, {0, 0, 1.6f}, {0.24f, 0.12f, 0.24f}, kEnemy, kAlongZ);
            break;
        case TowerLook::Sentry:
            m.add(Shape::Box, {0, 0, 0.2f}, {0.5f, 0.4f, 0.8f}, kGunMetal)
                .add(Shape::Cylinder, {0, 0, 1.2f}, {0.12f, 1.6f, 0.12f}, kGunMetal, kAlongZ)
                .add(Shape::Box, {0, 0.25f, 0.3f}, {0.15f, 0.1f, 0.4f}, kEnemy);
            break;
        case TowerLook::GunTower:
            m.add(Shape::Box, {0, 0, 0}, {1.6f, 0.8f, 1.6f}, kShadow)
                .add(Shape::Box, {0, 0.45f, -0.2f}, {1.0f, 0.2f, 0.9f}, kEnemy)
                .addPair(Shape::Cylinder, {0.35f, 0, 1.3f}, {0.16f, 1.8f, 0.16f}, kGunMetal,
                         kAlongZ);
            break;
        case TowerLook::Fortress:
            // The 3.0 long barrel is centred at z 2.2 and so covers 0.7 to 3.7, from the back of
            // the mantlet box to the middle of the muzzle block.
            m.add(Shape::Sphere, {0, 0, 0}, {2.4f, 1.6f, 2.4f}, kShadow)
                .add(Shape::Cylinder, {0, -0.5f, 0}, {2.6f, 0.3f, 2.6f}, kEnemy)
                .add(Shape::Box, {0, 0, 1.0f}, {0.9f, 0.7f, 0.6f}, kShadow)
                .add(Shape::Cylinder, {0, 0, 2.2f}, {0.45f, 3.0f, 0.45f}, kGunMetal, kAlongZ)
                .add(Shape::Box, {0, 0, 3.7f}, {0.7f, 0.5f, 0.5f}, kGunMetal);
            break;
    }
    return m.build();
}

MeshData makeTowerPlinth() {
    ModelBuilder m;
    // The origin is at the bottom here, not at the centre as in the bodies. The disc covers y 0 to
    // 0.3 and the thin cap lies on it up to 0.32.
    m.add(Shape::Cylinder, {0, 0.15f, 0}, {1.0f, 0.3f, 1.0f}, kShadow)
        .add(Shape::Cylinder, {0, 0.31f, 0}, {0.9f, 0.02f, 0.9f}, kConcrete);
    return m.build();
}

MeshData makeTowerBeacon() {
    ModelBuilder m;
    // The lamp's lower edge is at 0.75, just under the pole's top at 0.8, so the two stay joined.
    m.add(Shape::Cylinder, {0, 0.4f, 0}, {0.08f, 0.8f, 0.08f}, kGunMetal)
        .add(Shape::Sphere, {0, 0.95f, 0}, {0.4f, 0.4f, 0.4f}, rgb(255, 40, 30));
    return m.build();
}

}  // namespace tb
