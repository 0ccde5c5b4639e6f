#pragma once
// A service that takes part in the frame loop beside the components (physics, rendering).

namespace tb {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the components' physics ticks of one fixed step: simulate it and report contacts.
    virtual void physicsStep(Scene& /*scene*/, float /*step*/) {}
    // Once per frame, after everything else and before removals; `alpha` is how far game time
    // stands between two physics steps (for drawing moving bodies smoothly).
    virtual void frameEnd(Scene& /*scene*/, float /*alpha*/) {}
};

}  // namespace tb
