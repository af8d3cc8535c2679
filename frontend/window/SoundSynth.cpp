#include "frontend/window/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

// A clip being written as floats in -1..1.
class Clip {
  public:
    explicit Clip(float seconds, bool loop = false)
        : samples_(static_cast<size_t>(seconds * kRate), 0.0f), loop_(loop) {}

    // A tone gliding from f0 to f1 Hz from `start` for `length` seconds, with a quick attack and an
    // exponential decay; `harmonics` adds odd overtones for a brighter, bell-like colour.
    void tone(float start, float length, float f0, float f1, float gain, float decay,
              float harmonics = 0.0f) {
        float phase = 0.0f;
        // The decay as a factor per sample: one exponential for the tone, not one a sample.
        const float fallPerSample = std::exp(-decay / kRate);
        float fall = 1.0f;
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < count && (loop_ || first + i < samples_.size());
             ++i, fall *= fallPerSample) {
            const float t = static_cast<float>(i) / kRate;
            const float f = f0 + (f1 - f0) * (t / length);
            phase += 2.0f * kPi * f / kRate;
            // Kept within one turn: the sine of a small angle is quick and exact, of a large one
            // slow (the music's long notes made the start of the sound wait).
            if (phase >= kPi) phase -= 2.0f * kPi;
            const float attack = std::min(1.0f, t / 0.004f);
            const float release = std::min(1.0f, (length - t) / 0.01f);
            const float env = attack * release * fall;
            float s = std::sin(phase);
            if (harmonics > 0.0f) {
                // The third and fifth overtones from the sine itself (the triple- and
                // quintuple-angle identities).
                const float s2 = s * s;
                const float third = s * (3.0f - 4.0f * s2);
                const float fifth = s * (5.0f - 20.0f * s2 + 16.0f * s2 * s2);
                s += harmonics * (third / 3.0f + fifth / 6.0f);
            }
            samples_[(first + i) % samples_.size()] += gain * env * s;
        }
    }

    // Filtered noise (a one-pole low-pass whose cut-off glides), for whooshes and clicks.
    void noise(float start, float length, float cut0, float cut1, float gain, float decay,
               bool swell = false) {
        // Restarted on each call, so every burst filters the same random sequence. The unsigned
        // multiplication below wraps modulo 2^32, which the generator relies on.
        std::uint32_t seed = 0x9E3779B9u;
        float low = 0.0f;
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            seed = seed * 1664525u + 1013904223u;
            // Keeps the upper 24 bits, which a float holds exactly, and maps them to -1 up to just
            // below 1.
            const float white =
                static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            const float cut = cut0 + (cut1 - cut0) * (t / length);
            // The share of the gap to the new sample that the filter closes per step: about 0.51
            // at 5000 Hz but 0.08 at 600 Hz. A low cut-off is therefore quieter as well as duller.
            const float k = 1.0f - std::exp(-2.0f * kPi * cut / kRate);
            low += k * (white - low);
            // A swell rises and falls as half a sine and ignores `decay`. Otherwise there is no
            // release ramp, so `decay` has to quieten the end: 0.03 s at 120 leaves exp(-3.6),
            // about 3 %.
            const float shape = swell ? std::sin(kPi * t / length) : std::exp(-t * decay);
            const float attack = std::min(1.0f, t / 0.002f);
            samples_[first + i] += gain * attack * shape * low;
        }
    }

    std::vector<std::int16_t> finish() const {
        // Only loud mixes are scaled: a peak of 1.8 gives a factor of 0.5, while a peak of 0.9 or
        // less stays as it is, so quiet clips keep their relative level.
        float peak = 1e-6f;
        for (float s : samples_) peak = std::max(peak, std::fabs(s));
        const float norm = peak > 0.9f ? 0.9f / peak : 1.0f;
        std::vector<std::int16_t> out(samples_.size());
        for (size_t i = 0; i < samples_.size(); ++i) {
            // A soft clip keeps the loudest moments round.
            const float s = std::tanh(samples_[i] * norm * 1.1f) / std::tanh(1.1f);
            // Dividing by tanh(1.1) above lifts quiet samples by about 1.37, and a peak of 0.9
            // ends near 30300. The factor 32000 stays inside the 16-bit range.
            out[i] = static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32000.0f);
        }
        return out;
    }

  private:
    std::vector<float> samples_;
    bool loop_ = false;  // a loop's notes ring on over its end into its start
};

