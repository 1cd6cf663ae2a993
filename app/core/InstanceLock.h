// One game per data dir: an advisory lock on a file beside the preference store, held while the
// game runs. The system lets go of it when the process ends in any way, also when it is killed,
// so a crash never leaves the data dir locked.
#pragma once

#include <string>

namespace app {

class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    static std::string LockPath(const std::string& dataDir);

    // Takes the lock of `dataDir` (made when missing). False, with one line in `error`, when another
    // process holds it. When the lock file cannot be made at all (a read-only folder) it is true
    // and `error` says so: the store then tells what it cannot do itself.
    bool Acquire(const std::string& dataDir, std::string& error);
    bool held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace app
