#include "ZhudwomJoal.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/GridLengths.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::ZhudwomJoal
{
TAVIR_REGISTER_EFFECT(ZhudwomJoal, creative::kEffectsCategory, 219, false,
                      "ZhudwomJoal is an array of blur effects with a taste for evil.", "2024-02-03",
                      {"Latest"})

namespace
{
constexpr double kAllpass = 0.6180339887498949;

// Input k of the next stage: w_k minus the sum of the other three.
void crossMix(double (&w)[4])
{
    const double sum = w[0] + w[1] + w[2] + w[3];
    for (double& v : w) v = v - (sum - v);
}

double allpass(double* ring, int32& counter, int32 length, double x)
{
    int32 readAt = counter + 1;
    if (readAt > length) readAt -= length + 1;
    const double d = ring[readAt];
    const double v = x - kAllpass * d;
    ring[counter] = v;
    ++counter;
    if (counter > length) counter = 0;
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

template <class Position>
double ZhudwomJoal::cycle(BlurChannel& channel, double x, double wobble, Position position)
{
    double w[4];
    for (int k = 0; k < 4; ++k)
        w[k] = x + channel.feedback[k] * std::fabs(std::sin(channel.feedback[(k + 1) % 4])) * wobble;
    for (int stage = 0; stage < 4; ++stage)
    {
        if (stage > 0) crossMix(w);
        for (int k = 0; k < 4; ++k)
        {
            const int p = position(stage, k);
            w[k] = allpass(channel.rings + kRingOffset[static_cast<std::size_t>(p)], channel.count[p],
                           delayLength[p], w[k]);
        }
    }
    const double h = (3.0 * w[0] + channel.lastHead) / 4.0;
    channel.lastHead = w[0];
    double e[4] = {h, w[1], w[2], w[3]};
    crossMix(e);
    for (int k = 0; k < 4; ++k)
    {
        channel.feedback[k] = (e[k] + channel.lastFeedback[k]) / 2.0;
        channel.lastFeedback[k] = e[k];
        // A feedback value gone undefined would keep the network undefined for ever.
        if (!std::isfinite(channel.feedback[k])) channel.feedback[k] = channel.lastFeedback[k] = 0.0;
    }
    return std::clamp((h + w[1] + w[2] + w[3]) * 0.125, -1.0, 1.0);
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

    const auto byRows = [](int stage, int k) { return 4 * stage + k; };
    const auto byColumns = [](int stage, int k) { return 4 * k + (3 - stage); };

    // The all-pass rings feed back on themselves, so an undefined input sample would stay in
    // them for ever: it enters as silence instead.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double xL = left / inputScale;
            const double xR = right / inputScale;
            double blurL = 0.0;
            double blurR = 0.0;
            ++cycleCount;
            if (cycleCount == cycleEnd)
            {
                interpolate(channelL.interp, cycle(channelL, xL, wobble, byRows), cycleEnd);
                interpolate(channelR.interp, cycle(channelR, xR, wobble, byColumns), cycleEnd);
                cycleCount = 0;
            }
            // cycleCount is below cycleEnd (at most 3) here.
            blurL = channelL.interp[cycleCount];
            blurR = channelR.interp[cycleCount];
            if (cycleEnd > 1)
            {
                const double heldL = blurL;
                blurL = (blurL + channelL.lastBlur) / 2.0;
                channelL.lastBlur = heldL;
                const double heldR = blurR;
                blurR = (blurR + channelR.lastBlur) / 2.0;
                channelR.lastBlur = heldR;
            }
            const double dryL = dryGain < 1.0 ? left * dryGain : left;
            const double dryR = dryGain < 1.0 ? right * dryGain : right;
            const double wetL = wetGain < 1.0 ? blurL * outputGain * wetGain : blurL * outputGain;
            const double wetR = wetGain < 1.0 ? blurR * outputGain * wetGain : blurR * outputGain;
            left = dryL + wetL;
            right = dryR + wetR;
        },
        kSilencingFrame);
}

template void ZhudwomJoal::processSamples<float>(float**, float**, int32);
template void ZhudwomJoal::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZhudwomJoal
