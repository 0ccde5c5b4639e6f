#pragma once
// What the vehicles, the weapons and the towers read and change of the player profile
// (userdata), which sits above them because it hands the tank in play to them: the statistics
// of the tank in play, the bomb stock, the bounty of a destroyed tower and the flow controller.
#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "game/shared/role_ref.hpp"

namespace game {

class PlayFlow;

class PlayerProfile : public tb::Component {
public:
    // The tank in play's statistics, from the stat and bonus tables.
    virtual int tankDamage() const = 0;
    virtual int tankDefense() const = 0;
    virtual int tankTotalHealth() const = 0;
    // The selected tank, 0 to 2.
    virtual int selectedTank() const = 0;
    virtual tb::SceneObject* tankInPlay() const = 0;

    virtual int bombs() const = 0;
    virtual void spendBomb() = 0;
    // A destroyed tower's bounty, plus the money bonus.
    virtual void SendMoney(int sendMoney) = 0;

    // Null when the profile has no flow controller.
    virtual PlayFlow* playFlow() const = 0;
};

}  // namespace game

template <>
struct tb::FieldTraits<tb::Ref<game::PlayerProfile>> {
    static const FieldType& type() { return game::roleRefType<game::PlayerProfile>("userdata"); }
};
