#pragma once
// The finish trigger at the end of a map, the last child of the map root. Once no tower is
// alive, the live tank (tagged "Tank", on layer 6, or any child of it) driving in finishes the
// level; while towers remain any collider raises the notice.
#include "engine/core/reflection.hpp"

namespace tb {
class Collider;
}

namespace game {

class StartControllerScript;

class MapLastGate : public tb::ComponentOf<MapLastGate> {
public:
    tb::Ref<StartControllerScript> StartController;
    bool FinishBool = false;  // code-written latch, kept by a resumed copy
    int MapLevel = 0;

    static void describe(tb::ClassBuilder<MapLastGate>& b);

    void Start() override;
    void OnEnable() override;
    void triggerEnter(tb::Collider& other) override;
};

}  // namespace game
