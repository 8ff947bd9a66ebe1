#pragma once
// The real sound player: libsndfile decodes, PulseAudio's simple API plays.

#include "platform/services.h"

#include <memory>

namespace platform {

std::unique_ptr<SoundPlayer> makePulseSoundPlayer();

}  // namespace platform
