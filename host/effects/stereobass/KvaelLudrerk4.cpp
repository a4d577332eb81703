#include "KvaelLudrerk4.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::KvaelLudrerk4
{
TAVIR_REGISTER_EFFECT(KvaelLudrerk4, stereobass::kStereoCategory, 391, false,
                      "KvaelLudrerk4 is a vinyl-mastering simulator bringing several vinyl-type colors.",
                      "2022-11-21", {"Recommended", "Latest"})

namespace
{
constexpr int kStages = KvaelLudrerk4::kStages;
constexpr int kWearTaps = KvaelLudrerk4::kWearTaps;

// The 26 one-pole coefficients of a cascade, each 0.992 of the one before.
void cascadeCoefficients(float control, double scale, double (&a)[kStages])
{
    const float square = control * control;
    a[0] = (static_cast<double>(square) * 290.0 + 10.0) / 50000.0 / scale * 0.992;
    for (int k = 1; k < kStages; ++k) a[k] = a[k - 1] * 0.992;
}

// Taps that average the slope over a length of samples: the first whole ones 1/length,
// the next the fraction over the length, the rest 0.
void wearTaps(double length, double (&taps)[kWearTaps])
{
    double remainder = length;
    const double divisor = std::max(length, 1.0);
    for (double& tap : taps)
    {
        tap = std::min(remainder, 1.0) / divisor;
        remainder = remainder > 1.0 ? remainder - 1.0 : 0.0;
    }
}

// The bend of a channel's input: slope times change of slope, over 1.3, times g. Gives
// the limited sample and the amount that the output blend uses.
template <class Limiter> double bendLimit(double x, Limiter& lim, double g, double& amount)
{
    const double d = x - lim.inHist[0];
    const double q = d / 1.3;
    const double bend = std::fabs(d * q - (lim.inHist[0] - lim.inHist[1]) * q) * g;
    amount = std::min(std::max({bend, lim.bendHist[0], lim.bendHist[1]}), 1.0);
    const double limited = (lim.inHist[0] + lim.inHist[1] + x) / 3.0 * amount + (1.0 - amount) * x;
    lim.inHist[1] = lim.inHist[0];
    lim.inHist[0] = x;
    lim.bendHist[1] = lim.bendHist[0];
    lim.bendHist[0] = bend;
    return limited;
}

// One wear pass of both lanes: the slope enters the history and what exceeds its mean
// is returned.
StereoPair wearExcess(StereoPair value, StereoPair& previous, StereoPair (&slopes)[kWearTaps],
                      const StereoPair (&taps)[kWearTaps])
{
    const StereoPair s = value - previous;
    previous = value;
    // The mean over the slopes as they will stand, taken before they move: reading them
    // back straight after the move would wait for it.
    StereoPair mean = {};
    for (int k = 0; k < kWearTaps; ++k) mean += taps[k] * (k == 0 ? s : slopes[k - 1]);
    for (int k = kWearTaps - 1; k > 0; --k) slopes[k] = slopes[k - 1];
    slopes[0] = s;
    return s - mean;
}

// High-pass cascades and both wear passes of mid and side; returns their outputs. keep
// holds each coefficient's 1 - a.
template <class Bands>
StereoPair bandPath(StereoPair v0, Bands& bands, const StereoPair (&a)[kStages],
                    const StereoPair (&keep)[kStages])
{
    StereoPair v = v0;
    for (int k = 0; k < kStages; ++k)
    {
        bands.stages[k] = bands.stages[k] * keep[k] + v * a[k];
        v = v - bands.stages[k];
    }
    const StereoPair low = v0 - v;
    const StereoPair high = v0 - low;
    const StereoPair excess = wearExcess(high, bands.prevHigh, bands.slopes, bands.wearTaps);
    const StereoPair worn = high - excess;
    const StereoPair excess2 = wearExcess(worn, bands.prevWorn, bands.slopes2, bands.wearTaps);
    return v0 - (excess2 + (low + excess));
}
} // namespace

template <typename T> void KvaelLudrerk4::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    double midA[kStages];
    double sideA[kStages];
    cascadeCoefficients(param[kMidHiP], scale, midA);
    cascadeCoefficients(param[kSideHiP], scale, sideA);
    const double g = std::pow(std::pow(static_cast<double>(param[kHLimit]), 3.0) * (32.0 / scale), 2.0);
    const double wear = static_cast<double>(param[kGvWear]);
    double midTaps[kWearTaps];
    double sideTaps[kWearTaps];
    wearTaps(wear * 9.0 + 1.0, midTaps);
    wearTaps(wear * 4.5 + 1.0, sideTaps);
    StereoPair a[kStages];
    StereoPair keep[kStages];
    for (int k = 0; k < kStages; ++k)
    {
        a[k] = pairOf(midA[k], sideA[k]);
        keep[k] = pairOf(1.0 - midA[k], 1.0 - sideA[k]);
    }
    for (int k = 0; k < kWearTaps; ++k) state.bands.wearTaps[k] = pairOf(midTaps[k], sideTaps[k]);

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     State& st = state;
                                     double amountL = 0.0;
                                     double amountR = 0.0;
                                     const double limitedL = bendLimit(left, st.limiterL, g, amountL);
                                     const double limitedR = bendLimit(right, st.limiterR, g, amountR);
                                     const double mid = limitedR + limitedL;
                                     const double side = limitedL - limitedR;
                                     const StereoPair out = bandPath(pairOf(mid, side), st.bands, a, keep);
                                     const double midOut = out[0];
                                     const double sideOut = out[1];
                                     const double l = (sideOut + midOut) * 0.5;
                                     const double r = (midOut - sideOut) * 0.5;
                                     left = (1.0 - amountL * 0.5) * l + amountL * 0.5 * st.prevOutL;
                                     right = (1.0 - amountR * 0.5) * r + amountR * 0.5 * st.prevOutR;
                                     st.prevOutL = l;
                                     st.prevOutR = r;
                                     // An undefined sample would stay in the filters and
                                     // histories for ever; the taps are kept.
                                     if (!std::isfinite(l) || !std::isfinite(r))
                                     {
                                         State fresh;
                                         std::copy(std::begin(st.bands.wearTaps), std::end(st.bands.wearTaps),
                                                   fresh.bands.wearTaps);
                                         st = fresh;
                                     }
                                 });
}

template void KvaelLudrerk4::processSamples<float>(float**, float**, int32);
template void KvaelLudrerk4::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::KvaelLudrerk4
