#pragma once
// The three roles a caller of the advertising service plays. Every report comes later than the
// call that asked for it (never inside it), on the main thread, between frames.
#include <string_view>

#include "engine/ads/ads_types.hpp"

namespace tb {

class AdsInitializationListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, std::string_view message) = 0;

protected:
    ~AdsInitializationListener() = default;
};

class AdsLoadListener {
public:
    virtual void OnAdLoaded(std::string_view placementId) = 0;
    virtual void OnAdFailedToLoad(std::string_view placementId, AdsLoadError error,
                                  std::string_view message) = 0;

protected:
    ~AdsLoadListener() = default;
};

class AdsShowListener {
public:
    virtual void OnShowStart(std::string_view placementId) = 0;
    virtual void OnShowClick(std::string_view placementId) = 0;
    virtual void OnShowFailure(std::string_view placementId, AdsShowError error,
                               std::string_view message) = 0;
    virtual void OnShowComplete(std::string_view placementId, AdsCompletionState state) = 0;

protected:
    ~AdsShowListener() = default;
};

}  // namespace tb
