#include "platform/files.h"

#include <QFileInfo>

namespace platform::files {

bool existsNormal(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile() || fi.isHidden()) return false;
    // A device, pipe or socket is no file.
    return !fi.isSymbolicLink() || QFileInfo(fi.symLinkTarget()).isFile();
}

}  // namespace platform::files
