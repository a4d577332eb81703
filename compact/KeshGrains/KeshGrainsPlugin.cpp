/*
 * Records the input into a ring and plays it back through two overlapping grain readers. For each
 * sample, run() writes the input unless frozen, works out both read positions, advances the
 * counters and mixes the two windowed samples. Counters and positions persist between blocks, and
 * a change of loop or grain settings is faded in over one block. activate() clears the ring and
 * the positions, and run() publishes three positions for the editor.
 */
#include "KeshGrainsPlugin.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

START_NAMESPACE_DISTRHO

KeshGrainsPlugin::KeshGrainsPlugin() : Plugin(kParameterCount, 1, 0), fRing(new float[kRingSize])
{
    // The table's defaults go in first, then program 0 overrides some of them, such as a loop time
    // of 1000 ms instead of 160. loadProgram() also zeroes the freshly allocated ring, through
    // activate().
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    loadProgram(0);
}

KeshGrainsPlugin::~KeshGrainsPlugin()
{
    delete[] fRing;
}

void KeshGrainsPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Zero";
}

float KeshGrainsPlugin::getParameterValue(uint32_t index) const
{
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshGrainsPlugin::setParameterValue(uint32_t index, float value)
{
    if (index < kParameterCount) fParams[index] = value;
}

void KeshGrainsPlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fParams[kOutputGain] = 0.0f;
    fParams[kGrains] = 1.0f;
    fParams[kGrainSpeed] = 1.0f;
    fParams[kPlaySpeed] = 1.0f;
    fParams[kLoopTime] = 1000.0f;
    fParams[kFreeze] = 0.0f;
    fParams[kGrainPosition] = fParams[kPlaybackPosition] = fParams[kFinalPosition] = 0.0f;
    activate();
}

void KeshGrainsPlugin::activate()
{
    std::memset(fRing, 0, sizeof(float) * kRingSize);
    fW = fK = 0;
    fS1 = fS2 = fP1 = fP2 = fLastP1 = fLastP2 = 0;
    fParams[kGrainPosition] = fParams[kPlaybackPosition] = fParams[kFinalPosition] = 0.0f;
    // Zero lies outside the declared ranges of all three settings, so the first block after this
    // counts as changed and fades in from the cleared ring.
    fLastLoopTime = fLastGrains = fLastGrainSpeed = 0.0f;
}

float KeshGrainsPlugin::grainWindow(uint32_t n, uint32_t N) noexcept
{
    // N must be at least 2, or the division is by zero; grainLength() sees to that. For N = 5 the
    // window is 0 at n = 0, 1 at n = 2 and back to about 0 at n = 4.
    const float s = std::sin(static_cast<float>(M_PI) * static_cast<float>(n) / static_cast<float>(N - 1));
    return s * s;
}

uint32_t KeshGrainsPlugin::loopLength(float loopMs, float fs) noexcept
{
    const double samples = std::trunc(static_cast<double>(loopMs) * fs);
    // The negated test sends NaN as well as negative lengths to the minimum.
    if (!(samples >= 0.0)) return 2;
    // The cap keeps even an infinite value within the integer's range before the cast. 160 ms at
    // 44100 Hz gives 7056000 / 1000 = 7056 samples.
    const auto n = static_cast<int64_t>(std::min(samples, 1e12)) / 1000;
    return static_cast<uint32_t>(std::clamp<int64_t>(n, 2, kRingSize));
}

uint32_t KeshGrainsPlugin::grainLength(uint32_t loop, float grains) noexcept
{
    // A loop of 7056 samples and 100 grains gives 70. Zero grains gives infinity, which the
    // minimum below turns into the whole loop.
    const double t = std::trunc(static_cast<double>(loop) / static_cast<double>(grains));
    if (!(t >= 2.0)) return 2;
    return static_cast<uint32_t>(std::min(t, static_cast<double>(loop)));
}

void KeshGrainsPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const float fs = static_cast<float>(getSampleRate());
    const float loopTime = fParams[kLoopTime];
    const float grains = fParams[kGrains];
    const float grainSpeed = fParams[kGrainSpeed];
    const float playSpeed = fParams[kPlaySpeed];

    // 1.-2. The previous block's grain samples, faded from when the loop or the grains change.
    const float a = fRing[fLastP1];
    const float c = fRing[fLastP2];
    const bool crossfade =
        loopTime != fLastLoopTime || grains != fLastGrains || grainSpeed != fLastGrainSpeed;
    // The fade rises by this much per sample and reaches 1 at the end of the block, whatever its
    // length.
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    float f = 0.0f;

    // 3. Loop, grain and half-grain lengths.
    const uint32_t L = loopLength(loopTime, fs);
    const uint32_t T = grainLength(L, grains);
    const uint32_t H = T / 2;
    const float gain = std::pow(10.0f, fParams[kOutputGain] / 20.0f);
    // Turns a sample index into a fraction of the loop: with 7056 samples, index 3528 becomes 0.5.
    const float toPosition = 1000.0f / (loopTime * fs);
    const bool freeze = fParams[kFreeze] >= 0.5f;

    for (uint32_t i = 0; i < frames; ++i)
    {
        // A shorter loop than before restarts the positions that now lie beyond it.
        if (fW >= L) fW = 0;
        if (fK >= T) fK = 0;

        // 1.-4. Write, the second reader's counter, sample-and-hold starts and read positions.
        if (!freeze) fRing[fW] = std::isfinite(inputs[0][i]) ? inputs[0][i] : 0.0f;
        // The second reader runs half a grain ahead and wraps: with T = 70 and fK = 40 it is at 75
        // % 70 = 5.
        const uint32_t U = (H + fK) % T;
        // The start is taken only when a reader's counter is 0 and held for the whole grain. A
        // write position of 1000 at play speed 2 starts the grain at 2000.
        if (fK == 0) fS1 = static_cast<int32_t>(static_cast<float>(fW) * playSpeed);
        if (U == 0) fS2 = static_cast<int32_t>(static_cast<float>(fW) * playSpeed);
        fP1 = static_cast<int32_t>(static_cast<float>(fK) * grainSpeed + static_cast<float>(fS1));
        fP2 = static_cast<int32_t>(static_cast<float>(U) * grainSpeed + static_cast<float>(fS2));
        // Keeps the index inside the loop: with L = 7056, position 8000 becomes 944. The unsigned
        // cast brings negative values into range too.
        if (fP1 >= static_cast<int32_t>(L) || fP1 < 0)
            fP1 = static_cast<int32_t>(static_cast<uint32_t>(fP1) % L);
        if (fP2 >= static_cast<int32_t>(L) || fP2 < 0)
            fP2 = static_cast<int32_t>(static_cast<uint32_t>(fP2) % L);

        // 5. Counters.
        fK = fK + 1 >= T ? 0 : fK + 1;
        fW = fW + 1 >= L ? 0 : fW + 1;

        // 6.-7. The two windowed readers.
        float g1 = fRing[fP1];
        float g2 = fRing[fP2];
        if (crossfade)
        {
            f += step;
            g1 = g1 * f + a * (1.0f - f);
            g2 = g2 * f + c * (1.0f - f);
        }
        // For long grains, two sin^2 windows half a grain apart add up to about 1, which keeps the
        // level steady across the overlap.
        outputs[0][i] = (g2 * grainWindow(U, T) + g1 * grainWindow(fK, T)) * gain;
    }

    // 8. Positions for the editor, and this block's values for the next.
    fParams[kFinalPosition] = kesh::meterValue(kParams, kFinalPosition, static_cast<float>(fP1) * toPosition);
    fParams[kGrainPosition] = kesh::meterValue(kParams, kGrainPosition, static_cast<float>(fK) * toPosition);
    fParams[kPlaybackPosition] =
        kesh::meterValue(kParams, kPlaybackPosition, static_cast<float>(fW) * toPosition);
    // The next block fades from these positions and compares its settings with the ones saved
    // below.
    fLastP1 = fP1;
    fLastP2 = fP2;
    fLastLoopTime = loopTime;
    fLastGrains = grains;
    fLastGrainSpeed = grainSpeed;
    fCrossfaded = crossfade;
}

END_NAMESPACE_DISTRHO
