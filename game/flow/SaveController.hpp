#pragma once
// Writes the saved progress whenever the game may be about to end without warning: when this
// component is disabled, when the app quits, and when it goes to the background or loses focus.
#include "engine/core/reflection.hpp"

namespace game {

class userdata;

class SaveController : public tb::ComponentOf<SaveController> {
public:
    tb::Ref<userdata> data;

    static void describe(tb::ClassBuilder<SaveController>& b);

    // One store transaction holding every saved key.
    void SaveVoid();

    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace game
