// What the word-length reducers, dithers and noise sources share: their frame (the
// dithers quantise their own output, so neither operation adds a final dither), the
// 16/24-bit grid with its further coarsening, and the noise value of a seed.
#pragma once

#include "host/EffectConventions.h"
#include "host/EffectFrame.h"
#include "host/effects/shared/Blocks.h"
#include "host/effects/shared/PairFloor.h"
#include "host/FrameLoop.h"
#include "host/StereoPair.h"
#include "host/effects/shared/ResidueChain.h"
#include "host/effects/shared/WordLengthReducers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace taviromnivar::dithers
{
inline constexpr const char* kDithersCategory = "Dithers";
inline constexpr const char* kNoiseCategory = "Noise";

using ::taviromnivar::DigitRun;
using ::taviromnivar::kNoParams;

inline constexpr double kSteps24 = 8388608.0;
inline constexpr double kSteps16 = 32768.0;
inline constexpr double kStep24 = 1.1920928955078125e-07; // 2^-23
inline constexpr double kStep16 = 3.0517578125e-05;       // 2^-15

// The word length: "CD 16" below 1 / 1.999, "HD 24" from there up.
inline constexpr const char* kQuantWords[] = {"CD 16", "HD 24"};

inline constexpr EffectParam quantParam()
{
    return modeParam("Quant", 1.0f, kQuantWords);
}
inline constexpr EffectParam poarkViarkParam()
{
    return numberParam("PoarkViark", "", 0.0f);
}

// The grid a word-length reducer works on: the input is multiplied by scale before it
// is rounded, and the whole number it rounds to is divided by divisor. Both are single
// precision values widened to double.
struct WordLength
{
    double scale = kSteps24;
    double divisor = kSteps24;
    // 1 / divisor where the divisor is a whole power of two, otherwise 0. A quotient by a
    // power of two and the product with its reciprocal are the same real number, rounded
    // once, so they are the same double; the product keeps off the slow divider.
    double reciprocal = 1.0 / kSteps24;

    // The whole number q back on the signal's scale: q / divisor.
    double unscale(double q) const { return reciprocal != 0.0 ? q * reciprocal : q / divisor; }
    // Both channels' whole numbers at once, one lane each.
    StereoPair unscale(StereoPair q) const { return reciprocal != 0.0 ? q * reciprocal : q / divisor; }
};

// 1 / d for a d that is a whole power of two (a normal double with no mantissa bits),
// otherwise 0.
inline double powerOfTwoReciprocal(double d)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint64_t exponent = (bits >> 52) & 0x7ffu;
    const bool powerOfTwo = (bits & 0x000fffffffffffffULL) == 0 && exponent != 0 && exponent != 0x7ff;
    return powerOfTwo ? 1.0 / d : 0.0;
}

inline bool is24Bit(float quant)
{
    return truncateToInt(static_cast<double>(quant) * 1.999) == 1;
}

// 8388608 steps at 24 bit, 32768 at 16; "PoarkViark" coarsens that by (1 - p)^6, down to
// a floor of 0.0001, and the output divisor never falls below 8.
inline WordLength wordLengthFor(float quant, float poarkViark)
{
    float scale = is24Bit(quant) ? 8388608.0f : 32768.0f;
    if (poarkViark > 0.0f)
        scale = static_cast<float>(std::pow(1.0 - static_cast<double>(poarkViark), 6.0) *
                                   static_cast<double>(scale));
    // (Written so that a scale that is not a number lands on the floor as well.)
    if (!(static_cast<double>(scale) >= 0.0001)) scale = 0.0001f;
    const float divisor = 8.0f > scale ? 8.0f : scale;
    return {static_cast<double>(scale), static_cast<double>(divisor),
            powerOfTwoReciprocal(static_cast<double>(divisor))};
}

// 2^(e + 62) for the exponent e that frexp gives for y rounded to float, as the library's
// pow(2, e + 62) gives it: for a normal float from its bits (pow gives a whole power of
// two in the double's range exactly), otherwise through frexp and pow.
inline double floatStepScale(double y)
{
    const float rounded = static_cast<float>(y);
    const int field = static_cast<int>((std::bit_cast<uint32>(rounded) >> 23) & 0xffu);
    if (field != 0 && field != 0xff) return ditherScaleFromField(field, 127);
    int e = 0;
    std::frexp(static_cast<double>(rounded), &e);
    return std::pow(2.0, e + kExponentOffset);
}

// A seed read as an unsigned number, 0 to 1.
inline double fraction(uint32 seed)
{
    return seedToUnit(seed);
}

// The same for two seeds, one lane each.
inline StereoPair fraction(uint32 seedL, uint32 seedR)
{
    const StereoPair s = pairOf(static_cast<double>(seedL), static_cast<double>(seedR));
    return s * 0x1p-32 + (s * 0x1p-64 + s * 0x1p-96);
}

// ---- Leading-digit choice -----------------------------------------------------------

// How far a value below 1 is lifted by tens before its leading digit is read.
enum class DigitLift
{
    TwoSteps,
    FiveSteps,
    Threshold, // while above 1e-7, with no limit on the count
};

