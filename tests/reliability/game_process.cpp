/*
 * Starts the game as a separate process in two ways and turns its end into a GameRun. runGame goes
 * through a shell and blocks until the game is done; RunningGame forks, so that a test can wait
 * for a condition, send signals and then collect the result with finish(). A positive pid_ means
 * there is a child still to be reaped.
 */
#include "tests/reliability/game_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <thread>

namespace reliability {
namespace fs = std::filesystem;

namespace {
GameRun ending(int status) {
    GameRun run;
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}
}  // namespace

GameRun runGame(const std::string& arguments, const fs::path& assets, RunAs runAs) {
    std::string command = "SDL_AUDIODRIVER=dummy ";
    if (!assets.empty()) command += "TB_ASSET_DIR='" + assets.string() + "' ";
    // Only root can switch to another user; anyone else already runs the game as a plain user.
    if (runAs == RunAs::PlainUser && geteuid() == 0)
        command += "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    command.append("'").append(TB_TOWERBREAKER).append("' ").append(arguments).append(" 2>&1");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[4096];
    // Reads to the end before pclose, since a game blocked on a full pipe would never exit.
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    GameRun run = ending(pclose(pipe));
    run.output = std::move(output);
    return run;
}

RunningGame::RunningGame(const std::vector<std::string>& arguments, const fs::path& output,
                         long fileSizeLimit)
    : output_(output) {
    // argv points into these strings, so words must not change or go away before execv.
    std::vector<std::string> words = {TB_TOWERBREAKER};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    // The parent leaves here, also when fork failed: pid_ is then -1, and signal(), finish() and
    // the destructor do nothing.
    if (pid_ != 0) return;
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(out, STDERR_FILENO) < 0) _exit(120);
    // Ignored signals stay ignored across execv, so the defaults are put back for the game.
    for (const int number : {SIGINT, SIGTERM, SIGXFSZ})
        std::signal(number, SIG_DFL);
    if (fileSizeLimit > 0) {
        rlimit limit{};
        // Fetched first to keep the hard limit; only the soft one is lowered.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(122);
}

RunningGame::~RunningGame() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

bool RunningGame::waitUntil(const std::function<bool()>& ready) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!ready()) {
        siginfo_t info{};
        // WNOWAIT leaves the ended child unreaped, so finish() can still get its status.
        const bool ended =
            waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid_;
        if (ended || std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void RunningGame::signal(int number) const {
    if (pid_ > 0) kill(pid_, number);
}

GameRun RunningGame::finish() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return {};
    // The pid is free for reuse once reaped; without this the destructor could kill an unrelated
    // process.
    pid_ = -1;
    GameRun run = ending(status);
    run.output = readBytes(output_);
    return run;
}

ScratchFolder::ScratchFolder() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("tb-reliability-" + std::to_string(rd()));
    fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

fs::path ScratchFolder::write(const std::string& name, const std::string& text) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    return file;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace reliability
