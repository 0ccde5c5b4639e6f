#include "game/shared/soundCall.hpp"

namespace game {

void soundCall::clear() {
    for (auto* s : {&menuMusicSound, &gameMusicSound, &tankBombSound, &gunBombSound,
                    &tankForwardSound, &jetBombSound, &jetForward, &tankDeathSound, &gunDeathSound,
                    &ButtonSound, &buyButtonSound, &moneySound, &cannonBombSound, &portalSound}) {
        s->reset();
    }
}

}  // namespace game
