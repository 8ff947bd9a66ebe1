#pragma once
// One running instance per user and program folder: an exclusive lock on a
// file in the user's runtime folder. The kernel drops the lock when the
// process ends, so a crashed instance never leaves it stuck.

#include <QString>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    // True when this process now holds the lock for the folder.
    bool acquire(const QString& programFolder);
    void release();
    static QString lockPath(const QString& programFolder);

private:
    int fd_ = -1;
};

}  // namespace platform