// The music loop: a calm eight-bar tune in C major at 96 beats a minute, bell-like melody over
// soft pad chords and a plucked bass, made here so the game owns every note of it.
std::vector<std::int16_t> makeMusic() {
    constexpr float beat = 60.0f / 96.0f;
    constexpr int bars = 8;
    Clip c(bars * 4 * beat, true);
    auto hz = [](int midi) {
        return 440.0f * std::exp2((static_cast<float>(midi) - 69.0f) / 12.0f);
    };
    // I - vi - IV - V, twice; each chord's root for the bass and its three notes for the pad.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = chords[bar % 4];
        const float t0 = static_cast<float>(bar) * 4.0f * beat;
        for (int n = 0; n < 3; ++n)
            c.tone(t0, 4.0f * beat, hz(chord[n]), hz(chord[n]), 0.07f, 0.6f, 0.1f);
        for (int b = 0; b < 4; b += 2)
            c.tone(t0 + static_cast<float>(b) * beat, 1.6f * beat, hz(chord[0] - 24),
                   hz(chord[0] - 24), 0.22f, 3.0f, 0.2f);
    }
    // The melody: (bar, beat, midi note, beats long).
    struct Note {
        float at;
        int midi;
        float length;
    };
    const Note melody[] = {
        {0.0f, 76, 1.0f},  {1.0f, 79, 1.0f},  {2.0f, 84, 2.0f},  {4.0f, 81, 1.5f},
        {5.5f, 79, 0.5f},  {6.0f, 76, 2.0f},  {8.0f, 77, 1.0f},  {9.0f, 76, 1.0f},
        {10.0f, 72, 2.0f}, {12.0f, 74, 1.0f}, {13.0f, 76, 1.0f}, {14.0f, 74, 2.0f},
        {16.0f, 76, 1.0f}, {17.0f, 79, 1.0f}, {18.0f, 84, 1.5f}, {19.5f, 86, 0.5f},
        {20.0f, 84, 1.0f}, {21.0f, 81, 1.0f}, {22.0f, 79, 2.0f}, {24.0f, 77, 1.0f},
        {25.0f, 81, 1.0f}, {26.0f, 79, 2.0f}, {28.0f, 74, 1.0f}, {29.0f, 71, 1.0f},
        {30.0f, 72, 2.0f},
    };
    for (const Note& n : melody)
        c.tone(n.at * beat, n.length * beat + 0.4f, hz(n.midi), hz(n.midi), 0.16f, 2.2f, 0.45f);
    return c.finish();
}

using Maker = std::function<std::vector<std::int16_t>()>;

