#pragma once
// A hint beside the sound toggle: sound effects start muted on every launch, so until the
// player first turns them on, it says they are off and how to turn them on. Once the toggle
// has been touched the hint is gone for good: the preference store remembers it under its own
// key, apart from the saved progress.
#include <string>

#include "engine/core/reflection.hpp"

namespace game {

class SoundController;

class SoundHint : public tb::ComponentOf<SoundHint> {
public:
    static constexpr const char* kSeenKey = "hint.soundSeen";

    tb::Ref<SoundController> sound;

    static void describe(tb::ClassBuilder<SoundHint>& b);

    void Start() override;
    void frameTick(float dt) override;

private:
    bool seen() const;
};

}  // namespace game
