// The parts that the later cathedrals share: a three-by-three early network walked by
// rows on the left and by columns from the last on the right, and a tank of two
// cross-coupled chains of six stages of six rings, each chain fed by the other chain's
// last stage rotated by one place, the rotated-in element smoothed.
#pragma once

#include "PlateReverbCommon.h"

namespace taviromnivar
{
// The six controls of the cathedrals and halls that open with a predelay, in this order.
enum PredelayControl
{
    kRegen,
    kPoarkviark,
    kFilter,
    kEarlyRF,
    kPredlay,
    kDryWet,
    kPredelayControls
};

inline constexpr EffectParam kPredelayParams[] = {
    numberParam("Regen", "", 0.5f),   numberParam("Poarkviark", "", 1.0f), numberParam("Filter", "", 0.5f),
    numberParam("EarlyRF", "", 0.5f), numberParam("Predlay", "", 0.0f),    numberParam("Dry/Wet", "", 0.5f),
};
static_assert(std::size(kPredelayParams) == kPredelayControls);

// One channel's input gathered across the ticks: the mean of this frame's and the last
// frame's input, times the tick step, added to the sum; this input kept for the next.
inline void gatherTickInput(double in, double& inSum, double& lastIn, double tickStep)
{
    inSum = ((networkInput(in) + lastIn) * tickStep) + inSum;
    lastIn = networkInput(in);
}

// out_i = in_i - 2 (sum of the other two).
inline void threeLineMix(const double (&in)[3], double (&out)[3])
{
    out[0] = in[0] - (2.0 * (in[1] + in[2]));
    out[1] = in[1] - (2.0 * (in[0] + in[2]));
    out[2] = in[2] - (2.0 * (in[0] + in[1]));
}

// out_i = (sum of the other two) - in_i.
inline void othersLessSelfMix(const double (&in)[3], double (&out)[3])
{
    out[0] = (in[1] + in[2]) - in[0];
    out[1] = (in[0] + in[2]) - in[1];
    out[2] = (in[0] + in[1]) - in[2];
}

inline constexpr double kEarlyScale = 0.03125;

// A tick step of 1/n for the divisor n = int(1 / q), within 0.0005..1; n = 0 (q above 1)
// gives 1, and a quotient whose inverse is no 32-bit number gives 0.0005.
inline double wholeDivisorStep(double q)
{
    const double inverse = 1.0 / q;
    if (!(inverse < 2147483648.0)) return 0.0005;
    const int32 n = truncateToInt(inverse);
    if (n == 0) return 1.0;
    return std::min(1.0, std::max(0.0005, 1.0 / static_cast<double>(n)));
}
inline constexpr double kTankScale = 0.001953125;

// How the rotated-in feedback element is smoothed: with its previous value, with the
// magnitude of its previous value, or not at all.
enum class FeedbackSmoothing
{
    Plain,
    Magnitude,
    None
};

template <const std::array<int32, 9>& EarlyCapacities, const std::array<int32, 36>& TankLengths>
struct CathedralChains
{
    Rings<EarlyCapacities> earlyL;
    Rings<EarlyCapacities> earlyR;
    Rings<TankLengths> tankL;
    Rings<TankLengths> tankR;
    // Place 1 to 6 of each chain's first stage, from the other chain's last.
    double feedbackL[6] = {};
    double feedbackR[6] = {};
    double lastFeedbackL1 = 0.0;
    double lastFeedbackR1 = 0.0;

    // Three stages of three; gives the two early outputs.
    void early(double xL, double xR, double& outL, double& outR)
    {
        early(xL, xR, outL, outR, threeLineMix, kEarlyScale);
    }

    // The same with another mix between the stages and another output scale.
    template <class Mix> void early(double xL, double xR, double& outL, double& outR, Mix&& mix, double scale)
    {
        double readL[3];
        double readR[3];
        earlyReads(xL, xR, readL, readR, mix);
        outL = (readL[0] + readL[1] + readL[2]) * scale;
        outR = (readR[0] + readR[1] + readR[2]) * scale;
    }

    // The three stages, handing back the last stage's reads.
    template <class Mix>
    void earlyReads(double xL, double xR, double (&readL)[3], double (&readR)[3], Mix&& mix)
    {
        for (std::size_t place = 0; place < 3; ++place)
        {
            readL[place] = earlyL.delay(leftCell(3, 0, place), xL);
            readR[place] = earlyR.delay(rightCell(3, 0, place), xR);
        }
        for (std::size_t stage = 1; stage < 3; ++stage)
        {
            double mixL[3];
            double mixR[3];
            mix(readL, mixL);
            mix(readR, mixR);
            for (std::size_t place = 0; place < 3; ++place)
            {
                readL[place] = earlyL.delay(leftCell(3, stage, place), mixL[place]);
                readR[place] = earlyR.delay(rightCell(3, stage, place), mixR[place]);
            }
        }
    }

    // Both chains on their inputs with the previous tick's feedback; gives each chain's
    // last-stage sum and leaves the feedback for the next tick.
    void tank(double inL, double inR, double regenGain, FeedbackSmoothing smoothing, double& sumL,
              double& sumR)
    {
        double xL[6];
        double xR[6];
        for (std::size_t place = 0; place < 6; ++place)
        {
            const std::size_t from = (place + 1) % 6;
            xL[place] = tankL.delay(leftCell(6, 0, place), (regenGain * feedbackL[from]) + inL);
            xR[place] = tankR.delay(rightCell(6, 0, place), (regenGain * feedbackR[from]) + inR);
        }
        for (std::size_t stage = 1; stage < 6; ++stage)
        {
            double mixL[6];
            double mixR[6];
            sixLineMix(xL, mixL);
            sixLineMix(xR, mixR);
            for (std::size_t place = 0; place < 6; ++place)
            {
                xL[place] = tankL.delay(leftCell(6, stage, place), mixL[place]);
                xR[place] = tankR.delay(rightCell(6, stage, place), mixR[place]);
            }
        }
        double mixL[6];
        double mixR[6];
        sixLineMix(xL, mixL);
        sixLineMix(xR, mixR);
        sumL = xL[0] + xL[1] + xL[2] + xL[3] + xL[4] + xL[5];
        sumR = xR[0] + xR[1] + xR[2] + xR[3] + xR[4] + xR[5];

        for (std::size_t place = 1; place < 6; ++place)
        {
            feedbackL[place] = mixR[place];
            feedbackR[place] = mixL[place];
        }
        if (smoothing == FeedbackSmoothing::None)
        {
            feedbackL[0] = mixR[0];
            feedbackR[0] = mixL[0];
        }
        else if (smoothing == FeedbackSmoothing::Plain)
        {
            feedbackL[0] = ((3.0 * mixR[0]) + lastFeedbackL1) * 0.25;
            feedbackR[0] = ((3.0 * mixL[0]) + lastFeedbackR1) * 0.25;
        }
        else
        {
            feedbackL[0] = (std::fabs(lastFeedbackL1) + (3.0 * mixR[0])) * 0.25;
            feedbackR[0] = (std::fabs(lastFeedbackR1) + (3.0 * mixL[0])) * 0.25;
        }
        lastFeedbackL1 = feedbackL[0];
        lastFeedbackR1 = feedbackR[0];
    }
};

} // namespace taviromnivar
