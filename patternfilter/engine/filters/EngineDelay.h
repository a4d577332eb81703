#pragma once

// Delay memories of the delay-based engine types: "Comb", "Waveguides" and "Reverb".

#include <array>

namespace vorla
{

// Where an all-pass interpolated read falls: the whole samples back and the all-pass
// coefficient of the fraction.
struct DelayTap
{
    int whole = 0;
    float eta = 0.0f;
};

struct DelayStates
{
    static constexpr int kLines = 8;
    static constexpr int kReverbLines = 4;
    static constexpr int kLineLength = 32768;
    // "Comb" and "Waveguides" use the whole line, so the period of a 20 Hz cutoff fits at
    // every rate up to 655 kHz (twice 192 kHz needs 19200 samples).
    static constexpr int kLineMask = kLineLength - 1;
    // "Reverb" reads at most 16383 samples back.
    static constexpr int kReverbMask = 16383;

    std::array<std::array<float, kLineLength>, kLines> lines{};
    std::array<int, kLines> write{};
    std::array<float, kLines> interpolation{};
    // "Waveguides": low-pass section states per line.
    std::array<float, kLines> s1{}, s2{};

    std::array<std::array<float, kLineLength>, kReverbLines> reverb{};
    std::array<int, kReverbLines> reverbWrite{};
    std::array<float, kReverbLines> reverbInterpolation{};
    std::array<float, kReverbLines> reverbDamping{};
    // The reverb lines' taps and the base length in samples they were made for (none at
    // first): the lengths move only with the room and the rate.
    std::array<DelayTap, kReverbLines> reverbTaps{};
    float reverbTapsBase = -1.0f;
    float diffuser1 = 0.0f, diffuser2 = 0.0f;
    float inputS1 = 0.0f, inputS2 = 0.0f;

    void clearLines()
    {
        for (auto& l : lines) l.fill(0.0f);
        write.fill(0);
        interpolation.fill(0.0f);
    }

    void reset()
    {
        clearLines();
        s1.fill(0.0f);
        s2.fill(0.0f);
        for (auto& l : reverb) l.fill(0.0f);
        reverbWrite.fill(0);
        reverbInterpolation.fill(0.0f);
        reverbDamping.fill(0.0f);
        diffuser1 = diffuser2 = 0.0f;
        inputS1 = inputS2 = 0.0f;
    }
};

} // namespace vorla
