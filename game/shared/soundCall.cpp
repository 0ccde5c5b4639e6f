/*
 * Finds or makes the scene's sound registry and passes play and stop requests through it to the
 * published sources.
 */
#include "game/shared/soundCall.hpp"

#include <memory>
#include <utility>

namespace game {

soundCall& soundCall::of(tb::Scene& scene) {
    if (soundCall* existing = scene.system<soundCall>()) return *existing;
    return scene.addSystem(std::make_unique<soundCall>());
}

void soundCall::play(const tb::Scene& scene, Sound sound) {
    const soundCall* registry = scene.system<soundCall>();
    // A missing registry and an unpublished source both end as null here, so one test covers them.
    if (tb::AudioSource* source = registry ? registry->source(sound) : nullptr) source->play();
}

void soundCall::stop(const tb::Scene& scene, Sound sound) {
    const soundCall* registry = scene.system<soundCall>();
    if (tb::AudioSource* source = registry ? registry->source(sound) : nullptr) source->stop();
}

void soundCall::publish(Sound sound, tb::Ref<tb::AudioSource> source) {
    // Publishing a sound again replaces its earlier source.
    sources_[soundIndex(sound)] = std::move(source);
}

}  // namespace game
