// Treble colouring: each channel delayed by a few samples, plus a sine-bounded second
// difference of the signal over taps whose spacing follows the rate at construction.
#pragma once

#include "SubtletyFrame.h"

namespace taviromnivar::Skork
{
inline constexpr int kHistoryCells = 11;

class Skork : public EffectFrame<Skork, subtlety::kNoParams>
{
public:
    static constexpr const char* effectName = "Skork";

    Skork();

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double historyL[kHistoryCells] = {}; // cell 0 the current input, cells 4 and 8 the taps
    double historyR[kHistoryCells] = {};
    int32 tapSpacing = 1; // 1, 2 or 4 samples between the taps, chosen once
};
} // namespace taviromnivar::Skork
