#pragma once
// The scene's way to the player's preference store: components reach it with
// scene().system<Preferences>().
#include "engine/core/scene_system.hpp"
#include "engine/platform/preference_store.hpp"

namespace tb {

class Preferences : public SceneSystem {
public:
    explicit Preferences(PreferenceStore store) : store_(std::move(store)) {}
    PreferenceStore& store() { return store_; }

private:
    PreferenceStore store_;
};

}  // namespace tb
