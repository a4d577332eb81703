/*
 * Multiplies each sample up to whole steps of a 16- or 24-bit grid, rounds it there by one of
 * three methods, then scales it back and clamps it. The mode is read once per block. Each
 * channel's error and counts carry over from sample to sample and block to block, so frames must
 * run in order.
 */
#include "ProuplianDrilt.h"

#include "host/TavirRegistry.h"
#include "host/LibraryMath.h"

#include <cmath>

namespace taviromnivar::ProuplianDrilt
{
TAVIR_REGISTER_EFFECT(ProuplianDrilt, dithers::kDithersCategory, 171, true,
                      "ProuplianDrilt is all the 'non-dither' dithers, up to date and convenient.",
                      "2022-11-21", {})

namespace
{
enum class Method
{
    Prou,
    Zbg,
    Gttz
};

// The leading-digit choice on the current sample, its error held to the value rounded.
double digitRound(double x, double* counts, double& noiseShaping)
{
    const double v = x - noiseShaping;
    bool full = false;
    const double q = dithers::benfordChoose(v, counts, dithers::DigitLift::FiveSteps, true, full);
    // One factor for bins 1 to 10 keeps their proportions, so past choices still weigh in.
    if (full)
        for (int d = 1; d <= 10; ++d) counts[d] *= kBenfordBinDecay;
    // This equals q - v, the miss of this choice: from x = 2.4 with no error held, choosing 2
    // leaves -0.4, and a second 2.4 is then judged as 2.8.
    noiseShaping = (q - x) + noiseShaping;
    // The held error may not exceed the size of the value just rounded; at v = 0 it is cleared.
    const double m = std::fabs(v);
    if (noiseShaping > m) noiseShaping = m;
    if (noiseShaping < -m) noiseShaping = -m;
    return q;
}
} // namespace

template <typename T> void ProuplianDrilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const int position = modeIndex(param[kQuantizer], 5.999);
    // Positions 0 to 2 are the 24-bit modes and 3 to 5 repeat the same methods at 16, so position
    // 4 means Zbg on the 16-bit grid.
    const bool sixteen = position >= 3 && position <= 5;
    const double steps = sixteen ? dithers::kSteps16 : dithers::kSteps24;
    const double step = sixteen ? dithers::kStep16 : dithers::kStep24;
    const Method method = position == 0 || position == 3   ? Method::Prou
                          : position == 1 || position == 4 ? Method::Zbg
                                                           : Method::Gttz;

    const auto channel = [&](double* counts, dithers::CurvatureChannel& ch, double input)
    {
        const double x = input * steps;
        double q = 0.0;
        if (method == Method::Prou)
            q = dithers::feedbackCurvatureRound(x, ch, kProuFeedback, true);
        else if (method == Method::Zbg)
            q = dithers::feedbackCurvatureRound(x, ch, kZbgFeedback, false);
        else
            q = digitRound(x, counts, ch.noiseShaping);
        return inlineFmax(inlineFmin(q * step, 1.0), -1.0);
    };
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = channel(digitCountsL, channelL, sampleL);
            sampleR = channel(digitCountsR, channelR, sampleR);
        },
        kBareSilencingFrame);
}

template void ProuplianDrilt::processSamples<float>(float**, float**, int32);
template void ProuplianDrilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ProuplianDrilt
