/*
 * Appends one line naming the field and the object when a template is switched on; an unset
 * reference passes without a report.
 */
#include "game/enemies/switchedOffTemplate.hpp"

namespace game {

void reportSwitchedOnTemplate(std::vector<std::string>& problems, std::string_view field,
                              const tb::Ref<tb::SceneObject>& templateObject) {
    if (!templateObject || !templateObject->activeSelf()) return;
    problems.push_back(std::string(field) + ": template '" + templateObject->name() +
                       "' is switched on; it must be stored switched off");
}

}  // namespace game
