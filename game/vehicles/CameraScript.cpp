/*
 * Keeps the camera behind the vehicle in two halves: on frame ticks the rig takes the vehicle's
 * position and rotation, and on physics ticks the camera, a child of the rig, is put at a local
 * offset inside it. Both halves tell tank from jet by the vehicle's layer, and on another layer
 * they change nothing. SetReloaded asks for the old camera points to be destroyed and starts a
 * routine that builds new ones once those are gone. Placement behind a tank depends on
 * pointCreated, which is down while points are being replaced.
 */
#include "game/vehicles/CameraScript.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene.hpp"
#include "game/vehicles/JetScript.hpp"
#include "game/vehicles/TankScript.hpp"
#include "game/vehicles/camPointScript.hpp"

namespace game {

namespace {
constexpr int kCameraIndex = 0;
}  // namespace

void CameraScript::describe(tb::ClassBuilder<CameraScript>& b) {
    b.field("tankCamEuler", &CameraScript::tankCamEuler)
        .field("jetCamPos", &CameraScript::jetCamPos)
        .field("jetCamEuler", &CameraScript::jetCamEuler)
        .field("nullPoint", &CameraScript::nullPoint)
        .field("TotalPoint", &CameraScript::TotalPoint)
        .method("SetReloaded", &CameraScript::SetReloaded)
        .method("ZoomInVoid", &CameraScript::ZoomInVoid)
        .method("ZoomOutVoid", &CameraScript::ZoomOutVoid);
}

// Each step adds 0.2 up and 0.4 back, starting four steps out: k = 0 gives (0, 0.8, -1.6) and k =
// 4 gives (0, 1.6, -3.2).
tb::Vec3 CameraScript::pointPosition(int k) {
    const float steps = static_cast<float>(k + 4);
    return {0.0f, 0.2f * steps, -0.4f * steps};
}

tb::SceneObject* CameraScript::camera() const {
    if (object().childCount() <= kCameraIndex) return nullptr;
    return &object().child(kCameraIndex);
}

// Answers null for an index out of range and for a child without a camPointScript, so a caller may
// pass an index without checking it first.
tb::SceneObject* CameraScript::cameraPoint(int index) const {
    if (index < kFirstPointIndex || index >= static_cast<int>(object().childCount())) {
        return nullptr;
    }
    tb::SceneObject& point = object().child(static_cast<std::size_t>(index));
    return point.getComponent<camPointScript>() ? &point : nullptr;
}

void CameraScript::frameTick(float /*dt*/) {
    if (!RunTank) return;
    tb::Transform& rig = transform();
    const tb::Transform& vehicle = RunTank->transform();
    if (RunTank->layer() == TankScript::kAliveLayer) {
        rig.setPosition(vehicle.position());
        // Only the heading is copied, so the rig stays level when the tank pitches or rolls on a
        // slope.
        rig.setLocalEulerAngles({0.0f, vehicle.localEulerAngles().y, 0.0f});
    } else if (RunTank->layer() == JetScript::kJetLayer) {
        rig.setPosition(vehicle.position());
        rig.setLocalEulerAngles(vehicle.localEulerAngles());
    }
}

void CameraScript::physicsTick(float /*step*/) {
    if (!RunTank) return;
    if (RunTank->layer() == TankScript::kAliveLayer) {
        placeBehindTank();
    } else if (RunTank->layer() == JetScript::kJetLayer) {
        placeCamera(jetCamPos, jetCamEuler);
    }
}

void CameraScript::placeBehindTank() {
    if (!pointCreated) return;
    setCam = false;
    const int children = static_cast<int>(object().childCount());
    // Goes from the nearest point outwards and takes the first with triggerPoint set. SetLimit
    // bounds the search at the zoomed spot: with SetLimit 9 it tries children 6, 7 and 8, and 8 is
    // where the camera would sit anyway.
    for (int i = kFirstPullInIndex; i < children && i < SetLimit; ++i) {
        const tb::SceneObject* point = cameraPoint(i);
        if (point && point->getComponent<camPointScript>()->triggerPoint) {
            placeCamera(point->transform().localPosition(), tankCamEuler);
            setCam = true;
            return;
        }
    }
    // Zoomed in past the first camera point the camera goes to the rig's second child; one
    // step further it would go to itself, and then to no child at all: it stays where it is.
    const int spot = SetLimit - 1;
    if (spot <= kCameraIndex || spot >= children) return;
    placeCamera(object().child(static_cast<std::size_t>(spot)).transform().localPosition(),
                tankCamEuler);
}

void CameraScript::placeCamera(const tb::Vec3& localPosition, const tb::Vec3& localEuler) {
    tb::SceneObject* cam = camera();
    if (!cam) return;
    // The values are local to the rig, so between physics ticks the camera still moves with it.
    cam->transform().setLocalPosition(localPosition);
    cam->transform().setLocalEulerAngles(localEuler);
}

void CameraScript::SetReloaded() {
    if (object().childCount() > kFirstPointIndex) {
        // With the flag down, physics ticks leave the camera behind a tank where it is, and do not
        // read points that are about to go.
        pointCreated = false;
        for (std::size_t i = kFirstPointIndex; i < object().childCount(); ++i) {
            tb::SceneObject& old = object().child(i);
            // The reference is kept past the destroy request because it turns empty once the
            // object is gone, which is what the routine waits for.
            retiring_.emplace_back(old);
            scene().destroy(old);
        }
    }
    // Two calls in one frame would otherwise build the points twice.
    if (rebuild_) stopRoutine(*rebuild_);
    rebuild_ = startRoutine(ReloadedFrame());
}

tb::TimedRoutine CameraScript::ReloadedFrame() {
    // At least one frame passes before building, even when there were no old points to wait for.
    co_await tb::NextFrame{};
    while (std::any_of(retiring_.begin(), retiring_.end(),
                       [](const tb::Ref<tb::SceneObject>& old) { return bool(old); })) {
        co_await tb::NextFrame{};
    }
    retiring_.clear();
    // Forgotten before the exits below, so that a later SetReloaded does not try to stop a routine
    // that has already ended.
    rebuild_.reset();
    // The vehicle is tested after the wait because it may have changed meanwhile; the jet's camera
    // uses a fixed offset and needs no points.
    if (!RunTank || RunTank->layer() != TankScript::kAliveLayer) co_return;
    if (!nullPoint) {
        tb::log::warning("CameraScript on '" + object().name() +
                         "': nullPoint is not set, so the tank has no camera points");
        co_return;
    }
    // The k-th point has to end up as child k + 2, which works only when the old points have
    // already left the list of children.
    for (int k = 0; k < TotalPoint; ++k) {
        tb::SceneObject& point = scene().instantiate(*nullPoint, &object());
        point.setName("camPoint");
        point.transform().setLocalPosition(pointPosition(k));
        point.setActive(true);
    }
    // A rebuild also resets the zoom to its upper limit, whatever the player had chosen before.
    SetLimit = TotalPoint;
    pointCreated = true;
}

void CameraScript::ZoomInVoid() {
    if (SetLimit > 0) --SetLimit;
    // SetLimit is public, so this catches a value set below zero elsewhere, which the step above
    // would leave as it is.
    if (SetLimit < 0) SetLimit = 0;
}

void CameraScript::ZoomOutVoid() {
    if (SetLimit < TotalPoint) ++SetLimit;
    // Brings the zoom back into range when TotalPoint is now below it: with SetLimit 12 and
    // TotalPoint 10 the result is 10.
    if (SetLimit > TotalPoint) SetLimit = TotalPoint;
}

}  // namespace game
