// The four-band tone chain and the selectable word-length stage that both Zhysviblae
// effects run: a predictor split peels off the top band, two averaging cascades divide
// the rest into upper, lower and bottom bands, each band is shaped and scaled, the sum
// is limited, soft-clipped with a one-sample delay and glued to a rate-limited
// follower; the word-length stage then writes each output sample.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/FrameLoop.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/PredictiveSplit.h"

#include <cstdint>
#include <type_traits>

namespace taviromnivar
{
inline constexpr const char* kZhysviblaeDitherWords[] = {"Snoum",   "SkawVorbul", "JMRRDw",
                                                         "JeingDw", "GTTZ",       "Bypass"};

// The six controls of the chain, in the order both effects list them.
inline constexpr EffectParam kZhysviblaeGlue = numberParam("Glue", "", 0.0f);
inline constexpr EffectParam kZhysviblaeScope = numberParam("Scope", "", 0.5f);
inline constexpr EffectParam kZhysviblaeSkronk = numberParam("Skronk", "", 0.5f);
inline constexpr EffectParam kZhysviblaeGirth = numberParam("Girth", "", 0.5f);
inline constexpr EffectParam kZhysviblaeDrive = numberParam("Drive", "", 0.5f);
inline constexpr EffectParam kZhysviblaeDither = modeParam("Dither", 1.0f, kZhysviblaeDitherWords);

// The chain's settings for one block, from the six control values and the rate factor.
struct ToneChainBlock
{
    double glueStep, glueKeep, glueMix;
    double scopeAmount, scopeGain;
    double skronkAmount, upperGain;
    double widthA, coefA, limitA;
    double widthB, coefB, limitB;
    double girthAmount, lowerGain, bottomGain;
    double inputGain, outputGain;
    double blendLimit, splitCoef;
    int depth;    // how many rounding steps the slope average looks back over
    int position; // the word-length stage's position, 0 to 5

    ToneChainBlock(double os, float glue, float scope, float skronk, float girth, float drive, float dither);
};

// The predictor split of one channel (V a double), or of both channels in the lanes of
// a pair (V a pair, each lane with a channel's operations): four history values, the
// previous split term and the adaptive blend of the newest history value.
template <class V> struct PredictorSplitOf
{
    V h1 = splat<V>(0.0), h2 = splat<V>(0.0), h3 = splat<V>(0.0), h4 = splat<V>(0.0);
    V rPrev = splat<V>(0.0);
    V blend = splat<V>(0.0);

    // The smoothed part of x.
    V split(V x, double blendLimit, double splitCoef)
    {
        const V d1a = h1 - x;
        const V d1b = h2 - h1;
        const V d1c = h3 - h2;
        const V d1d = h4 - h3;
        const V d2a = d1b - d1a;
        const V d2b = d1c - d1b;
        const V d2c = d1d - d1c;
        const V d3a = d2b - d2a;
        const V d3b = d2c - d2b;
        const V prediction = -((d1c + h1 + d3b) - (d3a + d3b) * 0.5);
        blend = splitMagnitude(x - prediction) * 0.5 + blend * 0.5;
        const V limit = splat<V>(blendLimit);
        blend = blend > limit ? limit : blend;
        h4 = h3;
        h3 = h2;
        h2 = h1;
        h1 = prediction * blend + x;
        const V r = x - (splitCoef * x + prediction * 0.5);
        const V s1 = (r + rPrev) * 0.5;
        rPrev = r;
        return s1;
    }
};
using PredictorSplit = PredictorSplitOf<double>;

// An averaging cascade of one channel: twelve cells, see cascadeStage.
using CascadeCells = double[12];

// The cascade stage on u with width w, coefficient q and limit m; the smoothed part.
double cascadeStage(CascadeCells& c, double u, double w, double q, double m);

// Bends a band value v by an amount a: toward a sine above 0, toward 1 − cos below.
double shapeBand(double v, double a);

// The tone chain of both channels, everything before the word-length stage.
struct ToneChain
{
    PredictorSplit predictor[2];
    CascadeCells cascadeA[2] = {};
    CascadeCells cascadeB[2] = {};
    double glueFollower[2] = {};
    double clipLast[2] = {};
    bool clipWasPos[2] = {};
    bool clipWasNeg[2] = {};

    // Steps 2 to 8 of one channel on its gained input x.
    double run(int ch, double x, const ToneChainBlock& b);

private:
    double clipAndDelay(int ch, double y);
    double glueStage(int ch, double y, const ToneChainBlock& b);
};

// The word-length stage: its state members for both channels and the six positions.
struct WordLengthStage
{
    static constexpr double kScale = 8388608.0;             // 2^23
    static constexpr double kStep = 1.1920928955078125e-07; // 2^-23
    static constexpr int kHistoryCells = 100;
    static constexpr int kDigitCells = 13;

    double alternatingSumA[2] = {};
    double alternatingSumB[2] = {};
    double carriedError[2] = {};
    bool alternatingFlip = true;
    double roundingHistory[2][kHistoryCells] = {};
    double lastDraw[2] = {};
    double digitCounts[2][kDigitCells] = {{1000, 301, 176, 125, 97, 79, 67, 58, 51, 46, 1000, 0, 0},
                                          {1000, 301, 176, 125, 97, 79, 67, 58, 51, 46, 1000, 0, 0}};
    double shapedError[2] = {};

    // Turns the chain's results into the output samples (as double; the float operation
    // stores them as float), moving the seeds as the position says.
    template <typename T>
    void finish(double& yL, double& yR, uint32& seedL, uint32& seedR, const ToneChainBlock& b)
    {
        switch (b.position)
        {
        case 0:
            yL = snoum(0, yL, b.depth);
            yR = snoum(1, yR, b.depth);
            break;
        case 1:
            yL = skawVorbul(0, yL, b.depth);
            yR = skawVorbul(1, yR, b.depth);
            alternatingFlip = !alternatingFlip;
            break;
        case 2:
            jmrrDw(yL, yR, seedL, seedR);
            break;
        case 3:
            jeingDw(yL, yR, seedL, seedR);
            break;
        case 4:
            gttz(yL, yR);
            break;
        default:
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            if constexpr (std::is_same_v<T, float>)
            {
                yL = static_cast<double>(ditherToFloatKeepingSeed(yL, seedL));
                yR = static_cast<double>(ditherToFloatKeepingSeed(yR, seedR));
            }
            else
            {
                yL = ditherToDoubleKeepingSeed(yL, seedL);
                yR = ditherToDoubleKeepingSeed(yR, seedR);
            }
            break;
        }
    }

    // The integer the slope-following rounding picks for v; the pick joins the history.
    int32 slopeRound(int ch, double v, int depth);

private:
    double snoum(int ch, double y, int depth);
    double skawVorbul(int ch, double y, int depth);
    void jmrrDw(double& yL, double& yR, uint32& seedL, uint32& seedR);
    void jeingDw(double& yL, double& yR, uint32& seedL, uint32& seedR);
    void gttz(double& yL, double& yR);
    double gttzChannel(int ch, double y, bool& countsReset);
};

// The leading digit of z, 1 to 9, or 10 for anything else (zero, negative values, values
// of at most 1e-7, non-numbers).
int leadingDigitOrOther(double z);
} // namespace taviromnivar
