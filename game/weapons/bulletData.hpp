#pragma once
// The damage an impact effect deals to each tower that enters it.
#include "engine/core/reflection.hpp"

namespace game {

class bulletData : public tb::ComponentOf<bulletData> {
public:
    int attack = 0;

    static void describe(tb::ClassBuilder<bulletData>& b);
};

}  // namespace game
