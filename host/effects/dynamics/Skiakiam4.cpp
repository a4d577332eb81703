/*
 * Runs each stereo frame through one to three chained stages, each a level-dependent shaper
 * followed by a gain computer, and blends the last two steps so that the ratio moves smoothly.
 * Threshold acts as a drive put in at the first stage and divided out after the last. The channels
 * pull on each other's gains within a stage, so their order matters, and ringIndex must move once
 * per frame before the stages read it.
 */
#include "Skiakiam4.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Skiakiam4
{
TAVIR_REGISTER_EFFECT(Skiakiam4, dynamics::kDynamicsCategory, 191, false,
                      "Skiakiam4 is a classic 2-buss compressor.", "2022-11-21", {"Latest"})

namespace
{
constexpr double kGolden = 0.6180339887498949;
constexpr double kGoldenRest = 0.3819660112501051;
constexpr double kStageLimit = 36.0;

// The square of a stored value, taken in single precision as the controls show it.
double floatSquare(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f * f);
}
} // namespace

double thresholdShown(double v)
{
    return v * 40.0 - 20.0;
}
double thresholdTyped(double t)
{
    return (t + 20.0) / 40.0;
}
double ratioShown(double v)
{
    return floatSquare(v) * 15.0 + 1.0;
}
double ratioTyped(double t)
{
    // A typed ratio below 1 gives 0 instead of the root of a negative number; 4.75 gives sqrt(3.75
    // / 15) = 0.5.
    return std::sqrt(std::max(0.0, (t - 1.0) / 15.0));
}
double speedShown(double v)
{
    return floatSquare(v) * 99.0 + 1.0;
}
double speedTyped(double t)
{
    return std::sqrt(std::max(0.0, (t - 1.0) / 99.0));
}

// Each stage owns six state entries: two pairs of positive and negative gains, used on alternate
// frames, then the tracked power of each side. The stage's output replaces x.
void Skiakiam4::runStage(int s, const StageCoefficients& k, double b, int32 delay, double (&x)[2])
{
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    double y[2];
    // The shaper, left then right.
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& g = channels[ch].stageState;
        auto& ring = channels[ch].levelRings[at(s)];
        // With the four gains at 1 the factor is about 0.0314, and it rises toward 0.0446 as they
        // fall.
        const double level =
            std::fabs(x[ch]) *
            (0.0445556 -
             (g[at(6 * s)] + g[at(6 * s + 2)] + g[at(6 * s + 1)] + g[at(6 * s + 3)]) * 0.0033002236853241027);
        ring[at(ringIndex)] = level;
        ring[at(ringIndex + kRingTop)] = level;
        // The slot kRingSum holds the running average, not a level; the small constant drains it
        // to 0 in silence.
        double sum =
            (ring[at(ringIndex)] / delay + ring[kRingSum]) - ring[at(ringIndex + delay)] / delay - 0.000001;
        if (sum < 0.0) sum = 0.0;
        double over = 1.0;
        if (sum > 1.0)
        {
            // An average of 1.2 gives 0.8 here, and f below stops this cut at one half.
            over = 1.0 - (sum - 1.0);
            sum = 1.0;
        }
        ring[kRingSum] = sum;
        // An average of 0 gives the pure sine, 0.5 the plain sample and 1 the 1 - cos curve; 0.25
        // mixes sine and sample equally.
        const double side = (1.0 - sum) * 2.0 - 1.0;
        const double m = std::fabs(side);
        const double a = std::min(std::fabs(x[ch]), 1.57079633);
        const double sh = side > 0.0 ? std::sin(a) : 1.0 - std::cos(a);
        y[ch] = x[ch] > 0.0 ? (1.0 - m) * x[ch] + sh * m : (1.0 - m) * x[ch] - sh * m;
        const double f = std::max(0.5, over);
        if (f != 1.0) y[ch] *= f;
    }
    // The drive enters at the first stage only.
    if (s == 0 && b != 1.0)
    {
        y[0] *= b;
        y[1] *= b;
    }
    // The gain computer, the left channel completely before the right.
    for (int ch = 0; ch < 2; ++ch)
    {
        Channel& own = channels[ch];
        Channel& other = channels[1 - ch];
        auto& g = own.stageState;
        // At rest p and q are 1 and both weights 0.5, so gains of 1 pass the signal at unity. A
        // steady shaped value of 1 takes p to 2, and the positive side then carries nearly all the
        // weight.
        const double p = std::max(0.001, own.previousShaped[at(s)] * kGoldenRest + y[ch] * kGolden + 1.0);
        own.previousShaped[at(s)] = y[ch];
        const double wp = std::min(1.0, p * 0.5);
        // Larger excursions are tracked faster: 2 * k.c at rest, 5 * k.c at p = 2. The cap at 1
        // keeps the average from overshooting.
        const double kp = std::min(1.0, (p * p + 1.0) * k.c);
        g[at(6 * s + 4)] = (1.0 - kp) * g[at(6 * s + 4)] + kp * p * p;
        const double q = std::max(0.001, own.previousNegated[at(s)] * kGoldenRest - y[ch] * kGolden + 1.0);
        own.previousNegated[at(s)] = -y[ch];
        const double wq = std::min(1.0, q * 0.5);
        const double kq = std::min(1.0, (q * q + 1.0) * k.c);
        g[at(6 * s + 5)] = (1.0 - kq) * g[at(6 * s + 5)] + kq * q * q;

        const std::size_t positive = at(6 * s + (useSetA ? 0 : 2));
        const std::size_t negative = positive + 1;
        const bool rising = y[ch] > 0.0;
        const std::size_t active = rising ? positive : negative;
        const double power = 1.0 / g[at(6 * s + (rising ? 4 : 5))];
        // A tracked power of 4 feeds (1/4)^2 = 1/16 into the gain, so loud signals draw it down.
        g[active] = k.keep * g[active] + power * power * k.c;
        // Only the higher gain moves, halfway to the lower. The left channel's pull reaches the
        // right in this frame; the right's pull comes after the left's output is made.
        if (other.stageState[active] > g[active])
            other.stageState[active] = (other.stageState[active] + g[active]) * 0.5;
        y[ch] *= wp * g[positive] + wq * g[negative];
        x[ch] = std::clamp(y[ch], -kStageLimit, kStageLimit);
    }
}

