#include "game/ui/SoundHint.hpp"

#include "engine/core/scene.hpp"
#include "engine/platform/preferences.hpp"
#include "game/ui/SoundController.hpp"

namespace game {

void SoundHint::describe(tb::ClassBuilder<SoundHint>& b) {
    b.field("sound", &SoundHint::sound);
}

bool SoundHint::seen() const {
    auto* prefs = scene().system<tb::Preferences>();
    return prefs && prefs->store().getInt(kSeenKey) != 0;
}

void SoundHint::Start() {
    if (seen()) object().setActive(false);
}

void SoundHint::frameTick(float /*dt*/) {
    // The first press of the toggle always turns the effects on, since they start off.
    if (!sound || !sound->soundBool) return;
    if (auto* prefs = scene().system<tb::Preferences>()) {
        prefs->store().setInt(kSeenKey, 1);
        prefs->store().save();
    }
    object().setActive(false);
}

}  // namespace game
