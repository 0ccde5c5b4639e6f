/*
 * Looks up the scene's hand-off or adds it on first request, and drops a finished ad without a
 * word when no object is registered or it lacks the component.
 */
#include "game/ui/ShowReward.hpp"

#include <memory>

#include "game/ui/AdsController.hpp"

namespace game {

ShowReward& ShowReward::of(tb::Scene& scene) {
    if (ShowReward* existing = scene.system<ShowReward>()) return *existing;
    return scene.addSystem(std::make_unique<ShowReward>());
}

void ShowReward::CompleteAds() {
    if (!AdsController) return;
    if (auto* controller = AdsController->getComponent<game::AdsController>()) {
        controller->OnLevelShowReward(idStr, TYPE);
    }
}

}  // namespace game
