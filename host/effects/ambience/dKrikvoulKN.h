// Tape echo into chamber echo: each channel is filtered, softly saturated and written
// into a one-second tape loop whose head speed sets the echo time; the echo feeds an
// early network of short lines without feedback and a chamber network with partly
// cross-channel feedback, then a slow level control, smoothing and an expanding output
// curve. At 88.2 kHz and above the wet path runs at the reduced rate.
#pragma once

#include "AmbienceFrame.h"
#include "host/effects/shared/DelayRing.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::dKrikvoulKN
{
enum
{
    kInput,
    kDelay,
    kRegen,
    kLowCut,
    kWetness,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "", 1.0f),   numberParam("Delay", "", 0.5f),   numberParam("Regen", "", 0.0f),
    numberParam("Low Cut", "", 0.0f), numberParam("Wetness", "", 0.5f),
};
static_assert(std::size(kParams) == kParamCount);

inline constexpr double kSaturationBound = 1.4137166941154;
inline constexpr double kCurve = 2.8274333882308;

// A circle of Top + 1 samples: a value comes out Top + 1 steps after it went in.
template <int32 Top> struct Line
{
    double data[Top + 5] = {};
    int32 position = 1;

    double step(double v)
    {
        data[position] = v;
        advanceRingPosition(position, Top);
        return data[position];
    }
};

// The early network (3 x 3 lines per channel, no feedback) and the chamber network
// (5 x 5 lines per channel with feedback) side by side. The left channel passes its
// grid row by row from the top, the right its own grid column by column from the right.
struct DelayNetworks
{
    // Early grid, cells A..I row by row.
    Line<17> earlyAL, earlyAR;
    Line<503> earlyBL, earlyBR;
    Line<43> earlyCL, earlyCR;
    Line<71> earlyDL, earlyDR;
    Line<653> earlyEL, earlyER;
    Line<353> earlyFL, earlyFR;
    Line<641> earlyGL, earlyGR;
    Line<5> earlyHL, earlyHR;
    Line<439> earlyIL, earlyIR;
    // Chamber grid, cells A..Y row by row.
    Line<263> chamberAL, chamberAR;
    Line<103> chamberBL, chamberBR;
    Line<43> chamberCL, chamberCR;
    Line<349> chamberDL, chamberDR;
    Line<109> chamberEL, chamberER;
    Line<71> chamberFL, chamberFR;
    Line<173> chamberGL, chamberGR;
    Line<11> chamberHL, chamberHR;
    Line<311> chamberIL, chamberIR;
    Line<331> chamberJL, chamberJR;
    Line<5> chamberKL, chamberKR;
    Line<353> chamberLL, chamberLR;
    Line<359> chamberML, chamberMR;
    Line<7> chamberNL, chamberNR;
    Line<23> chamberOL, chamberOR;
    Line<367> chamberPL, chamberPR;
    Line<29> chamberQL, chamberQR;
    Line<313> chamberRL, chamberRR;
    Line<3> chamberSL, chamberSR;
    Line<251> chamberTL, chamberTR;
    Line<383> chamberUL, chamberUR;
    Line<191> chamberVL, chamberVR;
    Line<17> chamberWL, chamberWR;
    Line<233> chamberXL, chamberXR;
    Line<101> chamberYL, chamberYR;

    double feedbackL[5] = {};
    double feedbackR[5] = {};
    ambience::BandPass biquadA;
    double lastQL = 0.0;
    double lastGR = 0.0;
    double lastVL = 0.0;
    double lastFR = 0.0;

    static constexpr double kFeedback = 0.0002825;

    void setRate(double rate) { biquadA.set(3059.0 / rate, 0.0166464); }

    // Line k of the next early stage takes the other two outputs less its own.
    static void earlyMix(const double (&x)[3], double (&m)[3])
    {
        m[0] = x[1] + x[2] - x[0];
        m[1] = x[0] + x[2] - x[1];
        m[2] = x[0] + x[1] - x[2];
    }

    // Line k of the next chamber stage takes three times its own output less twice the
    // other four: five times a Householder reflection.
    static void chamberMix(const double (&x)[5], double (&m)[5])
    {
        for (int k = 0; k < 5; ++k)
        {
            double others = 0.0;
            bool first = true;
            for (int j = 0; j < 5; ++j)
            {
                if (j == k) continue;
                others = first ? x[j] : others + x[j];
                first = false;
            }
            m[k] = 3.0 * x[k] - 2.0 * others;
        }
    }

