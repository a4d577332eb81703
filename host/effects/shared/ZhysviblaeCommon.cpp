/*
 * Splits a channel into four bands, shapes and sums them, soft-clips and slew-limits the result,
 * and separately holds the word-length stages. The block constructor turns the controls into the
 * coefficients that ToneChain::run reads for each sample. Both classes keep state per channel from
 * sample to sample, so a channel's samples must arrive in order, once each. In the word-length
 * stages kScale brings a sample to a grid whose step is 1.0, and kStep scales it back.
 */
#include "ZhysviblaeCommon.h"

#include "PredictorGain.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar
{
namespace
{
// These five belong together: kClipOffset is the threshold times kClipKeep, kClipDrift the
// threshold times kClipNew, and the two weights add up to almost 1. Each use is thus a blend with
// the threshold, which changing one constant alone would break.
constexpr double kClipThreshold = 0.9549925859;
constexpr double kClipNew = 0.2609148;
constexpr double kClipOffset = 0.7058208;
constexpr double kClipKeep = 0.7390851;
constexpr double kClipDrift = 0.2491717;
constexpr double kBandLimit = 4.0;
constexpr double kErrorKeep = 0.9999999999;
constexpr double kDigitFloor = 1e-7;
constexpr int kOtherDigit = 10;
constexpr int kCountsCeiling = 982;
constexpr double kCountsDecay = 0.99;
// The per-mille shares of the leading digits 1 to 9.
constexpr double kExpectedCounts[10] = {0, 301, 176, 125, 97, 79, 67, 58, 51, 46};
constexpr int kShallowest = 3;
constexpr int kDeepest = 98;
} // namespace

ToneChainBlock::ToneChainBlock(double os, float glue, float scope, float skronk, float girth, float drive,
                               float dither)
{
    const double g = static_cast<double>(glue);
    glueStep = ((1.0 - g) * 0.333 + 0.25) / os;
    glueKeep = std::pow(1.0 - g, 2);
    glueMix = 1.0 - glueKeep;

    scopeAmount = static_cast<double>(scope) - 0.5;
    // The signed square keeps the gain gentle near the middle: scope 1 gives 1.25, scope 0 gives
    // 0.75. Only a boost is raised to the power, so at os = 1 it becomes 1.25^4, about 2.44.
    scopeGain = 1.0 + std::fabs(scopeAmount) * scopeAmount;
    if (scopeGain > 1.0) scopeGain = std::pow(scopeGain, std::sqrt(os) + 3.0);

    const double sk = static_cast<double>(skronk);
    skronkAmount = sk - 0.5;
    upperGain = 1.0 + std::fabs(skronkAmount) * skronkAmount;
    // Skronk moves the two cascades apart: from 0 to 1 widthA falls from 0.35 to 0.10 while widthB
    // rises from 0.45 to 0.70.
    widthA = 0.35 - sk * 0.25;
    coefA = 1.0 - (widthA * 0.157 + 0.68);
    limitA = widthA * 0.5;
    widthB = sk * 0.25 + 0.45;
    coefB = 1.0 - (widthB * 0.157 + 0.68);
    limitB = widthB * 0.5;

    const double gi = static_cast<double>(girth);
    girthAmount = gi * 0.5 - 0.25;
    // The sign is opposite to that of the scope and skronk gains: girth 1 gives 0.9375, girth 0
    // gives 1.0625.
    lowerGain = 1.0 - std::fabs(girthAmount) * girthAmount;
    bottomGain = std::max(1.0, gi * 0.25 - 0.125 + 1.0);

    const double d = static_cast<double>(drive) - 0.5;
    inputGain = d + 1.0;
    outputGain = 1.0 - std::fabs(d) * d;

    blendLimit = predictorGainCap(os);
    splitCoef = 0.457 - os * 0.017;

    // An os of 1 gives 17 steps. slopeRound writes H[depth + 1], so the deepest setting, 98, needs
    // 100 history cells per channel.
    depth = std::clamp(truncateToInt(os * 17.0), kShallowest, kDeepest);
    // Values the host never sends (below 0 or above 1) keep to the nearest position.
    position = std::clamp(modeIndex(dither, 5.999), 0, 5);
}

// Predicts the input from recent levels: a, b and cc are smoothed differences of successive
// levels, d and e differences of those, and f a third-order one. The prediction g joins b and f
// with the newest level and the previous p. All cells at zero are the rest state.
double cascadeStage(CascadeCells& c, double u, double w, double q, double m)
{
    const double a = (c[0] - u + c[1]) * 0.5;
    c[1] = a;
    const double b = (c[3] - c[0] + c[4]) * 0.5;
    c[4] = b;
    const double cc = (c[6] - c[3] + c[7]) * 0.5;
    c[7] = cc;
    const double d = (cc - b + c[5]) * 0.5;
    c[5] = d;
    const double e = (b - a + c[2]) * 0.5;
    c[2] = e;
    const double f = (d - e + c[8]) * 0.5;
    c[8] = f;
    const double g = (c[0] + b + f + c[10]) * 0.5;
    // The further the input lies from the prediction, the more of p enters the level stored in
    // c[0]. The cap comes before k is stored, so a large jump carries no excess into later
    // samples.
    double k = (std::fabs(u - g) * w * 8.0 + c[9]) * 0.5;
    if (k > m) k = m;
    c[9] = k;
    const double p = q * u + g;
    c[10] = p;
    const double out = (p + c[11]) * 0.5;
    c[11] = p;
    c[6] = c[3];
    c[3] = c[0];
    c[0] = (1.0 - k) * u + p * k;
    return out;
}

// Positive a blends in a sine that is flat beyond |v| = 1, negative a blends in 1 - cos, and zero
// returns v unchanged. With a = -0.5, v = 0.5 gives 0.25 + 0.293 * 0.5 * 1.571, about 0.48.
double shapeBand(double v, double a)
{
    if (a > 0.0)
    {
        const double t = std::clamp(v * kHalfPiEightPlaces, -kHalfPiEightPlaces, kHalfPiEightPlaces);
        return std::sin(t) * a + (1.0 - a) * v;
    }
    if (a < 0.0)
    {
        const double reach = std::fabs(v) * kHalfPiEightPlaces;
        const double kappa = reach > kHalfPiEightPlaces ? 1.0 : 1.0 - std::cos(reach);
        if (v > 0.0) v = v * (a + 1.0) - kappa * a * kHalfPiEightPlaces;
        if (v < 0.0) v = kappa * a * kHalfPiEightPlaces + (a + 1.0) * v;
    }
    return v;
}

double ToneChain::run(int ch, double x, const ToneChainBlock& b)
{
    const double s1 = predictor[ch].split(x, b.blendLimit, b.splitCoef);
    // Each band is what one stage takes away from its input, so top, upper, lower and bottom add
    // up to x again until the shaping and gains below.
    double top = x - s1;
    const double s2 = cascadeStage(cascadeA[ch], s1, b.widthA, b.coefA, b.limitA);
    double upper = s1 - s2;
    const double bottom = cascadeStage(cascadeB[ch], s2, b.widthB, b.coefB, b.limitB);
    double lower = s2 - bottom;

    lower = shapeBand(lower, b.girthAmount);
    upper = shapeBand(upper, b.skronkAmount);
    top = shapeBand(top, b.scopeAmount);

    double sum = bottom * b.bottomGain;
    sum = sum + lower * b.lowerGain;
    sum = sum + upper * b.upperGain;
    double y = (top * b.scopeGain + sum) * b.outputGain;

    // A non-finite sample would hold the blends and cascades at NaN for good; the
    // channel's bands start again from rest instead.
    if (!std::isfinite(y))
    {
        predictor[ch] = PredictorSplit{};
        std::fill(std::begin(cascadeA[ch]), std::end(cascadeA[ch]), 0.0);
        std::fill(std::begin(cascadeB[ch]), std::end(cascadeB[ch]), 0.0);
    }

    if (y > kBandLimit) y = kBandLimit;
    if (y < -kBandLimit) y = -kBandLimit;

    y = clipAndDelay(ch, y);
    return glueStage(ch, y, b);
}

double ToneChain::clipAndDelay(int ch, double y)
{
    double& last = clipLast[ch];
    if (clipWasPos[ch]) last = last > y ? y * kClipNew + kClipOffset : last * kClipKeep + kClipDrift;
    clipWasPos[ch] = false;
    if (y > kClipThreshold)
    {
        clipWasPos[ch] = true;
        y = last * kClipNew + kClipOffset;
    }
    if (clipWasNeg[ch]) last = y > last ? y * kClipNew - kClipOffset : last * kClipKeep - kClipDrift;
    clipWasNeg[ch] = false;
    if (y < -kClipThreshold)
    {
        clipWasNeg[ch] = true;
        y = last * kClipNew - kClipOffset;
    }
    const double out = last;
    last = y;
    return out;
}

double ToneChain::glueStage(int ch, double y, const ToneChainBlock& b)
{
    double& f = glueFollower[ch];
    // The follower may move less per sample the further it is from zero. The cosine is positive
    // only while |f| is below about 1.25, so this stage relies on the clip before it to bound y.
    const double step = std::cos(f * f) * b.glueStep;
    double n = y;
    if (y - f > step) n = f + step;
    if (f - y > step) n = f - step;
    f = n;
    return b.glueKeep * y + n * b.glueMix;
}

// Continues the recent slope: with depth 3 and H = 6, 4, 2, 0 the average is -2 (older less
// newer), so for v = 7.4 candidate 7 misses by 1 and 8 by 0, and 8 wins. A tie takes the higher
// one.
int32 WordLengthStage::slopeRound(int ch, double v, int depth)
{
    double* H = roundingHistory[ch];
    const int32 candidateLow = floorToInt(v);
    const int32 candidateHigh = floorToInt(v + 1.0);
    // The average step is kept in single precision, as is each candidate's distance.
    float slopeAverage = 0.0f;
    for (int i = 0; i < depth; ++i)
        slopeAverage = static_cast<float>(H[i + 1] - H[i] + static_cast<double>(slopeAverage));
    slopeAverage = slopeAverage / static_cast<float>(depth);
    const double slope = static_cast<double>(slopeAverage);
    const float distanceLow = static_cast<float>(std::fabs(H[0] - static_cast<double>(candidateLow) - slope));
    const float distanceHigh =
        static_cast<float>(std::fabs(H[0] - static_cast<double>(candidateHigh) - slope));
    const int32 pick = distanceHigh > distanceLow ? candidateLow : candidateHigh;
    for (int i = depth; i >= 0; --i) H[i + 1] = H[i];
    H[0] = static_cast<double>(pick);
    return pick;
}

double WordLengthStage::snoum(int ch, double y, int depth)
{
    return static_cast<double>(slopeRound(ch, y * kScale, depth)) * kStep;
}

double WordLengthStage::skawVorbul(int ch, double y, int depth)
{
    double& A = alternatingSumA[ch];
    double& B = alternatingSumB[ch];
    double& E = carriedError[ch];
    double alternatingPick = 0.0;
    // The sum in use takes the carried error with a plus, the idle one with a minus. The flip is
    // only read here and is shared by both channels.
    if (alternatingFlip)
    {
        A = A * kErrorKeep + E;
        B = B * kErrorKeep - E;
        alternatingPick = A;
    }
    else
    {
        A = A * kErrorKeep - E;
        B = B * kErrorKeep + E;
        alternatingPick = B;
    }
    const double alternatingValue = alternatingPick + y * kScale;
    const int32 c = slopeRound(ch, alternatingValue, depth);
    // Zero when the lower candidate was picked, just under one step negative when the higher one
    // was.
    E = (std::floor(alternatingValue) - static_cast<double>(c)) * kErrorKeep;
    // A non-finite sample would leave the sums and the carried error NaN for good.
    clearNonFinite(A);
    clearNonFinite(B);
    clearNonFinite(E);
    return static_cast<double>(c) * kStep;
}

void WordLengthStage::jmrrDw(double& yL, double& yR, uint32& seedL, uint32& seedR)
{
    // Triangular noise from a seed and its next value; each draw advances the seed.
    const auto draw = [](uint32& seed)
    {
        const uint32 before = seed;
        seed = xorshift32(seed);
        return (seedToUnit(before) - 1.0) + seedToUnit(seed);
    };
    double noiseL = draw(seedL);
    double noiseR = draw(seedR);
    // Draws closer than half a step are redrawn left, right, left, each only if still too close;
    // the last result stands untested. The seeds therefore advance by differing amounts.
    if (std::fabs(noiseL - noiseR) < 0.5) noiseL = draw(seedL);
    if (std::fabs(noiseL - noiseR) < 0.5) noiseR = draw(seedR);
    if (std::fabs(noiseL - noiseR) < 0.5) noiseL = draw(seedL);
    yL = std::floor(noiseL + yL * kScale) * kStep;
    yR = std::floor(noiseR + yR * kScale) * kStep;
}

// The first take uses the seed as it arrives and does not advance it, so the noise relies on the
// seeds moving between frames. A redraw is measured from the rejected value, which is already in
// lastDraw.
void WordLengthStage::jeingDw(double& yL, double& yR, uint32& seedL, uint32& seedR)
{
    // High-passed noise: the seed's value less the previous one; a redraw advances it.
    const auto take = [this](int ch, uint32 seed)
    {
        const double u = seedToUnit(seed);
        const double noise = u - lastDraw[ch];
        lastDraw[ch] = u;
        return noise;
    };
    double noiseL = take(0, seedL);
    double noiseR = take(1, seedR);
    if (std::fabs(noiseL - noiseR) < 0.5)
    {
        seedL = xorshift32(seedL);
        noiseL = take(0, seedL);
    }
    if (std::fabs(noiseL - noiseR) < 0.5)
    {
        seedR = xorshift32(seedR);
        noiseR = take(1, seedR);
    }
    if (std::fabs(noiseL - noiseR) < 0.5)
    {
        seedL = xorshift32(seedL);
        noiseL = take(0, seedL);
    }
    yL = std::floor(noiseL + yL * kScale) * kStep;
    yR = std::floor(noiseR + yR * kScale) * kStep;
}

// For example 347 is divided down to 3.47 and gives 3. Zero and negative values skip both loops
// and give kOtherDigit.
int leadingDigitOrOther(double z)
{
    // An infinite value would never come below 1; it has no leading digit.
    if (!std::isfinite(z)) return kOtherDigit;
    double digitProbe = z;
    if (digitProbe >= 1.0)
        while (digitProbe >= 1.0) digitProbe /= 10.0;
    while (digitProbe < 1.0 && digitProbe > kDigitFloor) digitProbe *= 10.0;
    const int32 digit = floorToInt(digitProbe);
    return digit >= 1 && digit <= 9 ? digit : kOtherDigit;
}

void WordLengthStage::gttz(double& yL, double& yR)
{
    bool countsResetL = false;
    bool countsResetR = false;
    yL = gttzChannel(0, yL, countsResetL);
    yR = gttzChannel(1, yR, countsResetR);
}

double WordLengthStage::gttzChannel(int ch, double y, bool& countsReset)
{
    double* counts = digitCounts[ch];
    double& error = shapedError[ch];
    const double v = y * kScale - error;

    // The candidate's score: how far the counts, with its own digit counted once more,
    // stand below the expected shares.
    const auto score = [&](int digit)
    {
        if (digit == kOtherDigit) return 0.0;
        counts[digit] += 1.0;
        // A trial alone can trigger the decay, even if its candidate then loses: 981.5 counts as
        // 982.5 here.
        if (counts[digit] > kCountsCeiling) countsReset = true;
        double sum = 0.0;
        for (int i = 1; i <= 9; ++i) sum += kExpectedCounts[i] - counts[i];
        counts[digit] -= 1.0;
        return sum;
    };
    const int digitLow = leadingDigitOrOther(std::floor(v));
    const double scoreLow = score(digitLow);
    const int digitHigh = leadingDigitOrOther(std::ceil(v));
    const double scoreHigh = score(digitHigh);

    double roundedValue = 0.0;
    if (scoreHigh > scoreLow)
    {
        counts[digitLow] += 1.0;
        roundedValue = std::floor(v);
    }
    else
    {
        counts[digitHigh] += 1.0;
        roundedValue = std::floor(v + 1.0);
    }
    // Index 10 decays too, as candidates without a leading digit are counted there.
    if (countsReset)
        for (int i = 1; i <= 10; ++i) counts[i] *= kCountsDecay;

    error = error + roundedValue - y * kScale;
    // The bound shrinks with the signal, so the carried error fades to zero when v does.
    const double reach = std::fabs(v);
    if (error > reach) error = reach;
    if (error < -reach) error = -reach;
    // A non-finite sample would leave the shaping error NaN for good.
    clearNonFinite(error);

    double out = v * kStep;
    if (out > 1.0) out = 1.0;
    if (out < -1.0) out = -1.0;
    return out;
}
} // namespace taviromnivar
