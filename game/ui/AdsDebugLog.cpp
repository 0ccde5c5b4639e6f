/*
 * Keeps a scene's debug message handlers in a map and calls them in token order, which is the
 * order they subscribed.
 */
#include "game/ui/AdsDebugLog.hpp"

#include <memory>
#include <utility>

namespace game {

AdsDebugLog& AdsDebugLog::of(tb::Scene& scene) {
    if (AdsDebugLog* existing = scene.system<AdsDebugLog>()) return *existing;
    return scene.addSystem(std::make_unique<AdsDebugLog>());
}

int AdsDebugLog::subscribe(DebugEvent handler) {
    // Tokens are not reused, so an old one cannot remove a later subscriber.
    const int token = nextToken_++;
    subscribers_.emplace(token, std::move(handler));
    return token;
}

void AdsDebugLog::unsubscribe(int token) {
    subscribers_.erase(token);
}

void AdsDebugLog::raise(const std::string& msg) const {
    for (const auto& [token, handler] : subscribers_) {
        if (handler) handler(msg);
    }
}

}  // namespace game
