#include "engine/platform/data_folder_lock.hpp"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

#include <utility>

namespace tb {

DataFolderLock::DataFolderLock(State state, int fd, std::string problem)
    : state_(state), fd_(fd), problem_(std::move(problem)) {}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_),
      fd_(std::exchange(other.fd_, -1)),
      problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // The other one closes what this one held.
    std::swap(state_, other.state_);
    std::swap(fd_, other.fd_);
    std::swap(problem_, other.problem_);
    return *this;
}

#ifdef __EMSCRIPTEN__

DataFolderLock::~DataFolderLock() = default;

DataFolderLock DataFolderLock::take(const std::filesystem::path&) {
    return DataFolderLock(State::Held, -1, {});
}

#else

DataFolderLock::~DataFolderLock() {
    // Closing the file lets go of the lock; the file stays, so no other run races to make it.
    if (fd_ >= 0) close(fd_);
}

DataFolderLock DataFolderLock::take(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return DataFolderLock(State::Unavailable, -1, error.message());
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a program the game starts must not keep the folder locked after it.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return DataFolderLock(State::Unavailable, -1, std::strerror(errno));
    int locked;
    while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) return DataFolderLock(State::Held, fd, {});
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) return DataFolderLock(State::HeldElsewhere, -1, {});
    return DataFolderLock(State::Unavailable, -1, std::strerror(why));
}

#endif

}  // namespace tb
