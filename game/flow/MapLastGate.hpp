#pragma once
// The finish trigger at the end of a map, the last child of the map root. Once no tower is
// alive, the live tank (tagged "Tank", on layer 6, or any child of it) driving in finishes the
// level; while towers remain any collider raises the notice.
#include <string>
#include <vector>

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
    // What the scene must give it, one line per problem.
    std::vector<std::string> check() const;

    void Start() override;
    void OnEnable() override;
    void triggerEnter(tb::Collider& other) override;
};

}  // namespace game
