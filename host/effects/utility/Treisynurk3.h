// The final-bus monitor with the Skaw Vorbul shaper feeding a Snoum reducer
// (double-precision history), no clamp.
#pragma once

#include "MonitorStages.h"
#include "host/effects/shared/WideLanes.h"
#include "host/effects/shared/WordLengthReducers.h"
#include "host/EffectFrame.h"

namespace taviromnivar::Treisynurk3
{
enum
{
    kMonitor,
    kParamCount
};

inline constexpr EffectParam kParams[] = {
    modeParam("Monitor", 0.0f, monitor::kModeNames, monitor::kModeMultiplier)};

class Treisynurk3 : public EffectFrame<Treisynurk3, kParams>
{
public:
    static constexpr const char* effectName = "Treisynurk3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const double scale = overallScale(sampleRate);
        const int mode = modeIndex(param[kMonitor], monitor::kModeMultiplier);
        state.allpass.setDelays(scale);
        monitor::designMonitorBandpass(bandpass, mode, scale);
        // Set before the frames run, because the callback below reads the member; it follows the
        // sample rate through scale.
        snoumDepth = snoumDepthFor(scale);
        const monitor::BandpassState bp{bandpass, bandpass[monitor::kState1], bandpass[monitor::kState2],
                                        bandpass[monitor::kState3], bandpass[monitor::kState4]};
        // In the AVX forms floor is one rounding instruction.
        inWideLanesWherePresent(
            [&]
            {
                // The frames work on the members directly, seeds included, so nothing is copied
                // back after the block as Treisynurk2 does with its seeds.
                monitor::processMonitor(
                    state, bp, mode, scale, ditherSeedL, ditherSeedR, true, false,
                    [this](double& x, double& y) {
                        // Rewrites x and y in place, both in one call because the channels share
                        // shapeFlip and snoumDepth.
                        skawVorbulShape(x, y, shapeL, shapeR, shapeFlip, snoumHistoryL, snoumHistoryR,
                                        snoumDepth);
                    },
                    inputs, outputs, sampleFrames);
            });
    }

protected:
    // One set of coefficients serves both channels; state values 1 and 2 belong to the left, 3 and
    // 4 to the right.
    double bandpass[monitor::kBiquadSize] = {};
    SkawVorbulChannel shapeL;
    SkawVorbulChannel shapeR;
    bool shapeFlip = true;
    // Held as members so that the past levels carry over from one block to the next.
    double snoumHistoryL[kSnoumHistorySize] = {};
    double snoumHistoryR[kSnoumHistorySize] = {};
    // A starting value only, since processSamples sets it anew for each block.
    int32 snoumDepth = kSnoumMinDepth;
    monitor::MonitorState state;
};
static_assert(std::size(kParams) == kParamCount);
} // namespace taviromnivar::Treisynurk3
