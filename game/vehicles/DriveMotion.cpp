/*
 * Turns the state of the keys, the hold buttons or the stick into at most one motion. The
 * functions keep no state, and the order of their tests decides which input wins when several are
 * active.
 */
#include "game/vehicles/DriveMotion.hpp"

namespace game {

std::optional<DriveMotion> keyboardMotion(const DriveKeys& keys) {
    // The pairs with W come before the single keys, or a turn while driving would read as a pivot.
    // S is last, so S with A pivots left and W with S drives ahead.
    if (keys.w && keys.a) return DriveMotion::AheadLeft;
    if (keys.w && keys.d) return DriveMotion::AheadRight;
    if (keys.d) return DriveMotion::KeyPivotRight;
    if (keys.a) return DriveMotion::KeyPivotLeft;
    if (keys.w) return DriveMotion::AheadPositionOnly;
    if (keys.s) return DriveMotion::Reverse;
    return std::nullopt;
}

std::optional<DriveMotion> holdButtonMotion(const HoldFlags& flags) {
    if (flags.right) return DriveMotion::PivotRight;
    if (flags.left) return DriveMotion::PivotLeft;
    if (flags.forward) return DriveMotion::Ahead;
    if (flags.back) return DriveMotion::Reverse;
    return std::nullopt;
}

std::optional<DriveMotion> stickMotion(tb::Vec2 direction) {
    // Widened on purpose: a single-precision 0.3 lies just above the decimal 0.3.
    const double x = direction.x;
    const double y = direction.y;
    // The bounds are strict and leave gaps with no motion: (0.5, 0.1) is level but short of 0.7. A
    // full push (0, 1) is not forward, yet still gives Ahead through the y > 0.7 test.
    const bool level = -0.3 < y && y < 0.3;
    const bool forward = 0.3 < y && y < 1.0;
    const bool centred = -0.4 < x && x < 0.4;
    if (level && x < -0.7) return DriveMotion::PivotLeft;
    if (level && x > 0.7) return DriveMotion::PivotRight;
    if (forward && x < -0.4) return DriveMotion::AheadLeft;
    if (forward && x > 0.4) return DriveMotion::AheadRight;
    if (y > 0.7 && centred) return DriveMotion::Ahead;
    if (y < -0.5 && centred) return DriveMotion::Reverse;
    return std::nullopt;
}

}  // namespace game
