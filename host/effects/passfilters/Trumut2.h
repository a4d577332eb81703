// A space shaper for depth: each channel's scaled input is held within widening bands
// around its own last thirteen inputs, which slows its changes like air over distance,
// then averaged with the previous results and fed back a little.
#pragma once

#include "PassFilterFrame.h"

#include "host/effects/shared/RatesAbove48k.h"

namespace taviromnivar::Trumut2
{
using namespace passfilters;

enum
{
    kAtmosph,
    kDarken,
    kDryWet,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    numberParam("Atmosph", "", 0.85f),
    numberParam("Darken", "", 0.618f),
    numberParam("Dry/Wet", "", 0.618f),
};

inline constexpr int kStages = 13;
// The half-widths of the bands at 44.1 kHz, each 1.1 times the one before.
inline constexpr double kBaseWidth[kStages] = {
    0.618033988749894, 0.679837387624884, 0.747821126387373, 0.82260323902611, 0.904863562928721,
    0.995349919221593, 1.094884911143752, 1.204373402258128, 1.32481074248394, 1.457291816732335,
    1.603020998405568, 1.763323098246125, 1.939655408070737};

// One channel's inputs of the last frames, newest first, and its last two results.
struct Channel
{
    double history[kStages] = {};
    double olderResult = 0.0;
    double lastResult = 0.0;
};

class Trumut2 : public EffectFrame<Trumut2, kParams>
{
public:
    static constexpr const char* effectName = "Trumut2";

    Trumut2()
    {
        for (int j = 0; j < kStages; ++j) stageLimit[j] = kBaseWidth[j];
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    struct Settings
    {
        double reach, feedback, thirdBlend, fifthBlend, outScale, wet;
    };
    double shape(Channel& c, double x, const Settings& s) const;

    Channel left;
    Channel right;
    double stageLimit[kStages] = {};
};

inline double Trumut2::shape(Channel& c, double x, const Settings& s) const
{
    const double fb = (s.feedback - (c.lastResult - x)) * s.feedback;
    double v = (fb + x) * s.wet * s.reach;
    for (int j = 0; j < kStages; ++j)
    {
        const double d = v - c.history[j];
        if (d > stageLimit[j])
            v = c.history[j] + stageLimit[j];
        else if (-d > stageLimit[j])
            v = c.history[j] - stageLimit[j];
    }
    v = v * s.outScale / s.reach - fb;
    const double result =
        ((v + s.fifthBlend * c.olderResult) / (1.0 + s.fifthBlend) + s.thirdBlend * c.lastResult) /
        (1.0 + s.thirdBlend);
    c.olderResult = c.lastResult;
    c.lastResult = result;
    return result * s.outScale;
}

template <typename T> void Trumut2::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    for (int j = 0; j < kStages; ++j) stageLimit[j] = kBaseWidth[j] / scale;
    const double atmosph = param[kAtmosph];
    Settings s{};
    // A typed negative atmosphere counts as none in the reach, which so never falls to zero.
    s.reach = (std::pow(std::max(atmosph, 0.0), 3.0) * 24.0 + 0.6) * scale;
    s.feedback = atmosph * 0.1618;
    const double blendReach = static_cast<double>(param[kDarken]) * s.reach;
    // The averaging weighs the last result by a third of the blend reach and, inside that,
    // the one before by a fifth of it, so its time in samples grows with the square of the
    // rate (with every control at 1, 1.3 ms at 48 kHz and 8.3 ms at 384 kHz), and the
    // make-up gain, which grows with the blend reach, with the rate itself (3.2 there and
    // 18.8 here): full-scale noise came out at -20 dBFS RMS at 48 kHz and -4.6 at 384 kHz,
    // and what the feedback leaves in silence at 0.14 and 0.45. From 48 kHz up the fifth
    // and the make-up gain take the blend reach 48 kHz gives, so the averaging lasts as
    // long in seconds as there and the gain stays; up to 48 kHz nothing changes.
    const double blendReachAt48k = blendReach / samplesPer48kSample(scale);
    s.thirdBlend = blendReach / 3.0;
    s.fifthBlend = blendReachAt48k / 5.0;
    s.outScale = blendReachAt48k / 12.0 * atmosph + 1.0;
    s.wet = param[kDryWet];

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double yL = shape(left, sampleL, s);
            double yR = shape(right, sampleR, s);
            for (Channel* c : {&left, &right})
                for (int j = kStages - 1; j > 0; --j) c->history[j] = c->history[j - 1];
            left.history[0] = sampleL;
            right.history[0] = sampleR;
            if (s.wet != 1.0)
            {
                yL = (1.0 - s.wet) * sampleL + yL * s.wet;
                yR = (1.0 - s.wet) * sampleR + yR * s.wet;
            }
            sampleL = yL;
            sampleR = yR;
        },
        kSilencingFrame);
}
} // namespace taviromnivar::Trumut2
