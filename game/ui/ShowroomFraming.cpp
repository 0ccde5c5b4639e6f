/*
 * Recomputes a camera's vertical angle each late tick from the window's shape. Awake stores the
 * authored angle, and lateTick does nothing until that has happened, so the stored angle stays the
 * base for every later result.
 */
#include "game/ui/ShowroomFraming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

void ShowroomFraming::describe(tb::ClassBuilder<ShowroomFraming>& b) {
    b.field("horizontalFieldOfView", &ShowroomFraming::horizontalFieldOfView);
}

float ShowroomFraming::verticalFieldOfView(float verticalDegrees, float horizontalDegrees,
                                           float aspect) {
    if (aspect <= 0.0f) return verticalDegrees;
    const float halfAcross = glm::radians(std::clamp(horizontalDegrees, 1.0f, 170.0f)) / 2;
    // With 60 degrees across and aspect 0.5, tan(30) / 0.5 is about 1.155, which needs about 98
    // degrees; at 16:9 it needs only 36, so an authored 60 stands.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfAcross) / aspect));
    return std::clamp(std::max(verticalDegrees, needed), 1.0f, 170.0f);
}

void ShowroomFraming::Awake() {
    if (const tb::Camera* camera = object().getComponent<tb::Camera>()) {
        authoredFieldOfView_ = camera->fieldOfView;
        taken_ = true;
    }
}

void ShowroomFraming::lateTick(float /*dt*/) {
    tb::Camera* camera = object().getComponent<tb::Camera>();
    const tb::UiSystem* ui = scene().system<tb::UiSystem>();
    if (!camera || !ui || !taken_) return;
    const tb::PixelSize window = ui->windowSize();
    if (window.width <= 0 || window.height <= 0) return;
    const float aspect = static_cast<float>(window.width) / static_cast<float>(window.height);
    // Starting from the camera's current angle instead would keep a narrow window's widening after
    // the window grew wide again.
    camera->fieldOfView = verticalFieldOfView(authoredFieldOfView_, horizontalFieldOfView, aspect);
}

}  // namespace game
