/*
 * Keeps a second process off the same data folder by holding an exclusive flock on a small file in
 * it. Acquire opens and locks the file and keeps the descriptor in fd_, which also tells whether
 * the lock is held; Release, run by the destructor too, gives it back. The file stays behind
 * afterwards: its presence means nothing, only the lock on it counts.
 */
#include "app/core/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

InstanceLock::~InstanceLock() {
    Release();
}

std::string InstanceLock::LockPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "prefs.sqlite.lock").string();
}

bool InstanceLock::Acquire(const std::string& dataDir, std::string& error) {
    Release();
    error.clear();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = LockPath(dataDir);
    // Not truncated here, since the file may carry the process id of the running holder.
    // Close-on-exec keeps programs started later from inheriting the lock.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + " (" + std::strerror(errno) +
                "); a second game on this data dir would not be stopped";
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because pread and close may change errno.
        const int why = errno;
        char pid[32] = {};
        ssize_t n = ::pread(fd, pid, sizeof(pid) - 1, 0);
        ::close(fd);
        std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' '))
            holder.pop_back();
        if (why == EWOULDBLOCK) {
            error = "another instance" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                    " is running on the data dir " + dataDir + "; quit it first";
            return false;
        }
        error = "cannot lock " + path + " (" + std::strerror(why) +
                "); a second game on this data dir would not be stopped";
        return true;
    }
    const std::string me = std::to_string(::getpid()) + "\n";
    // The id only serves the other process's message; the lock holds even when it cannot be
    // written.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t ignored = ::pwrite(fd, me.data(), me.size(), 0);
        (void)ignored;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace app
