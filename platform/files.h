#pragma once
// The file lookup with normal attributes: a hidden file (a name starting
// with "."), a folder or a special file is not found.

#include <QString>

namespace platform::files {

bool existsNormal(const QString& path);

}  // namespace platform::files
