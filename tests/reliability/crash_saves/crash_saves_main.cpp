// The crash harness of the saved progress. A phone ends a game at any moment, in the middle of
// a save too; a full disk or a folder the game may not write are everyday trouble. After any of
// them the store must open and hold one complete save, and the game must play on.
//
//   crash_saves [--kills N] [--seed N] [--towerbreaker PATH] [--without-autopilot]
//
// Each saver is killed N times with SIGKILL, always after the run's first save: every other kill
// at a random moment of the play after it, the others aimed at a later save as it begins. Some
// kills must fall inside a save (its journal left behind), in every saver:
// - the game's save path (SaveController on the flow test scene), saving a new generation of
//   every key at each pause, so a mix of two saves shows;
// - the game itself (PATH, headless, told by its recorded input to lose and regain focus every
//   other frame, which saves), once its main scene has something to save;
// - the game with its autopilot, which saves as it plays, each run going on from the last save.
// The first two then save into a read-only data folder and onto a full disk (a file-size limit,
// whose signal each saver must ignore itself, as the game does). Prints the figures; the exit
// code is 0 when nothing went wrong.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/reliability/crash_saves/kill_runs.hpp"
#include "tests/reliability/crash_saves/savers.hpp"

namespace reliability {
namespace {
namespace fs = std::filesystem;

struct Settings {
    int kills = 200;
    unsigned seed = std::random_device()();
    std::optional<fs::path> towerbreaker;
    bool autopilot = true;  // the autopilot's runs take longest: a short run may leave them out
};

std::optional<Settings> parseArguments(int argc, char** argv) {
    Settings settings;
    std::vector<char*> valued;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--without-autopilot")
            settings.autopilot = false;
        else
            valued.push_back(argv[i]);
    }
    for (std::size_t i = 0; i + 1 < valued.size(); i += 2) {
        const std::string_view flag = valued[i];
        const char* value = valued[i + 1];
        if (flag == "--kills")
            settings.kills = std::atoi(value);
        else if (flag == "--seed")
            settings.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--towerbreaker")
            settings.towerbreaker = fs::absolute(value);
        else
            return std::nullopt;
    }
    if (valued.size() % 2 != 0 || settings.kills <= 0) return std::nullopt;
    return settings;
}

// A folder the harness owns; everything in it goes at the end.
class Workspace {
public:
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "tb-crash-saves-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
        root_ = pattern;
        // A child that runs as a plain user still reaches its data folder and its temp folder.
        fs::permissions(root_, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
        fs::create_directories(root_ / "tmp");
        fs::permissions(root_ / "tmp", fs::perms::all);
    }
    ~Workspace() {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(root_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // A fresh data folder that a plain user may write.
    fs::path dataFolder(std::string_view name) const {
        const fs::path folder = root_ / name;
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        return folder;
    }
    fs::path file(std::string_view name) const { return root_ / name; }
    // The temp folder of the children, which a plain user may write too.
    fs::path tmpFolder() const { return root_ / "tmp"; }

private:
    fs::path root_;
};

void exercise(const Saver& saver, const Workspace& space, std::string_view name, int kills,
              std::mt19937& rng, Findings& findings, bool withHardships) {
    const fs::path folder = space.dataFolder(name);
    KillFigures figures;
    killRepeatedly(saver, folder, kills, rng, space.file(std::string(name) + "-child.log"),
                   findings, figures);
    printKillFigures(saver, figures);
    if (!withHardships) return;
    saveUnderHardship(saver, folder, Hardship::PlainUser, "read-only data folder", findings);
    saveUnderHardship(saver, folder, Hardship::FullDisk, "full disk", findings);
}

// The game itself: pausing (which saves every other frame, and runs under the hardships), and
// with the autopilot, whose saves carry the progress it makes from one killed run to the next.
void exerciseTheGame(const fs::path& program, bool autopilot, const Workspace& space, int kills,
                     std::mt19937& rng, Findings& findings) {
    const fs::path input = space.file("pausing.input");
    writePausingInput(input);
    const ProbeRun pausing =
        probeRun(GameSaver(program, GamePlay::Pausing, input, 0), space.dataFolder("probe"), 100);
    if (!pausing.saved) {
        std::printf(
            "crash-saves: game: skipped, a headless run of its main scene saved nothing "
            "(no SaveController in it yet)\n");
        return;
    }
    // From the start of a run to well past the probe's hundred saves.
    exercise(GameSaver(program, GamePlay::Pausing, input, 2 * pausing.microseconds), space, "game",
             kills, rng, findings, true);

    if (!autopilot || !listsAutopilot(program)) return;
    const ProbeRun campaign = probeRun(GameSaver(program, GamePlay::Autopilot, input, 0),
                                       space.dataFolder("probe-autopilot"), 0);
    if (!campaign.saved) {
        std::printf("crash-saves: autopilot: skipped, its run saved nothing\n");
        return;
    }
    // Kills within the first half of a whole campaign; each run goes on from the last save.
    exercise(GameSaver(program, GamePlay::Autopilot, input, campaign.microseconds / 2), space,
             "autopilot", kills, rng, findings, false);
}

int runHarness(const Settings& settings) {
    tb::log::setQuiet(true);
    Workspace space;
    Findings findings;
    std::mt19937 rng(settings.seed);
    std::printf("crash-saves: %d kills per saver, timing seed %u\n", settings.kills, settings.seed);

    const SavePathSaver savePath(space.tmpFolder());
    exercise(savePath, space, "save-path", settings.kills, rng, findings, true);

    if (settings.towerbreaker)
        exerciseTheGame(*settings.towerbreaker, settings.autopilot, space, settings.kills, rng,
                        findings);

    std::printf("crash-saves: %s (%d problems)\n", findings.problems() ? "FAILED" : "passed",
                findings.problems());
    return findings.problems() ? 1 : 0;
}

}  // namespace
}  // namespace reliability

int main(int argc, char** argv) {
    const std::optional<reliability::Settings> settings = reliability::parseArguments(argc, argv);
    if (!settings) {
        std::fprintf(stderr,
                     "usage: crash_saves [--kills N] [--seed N] [--towerbreaker PATH] "
                     "[--without-autopilot]\n");
        return 2;
    }
    return reliability::runHarness(*settings);
}
