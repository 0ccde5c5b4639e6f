#pragma once
// The advertising service as the game uses it: initialise once with the game's identifier,
// load a placement, show it. Results come back through the listener roles of ads_listeners.hpp.
// A listener must stay alive until its reports have come, or call forget() when it goes.
#include <string>
#include <string_view>

#include "engine/ads/ads_listeners.hpp"

namespace tb {

class Scene;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    virtual void initialize(std::string_view gameId, bool testMode,
                            AdsInitializationListener& listener) = 0;
    virtual void load(std::string_view placementId, AdsLoadListener& listener) = 0;
    virtual void show(std::string_view placementId, AdsShowListener& listener) = 0;

    virtual bool isSupported() const = 0;
    virtual std::string platformName() const = 0;

    // The service's turn once a frame, on the main thread: reports that are due are delivered
    // here, and an ad on screen runs on the unscaled clock.
    virtual void update(Scene& scene) = 0;

    // Drops every report still owed to these listeners (their owner is going away).
    virtual void forget(const AdsInitializationListener* init, const AdsLoadListener* load,
                        const AdsShowListener* show) = 0;
};

}  // namespace tb
