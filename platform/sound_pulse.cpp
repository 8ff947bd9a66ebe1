// Placeholder until the PulseAudio player lands.
#include "platform/sound.h"
namespace platform {
namespace {
class SilentPlayer : public SoundPlayer {
public:
    void playSync(const QString&) override {}
    void beep() override {}
};
}  // namespace
std::unique_ptr<SoundPlayer> makePulseSoundPlayer() { return std::make_unique<SilentPlayer>(); }
}  // namespace platform