template <typename T> void Skiakiam4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    // Threshold 0 gives a drive of 10, 0.5 gives 1.
    const double b = std::pow(10.0, -(static_cast<double>(param[kThreshold]) * 40.0 - 20.0) / 20.0);
    const double sp = std::sqrt(floatSquare(param[kSpeed]) * 99.0 + 1.0);
    const double k = 10.0 / sp;
    const StageCoefficients stage[kStages] = {
        {k * 0.000782 / os, 1.0 - k * 0.000782 / os},
        {k * 0.000819 / os, 1.0 - k * 0.000819 / os},
        {k * (0.000857 / os), 1.0 - 0.000857 / os},
    };
    const int32 delay = std::clamp(truncateToInt(os * 2.42), 1, 498);
    // A ratio of 4 gives 1, one whole stage blended with none of the next; 16 would give 3, and
    // the cap keeps n at 2, the last stage.
    const double stages =
        std::max(0.0, std::min(2.99999, std::sqrt(floatSquare(param[kRatio]) * 15.0 + 1.0) - 1.0));
    const int n = static_cast<int>(std::floor(stages));
    const double frac = stages - n;
    const double makeup = std::pow(10.0, (static_cast<double>(param[kMakeupGn]) * 40.0 - 20.0) / 20.0);
    const double wet = static_cast<double>(param[kDryWet]);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            const double dry[2] = {dynamics::singlePrecision(sampleL), dynamics::singlePrecision(sampleR)};
            ringIndex -= 1;
            if (ringIndex < 0 || ringIndex > kRingTop) ringIndex = kRingTop;
            double o[kStages][2] = {{sampleL, sampleR}};
            runStage(0, stage[0], b, delay, o[0]);
            if (n >= 1)
            {
                o[1][0] = o[0][0];
                o[1][1] = o[0][1];
                runStage(1, stage[1], b, delay, o[1]);
            }
            if (n == 2)
            {
                o[2][0] = o[1][0];
                o[2][1] = o[1][1];
                runStage(2, stage[2], b, delay, o[2]);
            }
            double out[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                // With n at 0 there is no earlier stage, so the dry sample takes its place.
                if (n == 0)
                    out[ch] = dry[ch] * (1.0 - frac) + (o[0][ch] / b) * frac;
                else
                    out[ch] = (o[n - 1][ch] / b) * (1.0 - frac) + (o[n][ch] / b) * frac;
                if (makeup != 1.0) out[ch] *= makeup;
                if (wet != 1.0) out[ch] = dry[ch] * (1.0 - wet) + out[ch] * wet;
            }
            // Flipped after the stages have run, so that they all use the same gain set within a
            // frame.
            useSetA = !useSetA;
            sampleL = out[0];
            sampleR = out[1];
        },
        kSilencingFrame);
}

template void Skiakiam4::processSamples<float>(float**, float**, int32);
template void Skiakiam4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Skiakiam4