// The leading decimal digit of a whole number by tenths: 1 to 9, or 10 when it has none
// (zero, negative, lifted too little, or not finite).
inline int liftedDigitByTenths(double c, DigitLift lift)
{
    if (!std::isfinite(c)) return 10;
    int digit = 0;
    if (lift == DigitLift::Threshold)
        digit = leadingDigit(c);
    else
    {
        double d = c;
        while (d >= 1.0) d /= 10.0;
        const int most = lift == DigitLift::TwoSteps ? 2 : 5;
        for (int i = 0; i < most && d < 1.0; ++i) d *= 10.0;
        digit = d >= 1.0 && d < 10.0 ? static_cast<int>(std::floor(d)) : 0;
    }
    return digit >= 1 && digit <= 9 ? digit : 10;
}

// The same digit; from integer division where the whole number takes it (a number of 1 or
// more needs one lift of its last tenth, so every lift reads the same digit there).
inline int liftedDigit(double c, DigitLift lift)
{
    return takesWholeLeadingDigit(c) ? wholeLeadingDigit(c) : liftedDigitByTenths(c, lift);
}

// How far the tally of leading digits would fall short of Benford's law with one more
// of this digit; a value without a leading digit scores 0. `full` is set when the raised
// count passes the limit.
inline double benfordScore(int digit, double* counts, bool& full)
{
    if (digit < 1 || digit > 9) return 0.0;
    counts[digit] += 1.0;
    if (counts[digit] > kBenfordTrialLimit) full = true;
    double score = 0.0;
    for (int k = 1; k <= 9; ++k) score += kBenfordBins[k] - counts[k];
    counts[digit] -= 1.0;
    return score;
}

// Of the lower candidate floor(v) and the upper one (ceil(v), or floor(v + 1) where the
// effect rounds that way; its digit always read from ceil(v)), the one that keeps the
// tally nearer Benford's law; a tie takes the upper. The chosen digit is counted.
inline double benfordChooseBetween(double v, double lower, double ceiling, int lowerDigit, int upperDigit,
                                   double* counts, bool upperAsFloorPlusOne, bool& full)
{
    if (lowerDigit == upperDigit && tiedTrialsOfOneDigit(upperDigit, counts, full))
    {
        counts[upperDigit] += 1.0;
        return upperAsFloorPlusOne ? std::floor(v + 1.0) : ceiling;
    }
    const double lowerScore = benfordScore(lowerDigit, counts, full);
    const double upperScore = benfordScore(upperDigit, counts, full);
    if (upperScore > lowerScore)
    {
        counts[lowerDigit] += 1.0;
        return lower;
    }
    counts[upperDigit] += 1.0;
    return upperAsFloorPlusOne ? std::floor(v + 1.0) : ceiling;
}

// The choice between floor(v) and its upper neighbour, their digits read as `lift` says.
inline double benfordChoose(double v, double* counts, DigitLift lift, bool upperAsFloorPlusOne, bool& full)
{
    const double lower = std::floor(v);
    const double ceiling = std::ceil(v);
    return benfordChooseBetween(v, lower, ceiling, liftedDigit(lower, lift), liftedDigit(ceiling, lift),
                                counts, upperAsFloorPlusOne, full);
}

// benfordChoose, with the candidates' digits taken from the run they share where they do.
inline double benfordChoose(double v, double* counts, DigitLift lift, bool upperAsFloorPlusOne, bool& full,
                            DigitRun& run)
{
    const double lower = std::floor(v);
    const double ceiling = std::ceil(v);
    if (run.holds(lower, ceiling)) [[likely]]
        return benfordChooseBetween(v, lower, ceiling, run.digit, run.digit, counts, upperAsFloorPlusOne,
                                    full);
    const int lowerDigit = liftedDigit(lower, lift);
    const int upperDigit = liftedDigit(ceiling, lift);
    run.reset(ceiling, upperDigit);
    return benfordChooseBetween(v, lower, ceiling, lowerDigit, upperDigit, counts, upperAsFloorPlusOne, full);
}

inline void resetDigitCounts(double* counts)
{
    for (int k = 0; k < kDigitBinCount; ++k) counts[k] = kBenfordBins[k];
}

// The leading-digit rounding of a scaled value pushed a third of a step away from zero
// and raised by up to two thirds of a step of the seed's noise; the bin of values
// without a digit halves every sample.
inline double benfordBias(double x, uint32 seed)
{
    if (x > 0.0) x += 0.3333333333;
    if (x < 0.0) x += -0.3333333333;
    return x + fraction(seed) * 0.6666666666;
}

inline double benfordBiasedRound(double x, double* counts, uint32 seed)
{
    bool full = false;
    const double q = benfordChoose(benfordBias(x, seed), counts, DigitLift::TwoSteps, false, full);
    counts[10] *= 0.5;
    return q;
}

// The same, with the candidates' digits taken from the run they share where they do.
inline double benfordBiasedRound(double x, double* counts, uint32 seed, DigitRun& run)
{
    bool full = false;
    const double q = benfordChoose(benfordBias(x, seed), counts, DigitLift::TwoSteps, false, full, run);
    counts[10] *= 0.5;
    return q;
}

// ---- Counter pattern ----------------------------------------------------------------

// One step of the sparse pattern: the counter moves on, a chain of squares and remainders
// gives 0 to 16, and 16 gives one whole step, negated while `flip` is set.
inline int32 patternStep(int32& counter, bool flip)
{
    counter = static_cast<int32>(static_cast<uint32>(counter) + 1u);
    const int32 h = residueChain(counter);
    int32 step = static_cast<int32>(static_cast<double>(h) * 0.0635);
    if (flip) step = -step;
    return step;
}
} // namespace taviromnivar::dithers
