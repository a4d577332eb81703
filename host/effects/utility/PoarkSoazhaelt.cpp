/*
 * Repairs clicks by crossfading a delayed dry signal to a delayed low-passed copy. Each frame is
 * filtered, measured by an envelope, and stored in five rings that share one write position, so
 * the reads stay time-aligned. A detector reads the dry rings ahead of the output point and drives
 * a hold and a ramp per channel, which set the fade. Dry/Wet is applied next and the surface
 * smoothing last. Filter, envelope, ring, fade and surface state all carry over between blocks.
 */
#include "PoarkSoazhaelt.h"

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/DelayRing.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
namespace PoarkSoazhaelt
{
namespace
{
constexpr double kCoefficientLimit = 1.5;

// Six identical one-pole-pair stages in series, unity gain at DC.
double lowpassChain(double u, double* s, double* t, double c, double h)
{
    for (int stage = 0; stage < kStages; ++stage)
    {
        // With constant input, t settles at 0 and s at u, so y = u * c + u * h = u; this needs h =
        // 1 - c.
        t[stage] = (u - s[stage]) * c + h * t[stage];
        const double v = (t[stage] * c + s[stage]) * h;
        const double y = u * c + v;
        s[stage] = v + y * c;
        u = y;
    }
    return u;
}
} // namespace

template <typename T> void PoarkSoazhaelt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const T* in1 = inputs[0];
    const T* in2 = inputs[1];
    T* out1 = outputs[0];
    T* out2 = outputs[1];

    const double overall = overallScale(sampleRate);
    const double filter = param[kFilter];
    // Below 0 the window's read offsets would run outside the rings.
    const double window = param[kWindow] > 0.0f ? static_cast<double>(param[kWindow]) : 0.0;
    const double thresld = param[kThresld];
    const double surface = param[kSurface];
    const double wet = param[kDryWet];

    // The slew reference stays within the rings whatever rate the host reports.
    const int32 span = std::clamp(truncateToInt(overall * 1.1), 0, 800);
    // The two coefficients grow as the rate falls; a lowpass stage turns unstable from
    // about 1.62 and the envelope stage from 2 (below about 15 kHz at the top settings),
    // so both are held at 1.5. At 22.05 kHz and above they never reach it.
    const double c = std::min(std::pow(filter * 0.618 + 0.1, 2.0) / overall, kCoefficientLimit);
    const double h = 1.0 - c;
    const double e = std::min(std::pow((1.0 - window) * 0.618 + 0.1, 2.0) / overall, kCoefficientLimit);
    const double m = 1.0 - e;
    // Fade step per sample: Window 0.5 at scale 1 gives 0.05, so a full ramp takes 20 samples.
    const double f = std::pow(1.0 - window, 2.0) * 0.2 / overall;
    // w is the highest ring index in use. Window 0.5 at scale 1 gives 100 - 2 = 98, hence 99
    // slots; the upper clamp keeps it inside the buffers.
    const int32 w = std::clamp(truncateToInt(truncateToInt(overall * 200.0 * window) - 2.0),
                               static_cast<int32>(-2), kMaxWindow);
    const int32 slots = w + 1;
    const int32 half = truncateToInt(w * 0.5);
    // For w = 98 and Window 0.5, lead is 61 and half is 49, so detection runs 12 samples ahead of
    // the output point.
    const int32 lead = truncateToInt(std::min(std::pow(window, 3.0) + 0.5, 0.999) * w);
    const double g = std::pow(thresld * 0.618, 2.0) - 0.1;
    // Surface 0 gives 0 and turns the surface stage off; 0.5 gives 0.7875 and 1 gives 0.9.
    const double o = (1.0 - std::pow(1.0 - surface, 3.0)) * 0.9;

    // Wraps by a single subtraction, so the offset added to the position must not exceed slots.
    // With w = 98, index 99 becomes 0.
    auto slot = [w, slots](int32 index) { return index <= w ? index : index - slots; };

