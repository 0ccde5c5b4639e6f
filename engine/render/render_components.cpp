/*
 * Enters the rendering component types into the shared component registry, each under a string
 * name.
 */
#include "engine/render/render_components.hpp"

#include "engine/render/atmosphere.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/decal_projector.hpp"
#include "engine/render/flash_effect.hpp"
#include "engine/render/light.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/trail_effect.hpp"

namespace tb {

void registerRenderComponents() {
    ComponentRegistry& registry = ComponentRegistry::instance();
    // The names are plain strings, so renaming a class does not change the name it is registered
    // under. For this call to register another type, it needs its header included above and a line
    // here.
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<Atmosphere>("Atmosphere");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<DecalProjector>("DecalProjector");
    registry.add<ParticleEffect>("ParticleEffect");
    registry.add<FlashEffect>("FlashEffect");
    registry.add<TrailEffect>("TrailEffect");
}

}  // namespace tb
