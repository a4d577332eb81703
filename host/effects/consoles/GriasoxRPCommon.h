// The RP and GF consoles, one body each for the channel and the buss half; the GF pair
// is the RP pair without its subsonic stages and without the channel's treble
// averaging at high sample rates.
//
// Channel: fader, a treble and a bass split by chains of smoothing stages, up to three
// sine stages of treble and bass boost or a sine-weighted cut, a sweepable mid peak made
// by a windowed kernel over a history of the mid band, the stepped pan switch and a
// sine output stage.
// Buss: (subsonic stages,) the golden-ratio arcsine curve, a slew limiter and the
// master gain, applied before and after the curve and after the limiter while below 1.
#pragma once

#include "GriasoxTNCommon.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar
{
// The output stage's limit: its own constant, not pi/2 in full precision.
inline constexpr double kRPOutputLimit = 1.57079633;

// The cut of the RP and GF channels: a cosine term weighted by sin(g).
inline double sineCut(double q, double g)
{
    const double s = std::sin(g);
    const double e = q > 0.0 ? 1.0 - std::cos(q) : std::cos(std::fabs(q)) - 1.0;
    return e * s + (1.0 - g) * q;
}

// The channel's stride: 1 at 44.1 and 48 kHz, 2 at 88.2 and 96 kHz, 3 from 132.3 kHz on.
inline int rpCycleEnd(float sampleRate)
{
    const double scale = std::floor(overallScale(sampleRate));
    if (!(scale >= 1.0)) return 1;
    if (scale >= 3.0) return 3;
    return static_cast<int>(scale);
}

struct RPChannelLevel
{
    bool trebleAveraging = false; // average the treble band above 1.1 and 2.1 × 44.1 kHz
    bool subsonic = false;        // two subsonic stages take from the bass band
};

enum
{
    kRPTreble,
    kRPMidFreq,
    kRPMidPeak,
    kRPBass,
    kRPPan,
    kRPFader,
    kRPChannelParamCount
};

inline constexpr EffectParam kRPChannelParams[] = {
    numberParam("Treble", "", 0.5f), numberParam("MidFreq", "", 0.25f), numberParam("MidPeak", "", 0.0f),
    numberParam("Bass", "", 0.5f),   numberParam("Pan", "", 0.5f),      numberParam("Fader", "", 0.5f)};

inline constexpr int kMidRing = 2001; // ring positions 1 to 2001
inline constexpr int kMidRingSize = 2005;
inline constexpr int kMidKernelSize = 65;
inline constexpr int kMidMaxTaps = 64;

// The integer part of peak × 63 + 1: 1 to 64 for a "MidPeak" of 0 to 1. A typed value
// beyond 1 would ask for more taps than the kernel holds, so the count stays at 64.
inline int midPeakTaps(double peak)
{
    const double taps = peak * 63.0 + 1.0;
    if (!(taps >= 1.0)) return 1;
    if (taps >= static_cast<double>(kMidMaxTaps)) return kMidMaxTaps;
    return static_cast<int>(taps);
}

// The ramps glide each block from the setting of the block before. A fresh instance has
// none: its first block starts at its own setting. Glided from the constructor's unity
// gain and flat bands, a project reopened with its fader or master down played its first
// block at up to full level (and a boost taken out of it), where it goes on silent.
inline void startRampsAtTheFirstSetting(bool& started, std::initializer_list<SmoothingPair*> ramps)
{
    if (started) return;
    for (SmoothingPair* ramp : ramps) ramp->paramFrom = ramp->paramTo;
    started = true;
}

template <class Derived, RPChannelLevel Level>
class RPChannelConsole : public ConsoleEffect<Derived, kRPChannelParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(this->sampleRate);
        const int cycleEnd = rpCycleEnd(this->sampleRate);
        const double trebleAmount = toneAmount(this->param[kRPTreble]);
        bassGain.shift(toneAmount(this->param[kRPBass]));
        static constexpr double kTrebleSplit[3] = {0.853, 0.4265, 0.21325};
        static constexpr double kBassSplit[3] = {0.026912, 0.013456, 0.006728};
        const double u = kTrebleSplit[cycleEnd - 1];
        const double w = kBassSplit[cycleEnd - 1];
        const double phaseStep = std::pow(static_cast<double>(this->param[kRPMidFreq]) + 0.16, 3.0);
        const double peak = std::pow(static_cast<double>(this->param[kRPMidPeak]), 2.0);
        const int taps = midPeakTaps(peak);
        if (!(phaseStep == lastPhaseStep) || !(peak == lastPeak))
        {
            for (int i = 0; i < taps; ++i)
            {
                const double window =
                    std::sin(static_cast<double>(taps - i) / static_cast<double>(taps) * kHalfPi);
                const double x = static_cast<double>(i) * phaseStep;
                const double c = x < 0.7853981633974483 ? std::sin(x * 4.0) : std::cos(x);
                midKernel[i] = (c * phaseStep) * window;
            }
            lastPhaseStep = phaseStep;
            lastPeak = peak;
        }
        const PanSwitch pan = panSwitchGains(this->param[kRPPan]);
        faderGain.shift(static_cast<double>(this->param[kRPFader]) * 2.0);
        startRampsAtTheFirstSetting(rampsStarted, {&bassGain, &faderGain});
        const double k = 0.0046999 / scale;
        const double midMix = 1.5 - peak;

        const Block b{scale, cycleEnd, u, w, trebleAmount, taps, peak, midMix, k};
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32 framesAfter)
                        {
                            const double gain = faderGain.at(framesAfter, sampleFrames);
                            const double O = bassGain.at(framesAfter, sampleFrames);
                            midRingPos = midRingPos + 1;
                            if (midRingPos < 1 || midRingPos > kMidRing) midRingPos = 1;
                            const double xgL = gain * left;
                            const double xgR = gain * right;
                            double lowUL = xgL;
                            double lowUR = xgR;
                            runSmoothingChainPair(trebleStages, 4, lowUL, lowUR, b.u);
                            double lowL = lowUL;
                            double lowR = lowUR;
                            runSmoothingChainPair(bassStages, 5, lowL, lowR, b.w);
                            left = channel(0, xgL, lowUL, lowL, b, O, pan.left);
                            right = channel(1, xgR, lowUR, lowR, b, O, pan.right);
                        });
    }

    // Treble averaging (RP only): the first and second averaging before the shaping,
    // and the one after it, per channel.
    double preTrebleA[2] = {};
    double preTrebleB[2] = {};
    double postTreble[2] = {};
    double subsonicL[2] = {}; // stages A and B (RP only)
    double subsonicR[2] = {};
    double trebleStages[16] = {}; // four smoothing stages per channel
    double bassStages[20] = {};   // five smoothing stages per channel
    double midRingL[kMidRingSize] = {};
    double midRingR[kMidRingSize] = {};
    double midKernel[kMidKernelSize] = {};
    double lastPhaseStep = -1.0;
    double lastPeak = -1.0;
    int32 midRingPos = 1;
    SmoothingPair bassGain{0.0, 0.0};  // bassA, bassB
    SmoothingPair faderGain{1.0, 1.0}; // gainA, gainB
    bool rampsStarted = false;