    void process(double xL, double xR, double& netL, double& netR)
    {
        double a[3];
        double m[3];
        // Early, left: rows from the top.
        a[0] = earlyAL.step(xL);
        a[1] = earlyBL.step(xL);
        a[2] = earlyCL.step(xL);
        earlyMix(a, m);
        a[0] = earlyDL.step(m[0]);
        a[1] = earlyEL.step(m[1]);
        a[2] = earlyFL.step(m[2]);
        earlyMix(a, m);
        a[0] = earlyGL.step(m[0]);
        a[1] = earlyHL.step(m[1]);
        a[2] = earlyIL.step(m[2]);
        const double earlyL = a[0] + a[1] + a[2];
        // Early, right: columns from the right.
        a[0] = earlyCR.step(xR);
        a[1] = earlyFR.step(xR);
        a[2] = earlyIR.step(xR);
        earlyMix(a, m);
        a[0] = earlyBR.step(m[0]);
        a[1] = earlyER.step(m[1]);
        a[2] = earlyHR.step(m[2]);
        earlyMix(a, m);
        a[0] = earlyAR.step(m[0]);
        a[1] = earlyDR.step(m[1]);
        a[2] = earlyGR.step(m[2]);
        const double earlyR = a[0] + a[1] + a[2];

        double l[5];
        double r[5];
        double mix[5];
        // Chamber, stage 1.
        l[0] = biquadA.stepL(chamberAL.step(xL + feedbackL[0] * kFeedback));
        l[1] = chamberBL.step(xL + feedbackL[1] * kFeedback);
        l[2] = chamberCL.step(xL + feedbackL[2] * kFeedback);
        l[3] = chamberDL.step(xL + feedbackL[3] * kFeedback);
        l[4] = chamberEL.step(xL + feedbackL[4] * kFeedback);
        r[0] = biquadA.stepR(chamberER.step(xR + feedbackR[0] * kFeedback));
        r[1] = chamberJR.step(xR + feedbackR[1] * kFeedback);
        r[2] = chamberOR.step(xR + feedbackR[2] * kFeedback);
        r[3] = chamberTR.step(xR + feedbackR[3] * kFeedback);
        r[4] = chamberYR.step(xR + feedbackR[4] * kFeedback);
        // Left, rows 2 to 5.
        chamberMix(l, mix);
        l[0] = chamberFL.step(mix[0]);
        l[1] = chamberGL.step(mix[1]);
        l[2] = chamberHL.step(mix[2]);
        l[3] = chamberIL.step(mix[3]);
        l[4] = chamberJL.step(mix[4]);
        chamberMix(l, mix);
        l[0] = chamberKL.step(mix[0]);
        l[1] = chamberLL.step(mix[1]);
        l[2] = chamberML.step(mix[2]);
        l[3] = chamberNL.step(mix[3]);
        l[4] = chamberOL.step(mix[4]);
        chamberMix(l, mix);
        l[0] = chamberPL.step(mix[0]);
        l[1] = chamberQL.step(mix[1]);
        l[2] = chamberRL.step(mix[2]);
        l[3] = chamberSL.step(mix[3]);
        l[4] = chamberTL.step(mix[4]);
        const double q = l[1];
        l[1] = (q + lastQL) * 0.5;
        lastQL = q;
        chamberMix(l, mix);
        l[0] = chamberUL.step(mix[0]);
        l[1] = chamberVL.step(mix[1]);
        l[2] = chamberWL.step(mix[2]);
        l[3] = chamberXL.step(mix[3]);
        l[4] = chamberYL.step(mix[4]);
        const double v = l[1];
        l[1] = (v + lastVL) * 0.5;
        lastVL = v;
        // Right, columns 4 to 1.
        chamberMix(r, mix);
        r[0] = chamberDR.step(mix[0]);
        r[1] = chamberIR.step(mix[1]);
        r[2] = chamberNR.step(mix[2]);
        r[3] = chamberSR.step(mix[3]);
        r[4] = chamberXR.step(mix[4]);
        chamberMix(r, mix);
        r[0] = chamberCR.step(mix[0]);
        r[1] = chamberHR.step(mix[1]);
        r[2] = chamberMR.step(mix[2]);
        r[3] = chamberRR.step(mix[3]);
        r[4] = chamberWR.step(mix[4]);
        chamberMix(r, mix);
        r[0] = chamberBR.step(mix[0]);
        r[1] = chamberGR.step(mix[1]);
        r[2] = chamberLR.step(mix[2]);
        r[3] = chamberQR.step(mix[3]);
        r[4] = chamberVR.step(mix[4]);
        const double g = r[1];
        r[1] = (g + lastGR) * 0.5;
        lastGR = g;
        chamberMix(r, mix);
        r[0] = chamberAR.step(mix[0]);
        r[1] = chamberFR.step(mix[1]);
        r[2] = chamberKR.step(mix[2]);
        r[3] = chamberPR.step(mix[3]);
        r[4] = chamberUR.step(mix[4]);
        const double f = r[1];
        r[1] = (f + lastFR) * 0.5;
        lastFR = f;
        // Feedback: the first two values of each channel come from the other channel.
        double mL[5];
        double mR[5];
        chamberMix(l, mL);
        chamberMix(r, mR);
        feedbackL[0] = mR[0];
        feedbackL[1] = mR[1];
        feedbackL[2] = mL[2];
        feedbackL[3] = mL[3];
        feedbackL[4] = mL[4];
        feedbackR[0] = mL[0];
        feedbackR[1] = mL[1];
        feedbackR[2] = mR[2];
        feedbackR[3] = mR[3];
        feedbackR[4] = mR[4];
        netL = (l[0] + l[1] + l[2] + l[3] + l[4]) * 0.0016 + earlyL * 0.25;
        netR = (r[0] + r[1] + r[2] + r[3] + r[4]) * 0.0016 + earlyR * 0.25;
    }
};

