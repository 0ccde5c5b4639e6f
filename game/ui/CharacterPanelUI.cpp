#include "game/ui/CharacterPanelUI.hpp"

#include <string>

#include "game/flow/LevelData.hpp"
#include "game/flow/MapScript.hpp"
#include "game/flow/StartControllerScript.hpp"
#include "game/flow/userdata.hpp"
#include "game/shared/soundCall.hpp"

namespace game {

namespace {

void setText(const tb::Ref<tb::UiText>& label, std::string text) {
    if (label) label->text = std::move(text);
}

// The map copy in play of the current level, or null when the level names no entry of the list
// (3 after the third map) or its copy is gone (during the return after a finish).
const MapScript* currentMap(const StartControllerScript& flow, int level) {
    if (level < 0 || static_cast<std::size_t>(level) >= flow.Levels.size()) return nullptr;
    const LevelData* data = flow.Levels[level].get();
    if (!data || !data->CloneMap) return nullptr;
    return data->CloneMap->getComponent<MapScript>();
}

}  // namespace

void CharacterPanelUI::describe(tb::ClassBuilder<CharacterPanelUI>& b) {
    b.field("startController", &CharacterPanelUI::startController)
        .field("data", &CharacterPanelUI::data)
        .field("moneyText", &CharacterPanelUI::moneyText)
        .field("levelText", &CharacterPanelUI::levelText)
        .field("levelCountText", &CharacterPanelUI::levelCountText)
        .field("totalBombCount", &CharacterPanelUI::totalBombCount)
        .field("filledGunImage", &CharacterPanelUI::filledGunImage);
}

void CharacterPanelUI::OnEnable() {
    soundCall::play(scene(), Sound::gameMusicSound);
    soundCall::stop(scene(), Sound::menuMusicSound);
}

void CharacterPanelUI::OnDisable() {
    soundCall::stop(scene(), Sound::gameMusicSound);
    soundCall::play(scene(), Sound::menuMusicSound);
}

void CharacterPanelUI::physicsTick(float /*step*/) {
    if (!data) return;
    const userdata& p = *data;
    setText(moneyText, std::to_string(p.money));
    const std::size_t levels = startController ? startController->Levels.size() : 0;
    setText(levelText, std::to_string(p.level) + "/" + std::to_string(levels));
    setText(totalBombCount, std::to_string(p.bombCount));
    const MapScript* map = startController ? currentMap(*startController, p.level) : nullptr;
    if (!map) return;
    setText(levelCountText,
            std::to_string(map->deathTower) + "/" + std::to_string(map->totalTower));
    if (filledGunImage) {
        // A map with no tower group shows an empty bar rather than dividing by zero.
        filledGunImage->setFillAmount(map->totalTower > 0
                                          ? 1.0f / static_cast<float>(map->totalTower) *
                                                static_cast<float>(map->deathTower)
                                          : 0.0f);
    }
}

}  // namespace game
