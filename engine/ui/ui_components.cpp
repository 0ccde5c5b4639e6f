/*
 * Puts the UI component classes into the shared registry, each under an explicit string name, so
 * renaming a C++ class needn't change the name it is registered by.
 */
#include "engine/ui/ui_components.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_animator.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

namespace tb {

void registerUiComponents() {
    ComponentRegistry& r = ComponentRegistry::instance();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<UiImage>("UiImage");
    r.add<UiText>("UiText");
    r.add<UiButton>("UiButton");
    r.add<UiAnimator>("UiAnimator");
}

}  // namespace tb
