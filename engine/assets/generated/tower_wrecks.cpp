/*
 * Builds the burnt remains of a tower by repeating the lower parts of its intact body in dark
 * colours, cutting the walls short and dressing the break. The switch lays down the large pieces
 * first, then calls brokenRim and embers at the height of the break and, for the looks on solid
 * bases, debris at ground level. The irregularity comes from jitter, which depends on nothing but
 * its integer argument, so the same look yields the same mesh on each call. Heights passed to the
 * helpers must follow the wall dimensions above them.
 */
#include "engine/assets/generated/tower_wrecks.hpp"

#include <cmath>
#include <numbers>

#include "engine/assets/generated/model_parts.hpp"

namespace tb {
namespace {

using parts::ModelBuilder;
using parts::rgb;
using parts::Shape;

const Color kSoot = rgb(34, 31, 30);
const Color kChar = rgb(58, 52, 48);
const Color kScorched = rgb(96, 88, 80);
const Color kRust = rgb(96, 58, 40);
const Color kEmber = rgb(236, 112, 40);

// A fixed scatter in [0, 1), so every wreck of a kind breaks the same way.
float jitter(int i) {
    // Subtracting the floor, not the truncated value, keeps the result from going negative when
    // the sine is: -3.25 becomes 0.75.
    const float s = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
    return s - std::floor(s);
}

// Shattered masonry round the top of a broken wall: chunks of uneven height leaning outwards.
void brokenRim(ModelBuilder& m, float radius, float y, int count, Vec3 chunk, int seed) {
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) / count * 2.0f * std::numbers::pi_v<float>;
        // Chunks keep 30 to 100 percent of the given height, and lean between 6 and 24 degrees.
        // The offset of 31 in the lean's index keeps a chunk's lean from following its height.
        const float rise = 0.3f + 0.7f * jitter(seed + i);
        const float lean = 6.0f + 18.0f * jitter(seed + i + 31);
        // Raising the centre by half the reduced height puts the chunk's bottom at y before it is
        // tilted, whatever its height. The yaw turns the lean to face away from the axis.
        m.add(Shape::Bevel, {radius * std::sin(a), y + chunk.y * rise * 0.5f, radius * std::cos(a)},
              {chunk.x, chunk.y * rise, chunk.z}, i % 3 == 0 ? kScorched : kChar,
              {lean, a * kRadToDeg, 0});
    }
}

// Rubble thrown round the foot of the tower.
void debris(ModelBuilder& m, float radius, float y, int count, int seed) {
    for (int i = 0; i < count; ++i) {
        // The jitter is below 1, so a piece stays within its own slice of the circle and the
        // rubble spreads round the tower without bunching up on one side.
        const float a =
            (static_cast<float>(i) + jitter(seed + i)) / count * 2.0f * std::numbers::pi_v<float>;
        // Pieces land between 0.9 and 1.25 times the radius, with sizes from 0.25 to 0.55.
        const float r = radius * (0.9f + 0.35f * jitter(seed + i + 11));
        const float s = 0.25f + 0.3f * jitter(seed + i + 17);
        // The box is 0.6 s high, so lifting it by 0.3 s rests it on y before the tilt.
        m.add(Shape::Box, {r * std::sin(a), y + s * 0.3f, r * std::cos(a)}, {s, s * 0.6f, s * 0.8f},
              i % 2 ? kChar : kSoot, {20.0f * jitter(seed + i + 5), a * kRadToDeg, 15});
    }
}

// The soot lump is narrower but taller than the glowing disc: its top is 0.13 above the given
// point against 0.06, so it breaks through and leaves a glowing border.
void embers(ModelBuilder& m, Vec3 at, float width) {
    m.add(Shape::Sphere, at, {width, 0.12f, width * 0.9f}, kEmber)
        .add(Shape::Sphere, at + Vec3{width * 0.15f, 0.05f, -width * 0.1f},
             {width * 0.45f, 0.16f, width * 0.4f}, kSoot);
}

}  // namespace

