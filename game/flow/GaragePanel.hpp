#pragma once
// What the profile and the save ask of the garage panel (SelectPanelScript), which sits above
// them because it shows and changes the profile.
#include <array>

#include "engine/core/component.hpp"
#include "game/shared/role_ref.hpp"

namespace game {

class GaragePanel : public tb::Component {
public:
    // Shows the map of that level as chosen.
    virtual void SelectMap(int mapNumber) = 0;
    // Which of the three tanks the player owns.
    virtual std::array<bool, 3> ownedTanks() const = 0;
};

}  // namespace game

template <>
struct tb::FieldTraits<tb::Ref<game::GaragePanel>> {
    static const FieldType& type() {
        return game::roleRefType<game::GaragePanel>("SelectPanelScript");
    }
};
