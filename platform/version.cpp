// The executable's version numbers, as the build defines them.

#include "platform/version.h"

namespace platform {

ExeVersion exeVersion() {
    return {CHIMEWICK_VERSION_MAJOR, CHIMEWICK_VERSION_MINOR, CHIMEWICK_VERSION_REVISION};
}

}  // namespace platform
