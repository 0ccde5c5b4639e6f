#pragma once
// Static hand-off of a finished ad from the wrapper to the reward logic: the wrapper fills the
// placement and the completion state, then CompleteAds passes them on to the AdsController
// component of the object AdsController registered.
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class ShowReward {
public:
    ShowReward() = delete;

    static inline tb::Ref<tb::SceneObject> AdsController;
    static inline std::string idStr;
    static inline std::string TYPE;

    static void CompleteAds();
    // Forgets the hand-off (a new scene, a test).
    static void clear();
};

}  // namespace game
