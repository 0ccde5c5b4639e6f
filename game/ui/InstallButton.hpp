#pragma once
// The start menu's "Install" button: shown while the browser offers to install the game as an
// app, hidden everywhere else (the desktop, a browser that offers nothing, once installed). It
// sits on a holder that stays active and switches its `button` object on and off.
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class InstallButton : public tb::ComponentOf<InstallButton> {
public:
    tb::Ref<tb::SceneObject> button;

    static void describe(tb::ClassBuilder<InstallButton>& b);

    // The browser's offer comes and goes at any time: follow it every frame.
    void frameTick(float dt) override;
    // The button's click: the browser shows its install prompt, and the button goes.
    void install();

private:
    void show(bool shown);
};

}  // namespace game
