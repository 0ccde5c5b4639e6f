/*
 * Hands gravity and the layer collision masks from scene data to the scene's PhysicsWorld when the
 * component is enabled, and warns about masks that make no sense together. The fields are read in
 * OnEnable alone, so changing them later does not reach the world by itself.
 */
#include "engine/physics/physics_settings.hpp"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics_world.hpp"

namespace tb {
namespace {

// The first two layers of which one lists the other and not the other way round.
std::optional<std::pair<int, int>> firstDisagreement(const std::vector<LayerMask>& masks) {
    const auto lists = [&](int a, int b) {
        // A layer without a mask counts as listing all layers. If layer 1 leaves out 5 and only
        // two masks are given, the result is the pair 1 and 5.
        return static_cast<std::size_t>(a) >= masks.size() || masks[a].contains(b);
    };
    for (int a = 0; a < 32; ++a) {
        // Starting above a visits each pair once; a layer cannot disagree with itself.
        for (int b = a + 1; b < 32; ++b) {
            if (lists(a, b) != lists(b, a)) return std::pair{a, b};
        }
    }
    return std::nullopt;
}

}  // namespace

void PhysicsSettings::describe(ClassBuilder<PhysicsSettings>& b) {
    b.field("gravity", &PhysicsSettings::gravity);
    b.field("layerCollisions", &PhysicsSettings::layerCollisions);
}

void PhysicsSettings::OnEnable() {
    PhysicsWorld* world = scene().system<PhysicsWorld>();
    // Without a physics world there is nothing to set, so the masks are not checked either.
    if (!world) return;
    const std::string where = "PhysicsSettings on '" + object().name() + "'";
    if (layerCollisions.size() > 32) {
        log::warning(where + ": " + std::to_string(layerCollisions.size()) +
                     " layer masks given for 32 layers; the rest are ignored");
    }
    if (const auto pair = firstDisagreement(layerCollisions)) {
        log::warning(where + ": layers " + std::to_string(pair->first) + " and " +
                     std::to_string(pair->second) + " disagree on meeting; they do not collide");
    }
    world->setGravity(gravity);
    world->setLayerCollisionMasks(layerCollisions);
}

}  // namespace tb
