#pragma once
// The small scene the render tests look at: a ground plane, a box turned 45 degrees so one
// side faces the light and the other does not, the sun low from the left so the shadow falls
// to the right, and fog far away.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/generated/box_mesh.hpp"
#include "engine/assets/generated/plane_mesh.hpp"
#include "engine/render/camera_matrices.hpp"
#include "engine/render/renderer.hpp"

namespace tb::testing {

struct TestScene {
    MeshHandle ground;
    MeshHandle box;
    RenderFrame frame;

    static constexpr Vec3 kBoxCentre{0.0f, 1.0f, 0.0f};
    // Centres of the two box faces the camera sees, and their outward normals.
    static Vec3 litFace() { return kBoxCentre + Vec3(-0.7071f, 0.0f, -0.7071f) * 1.0f; }
    static Vec3 darkFace() { return kBoxCentre + Vec3(0.7071f, 0.0f, -0.7071f) * 1.0f; }
    // Ground points: one in the box's shadow, one in full sun.
    static Vec3 shadowedGround() { return {2.2f, 0.0f, 0.0f}; }
    static Vec3 sunlitGround() { return {-3.0f, 0.0f, 1.0f}; }
    // Past the fog's end, yet pixels clear of the ground's far edge, which antialiasing blends
    // with the sky.
    static Vec3 foggedGround() { return {0.0f, 0.0f, 250.0f}; }

    explicit TestScene(Renderer& renderer) {
        ground = renderer.createMesh(makePlane(Vec2(1000.0f)), "ground");
        box = renderer.createMesh(makeBox(Vec3(2.0f)), "box");

        frame.camera.position = {0.0f, 4.0f, -10.0f};
        frame.camera.rotation =
            glm::angleAxis(20.0f * kDegToRad, Vec3(1, 0, 0));  // looks down a little
        frame.camera.verticalFovDegrees = 60.0f;
        frame.camera.farPlane = 600.0f;
        frame.light.direction = glm::normalize(Vec3(1.0f, -0.7f, 0.0f));
        frame.light.color = {1, 1, 1, 1};
        frame.light.intensity = 0.9f;
        frame.ambient = {0.25f, 0.25f, 0.25f, 1};
        frame.fog = {true, {0.8f, 0.8f, 0.85f, 1}, 60.0f, 200.0f};
        frame.sky = {{0.1f, 0.3f, 0.8f, 1}, {0.7f, 0.8f, 0.9f, 1}};

        MeshDraw g;
        g.mesh = ground;
        g.material.baseColor = {0.5f, 0.6f, 0.4f, 1};
        frame.meshes.push_back(g);
        MeshDraw b;
        b.mesh = box;
        b.material.baseColor = {0.8f, 0.3f, 0.2f, 1};
        b.model = glm::translate(Mat4(1.0f), kBoxCentre) *
                  glm::mat4_cast(glm::angleAxis(45.0f * kDegToRad, Vec3(0, 1, 0)));
        frame.meshes.push_back(b);
    }
};

// Pixel (column, row from the top) where a world point lands in a frame of `size`.
inline glm::ivec2 pixelOf(const RenderFrame& frame, PixelSize size, const Vec3& world) {
    const CameraMatrices m = cameraMatrices(
        frame.camera, static_cast<float>(size.width) / static_cast<float>(size.height));
    const Vec4 clip = m.viewProjection * Vec4(world, 1.0f);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {static_cast<int>(std::floor((ndc.x * 0.5f + 0.5f) * size.width)),
            static_cast<int>(std::floor((0.5f - ndc.y * 0.5f) * size.height))};
}

}  // namespace tb::testing
