/*
 * Hands each frame's end to the advertising service.
 */
#include "engine/ads/ads_service.hpp"

#include "engine/ads/local_ads_sdk.hpp"
#include "engine/core/scene.hpp"

namespace tb {

void AdsService::frameEnd(Scene& scene, float /*alpha*/) {
    sdk_->update(scene);
}

AdsService& addLocalAdsService(Scene& scene, AdsSettings settings) {
    // Copies the settings; the next line moves them, so the order matters.
    auto sdk = std::make_unique<LocalAdsSdk>(settings);
    return scene.addSystem(std::make_unique<AdsService>(std::move(sdk), std::move(settings)));
}

}  // namespace tb
