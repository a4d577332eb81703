// The word-length reducers that end the monitoring effects. The caller scales each
// sample so that one step of the target grid is 1.0, hands it to a reducer, and scales
// the whole number it gets back. Each reducer chooses, per sample and channel, between
// floor(x) and floor(x + 1); its state belongs to one channel unless said otherwise.
#pragma once

#include "host/TavirOmnivarBase.h"

namespace taviromnivar
{
inline constexpr int kDigitBinCount = 13;
inline constexpr int kSnoumHistorySize = 100;
inline constexpr int32 kSnoumMinDepth = 3;
inline constexpr int32 kSnoumMaxDepth = 98;
inline constexpr double kSkawVorbulDecay = 0.9999999999;

// The starting digit bins of one channel: entries 1 to 9 seeded with Benford's law
// (per thousand), entry 10 for values without a leading digit from 1 to 9.
inline constexpr double kInitialDigitBins[kDigitBinCount] = {1000.0, 301.0, 176.0, 125.0,  97.0, 79.0, 67.0,
                                                             58.0,   51.0,  46.0,  1000.0, 0.0,  0.0};

// The leading decimal digit of v: 1 to 9 for a value of 1 or more, a number outside
// 1..9 for zero, negative values and non-finite ones.
int leadingDigit(double v);

// Chooses the neighbour whose leading digit keeps the channel's digit counts closest
// to Benford's law, and carries the rounding error to the next sample. bins holds
// kDigitBinCount entries.
double benfordReduce(double x0, double* bins, double& noiseShaping);

// How many past steps the Snoum reducer averages: (int)(overallScale * 17) within 3..98.
int32 snoumDepth(double overallScale);

// Chooses the neighbour whose step from the previous output is closest to the mean
// step of the last depth outputs. history holds kSnoumHistorySize entries, newest
// first; the single-precision form keeps it in floats, the other in doubles.
double snoumReduce(double x, float* history, int32 depth);
double snoumReduce(double x, double* history, int32 depth);

// One channel of the shaper in front of a Snoum reducer: shapes x with the channel's
// two alternating accumulators, reduces it and stores the channel's new error.
double skawVorbulShapeChannel(double x, double& shapeEven, double& shapeOdd, double& shapeError,
                              bool shapeFlip, double* history, int32 depth);

// Both channels of one sample, left first, then shapeFlip (shared by the channels)
// toggles. xL and xR come back as the chosen whole numbers.
void skawVorbulShape(double& xL, double& xR, double& shapeEvenL, double& shapeOddL, double& shapeErrorL,
                     double& shapeEvenR, double& shapeOddR, double& shapeErrorR, bool& shapeFlip,
                     double* historyL, double* historyR, int32 depth);
} // namespace taviromnivar
