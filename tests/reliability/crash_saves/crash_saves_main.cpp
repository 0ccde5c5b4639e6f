// The crash harness of the saved progress. A phone ends a game at any moment, in the middle of
// a save too; a full disk or a folder the game may not write are everyday trouble. After any of
// them the store must open and hold one complete save, and the game must play on.
//
//   crash_saves [--kills N] [--seed N] [--towerbreaker PATH] [--without-autopilot]
//
// Each saver is killed N times with SIGKILL at random moments:
// - the game's save path (SaveController on the flow test scene), saving a new generation of
//   every key at each pause, so a mix of two saves shows;
// - the game itself (PATH, headless, told by its recorded input to lose and regain focus every
//   other frame, which saves), once its main scene has something to save;
// - the game with its autopilot, which saves as it plays, each run going on from the last save.
// The first two then save into a read-only data folder and onto a full disk. Prints the
// figures; the exit code is 0 when nothing went wrong.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/platform/preference_store.hpp"
#include "game/flow/saved_progress.hpp"
#include "tests/reliability/crash_saves/child_process.hpp"
#include "tests/reliability/crash_saves/progress_saver.hpp"

namespace reliability {
namespace {
namespace fs = std::filesystem;

constexpr const char* kStoreName = "prefs.db";
// The save path saves every few milliseconds; a kill within this lands before, in or after one.
constexpr int kSaverMaxDelayMicroseconds = 30000;
// Frames of the game's recorded input that lose and regain focus; more than a killed run reaches.
constexpr int kPausingFrames = 20000;
// Frames of a game run that is left to finish.
constexpr int kFinishedRunFrames = 40;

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

// Every problem found, each printed as it is found.
class Findings {
public:
    void problem(const std::string& what) {
        std::printf("crash-saves: PROBLEM: %s\n", what.c_str());
        ++problems_;
    }
    int problems() const { return problems_; }

private:
    int problems_ = 0;
};

using StoreContents = std::map<std::string, std::int32_t>;

struct OpenedStore {
    StoreContents contents;
    std::vector<std::string> log;  // what opening it said; a sound store says nothing
};

OpenedStore openStore(const fs::path& file, std::span<const std::string_view> keys) {
    tb::LogCapture log;
    const tb::PreferenceStore store = tb::PreferenceStore::open(file);
    OpenedStore opened{{}, log.lines()};
    for (std::string_view key : keys) {
        if (store.hasKey(key)) opened.contents[std::string(key)] = store.getInt(key);
    }
    return opened;
}

std::vector<std::string_view> savedKeys() {
    namespace keys = game::progress_keys;
    std::vector<std::string_view> all = {
        keys::AttackBonusLevel, keys::DefenseBonusLevel, keys::SpeedBonusLevel,
        keys::MoneyBonusLevel,  keys::UserMoney,         keys::TankLevel,
        keys::BombCount,        keys::TankHealth[0],     keys::TankHealth[1],
        keys::TankHealth[2],    keys::MapLevel,          keys::lockMaps};
    all.insert(all.end(), keys::TankOwned.begin(), keys::TankOwned.end());
    return all;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool damagedCopiesIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) return true;
    }
    return false;
}

bool hotJournal(const fs::path& store) {
    return fs::exists(store.string() + "-journal");
}

std::string firstLineWith(const std::string& text, std::string_view what) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(what) != std::string::npos) return line;
    }
    return {};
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

// One of the two savers: how to start it, how long to wait before killing it, and what the store
// must hold after the kill.
class Saver {
public:
    virtual ~Saver() = default;
    virtual std::string name() const = 0;
    // body of a child that saves into `folder` until killed (saves == 0) or `saves` times.
    virtual int run(const fs::path& folder, int reportFd, int saves) const = 0;
    // The longest wait before the kill, in microseconds, counted from the first report (or from
    // the start, for a saver that reports nothing).
    virtual int maxDelayMicroseconds() const = 0;
    virtual bool reportsSaves() const = 0;
};

class SavePathSaver : public Saver {
public:
    explicit SavePathSaver(fs::path tmp) : tmp_(std::move(tmp)) {}
    std::string name() const override { return "save path (SaveController, flow test scene)"; }
    int run(const fs::path& folder, int reportFd, int saves) const override {
        // The test world makes a folder of its own; keep it where the harness clears up.
        setenv("TMPDIR", tmp_.c_str(), 1);
        return runProgressSaver(folder / kStoreName, reportFd, saves);
    }
    int maxDelayMicroseconds() const override { return kSaverMaxDelayMicroseconds; }
    bool reportsSaves() const override { return true; }

private:
    fs::path tmp_;
};

