#include "JialtZuvrask.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::JialtZuvrask
{
using namespace equalisers;

// A voicing typed beyond 1 asks for more than 100 taps; the shift stays within the 102
// places of the history.
int32 shiftTop(double taps)
{
    return std::clamp(truncateToInt(taps), 0, 100);
}

template <typename T> void JialtZuvrask::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double voicing = param[kVoicing];
    const double highs = param[kHighs];
    // A voicing typed below 0 would ask for fewer than one tap (and at exactly no taps
    // divide by zero); one tap is the least.
    const double taps = std::max(1.0, voicing * 99.0 + 1.0);
    const double tilt = highs + highs - 1.0;
    tapRazoda[0] = 1.0 / taps;
    for (int32 i = 1; i <= 101; ++i)
    {
        if (i <= taps)
        {
            tapRazoda[i] = (1.0 - i / taps) / taps;
        }
        else
        {
            historyL[i] = 0.0;
            historyR[i] = 0.0;
        }
    }
    const int32 top = shiftTop(taps);
    // The taps a frame reads: those below the count, within the history.
    const int32 used = static_cast<int32>(std::min(std::ceil(taps), 102.0));

    // Both channels side by side, one in each lane of a register pair, the history laid
    // out in time order in a window that slides on: history[i] of the frame written at
    // position n is window[n - i], so no frame moves the history. The window starts with
    // the block's history and, when it runs out, starts again from its newest cells.
    constexpr int32 kCells = 102;
    constexpr int32 kWindow = kCells + 512;
    StereoPair window[kWindow];
    for (int32 i = 0; i < kCells; ++i) window[kCells - 1 - i] = pairOf(historyL[i], historyR[i]);
    int32 newest = kCells - 1;
    const StereoPair tilts = splat<StereoPair>(tilt);
    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& xL, double& xR)
        {
            if (newest == kWindow - 1) [[unlikely]]
            {
                std::copy(window + kWindow - kCells, window + kWindow, window);
                newest = kCells - 1;
            }
            ++newest;
            const StereoPair x = pairOf(xL, xR);
            window[newest] = x;
            StereoPair h = tapRazoda[0] * x;
            for (int32 i = 1; i < used; ++i) h += tapRazoda[i] * window[newest - i];
            const StereoPair out = (x - (h + h)) * tilts + x;
            xL = out[0];
            xR = out[1];
        },
        kStandardFrame);
    // The history the frames moved (up to the cell after the top); the cells beyond it
    // stay as the block found them.
    for (int32 i = 0; i <= std::min(top + 1, kCells - 1); ++i)
    {
        historyL[i] = window[newest - i][0];
        historyR[i] = window[newest - i][1];
    }
}

template void JialtZuvrask::processSamples<float>(float**, float**, int32);
template void JialtZuvrask::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(JialtZuvrask, kFilterCategory, 278, true,
                      "JialtZuvrask is a super-transparent \u2018tilt EQ\u2019 with very low Q.",
                      "2022-11-21", {"Basic", "Recommended", "Latest"})
} // namespace taviromnivar::JialtZuvrask