private:
    struct Block
    {
        double scale;
        int cycleEnd;
        double u;
        double w;
        double treble;
        int taps;
        double peak;
        double midMix;
        double k;
    };

    double ringEntry(const double* ring, int framesBack) const
    {
        int position = midRingPos - framesBack;
        if (position < 1) position += kMidRing;
        return ring[position];
    }

    double midPeakSum(const double* ring, const Block& b) const
    {
        double fir = 0.0;
        for (int i = 0; i < b.taps; ++i)
        {
            const int back = b.cycleEnd * i;
            if (b.cycleEnd == 1)
                fir += midKernel[i] * ringEntry(ring, back);
            else if (b.cycleEnd == 2)
                for (int e = 0; e < 2; ++e) fir += (midKernel[i] * ringEntry(ring, back - e)) * 0.5;
            else
                for (int e = 0; e < 3; ++e) fir += (midKernel[i] * ringEntry(ring, back - e)) * 0.333;
        }
        return fir;
    }

    // xg is the gained sample, lowU and low what the treble and the bass split leave of it.
    double channel(int c, double xg, double lowU, double low, const Block& b, double O, double panGain)
    {
        double trebleBand = xg - lowU;
        const double midBand = lowU - low;
        const double bassBand = low;

        if constexpr (Level.trebleAveraging)
        {
            if (b.scale > 1.1)
            {
                const double raw = trebleBand;
                trebleBand = (trebleBand + preTrebleA[c]) * 0.5;
                preTrebleA[c] = raw;
                if (b.scale > 2.1)
                {
                    const double once = trebleBand;
                    trebleBand = (trebleBand + preTrebleB[c]) * 0.5;
                    preTrebleB[c] = once;
                }
            }
        }
        if (b.treble > 0.0)
        {
            trebleBand = sineBoost(trebleBand, std::min(1.0, b.treble));
            if (b.treble > 1.0) trebleBand = sineBoost(trebleBand, std::min(1.0, b.treble - 1.0));
            if (b.treble > 2.0) trebleBand = sineBoost(trebleBand, b.treble - 2.0);
        }
        else if (b.treble < 0.0)
        {
            trebleBand = sineCut(clampSample(trebleBand, -1.0, 1.0), std::min(1.0, -b.treble));
        }
        if constexpr (Level.trebleAveraging)
        {
            if (b.scale > 1.1)
            {
                const double shaped = trebleBand;
                trebleBand = (trebleBand + postTreble[c]) * 0.5;
                postTreble[c] = shaped;
            }
        }

        // A non-finite band would come back out of the ring two thousand frames later.
        double* ring = c == 0 ? midRingL : midRingR;
        ring[midRingPos] = std::isfinite(midBand) ? midBand : 0.0;
        const double fir = midPeakSum(ring, b);
        const double midOut = fir * b.peak + (b.midMix > 1.0 ? midBand : midBand * b.midMix);

        double q = clampSample(bassBand, -1.0, 1.0);
        if (O > 0.0)
        {
            double g = std::min(1.0, O);
            q = (std::sin(q * kHalfPi) * g) * 1.6 + (1.0 - g) * q;
            if (O > 1.0)
            {
                g = std::min(1.0, O - 1.0);
                q = (std::sin(q * kHalfPi) * g) * 1.4 + (1.0 - g) * q;
            }
            if (O > 2.0)
            {
                g = O - 2.0;
                q = (std::sin(q * kHalfPi) * g) * 1.2 + (1.0 - g) * q;
            }
        }
        else if (O < 0.0)
        {
            q = sineCut(q, std::min(1.0, -O));
        }
        if constexpr (Level.subsonic) q = q - subsonicCorrection(c == 0 ? subsonicL : subsonicR, q, b.k);

        // The two bands add in either order to the same double.
        const double a = ((q + midOut) + trebleBand) * panGain;
        return std::sin(clampSample(a, -kRPOutputLimit, kRPOutputLimit));
    }
};

