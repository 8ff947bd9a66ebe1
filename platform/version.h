#pragma once
// The executable's own major, minor and revision numbers. They come from the
// build's project version alone, so there is one place to change them.

#include <cstdint>

namespace platform {

struct ExeVersion {
    int16_t majorNo, minorNo, revisionNo;
};

ExeVersion exeVersion();

}  // namespace platform
