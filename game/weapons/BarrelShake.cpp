/*
 * Plays the recoil as a timed routine that sets the barrel's offset from the step number, started
 * on enable and cut on disable.
 */
#include "game/weapons/BarrelShake.hpp"

namespace game {

namespace {
constexpr int kSteps = 10;             // steps out, and as many back
constexpr float kStepLength = 0.001f;  // along the barrel's local z
constexpr float kStepWait = 0.01f;     // seconds
}  // namespace

void BarrelShake::describe(tb::ClassBuilder<BarrelShake>& b) {
    b.field("barrel", &BarrelShake::barrel);
}

void BarrelShake::OnEnable() {
    startRoutine(BarShake());
}

void BarrelShake::OnDisable() {
    // Stopped first, so no pending step can move the barrel after it is put at rest.
    stopAllRoutines();
    placeBarrel(0.0f);
}

tb::TimedRoutine BarrelShake::BarShake() {
    for (int i = 1; i <= kSteps; ++i) {
        placeBarrel(-kStepLength * static_cast<float>(i));
        co_await tb::WaitSeconds{kStepWait};
    }
    // Starts at 9 because the first loop has already shown 10: z runs from -0.001 to -0.010, then
    // from -0.009 back to 0.
    for (int i = kSteps - 1; i >= 0; --i) {
        placeBarrel(-kStepLength * static_cast<float>(i));
        co_await tb::WaitSeconds{kStepWait};
    }
}

// Also sets x and y to 0, so the barrel's rest place must be its parent's origin.
void BarrelShake::placeBarrel(float z) {
    if (barrel) barrel->transform().setLocalPosition({0.0f, 0.0f, z});
}

}  // namespace game
