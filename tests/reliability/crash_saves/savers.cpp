#include "tests/reliability/crash_saves/savers.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/platform/process_signals.hpp"
#include "tests/reliability/crash_saves/child_process.hpp"
#include "tests/reliability/crash_saves/progress_saver.hpp"
#include "tests/reliability/crash_saves/store_snapshot.hpp"

namespace reliability {
namespace fs = std::filesystem;
namespace {
// The save path saves every few milliseconds; a kill within this lands before, in or after one.
constexpr int kSaverMaxDelayMicroseconds = 30000;
// Frames of the game's recorded input that lose and regain focus; more than a killed run reaches.
constexpr int kPausingFrames = 20000;
}  // namespace

int SavePathSaver::run(const fs::path& folder, int reportFd, int saves) const {
    // The test world makes a folder of its own; keep it where the harness clears up.
    setenv("TMPDIR", tmp_.c_str(), 1);
    // As the game does at its start: a full disk fails the save instead of ending the process.
    tb::ignoreFileSizeSignal();
    return runProgressSaver(folder / kStoreName, reportFd, saves);
}

int SavePathSaver::maxDelayMicroseconds() const {
    return kSaverMaxDelayMicroseconds;
}

std::string GameSaver::name() const {
    return play_ == GamePlay::Pausing
               ? "game (towerbreaker --headless, pausing every other frame)"
               : "game (towerbreaker --headless --autopilot, saving as it plays)";
}

int GameSaver::run(const fs::path& folder, int, int saves) const {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> command = {program_.string(), "--headless", "--data-dir",
                                        folder.string()};
    if (play_ == GamePlay::Pausing) {
        for (const std::string& word :
             {std::string("--input"), input_.string(), std::string("--frames"),
              std::to_string(saves == 0 ? kPausingFrames : 2 * saves)})
            command.push_back(word);
    } else {
        command.push_back("--autopilot");
    }
    return execute(command);
}

void writePausingInput(const fs::path& file) {
    std::ofstream out(file);
    out << "# Loses and regains focus every other frame: each loss saves the game.\n";
    for (int frame = 1; frame + 1 <= kPausingFrames; frame += 2)
        out << frame << " focus lost\n" << frame + 1 << " focus gained\n";
}

ProbeRun probeRun(const Saver& saver, const fs::path& folder, int saves) {
    const auto start = std::chrono::steady_clock::now();
    const Child child =
        startChild([&](int fd) { return saver.run(folder, fd, saves); }, Hardship::None);
    close(child.reportFd);
    readAll(child.outputFd);
    close(child.outputFd);
    const Ending ending = waitForChild(child.pid);
    ProbeRun probe;
    probe.microseconds = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count());
    const std::vector<std::string_view> keys = savedKeys();
    probe.saved =
        ending.exitCode == 0 && holdsAWholeSave(openStore(folder / kStoreName, keys).contents);
    return probe;
}

bool listsAutopilot(const fs::path& program) {
    const Child help = startChild(
        [&](int) {
            return execute({program.string(), "--help"});
        },
        Hardship::None);
    close(help.reportFd);
    const bool listed = readAll(help.outputFd).find("--autopilot") != std::string::npos;
    close(help.outputFd);
    waitForChild(help.pid);
    return listed;
}

}  // namespace reliability
