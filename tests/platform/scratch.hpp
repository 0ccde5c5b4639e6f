#pragma once
// Scratch folders and child processes for the platform tests.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tb::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Runs body in a forked child, for tests that change what a process may do (its user, its file
// size limit) or kill it. Returns the child's complaints: empty when it found nothing wrong.
std::string complaintsFromChild(const std::function<std::string()>& body);

// The whole file as it lies on the disk; empty when it cannot be read.
std::string readBytes(const std::filesystem::path& file);

}  // namespace tb::test
