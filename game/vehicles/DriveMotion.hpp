#pragma once
// The motions a tank can make in one frame tick and how each input source picks one. Every
// source picks at most one motion per tick; the sources do not exclude each other.
#include <optional>

#include "engine/core/math.hpp"

namespace game {

enum class DriveMotion {
    AheadPositionOnly,  // W alone: the move that takes a position only
    Ahead,
    Reverse,
    AheadLeft,
    AheadRight,
    KeyPivotLeft,  // the keyboard's pivots scroll the outer belt of the turn...
    KeyPivotRight,
    PivotLeft,  // ...the buttons' and the joystick's the inner one
    PivotRight,
};

struct DriveKeys {
    bool w = false;
    bool a = false;
    bool s = false;
    bool d = false;
};

struct HoldFlags {
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
};

std::optional<DriveMotion> keyboardMotion(const DriveKeys& keys);
std::optional<DriveMotion> holdButtonMotion(const HoldFlags& flags);
// The joystick's direction (x right, y forward); a gamepad's left stick goes through the same
// rules. The thresholds are compared in double precision, as written.
std::optional<DriveMotion> stickMotion(tb::Vec2 direction);

}  // namespace game
