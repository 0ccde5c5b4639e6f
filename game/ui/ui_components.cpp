#include "game/ui/ui_components.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void registerMenuComponents() {}

}  // namespace game
