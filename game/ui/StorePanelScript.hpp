#pragma once
// Opens and closes the store panel through its animator's "Open" flag; the panel's buttons
// call storePanelOpen. Objects in hiddenWhileClosed go as soon as the panel closes (a button
// among them once no finger is left on it) and come back when it opens, so a slide does not
// show them moving off (the start menu's Play beside the garage's).
#include <vector>

#include "engine/core/reflection.hpp"

namespace game {

class StorePanelScript : public tb::ComponentOf<StorePanelScript> {
public:
    std::vector<tb::Ref<tb::SceneObject>> hiddenWhileClosed;

    static void describe(tb::ClassBuilder<StorePanelScript>& b);

    void storePanelOpen(bool open);
    void frameTick(float dt) override;

private:
    bool closed_ = false;  // closed by storePanelOpen(false), not yet opened again
};

}  // namespace game
