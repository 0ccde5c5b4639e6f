#pragma once
// What the tank and the towers ask of the flow controller (StartControllerScript), which sits
// above them because it loads the levels they play in.
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class PlayFlow : public tb::Component {
public:
    // The tank in play was destroyed: the play controls go and the way back to the menu stays
    // shut until the return that follows (BackMenuVoid).
    virtual void tankLost() = 0;
    // Back to the garage.
    virtual void BackMenuVoid() = 0;
    // The scorch decal a tower's bullets lay when their gun has none of its own; may be null.
    virtual tb::SceneObject* decalTemplate() const = 0;
};

}  // namespace game
