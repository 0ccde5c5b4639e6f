#pragma once
// A camera point of the rig: a small trigger volume that says whether something is inside it,
// so the rig can pull the camera in front of an obstacle.
#include "engine/core/component.hpp"

namespace game {

class camPointScript : public tb::ComponentOf<camPointScript> {
public:
    bool triggerPoint = false;  // written by code: blocked

    void triggerStay(tb::Collider& other) override;
    void triggerExit(tb::Collider& other) override;
};

}  // namespace game
