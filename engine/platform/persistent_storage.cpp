#include "engine/platform/persistent_storage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tb {

void persistSavedFiles() {
#ifdef __EMSCRIPTEN__
    // Module.tbPersistSaves comes from web/pre.js; it folds saves that arrive while a copy is
    // under way into one more copy.
    EM_ASM({
        if (Module.tbPersistSaves) Module.tbPersistSaves();
    });
#endif
}

}  // namespace tb
