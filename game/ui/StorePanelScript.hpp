#pragma once
// Opens and closes the store panel through its animator's "Open" flag; the panel's buttons
// call storePanelOpen. Objects in hiddenWhileClosed go as soon as the panel closes (a button
// among them once no finger is left on it) and come back when it opens, so a slide does not
// show them moving off (the start menu's Play beside the garage's). The shade, a child that
// dims the screen behind the card, covers the whole screen through the grow-in and fades
// with it instead of growing as a dark square with the card.
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/ui/ui_image.hpp"

namespace game {

class StorePanelScript : public tb::ComponentOf<StorePanelScript> {
public:
    std::vector<tb::Ref<tb::SceneObject>> hiddenWhileClosed;
    tb::Ref<tb::UiImage> shade;  // none: nothing dims behind the panel

    static void describe(tb::ClassBuilder<StorePanelScript>& b);

    void storePanelOpen(bool open);
    void Awake() override;
    void frameTick(float dt) override;
    // After the animator has scaled the panel this frame.
    void lateTick(float dt) override;

private:
    bool closed_ = false;      // closed by storePanelOpen(false), not yet opened again
    float shadeAlpha_ = 0.0f;  // the shade's authored opacity, fully open
};

}  // namespace game
