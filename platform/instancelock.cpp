/*
 * Keeps a second copy of the program from starting by holding an exclusive flock on a file named
 * after the user and the program folder. The open descriptor in fd_ stands for the lock, with -1
 * for none; release and the destructor give it up and leave the file in place.
 */
#include "platform/instancelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace platform {

InstanceLock::~InstanceLock() {
    release();
}

// The canonical path resolves symbolic links, so one folder reached by two routes gives one key.
QString InstanceLock::lockPath(const QString& programFolder) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    const QByteArray key =
        QCryptographicHash::hash(QDir(programFolder).canonicalPath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return dir + QStringLiteral("/chimewick-") + QString::number(::getuid()) + QLatin1Char('-') +
           QString::fromLatin1(key) + QStringLiteral(".lock");
}

bool InstanceLock::acquire(const QString& programFolder) {
    if (fd_ >= 0) return true;
    const QByteArray path = lockPath(programFolder).toUtf8();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // no place for a lock: do not refuse to start
    // LOCK_NB makes a taken lock fail at once instead of waiting for the other instance to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace platform
