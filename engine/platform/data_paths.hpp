#pragma once
// Where the game keeps its save on this machine.
#include <filesystem>
#include <optional>
#include <string>

namespace tb {

// The parts of the process environment the save location depends on.
struct DataPathEnvironment {
    std::string xdgDataHome;
    std::string home;
    static DataPathEnvironment current();
};

// The folder of the save: the override (--data-dir) when given, otherwise
// $XDG_DATA_HOME/towerbreaker, otherwise ~/.local/share/towerbreaker.
std::filesystem::path dataDirectory(
    const std::optional<std::filesystem::path>& overrideDir,
    const DataPathEnvironment& environment = DataPathEnvironment::current());

// The preference store file in that folder.
std::filesystem::path preferenceStorePath(
    const std::optional<std::filesystem::path>& overrideDir,
    const DataPathEnvironment& environment = DataPathEnvironment::current());

}  // namespace tb
