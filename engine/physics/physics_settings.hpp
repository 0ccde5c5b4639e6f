#pragma once
// Authored physics settings of a scene: world gravity and the layer matrix. Put one on a
// settings object; it is handed to the scene's PhysicsWorld each time it is enabled.
// `layerCollisions[a]` holds the layers that layer a meets (layers past the list meet all); two
// layers meet only when both agree, and a disagreement is reported once as a warning.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace tb {

class PhysicsSettings : public ComponentOf<PhysicsSettings> {
public:
    static void describe(ClassBuilder<PhysicsSettings>& b);

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerMask> layerCollisions;

    void OnEnable() override;
};

}  // namespace tb
