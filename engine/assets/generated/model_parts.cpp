#include "engine/assets/generated/model_parts.hpp"

#include <utility>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/capsule_mesh.hpp"
#include "engine/assets/generated/cone_mesh.hpp"
#include "engine/assets/generated/cylinder_mesh.hpp"
#include "engine/assets/generated/mesh_merge.hpp"
#include "engine/assets/generated/sphere_mesh.hpp"

namespace tb::parts {
namespace {

const MeshData& primitive(Shape shape) {
    // Few segments: the parts are small on screen and a model is made of many of them.
    static const MeshData box = makeBox();
    static const MeshData cylinder = makeCylinder(0.5f, 1.0f, 16);
    static const MeshData cone = makeCone(0.5f, 1.0f, 16);
    static const MeshData sphere = makeSphere(0.5f, 16, 10);
    static const MeshData capsule = makeCapsule(0.5f, 2.0f, 16, 4);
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
    return std::move(mesh_);
}

}  // namespace tb::parts
