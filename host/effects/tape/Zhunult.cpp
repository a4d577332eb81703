/*
 * Delays both channels by one shared, varying offset: each frame is written to a ring per channel,
 * read back at that offset, and only then does the flutter move on.
 */
#include "Zhunult.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Zhunult
{
TAVIR_REGISTER_EFFECT(Zhunult, kLoFiCategory, 305, false,
                      "Zhunult is the flutter from KvaelGiask6, standalone.", "2022-11-21", {})

namespace
{
// The delay never exceeds its depth; from about 630 kHz at full setting the depth would
// reach past the ring, so it is held within it.
constexpr double kMaxDepth = 998.0;
} // namespace

template <typename T> void Zhunult::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double a2 = std::pow(static_cast<double>(param[kZhunult]), 2.0);
    // Speed per sample falls and depth in samples grows with the rate, so the flutter keeps its
    // timing. Setting 0.5 at scale 1 gives a depth of 0.25 * 70 = 17.5.
    const double flutterFreq = a2 * 0.0024 / scale;
    const double flutterDepth = std::min(a2 * scale * 70.0, kMaxDepth);

    processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                     [&](double& left, double& right)
                     {
                         // The decrement below leaves -1 after entry 0; this turns it into 999
                         // before anything is written.
                         if (flutterIndex < 0 || flutterIndex > kRingSize - 1) flutterIndex = kRingSize - 1;
                         flutterBufL[flutterIndex] = left;
                         flutterBufR[flutterIndex] = right;
                         const double offset = flutter.offset(flutterDepth);
                         left = tape::ringRead<kRingSize>(flutterBufL, flutterIndex, offset);
                         right = tape::ringRead<kRingSize>(flutterBufR, flutterIndex, offset);
                         flutter.advance(flutterFreq, seedToUnit(ditherSeedL));
                         // Stepping down leaves older samples at higher indexes.
                         --flutterIndex;
                     });
}

template void Zhunult::processSamples<float>(float**, float**, int32);
template void Zhunult::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Zhunult
