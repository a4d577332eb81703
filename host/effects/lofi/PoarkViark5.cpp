/*
 * Each frame measures how long the unfiltered input has kept its direction, then filters, holds
 * and filters again. The run caps the interval chosen at a capture, so it is measured first, even
 * while the hold is bypassed. Each channel's phase, captures and run persist between blocks in its
 * Hold.
 */
#include "PoarkViark5.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PoarkViark5
{
TAVIR_REGISTER_EFFECT(PoarkViark5, lofi::kLoFiCategory, 295, true,
                      "PoarkViark5 adds new forms of poarkviarking.", "2026-08-22", {"Recommended", "Latest"})

template <typename T> void PoarkViark5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    // At a scale of 1, Poarkviark 0.5 gives 1 - 0.125 = 0.875, a hold of 8 samples.
    const double speed = 1.0 - std::pow(static_cast<double>(param[kPoarkviark]), scale + 2.0);
    const double allowance = (1.0 - static_cast<double>(param[kTrim])) * 16.0 * scale;
    const double ramp = 1.0 - std::pow(static_cast<double>(param[kSquare]), 3.0);
    const lofi::DecimatingSettings settings(param[kBright], param[kBassis], scale);
    const double output = static_cast<double>(param[kOutput]);
    const bool holding = allowance + speed > 0.0;

    // The run grows while the input keeps rising (or keeps not rising) and starts again
    // at a turn.
    auto measureRun = [&](Hold& h, double in)
    {
        const bool rising = in > h.lastSample;
        // With no allowance and a speed of 0.875, five frames after a turn the run is 5.375, which
        // cuts a hold of 8 to 5.
        h.runLength = rising == h.wasRising ? h.runLength + (allowance + speed) : allowance + 1.0;
        h.lastSample = in;
        h.wasRising = rising;
    };
    // On a capture the next interval is fixed: the hold speed's length, cut to the run.
    auto hold = [&](Hold& h, double x)
    {
        h.holdPhase += h.holdIncrement;
        if (h.holdPhase > 0.9999999)
        {
            h.holdPrev = h.holdCur;
            h.holdCur = x;
            h.holdPhase = 0.0;
            // Near a speed of 1 the division would overflow the integer or divide by zero.
            double n = speed < 0.999999 ? static_cast<double>(truncateToInt(1.0 / (1.0 - speed))) : 999999.0;
            if (n > h.runLength) n = static_cast<double>(truncateToInt(h.runLength));
            if (n < 1.0) n = 1.0;
            // After n steps the phase is about 0.99999999, above the capture threshold, so
            // rounding cannot delay the capture by a frame.
            h.holdIncrement = 0.99999999 / n;
        }
        return h.holdPrev + h.holdPhase * ramp * (h.holdCur - h.holdPrev);
    };

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            measureRun(holdL, left);
            measureRun(holdR, right);
            filters.run(0, settings, left, right);
            if (holding)
            {
                left = hold(holdL, left);
                right = hold(holdR, right);
            }
            filters.run(1, settings, left, right);
            if (output < 1.0)
            {
                left *= output;
                right *= output;
            }
        },
        kSpreadFineFrame);
}

template void PoarkViark5::processSamples<float>(float**, float**, int32);
template void PoarkViark5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PoarkViark5
