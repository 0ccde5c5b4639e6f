/*
 * Fills the shared component registry with the menu, HUD and garage components, pairing each class
 * with a text name spelled like the class. A component joins the list with its header above and
 * one add call in the function below. The class and its name are given separately, so renaming a
 * class does not change the string it is registered under.
 */
#include "game/ui/ui_components.hpp"

#include "engine/core/reflection.hpp"
#include "game/ui/AdsController.hpp"
#include "game/ui/AdsManager.hpp"
#include "game/ui/CharacterPanelUI.hpp"
#include "game/ui/ErrorText.hpp"
#include "game/ui/FrameRateCounter.hpp"
#include "game/ui/InstallButton.hpp"
#include "game/ui/LoadingBar.hpp"
#include "game/ui/OrientationPrompt.hpp"
#include "game/ui/PauseMenu.hpp"
#include "game/ui/PlayFeedback.hpp"
#include "game/ui/PurchaseFeedback.hpp"
#include "game/ui/ReturnBanner.hpp"
#include "game/ui/SelectPanelScript.hpp"
#include "game/ui/SettingsController.hpp"
#include "game/ui/ShowroomFraming.hpp"
#include "game/ui/SoundController.hpp"
#include "game/ui/SoundHint.hpp"
#include "game/ui/StorePanelScript.hpp"
#include "game/ui/StoreVideoOffer.hpp"
#include "game/ui/TowerHitMarkers.hpp"
#include "game/ui/UpgradeRow.hpp"

namespace game {

// The registry is a single shared instance and not a parameter, so what is added here outlasts the
// call.
void registerMenuComponents() {
    auto& registry = tb::ComponentRegistry::instance();
    registry.add<SelectPanelScript>("SelectPanelScript");
    registry.add<CharacterPanelUI>("CharacterPanelUI");
    registry.add<ErrorText>("ErrorText");
    registry.add<InstallButton>("InstallButton");
    registry.add<LoadingBar>("LoadingBar");
    registry.add<ReturnBanner>("ReturnBanner");
    registry.add<TowerHitMarkers>("TowerHitMarkers");
    registry.add<PlayFeedback>("PlayFeedback");
    registry.add<StorePanelScript>("StorePanelScript");
    registry.add<StoreVideoOffer>("StoreVideoOffer");
    registry.add<SoundController>("SoundController");
    registry.add<SoundHint>("SoundHint");
    registry.add<AdsManager>("AdsManager");
    registry.add<AdsController>("AdsController");
    // Beside the game's own menus: the pause menu and the settings.
    registry.add<PauseMenu>("PauseMenu");
    registry.add<SettingsController>("SettingsController");
    registry.add<FrameRateCounter>("FrameRateCounter");
    registry.add<OrientationPrompt>("OrientationPrompt");
    // Layout helpers of the garage's own templates.
    registry.add<ShowroomFraming>("ShowroomFraming");
    // This row's tick reads the profile through SelectPanelScript, which is registered at the top
    // of the list.
    registry.add<UpgradeRow>("UpgradeRow");
    registry.add<PurchaseFeedback>("PurchaseFeedback");
}

}  // namespace game
