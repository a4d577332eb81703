// GriasoxT3: a whole console strip in one effect. An optional golden decode at the input
// (buss side), an input trim, a four-band equaliser of three undersampled averaging
// splits run at three points of the chain, a compressor with an inverse and a wet mode, a
// tape saturation stage, a highpass and a lowpass of 1 to 28 elements, pan and fader,
// and an optional golden encode at the output (channel side). Every control is re-read
// at an interval set by Smooth and glided in along a quadratic Bezier path.
#pragma once

#include "StripBlocks.h"

namespace taviromnivar::GriasoxT3
{
enum
{
    // The order has to match kParams, and High to Bass must also keep the order of the first four
    // entries of Record, because targetOf finds their parameter by adding the record number to
    // kHigh.
    kHigh,
    kHMid,
    kLMid,
    kBass,
    kHighF,
    kHMidF,
    kLMidF,
    kBassF,
    kThresh,
    kAttack,
    kRelease,
    kInvWet,
    kInput,
    kChaBus,
    kSmooth,
    kMore,
    kLowpass,
    kLowpasQ,
    kHipass,
    kHipassQ,
    kPan,
    kFader,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("High", "eq", 0.5f),     numberParam("HMid", "", 0.5f),
    numberParam("LMid", "", 0.5f),       numberParam("Bass", "", 0.5f),
    numberParam("HighF", "freq", 0.5f),  numberParam("HMidF", "", 0.5f),
    numberParam("LMidF", "", 0.5f),      numberParam("BassF", "", 0.5f),
    numberParam("Thresh", "comp", 1.0f), numberParam("Attack", "", 0.382f),
    numberParam("Release", "", 0.618f),  numberParam("Inv/Wet", "", 1.0f),
    numberParam("Input", "trim", 0.5f),  numberParam("Cha/Bus", "mode", 0.0f),
    numberParam("Smooth", "", 0.5f),     numberParam("More", "tape", 0.0f),
    numberParam("Lowpass", "", 1.0f),    numberParam("LowpasQ", "", 0.0f),
    numberParam("Hipass", "", 0.0f),     numberParam("HipassQ", "", 0.0f),
    numberParam("Pan", "pan", 0.5f),     numberParam("Fader", "fader", 1.0f),
};

// A phase that grows by step each sample passes threshold on every period-th sample.
struct Period
{
    int32 samples = 1;
    double step = 0.99999999;
    double threshold = 0.0;
};

// Turns a rate into a whole number of samples and a step that counts them. A zero, negative or
// tiny rate gets 999999 samples instead of a division by zero.
inline Period periodFor(double rate)
{
    Period p;
    // A rate above 1 would give a period of 0 samples; one sample is the shortest.
    p.samples = rate > 1e-6 ? std::max(truncateToInt(1.0 / rate), 1) : 999999;
    const double n = static_cast<double>(p.samples);
    p.step = 0.99999999 / n;
    // The threshold lies between the phase after n - 1 and after n steps, so rounding cannot shift
    // the end. A rate of 0.3 gives 3 samples, a step of about 0.3333 and a threshold of about
    // 0.75: two steps reach 0.667, three reach 0.99999999. The phase stays below 1, inside the
    // range of the Bezier path.
    p.threshold = 1.0 - (n / (n + 1.0)) * p.step;
    return p;
}

// The quadratic Bezier value through oldest, middle and newest at t, plus the middle value.
inline double bezier(double o, double m, double n, double t)
{
    // The added middle value joins the cycles: the path ends at m + n, and after the shift the
    // next one starts at its own oldest plus middle, which is the same m + n. The price is a
    // doubled result, so three equal values v return 2v and callers that want v have to halve it.
    return (1.0 - t) * (1.0 - t) * o + 2.0 * t * (1.0 - t) * m + t * t * n + m;
}

struct Control
{
    double target = 0.0;
    double middle = 0.0;
    double oldest = 0.0;
    // The value in use for the present sample. As the other three start at 0, a new instance
    // glides up from 0 and reaches a constant target at the third update.
    double current = 0.0;
};

// Scales a shaped value by how sharply its shaping error bends from sample to sample.
inline double curvatureCorrection(double (&h)[4], double x, double y)
{
    const double e0 = x - y;
    const double d1 = h[0] - e0;
    const double d2 = h[1] - d1;
    const double d3 = h[2] - d2;
    const double factor =
        1.0 + 0.0618 * std::fabs(d2) - 0.05982 * std::fabs(d3) + 0.0206 * std::fabs(h[3] - d3);
    h[0] = e0;
    h[1] = d1;
    h[2] = d2;
    h[3] = d3;
    return y * factor;
}

// The sine's odd Taylor series through the 21st power.
inline double sineSeries(double q)
{
    const double q2 = q * q;
    double term = q;
    double sum = q;
    for (int k = 1; k <= 10; ++k)
    {
        // Each term comes from the one before, which avoids factorials: for k = 1, q is multiplied
        // by -q2 / 6 and becomes the cubic term.
        term *= -q2 / static_cast<double>((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

class GriasoxT3 : public strips::StripEffect<GriasoxT3, kParams>
{
public:
    static constexpr const char* effectName = "GriasoxT3";

    enum Record
    {
        kHighGain,
        kHMidGain,
        kLMidGain,
        kBassGain,
        // The three split scales must stay next to each other, since split() adds its index to
        // this one.
        kSplit1Scale,
        kSplit2Scale,
        kSplit3Scale,
        kThreshGain,
        kDryAmount,
        kTapeGain,
        kLowpassCoef,
        kHipassCoef,
        kLeftGain,
        kRightGain,
        kRecordCount
    };

    // Gives the value a record should glide to, read from the parameters as they are now. The
    // sample rate scale enters only into the two filter coefficients.
    double targetOf(int record, double scale) const
    {
        const auto p = [this](int index) { return static_cast<double>(param[index]); };
        switch (record)
        {
        case kHighGain:
        case kHMidGain:
        case kLMidGain:
        case kBassGain:
        {
            // A cubic law with unity in the middle: 0.5 gives v = 1 and a gain of 1, 0 gives
            // 0.78125 and 1 gives 1.59375. The equaliser runs three times with these gains, so the
            // effect compounds.
            const double v = p(kHigh + record) + 0.5;
            return (v * v * v + 3.0) * 0.25;
        }
        case kSplit1Scale:
            // Each split's scale depends on the distance between its own frequency control and a
            // neighbour's. With the controls at 0.5 the three scales come to about 0.807.
            return ((p(kHMidF) - 0.5) - (p(kHighF) - 0.3)) * 0.1666666 + 0.84;
        case kSplit2Scale:
            return ((p(kLMidF) - 0.7) - (p(kHMidF) - 0.5)) * 0.1666666 + 0.84;
        case kSplit3Scale:
            return ((p(kBassF) - 0.9) - (p(kLMidF) - 0.7)) * 0.1666666 + 0.84;
        case kThreshGain:
        {
            const double t = p(kThresh) + strips::kPhiInverse;
            return t * t * strips::kPhi;
        }
        // Held at 0..1 so that a typed Inv/Wet outside 0..1 cannot raise a negative base to a fraction.
        case kDryAmount:
            // Peaks at 1 with Inv/Wet at 0.5, where compress() lets the signal through, and falls
            // to 0 at both ends, where the dry part is gone.
            return std::pow(unitRange(1.0 - std::fabs(p(kInvWet) - 0.5) * 2.0), strips::kPhi);
        case kTapeGain:
            return p(kMore) * 3.0 + 1.0;
        case kLowpassCoef:
            return std::pow(std::max(p(kLowpass), 0.002), scale);
        case kHipassCoef:
            // Hipass 0 gives exactly 0, which processSamples takes as filter off.
            return std::pow(p(kHipass), scale + 2.0);
        case kLeftGain:
            // The factor of the square root of 2 makes the centre unity: sin(45 degrees) is
            // 0.7071, times 1.4142 is 1. A hard-panned side is raised to 1.4142. The fader acts as
            // its square.
            return std::sin(1.5707963267948966 - p(kPan) * 1.5707963267948966) * (p(kFader) * p(kFader)) *
                   1.414213562373094;
        case kRightGain:
            return std::sin(p(kPan) * 1.5707963267948966) * (p(kFader) * p(kFader)) * 1.414213562373094;
        default:
            return 0.0;
        }
    }

    // Element count of a pass filter, (Q x 3)^3 + 1 truncated, held at 1..28.
    static int elementCount(double q)
    {
        const double c = q * 3.0;
        // Q 0 gives 1 element, 0.5 gives 3.375 + 1 and so 4, and 1 gives 28. At least 1 is needed
        // because hipassMean divides by the count; at most 28 stays inside the cascades of 29.
        return std::min(std::max(truncateToInt(c * c * c + 1.0), 1), 28);
    }

    // One averaging split of one equaliser pass on both channels.
    void split(int s, int pass, const Period& period, double (&x)[2])
    {
        SplitState& st = splits[s];
        // The phase moves once per call for both channels, so a split must run exactly once per
        // sample and pass; a second call would halve its period.
        st.phase[pass] += period.step;
        for (int ch = 0; ch < 2; ++ch) st.acc[ch][pass] += x[ch] * period.step;
        if (st.phase[pass] > period.threshold)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                st.oldest[ch][pass] = st.middle[ch][pass];
                st.middle[ch][pass] = st.newest[ch][pass];
                // The accumulator holds the mean of the period. Taking about half of it cancels
                // the doubling in bezier(), and the small term lowers short periods a little: with
                // 4 samples the factor is 0.4795, so a steady 1 comes out at 0.959 before the
                // split scale.
                st.newest[ch][pass] = st.acc[ch][pass] * (0.5 - period.step * 0.082);
                st.acc[ch][pass] = 0.0;
            }
            st.phase[pass] = 0.0;
        }
        const double k = controls[kSplit1Scale + s].current;
        for (int ch = 0; ch < 2; ++ch)
            x[ch] = k * bezier(st.oldest[ch][pass], st.middle[ch][pass], st.newest[ch][pass], st.phase[pass]);
    }

    // Runs the three splits in series, each smoothing the result of the one before, and rebuilds
    // the signal from their differences. The pass number picks separate split state for each of
    // the three places in the chain.
    void equaliserPass(int pass, const Period (&periods)[3], double (&x)[2])
    {
        double y1[2] = {x[0], x[1]};
        split(0, pass, periods[0], y1);
        double y2[2] = {y1[0], y1[1]};
        split(1, pass, periods[1], y2);
        double y3[2] = {y2[0], y2[1]};
        split(2, pass, periods[2], y3);
        for (int ch = 0; ch < 2; ++ch)
            x[ch] = ((controls[kHMidGain].current * (y1[ch] - y2[ch]) +
                      controls[kHighGain].current * (x[ch] - y1[ch])) +
                     controls[kLMidGain].current * (y2[ch] - y3[ch])) +
                    controls[kBassGain].current * y3[ch];
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace strips;
        const double scale = overallScale(sampleRate);
        const double smooth = param[kSmooth];
        // Samples between control updates. At a scale of 1, Smooth 0 gives 64 samples and 0.5
        // gives 512; the floor of 1e-5 limits it to about 100000.
        const Period control = periodFor(std::max(std::pow((1.0 - smooth) * 0.25, 3.0) / scale, 1e-5));
        const double hi = (static_cast<double>(param[kHighF]) - 0.3) * 0.25 + 0.75;
        const double bs = (static_cast<double>(param[kBassF]) - 0.9) * 0.25 + 0.25;
        // At a scale of 1 and the default frequencies hi is 0.8 and bs is 0.15, so the rates are
        // 0.8, 0.1875 and 0.15 and the periods 1, 5 and 6 samples.
        const Period splitPeriods[3] = {periodFor(std::min(hi / scale, 1.0)),
                                        periodFor((bs + hi + (static_cast<double>(param[kHMidF]) - 0.5) +
                                                   (static_cast<double>(param[kLMidF]) - 0.7)) *
                                                  0.25 / scale),
                                        periodFor(bs / scale)};
        // Input, the split periods, the compressor times and the element counts are read once per
        // block and change in a step; the glide covers the values in Record.
        const double gIn = static_cast<double>(param[kInput]) * 2.0;
        const double aR = 2.0 / std::pow(scale, 0.5 - (scale - 1.0) * 0.0375);
        const Period attackPeriod =
            periodFor(std::max(std::pow((1.0 - param[kAttack]) * 0.4, 4.0) / scale, 1e-4) / aR);
        // The amount the detected peak falls per sample. At a scale of 1 the default Release gives
        // about 0.00027, so a peak of 1 needs some 3670 samples to reach 0.
        const double rel = std::max(std::pow((1.0 - param[kRelease]) * 0.4, 4.0) / scale, 1e-5) / aR;
        // Threshold and dry amount are held for the whole block, so a control update inside it
        // reaches the compressor in the next one.
        const double T0 = controls[kThreshGain].current;
        const double D0 = controls[kDryAmount].current;
        const bool wetMode = param[kInvWet] > 0.499999f;
        // The compressor divides by the smoothed threshold: until the first control update
        // of a new instance it is 0, and the compressor stays out.
        const bool compOn = !(param[kThresh] > 0.9999f) && T0 > 0.0;
        const bool tapeOn = !(param[kMore] < 0.0001f);
        const int hpElements = elementCount(param[kHipassQ]);
        const int lpElements = elementCount(param[kLowpasQ]);
        const double chaBus = param[kChaBus];
        double cf = 1.0;

        const T* inL = inputs[0];
        const T* inR = inputs[1];
        T* outL = outputs[0];
        T* outR = outputs[1];
        for (int32 i = 0; i < sampleFrames; ++i)
        {
            double x[2] = {guardDenormal(finiteOrSilent(static_cast<double>(*inL++)), ditherSeedL),
                           guardDenormal(finiteOrSilent(static_cast<double>(*inR++)), ditherSeedR)};
            // Cha/Bus fades the decode in above 0.5 and the encode out below it: 0 is full encode,
            // 0.5 is neither and 0.75 is half decode. One side runs at a time, which lets both use
            // goldenHistory.
            if (chaBus > 0.5)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const double d =
                        curvatureCorrection(goldenHistory[ch], x[ch], goldenPowerCurve(x[ch], kPhiInverse));
                    if (chaBus < 1.0)
                    {
                        const double H = (chaBus - 0.5) * 2.0;
                        x[ch] = (1.0 - H) * x[ch] + H * d;
                    }
                    else
                        x[ch] = d;
                }
            controlPhase += control.step;
            if (controlPhase > control.threshold)
            {
                for (int r = 0; r < kRecordCount; ++r)
                {
                    // The values shift and the phase returns to 0 in the same step; doing one
                    // without the other would make the path jump.
                    controls[r].oldest = controls[r].middle;
                    controls[r].middle = controls[r].target;
                    controls[r].target = targetOf(r, scale);
                }
                cf = std::sqrt(controls[kThreshGain].target);
                controlPhase = 0.0;
            }
            for (Control& c : controls) c.current = 0.5 * bezier(c.oldest, c.middle, c.target, controlPhase);
            if (gIn != 1.0)
                for (double& v : x) v *= gIn;
            equaliserPass(0, splitPeriods, x);
            if (compOn) compress(x, T0, D0, wetMode, cf, attackPeriod, rel);
            equaliserPass(1, splitPeriods, x);
            if (tapeOn)
                for (int ch = 0; ch < 2; ++ch) x[ch] = tape(ch, x[ch] * controls[kTapeGain].current);
            equaliserPass(2, splitPeriods, x);
            // The smoothed value decides, not the knob: after Hipass goes to 0 the filter keeps
            // running until the earlier values have left the path, so it fades out before its
            // state is cleared.
            const double hc = controls[kHipassCoef].current;
            if (hc > 0.0)
            {
                for (int ch = 0; ch < 2; ++ch) x[ch] = hipassMean(ch, x[ch], hc, hpElements);
                hipass.cleared = false;
            }
            else
                hipass.clearOnce();
            const double lc = controls[kLowpassCoef].current;
            if (lc < 1.0)
            {
                for (int ch = 0; ch < 2; ++ch) x[ch] = lowpass.lowpass(ch, x[ch], lc, lpElements);
                lowpass.cleared = false;
            }
            else
                lowpass.clearOnce();
            x[0] *= controls[kLeftGain].current;
            x[1] *= controls[kRightGain].current;
            if (chaBus <= 0.5)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const double c =
                        curvatureCorrection(goldenHistory[ch], x[ch], goldenPowerCurve(x[ch], kPhi));
                    x[ch] = chaBus > 0.0 ? 2.0 * chaBus * x[ch] + (1.0 - 2.0 * chaBus) * c : c;
                }
            advanceSeeds(ditherSeedL, ditherSeedR);
            spreadSeeds(ditherSeedL, ditherSeedR);
            *outL++ = finishSample<T>(x[0], ditherSeedL, kFineDither);
            *outR++ = finishSample<T>(x[1], ditherSeedR, kFineDither);
        }
    }

    // The highpass of a chosen length: the input minus the mean of the element outputs.
    double hipassMean(int ch, double x, double c, int elements)
    {
        // Every element is fed by the previous one, and the outputs of all of them are averaged.
        // With one element this is the plain input minus its lowpass; more elements take off a
        // mean of ever smoother copies.
        double sum = 0.0;
        double y = x;
        for (int k = 0; k < elements; ++k)
        {
            y = strips::filterElement(c, y, hipass.a[ch][k], hipass.b[ch][k]);
            sum += y;
        }
        return x - (1.0 / static_cast<double>(elements)) * sum;
    }

    double tape(int ch, double x)
    {
        double shaped = 0.0;
        // The division by r needs this guard. For a full-scale input c is 1.27 and r about 1.127,
        // so the result is sin(1.431) / 1.127, about 0.879. The clamp keeps the sine's argument
        // below a quarter turn, where the curve still rises.
        if (x != 0.0)
        {
            const double c = clampSample(x, -1.0, 1.0) * 1.27;
            const double r = std::sqrt(std::fabs(c));
            shaped = sineSeries(r * c) / r;
        }
        return curvatureCorrection(tapeHistory[ch], x, shaped);
    }

    void compress(double (&x)[2], double T0, double D0, bool wetMode, double cf, const Period& attack,
                  double rel)
    {
        double d[2];
        // compGain is still the gain of the previous sample here, so in wet mode the detector
        // hears its own reduction.
        for (int ch = 0; ch < 2; ++ch) d[ch] = wetMode ? x[ch] * compGain / T0 : x[ch] / T0;
        // The limit on the peak shrinks with the gain, which holds back the feedback. With
        // compGain starting at 0 the first peak is 0, and that sample then sets the gain to 1.
        compPeak = std::max(compPeak - rel, std::min(std::max(std::fabs(d[0]), std::fabs(d[1])),
                                                     cf * compGain * strips::kPhiInverse));
        compAccumulator += compPeak * attack.step;
        compPhase += attack.step;
        if (compPhase > attack.threshold)
        {
            compPhase = 0.0;
            compOldest = compMiddle;
            compMiddle = compNewest;
            compNewest = compAccumulator;
            compAccumulator = 0.0;
        }
        const double H = bezier(compOldest, compMiddle, compNewest, compPhase);
        // H is not halved, so a steady peak of 0.25 gives 0.5 and a gain of 0.5. The limit keeps
        // the gain at 0.0001 or more, since the inverse mode divides by it.
        compGain = 1.0 - std::min(H, 0.9999);
        const double M = 1.0 - D0;
        for (int ch = 0; ch < 2; ++ch)
        {
            // In wet mode T0 cancels and the sample has been multiplied by the old and the new
            // gain; inverse mode divides by the gain and so raises what the detector pushed down.
            double I = wetMode ? M * d[ch] * compGain * T0 : d[ch] / (T0 + 0.1) * M / compGain;
            I = clampSample(I, -strips::kSineClipLimit, strips::kSineClipLimit);
            x[ch] = strips::sineClip(I) + (1.0 - M * compGain) * D0 * x[ch];
        }
    }

    struct SplitState
    {
        double acc[2][3] = {};
        double newest[2][3] = {};
        double middle[2][3] = {};
        double oldest[2][3] = {};
        double phase[3] = {}; // shared by both channels, one per pass
    };

    Control controls[kRecordCount];
    double controlPhase = 0.0;
    SplitState splits[3];
    double compNewest = 0.0, compMiddle = 0.0, compOldest = 0.0, compAccumulator = 0.0, compPhase = 0.0;
    double compPeak = 0.0, compGain = 0.0;
    strips::ElementCascade<29> hipass;
    strips::ElementCascade<29> lowpass;
    double tapeHistory[2][4] = {};
    double goldenHistory[2][4] = {};
};
} // namespace taviromnivar::GriasoxT3