enum
{
    kRPMaster,
    kRPBussParamCount
};

inline constexpr EffectParam kRPBussParams[] = {numberParam("Master", "", 1.0f)};

// Subsonic: the number of sine-tracking stages in front of the curve (0 for none).
template <class Derived, int Subsonic> class RPBussConsole : public ConsoleEffect<Derived, kRPBussParams>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(this->sampleRate);
        const double k = 0.001 / scale;
        const double slewRate = 0.5171104 / scale;
        masterGain.shift(static_cast<double>(std::sqrt(this->param[kRPMaster])));
        startRampsAtTheFirstSetting(rampsStarted, {&masterGain});
        // Both channels side by side from the guard to the dither, each lane with the
        // operations of one channel, the library calls one after the other.
        StereoPair slew = pairOf(slewL, slewR);
        int32 framesAfter = sampleFrames;
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                        [&](StereoPair& frame)
                                        {
                                            const double gain = masterGain.at(--framesAfter, sampleFrames);
                                            frame = channels(frame, gain, k, slewRate, slew);
                                        });
        slewL = slew[0];
        slewR = slew[1];
    }

    double slewL = 0.0; // stored without limiting
    double slewR = 0.0;
    double subsonicL[Subsonic > 0 ? Subsonic : 1] = {}; // stages A to D
    double subsonicR[Subsonic > 0 ? Subsonic : 1] = {};
    SmoothingPair masterGain{1.0, 1.0}; // gainA, gainB
    bool rampsStarted = false;

private:
    StereoPair channels(StereoPair x, double gain, double k, double slewRate, StereoPair& s)
    {
        if constexpr (Subsonic > 0)
            x = pairOf(x[0] - subsonicCorrection(subsonicL, x[0], k),
                       x[1] - subsonicCorrection(subsonicR, x[1], k));
        if (gain < 1.0) x = x * gain;
        StereoPair y = arcsineTransferPair(x);
        if (gain < 1.0) y = y * gain;
        // The step is taken from the limited copy; the difference from the stored value.
        const StereoPair base = clampSamplePair(s, -1.0, 1.0);
        const StereoPair d = y - s;
        const StereoPair lim = pairOf(std::cos(base[0]), std::cos(base[1])) * slewRate;
        StereoPair out = y;
        out = d > lim ? base + lim : out;
        out = -d > lim ? base - lim : out;
        s = out;
        if (gain < 1.0) out = out * gain;
        return out;
    }
};
} // namespace taviromnivar
