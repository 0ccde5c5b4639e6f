#pragma once
// What the scene the game plays must hold for a run to be a game: the start menu, the garage and
// a level need these components, and no other component stands in for them.
#include <string>

#include "engine/assets/scene_needs.hpp"

namespace game {

// `file` is the scene's file below the assets folder.
tb::SceneNeeds mainSceneNeeds(std::string file);

}  // namespace game
