#include "KvaelGiask6.h"

#include "FlutterStage.h"
#include "host/effects/shared/TapeStages.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/Constants.h"
#include "host/LibraryMath.h"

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

    // The alternating set's filters of one channel: the residue above the soften
    // low-pass, the new head-bump value and the mid band.
    auto split = [&](Set& set, double x, double& residue)
    {
        const double s = x * 0.05 + set.headBump;
        set.iirSoft = (1.0 - iirAmount) * set.iirSoft + iirAmount * x;
        residue = x - set.iirSoft;
        set.headBump = std::asin(
            std::clamp(runBandPass9(set.headBumpFilter, std::sin(s - s * s * s * headBumpLeak)), -1.0, 1.0));
        return std::asin(std::clamp(runBandPass9(set.midFilter, std::sin(x)), -1.0, 1.0));
    };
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
    // From the level to the clipped output of one channel.
    auto finish = [&](double y, double x, double& lastSample, double dry)
    {
        const double g = std::pow(std::fabs(y), 0.25);
        if (g > 0.0) y = std::sin(g * y * kPi * 0.5) / g;
        double out = y + x;
        if (outputGain != 1.0) out *= outputGain;
        out = std::clamp(softClipAgainstLast(out, lastSample), -0.99, 0.99);
        if (dryWet != 1.0) out = (1.0 - dryWet) * dry + out * dryWet;
        return out;
    };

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
            double residueL = 0.0, residueR = 0.0;
            const double midL = split(setL, left, residueL);
            const double midR = split(setR, right, residueR);
            flip = !flip;
            // Mirrored channels share the softening angle: the library's result for the left
            // one serves the right one where the bits agree.
            const double angleL = softeningAngle(residueL);
            const double angleR = softeningAngle(residueR);
            const double cosineL = std::cos(angleL);
            const double cosineR = cosineSharingArgument(angleR, angleL, cosineL);
            const double yL = level(left, midL, residueL, cosineL, setAL, setBL);
            const double yR = level(right, midR, residueR, cosineR, setAR, setBR);
            left = finish(yL, left, lastSampleL, dryL);
            right = finish(yR, right, lastSampleR, dryR);
        },
        kSilencingFrame);
}

template void KvaelGiask6::processSamples<float>(float**, float**, int32);
template void KvaelGiask6::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelGiask6
