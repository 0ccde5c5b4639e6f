#pragma once
// The game's own save path on its own: the flow test scene's profile, tanks and garage, saved
// through SaveController each time the app pauses, as a phone sending the game to the background
// makes it save. Every save is one generation: each saved key holds a value that names the
// generation and the key, so a save cut in half shows as keys of two generations.
#include <filesystem>
#include <string>

#include "engine/platform/preference_store.hpp"

namespace reliability {

// Saves generation after generation, starting after the one the store holds, and writes each
// generation number (an int) to reportFd once the pause that saved it has returned. Stops after
// `saves` generations (never when 0). Returns the process exit code.
int runProgressSaver(const std::filesystem::path& storeFile, int reportFd, int saves);

// The generation of the complete save a store holds (0 for an empty store), or why it holds
// something else.
struct StoredGeneration {
    int generation = 0;
    std::string problem;  // empty when the store holds one complete generation or nothing
};
StoredGeneration storedGeneration(const tb::PreferenceStore& store);

}  // namespace reliability
