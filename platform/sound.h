#pragma once
// The real sound player: libsndfile decodes, PulseAudio's simple API plays.

#include <memory>

#include "platform/services.h"

namespace platform {

std::unique_ptr<SoundPlayer> makePulseSoundPlayer();

}  // namespace platform
