// A realistic hall on a new matrix: the early grid, length handling and tank lengths of
// dKvouglolt, with the two six-stage chains mixed by a symmetric conference matrix, light
// filters on the feedback between them, and "Distnce" setting how many one-pole
// averaging stages act on the tank output (per tick) and on the wet signal (per frame).
#pragma once

#include "HallNetwork.h"
#include "dKvouglolt.h"

namespace taviromnivar::dKvouglolt2
{
inline constexpr EffectParam kParams[] = {
    numberParam("Regen", "", 0.5f),    numberParam("Positin", "", 0.75f), numberParam("DownRez", "", 1.0f),
    numberParam("Distnce", "", 0.25f), numberParam("Dry/Wet", "", 0.5f),
};

// The mixing matrix between stages: symmetric, zero on the diagonal, M x M = 5 I.
inline constexpr int kMatrix[6][6] = {
    {0, 1, 1, 1, 1, 1},   {1, 0, 1, -1, -1, 1}, {1, 1, 0, 1, -1, -1},
    {1, -1, 1, 0, 1, -1}, {1, -1, -1, 1, 0, 1}, {1, 1, -1, -1, 1, 0},
};

// Row R's signed terms from column C on, summed from the left; the first term carries
// its own sign. Unrolled at compile time so the matrix costs no loads or branches.
template <std::size_t R, std::size_t C, bool First>
inline double conferenceRow(const double (&x)[6], double sum)
{
    if constexpr (C == 6)
        return sum;
    else if constexpr (kMatrix[R][C] == 0)
        return conferenceRow<R, C + 1, First>(x, sum);
    else if constexpr (First)
        return conferenceRow<R, C + 1, false>(x, kMatrix[R][C] > 0 ? x[C] : -x[C]);
    else
        return conferenceRow<R, C + 1, false>(x, kMatrix[R][C] > 0 ? sum + x[C] : sum - x[C]);
}

// Each row's signed terms summed from the left.
inline void conferenceMix(const double (&x)[6], double (&out)[6])
{
    out[0] = conferenceRow<0, 0, true>(x, 0.0);
    out[1] = conferenceRow<1, 0, true>(x, 0.0);
    out[2] = conferenceRow<2, 0, true>(x, 0.0);
    out[3] = conferenceRow<3, 0, true>(x, 0.0);
    out[4] = conferenceRow<4, 0, true>(x, 0.0);
    out[5] = conferenceRow<5, 0, true>(x, 0.0);
}

// Up to 26 one-pole averages in a row, led by a fractional stage: the input's own
// average blended in by the fraction, then stages n down to 0.
struct DistanceFilter
{
    static constexpr int32 kStages = 26;
    double average = 0.0;
    double stages[kStages] = {};

    double apply(double x, int32 n, double frac, double invFrac)
    {
        average = (x + average) * 0.5;
        double y = average * frac + x * invFrac;
        for (int32 k = n; k >= 0; --k)
        {
            y = (y + stages[k]) * 0.5;
            stages[k] = y;
        }
        return y;
    }
};

class dKvouglolt2 : public EffectFrame<dKvouglolt2, kParams>
{
public:
    static constexpr const char* effectName = "dKvouglolt2";

    enum
    {
        kRegen,
        kPositin,
        kDownRez,
        kDistnce,
        kDryWet,
        kParamCount
    };

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // The early window and the late grid are those of dKvouglolt.
    using Lengths = dKvouglolt::Traits;

    struct Block
    {
        double regenCeiling;
        int32 positionIndex;
        int32 stages; // the highest distance stage in use, 0 to 25
        double frac;
        double invFrac;
    };

    void tick(const Block& block, double inL, double inR);
    void lateStep(double lateInL, double lateInR, double level, double regenCeiling, double& tapL,
                  double& tapR);
    void tickOutput(double tapL, double tapR, double earlyL, double earlyR, const Block& block);
    void frameOutput(double v, const Block& block, double& zL, double& zR);

    CathedralChains<Lengths::earlyCapacities, Lengths::tankLengths> chains;
    int32 earlyCursor = 0;
    double accumL = 0.0;
    double accumR = 0.0;
    double tickPhase = 1.0;
    // The states of the feedback filters: averages of entries 0 and 1, shelves of 3 to 5.
    double feedbackAvgL[2] = {};
    double feedbackShelfL[3] = {};
    double feedbackAvgR[2] = {};
    double feedbackShelfR[3] = {};
    roomreverb::FeedbackWalk walk;
    roomreverb::TickHistory outL;
    roomreverb::TickHistory outR;
    DistanceFilter distanceOutL;
    DistanceFilter distanceOutR;
    DistanceFilter distanceTickL;
    DistanceFilter distanceTickR;
    // The highest stage count for which the stages have been prepared; it never falls.
    int32 distancePrimed = 0;
};
} // namespace taviromnivar::dKvouglolt2
