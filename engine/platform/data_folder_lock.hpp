#pragma once
// One running game per data folder: two copies saving into the same folder would each write
// their own progress over the other's. The lock is an flock on a file in the folder, so the
// system lets it go with the process however it ends (kill -9 too). The browser build has no
// second process on the folder to guard against here: the lock is always taken there.
#include <filesystem>
#include <string>

namespace tb {

class DataFolderLock {
public:
    enum class State {
        Held,           // this run holds the folder
        HeldElsewhere,  // another running copy of the game holds it
        Unavailable,    // no lock file could be made (a read-only or missing folder)
    };

    // The lock file's name in the data folder.
    static constexpr const char* kFileName = "towerbreaker.lock";

    // Creates the folder when missing and takes the lock without waiting.
    static DataFolderLock take(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();

    State state() const { return state_; }
    // Why the lock is Unavailable (what the system said); empty otherwise.
    const std::string& problem() const { return problem_; }

private:
    DataFolderLock(State state, int fd, std::string problem);

    State state_;
    int fd_;  // the open lock file while Held, otherwise -1
    std::string problem_;
};

}  // namespace tb
