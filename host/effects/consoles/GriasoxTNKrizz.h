// Buss half of the TN console: a subsonic stage, the expanding curve 2x / (3 - |x|),
// a slew limiter whose step shrinks with the cosine of where it stands, and the master
// gain, applied before and after the curve and after the limiter while it is below 1.
#pragma once

#include "GriasoxTNCommon.h"

namespace taviromnivar::GriasoxTNKrizz
{
enum
{
    kMaster,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Master", "", 1.0f)};

class GriasoxTNKrizz : public ConsoleEffect<GriasoxTNKrizz, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxTNKrizz";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const double k = 0.0011 / scale;
        const double slewRate = 0.718 / scale;
        masterGain.shift(static_cast<double>(std::sqrt(param[kMaster])));
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32 framesAfter)
                  {
                      const double gain = masterGain.at(framesAfter, sampleFrames);
                      left = channel(left, gain, k, slewRate, subsonicL, slewL);
                      right = channel(right, gain, k, slewRate, subsonicR, slewR);
                  });
    }

    double slewL = 0.0; // stored within -1..1
    double slewR = 0.0;
    double subsonicL[3] = {}; // stages A, B, C
    double subsonicR[3] = {};
    SmoothingPair masterGain{1.0, 1.0}; // gainA, gainB

private:
    static double channel(double x, double gain, double k, double slewRate, double (&subsonic)[3], double& s)
    {
        x = x - subsonicCorrection(subsonic, x, k);
        if (gain < 1.0) x = x * gain;
        double y = griZeroBuss(x);
        if (gain < 1.0) y = y * gain;
        const double d = y - s;
        const double lim = std::cos(s) * slewRate;
        double out = y;
        if (d > lim) out = s + lim;
        if (-d > lim) out = s - lim;
        s = clampSample(out, -1.0, 1.0);
        if (gain < 1.0) out = out * gain;
        return out;
    }
};
} // namespace taviromnivar::GriasoxTNKrizz
