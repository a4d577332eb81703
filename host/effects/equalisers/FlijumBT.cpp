#include "FlijumBT.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"

namespace taviromnivar::FlijumBT
{
using namespace equalisers;

double sectionFrequency(double f)
{
    if (f < 0.00025) f = 0.00025;
    if (f > 0.4999) f = 0.4999;
    return f;
}

template <typename T> void FlijumBT::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double gH = static_cast<double>(param[kHigh]) * 2.0;
    const double gM = static_cast<double>(param[kMid]) * 2.0;
    const double gL = static_cast<double>(param[kLow]) * 2.0;
    const double base = 0.25 / overallScale(sampleRate);
    const double fHi = std::pow(static_cast<double>(param[kXoverH]), 2.0) * base;
    const double fLo = std::pow(static_cast<double>(param[kXoverL]), 4.0) * base;
    for (int pass = 0; pass < 3; ++pass)
    {
        highSplit[pass].set(sectionFrequency(fHi * kSectionFactor[pass]), kSectionQ[pass]);
        lowSplit[pass].set(sectionFrequency(fLo * kSectionFactor[pass]), kSectionQ[pass]);
    }

    // Both channels side by side, one lane each, every pass's states held in pairs
    // across the block: lane by lane the same operations in the same order.
    StereoPair highS1[3], highS2[3], lowS1[3], lowS2[3];
    for (int pass = 0; pass < 3; ++pass)
    {
        highS1[pass] = pairOf(highState[pass][0][0], highState[pass][1][0]);
        highS2[pass] = pairOf(highState[pass][0][1], highState[pass][1][1]);
        lowS1[pass] = pairOf(lowState[pass][0][0], lowState[pass][1][0]);
        lowS2[pass] = pairOf(lowState[pass][0][1], lowState[pass][1][1]);
    }

    PairedLowpass high[3], low[3];
    for (int pass = 0; pass < 3; ++pass)
    {
        high[pass] = PairedLowpass::of(highSplit[pass]);
        low[pass] = PairedLowpass::of(lowSplit[pass]);
    }

    // A chunk of frames goes through the passes staggered: each pass takes the chunk's
    // frames in order and each frame the passes in order, as frame by frame, but a pass
    // need not wait for the later passes of the frame before.
    processFrameChunks<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double* left, double* right, int32 count)
        {
            StereoPair v[kFrameChunk];
            for (int32 n = 0; n < count; ++n) v[n] = pairOf(left[n], right[n]);
            // Each pass by its number, so that its states stay in registers for the chunk.
            const auto pass = [&]<int P>(std::integral_constant<int, P>, int32 n)
            {
                const StereoPair a = high[P].run(v[n], highS1[P], highS2[P]);
                const StereoPair b = low[P].run(a, lowS1[P], lowS2[P]);
                v[n] = recombineBands(v[n], a, b, gH, gM, gL);
            };
            const auto passNumbered = [&](int32 p, int32 n)
            {
                if (p == 0) pass(std::integral_constant<int, 0>{}, n);
                if (p == 1) pass(std::integral_constant<int, 1>{}, n);
                if (p == 2) pass(std::integral_constant<int, 2>{}, n);
            };
            staggeredTurns(3, count,
                           [&](int32 first, int32 last, int32 turn)
                           {
                               if (first == 0 && last == 2)
                               {
                                   pass(std::integral_constant<int, 0>{}, turn);
                                   pass(std::integral_constant<int, 1>{}, turn - 1);
                                   pass(std::integral_constant<int, 2>{}, turn - 2);
                               }
                               else
                                   for (int32 p = first; p <= last; ++p) passNumbered(p, turn - p);
                           });
            for (int32 n = 0; n < count; ++n)
            {
                left[n] = v[n][0];
                right[n] = v[n][1];
            }
        },
        kStandardFrame);

    for (int pass = 0; pass < 3; ++pass)
        for (int ch = 0; ch < 2; ++ch)
        {
            highState[pass][ch][0] = highS1[pass][ch];
            highState[pass][ch][1] = highS2[pass][ch];
            lowState[pass][ch][0] = lowS1[pass][ch];
            lowState[pass][ch][1] = lowS2[pass][ch];
        }
}

template void FlijumBT::processSamples<float>(float**, float**, int32);
template void FlijumBT::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(FlijumBT, kFilterCategory, 252, true,
                      "FlijumBT is a sharp, accurate, transparent three-band filter.", "2025-04-12", {})
} // namespace taviromnivar::FlijumBT
