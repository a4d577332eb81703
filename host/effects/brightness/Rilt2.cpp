/*
 * Turns the band controls into signed gains once per block, then walks the frames with cyclePos
 * counting up to the next filter run. A run sums the bands that are on, bends the sum with
 * silkShape and hands it to updateRamp; the frames until the next run play the ramp's later slots.
 * Whatever is played goes through smooth and is added to the scaled input. With no band on, a
 * shorter path plays one constant through the same ramps. Ramps, filter memories and phases carry
 * over between blocks, so blocks must arrive in stream order.
 */
#include "Rilt2.h"

#include "BrightnessCommon.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Rilt2
{
TAVIR_REGISTER_EFFECT(Rilt2, brightness::kBrightnessCategory, 76, true,
                      "Rilt2 is a different bright EQ with silk tone and high sample rate support.",
                      "2022-11-21", {})

namespace
{
// Compared with a cubed gain, so it skips a visible stretch around the centre: in the upper half
// the control must pass about 0.523, where v is about 0.0464.
constexpr double kBandFloor = 0.0001;

// A centred control as a band gain: the lower half scaled by its own factor, cubed and
// negated.
double bandGain(float control, double lowerScale)
{
    // Control 1 gives a gain of -1, 0.5 gives 0, and 0 with a lowerScale of 0.57525 gives about
    // +0.190.
    double v = 2.0 * static_cast<double>(control) - 1.0;
    if (v < 0.0) v *= lowerScale;
    return -std::pow(v, 3.0);
}

// The new correction laid out over the cycle; slot 0 is played at the run itself. Written
// once for one channel and for both side by side, with the same operations lane by lane.
template <typename Value> void updateRamp(Value* ramp, Value c, int length)
{
    switch (length)
    {
    case 4:
    {
        // Slot 4 still holds the previous run's correction and must be read before c replaces it.
        // From old 0 to c 4 the slots become 0, 1, 2, 3, 4; the 4 is first heard as slot 0 of the
        // next run, one cycle late.
        const Value old = ramp[4];
        ramp[0] = old;
        ramp[4] = c;
        // The midpoint comes first because both of its neighbours are averaged from it.
        ramp[2] = (old + c) * 0.5;
        ramp[3] = (ramp[2] + c) * 0.5;
        ramp[1] = (ramp[2] + old) * 0.5;
        break;
    }
    case 3:
    {
        const Value old = ramp[3];
        ramp[0] = old;
        ramp[3] = c;
        ramp[2] = (old + old + c) / 3.0;
        ramp[1] = (old + c + c) / 3.0;
        break;
    }
    case 2:
    {
        const Value old = ramp[2];
        ramp[0] = old;
        ramp[2] = c;
        ramp[1] = (old + c) * 0.5;
        break;
    }
    default:
        // With a run on every frame there is nothing to interpolate, so the correction plays at
        // once.
        ramp[0] = c;
        break;
    }
}

// Averaging stages over the played correction, one fewer than the cycle length.
template <typename Value> Value smooth(Value* ramp, Value v, int length)
{
    if (length == 4)
    {
        // Each stage averages its input with its previous input, so a history is read before it is
        // overwritten. A steady correction passes unchanged, while a single 8 among zeros comes
        // out as 1, 3, 3, 1.
        const Value a = (v + ramp[7]) * 0.5;
        ramp[7] = v;
        const Value b = (a + ramp[6]) * 0.5;
        ramp[6] = a;
        v = (b + ramp[5]) * 0.5;
        ramp[5] = b;
    }
    else if (length == 3)
    {
        const Value a = (v + ramp[6]) * 0.5;
        ramp[6] = v;
        v = (a + ramp[5]) * 0.5;
        ramp[5] = a;
    }
    else if (length == 2)
    {
        const Value a = (v + ramp[5]) * 0.5;
        ramp[5] = v;
        v = a;
    }
    return v;
}
} // namespace

template <typename T> void Rilt2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace brightness;
    const int cycleLength = std::clamp(floorToInt(static_cast<double>(sampleRate) * kRateReference), 1, 4);
    // The position may stem from a block with a longer cycle. Left at 3 with a length of 2, it
    // would step past the equality test that starts a run and on through the ramp.
    if (cyclePos > cycleLength - 1) cyclePos = cycleLength - 1;
    if (cyclePos < 0) cyclePos = 0;
    const double gHiss = bandGain(param[kHiss], 0.57525);
    const double gGlitter = bandGain(param[kGlitter], 0.71325);
    const double gAir = bandGain(param[kAir], 0.5712);
    const double dHiss = std::fabs(gHiss * 0.5) + 1.5;
    const double dGlitter = std::fabs(gGlitter * 0.5) + 1.5;
    const double dAir = std::fabs(gAir * 0.5) + 1.5;
    // The small offset keeps the division in silkShape defined when Silk is 0.
    const double silkAmount = std::pow(static_cast<double>(param[kSilk]), 3.0) * 4.0 + 0.0001;
    const double wet = static_cast<double>(param[kDryWet]);
    // The input stays at full level until wet passes 0.75, then fades: wet 0.9 gives 0.4 and wet 1
    // gives 0.
    const double dry = std::min(1.0, (1.0 - wet) * 4.0);
    double* bandL = bandState;
    double* bandR = bandState + kBandRight;
    // Silk: an asymmetric sine bend, zero staying zero.
    auto silkShape = [&](double c)
    {
        // A zero correction gives u = -1, whose sine silkBias cancels. The sine stops at a quarter
        // turn, so at full Silk and wet 1 the result stays between about -0.16 and 1.84.
        const double u = c * silkAmount - 1.0;
        double s = std::sin(std::min(1.57079633, std::fabs(u)));
        if (!(u > 0.0)) s = -s;
        return (silkBias + s) / silkAmount * 4.0 * wet;
    };
    // With every band off the correction is an exact zero in both channels, and its bend
    // the same for the whole block: it is taken once.
    const bool anyBand =
        std::fabs(gHiss) > kBandFloor || std::fabs(gGlitter) > kBandFloor || std::fabs(gAir) > kBandFloor;
    const double restingShape = anyBand ? 0.0 : silkShape(0.0);
    // Filter memories and phases stand still here, while the ramps keep moving so that the last
    // correction glides to rest.
    if (!anyBand)
    {
        // Then both channels play the same bend through their own ramps and smoothing
        // stages: side by side, one in each lane, their ramps held for the block, the frames
        // read, guarded and dithered as pairs in the AVX forms where the processor has them.
        StereoPair ramp[10];
        for (int k = 0; k < 10; ++k) ramp[k] = pairOf(rampL[k], rampR[k]);
        const StereoPair resting = splat<StereoPair>(restingShape);
        int32 pos = cyclePos;
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                        [&](StereoPair& frame)
                                        {
                                            StereoPair v;
                                            pos = pos + 1;
                                            if (pos == cycleLength)
                                            {
                                                updateRamp(ramp, resting, cycleLength);
                                                pos = 0;
                                                v = ramp[0];
                                            }
                                            else
                                                v = ramp[pos];
                                            v = smooth(ramp, v, cycleLength);
                                            frame = (dry < 1.0 ? frame * dry : frame) + v;
                                        });
        // The next block, on either path, continues the cycle from here.
        cyclePos = pos;
        for (int k = 0; k < 10; ++k)
        {
            rampL[k] = ramp[k][0];
            rampR[k] = ramp[k][1];
        }
        return;
    }

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& sampleL, double& sampleR)
                     {
                         double vL = 0.0;
                         double vR = 0.0;
                         cyclePos = cyclePos + 1;
                         if (cyclePos == cycleLength)
                         {
                             double cL = 0.0;
                             double cR = 0.0;
                             // A skipped band adds nothing and its filter memory keeps its old
                             // values until the band is on again.
                             if (std::fabs(gHiss) > kBandFloor)
                             {
                                 cL = gHiss * twoAccumulatorStep(bandL, kFullPrev, sampleL, halfRateToggle);
                                 leakPair(bandL, kFullPrev, dHiss);
                                 cR = gHiss * twoAccumulatorStep(bandR, kFullPrev, sampleR, halfRateToggle);
                                 leakPair(bandR, kFullPrev, dHiss);
                                 halfRateToggle = !halfRateToggle;
                             }
                             if (std::fabs(gGlitter) > kBandFloor)
                             {
                                 cL += gGlitter * thirdRateStep(bandL, thirdPhase, sampleL, dGlitter);
                                 cR += gGlitter * thirdRateStep(bandR, thirdPhase, sampleR, dGlitter);
                                 // Advanced once per run, after both channels, so that left and
                                 // right work on the same phase.
                                 thirdPhase = nextThirdPhase(thirdPhase);
                             }
                             if (std::fabs(gAir) > kBandFloor)
                             {
                                 const int halfSlot = halfRateToggle ? kHalfAPrev : kHalfBPrev;
                                 bool& halfToggle = halfRateToggle ? toggleA : toggleB;
                                 // Read before the flip and used for both channels, which keeps
                                 // them in step.
                                 const bool sign = halfToggle;
                                 halfToggle = !halfToggle;
                                 cL += gAir * twoAccumulatorStep(bandL, halfSlot, sampleL, sign);
                                 leakPair(bandL, halfSlot, dAir);
                                 cR += gAir * twoAccumulatorStep(bandR, halfSlot, sampleR, sign);
                                 leakPair(bandR, halfSlot, dAir);
                             }
                             // This check comes after the last band because a non-finite term from
                             // any band leaves the sum non-finite. It must precede the bend, whose
                             // limited sine would turn an infinite sum into a finite value.
                             restartBandIfNotFinite(bandL, cL);
                             restartBandIfNotFinite(bandR, cR);
                             updateRamp(rampL, anyBand ? silkShape(cL) : restingShape, cycleLength);
                             updateRamp(rampR, anyBand ? silkShape(cR) : restingShape, cycleLength);
                             cyclePos = 0;
                             vL = rampL[0];
                             vR = rampR[0];
                         }
                         else
                         {
                             vL = rampL[cyclePos];
                             vR = rampR[cyclePos];
                         }
                         vL = smooth(rampL, vL, cycleLength);
                         vR = smooth(rampR, vR, cycleLength);
                         sampleL = (dry < 1.0 ? sampleL * dry : sampleL) + vL;
                         sampleR = (dry < 1.0 ? sampleR * dry : sampleR) + vR;
                     });
}

// The template body is visible only in this source file, so callers elsewhere link against these
// two instantiations.
template void Rilt2::processSamples<float>(float**, float**, int32);
template void Rilt2::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Rilt2
