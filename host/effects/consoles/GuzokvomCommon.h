// The Guzokvom console: a slew limiter that caps how far the value may move away from
// each of the last 13 inputs, with allowances that grow by 1.1 per sample of age, so
// loud fast changes are spread over several samples while quiet or slow material passes
// untouched. The channel shapes its gained input with a sine before the limiter; the
// buss undoes that shaping with an arcsine after it.
#pragma once

#include "ConsoleCurves.h"
#include "InertiaGain.h"
#include "host/StereoPair.h"

#include <cmath>

namespace taviromnivar
{
enum
{
    kGuzokvomInput,
    kGuzokvomParamCount
};

inline constexpr EffectParam kGuzokvomParams[] = {numberParam("Input", "", 1.0f)};

inline constexpr int kGuzokvomStages = 13;

// The allowances at 44.1 kHz, each 1.1 times the one before.
inline constexpr double kGuzokvomAllowance[kGuzokvomStages] = {
    0.618033988749894, 0.679837387624884, 0.747821126387373, 0.82260323902611, 0.904863562928721,
    0.995349919221593, 1.094884911143752, 1.204373402258128, 1.32481074248394, 1.457291816732335,
    1.603020998405568, 1.763323098246125, 1.939655408070737};

template <class Derived, bool Buss> class GuzokvomConsole : public ConsoleEffect<Derived, kGuzokvomParams>
{
public:
    GuzokvomConsole()
    {
        for (int k = 0; k < kGuzokvomStages; ++k) stageAllowance[k] = kGuzokvomAllowance[k];
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inputGain.startBlock(this->param[kGuzokvomInput]);
        const double scale = overallScale(this->sampleRate);
        for (int k = 0; k < kGuzokvomStages; ++k) stageAllowance[k] = kGuzokvomAllowance[k] / scale;
        // Both channels run side by side, their histories in pairs held for the block, each
        // lane with the operations of one channel.
        StereoPair history[kGuzokvomStages];
        for (int k = 0; k < kGuzokvomStages; ++k) history[k] = pairOf(inputHistoryL[k], inputHistoryR[k]);
        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& left, double& right, int32)
                        {
                            inputGain.apply(this->param[kGuzokvomInput], left, right);
                            const StereoPair y = channels(pairOf(left, right), history);
                            left = y[0];
                            right = y[1];
                        });
        for (int k = 0; k < kGuzokvomStages; ++k)
        {
            inputHistoryL[k] = history[k][0];
            inputHistoryR[k] = history[k][1];
        }
    }

    InertiaGain inputGain;
    double inputHistoryL[kGuzokvomStages] = {}; // entry 0 the previous frame's gained input
    double inputHistoryR[kGuzokvomStages] = {};
    double stageAllowance[kGuzokvomStages] = {};

private:
    StereoPair channels(StereoPair x, StereoPair (&history)[kGuzokvomStages]) const
    {
        StereoPair y = x;
        if constexpr (!Buss)
            for (int lane = 0; lane < 2; ++lane) y[lane] = std::sin(x[lane]);
        for (int k = 0; k < kGuzokvomStages; ++k)
        {
            const StereoPair h = history[k];
            const StereoPair d = y - h; // taken before this stage's change
            const StereoPair allowance = splat<StereoPair>(stageAllowance[k]);
            // A limit is rare: the branch lets the sample run on without waiting for the
            // tests, and where a lane is limited each lane keeps what its own test picks.
            const auto up = d > allowance;
            const auto down = -d > allowance;
            if (anyLane(up) || anyLane(down)) [[unlikely]]
            {
                y = up ? h + allowance : y;
                y = down ? h - allowance : y;
            }
        }
        // The channel's history holds the input before the sine.
        for (int k = kGuzokvomStages - 1; k > 0; --k) history[k] = history[k - 1];
        history[0] = x;
        if constexpr (Buss)
            for (int lane = 0; lane < 2; ++lane) y[lane] = std::asin(clampSample(y[lane], -1.0, 1.0));
        return y;
    }
};
} // namespace taviromnivar
