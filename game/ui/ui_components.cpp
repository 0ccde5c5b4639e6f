#include "game/ui/ui_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/ui/AdsController.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/CharacterPanelUI.hpp"
#include "game/ui/ErrorText.hpp"
#include "game/ui/OrientationPrompt.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/ui/ShowroomFraming.hpp"
#include "game/ui/SoundController.hpp"
#include "game/ui/StorePanelScript.hpp"

namespace game {

void registerMenuComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<SelectPanelScript>("SelectPanelScript");
    registry.add<CharacterPanelUI>("CharacterPanelUI");
    registry.add<ErrorText>("ErrorText");
    registry.add<StorePanelScript>("StorePanelScript");
    registry.add<SoundController>("SoundController");
    registry.add<AdsManager>("AdsManager");
    registry.add<AdsController>("AdsController");
    registry.add<OrientationPrompt>("OrientationPrompt");
    // Layout helpers of the garage's own templates.
    registry.add<ShowroomFraming>("ShowroomFraming");
}

}  // namespace game
