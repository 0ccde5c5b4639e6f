/*
 * Assembles each prop from primitive shapes chained onto a ModelBuilder, which build() turns into
 * one mesh. A part is given by its centre, its full size and, where needed, a rotation in degrees,
 * so a part standing on the ground has its centre at half its height. Moving parts are separate:
 * the windmill tower, radar mast and helicopter come without the rotor or dish that turns on them.
 */
#include "engine/assets/generated/scenery_models.hpp"

#include <cmath>

#include "engine/assets/generated/scenery_palette.hpp"

namespace tb {
namespace {

using parts::ModelBuilder;
using parts::rgb;
using parts::Shape;

using namespace palette;

}  // namespace

MeshData makeBush() {
    ModelBuilder m;
    // The main sphere reaches 0.05 below the ground (0.45 less half of 1.0), while the smaller two
    // just touch it.
    m.add(Shape::Sphere, {0, 0.45f, 0}, {1.4f, 1.0f, 1.3f}, kLeaves)
        .add(Shape::Sphere, {0.5f, 0.35f, 0.2f}, {0.9f, 0.7f, 0.9f}, kNeedles)
        .add(Shape::Sphere, {-0.45f, 0.3f, -0.15f}, {0.8f, 0.6f, 0.8f}, kLeaves);
    return m.build();
}

MeshData makeRuinWall() {
    ModelBuilder m;
    // The five wall pieces meet edge to edge: the first ends at -2.4 + 0.65 = -1.75, where the
    // second starts at -1.2 - 0.55. Widening one means moving its neighbours. The last two boxes
    // are fallen blocks, one on either side.
    m.add(Shape::Box, {-2.4f, 1.3f, 0}, {1.3f, 2.6f, 0.7f}, kBrick)
        .add(Shape::Box, {-1.2f, 0.9f, 0}, {1.1f, 1.8f, 0.7f}, kBrick)
        .add(Shape::Box, {0.05f, 1.55f, 0}, {1.4f, 3.1f, 0.7f}, kBrick)
        .add(Shape::Box, {1.25f, 0.6f, 0}, {1.0f, 1.2f, 0.7f}, kBrick)
        .add(Shape::Box, {2.35f, 1.1f, 0}, {1.2f, 2.2f, 0.7f}, kBrick)
        .add(Shape::Box, {0.6f, 0.25f, 0.9f}, {1.0f, 0.5f, 0.8f}, kStoneDark, {0, 25, 0})
        .add(Shape::Box, {-1.8f, 0.2f, -0.9f}, {0.8f, 0.4f, 0.7f}, kStoneDark, {0, -15, 0});
    return m.build();
}

MeshData makeBarrier() {
    ModelBuilder m;
    // The coloured stripe is 3.02 long against 3.0, so its ends stand 0.01 proud and don't flicker
    // against the concrete.
    m.add(Shape::Box, {0, 0.35f, 0}, {3.0f, 0.7f, 0.8f}, kConcrete)
        .add(Shape::Box, {0, 0.85f, 0}, {3.0f, 0.3f, 0.4f}, kConcrete)
        .add(Shape::Box, {0, 0.72f, 0}, {3.02f, 0.08f, 0.62f}, rgb(200, 160, 40));
    return m.build();
}

MeshData makeTrashCan() {
    const Color can = rgb(70, 96, 80);
    ModelBuilder m;
    // The two bands are 0.02 wider than the can so they show on its surface, and the lid starts at
    // 1.04 - 0.04 = 1.0, exactly the can's top.
    m.add(Shape::Cylinder, {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f}, can)
        .add(Shape::Cylinder, {0, 0.25f, 0}, {0.72f, 0.05f, 0.72f}, kSteel)
        .add(Shape::Cylinder, {0, 0.75f, 0}, {0.72f, 0.05f, 0.72f}, kSteel)
        .add(Shape::Cylinder, {0, 1.04f, 0}, {0.78f, 0.08f, 0.78f}, kSteel)
        .add(Shape::Box, {0, 1.12f, 0}, {0.3f, 0.06f, 0.06f}, kSteel);
    return m.build();
}

MeshData makeGateArch() {
    const Color stone = rgb(120, 124, 132);
    const Color glow = rgb(90, 220, 255);
    ModelBuilder m;
    // The opening follows from these numbers: the pillars' inner faces are at 5.2 - 0.7 = 4.5 on
    // each side, and the beam's underside is at 7.6 - 0.6 = 7.0. The glowing strips sit along
    // those faces, so they move with them.
    m.addPair(Shape::Box, {5.2f, 3.6f, 0}, {1.4f, 7.2f, 1.4f}, stone)
        .addPair(Shape::Box, {5.2f, 0.3f, 0}, {1.8f, 0.6f, 1.8f}, kStoneDark)
        .add(Shape::Box, {0, 7.6f, 0}, {12.0f, 1.2f, 1.6f}, stone)
        .add(Shape::Box, {0, 8.4f, 0}, {4.0f, 0.6f, 0.6f}, kRoof)
        .addPair(Shape::Box, {4.4f, 3.5f, 0}, {0.15f, 7.0f, 0.3f}, glow)
        .add(Shape::Box, {0, 6.95f, 0}, {8.8f, 0.15f, 0.3f}, glow)
        .addPair(Shape::Cone, {5.2f, 8.9f, 0}, {1.0f, 1.4f, 1.0f}, kRoof);
    return m.build();
}

MeshData makeWindmillTower() {
    ModelBuilder m;
    // The hub cylinder is turned 90 degrees so its axis runs along Z, the axis rotors turn about.
    // Its centre, 10.5 up and 1.75 forward, is where blades would meet the tower.
    m.add(Shape::Cylinder, {0, 5.0f, 0}, {2.0f, 10.0f, 2.0f}, kWhite)
        .add(Shape::Cylinder, {0, 0.4f, 0}, {3.0f, 0.8f, 3.0f}, kConcrete)
        .add(Shape::Box, {0, 10.5f, 0.3f}, {1.4f, 1.4f, 2.8f}, kWhite)
        .add(Shape::Cylinder, {0, 10.5f, 1.75f}, {0.6f, 0.3f, 0.6f}, kSteel, {90, 0, 0});
    return m.build();
}

MeshData makeRadarMast() {
    ModelBuilder m;
    // The pole starts at 3.5 - 1.5 = 2.0, the top of the base, and ends at 5.0.
    m.add(Shape::Box, {0, 1.0f, 0}, {3.0f, 2.0f, 3.0f}, kConcrete)
        .add(Shape::Cylinder, {0, 3.5f, 0}, {0.4f, 3.0f, 0.4f}, kSteel)
        .add(Shape::Box, {1.0f, 2.3f, 1.2f}, {0.8f, 0.6f, 0.6f}, kSteel);
    return m.build();
}

MeshData makeRadarDish() {
    ModelBuilder m;
    // The sphere is flattened along Z into a plate. The rod runs from 0.1 to 1.7 in front of it
    // and ends at the centre of the small ball.
    m.add(Shape::Sphere, {0, 0, 0}, {3.2f, 2.2f, 0.5f}, kWhite)
        .add(Shape::Cylinder, {0, 0, 0.9f}, {0.1f, 1.6f, 0.1f}, kSteel, {90, 0, 0})
        .add(Shape::Sphere, {0, 0, 1.7f}, {0.3f, 0.3f, 0.3f}, rgb(200, 60, 50))
        .add(Shape::Box, {0, -0.8f, -0.3f}, {0.3f, 1.2f, 0.3f}, kSteel);
    return m.build();
}

MeshData makeHelicopter() {
    const Color olive = rgb(88, 100, 70);
    // Capsules and cylinders are long along Y, so this turn lays them along Z, and the middle
    // number of their size becomes the length: the tail boom's 4.6 runs from -5.5 to -0.9.
    const Vec3 alongZ{90, 0, 0};
    ModelBuilder m;
    m.add(Shape::Capsule, {0, 1.6f, 0.6f}, {2.2f, 2.0f, 2.2f}, olive, alongZ)
        .add(Shape::Sphere, {0, 1.9f, 2.1f}, {1.6f, 1.3f, 1.6f}, rgb(70, 110, 140))
        .add(Shape::Cylinder, {0, 1.9f, -3.2f}, {0.5f, 4.6f, 0.5f}, olive, alongZ)
        .add(Shape::Box, {0, 2.6f, -5.3f}, {0.15f, 1.6f, 1.0f}, olive, {-15, 0, 0})
        .add(Shape::Cylinder, {0, 2.95f, 0.4f}, {0.5f, 0.5f, 0.5f}, kSteel)
        .addPair(Shape::Box, {0.9f, 0.1f, 0.6f}, {0.12f, 0.12f, 4.0f}, kSteel)
        .addPair(Shape::Box, {0.8f, 0.45f, 1.3f}, {0.1f, 0.7f, 0.1f}, kSteel, {0, 0, 15})
        .addPair(Shape::Box, {0.8f, 0.45f, -0.1f}, {0.1f, 0.7f, 0.1f}, kSteel, {0, 0, 15});
    return m.build();
}

MeshData makeRotor(int blades, float length, float width, Color colour) {
    ModelBuilder m;
    m.add(Shape::Cylinder, {0, 0, 0}, {0.4f, 0.3f, 0.4f}, kSteel, {90, 0, 0});
    // With no blades the loop, and so the division by their number, is skipped and only the hub
    // remains.
    for (int i = 0; i < blades; ++i) {
        const float degrees = 360.0f * i / blades;
        const float a = degrees * kDegToRad;
        // A box is placed by its centre, so half the length out puts the blade's inner end on the
        // axis. The second of four blades of length 3 is centred at (0, 1.5) and turned 90
        // degrees.
        const Vec3 centre{std::cos(a) * length * 0.5f, std::sin(a) * length * 0.5f, 0};
        m.add(Shape::Box, centre, {length, width, 0.06f}, colour, {0, 0, degrees});
    }
    return m.build();
}

}  // namespace tb
