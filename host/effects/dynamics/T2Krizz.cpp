#include "T2Krizz.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/TransposedStateCarry.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace taviromnivar::T2Krizz
{
TAVIR_REGISTER_EFFECT(T2Krizz, dynamics::kDynamicsCategory, 185, false,
                      "T2Krizz is an updated version of the buss processing from GriasoxT2.", "2026-06-20",
                      {"Latest"})

namespace
{
constexpr double kCurve = 0.6180339887498949;
// 1 / (2 sin(kπ/14)) for k = 1, 3, 5: the pole pairs of a seventh-order Butterworth.
constexpr double kStageQ[3] = {2.2469796, 0.80193774, 0.55495813};
constexpr double kClipLevel = 0.9085097;
constexpr double kCeiling = 0.94;

double inputCurve(double x)
{
    if (x > 1.0) return 1.0;
    if (x > 0.0) return -std::expm1(std::log1p(-x) * kCurve);
    if (x < -1.0) return -1.0;
    if (x < 0.0) return std::expm1(std::log1p(x) * kCurve);
    return x;
}

struct Window
{
    double step;
    double wrap;
};

Window windowOf(double thresh, double exponent, double os)
{
    const double x = std::clamp(std::pow(1.0 - thresh, exponent) / os, 0.00001, 1.0);
    const int32 n = std::max(1, truncateToInt(1.0 / x));
    const double step = 0.99999999 / n;
    return {step, 1.0 - static_cast<double>(n) / (static_cast<double>(n) + 1.0) * step};
}

// One band-split pass: the high crossover takes the input, the middle one the high's
// output, the low one the middle's; each band gets its gain.
struct BandGains
{
    double high, hMid, lMid, bass;
};

double split(double y, double m, double o, double c, const BandGains& g)
{
    return (o - c) * g.lMid + c * g.bass + (m - o) * g.hMid + (y - m) * g.high;
}

} // namespace

double SlewClipper::process(double x, uint32 seed, int32 spacing)
{
    const double r = 1.0 - seedToUnit(seed) * 0.076;
    const double k = 1.0 - r;
    const double knee = r * kClipLevel;
    if (clippedHigh) heldSample = heldSample > x ? k * x + knee : kCeiling;
    clippedHigh = false;
    if (x > kClipLevel)
    {
        clippedHigh = true;
        x = k * heldSample + knee;
    }
    if (clippedLow) heldSample = x > heldSample ? k * x - knee : -kCeiling;
    clippedLow = false;
    if (x < -kClipLevel)
    {
        clippedLow = true;
        x = k * heldSample - knee;
    }
    const double slew = std::fabs(heldSample - x);
    const double candidate = heldSample;
    heldSample = clippedHigh || clippedLow ? x * (spacing + 1) / spacing : x;
    const double ceiling = kCeiling / (1.0 + 1.3986013 * slew);
    return std::clamp(candidate, -ceiling, ceiling);
}

template <typename T> void T2Krizz::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double os = overallScale(sampleRate);
    const double rate = static_cast<double>(sampleRate);
    const int32 spacing = std::clamp(floorToInt(2.0 * os), 2, 32);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    const double highF = p(kHighF) - 0.5;
    const double hMidF = p(kHMidF) - 0.5;
    const double lMidF = p(kLMidF) - 0.5;
    const double bassF = p(kBassF) - 0.5;
    const auto bandGain = [](double value)
    {
        const double v = 2.0 * value - 1.0;
        return 1.0 + v * std::fabs(v) * std::fabs(v);
    };
    const BandGains gains{bandGain(p(kHigh)), bandGain(p(kHMid)), bandGain(p(kLMid)), bandGain(p(kBass))};

    const double pHigh = (3.0 * highF + hMidF) * 0.125 + 0.75;
    const double pLow = (3.0 * bassF + lMidF) * 0.125 + 0.25;
    const double pMid = pLow * 0.5 + pHigh * 0.5 + (lMidF + hMidF) * 0.125;
    const double widthHigh = std::clamp(p(kHMidF) - p(kHighF) + 1.0, 0.125, 4.0);
    const double widthMid = std::clamp(p(kLMidF) - p(kHMidF) + 1.0, 0.125, 4.0);
    const double widthLow = std::clamp(p(kBassF) - p(kLMidF) + 1.0, 0.125, 4.0);
    const auto setCrossover = [rate](Crossover& cross, double position, double width)
    {
        const double f = position * position * position * 20000.0 / rate;
        const double limited = std::clamp(f, 0.00025, 0.4999);
        for (int s = 0; s < 3; ++s)
        {
            dynamics::BiquadStage& stage = cross.stages[s];
            const double q = width * kStageQ[s];
            const BiquadCoefficients before = BiquadCoefficients::from(&stage[dynamics::kBiqA0]);
            dynamics::setLowpass(stage, limited, q);
            // The sections' memories hold what they fed back for the old corner: moved far
            // down, the new coefficients rang them out as a thump far above anything either
            // corner passes (BassF from 1 to 0, -0.8 dBFS from noise at -20). A moved section
            // carries them to stand as much for the new corner; at a corner held from the
            // start nothing changes.
            const BiquadCoefficients after = BiquadCoefficients::from(&stage[dynamics::kBiqA0]);
            for (const std::size_t first : {dynamics::kBiqSL1, dynamics::kBiqSR1})
                carryTransposedState(before, after, stage[first], stage[first + 1]);
        }
        cross.poleCoefficient = onePoleOfFraction(f);
    };
    setCrossover(highCross, pHigh, widthHigh);
    setCrossover(midCross, pMid, widthMid);
    setCrossover(lowCross, pLow, widthLow);

    const double e = std::pow(1.0 - p(kThresh), 6) * 8.0;
    // The windows average the level after the lift, so a move of Thresh left them on the
    // old lift: what they hold is brought to the new lift. Moved down from 1, where nothing
    // compresses and the slow window spans some 100,000 samples, they held nothing yet, and
    // the input came through at the full lift (14 dB above what either end held gives)
    // until new windows were in; a fresh instance, which has heard nothing, did the same
    // until its first windows were in. The compression starts from no less than the level
    // that brings the lift back to unity instead. Once compressing, at a Thresh held,
    // nothing changes.
    const double lift = e > 0.0 ? 1.0 + e / 2.0 : 1.0;
    WindowHistory* const windows[] = {&slowL, &slowR, &fastL, &fastR};
    if (liftedBy != lift)
    {
        if (liftedBy > 0.0)
            for (WindowHistory* h : windows) h->scaleBy(lift / liftedBy);
        if (liftedBy <= 1.0 && e > 0.0)
            for (WindowHistory* h : windows) h->raiseTo((1.0 - 1.0 / lift) / e);
        liftedBy = lift;
    }
    const Window slow = windowOf(p(kThresh), 12.360679774997898, os);
    const Window fast = windowOf(p(kThresh), 10.0, os);
    fader.shift(2.0 * p(kFader));
    // A fresh instance has no earlier fader position: it starts at its setting instead of
    // gliding from half gain, which at Fader 0 let the first block out as a blip.
    if (!faderStarted) fader.paramFrom = fader.paramTo;
    faderStarted = true;

    // The one-pole crossovers' corners are not held as the sections' are: at the lowest
    // BassF the bottom one lies near 0.04 Hz, and moved there it kept what it held for
    // seconds, a tail and an offset long after the input (-75 dBFS two seconds after it,
    // where BassF held at 0 leaves -114). Once the input is silent, a pole that all but
    // stands still (its corner far below 1 Hz) lets go of what it holds gently
    // (SilentLetGo); the quicker ones play out as they always did, and while sound plays
    // nothing changes.
    const SilentLetGo letGo = SilentLetGo::at(sampleRate);

    dynamics::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR, int32 framesLeft)
        {
            still.step(std::fabs(sampleL) < kSilentSample && std::fabs(sampleR) < kSilentSample,
                       letGo.longest());
            const double letGoShare = letGo.shareAt(still);
            const auto pole = [&](double& memory, double x, double keep)
            {
                onePoleKeeping(memory, x, keep);
                if (letGoShare > 0.0) SilentLetGo::apply(memory, letGo.forMemory(letGoShare, 1.0 - keep));
                return memory;
            };
            sampleL = inputCurve(sampleL);
            sampleR = inputCurve(sampleR);

            for (int pass = 0; pass < 3; ++pass)
            {
                for (int ch = 0; ch < 2; ++ch)
                {
                    double& y = ch == 0 ? sampleL : sampleR;
                    const int first = ch == 0 ? dynamics::kBiqSL1 : dynamics::kBiqSR1;
                    const double m = dynamics::runBiquad(highCross.stages[pass], y, first);
                    const double o = dynamics::runBiquad(midCross.stages[pass], m, first);
                    const double c = dynamics::runBiquad(lowCross.stages[pass], o, first);
                    y = split(y, m, o, c, gains);
                }
            }
            {
                const double m = pole(highCross.poleL, sampleL, highCross.poleCoefficient);
                const double o = pole(midCross.poleL, m, midCross.poleCoefficient);
                const double c = pole(lowCross.poleL, o, lowCross.poleCoefficient);
                sampleL = split(sampleL, m, o, c, gains);
            }
            {
                const double m = pole(highCross.poleR, sampleR, highCross.poleCoefficient);
                const double o = pole(midCross.poleR, m, midCross.poleCoefficient);
                const double c = pole(lowCross.poleR, o, lowCross.poleCoefficient);
                sampleR = split(sampleR, m, o, c, gains);
            }

            if (e > 0.0)
            {
                sampleL *= 1.0 + e / 2.0;
                sampleR *= 1.0 + e / 2.0;
            }
            slowPhase += slow.step;
            slowL.sum += std::fabs(sampleL) * slow.step;
            slowR.sum += std::fabs(sampleR) * slow.step;
            if (slowPhase > slow.wrap)
            {
                slowPhase = 0.0;
                slowL.complete();
                slowR.complete();
            }
            fastPhase += fast.step;
            fastL.sum += std::fabs(sampleL) * fast.step;
            fastR.sum += std::fabs(sampleR) * fast.step;
            if (fastPhase > fast.wrap)
            {
                fastPhase = 0.0;
                fastL.complete();
                fastR.complete();
            }
            const auto reduce = [&](double& x, const WindowHistory& s, const WindowHistory& f)
            {
                const double es = s.envelope(slowPhase);
                const double ef = f.envelope(fastPhase);
                const double most = std::max(es, ef);
                const double inv = most > 0.0 ? 1.0 / most : 0.0;
                const double blend = ((es - ef) * inv + 1.0) * 0.5;
                if (e > 0.0) x *= 1.0 - std::min((blend * es + (1.0 - blend) * ef) * e, 1.0);
            };
            reduce(sampleL, slowL, fastL);
            reduce(sampleR, slowR, fastR);

            const double gain = fader.at(framesLeft, sampleFrames);
            sampleL *= gain;
            sampleR *= gain;
            sampleL = clipL.process(sampleL, ditherSeedL, spacing);
            sampleR = clipR.process(sampleR, ditherSeedR, spacing);
        },
        kSpreadFineSilencingFrame);
}

template void T2Krizz::processSamples<float>(float**, float**, int32);
template void T2Krizz::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::T2Krizz
