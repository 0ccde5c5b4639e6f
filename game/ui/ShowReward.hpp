#pragma once
// The hand-off of a finished ad from the wrapper to the reward logic, one per scene: the wrapper
// fills the placement and the completion state, then CompleteAds passes them on to the
// AdsController component of the object AdsController registered.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"

namespace game {

class ShowReward : public tb::SceneSystem {
public:
    // The scene's hand-off, made on first use. Not from inside a system's turn (an ads report):
    // the wrapper makes it when it wakes, before any report can come.
    static ShowReward& of(tb::Scene& scene);

    tb::Ref<tb::SceneObject> AdsController;
    std::string idStr;
    std::string TYPE;

    void CompleteAds();
};

}  // namespace game
