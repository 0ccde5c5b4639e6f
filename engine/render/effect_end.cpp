/*
 * Carries out an effect's chosen ending on its object: switch it off, have its scene destroy it,
 * or leave it alone.
 */
#include "engine/render/effect_end.hpp"

#include "engine/core/scene.hpp"

namespace tb {

void endEffect(SceneObject& object, EffectEnd end) {
    switch (end) {
        case EffectEnd::Deactivate:
            object.setActive(false);
            break;
        case EffectEnd::Destroy:
            object.scene().destroy(object);
            break;
        case EffectEnd::Nothing:
            break;
    }
}

}  // namespace tb
