#pragma once
// The vocabulary of the advertising service: what can go wrong at each step, how a shown ad
// ended, and the names the service gives them in its reports.
#include <string_view>

namespace tb {

enum class AdsInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

enum class AdsLoadError {
    Unknown,
    Initialization,
    InternalError,
    InvalidArgument,
    NoFill,
    Timeout
};

enum class AdsShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
};

// How a shown ad ended: skipped by the player, watched to the end, or neither known.
enum class AdsCompletionState { Skipped, Completed, Unknown };

// "INTERNAL_ERROR", "NO_FILL", "COMPLETED"... as the service writes them in its reports.
std::string_view adsErrorName(AdsInitializationError error);
std::string_view adsErrorName(AdsLoadError error);
std::string_view adsErrorName(AdsShowError error);
std::string_view adsCompletionName(AdsCompletionState state);

}  // namespace tb
