// Compiles with the game's and the app's flags: the probes that do not, fail for their header
// alone.
#include "engine/core/scene.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/game_components.hpp"
