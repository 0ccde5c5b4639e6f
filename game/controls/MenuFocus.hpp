#pragma once
// The focus of the menus for players without a touch screen: a ring round one on-screen
// button, moved with the gamepad's d-pad (and left stick) to the nearest button that way, or
// with the keyboard's Up and Down through the buttons in reading order; the gamepad's A (or
// the keyboard's Space) presses the focused button as a finger would. It works among the
// buttons a finger could reach now in the authored menu panels (with the shared buttons, such
// as the sound toggles, while a panel shows), and on any canvas drawn above the game's own (an
// ad, which then takes every press); in play, when none of those is shown, it rests. The ring and a
// hint naming the press show only while a keyboard or gamepad was the last thing used; the focus
// lands first on the first reachable button of firstFocus.
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/controls/focus_order.hpp"
#include "game/controls/hint_label.hpp"
#include "game/controls/input_watch.hpp"

namespace game {

class MenuFocus : public tb::ComponentOf<MenuFocus> {
public:
    std::vector<tb::Ref<tb::SceneObject>> panels;
    // Buttons outside the panels (the sound toggles) that join the focus while a panel shows.
    std::vector<tb::Ref<tb::UiButton>> sharedButtons;
    std::vector<tb::Ref<tb::UiButton>> firstFocus;
    // Canvases drawn at this sort order or above belong to the focus whatever the panels.
    int modalSortOrder = 1000;
    std::vector<std::string> previousKeys{"Up"};
    std::vector<std::string> nextKeys{"Down"};
    std::vector<std::string> pressKeys{"Space"};
    std::vector<std::string> upButtons{"DpadUp", "LeftStickUp"};
    std::vector<std::string> downButtons{"DpadDown", "LeftStickDown"};
    std::vector<std::string> leftButtons{"DpadLeft", "LeftStickLeft"};
    std::vector<std::string> rightButtons{"DpadRight", "LeftStickRight"};
    std::vector<std::string> pressButtons{"A"};

    static void describe(tb::ClassBuilder<MenuFocus>& b);
    std::vector<std::string> check() const;

    void Awake() override;
    void OnEnable() override;
    void frameTick(float dt) override;
    void OnDisable() override;

    // The focused button, whether its ring shows or not; null when there is none.
    tb::UiButton* focus() const { return focus_.get(); }
    const HintLabel& hint() const { return hint_; }

private:
    struct Move {
        InputWatch watch;
        std::optional<FocusDirection> toward;  // none: a step through reading order
        int step = 0;                          // +1 next, -1 previous
    };

    std::vector<tb::UiButton*> reachableButtons(const tb::UiSystem& ui) const;
    tb::UiButton* firstPick(const std::vector<tb::UiButton*>& targets,
                            const tb::UiSystem& ui) const;
    tb::UiButton* moved(const Move& move, const std::vector<tb::UiButton*>& targets,
                        const tb::UiSystem& ui) const;
    void moveTo(tb::UiButton* next);
    void showRing(bool shown);
    void pressFocus(const tb::UiSystem& ui);
    void releaseFocus(bool cancelled, const tb::UiSystem& ui);

    std::vector<Move> moves_;
    InputWatch press_;
    tb::Ref<tb::UiButton> focus_;
    tb::Ref<tb::UiButton> ringed_;
    bool pressing_ = false;
    HintLabel hint_{"FocusHint"};
};

}  // namespace game
