#include "PenuTeilt.h"

#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace taviromnivar::PenuTeilt
{
TAVIR_REGISTER_EFFECT(
    PenuTeilt, dithers::kNoiseCategory, 322, true,
    "PenuTeilt is a hi-hat tone generator that uses the original sound as a control voltage.", "2022-11-21",
    {"Latest"})

namespace
{
struct Voice
{
    int type;
    double trim;
    double bright;
};

int32 wrappingProduct(int32 a, int32 b)
{
    return static_cast<int32>(static_cast<uint32>(a) * static_cast<uint32>(b));
}
} // namespace

template <typename T> void PenuTeilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool highRate = sampleRate > 64000.0f;
    const double trim = static_cast<double>(param[kTrim]);
    const double bright = static_cast<double>(param[kBright]);
    Voice voice{1, trim, bright};
    switch (modeIndex(param[kHiHat], 5.999))
    {
    case 1:
        voice = {2, trim, bright};
        break;
    case 2:
        voice = {3, trim, bright};
        break;
    case 3:
        voice = {1, 0.411, 0.87};
        break;
    case 4:
        voice = {2, 0.111, 1.0};
        break;
    case 5:
        voice = {2, 0.299, 0.359};
        break;
    default:
        break;
    }
    const double h = voice.trim * 0.98 + 0.01 + static_cast<double>(voice.type + 1);
    double power = h;
    int32 p[7] = {};
    std::array<dithers::RemainderBy, 7> byModulus{};
    for (int n = 1; n <= 6; ++n)
    {
        // A typed trim far outside 0..1 could make a modulus 0; it stays at least 1.
        p[n] = std::max(truncateToInt(power), 1);
        byModulus[n] = dithers::RemainderBy(p[n]);
        power *= h;
    }
    int32 period =
        wrappingProduct(wrappingProduct(wrappingProduct(wrappingProduct(p[6], p[5]), p[4]), p[3]), p[2]);
    // A product that wraps to 0 (or -1) would leave the counter no period to run in.
    if (period == 0 || period == -1) period = 1;
    // The counter's remainder by the period, but for the one period no magnitude holds
    // (a remainder by -2^31 is the dividend itself, but for -2^31, whose is 0).
    const bool periodHasMagnitude = period != std::numeric_limits<int32>::min();
    const int32 periodMagnitude = periodHasMagnitude ? (period < 0 ? -period : period) : 1;
    const dithers::RemainderBy byPeriod(periodMagnitude);
    // Past the first link each square is of a remainder, smaller than its modulus: with
    // the moduli below 46341 such a square does not wrap and is not negative.
    bool squaresStayPositive = true;
    for (int n = 2; n <= 6; ++n) squaresStayPositive = squaresStayPositive && p[n] <= 46341;
    const bool signTurns = voice.type == 1 || voice.type == 3;
    const double output = static_cast<double>(param[kOutput]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // The pattern's steps follow from the counter alone, so a chunk of them is worked out
    // ahead of the frames, one link of the chain of remainders for the whole chunk at a
    // time: the steps of neighbouring frames are worked side by side, where in the frame
    // each would wait for the one before.
    constexpr int32 kChunk = 64;
    std::array<int32, kChunk> steps{};
    // Both channels side by side, one lane each, the held pulses and outputs in pairs and
    // the pattern's state in locals across the block.
    StereoPair held = pairOf(heldL, heldR);
    StereoPair lastOut = pairOf(lastOutL, lastOutR);
    int32 last = lastStep;
    bool ticks = tick;
    for (int32 start = 0; start < sampleFrames; start += kChunk)
    {
        const int32 frames = std::min(kChunk, sampleFrames - start);
        std::size_t ticking = 0;
        bool ahead = ticks;
        int32 counter = position;
        for (int32 i = 0; i < frames; ++i)
        {
            if (ahead)
            {
                const auto next = static_cast<int32>(static_cast<uint32>(counter) + 1u);
                // A counter within 0 .. |period| - 1 moves on to its successor, and to 0 from
                // the last one: the remainder without working it out.
                if (periodHasMagnitude && counter >= 0 && counter < periodMagnitude)
                    counter = next == periodMagnitude ? 0 : next;
                else
                    counter = periodHasMagnitude ? byPeriod.of(next) : next % period;
                steps[ticking++] = counter;
            }
            ahead = highRate ? !ahead : true;
        }
        position = counter;
        for (int n = 6; n >= 1; --n)
        {
            const dithers::RemainderBy& by = byModulus[static_cast<std::size_t>(n)];
            if (n < 6 && squaresStayPositive)
                for (std::size_t k = 0; k < ticking; ++k)
                    steps[k] = by.ofNonNegative(wrappingProduct(steps[k], steps[k]));
            else
                for (std::size_t k = 0; k < ticking; ++k)
                    steps[k] = by.of(wrappingProduct(steps[k], steps[k]));
        }

        // The pattern runs with no guard; the seeds only feed the dither to float.
        T* chunkInputs[2] = {inputs[0] + start, inputs[1] + start};
        T* chunkOutputs[2] = {outputs[0] + start, outputs[1] + start};
        std::size_t used = 0;
        processFrames<T>(
            chunkInputs, chunkOutputs, frames, ditherSeedL, ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                const StereoPair in = pairOf(sampleL, sampleR);
                StereoPair stage = held;
                if (ticks)
                {
                    const int32 x = steps[used++];
                    const int64_t a = std::llabs(static_cast<int64_t>(last) - x);
                    const int64_t b = std::llabs(static_cast<int64_t>(last) + x);
                    StereoPair pulse = pairMagnitude(in) * output * static_cast<double>(x);
                    // The pulses times -x where the sign turns, else times exactly 1, which
                    // leaves them as they are: a choice of factor in place of a branch that the
                    // pattern makes unpredictable.
                    const double turn = a < b && signTurns ? -static_cast<double>(x) : 1.0;
                    pulse *= turn;
                    last = x;
                    stage = pulse - voice.bright * held;
                    held = pulse;
                }
                ticks = highRate ? !ticks : true;
                StereoPair out = stage + lastOut;
                lastOut = stage;
                if (dryWet != 1.0) out = out * dryWet + (1.0 - dryWet) * in;
                sampleL = out[0];
                sampleR = out[1];
            },
            kUnguardedFrame);
    }
    heldL = held[0];
    heldR = held[1];
    lastOutL = lastOut[0];
    lastOutR = lastOut[1];
    lastStep = last;
    tick = ticks;
}

template void PenuTeilt::processSamples<float>(float**, float**, int32);
template void PenuTeilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PenuTeilt
