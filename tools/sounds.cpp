// The two sounds, synthesised: PCM, mono, 22050 Hz, 8 bits unsigned.
#include "artwork.h"
#include "encode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr int Rate = 22050;
constexpr double Tau = 2 * std::numbers::pi;

// Fixed-seed noise so every build produces the same bytes.
class Noise {
public:
    double Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    }

private:
    std::uint64_t state_ = 0x5EED;
};

// Smooth 0 -> 1 over length samples.
double Ramp(double i, double length)
{
    if (i >= length)
        return 1;
    const double s = std::sin(i / length * std::numbers::pi / 2);
    return s * s;
}

// Scales to the given peak, fades both ends to silence and writes a RIFF WAVE file.
Bytes ToWave(std::vector<double> samples, double peak, int fadeIn, int fadeOut)
{
    const int n = static_cast<int>(samples.size());
    double largest = 1e-9;
    for (double s : samples)
        largest = std::max(largest, std::abs(s));
    for (int i = 0; i < n; ++i)
        samples[i] *= peak / largest * Ramp(i, fadeIn) * Ramp(n - 1 - i, fadeOut);

    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(36 + n));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, Rate);
    Put32(out, Rate);  // bytes per second
    Put16(out, 1);     // bytes per sample frame
    Put16(out, 8);
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(n));
    for (double s : samples)
        out.push_back(static_cast<std::uint8_t>(std::clamp(128 + std::lround(s * 127), 1L, 255L)));
    return out;
}

}  // namespace

Bytes MakeCardSound()
{
    // A card snapping onto felt: a short band-limited noise crack over a low, quickly falling
    // knock, with a faint second tap as the card settles.
    constexpr int n = 642;
    std::vector<double> s(n);
    Noise noise;
    double low = 0, band = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Rate;
        // Two one-pole low-passes: their difference keeps the crackle between ~700 Hz and 5 kHz.
        const double white = noise.Next();
        low += 0.18 * (white - low);
        band += 0.75 * (white - band);
        const double crack =
            (band - low) * (std::exp(-t / 0.0035) + 0.35 * (t > 0.009) * std::exp(-(t - 0.009) / 0.0025));
        const double pitch = 170 + 180 * std::exp(-t / 0.006);  // falls from 350 to 170 Hz
        const double knock = std::sin(Tau * pitch * t) * std::exp(-t / 0.008);
        s[i] = 1.6 * crack + 0.55 * knock;
    }
    return ToWave(s, 0.72, 8, 90);
}

Bytes MakeWinSound()
{
    // A bright rising arpeggio C5 E5 G5 C6, each note a soft bell-like tone that keeps ringing
    // under the next, the last one held and faded out.
    constexpr int n = 11392;
    std::vector<double> s(n, 0.0);
    struct Note {
        double Frequency, Start, Decay, Level;
    };
    const Note notes[] = {{523.25, 0.000, 0.16, 0.8}, {659.26, 0.060, 0.16, 0.8}, {783.99, 0.120, 0.20, 0.85},
        {1046.50, 0.180, 0.30, 1.0}, {1318.51, 0.180, 0.22, 0.3}};
    const double harmonics[][2] = {{1, 1.0}, {2, 0.32}, {3, 0.12}, {4, 0.05}};
    for (const Note &note : notes) {
        const int first = static_cast<int>(note.Start * Rate);
        for (int i = first; i < n; ++i) {
            const double t = static_cast<double>(i - first) / Rate;
            const double vibrato = 1 + 0.003 * std::sin(Tau * 5.5 * t) * (1 - std::exp(-t / 0.1));
            double tone = 0;
            for (const auto &[k, level] : harmonics)
                // Higher harmonics die away sooner, which softens the tail.
                tone +=
                    level * std::sin(Tau * note.Frequency * k * vibrato * t) * std::exp(-t * (k - 1) / 0.12);
            s[i] += note.Level * tone * Ramp(i - first, 0.006 * Rate) * std::exp(-t / note.Decay);
        }
    }
    return ToWave(s, 0.8, 20, static_cast<int>(0.09 * Rate));
}
