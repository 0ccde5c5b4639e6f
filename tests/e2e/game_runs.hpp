#pragma once
// Running the towerbreaker executable as a player's shell would, and reading what it prints:
// the "name: value" lines of the summary an autopilot run or a replay ends with.
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace tb::e2e {

namespace fs = std::filesystem;

struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
    std::map<std::string, std::string> summary;

    // A summary value, or "(missing)" so a failed expectation says what was asked for.
    std::string operator[](const std::string& name) const {
        const auto it = summary.find(name);
        return it == summary.end() ? "(missing)" : it->second;
    }
};

inline std::map<std::string, std::string> summaryOf(const std::string& output) {
    std::map<std::string, std::string> out;
    std::istringstream lines(output);
    bool inSummary = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == "towerbreaker: summary") {
            inSummary = true;
            continue;
        }
        if (!inSummary || line.rfind("  ", 0) != 0) continue;
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) out[line.substr(2, colon - 2)] = line.substr(colon + 2);
    }
    return out;
}

// `arguments` are shell words; `environment` ("NAME=value ...") is set for the run.
inline GameRun runGame(const std::string& arguments, const std::string& environment = {}) {
    const std::string command = "SDL_AUDIODRIVER=dummy " + environment + " '" + TB_TOWERBREAKER +
                                "' " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    run.summary = summaryOf(run.output);
    return run;
}

inline std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("tb-e2e-" + name + "-" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

}  // namespace tb::e2e
