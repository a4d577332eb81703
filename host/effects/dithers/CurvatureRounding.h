// Rounding without noise by the curvature of the signal: the previous scaled sample is
// rounded down or up by comparing twice itself with the sum of its neighbours, so the
// output runs one sample behind the input.
#pragma once

#include "DithersCommon.h"
#include "host/effects/shared/HeldScale.h"

namespace taviromnivar::dithers
{
struct CurvatureChannel
{
    double noiseShaping = 0.0;
    double lastSample = 0.0;
    double olderSample = 0.0;
};

// The deep fixed-length rounding: the error fed back an eighth at a time, the result
// held within +-clip steps (which halves the fed-back error).
inline double bondRound(double x, CurvatureChannel& ch, double steps, double clip)
{
    const double c = x * steps;
    const double b = ch.lastSample - ch.noiseShaping * 0.125;
    double q = b + b >= c + ch.olderSample ? std::floor(b) : std::floor(b + 1.0);
    ch.olderSample = b;
    ch.lastSample = c;
    ch.noiseShaping = (q + ch.noiseShaping) - c;
    if (q > clip)
    {
        ch.noiseShaping *= 0.5;
        q = clip;
    }
    if (q < -clip)
    {
        ch.noiseShaping *= 0.5;
        q = -clip;
    }
    return q;
}

inline constexpr double kPryrkOffset = 0.381966011250105;

// The plain curvature choice on the scaled grid; `brighten` reverses the test.
inline double pryrkRound(double x, CurvatureChannel& ch, double scale, bool brighten)
{
    const double c = x * scale + kPryrkOffset;
    const double b = ch.lastSample;
    const bool down = brighten ? c + ch.olderSample >= b + b : b + b >= c + ch.olderSample;
    const double q = down ? std::floor(b) : std::floor(b + 1.0);
    ch.olderSample = b;
    ch.lastSample = c;
    return q;
}

// Curvature rounding of the previous sample with its error fed back at strength k and
// held to the size of the current scaled sample; `brighten` as in pryrkRound.
inline double feedbackCurvatureRound(double x, CurvatureChannel& ch, double k, bool brighten)
{
    const double b = ch.lastSample - ch.noiseShaping * k;
    const bool down = brighten ? x + ch.olderSample >= b + b : b + b >= x + ch.olderSample;
    const double q = down ? std::floor(b) : std::floor(b + 1.0);
    ch.noiseShaping = (ch.noiseShaping + q) - b;
    ch.olderSample = b;
    ch.lastSample = x;
    const double m = std::fabs(x);
    if (ch.noiseShaping > m) ch.noiseShaping = m;
    if (ch.noiseShaping < -m) ch.noiseShaping = -m;
    return q;
}

// The body of the fixed-length pair: steps per unit, the clip and the step back.
// (The pair has no seeds: the frame is given two that it never reads.)
template <typename T>
void processBond(T** inputs, T** outputs, int32 sampleFrames, CurvatureChannel& left, CurvatureChannel& right,
                 double steps, double clip, double step)
{
    uint32 noSeedL = 0;
    uint32 noSeedR = 0;
    processFrames<T>(
        inputs, outputs, sampleFrames, noSeedL, noSeedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = bondRound(sampleL, left, steps, clip) * step;
            sampleR = bondRound(sampleR, right, steps, clip) * step;
        },
        kBareSilencingFrame);
}

// The two samples a channel holds are kept on the grid they were scaled to. When the grid
// changes they are carried over to the new one, so that the sample still to be rounded
// comes out at the level it came in rather than at the old grid's scale read on the new.
inline void carryToGrid(CurvatureChannel& ch, double ratio)
{
    ch.lastSample = (ch.lastSample - kPryrkOffset) * ratio + kPryrkOffset;
    ch.olderSample = (ch.olderSample - kPryrkOffset) * ratio + kPryrkOffset;
}

// held is the grid the channels' samples were scaled to.
template <typename T>
void processPryrk(T** inputs, T** outputs, int32 sampleFrames, uint32& seedL, uint32& seedR,
                  CurvatureChannel& left, CurvatureChannel& right, HeldScale& held, const WordLength& grid,
                  bool brighten)
{
    const double ratio = held.ratioTo(grid.scale);
    if (ratio != 1.0)
    {
        carryToGrid(left, ratio);
        carryToGrid(right, ratio);
    }
    processFrames<T>(
        inputs, outputs, sampleFrames, seedL, seedR,
        [&](double& sampleL, double& sampleR)
        {
            sampleL = pryrkRound(sampleL, left, grid.scale, brighten) / grid.divisor;
            sampleR = pryrkRound(sampleR, right, grid.scale, brighten) / grid.divisor;
        },
        kUnditheredSilencingFrame);
}
} // namespace taviromnivar::dithers
