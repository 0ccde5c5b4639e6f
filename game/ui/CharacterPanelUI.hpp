#pragma once
// The heads-up display of level play: money, map level, destroyed towers, bombs and the tower
// bar. It is shown exactly while a level is played, so it also swaps the game and menu music.
#include "engine/core/reflection.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

namespace game {

class StartControllerScript;
class userdata;

class CharacterPanelUI : public tb::ComponentOf<CharacterPanelUI> {
public:
    tb::Ref<StartControllerScript> startController;
    tb::Ref<userdata> data;
    tb::Ref<tb::UiText> moneyText;
    tb::Ref<tb::UiText> levelText;
    tb::Ref<tb::UiText> levelCountText;
    tb::Ref<tb::UiText> totalBombCount;
    tb::Ref<tb::UiImage> filledGunImage;

    static void describe(tb::ClassBuilder<CharacterPanelUI>& b);

    void OnEnable() override;
    void OnDisable() override;
    void physicsTick(float step) override;
};

}  // namespace game
