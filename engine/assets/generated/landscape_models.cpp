/*
 * Builds rock, tree and house meshes by piling up simple coloured shapes. Each public function
 * starts an empty ModelBuilder, lets the chosen look add its parts, and returns what build() makes
 * of them. A part is given as centre, full size, colour and an optional turn in degrees about x, y
 * and z, so a box 3 high centred at y = 1.5 stands on the ground. Parts overlap or sink into each
 * other rather than meet exactly, which hides the joins.
 */
#include "engine/assets/generated/landscape_models.hpp"

#include "engine/assets/generated/scenery_palette.hpp"

namespace tb {
namespace {

using parts::ModelBuilder;
using parts::rgb;
using parts::Shape;
using namespace palette;

// Colours used by these models only; kStone, kBark and the other names not defined here come from
// the shared palette.
const Color kPlaster = rgb(214, 202, 176);
const Color kMoss = rgb(92, 116, 62);
const Color kLichen = rgb(156, 152, 104);
const Color kBasalt = rgb(84, 82, 84);
const Color kSpruce = rgb(34, 70, 50);
const Color kSpruceLight = rgb(44, 84, 58);
const Color kLeavesLight = rgb(96, 134, 62);
const Color kLeavesDark = rgb(56, 92, 48);
const Color kTimber = rgb(124, 88, 60);
const Color kTimberDark = rgb(72, 52, 38);
const Color kSlate = rgb(84, 90, 104);
const Color kFrame = rgb(226, 222, 210);
const Color kLime = rgb(228, 222, 206);
const Color kShutter = rgb(58, 98, 146);
const Color kAwning = rgb(178, 82, 56);

void boulder(ModelBuilder& m) {
    // The main sphere spans y = -0.1 to 0.7, so its underside is buried and no gap shows where it
    // curves away from the ground.
    m.add(Shape::Sphere, {0, 0.3f, 0}, {1.0f, 0.8f, 1.0f}, kStone)
        .add(Shape::Sphere, {0.3f, 0.45f, 0.15f}, {0.7f, 0.6f, 0.8f}, kStoneDark, {0, 30, 15})
        .add(Shape::Sphere, {-0.3f, 0.25f, -0.2f}, {0.65f, 0.5f, 0.6f}, kStone, {10, -20, 0});
}

// Bedded sandstone: flat plates stacked a little askew, moss on the top one.
void slab(ModelBuilder& m) {
    // Each plate starts a little below the top of the one under it: the lowest ends at 0.29 and
    // the next is centred to start at 0.26. The moss is centred on the top plate's upper face at
    // 0.72, so only its upper half shows.
    m.add(Shape::Bevel, {0, 0.12f, 0}, {1.08f, 0.34f, 0.9f}, kStone)
        .add(Shape::Bevel, {0.05f, 0.4f, -0.05f}, {0.92f, 0.28f, 0.78f}, kStoneDark, {0, -15, 4})
        .add(Shape::Bevel, {-0.1f, 0.62f, 0.05f}, {0.6f, 0.2f, 0.5f}, kStone, {0, 30, 0})
        .add(Shape::Sphere, {-0.1f, 0.72f, 0.05f}, {0.44f, 0.07f, 0.34f}, kMoss, {0, 30, 0});
}

// Broken, angular rock: tilted blocks with a lichen patch.
void crag(ModelBuilder& m) {
    // The lichen repeats the first block's turn {8, 30, 6} so that it lies along that block's
    // tilted top, 0.33 above its centre. Change both turns together, or the patch will cut into
    // the rock or lift off it.
    m.add(Shape::Box, {0, 0.3f, 0}, {0.72f, 0.66f, 0.7f}, kStone, {8, 30, 6})
        .add(Shape::Bevel, {0.22f, 0.5f, 0.18f}, {0.5f, 0.46f, 0.5f}, kStoneDark, {0, -20, 15})
        .add(Shape::Box, {-0.24f, 0.15f, -0.22f}, {0.44f, 0.34f, 0.4f}, kStoneDark, {0, 40, -10})
        .add(Shape::Sphere, {0.05f, 0.64f, -0.02f}, {0.36f, 0.06f, 0.34f}, kLichen, {8, 30, 6});
}

void spire(ModelBuilder& m) {
    // Centred at 0.9 and 2.0 tall, the main cone starts 0.1 below ground and peaks near 1.9; the
    // sphere covers the foot where the two cones meet.
    m.add(Shape::Cone, {0, 0.9f, 0}, {1.2f, 2.0f, 1.0f}, kStone, {0, 20, 6})
        .add(Shape::Sphere, {0.2f, 0.25f, 0.1f}, {1.1f, 0.6f, 0.9f}, kStoneDark)
        .add(Shape::Cone, {-0.35f, 0.5f, -0.2f}, {0.6f, 1.1f, 0.6f}, kStoneDark, {0, 0, -12});
}

// Two weathered needles leaning apart from one foot.
void twinSpire(ModelBuilder& m) {
    // The opposite signs of the z turns, -7 and 14, make the needles lean apart, and the low
    // sphere joins their feet.
    m.add(Shape::Sphere, {0, 0.15f, 0}, {1.1f, 0.45f, 0.9f}, kStoneDark)
        .add(Shape::Cone, {0.12f, 0.95f, 0}, {0.78f, 1.9f, 0.72f}, kStone, {0, 15, -7})
        .add(Shape::Cone, {-0.28f, 0.62f, 0.08f}, {0.56f, 1.2f, 0.52f}, kStoneDark, {0, -25, 14})
        .add(Shape::Sphere, {0.3f, 0.3f, -0.15f}, {0.42f, 0.32f, 0.4f}, kStone, {0, 40, 0});
}

// Basalt column: stacked blocks narrowing to a blunt top.
void column(ModelBuilder& m) {
    // The stacked parts overlap by a few centimetres: 0 to 0.6, 0.56 to 1.12, 1.09 to 1.57, then
    // the cap from 1.55 to 1.89. Changing one height means moving every part above it.
    m.add(Shape::Bevel, {0, 0.3f, 0}, {1.0f, 0.6f, 0.84f}, kBasalt)
        .add(Shape::Bevel, {0.04f, 0.84f, 0.02f}, {0.8f, 0.56f, 0.68f}, kStoneDark, {0, 15, 0})
        .add(Shape::Bevel, {-0.02f, 1.33f, 0}, {0.62f, 0.48f, 0.54f}, kBasalt, {0, -10, 0})
        .add(Shape::Cone, {0, 1.72f, 0}, {0.46f, 0.34f, 0.42f}, kStoneDark, {0, 20, 0})
        .add(Shape::Box, {-0.36f, 0.12f, 0.3f}, {0.3f, 0.24f, 0.26f}, kStone, {0, 35, 0});
}

void pine(ModelBuilder& m) {
    // The trunk ends at 1.2, inside the lowest cone, which starts at 0.9. Each further cone starts
    // below the tip of the one before, so the trunk never shows between tiers.
    m.add(Shape::Cylinder, {0, 0.6f, 0}, {0.3f, 1.2f, 0.3f}, kBark)
        .add(Shape::Cone, {0, 1.9f, 0}, {2.4f, 2.0f, 2.4f}, kNeedles)
        .add(Shape::Cone, {0, 2.9f, 0}, {1.8f, 1.8f, 1.8f}, kNeedles)
        .add(Shape::Cone, {0, 3.8f, 0}, {1.1f, 1.5f, 1.1f}, kNeedles);
}

// Taller and darker than the pine, in five narrow tiers.
void spruce(ModelBuilder& m) {
    // Ends at 1.0, hidden in the first tier, whose base is at 1.45 - 1.3 / 2 = 0.8.
    m.add(Shape::Cylinder, {0, 0.5f, 0}, {0.28f, 1.0f, 0.28f}, kBark);
    // Here y is a tier's centre, not its base. Neighbouring tiers must overlap: the first reaches
    // 2.1 and the second starts at 1.6.
    const struct {
        float y, width, height;
    } tiers[] = {
        {1.45f, 2.0f, 1.3f}, {2.2f, 1.7f, 1.2f},  {2.9f, 1.36f, 1.1f},
        {3.55f, 1.0f, 1.0f}, {4.15f, 0.6f, 0.9f},
    };
    // Alternating the two greens sets the tiers apart; with five of them, the bottom and the top
    // are both dark.
    bool light = false;
    for (const auto& t : tiers) {
        m.add(Shape::Cone, {0, t.y, 0}, {t.width, t.height, t.width},
              light ? kSpruceLight : kSpruce);
        light = !light;
    }
}

// A round crown of three greens over a bare trunk with two limbs.
void broadleaf(ModelBuilder& m) {
    // The limbs are placed by their middles, so offset and tilt belong together. The first, 1.0
    // long and tilted 40 degrees, has its low end at x = 0.35 - 0.5 * sin 40, about 0.03, which is
    // inside the trunk, and its high end in the crown.
    m.add(Shape::Cylinder, {0, 1.1f, 0}, {0.32f, 2.2f, 0.32f}, kBark)
        .add(Shape::Cylinder, {0.35f, 2.1f, 0}, {0.14f, 1.0f, 0.14f}, kBark, {0, 0, -40})
        .add(Shape::Cylinder, {-0.3f, 2.3f, 0.1f}, {0.12f, 0.9f, 0.12f}, kBark, {0, 20, 35})
        .add(Shape::Sphere, {0, 3.0f, 0}, {2.5f, 2.0f, 2.4f}, kLeaves)
        .add(Shape::Sphere, {0.55f, 2.7f, 0.4f}, {1.5f, 1.3f, 1.4f}, kLeavesLight)
        .add(Shape::Sphere, {-0.5f, 3.3f, -0.3f}, {1.6f, 1.4f, 1.5f}, kLeavesDark)
        .add(Shape::Sphere, {0.1f, 3.8f, 0.4f}, {1.2f, 0.9f, 1.1f}, kLeavesLight);
}

void cottage(ModelBuilder& m) {
    // The roof is a square bar turned 45 degrees about z, giving a ridge along z. Half the
    // diagonal of 4.3 is about 3.04, so from its centre at y = 3 it peaks near 6.04 and its eaves
    // just pass the walls at x = 3.
    m.add(Shape::Box, {0, 1.5f, 0}, {6.0f, 3.0f, 5.0f}, kPlaster)
        .add(Shape::Box, {0, 3.0f, 0}, {4.3f, 4.3f, 5.6f}, kRoof, {0, 0, 45})
        .add(Shape::Box, {0, 1.0f, 2.52f}, {1.1f, 2.0f, 0.1f}, kBark)
        .addPair(Shape::Box, {1.8f, 1.7f, 2.52f}, {1.0f, 0.9f, 0.1f}, kWindow)
        .addPair(Shape::Box, {3.02f, 1.7f, 0}, {0.1f, 0.9f, 1.2f}, kWindow)
        .add(Shape::Box, {1.6f, 4.6f, -1.0f}, {0.6f, 1.6f, 0.6f}, kBrick);
}

// A timber house on a stone footing, slate roof ridged across, a dormer and a stone chimney.
void timber(ModelBuilder& m) {
    // The roof bar is turned about x, so this ridge runs along x, at 2.6 + 3.6 * 0.707, about
    // 5.15. Its centre sits at the wall tops, and moving it shifts eaves and ridge alike. Each
    // pane is smaller than its frame and stands 0.03 further out, which leaves a border visible
    // and keeps the two faces from flickering in one plane.
    m.add(Shape::Box, {0, 0.25f, 0}, {6.0f, 0.5f, 5.2f}, kStoneDark)
        .add(Shape::Box, {0, 1.55f, 0}, {5.8f, 2.1f, 5.0f}, kTimber)
        .addPair(Shape::Box, {2.85f, 1.55f, 2.45f}, {0.24f, 2.1f, 0.24f}, kTimberDark)
        .addPair(Shape::Box, {2.85f, 1.55f, -2.45f}, {0.24f, 2.1f, 0.24f}, kTimberDark)
        .add(Shape::Box, {0, 2.05f, 2.51f}, {5.8f, 0.14f, 0.06f}, kTimberDark)
        .add(Shape::Box, {0, 2.05f, -2.51f}, {5.8f, 0.14f, 0.06f}, kTimberDark)
        .add(Shape::Box, {0, 2.6f, 0}, {6.2f, 3.6f, 3.6f}, kSlate, {45, 0, 0})
        // Door under a little porch roof, framed windows either side.
        .add(Shape::Box, {0.9f, 1.0f, 2.53f}, {1.0f, 1.9f, 0.1f}, kTimberDark)
        .add(Shape::Box, {0.9f, 2.15f, 2.66f}, {1.5f, 0.08f, 0.3f}, kSlate, {-12, 0, 0})
        .add(Shape::Box, {-1.6f, 1.55f, 2.52f}, {1.1f, 1.0f, 0.08f}, kFrame)
        .add(Shape::Box, {-1.6f, 1.55f, 2.55f}, {0.9f, 0.8f, 0.08f}, kWindow)
        .add(Shape::Box, {2.2f, 1.55f, 2.52f}, {0.8f, 1.0f, 0.08f}, kFrame)
        .add(Shape::Box, {2.2f, 1.55f, 2.55f}, {0.6f, 0.8f, 0.08f}, kWindow)
        .addPair(Shape::Box, {2.92f, 1.55f, 0}, {0.08f, 1.0f, 1.3f}, kFrame)
        .addPair(Shape::Box, {2.95f, 1.55f, 0}, {0.08f, 0.8f, 1.1f}, kWindow)
        .add(Shape::Box, {-0.6f, 3.4f, 1.3f}, {1.2f, 1.0f, 1.0f}, kTimber)
        .add(Shape::Box, {-0.6f, 3.95f, 1.3f}, {1.0f, 1.0f, 1.1f}, kSlate, {0, 0, 45})
        .add(Shape::Box, {-0.6f, 3.6f, 1.82f}, {0.6f, 0.42f, 0.06f}, kWindow)
        .add(Shape::Box, {-1.9f, 4.3f, -0.8f}, {0.55f, 1.7f, 0.55f}, kStone)
        .add(Shape::Box, {-1.9f, 5.2f, -0.8f}, {0.65f, 0.12f, 0.65f}, kStoneDark);
}

// A whitewashed two-storey house with a flat roof: blue shutters, an awning over the door, a
// water tank and a stair hut on top.
void townhouse(ModelBuilder& m) {
    // The plinth and the floor band are 0.1 larger than the walls, so they stand out 0.05 on each
    // side. The side parapets are 4.4 long to fit exactly between the inner faces of the front and
    // back ones at z = 2.2 and -2.2. addPair mirrors a part across x = 0, which is why the middle
    // upper window is added singly.
    m.add(Shape::Box, {0, 2.5f, 0}, {5.4f, 5.0f, 4.6f}, kLime)
        .add(Shape::Box, {0, 2.5f, 0}, {5.5f, 0.18f, 4.7f}, kConcrete)
        .add(Shape::Box, {0, 0.2f, 0}, {5.5f, 0.4f, 4.7f}, kStoneDark)
        .add(Shape::Box, {0, 5.25f, 2.3f}, {5.6f, 0.5f, 0.2f}, kLime)
        .add(Shape::Box, {0, 5.25f, -2.3f}, {5.6f, 0.5f, 0.2f}, kLime)
        .addPair(Shape::Box, {2.7f, 5.25f, 0}, {0.2f, 0.5f, 4.4f}, kLime)
        .add(Shape::Box, {0, 5.02f, 0}, {5.2f, 0.06f, 4.4f}, kConcrete)
        .add(Shape::Cylinder, {1.4f, 5.5f, -1.0f}, {0.9f, 0.9f, 0.9f}, rgb(64, 72, 82))
        .add(Shape::Box, {-1.5f, 5.45f, -1.1f}, {1.3f, 0.9f, 1.3f}, kLime)
        .add(Shape::Box, {0, 1.0f, 2.32f}, {1.0f, 2.0f, 0.1f}, kTimberDark)
        .add(Shape::Box, {0, 2.2f, 2.55f}, {1.8f, 0.08f, 0.5f}, kAwning, {-18, 0, 0})
        .addPair(Shape::Box, {1.75f, 1.5f, 2.32f}, {0.8f, 1.0f, 0.08f}, kWindow)
        .addPair(Shape::Box, {1.75f, 3.7f, 2.32f}, {0.8f, 1.0f, 0.08f}, kWindow)
        .add(Shape::Box, {0, 3.7f, 2.32f}, {0.8f, 1.0f, 0.08f}, kWindow)
        .addPair(Shape::Box, {2.72f, 1.5f, 0.9f}, {0.08f, 1.0f, 0.8f}, kWindow)
        .addPair(Shape::Box, {2.72f, 3.7f, -0.9f}, {0.08f, 1.0f, 0.8f}, kWindow);
    // Shutters either side of the front's windows.
    for (float x : {1.75f, -1.75f, 0.0f}) {
        // These positions repeat those of the front windows above, so a window that moves needs
        // its entry here changed as well.
        for (float y : {1.5f, 3.7f}) {
            // The exact comparison is sound because x is copied straight from the literal 0.0f in
            // the list.
            if (x == 0.0f && y < 2.0f) continue;  // the door
            // A window is 0.4 wide each side of x and a shutter 0.14 each side of its own centre,
            // so an offset of 0.55 leaves a 0.01 gap between them.
            m.add(Shape::Box, {x - 0.55f, y, 2.34f}, {0.28f, 1.05f, 0.06f}, kShutter)
                .add(Shape::Box, {x + 0.55f, y, 2.34f}, {0.28f, 1.05f, 0.06f}, kShutter);
        }
    }
}

}  // namespace

// A new look needs its own case: with no default, a value that matches none leaves the builder
// empty when build() is called. The same holds for trees and houses.
MeshData makeRock(RockLook look) {
    ModelBuilder m;
    switch (look) {
        case RockLook::Boulder:
            boulder(m);
            break;
        case RockLook::Slab:
            slab(m);
            break;
        case RockLook::Crag:
            crag(m);
            break;
        case RockLook::Spire:
            spire(m);
            break;
        case RockLook::TwinSpire:
            twinSpire(m);
            break;
        case RockLook::Column:
            column(m);
            break;
    }
    return m.build();
}

// The builder is local, so calls share no state and every call assembles the tree afresh.
MeshData makeTree(TreeLook look) {
    ModelBuilder m;
    switch (look) {
        case TreeLook::Pine:
            pine(m);
            break;
        case TreeLook::Spruce:
            spruce(m);
            break;
        case TreeLook::Broadleaf:
            broadleaf(m);
            break;
    }
    return m.build();
}

// Doors and main windows are on the +z side in every look, so one can replace another without
// turning the house.
MeshData makeHouse(HouseLook look) {
    ModelBuilder m;
    switch (look) {
        case HouseLook::Cottage:
            cottage(m);
            break;
        case HouseLook::Timber:
            timber(m);
            break;
        case HouseLook::Townhouse:
            townhouse(m);
            break;
    }
    return m.build();
}

}  // namespace tb
