// Makes the program's five sounds from code and writes them as WAV files
// (16-bit mono, 22050 Hz):
//   ready.wav   the machine starts selecting: a rising two-note chime
//   eject.wav   a ball leaves the drum: a short wooden knock
//   select.wav  a ball has been picked: one bright bell stroke
//   finish.wav  the pick is complete: a major arpeggio ending on a held chord
//   barf.wav    the machine was stopped: a soft falling "uh-oh"
//
// Usage: gen_sounds [output folder]   (default: the current folder)
// The committed files in data/ were made with: build/gen_sounds data
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples Silence(double seconds)
{
    return Samples(std::size_t(seconds * Rate), 0.0);
}

// Adds src into dst starting at time t (seconds), growing dst as needed.
void MixAt(Samples &dst, const Samples &src, double t, double gain = 1.0)
{
    std::size_t off = std::size_t(t * Rate);
    if (dst.size() < off + src.size())
        dst.resize(off + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[off + i] += gain * src[i];
}

// A struck bell or chime: a few inharmonic partials, each decaying on its own,
// with a 3 ms attack so the start does not click.
Samples Bell(double freq, double seconds, double decay, const std::vector<std::pair<double, double>> &partials)
{
    Samples s(std::size_t(seconds * Rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double attack = std::min(1.0, t / 0.003);
        double v = 0;
        for (auto [ratio, amp] : partials)
            v += amp * std::exp(-t * decay * ratio) * std::sin(2 * Pi * freq * ratio * t);
        s[i] = attack * v;
    }
    return s;
}

Samples Chime(double freq, double seconds)
{
    return Bell(freq, seconds, 5.0, {{1.0, 0.7}, {2.0, 0.2}, {3.01, 0.08}});
}

// A soft, rounded tone (sine plus a little third harmonic) with an
// attack-sustain-release envelope.
Samples Soft(double freq0, double freq1, double seconds)
{
    Samples s(std::size_t(seconds * Rate));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double f = freq0 + (freq1 - freq0) * (t / seconds);
        phase += 2 * Pi * f / Rate;
        double env = std::min({1.0, t / 0.02, (seconds - t) / 0.08});
        s[i] = env * (0.8 * std::sin(phase) + 0.15 * std::sin(3 * phase));
    }
    return s;
}

Samples Ready()
{
    Samples s = Silence(0.7);
    MixAt(s, Chime(659.25, 0.45), 0.0, 0.8);  // E5
    MixAt(s, Chime(880.00, 0.55), 0.15, 0.8); // A5
    return s;
}

Samples Eject()
{
    // A low knock whose pitch drops quickly, with a short burst of filtered
    // noise for the contact.
    Samples s(std::size_t(0.16 * Rate));
    std::uint32_t seed = 12345;
    double phase = 0, noise = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / Rate;
        double f = 90 + 160 * std::exp(-t * 40);
        phase += 2 * Pi * f / Rate;
        seed = seed * 1664525u + 1013904223u;
        double white = double(seed >> 8) / double(1u << 24) * 2 - 1;
        noise += 0.25 * (white - noise); // gentle low-pass
        double attack = std::min(1.0, t / 0.002);
        s[i] = attack * (0.9 * std::exp(-t * 30) * std::sin(phase) + 0.5 * std::exp(-t * 120) * noise);
    }
    return s;
}

Samples Select()
{
    return Bell(1046.5, 0.6, 4.0, {{1.0, 0.6}, {2.76, 0.2}, {5.4, 0.08}, {0.5, 0.12}}); // C6
}

Samples Finish()
{
    Samples s = Silence(1.3);
    const double notes[] = {523.25, 659.25, 783.99}; // C5 E5 G5
    for (int i = 0; i < 3; ++i)
        MixAt(s, Chime(notes[i], 0.5), 0.12 * i, 0.5);
    // The closing chord: C5, E5, G5 under C6, held a little longer.
    for (double f : {523.25, 659.25, 783.99, 1046.5})
        MixAt(s, Bell(f, 0.9, 2.5, {{1.0, 0.7}, {2.0, 0.15}}), 0.38, 0.3);
    return s;
}

Samples Barf()
{
    Samples s = Silence(0.6);
    MixAt(s, Soft(392.0, 370.0, 0.22), 0.0, 0.7);  // "uh" near G4
    MixAt(s, Soft(293.7, 262.0, 0.32), 0.25, 0.7); // "oh" falling from D4
    return s;
}

// Fades the last 30 ms out (no click at the end), scales to one loudness for
// every sound (an RMS of 16 % of full scale, so no sound stands out above the
// others; the peak is kept below 90 %) and writes a 16-bit mono WAV.
bool WriteWav(const std::string &path, Samples s)
{
    const std::size_t fade = std::min(s.size(), std::size_t(0.03 * Rate));
    for (std::size_t i = 0; i < fade; ++i)
        s[s.size() - 1 - i] *= double(i) / double(fade);
    double peak = 0, energy = 0;
    for (double v : s) {
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    const double rms = s.empty() ? 0 : std::sqrt(energy / double(s.size()));
    constexpr double TargetRms = 0.16, MostPeak = 0.9;
    const double scale = rms > 0 ? std::min(TargetRms / rms, MostPeak / peak) * 32768 : 0;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = std::int16_t(std::lround(s[i] * scale));

    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(char(v & 0xFF));
        out.put(char(v >> 8));
    };
    const std::uint32_t bytes = std::uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(Rate);
    u32(Rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t v : pcm)
        u16(std::uint16_t(v));
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    std::string folder = argc > 1 ? argv[1] : ".";
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::pair<const char *, std::function<Samples()>> sounds[] = {
        {"ready.wav", Ready}, {"eject.wav", Eject}, {"select.wav", Select},
        {"finish.wav", Finish}, {"barf.wav", Barf},
    };
    for (const auto &[name, make] : sounds) {
        if (!WriteWav(folder + name, make())) {
            std::fprintf(stderr, "gen_sounds: cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
