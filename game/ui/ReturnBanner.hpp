#pragma once
// On the return's tip line of the loading panel: each time the return shows the line, it says
// what ended the visit (map cleared, tank destroyed, or the player came back), and for a
// cleared map shows the win banner with the towers destroyed and the balance the finish set.
// The banner goes with the line at the end of the return.
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_text.hpp"
#include "game/flow/ReturnReport.hpp"

namespace game {

class StartControllerScript;

class ReturnBanner : public tb::ComponentOf<ReturnBanner> {
public:
    tb::Ref<StartControllerScript> flow;
    tb::Ref<tb::UiText> tipText;       // the line itself
    tb::Ref<tb::SceneObject> banner;   // shown only after a cleared map
    tb::Ref<tb::UiText> bannerDetail;  // what was won
    std::string clearedTip;
    std::string destroyedTip;
    std::string backTip;
    // "{towers}", "{total}" and "{balance}" are filled in.
    std::string detailFormat = "Towers destroyed: {towers}/{total}   Balance: {balance}";

    static void describe(tb::ClassBuilder<ReturnBanner>& b);

    void OnEnable() override;
    void OnDisable() override;

    static std::string detail(std::string format, const ReturnReport& report);
};

}  // namespace game
