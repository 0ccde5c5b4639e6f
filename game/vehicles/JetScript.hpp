#pragma once
// The jet: flies straight ahead along its own forward direction by jetSpeed world units on every
// physics tick (not scaled by time), previews its bomb's fall, and runs its engine sound while it
// is in play. The weapon panel steers and banks it and drops copies of Bomb.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace tb {
template <class T>
class ClassBuilder;
class LineRenderer;
}  // namespace tb

namespace game {

class JetScript : public tb::ComponentOf<JetScript> {
public:
    static void describe(tb::ClassBuilder<JetScript>& b);

    static constexpr int kJetLayer = 9;

    tb::Ref<tb::SceneObject> Bomb;
    float jetSpeed = 0;  // per physics tick
    tb::Ref<tb::SceneObject> namlununUcu;
    tb::Ref<tb::SceneObject> hedefGosterge;
    tb::Ref<tb::LineRenderer> previewLine;
    tb::LayerMask hedefLayer;
    float atisGucu = 0;
    int timeStep = 0;  // whole seconds
    int totalTime = 0;

    void OnEnable() override;
    void OnDisable() override;
    void physicsTick(float step) override;

    std::vector<std::string> check() const;
};

}  // namespace game
