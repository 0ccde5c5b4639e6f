/*
 * Copies the ambient light, fog and sky settings into the frame being collected, replacing
 * whatever an earlier contributor put there, and registers the same fields by name for reflection.
 */
#include "engine/render/atmosphere.hpp"

namespace tb {

void Atmosphere::describe(ClassBuilder<Atmosphere>& b) {
    b.field("ambientColor", &Atmosphere::ambientColor)
        .field("fog", &Atmosphere::fog)
        .field("fogColor", &Atmosphere::fogColor)
        .field("fogStart", &Atmosphere::fogStart)
        .field("fogEnd", &Atmosphere::fogEnd)
        .field("skyTopColor", &Atmosphere::skyTopColor)
        .field("skyHorizonColor", &Atmosphere::skyHorizonColor);
}

void Atmosphere::contribute(RenderSystem& system) {
    RenderFrame& f = system.collecting();
    f.ambient = ambientColor;
    f.fog = {fog, fogColor, fogStart, fogEnd};
    f.sky = {skyTopColor, skyHorizonColor};
}

}  // namespace tb
