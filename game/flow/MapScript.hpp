#pragma once
// On the root of a map (and so of each map copy): hands the tank, the weapon panel, the flow
// controller and the tower statistics to every tower, and counts every physics tick how many
// towers are still alive.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"

namespace game {

class TowerScript;
class userdata;

class MapScript : public tb::ComponentOf<MapScript> {
public:
    tb::Ref<userdata> data;
    tb::Ref<tb::SceneObject> TowerParent;
    // Written by code.
    int towerCount = 0;  // towers still alive; 0 or less opens the last gate
    int totalTower = 0;  // active tower slots
    int deathTower = 0;  // active slots counted as down

    static void describe(tb::ClassBuilder<MapScript>& b);
    // What the scene must give it, one line per problem.
    std::vector<std::string> check() const;

    void Start() override;
    void physicsTick(float step) override;

    void TankSet();
    // Active slots counted as down (dead towers and slots that hold no proper tower); also
    // refreshes totalTower. Inactive slots count on neither side.
    int towerCounterCall();

    // The tower on each slot's first child, in slot order, slots without one left out: the
    // towers in play while this map copy is.
    const std::vector<TowerScript*>& slotTowers() const { return slots().towers; }

private:
    // What the slots hold, looked at again only when the scene's structure changed: towers
    // come and go only with objects. A tower's tag and name, which make it a proper one, are
    // authored and never change in play.
    struct Slots {
        struct Slot {
            const tb::SceneObject* slot;
            const TowerScript* proper;  // null when the slot holds no proper tower
        };
        std::vector<Slot> all;
        std::vector<TowerScript*> towers;
        const tb::SceneObject* parent = nullptr;
        std::uint64_t version = 0;

        Slots() = default;
        // A copy (a fresh map copy) has slots of its own to look at.
        Slots(const Slots&) {}
        Slots& operator=(const Slots&) { return *this; }
    };
    const Slots& slots() const;

    mutable Slots slots_;
};

}  // namespace game
