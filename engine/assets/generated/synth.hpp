#pragma once
// Renders sound recipes into samples. The same recipe and seed give the same samples.
#include "engine/assets/generated/sound_data.hpp"
#include "engine/assets/generated/synth_recipe.hpp"

namespace tb {

SoundData renderSound(const SoundRecipe& recipe);
// The length renderSound gives the recipe, without rendering it.
SoundLength soundLength(const SoundRecipe& recipe);

}  // namespace tb
