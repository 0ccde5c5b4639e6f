#pragma once
// The camera rig. It follows the vehicle in play (RunTank) on every frame tick: a tank by position
// and heading, the jet in full. Behind a tank the camera sits on one of a row of camera points
// that climb up and back from the tank (children 2 on), chosen by the zoom and pulled in to the
// nearest blocked point; behind the jet it sits at a fixed offset. Child 0 is the camera, child 1
// an authored child the rig keeps.
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace tb {
template <class T>
class ClassBuilder;
}

namespace game {

class CameraScript : public tb::ComponentOf<CameraScript> {
public:
    static void describe(tb::ClassBuilder<CameraScript>& b);

    // Children before the camera points: the camera and the rig's second authored child.
    static constexpr int kFirstPointIndex = 2;
    // Blocked points nearer than this are reached only by zooming in.
    static constexpr int kFirstPullInIndex = 6;

    tb::Ref<tb::SceneObject> RunTank;  // written by code: the profile, the vehicle switch
    tb::Vec3 tankCamEuler{0.0f};
    tb::Vec3 jetCamPos{0.0f};
    tb::Vec3 jetCamEuler{0.0f};
    tb::Ref<tb::SceneObject> nullPoint;
    int TotalPoint = 0;
    // The zoom, 0 to TotalPoint, written by code and the zoom buttons: the camera's usual spot
    // is child SetLimit - 1, so 2 is the rig's second child, and 1 and 0 leave it where it is.
    int SetLimit = 0;
    bool setCam = false;        // written by code
    bool pointCreated = false;  // written by code

    // Local position of the camera point built k-th (child k + 2).
    static tb::Vec3 pointPosition(int k);

    void SetReloaded();
    void ZoomInVoid();
    void ZoomOutVoid();

    void frameTick(float dt) override;
    void physicsTick(float step) override;

private:
    tb::TimedRoutine ReloadedFrame();
    void placeBehindTank();
    void placeCamera(const tb::Vec3& localPosition, const tb::Vec3& localEuler);
    tb::SceneObject* camera() const;
    // The child at `index` when it is a camera point, else null.
    tb::SceneObject* cameraPoint(int index) const;

    std::optional<tb::RoutineId> rebuild_;  // a rebuild waiting for its frame
    // Old points asked to go; the rebuild waits until they have (a call made between two frames
    // sees them removed only at the end of the next one).
    std::vector<tb::Ref<tb::SceneObject>> retiring_;
};

}  // namespace game
