/*
 * Each frame tests the jet's position against the rectangle covered by the map's height grid and
 * switches the notice to match. The ground found is kept between frames and searched for again
 * when it is gone or inactive. Without an active jet or a ground, or once the component is
 * disabled, the notice is hidden.
 */
#include "game/vehicles/JetEdgeNotice.hpp"

#include "engine/core/scene.hpp"

namespace game {

void JetEdgeNotice::describe(tb::ClassBuilder<JetEdgeNotice>& b) {
    b.field("jet", &JetEdgeNotice::jet)
        .field("notice", &JetEdgeNotice::notice)
        .field("margin", &JetEdgeNotice::margin);
}

bool JetEdgeNotice::pastTheEdge(const tb::TerrainCollider& terrain, tb::Vec3 world, float margin) {
    const auto& heights = terrain.heights();
    if (!heights || heights->width < 2 || heights->depth < 2) return false;
    const tb::Vec3 local = terrain.object().transform().inverseTransformPoint(world);
    // A row of width samples spans width - 1 cells: with origin 0, width 5 and cellSize 2 the
    // ground ends at 8, and with margin 3 the notice starts beyond 11.
    const float right =
        heights->origin.x + static_cast<float>(heights->width - 1) * heights->cellSize;
    // The grid's origin has two coordinates, and its y is the near edge along local z.
    const float far =
        heights->origin.y + static_cast<float>(heights->depth - 1) * heights->cellSize;
    return local.x < heights->origin.x - margin || local.x > right + margin ||
           local.z < heights->origin.y - margin || local.z > far + margin;
}

const tb::TerrainCollider* JetEdgeNotice::mapGround() {
    const tb::TerrainCollider* known = ground_.get();
    // A map that was switched off still exists, so its activity is tested too; otherwise the jet
    // would be measured against a map out of play.
    if (!known || !known->object().activeInHierarchy()) {
        ground_ = tb::Ref<tb::TerrainCollider>(scene().findComponent<tb::TerrainCollider>());
        known = ground_.get();
    }
    return known;
}

void JetEdgeNotice::frameTick(float /*dt*/) {
    const tb::SceneObject* flying = jet.get();
    if (!flying || !flying->activeInHierarchy()) return show(false);
    const tb::TerrainCollider* ground = mapGround();
    show(ground && pastTheEdge(*ground, flying->transform().position(), margin));
}

void JetEdgeNotice::OnDisable() {
    show(false);
}

void JetEdgeNotice::show(bool on) {
    // This runs every frame, so the label is touched only when its state has to change.
    if (tb::SceneObject* label = notice.get(); label && label->activeSelf() != on)
        label->setActive(on);
}

}  // namespace game
