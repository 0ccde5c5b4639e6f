#pragma once
// The game's two music loops as note lists, each over a minute before it repeats.
#include "engine/assets/generated/sequencer.hpp"

namespace tb::music {

// Calm, for the start menu and the garage.
MusicRecipe menu();
// Driving, while a level is played.
MusicRecipe game();

}  // namespace tb::music