MeshData makeTowerWreck(TowerLook look) {
    ModelBuilder m;
    switch (look) {
        case TowerLook::Bunker:
            // The footing and the lower band match the intact bunker. The wall now ends at y 0.3
            // instead of 1.0, which is the height given to the rim.
            m.add(Shape::Cylinder, {0, -0.8f, 0}, {3.4f, 0.4f, 3.4f}, kSoot)
                .add(Shape::Cylinder, {0, -0.25f, 0}, {3.0f, 1.1f, 3.0f}, kChar)
                .add(Shape::Cylinder, {0, -0.2f, 0}, {3.04f, 0.16f, 3.04f}, kRust)
                // A slab of the dome caved in across the crown.
                .add(Shape::Sphere, {0.35f, 0.45f, -0.25f}, {2.2f, 0.7f, 1.9f}, kChar,
                     {14, 30, -18});
            brokenRim(m, 1.3f, 0.3f, 9, {0.9f, 0.8f, 0.4f}, 1);
            embers(m, {-0.3f, 0.35f, 0.3f}, 1.6f);
            debris(m, 2.2f, -1.0f, 7, 3);
            break;
        case TowerLook::Sentry:
            // The legs still stand; the cabin slumps off its platform, its roof beside it.
            m.addPair(Shape::Box, {0.8f, -1.0f, 0.8f}, {0.25f, 4.4f, 0.25f}, kSoot)
                .addPair(Shape::Box, {0.8f, -1.0f, -0.8f}, {0.25f, 4.4f, 0.25f}, kSoot)
                .addPair(Shape::Box, {0.8f, -1.0f, 0}, {0.1f, 0.1f, 1.6f}, kRust)
                .add(Shape::Box, {0, -1.0f, 0.8f}, {1.6f, 0.1f, 0.1f}, kRust)
                .add(Shape::Box, {0.1f, 1.1f, 0}, {2.4f, 0.2f, 2.4f}, kChar, {0, 0, 6})
                .add(Shape::Box, {0.25f, 1.55f, 0.1f}, {2.0f, 0.7f, 1.9f}, kChar, {8, 10, 16})
                .add(Shape::Cone, {-0.6f, 1.55f, -0.4f}, {2.6f, 0.6f, 2.6f}, kSoot, {28, 0, 34});
            // The slumped cabin is centred at 1.55 and 0.7 high, so its top is near 1.9 and the
            // rim starts just inside it.
            brokenRim(m, 0.85f, 1.85f, 6, {0.6f, 0.5f, 0.2f}, 5);
            embers(m, {0.2f, 1.95f, 0.1f}, 1.2f);
            break;
        case TowerLook::GunTower:
            // The shaft covers -2.2 to 0.5, and the rim begins at 0.45 so its chunks are rooted in
            // the wall.
            m.add(Shape::Cylinder, {0, -1.95f, 0}, {3.2f, 0.5f, 3.2f}, kSoot)
                .add(Shape::Cylinder, {0, -0.85f, 0}, {2.6f, 2.7f, 2.6f}, kChar)
                .add(Shape::Cylinder, {0, -1.0f, 0}, {2.64f, 0.3f, 2.64f}, kRust)
                // The collar came down and hangs off one side.
                .add(Shape::Cylinder, {0.9f, 0.25f, 0.2f}, {2.6f, 0.35f, 2.6f}, kSoot, {0, 0, -38});
            brokenRim(m, 1.15f, 0.45f, 10, {0.75f, 1.3f, 0.35f}, 9);
            embers(m, {-0.2f, 0.55f, -0.1f}, 1.7f);
            debris(m, 2.0f, -2.2f, 8, 13);
            break;
        case TowerLook::Fortress:
            // The corner towers differ in height but share the ground at -2.5, so a height h needs
            // its centre at h / 2 - 2.5: 3.8 gives -0.6 and 2.2 gives -1.4. They are listed singly
            // because a pair would come out equal.
            m.add(Shape::Box, {0, -1.3f, 0}, {5.0f, 2.4f, 5.0f}, kChar)
                .add(Shape::Box, {0, -0.1f, 0}, {4.4f, 0.2f, 4.4f}, kSoot)
                .add(Shape::Cylinder, {2.5f, -0.6f, 2.5f}, {1.3f, 3.8f, 1.3f}, kSoot)
                .add(Shape::Cylinder, {-2.5f, -1.1f, 2.5f}, {1.3f, 2.8f, 1.3f}, kSoot)
                .add(Shape::Cylinder, {2.5f, -1.4f, -2.5f}, {1.3f, 2.2f, 1.3f}, kSoot)
                .add(Shape::Cylinder, {-2.5f, 0.0f, -2.5f}, {1.3f, 5.0f, 1.3f}, kSoot)
                .add(Shape::Box, {0, -1.6f, 2.52f}, {1.2f, 1.8f, 0.1f}, rgb(20, 18, 16))
                // Part of the roof fell in and leans on the broken walls.
                .add(Shape::Box, {0.6f, 0.2f, -0.4f}, {3.2f, 0.3f, 2.6f}, kScorched, {12, 20, -9});
            brokenRim(m, 2.2f, -0.1f, 14, {1.0f, 1.2f, 0.5f}, 21);
            embers(m, {-0.5f, 0.05f, 0.6f}, 2.6f);
            // The rubble circle is wider than half the 5.0 wall, to clear its flat sides, and lies
            // at the wall's foot.
            debris(m, 3.6f, -2.5f, 10, 27);
            break;
    }
    return m.build();
}

}  // namespace tb
