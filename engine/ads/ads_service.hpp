#pragma once
// The scene's way to the advertising service: the wrapper component finds it with
// scene().system<AdsService>(), takes the deployment settings from it and calls the service.
// Each frame it gives the service its turn.
#include <memory>

#include "engine/ads/ads_sdk.hpp"
#include "engine/ads/ads_settings.hpp"
#include "engine/core/scene_system.hpp"

namespace tb {

class AdsService : public SceneSystem {
public:
    AdsService(std::unique_ptr<AdsSdk> sdk, AdsSettings settings)
        : sdk_(std::move(sdk)), settings_(std::move(settings)) {}

    AdsSdk& sdk() { return *sdk_; }
    const AdsSettings& settings() const { return settings_; }

    void frameEnd(Scene& scene, float alpha) override;

private:
    std::unique_ptr<AdsSdk> sdk_;
    AdsSettings settings_;
};

// Adds the local test-ad service, made from `settings`, to the scene.
AdsService& addLocalAdsService(Scene& scene, AdsSettings settings);

}  // namespace tb