class dKrikvoulKN : public EffectFrame<dKrikvoulKN, kParams>
{
public:
    static constexpr const char* effectName = "dKrikvoulKN";
    // Room for a processing rate up to 88.2 kHz, the highest one that runs at full rate.
    static constexpr int32 kTapeLength = 88215;

    dKrikvoulKN() { reduced.doubledNew = true; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    DelayNetworks networks;

private:
    // One channel of the path into the tape: high-passed, limited and softly saturated.
    static double intoTape(double u, double& iir, double cut)
    {
        onePoleToward(iir, u, cut);
        double v = u - iir;
        if (v > kSaturationBound) v = kSaturationBound;
        if (v < -kSaturationBound) v = -kSaturationBound;
        return v > 0.0 ? (kCurve - v) * (v * 0.5) : (v * 0.5) * (v + kCurve);
    }

    // The slow level control and the two averages after the networks.
    static double levelAndSmooth(double net, double& level, double& lastOut, double& lastAvg)
    {
        if (level < 0.0078125)
            level = 0.0078125;
        else if (level > 1.0)
            level = 1.0;
        const double y = net * level;
        const double z4 = std::fabs(4.0 * y);
        const double z = z4 <= 1.0 ? z4 : 4.0;
        level = level + y * y * y * y * std::sin(z);
        const double b = (y + lastOut) * 0.5;
        lastOut = y;
        const double c = (b + lastAvg) * 0.5;
        lastAvg = b;
        return c;
    }

    static double outputCurve(double t)
    {
        if (t > 2.8) t = 2.8;
        if (t < -2.8) t = -2.8;
        // A non-number from beyond the networks' range becomes silence.
        if (!(t == t)) t = 0.0;
        return t > 0.0 ? (t + t) / (kCurve - t) : 2.0 * t / (t + kCurve);
    }

    void engine(double inL, double inR, double& wetL, double& wetR);

    double iirInL = 0.0;
    double iirOutL = 0.0;
    double iirInR = 0.0;
    double iirOutR = 0.0;
    double tapeOutL = 0.0;
    double tapeOutR = 0.0;
    double tapeLastInL = 0.0;
    double tapeLastInR = 0.0;
    double outLevelL = 1.0;
    double outLevelR = 1.0;
    double tapePosition = 0.0;
    double tapeL[kTapeLength] = {};
    double tapeR[kTapeLength] = {};
    ambience::ReducedRate reduced;
    int32 tapeIndex = 1;
    ambience::BandPass biquadB;
    ambience::BandPass biquadC;
    double lastOutL = 0.0;
    double lastOutR = 0.0;
    double lastOutAvgL = 0.0;
    double lastOutAvgR = 0.0;
    double lastTapeBandL = 0.0;
    double lastTapeBandR = 0.0;
    double lastTapeAvgL = 0.0;
    double lastTapeAvgR = 0.0;
    // The block's working values.
    double speed = 11.0;
    double inGain = 1.0;
    double regenGain = 0.0;
    double cut = 0.0;
    int32 wrapLength = 44100;
    bool scaleInput = false;
};

template <typename T> void dKrikvoulKN::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int32 cycleEnd = reduced.begin(sampleRate);
    const double rate = static_cast<double>(sampleRate / static_cast<float>(cycleEnd));
    // Delay, regeneration and low cut are held to 0..1: outside it the head would stop
    // wrapping or the filters would run away.
    const double delay = unitRange(param[kDelay]);
    speed = std::pow(1.0 - delay, 3.0) * 80.0 + 1.0;
    inGain = param[kInput];
    scaleInput = param[kInput] < 1.0f;
    const double regen = unitRange(param[kRegen]);
    regenGain = regen * regen * 0.618;
    cut = (unitRange(param[kLowCut]) + 0.02) * 1000.0 / rate;
    wrapLength = truncateToInt(rate);
    if (wrapLength > kTapeLength) wrapLength = kTapeLength;
    if (wrapLength < 1) wrapLength = 1;
    const double wetness = param[kWetness];
    const double wet = std::fmax(0.0, std::fmin(1.0, 2.0 * wetness));
    const double dry = std::fmax(0.0, std::fmin(1.0, 2.0 - 2.0 * wetness));
    biquadB.set(217.0 / rate, 0.0039204);
    biquadC.set(217.0 / rate, 0.0039204);
    networks.setRate(rate);

    ambience::processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = ambience::admitFinite(sampleL);
            sampleR = ambience::admitFinite(sampleR);
            double wL = 0.0;
            double wR = 0.0;
            reduced.step(wL, wR, [&](double& newL, double& newR) { engine(sampleL, sampleR, newL, newR); });
            wL = outputCurve(wL);
            wR = outputCurve(wR);
            sampleL = sampleL * dry + wL * wet;
            sampleR = sampleR * dry + wR * wet;
        });
}
} // namespace taviromnivar::dKrikvoulKN
