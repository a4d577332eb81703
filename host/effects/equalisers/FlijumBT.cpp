#include "FlijumBT.h"

#include "host/FrameChunks.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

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
        setCarryingStates(highSplit[pass], highState[pass], sectionFrequency(fHi * kSectionFactor[pass]),
                          kSectionQ[pass]);
        setCarryingStates(lowSplit[pass], lowState[pass], sectionFrequency(fLo * kSectionFactor[pass]),
                          kSectionQ[pass]);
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
    // need not wait for the later passes of the frame before. The frames are read,
    // guarded, stepped and dithered as pairs, and the whole takes the AVX forms where the
    // processor has them.
    inWideLanesWherePresent(
        [&]
        {
            processFramePairChunks<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](StereoPair* v, int32 count)
                {
                    // Each pass by its number, and the states copied for the chunk, so that
                    // they stay in registers.
                    StereoPair hS1[3], hS2[3], lS1[3], lS2[3];
                    for (int p = 0; p < 3; ++p)
                    {
                        hS1[p] = highS1[p];
                        hS2[p] = highS2[p];
                        lS1[p] = lowS1[p];
                        lS2[p] = lowS2[p];
                    }
                    const auto pass = [&]<int P>(std::integral_constant<int, P>, int32 n)
                    {
                        const StereoPair a = high[P].run(v[n], hS1[P], hS2[P]);
                        const StereoPair b = low[P].run(a, lS1[P], lS2[P]);
                        v[n] = recombineBands(v[n], a, b, gH, gM, gL);
                    };
                    const auto passNumbered = [&](int32 p, int32 n)
                    {
                        if (p == 0) pass(std::integral_constant<int, 0>{}, n);
                        if (p == 1) pass(std::integral_constant<int, 1>{}, n);
                        if (p == 2) pass(std::integral_constant<int, 2>{}, n);
                    };
                    staggeredTurnsWithFull(
                        3, count,
                        [&](int32 first, int32 last, int32 turn)
                        {
                            for (int32 p = first; p <= last; ++p) passNumbered(p, turn - p);
                        },
                        [&](int32 fromTurn, int32 toTurn)
                        {
                            for (int32 turn = fromTurn; turn < toTurn; ++turn)
                            {
                                pass(std::integral_constant<int, 0>{}, turn);
                                pass(std::integral_constant<int, 1>{}, turn - 1);
                                pass(std::integral_constant<int, 2>{}, turn - 2);
                            }
                        });
                    for (int p = 0; p < 3; ++p)
                    {
                        highS1[p] = hS1[p];
                        highS2[p] = hS2[p];
                        lowS1[p] = lS1[p];
                        lowS2[p] = lS2[p];
                    }
                },
                kStandardFrame);
        });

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
