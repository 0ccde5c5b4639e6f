#pragma once
// The subscribers of the ads wrapper's debug messages, one list per scene (AdsManager's
// subscribeDebugLog and DebugLog).
#include <functional>
#include <map>
#include <string>

#include "engine/core/scene.hpp"

namespace game {

using DebugEvent = std::function<void(const std::string&)>;

class AdsDebugLog : public tb::SceneSystem {
public:
    // The scene's list, made on first use (by a subscriber, never by a message).
    static AdsDebugLog& of(tb::Scene& scene);

    // The token unsubscribes.
    int subscribe(DebugEvent handler);
    void unsubscribe(int token);
    void raise(const std::string& msg) const;

private:
    std::map<int, DebugEvent> subscribers_;
    int nextToken_ = 1;
};

}  // namespace game
