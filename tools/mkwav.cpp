// Synthesises the default alarm sound: a three-note chime of about three
// seconds, each note a few bell-like partials that die away exponentially.
// Written as a 16-bit PCM mono 44100 Hz WAV, peak at -3 dBFS.
//
//   mkwav <out.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 3.0;
constexpr double kPeakDbfs = -3.0;

struct Partial {
    double ratio;      // of the note's pitch
    double amplitude;  // relative
    double decay;      // seconds to fall by 1/e
};

// A soft bell: the fundamental, its octave, and two inharmonic upper partials
// that shimmer briefly at the strike.
constexpr Partial kBell[] = {
    {1.0, 1.0, 0.9},
    {2.0, 0.45, 0.55},
    {2.76, 0.22, 0.32},
    {5.4, 0.08, 0.14},
};

struct Note {
    double start;      // seconds
    double frequency;  // Hz
    double level;
};

// E5, C5, G5: a rising close on the fifth.
constexpr Note kNotes[] = {
    {0.00, 659.25, 1.0},
    {0.40, 523.25, 0.9},
    {0.80, 783.99, 1.0},
};

std::vector<double> synthesise() {
    const int frames = int(kRate * kSeconds);
    std::vector<double> out(size_t(frames), 0.0);
    const double attack = 0.004;  // seconds of rise, so the strike does not click
    for (const Note& note : kNotes) {
        const int first = int(note.start * kRate);
        for (int i = first; i < frames; ++i) {
            const double t = double(i - first) / kRate;
            const double rise = std::min(1.0, t / attack);
            double v = 0.0;
            for (const Partial& p : kBell)
                v += p.amplitude * std::exp(-t / p.decay) *
                     std::sin(2.0 * std::numbers::pi * note.frequency * p.ratio * t);
            out[size_t(i)] += note.level * rise * v;
        }
    }
    // The last notes are still ringing at the end: fade them out over 0.4 s.
    const int fade = int(0.4 * kRate);
    for (int i = 0; i < fade; ++i) {
        const double g = 0.5 + 0.5 * std::cos(std::numbers::pi * (i + 1) / fade);
        out[size_t(frames - fade + i)] *= g;
    }
    return out;
}

void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v & 0xff));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void putTag(std::vector<unsigned char>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkwav <out.wav>\n");
        return 2;
    }
    const std::vector<double> signal = synthesise();
    double peak = 0.0;
    for (double v : signal) peak = std::max(peak, std::fabs(v));
    const double scale = std::pow(10.0, kPeakDbfs / 20.0) * 32767.0 / peak;

    const uint32_t dataBytes = uint32_t(signal.size() * 2);
    std::vector<unsigned char> wav;
    wav.reserve(44 + dataBytes);
    putTag(wav, "RIFF");
    put32(wav, 36 + dataBytes);
    putTag(wav, "WAVE");
    putTag(wav, "fmt ");
    put32(wav, 16);         // chunk size
    put16(wav, 1);          // PCM
    put16(wav, 1);          // mono
    put32(wav, kRate);      // frames a second
    put32(wav, kRate * 2);  // bytes a second
    put16(wav, 2);          // bytes a frame
    put16(wav, 16);         // bits a sample
    putTag(wav, "data");
    put32(wav, dataBytes);
    for (double v : signal) {
        const long s = std::clamp(std::lround(v * scale), -32768L, 32767L);
        put16(wav, static_cast<unsigned>(static_cast<uint16_t>(static_cast<int16_t>(s))));
    }

    FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
    if (std::fclose(f) != 0 || !ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
