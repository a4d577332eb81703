#include "KvaelGiask6.h"

#include "FlutterStage.h"
#include "host/effects/shared/TapeStages.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/WideLanes.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelGiask6
{
TAVIR_REGISTER_EFFECT(KvaelGiask6, kTapeCategory, 421, true,
                      "KvaelGiask6 is Tavirro tape emulation for 2020!", "2022-11-21", {})

namespace
{
// The delay never goes beyond its depth; deeper than the ring it would read past it
// (above about 314 kHz at full flutter), so the depth is held within the ring.
constexpr double kMaxFlutterDepth = 498.0;

double fromDb(float value)
{
    return std::pow(10.0, ((static_cast<double>(value) - 0.5) * 24.0) / 20.0);
}
} // namespace

template <typename T> void KvaelGiask6::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = fromDb(param[kInput]);
    const double outputGain = fromDb(param[kOutput]);
    const double iirAmount = (1.0 - std::pow(static_cast<double>(param[kSoften]), 2.0) * 0.45) / scale;
    const double headBumpMix = static_cast<double>(param[kHeadB]) * 0.25 * inputGain;
    const double headBumpLeak = 0.12 / scale;
    for (Set* set : {&setAL, &setBL, &setAR, &setBR})
    {
        setBandPass(set->headBumpFilter, 0.007 / scale, 0.0009);
        setBandPass(set->midFilter, 0.032 / scale, 0.0007);
    }
    const double f = std::pow(static_cast<double>(param[kFlutter]), 2.0);
    const double flutterFreq = f * 0.0024 / scale;
    const double flutterDepth = std::min(f * scale * 70.0, kMaxFlutterDepth);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // The alternating set's filters of one channel: the head-bump integrator's argument
    // (from its value before this sample), the residue above the soften low-pass, and a
    // band-pass record's output of a sine limited and turned back into an angle.
    auto bumpArgument = [&](const Set& set, double x)
    {
        const double s = x * 0.05 + set.headBump;
        return s - s * s * s * headBumpLeak;
    };
    auto soften = [&](Set& set, double x)
    {
        set.iirSoft = (1.0 - iirAmount) * set.iirSoft + iirAmount * x;
        return x - set.iirSoft;
    };
    auto bandAngle = [](double* filter, double sine)
    { return std::asin(std::clamp(runBandPass9(filter, sine), -1.0, 1.0)); };
    // The angle of the treble-softening term, from the residue's magnitude.
    auto softeningAngle = [](double residue)
    { return std::min(std::fabs(residue) * kHalfPiEightPlaces, kHalfPiEightPlaces); };
    // From the mid band to the limited level of one channel, given the cosine of its
    // softening angle; x becomes the part outside the mid band.
    auto level = [&](double& x, double mid, double residue, double cosine, Set& a, Set& b)
    {
        x -= mid;
        if (inputGain > 1.0) mid *= inputGain;
        const double c = 1.0 - cosine;
        if (residue > 0.0) mid -= c;
        if (residue < 0.0) mid += c;
        const double d = (1.0 - std::fabs(mid)) * 0.00013;
        for (Set* set : {&a, &b})
        {
            if (set->headBump > d) set->headBump -= d;
            if (set->headBump < -d) set->headBump += d;
        }
        return std::clamp(mid + (b.headBump + a.headBump) * headBumpMix, -1.0, 1.0);
    };
    // The level through the sine shaper, g the fourth root of its magnitude.
    auto shaped = [](double y, double g) { return g > 0.0 ? std::sin(g * y * kPi * 0.5) / g : y; };
    // From the shaped level to the clipped output of one channel.
    auto finish = [&](double y, double x, double& lastSample, double dry)
    {
        double out = y + x;
        if (outputGain != 1.0) out *= outputGain;
        out = std::clamp(softClipAgainstLast(out, lastSample), -0.99, 0.99);
        if (dryWet != 1.0) out = (1.0 - dryWet) * dry + out * dryWet;
        return out;
    };

    // The AVX forms where the processor has them: the same operations one by one.
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& left, double& right)
                {
                    const double dryL = left;
                    const double dryR = right;
                    if (inputGain < 1.0)
                    {
                        left *= inputGain;
                        right *= inputGain;
                    }
                    const double r = seedToUnit(ditherSeedL);
                    if (flutterIndex < 0 || flutterIndex > kRingSize - 1) flutterIndex = kRingSize - 1;
                    const int32 p = flutterIndex;
                    flutterBufL[p] = left;
                    flutterBufR[p] = right;
                    if (flutterDepth != 0.0)
                    {
                        const double offset = flutter.offset(flutterDepth);
                        left = tape::ringRead<kRingSize>(flutterBufL, p, offset);
                        right = tape::ringRead<kRingSize>(flutterBufR, p, offset);
                        flutter.advance(flutterFreq, r);
                    }
                    --flutterIndex;

                    Set& setL = flip ? setAL : setBL;
                    Set& setR = flip ? setAR : setBR;
                    // The two channels' steps side by side, so that their library calls, which do not
                    // depend on each other, follow one another.
                    const double bumpL = bumpArgument(setL, left);
                    const double bumpR = bumpArgument(setR, right);
                    const double residueL = soften(setL, left);
                    const double residueR = soften(setR, right);
                    const double bumpSineL = std::sin(bumpL);
                    const double bumpSineR = std::sin(bumpR);
                    const double midSineL = std::sin(left);
                    const double midSineR = std::sin(right);
                    setL.headBump = bandAngle(setL.headBumpFilter, bumpSineL);
                    setR.headBump = bandAngle(setR.headBumpFilter, bumpSineR);
                    const double midL = bandAngle(setL.midFilter, midSineL);
                    const double midR = bandAngle(setR.midFilter, midSineR);
                    flip = !flip;
                    // Mirrored channels share the softening angle: the library's result for the left
                    // one serves the right one where the bits agree.
                    const double angleL = softeningAngle(residueL);
                    const double angleR = softeningAngle(residueR);
                    const double cosineL = std::cos(angleL);
                    const double cosineR = cosineSharingArgument(angleR, angleL, cosineL);
                    const double yL = level(left, midL, residueL, cosineL, setAL, setBL);
                    const double yR = level(right, midR, residueR, cosineR, setAR, setBR);
                    const double gL = std::pow(std::fabs(yL), 0.25);
                    const double gR = std::pow(std::fabs(yR), 0.25);
                    const double shapedL = shaped(yL, gL);
                    const double shapedR = shaped(yR, gR);
                    left = finish(shapedL, left, lastSampleL, dryL);
                    right = finish(shapedR, right, lastSampleR, dryR);
                },
                kSilencingFrame);
        });
}

template void KvaelGiask6::processSamples<float>(float**, float**, int32);
template void KvaelGiask6::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask6
