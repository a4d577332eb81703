// Channel half of the TN console: each channel is split into treble, mid and bass;
// each band is boosted with a sine or cut with a cosine; the stepped pan switch and
// the fader follow, a subsonic stage adds its correction and a sine-shaped soft
// saturation ends the chain.
#pragma once

#include "GriasoxTNCommon.h"

namespace taviromnivar::GriasoxTNKvoashaeng
{
enum
{
    kTreble,
    kMid,
    kBass,
    kPan,
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {numberParam("Treble", "", 0.5f), numberParam("Mid", "", 0.5f),
                                          numberParam("Bass", "", 0.5f), numberParam("Pan", "", 0.5f),
                                          numberParam("Fader", "", 0.5f)};

// Each of the three treble-split stages keeps a ring of 60 frames at offset 0, 20 or
// 40, written twice 60 apart so that a window of up to 16 values is contiguous.
inline constexpr int kSplitRing = 60;
inline constexpr int kSplitHistory = 225;

// The averaging stride: 1 at 44.1 and 48 kHz, 2 at 88.2 and 96 kHz, 3 at 132.3 kHz and
// 4 from 176.4 kHz on (also for any rate the floor of whose ratio is not 1 to 4).
inline int tnCycleEnd(float sampleRate)
{
    const double scale = std::floor(overallScale(sampleRate));
    if (!(scale >= 1.0)) return 1;
    if (scale >= 4.0) return 4;
    return static_cast<int>(scale);
}

// 1.125 × the mean of the newer half of the window at s minus 0.125 × the mean of the
// older half.
template <int Half, int Span> inline double leadMean(const double* h, int s, double w)
{
    constexpr int half = Half;
    constexpr int span = Span;
    double acc = 0.0;
    for (int j = 0; j < half; ++j) acc += w * h[s + j];
    acc = acc + acc * 0.125;
    for (int j = half; j < span; ++j) acc = acc - (h[s + j] * 0.125) * w;
    return acc;
}

class GriasoxTNKvoashaeng : public ConsoleEffect<GriasoxTNKvoashaeng, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxTNKvoashaeng";

    // The stride is fixed for the block: each one has its own loop, whose averages know
    // their lengths.
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        switch (tnCycleEnd(sampleRate))
        {
        case 1:
            processWithStride<1>(inputs, outputs, sampleFrames);
            break;
        case 2:
            processWithStride<2>(inputs, outputs, sampleFrames);
            break;
        case 3:
            processWithStride<3>(inputs, outputs, sampleFrames);
            break;
        default:
            processWithStride<4>(inputs, outputs, sampleFrames);
            break;
        }
    }

    template <int CycleEnd, typename T> void processWithStride(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        constexpr int cycleEnd = CycleEnd;
        constexpr int span = 4 * cycleEnd;
        constexpr int half = span / 2;
        const double w = 2.0 / static_cast<double>(span);
        const double trebleAmount = toneAmount(param[kTreble]);
        midGain.shift(toneAmount(param[kMid]));
        bassGain.shift(toneAmount(param[kBass]));
        // 0.024 serves both the lowest and the highest stride.
        const double u = cycleEnd == 2 ? 0.012 : cycleEnd == 3 ? 0.006 : 0.024;
        const PanSwitch pan = panSwitchGains(param[kPan]);
        faderGain.shift(static_cast<double>(param[kFader]) * 2.0);
        const double k = 0.0011 / scale;

        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32 framesAfter)
                  {
                      splitPos = splitPos - 1;
                      if (splitPos < 0) splitPos += kSplitRing;
                      const double P = midGain.at(framesAfter, sampleFrames);
                      const double O = bassGain.at(framesAfter, sampleFrames);
                      const double G = faderGain.at(framesAfter, sampleFrames);
                      const Frame f{trebleAmount, P, O, G, k};
                      const double lowL = trebleSplit<half, span>(left, splitHistoryL, w);
                      const double lowR = trebleSplit<half, span>(right, splitHistoryR, w);
                      double bL = lowL;
                      double bR = lowR;
                      runSmoothingChainPair(bassStages, 5, bL, bR, u);
                      left = channel(left, lowL, bL, f, pan.left, subsonicL);
                      right = channel(right, lowR, bR, f, pan.right, subsonicR);
                  });
    }

    double subsonicL[3] = {}; // stages A, B, C
    double subsonicR[3] = {};
    double splitHistoryL[kSplitHistory] = {}; // positions 0 to 159 in use
    double splitHistoryR[kSplitHistory] = {};
    int32 splitPos = 1;
    double bassStages[20] = {};        // five smoothing stages per channel
    SmoothingPair midGain{0.0, 0.0};   // midA, midB
    SmoothingPair bassGain{0.0, 0.0};  // bassA, bassB
    SmoothingPair faderGain{1.0, 1.0}; // gainA, gainB

private:
    struct Frame
    {
        double treble;
        double mid;
        double bass;
        double gain;
        double k;
    };

    // Treble split: three cascaded lead-corrected averages; gives what lies below.
    template <int Half, int Span> double trebleSplit(double x, double* h, double w)
    {
        const int p = splitPos;
        h[p] = x;
        h[p + kSplitRing] = x;
        const double y1 = leadMean<Half, Span>(h, p, w);
        h[p + 20] = y1;
        h[p + 80] = y1;
        const double y2 = leadMean<Half, Span>(h, p + 20, w);
        h[p + 40] = y2;
        h[p + 100] = y2;
        return leadMean<Half, Span>(h, p + 40, w);
    }

    // The three bands of x, from what lies below the treble split (low) and below the
    // bass split (b), both channels' splits having run side by side.
    double channel(double x, double low, double b, const Frame& f, double panGain, double (&subsonic)[3])
    {
        double trebleBand = x - low;
        double midBand = low - b;
        double bassBand = b;

        if (f.treble > 0.0)
            trebleBand = toneBoost(trebleBand, f.treble);
        else if (f.treble < 0.0)
            trebleBand = scaledCut(clampSample(trebleBand, -1.0, 1.0), std::min(1.0, -f.treble));
        midBand = shapeBand(midBand, f.mid);
        bassBand = shapeBand(bassBand, f.bass);

        const double sum = ((midBand + bassBand) + trebleBand) * panGain * f.gain;
        const double y = subsonicCorrection(subsonic, sum, f.k) + sum;
        return sineTransfer(clampSample(y, -1.097, 1.097));
    }

    // The mid and bass bands are always limited to -1..1 first.
    static double shapeBand(double band, double amount)
    {
        const double q = clampSample(band, -1.0, 1.0);
        if (amount > 0.0) return toneBoost(q, amount);
        if (amount < 0.0) return scaledCut(q, std::min(1.0, -amount));
        return q;
    }
};
} // namespace taviromnivar::GriasoxTNKvoashaeng
