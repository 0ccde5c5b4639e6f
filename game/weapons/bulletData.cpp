/*
 * Registers attack by name; JetBomb reads it when a tower enters.
 */
#include "game/weapons/bulletData.hpp"

namespace game {

void bulletData::describe(tb::ClassBuilder<bulletData>& b) {
    b.field("attack", &bulletData::attack);
}

}  // namespace game
