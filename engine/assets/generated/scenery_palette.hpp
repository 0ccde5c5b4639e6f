#pragma once
// Colours the scenery models share, so stone, bark and brick match from one model to the next.
#include "engine/assets/generated/model_parts.hpp"

namespace tb::palette {

inline const Color kStone = parts::rgb(128, 121, 110);
inline const Color kStoneDark = parts::rgb(100, 95, 88);
inline const Color kBark = parts::rgb(92, 66, 44);
inline const Color kNeedles = parts::rgb(46, 84, 52);
inline const Color kLeaves = parts::rgb(70, 112, 56);
inline const Color kRoof = parts::rgb(150, 64, 48);
inline const Color kWindow = parts::rgb(46, 56, 66);
inline const Color kBrick = parts::rgb(140, 104, 84);
inline const Color kConcrete = parts::rgb(170, 166, 158);
inline const Color kSteel = parts::rgb(92, 96, 100);
inline const Color kWhite = parts::rgb(232, 232, 226);

}  // namespace tb::palette