    while (--sampleFrames >= 0)
    {
        double inputSampleL = guardDenormal(static_cast<double>(*in1), ditherSeedL);
        double inputSampleR = guardDenormal(static_cast<double>(*in2), ditherSeedR);

        const double yL = lowpassChain(inputSampleL, chainSL, chainTL, c, h);
        const double yR = lowpassChain(inputSampleR, chainSR, chainTR, c, h);

        // The product is large only when both channels are. For a steady product the chain settles
        // at env = 64 * |L * R|, so 0.125 in both channels gives 1.
        double level = std::fabs(inputSampleR * inputSampleL * 64.0) * e;
        double env = 0.0;
        for (int stage = 0; stage < kStages; ++stage)
        {
            const double a = std::fabs(level + m * envStage[stage]);
            level = a * e;
            envStage[stage] = level + m * envStage[stage];
            env = a;
        }

        // Store first, then advance: afterwards p is the next slot to be overwritten and holds the
        // oldest frame.
        ringDryL[ringPos] = inputSampleL;
        ringDryR[ringPos] = inputSampleR;
        ringFilteredL[ringPos] = yL;
        ringFilteredR[ringPos] = yR;
        ringEnv[ringPos] = env;
        advanceRingPosition(ringPos, w);
        const int32 p = ringPos;

        const double envOld = ringEnv[slot(p)];
        const int32 b = slot(p + half);
        const double dryBL = ringDryL[b];
        const double dryBR = ringDryR[b];
        const double filtBL = ringFilteredL[b];
        const double filtBR = ringFilteredR[b];
        const int32 a = slot(p + half + span);
        const double dryAL = ringDryL[a];
        const double dryAR = ringDryR[a];
        const int32 ahead = slot(p + lead);
        const double dryCL = ringDryL[ahead];
        const double dryCR = ringDryR[ahead];

        // Taking the larger of the newest and oldest envelope lets loud material on either side of
        // the window mask the detector.
        const double envMax = std::max(env, envOld);
        // An excess of 0.0625 over threshold plus envelope gives 1, half that only 0.125, so
        // marginal peaks barely open the hold.
        const double spikeL = std::pow(16.0 * std::max(std::fabs(dryCL) - g - envMax, 0.0), 3.0);
        const double spikeR = std::pow(16.0 * std::max(std::fabs(dryCR) - g - envMax, 0.0), 3.0);

        holdL = std::max(holdL - f, 0.0);
        holdR = std::max(holdR - f, 0.0);
        if (spikeL > holdL) holdL = std::min(spikeL, overall);
        if (spikeR > holdR) holdR = std::min(spikeR, overall);
        // A click in one channel also opens the other at 0.618 of its strength. The raw spike is
        // used, not the hold, so the two holds cannot feed each other.
        if (0.618 * spikeR > holdL) holdL = std::min(0.618 * spikeR, overall);
        if (0.618 * spikeL > holdR) holdR = std::min(0.618 * spikeL, overall);

        // The ramp rises by f but never above the falling hold. With f = 0.05, a lone spike that
        // sets the hold to 1 meets the ramp near 0.5 after about ten samples, which is why
        // detection needs its lead.
        mixL = std::min(f + mixL, holdL);
        mixR = std::min(f + mixR, holdR);
        const double fadeL = std::min(mixL, 1.0);
        const double fadeR = std::min(mixR, 1.0);
        double outL = (1.0 - fadeL) * dryBL + fadeL * filtBL;
        double outR = (1.0 - fadeR) * dryBR + fadeR * filtBR;

        // Exactly 1 takes neither branch and keeps the repaired signal. The dry side is the
        // delayed sample, so blending and subtraction stay in phase.
        if (1.0 > wet && wet > 0.0)
        {
            outL = (1.0 - wet) * dryBL + outL * wet;
            outR = (1.0 - wet) * dryBR + outR * wet;
        }
        else if (wet == 0.0)
        {
            outL = dryBL - outL;
            outR = dryBR - outR;
        }

        const double peak = std::max(envMax, std::max(dryAL, dryAR));
        const double d = peak + 0.001;
        // Capping the angle at pi keeps the sine from going negative, so the slew weight stays
        // within 0 to 0.5.
        const double slewL = 0.5 * std::sin(std::min(std::fabs(dryBL - dryAL) / d * o, 3.14159265358979));
        const double slewR = 0.5 * std::sin(std::min(std::fabs(dryBR - dryAR) / d * o, 3.14159265358979));
        // Equals o * (1 - 4d): with o = 0.7875 and d = 0.05 it is 0.63, and from d = 0.25 upward
        // it is 0.
        const double quiet = std::max(o - d * o * 4.0, 0.0);
        // Skipped at Dry/Wet 0, so the removed signal is heard without smoothing.
        if (o > 0.0 && wet > 0.0)
        {
            outL = (outL * (1.0 - slewL) + surfaceStateL * slewL) * (1.0 - quiet) + surfaceStateL * quiet;
            surfaceStateL = (1.0 - quiet) * outL + quiet * surfaceStateL;
            outR = (outR * (1.0 - slewR) + surfaceStateR * slewR) * (1.0 - quiet) + surfaceStateR * quiet;
            surfaceStateR = (1.0 - quiet) * outR + quiet * surfaceStateR;
        }

        advanceSeeds(ditherSeedL, ditherSeedR);
        *out1 = static_cast<T>(finishSample<T>(outL, ditherSeedL));
        *out2 = static_cast<T>(finishSample<T>(outR, ditherSeedR));
        ++in1;
        ++in2;
        ++out1;
        ++out2;
    }
}

template void PoarkSoazhaelt::processSamples<float>(float**, float**, int32);
template void PoarkSoazhaelt::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(PoarkSoazhaelt, "Utility", 482, false,
                      "PoarkSoazhaelt isolates clicks and vinyl crackles to remove them.", "2025-03-30",
                      {"Latest"})
} // namespace PoarkSoazhaelt
} // namespace taviromnivar
