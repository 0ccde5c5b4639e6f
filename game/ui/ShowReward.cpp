#include "game/ui/ShowReward.hpp"

#include "game/ui/AdsController.hpp"

namespace game {

void ShowReward::CompleteAds() {
    if (!AdsController) return;
    if (auto* controller = AdsController->getComponent<game::AdsController>()) {
        controller->OnLevelShowReward(idStr, TYPE);
    }
}

void ShowReward::clear() {
    AdsController.reset();
    idStr.clear();
    TYPE.clear();
}

}  // namespace game
