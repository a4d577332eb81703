// The final-bus monitor with the Snoum reducer (single-precision history) and no
// clamp.
#pragma once

#include "MonitorStages.h"
#include "host/effects/shared/WideLanes.h"
#include "host/effects/shared/WordLengthReducers.h"
#include "host/EffectFrame.h"

namespace taviromnivar::Treisynurk2
{
enum
{
    kMonitor,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    modeParam("Monitor", 0.0f, monitor::kModeNames, monitor::kModeMultiplier)};

class Treisynurk2 : public EffectFrame<Treisynurk2, kParams>
{
public:
    static constexpr const char* effectName = "Treisynurk2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const int mode = modeIndex(param[kMonitor], monitor::kModeMultiplier);
        state.allpass.setDelays(scale);
        monitor::designMonitorBandpass(bandpass, mode, scale);
        const int32 depth = snoumDepthFor(scale);
        const monitor::BandpassState bp{bandpass, bandpass[monitor::kState1], bandpass[monitor::kState2],
                                        bandpass[monitor::kState3], bandpass[monitor::kState4]};
        // Each channel's level history is held in a window for the block, and the frames
        // run in the AVX forms where the processor has them. The windows and the seeds live
        // within the frames' function, so that no store of an output can reach them and
        // their state stays in registers.
        inWideLanesWherePresent(
            [&]
            {
                LevelWindow levelsL(snoumHistoryL, depth);
                LevelWindow levelsR(snoumHistoryR, depth);
                uint32 seedL = ditherSeedL;
                uint32 seedR = ditherSeedR;
                monitor::processMonitor(
                    state, bp, mode, scale, seedL, seedR, true, false,
                    [&](double& x, double& y)
                    {
                        x = snoumReduce(x, levelsL);
                        y = snoumReduce(y, levelsR);
                    },
                    inputs, outputs, sampleFrames);
                ditherSeedL = seedL;
                ditherSeedR = seedR;
            });
    }

protected:
    // Shared coefficients; the left state in the first two state values, the right in
    // the last two.
    double bandpass[monitor::kBiquadSize] = {};
    float snoumHistoryL[kSnoumHistorySize] = {};
    float snoumHistoryR[kSnoumHistorySize] = {};
    monitor::MonitorState state;
};
static_assert(std::size(kParams) == kParamCount);
} // namespace taviromnivar::Treisynurk2
