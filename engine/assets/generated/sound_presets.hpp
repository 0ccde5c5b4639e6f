#pragma once
// The game's sound effects as recipes. Authored data may replace any of them with its own.
#include "engine/assets/generated/synth_recipe.hpp"

namespace tb::sounds {

SoundRecipe tankEngine();  // loops
SoundRecipe cannonShot();
SoundRecipe explosion();
SoundRecipe towerGunShot();
SoundRecipe jetEngine();  // loops
SoundRecipe buttonClick();
SoundRecipe coin();
SoundRecipe portalChime();
SoundRecipe tankDeath();

}  // namespace tb::sounds
