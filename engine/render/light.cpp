/*
 * Publishes the light's fields for reflection and hands the render system a copy of them on each
 * contribution. The direction is read from the transform at that moment, so turning the object
 * turns the light.
 */
#include "engine/render/light.hpp"

namespace tb {

void Light::describe(ClassBuilder<Light>& b) {
    b.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

void Light::contribute(RenderSystem& system) {
    DirectionalLight light;
    light.direction = transform().forward();
    light.color = color;
    light.intensity = intensity;
    light.shadows = shadows;
    light.shadowStrength = shadowStrength;
    light.shadowDistance = shadowDistance;
    system.offerLight(light);
}

}  // namespace tb
