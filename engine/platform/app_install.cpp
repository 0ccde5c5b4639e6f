/*
 * Forwards both calls to hooks on the page's Module object; desktop builds compile to no offer and
 * no action.
 */
#include "engine/platform/app_install.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tb {

// Module.tbInstallOffered and Module.tbInstall come from web/index.html.
bool installOffered() {
#ifdef __EMSCRIPTEN__
    // A page without the hook yields 0, so false.
    return EM_ASM_INT({ return Module.tbInstallOffered && Module.tbInstallOffered() ? 1 : 0; }) !=
           0;
#else
    return false;
#endif
}

void askToInstall() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.tbInstall) Module.tbInstall();
    });
#endif
}

}  // namespace tb
