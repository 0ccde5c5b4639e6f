#pragma once
// What the towers read of the weapon panel (FireButtonScript), which sits above them because
// its shells and bombs strike them: the vehicle the player drives and the profile behind it.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class PlayerProfile;

class WeaponPanel : public tb::Component {
public:
    // The tank or the jet the player drives now; may be null.
    virtual const tb::Ref<tb::SceneObject>& drivenVehicle() const = 0;
    virtual PlayerProfile* profile() const = 0;
};

}  // namespace game
