// The final-bus monitor: seventeen listening modes, every one reduced to the 24-bit
// grid (16 bits in Out16) by the Benford reducer and clamped to full scale.
#pragma once

#include "MonitorStages.h"
#include "host/effects/shared/WideLanes.h"
#include "host/effects/shared/WordLengthReducers.h"
#include "host/EffectFrame.h"

#include <algorithm>

namespace taviromnivar::Treisynurk
{
enum
{
    kMonitor,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    modeParam("Monitor", 0.0f, monitor::kModeNames, monitor::kModeMultiplier)};

class Treisynurk : public EffectFrame<Treisynurk, kParams>
{
public:
    static constexpr const char* effectName = "Treisynurk";

    Treisynurk()
    {
        std::copy(std::begin(kBenfordBins), std::end(kBenfordBins), digitBinsL);
        std::copy(std::begin(kBenfordBins), std::end(kBenfordBins), digitBinsR);
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const int mode = modeIndex(param[kMonitor], monitor::kModeMultiplier);
        state.allpass.setDelays(scale);
        monitor::designMonitorBandpass(bandpassL, mode, scale);
        monitor::designMonitorBandpass(bandpassR, mode, scale);
        const monitor::BandpassState bp{bandpassL, bandpassL[monitor::kState1], bandpassL[monitor::kState2],
                                        bandpassR[monitor::kState1], bandpassR[monitor::kState2]};
        // The seeds stay as drawn: the guard always uses the construction values. In the
        // AVX forms floor and ceil are one rounding instruction each. The reducers' state
        // is copied into the frames' function for the block, so that neither the output
        // stores nor the counts' stores can reach the error fed back, which stays in a
        // register.
        inWideLanesWherePresent(
            [&]
            {
                // Successive samples mostly share their candidates' leading digit.
                DigitRun runL, runR;
                double binsL[kDigitBinCount];
                double binsR[kDigitBinCount];
                std::copy(std::begin(digitBinsL), std::end(digitBinsL), binsL);
                std::copy(std::begin(digitBinsR), std::end(digitBinsR), binsR);
                double shapingL = noiseShapingL;
                double shapingR = noiseShapingR;
                uint32 seedL = ditherSeedL;
                uint32 seedR = ditherSeedR;
                monitor::processMonitor(
                    state, bp, mode, scale, seedL, seedR, false, true,
                    [&](double& x, double& y)
                    {
                        x = benfordReduce(x, binsL, shapingL, runL);
                        y = benfordReduce(y, binsR, shapingR, runR);
                    },
                    inputs, outputs, sampleFrames);
                std::copy(std::begin(binsL), std::end(binsL), digitBinsL);
                std::copy(std::begin(binsR), std::end(binsR), digitBinsR);
                noiseShapingL = shapingL;
                noiseShapingR = shapingR;
                ditherSeedL = seedL;
                ditherSeedR = seedR;
            });
    }

protected:
    double digitBinsL[kDigitBinCount] = {};
    double digitBinsR[kDigitBinCount] = {};
    double noiseShapingL = 0.0;
    double noiseShapingR = 0.0;
    monitor::MonitorState state;
    // Each channel keeps its own copy of the (equal) coefficients and uses the first
    // two state values of its own array.
    double bandpassL[monitor::kBiquadSize] = {};
    double bandpassR[monitor::kBiquadSize] = {};
};
static_assert(std::size(kParams) == kParamCount);
} // namespace taviromnivar::Treisynurk
