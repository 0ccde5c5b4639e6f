#include "engine/platform/data_paths.hpp"

#include <cstdlib>

#include "engine/platform/persistent_storage.hpp"

namespace tb {
namespace fs = std::filesystem;

namespace {
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
}  // namespace

DataPathEnvironment DataPathEnvironment::current() {
    return {variable("XDG_DATA_HOME"), variable("HOME")};
}

fs::path dataDirectory(const std::optional<fs::path>& overrideDir,
                       const DataPathEnvironment& environment) {
    if (overrideDir) return *overrideDir;
#ifdef __EMSCRIPTEN__
    // The browser has no home folder; only this one survives a reload.
    return kBrowserSaveFolder;
#endif
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const fs::path xdg = environment.xdgDataHome; xdg.is_absolute())
        return xdg / "towerbreaker";
    if (!environment.home.empty())
        return fs::path(environment.home) / ".local" / "share" / "towerbreaker";
    // No home at all (a bare service account): keep the save next to where the game runs.
    return "towerbreaker";
}

fs::path preferenceStorePath(const std::optional<fs::path>& overrideDir,
                             const DataPathEnvironment& environment) {
    return dataDirectory(overrideDir, environment) / "prefs.db";
}

}  // namespace tb
