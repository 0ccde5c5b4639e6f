#pragma once
// What a control does: call a method registered on a component's class, by name, with a fixed
// argument written as text when the method takes one ("2" for SelectMap(int), "true" for
// storePanelOpen(bool)). Hold actions take no fixed argument: the control passes true on press
// and false on release, so their method must take a bool.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflection.hpp"

namespace tb {

enum class ActionUse { Click, Hold };

struct ActionCall {
    Component* target = nullptr;
    const MethodInfo* method = nullptr;
    MethodArg argument;  // Click only
};

struct ResolvedAction {
    std::optional<ActionCall> call;
    std::string problem;  // why there is no call; empty with no call means nothing is wired
};

// An empty target and method mean "no action", which is not a problem.
ResolvedAction resolveAction(const Ref<Component>& target, std::string_view method,
                             std::string_view argument, ActionUse use);

}  // namespace tb
