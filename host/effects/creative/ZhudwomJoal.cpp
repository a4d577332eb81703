#include "ZhudwomJoal.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/GridLengths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace taviromnivar::ZhudwomJoal
{
TAVIR_REGISTER_EFFECT(ZhudwomJoal, creative::kEffectsCategory, 219, false,
                      "ZhudwomJoal is an array of blur effects with a taste for evil.", "2024-02-03",
                      {"Latest"})

namespace
{
constexpr double kAllpass = 0.6180339887498949;

// Input k of the next stage: w_k minus the sum of the other three.
void crossMix(StereoPair (&w)[4])
{
    const StereoPair sum = w[0] + w[1] + w[2] + w[3];
    for (StereoPair& v : w) v = v - (sum - v);
}

// The element after the one a ring writes, wrapping past its length: where it reads now,
// and where it writes next (the counter stays within 0 to the length).
int32 nextPosition(int32 counter, int32 length)
{
    return counter + 1 > length ? 0 : counter + 1;
}

// One all-pass step of each channel, the left lane through the left ring and the right
// lane through the right one.
StereoPair allpass(double* ringL, int32& counterL, int32 lengthL, double* ringR, int32& counterR,
                   int32 lengthR, StereoPair x)
{
    const int32 nextL = nextPosition(counterL, lengthL);
    const int32 nextR = nextPosition(counterR, lengthR);
    const StereoPair d = pairOf(ringL[nextL], ringR[nextR]);
    const StereoPair v = x - kAllpass * d;
    ringL[counterL] = v[0];
    ringR[counterR] = v[1];
    counterL = nextL;
    counterR = nextR;
    return kAllpass * v + d;
}
} // namespace

ZhudwomJoal::ZhudwomJoal()
{
    for (int p = 0; p < kLines; ++p) delayLength[p] = kGridLengths[kModes - 1][p];
    delayLength[12] = 11;
}

void ZhudwomJoal::loadMode(int32 mode)
{
    for (BlurChannel* channel : {&channelL, &channelR})
    {
        for (int p = 0; p < kLines; ++p)
        {
            double* ring = channel->rings + kRingOffset[static_cast<std::size_t>(p)];
            std::fill(ring, ring + kRingCapacity[static_cast<std::size_t>(p)] - kClearMargin, 0.0);
            channel->count[p] = 1;
        }
    }
    const int32 row = mode >= 0 && mode <= kModes - 2 ? mode : kModes - 1;
    for (int p = 0; p < kLines; ++p) delayLength[p] = kGridLengths[row][p];
    delayLength[12] = 11;
    currentMode = mode;
}

[[gnu::always_inline]] inline StereoPair ZhudwomJoal::cycle(StereoPair x, double wobble)
{
    // The four sines of each channel are taken before either network runs, so that the
    // calls of both channels follow one another.
    double sineL[4], sineR[4];
    for (int k = 0; k < 4; ++k)
    {
        sineL[k] = std::sin(network.feedback[k][0]);
        sineR[k] = std::sin(network.feedback[k][1]);
    }
    StereoPair w[4];
    for (int k = 0; k < 4; ++k)
    {
        const int next = (k + 1) % 4;
        w[k] = x + network.feedback[k] * pairMagnitude(pairOf(sineL[next], sineR[next])) * wobble;
    }
#pragma GCC unroll 4
    for (int stage = 0; stage < 4; ++stage)
    {
        if (stage > 0) crossMix(w);
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
        {
            const int pL = 4 * stage + k;
            const int pR = 4 * k + (3 - stage);
            w[k] = allpass(channelL.rings + kRingOffset[static_cast<std::size_t>(pL)], channelL.count[pL],
                           delayLength[pL], channelR.rings + kRingOffset[static_cast<std::size_t>(pR)],
                           channelR.count[pR], delayLength[pR], w[k]);
        }
    }
    const StereoPair h = (3.0 * w[0] + network.lastHead) / 4.0;
    network.lastHead = w[0];
    StereoPair e[4] = {h, w[1], w[2], w[3]};
    crossMix(e);
    for (int k = 0; k < 4; ++k)
    {
        const StereoPair averaged = (e[k] + network.lastFeedback[k]) / 2.0;
        // A feedback value gone undefined would keep the network undefined for ever.
        const auto finite = pairMagnitude(averaged) <= std::numeric_limits<double>::max();
        network.feedback[k] = finite ? averaged : splat<StereoPair>(0.0);
        network.lastFeedback[k] = finite ? e[k] : splat<StereoPair>(0.0);
    }
    const StereoPair sum = (h + w[1] + w[2] + w[3]) * 0.125;
    const StereoPair belowTop = sum > 1.0 ? splat<StereoPair>(1.0) : sum;
    return sum < -1.0 ? splat<StereoPair>(-1.0) : belowTop;
}

namespace
{
// The newest cycle output N spread over the slots that the next cycle reads.
void interpolate(double (&slot)[7], double n, int32 cycleEnd)
{
    if (cycleEnd == 4)
    {
        const double prev = slot[4];
        slot[0] = prev;
        slot[2] = (prev + n) / 2.0;
        slot[1] = (slot[2] + prev) / 2.0;
        slot[3] = (slot[2] + n) / 2.0;
        slot[4] = n;
    }
    else if (cycleEnd == 3)
    {
        const double prev = slot[3];
        slot[0] = prev;
        slot[1] = (2.0 * prev + n) / 3.0;
        slot[2] = (prev + 2.0 * n) / 3.0;
        slot[3] = n;
    }
    else if (cycleEnd == 2)
    {
        const double prev = slot[2];
        slot[0] = prev;
        slot[1] = (prev + n) / 2.0;
        slot[2] = n;
    }
    else
        slot[0] = n;
}
} // namespace

template <typename T> void ZhudwomJoal::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 cycleEnd = std::clamp(floorToInt(overallScale(sampleRate)), 1, 4);
    if (cycleCount > cycleEnd - 1) cycleCount = cycleEnd - 1;
    const int32 mode = truncateToInt(static_cast<double>(param[kSelect]) * kSelectFactor);
    if (mode != currentMode) loadMode(mode);
    const double s2 = std::pow(1.0 - static_cast<double>(param[kSustain]), 2.0);
    const double inputScale = 1.1 - (1.0 - s2);
    const double wobble = (1.0 - s2) * 0.086;
    const double dryWet = static_cast<double>(param[kDryWet]);
    const double wetGain = std::clamp(2.0 * dryWet, 0.0, 1.0);
    const double dryGain = std::clamp(2.0 - 2.0 * dryWet, 0.0, 1.0);
    const double outputGain = std::sqrt(inputScale);

    // The all-pass rings feed back on themselves, so an undefined input sample would stay in
    // them for ever: it enters as silence instead. The network takes the AVX forms where the
    // processor has them: the same operations lane by lane.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairs<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair& frame)
                {
                    const StereoPair x = frame / inputScale;
                    ++cycleCount;
                    if (cycleCount == cycleEnd)
                    {
                        const StereoPair blur = cycle(x, wobble);
                        interpolate(channelL.interp, blur[0], cycleEnd);
                        interpolate(channelR.interp, blur[1], cycleEnd);
                        cycleCount = 0;
                    }
                    // cycleCount is below cycleEnd (at most 3) here.
                    StereoPair blur = pairOf(channelL.interp[cycleCount], channelR.interp[cycleCount]);
                    if (cycleEnd > 1)
                    {
                        const StereoPair held = blur;
                        blur = (blur + pairOf(channelL.lastBlur, channelR.lastBlur)) / 2.0;
                        channelL.lastBlur = held[0];
                        channelR.lastBlur = held[1];
                    }
                    const StereoPair dry = dryGain < 1.0 ? frame * dryGain : frame;
                    const StereoPair wet = wetGain < 1.0 ? blur * outputGain * wetGain : blur * outputGain;
                    frame = dry + wet;
                },
                kSilencingFrame);
        });
}

template void ZhudwomJoal::processSamples<float>(float**, float**, int32);
template void ZhudwomJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZhudwomJoal
