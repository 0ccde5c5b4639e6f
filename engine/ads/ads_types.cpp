/*
 * Turns the service's error and completion codes into the fixed upper-case words of its reports.
 * The enum type of the argument picks the overload, and the views returned point at string
 * literals, so they stay valid for the whole run.
 */
#include "engine/ads/ads_types.hpp"

namespace tb {

std::string_view adsErrorName(AdsInitializationError error) {
    switch (error) {
        case AdsInitializationError::InternalError:
            return "INTERNAL_ERROR";
        case AdsInitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsInitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
        // Leaves the switch for the shared return below, which also catches a number cast to the
        // enum that matches no case. With no default label, a compiler's switch warning can point
        // out an enumerator added later.
        case AdsInitializationError::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string_view adsErrorName(AdsLoadError error) {
    switch (error) {
        case AdsLoadError::Initialization:
            // Not the enumerator's name spelled out, unlike the other words here.
            return "INITIALIZE_FAILED";
        case AdsLoadError::InternalError:
            return "INTERNAL_ERROR";
        case AdsLoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsLoadError::NoFill:
            return "NO_FILL";
        case AdsLoadError::Timeout:
            return "TIMEOUT";
        case AdsLoadError::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string_view adsErrorName(AdsShowError error) {
    switch (error) {
        case AdsShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case AdsShowError::NotReady:
            return "NOT_READY";
        case AdsShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case AdsShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case AdsShowError::NoConnection:
            return "NO_CONNECTION";
        case AdsShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case AdsShowError::InternalError:
            // The initialization and load overloads give this word too, so the text alone does not
            // tell which step failed.
            return "INTERNAL_ERROR";
        case AdsShowError::Unknown:
            break;
    }
    return "UNKNOWN";
}

std::string_view adsCompletionName(AdsCompletionState state) {
    switch (state) {
        case AdsCompletionState::Skipped:
            return "SKIPPED";
        case AdsCompletionState::Completed:
            return "COMPLETED";
        // Shares its word with the unknown errors above.
        case AdsCompletionState::Unknown:
            break;
    }
    return "UNKNOWN";
}

}  // namespace tb
