#pragma once
// Assembling the game's models from unit primitives: each part is placed, turned and sized in
// the model's own frame and painted one colour, so a whole model is one mesh and one draw.
#include "engine/assets/generated/mesh_data.hpp"

namespace tb::parts {

// Unit-sized primitives: box of side 1, cylinder and cone of diameter 1 and height 1 along Y,
// sphere of diameter 1, capsule of diameter 1 and height 2 along Y. Bevel is the unit box with
// its top face drawn in on every side (armour plate with chamfered edges); Wedge keeps the top's
// back half only, so its front slopes down to the bottom's front edge (a glacis).
enum class Shape { Box, Cylinder, Cone, Sphere, Capsule, Bevel, Wedge };

// Translate, then turn by Euler angles in degrees (Z, then X, then Y, as transforms do), then
// scale: the placement of a part as a scene object would have it.
Mat4 placement(Vec3 at, Vec3 size, Vec3 eulerDegrees = Vec3{0.0f});

// A linear colour from 0..255 sRGB-ish components, for readable recipes.
Color rgb(int r, int g, int b);

class ModelBuilder {
public:
    ModelBuilder& add(Shape shape, Vec3 at, Vec3 size, Color colour,
                      Vec3 eulerDegrees = Vec3{0.0f});
    // The same part mirrored across x = 0 as well (tracks, wheels, wings).
    ModelBuilder& addPair(Shape shape, Vec3 at, Vec3 size, Color colour,
                          Vec3 eulerDegrees = Vec3{0.0f});
    // The finished model, darkened towards its underside and where it meets the ground: the
    // light a real model loses under its own bulk, baked into the vertex colours.
    MeshData build();

private:
    MeshData mesh_;
};

}  // namespace tb::parts