// How the game is made to save while it runs.
enum class GamePlay {
    // A recorded input that loses and regains focus every other frame: each loss saves.
    Pausing,
    // The autopilot plays the campaign, saving after purchases and at each return to the garage.
    Autopilot,
};

class GameSaver : public Saver {
public:
    GameSaver(fs::path program, GamePlay play, fs::path input, int maxDelay)
        : program_(std::move(program)),
          play_(play),
          input_(std::move(input)),
          maxDelay_(maxDelay) {}
    std::string name() const override {
        return play_ == GamePlay::Pausing
                   ? "game (towerbreaker --headless, pausing every other frame)"
                   : "game (towerbreaker --headless --autopilot, saving as it plays)";
    }
    int run(const fs::path& folder, int, int saves) const override {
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
    int maxDelayMicroseconds() const override { return maxDelay_; }
    bool reportsSaves() const override { return false; }

private:
    fs::path program_;
    GamePlay play_;
    fs::path input_;
    int maxDelay_;
};

struct KillFigures {
    int kills = 0;
    int duringASave = 0;    // the store's journal was still there: the save was cut short
    int lastReported = 0;   // the store held the last save the saver had reported
    int underWay = 0;       // ... or the one it was making when the kill came
    int untouched = 0;      // a saver that reports nothing: no save of the run was on disk
    int rewritten = 0;      // ... or a complete new save was
    int otherValues = 0;    // ... and it held other values than before the run
    int finishedFirst = 0;  // the run ended before the kill came
};

void killRepeatedly(const Saver& saver, const fs::path& folder, int kills, std::mt19937& rng,
                    const fs::path& childLog, Findings& findings, KillFigures& figures) {
    const fs::path file = folder / kStoreName;
    const std::vector<std::string_view> keys = savedKeys();
    std::uniform_int_distribution<int> delay(0, saver.maxDelayMicroseconds());
    for (int kill = 0; kill < kills; ++kill) {
        const std::string where = saver.name() + ", kill " + std::to_string(kill + 1);
        const StoreContents before = openStore(file, keys).contents;
        // Every commit changes the file (its header counts them), even one of the same values.
        const std::string bytesBefore = readBytes(file);
        const Child child = startChild([&](int reportFd) { return saver.run(folder, reportFd, 0); },
                                       Hardship::None, childLog);
        if (child.pid < 0) {
            findings.problem(where + ": cannot start the saver");
            return;
        }
        int committed = 0;
        if (saver.reportsSaves() &&
            read(child.reportFd, &committed, sizeof committed) != sizeof committed) {
            waitForChild(child.pid);
            findings.problem(where + ": the saver never finished a save: " + readBytes(childLog));
            close(child.reportFd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child.pid, SIGKILL);
        const Ending ending = waitForChild(child.pid);
        for (int report; read(child.reportFd, &report, sizeof report) == sizeof report;)
            committed = report;
        close(child.reportFd);
        ++figures.kills;
        if (!ending.killed) {
            if (ending.exitCode != 0)
                findings.problem(where + ": the saver failed before the kill (exit " +
                                 std::to_string(ending.exitCode) + ", signal " +
                                 std::to_string(ending.signal) + "): " + readBytes(childLog));
            ++figures.finishedFirst;
        }
        const bool startOver = !ending.killed;
        if (hotJournal(file)) ++figures.duringASave;

        const OpenedStore after = openStore(file, keys);
        if (!after.log.empty())
            findings.problem(where + ": opening the store said: " + joined(after.log));
        if (damagedCopiesIn(folder)) {
            findings.problem(where + ": the store was moved aside as damaged");
            return;
        }
        if (saver.reportsSaves()) {
            const StoredGeneration stored = storedGeneration(tb::PreferenceStore::open(file));
            if (!stored.problem.empty())
                findings.problem(where + ": " + stored.problem);
            else if (stored.generation == committed)
                ++figures.lastReported;
            else if (stored.generation == committed + 1)
                ++figures.underWay;
            else
                findings.problem(where + ": the store holds generation " +
                                 std::to_string(stored.generation) + ", the last reported is " +
                                 std::to_string(committed));
        } else if (readBytes(file) == bytesBefore) {
            ++figures.untouched;
        } else if (after.contents.count(std::string(game::progress_keys::AttackBonusLevel)) &&
                   after.contents.size() >= 12) {
            ++figures.rewritten;
            if (after.contents != before) ++figures.otherValues;
        } else {
            findings.problem(where + ": the store holds " + std::to_string(after.contents.size()) +
                             " of the saved keys, neither the earlier save nor a whole new one");
        }
        // A run that got to its end (the autopilot's campaign done) hands over to a new player.
        if (startOver) fs::remove(file);
    }
}

void printKillFigures(const Saver& saver, const KillFigures& f) {
    std::printf("crash-saves: %s\n", saver.name().c_str());
    std::printf("  %d kills with SIGKILL, %d of them during a save (journal left behind)%s\n",
                f.kills, f.duringASave,
                f.finishedFirst ? (", " + std::to_string(f.finishedFirst) +
                                   " runs got to their end first (a new player followed each)")
                                      .c_str()
                                : "");
    if (saver.reportsSaves())
        std::printf(
            "  after each kill the store opened whole: %d held the last reported save, "
            "%d the save under way\n",
            f.lastReported, f.underWay);
    else
        std::printf(
            "  after each kill the store opened whole: %d runs had not saved yet, %d left a "
            "complete new save (%d with other values than before)\n",
            f.untouched, f.rewritten, f.otherValues);
}

// A save that cannot reach the disk: the run must say so, play on to its end, and leave the
// last save as it was.
void saveUnderHardship(const Saver& saver, const fs::path& folder, Hardship hardship,
                       std::string_view what, Findings& findings) {
    const fs::path file = folder / kStoreName;
    const std::vector<std::string_view> keys = savedKeys();
    const std::string bytes = readBytes(file);
    const StoreContents before = openStore(file, keys).contents;
    const std::string where = saver.name() + ", " + std::string(what);
    if (before.empty()) {
        findings.problem(where + ": there is no earlier save to protect");
        return;
    }
    const bool readOnly = hardship == Hardship::PlainUser;
    if (readOnly) {
        fs::permissions(file,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, fs::perms::all & ~fs::perms::owner_write & ~fs::perms::group_write &
                                    ~fs::perms::others_write);
    }
    constexpr int kSaves = kFinishedRunFrames / 2;
    const Child child = startChild([&](int) { return saver.run(folder, -1, kSaves); }, hardship);
    close(child.reportFd);
    const std::string output = readAll(child.outputFd);
    close(child.outputFd);
    const Ending ending = waitForChild(child.pid);
    if (readOnly) {
        fs::permissions(folder, fs::perms::all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
    }

    const std::string message = firstLineWith(output, "could not save to '" + file.string());
    if (ending.exitCode != 0)
        findings.problem(where + ": the run did not play on to its end (exit " +
                         std::to_string(ending.exitCode) + ", signal " +
                         std::to_string(ending.signal) + "): " + output);
    if (message.empty()) findings.problem(where + ": the run said nothing about it: " + output);
    if (readBytes(file) != bytes) findings.problem(where + ": the store file changed");
    const OpenedStore after = openStore(file, keys);
    if (!after.log.empty())
        findings.problem(where + ": opening the store afterwards said: " + joined(after.log));
    if (after.contents != before) findings.problem(where + ": the saved values changed");
    std::printf(
        "  %s: played on to its end (%d saves tried), the earlier save intact; it said:\n"
        "    %s\n",
        std::string(what).c_str(), kSaves, message.c_str());
}

void writePausingInput(const fs::path& file) {
    std::ofstream out(file);
    out << "# Loses and regains focus every other frame: each loss saves the game.\n";
    for (int frame = 1; frame + 1 <= kPausingFrames; frame += 2)
        out << frame << " focus lost\n" << frame + 1 << " focus gained\n";
}

// One run of a saver left to its end: whether it saved, and how long it took.
struct ProbeRun {
    bool saved = false;
    int microseconds = 0;
};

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
    probe.saved = ending.exitCode == 0 &&
                  openStore(folder / kStoreName, keys)
                      .contents.count(std::string(game::progress_keys::AttackBonusLevel));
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
