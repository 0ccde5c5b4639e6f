#pragma once
// Past the edge of the map the jet flies on over land that has nothing to destroy: while the
// jet is out beyond the ground of the map in play, `notice` ("Turn back") shows; back over the
// map, or out of the jet, it hides. It only looks: the flight is not touched.
#include "engine/core/reflection.hpp"
#include "engine/physics/terrain_collider.hpp"

namespace game {

class JetEdgeNotice : public tb::ComponentOf<JetEdgeNotice> {
public:
    tb::Ref<tb::SceneObject> jet;
    tb::Ref<tb::SceneObject> notice;
    // How far past the map's ground, in world units, before the notice shows.
    float margin = 0.0f;

    static void describe(tb::ClassBuilder<JetEdgeNotice>& b);

    void frameTick(float dt) override;
    void OnDisable() override;

    // Whether a world position lies beyond the ground of `terrain` by more than `margin`.
    static bool pastTheEdge(const tb::TerrainCollider& terrain, tb::Vec3 world, float margin);

private:
    const tb::TerrainCollider* mapGround();
    void show(bool on);

    tb::Ref<tb::TerrainCollider> ground_;
};

}  // namespace game
