// One instance per user and program folder; a lock left by a process that
// died is taken over.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "platform/instancelock.h"

using platform::InstanceLock;

namespace {

// Runs `hold` in a child process that takes the lock, reports through a pipe,
// and then either waits to be killed or dies without releasing the lock.
pid_t childHolding(const QString& folder, int& readyFd) {
    int p[2];
    if (::pipe(p) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        InstanceLock lock;
        const char ok = lock.acquire(folder) ? '1' : '0';
        (void)!::write(p[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(p[1]);
    readyFd = p[0];
    return pid;
}

TEST(InstanceLock, SecondHolderIsRefusedAndADeadHoldersLockIsTakenOver) {
    QTemporaryDir folder;
    int ready = -1;
    const pid_t child = childHolding(folder.path(), ready);
    ASSERT_GT(child, 0);
    char ok = 0;
    ASSERT_EQ(::read(ready, &ok, 1), 1);
    ::close(ready);
    ASSERT_EQ(ok, '1');

    InstanceLock mine;
    EXPECT_FALSE(mine.acquire(folder.path()));  // the other copy runs

    QTemporaryDir otherFolder;
    InstanceLock elsewhere;
    EXPECT_TRUE(elsewhere.acquire(otherFolder.path()));  // another program folder is another program

    ::kill(child, SIGKILL);  // a crash: nothing is released by the program
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(mine.acquire(folder.path()));
}

TEST(InstanceLock, HowTheFolderIsReachedAndWhatStandsWhereTheLockGoes) {
    enum class Second { ThroughASymlink, AnotherFolder, LockPathIsAFolder };
    struct Case {
        const char* name;
        Second second;
        bool acquires;
    };
    const Case cases[] = {
        {"the same folder through a symbolic link is the same program", Second::ThroughASymlink, false},
        {"another folder is another program", Second::AnotherFolder, true},
        {"a folder where the lock file should be does not refuse the start", Second::LockPathIsAFolder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir held, other, links;
        InstanceLock first;
        ASSERT_TRUE(first.acquire(held.path()));
        QString folder;
        switch (c.second) {
            case Second::ThroughASymlink:
                folder = links.path() + "/app";
                ASSERT_TRUE(QFile::link(held.path(), folder));
                break;
            case Second::AnotherFolder:
                folder = other.path();
                break;
            case Second::LockPathIsAFolder:
                folder = other.path();
                ASSERT_TRUE(QDir().mkpath(InstanceLock::lockPath(folder)));
                break;
        }
        InstanceLock second;
        EXPECT_EQ(second.acquire(folder), c.acquires);
        if (c.second == Second::LockPathIsAFolder) QDir().rmdir(InstanceLock::lockPath(folder));
    }
}

}  // namespace
