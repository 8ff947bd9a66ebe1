#include "board/engine.h"

#include "store/modvariables.h"

namespace engine {

std::optional<long> datedRowColour(long long s, int scheme) {
    if (scheme < 0 || scheme > 2) return std::nullopt;
    if (s > 3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x8000 : lngCustomColours03;
    if (s > 480) return scheme == 0 ? 0xFFFF : scheme == 1 ? 0xC000 : lngCustomColours05;
    if (s > 0) return scheme == 0 ? 0xFF00 : scheme == 1 ? 0xFF00 : lngCustomColours04;
    return scheme == 0 ? 0xFF : scheme == 1 ? 0xFFFF : lngCustomColours06;
}

std::optional<long> dailyRowColour(long long s, int scheme) {
    if (scheme < 0 || scheme > 2) return std::nullopt;
    if (s > 3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x8000 : lngCustomColours03;
    if (s > 480) return scheme == 0 ? 0xFFFF : scheme == 1 ? 0xC000 : lngCustomColours05;
    if (s > 0) return scheme == 0 ? 0xFF00 : scheme == 1 ? 0xFF00 : lngCustomColours04;
    if (s == 0 || s < -3600) return scheme == 0 ? 0xFFFFFF : scheme == 1 ? 0x7007 : lngCustomColours03;
    if (s >= -300) return scheme == 0 ? 0xFF : scheme == 1 ? 0xFFFF : lngCustomColours04;
    return scheme == 0 ? 0x80FF80 : scheme == 1 ? 0x80FF80 : lngCustomColours07;
}

std::optional<long> schemeBackground(int scheme) {
    switch (scheme) {
        case 0:
            return 0xFFFFFF;
        case 1:
            return 0x4000;
        case 2:
            return lngCustomColours02;
        default:
            return std::nullopt;
    }
}

}  // namespace engine