const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> all = {
        // A light wooden tick: the slot answers the finger.
        {"tap",
         [] {
             Clip c(0.09f);
             c.tone(0.0f, 0.08f, 1250.0f, 900.0f, 0.55f, 55.0f, 0.3f);
             c.noise(0.0f, 0.03f, 5000.0f, 2000.0f, 0.35f, 120.0f);
             return c.finish();
         }},
        // Keys lifting out of their slot.
        {"pick",
         [] {
             Clip c(0.12f);
             c.tone(0.0f, 0.11f, 520.0f, 880.0f, 0.6f, 22.0f, 0.25f);
             return c.finish();
         }},
        // Keys settling into blanks.
        {"drop",
         [] {
             Clip c(0.14f);
             c.tone(0.0f, 0.12f, 700.0f, 380.0f, 0.6f, 26.0f, 0.2f);
             c.noise(0.0f, 0.04f, 1800.0f, 600.0f, 0.3f, 80.0f);
             return c.finish();
         }},
        // A run of keys flying over.
        {"whoosh",
         [] {
             Clip c(0.26f);
             c.noise(0.0f, 0.25f, 600.0f, 3800.0f, 0.9f, 0.0f, true);
             c.tone(0.02f, 0.2f, 300.0f, 620.0f, 0.12f, 8.0f);
             return c.finish();
         }},
        // Ten keys become two: a bright rising chord.
        {"merge",
         [] {
             Clip c(0.6f);
             const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
             for (int i = 0; i < 4; ++i)
                 c.tone(0.05f * i, 0.5f - 0.05f * i, notes[i], notes[i] * 1.003f, 0.35f, 6.0f,
                        0.35f);
             c.noise(0.0f, 0.18f, 2500.0f, 7000.0f, 0.18f, 18.0f);
             return c.finish();
         }},
        // Money: two quick bell tones.
        {"coin",
         [] {
             Clip c(0.42f);
             c.tone(0.0f, 0.09f, 987.77f, 987.77f, 0.45f, 10.0f, 0.6f);
             c.tone(0.07f, 0.34f, 1318.5f, 1318.5f, 0.5f, 9.0f, 0.6f);
             return c.finish();
         }},
        // The box opens: a sweep up and a shimmer.
        {"unlock",
         [] {
             Clip c(0.9f);
             const float notes[] = {392.0f, 523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
             for (int i = 0; i < 6; ++i)
                 c.tone(0.06f * i, 0.7f - 0.06f * i, notes[i], notes[i], 0.3f, 5.0f, 0.4f);
             c.noise(0.0f, 0.3f, 3000.0f, 9000.0f, 0.12f, 8.0f);
             c.tone(0.0f, 0.12f, 180.0f, 90.0f, 0.4f, 25.0f);
             return c.finish();
         }},
        // A box lock takes its key.
        {"lock",
         [] {
             Clip c(0.16f);
             c.noise(0.0f, 0.05f, 4000.0f, 1500.0f, 0.5f, 90.0f);
             c.tone(0.02f, 0.12f, 1600.0f, 1500.0f, 0.35f, 30.0f, 0.5f);
             return c.finish();
         }},
        // A refused move: a short low double buzz.
        {"fail",
         [] {
             Clip c(0.3f);
             c.tone(0.0f, 0.11f, 220.0f, 180.0f, 0.5f, 8.0f, 1.0f);
             c.tone(0.14f, 0.14f, 200.0f, 150.0f, 0.5f, 8.0f, 1.0f);
             return c.finish();
         }},
        // One key settling into its blank: soft and short, so a run of them patters.
        {"land",
         [] {
             Clip c(0.08f);
             c.tone(0.0f, 0.07f, 520.0f, 430.0f, 0.45f, 45.0f, 0.15f);
             c.noise(0.0f, 0.02f, 2200.0f, 900.0f, 0.2f, 140.0f);
             return c.finish();
         }},
        // Several slots merged at once: a quick arpeggio that sparkles on top.
        {"combo",
         [] {
             Clip c(0.55f);
             const float notes[] = {659.25f, 783.99f, 987.77f, 1318.5f, 1567.98f};
             for (int i = 0; i < 5; ++i)
                 c.tone(0.045f * i, 0.42f - 0.03f * i, notes[i], notes[i], 0.3f, 7.0f, 0.5f);
             c.noise(0.05f, 0.2f, 5000.0f, 9000.0f, 0.1f, 12.0f);
             return c.finish();
         }},
        // Not enough money: a soft falling "no" of two muted notes, unlike the refused move.
        {"deny",
         [] {
             Clip c(0.32f);
             c.tone(0.0f, 0.13f, 466.16f, 440.0f, 0.45f, 12.0f, 0.15f);
             c.tone(0.13f, 0.18f, 349.23f, 330.0f, 0.45f, 10.0f, 0.15f);
             return c.finish();
         }},
        // A slot bought: a register's bell and a bright fifth.
        {"buy",
         [] {
             Clip c(0.6f);
             c.noise(0.0f, 0.04f, 6000.0f, 3000.0f, 0.35f, 90.0f);
             c.tone(0.02f, 0.5f, 1567.98f, 1567.98f, 0.35f, 6.0f, 0.7f);
             c.tone(0.1f, 0.45f, 1046.5f, 1046.5f, 0.35f, 6.0f, 0.4f);
             c.tone(0.1f, 0.45f, 1567.98f * 1.5f, 1567.98f * 1.5f, 0.15f, 8.0f);
             return c.finish();
         }},
        // A new kind of key: a short rising fanfare.
        {"fanfare",
         [] {
             Clip c(1.0f);
             const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
             const float at[] = {0.0f, 0.12f, 0.24f, 0.36f};
             for (int i = 0; i < 4; ++i)
                 c.tone(at[i], i == 3 ? 0.62f : 0.2f, notes[i], notes[i], 0.35f,
                        i == 3 ? 3.5f : 9.0f, 0.6f);
             c.tone(0.36f, 0.62f, 659.25f, 659.25f, 0.2f, 3.5f, 0.4f);
             c.tone(0.36f, 0.62f, 783.99f, 783.99f, 0.2f, 3.5f, 0.4f);
             c.noise(0.36f, 0.3f, 4000.0f, 9000.0f, 0.08f, 8.0f);
             return c.finish();
         }},
        {"music", makeMusic},
        // A button of the screen layer.
        {"click",
         [] {
             Clip c(0.07f);
             c.tone(0.0f, 0.06f, 1800.0f, 1400.0f, 0.4f, 70.0f);
             c.noise(0.0f, 0.02f, 6000.0f, 3000.0f, 0.25f, 150.0f);
             return c.finish();
         }},
        // A pop-up appears.
        {"pop",
         [] {
             Clip c(0.15f);
             c.tone(0.0f, 0.14f, 400.0f, 1200.0f, 0.5f, 18.0f, 0.2f);
             return c.finish();
         }},
    };
    return all;
}

}  // namespace

const std::vector<std::string>& SoundSynth::clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, make] : makers()) out.push_back(name);
        return out;
    }();
    return names;
}

std::vector<std::int16_t> SoundSynth::synthesize(const std::string& name) {
    const auto& all = makers();
    // Uses find because the table is const and an unknown name must give an empty result, not a
    // new entry.
    auto it = all.find(name);
    return it == all.end() ? std::vector<std::int16_t>{} : it->second();
}
