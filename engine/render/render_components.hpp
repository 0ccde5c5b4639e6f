#pragma once

namespace tb {
// Adds the render components to the component registry.
void registerRenderComponents();
}  // namespace tb
