// The plainest console effects: one memoryless curve on every sample, optionally
// behind a low-pass stage that runs only where its corner lies below the Nyquist
// frequency.
#pragma once

#include "ConsoleCurves.h"
#include "host/effects/shared/ConsoleFilters.h"

namespace taviromnivar
{
template <class Derived, const auto& Params, double (*Curve)(double)>
class CurveConsole : public ConsoleEffect<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        this->runFrames(inputs, outputs, sampleFrames,
                        [](double& left, double& right, int32)
                        {
                            left = Curve(left);
                            right = Curve(right);
                        });
    }
};

// The stage's corner is `Corner` Hz; it runs only while Corner / sampleRate stays below
// 0.49999, that is above about 60001 Hz for a 30 kHz corner. With a Limit above zero, the
// curve's input is held at +-Limit first, as clampSample holds it.
template <class Derived, const auto& Params, double (*Curve)(double), double Corner, double Q,
          double Limit = 0.0>
class FilteredCurveConsole : public ConsoleEffect<Derived, Params>
{
    // Both channels held at once, so that nothing but the curve's own calls stands
    // between the frame's other work and them.
    static void shape(double& left, double& right)
    {
        if constexpr (Limit > 0.0)
        {
            const StereoPair held = clampSamplePair(pairOf(left, right), -Limit, Limit);
            left = Curve(held[0]);
            right = Curve(held[1]);
        }
        else
        {
            left = Curve(left);
            right = Curve(right);
        }
    }

public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        setFilterStage(filterStage, Corner / static_cast<double>(this->sampleRate), Q);
        // The choice is the block's: each frame loop knows whether it filters.
        if (filterStage[0] < 0.49999)
            this->runFrames(inputs, outputs, sampleFrames,
                            [this](double& left, double& right, int32)
                            {
                                runFilterStage(filterStage, left, right);
                                shape(left, right);
                            });
        else
            this->runFrames(inputs, outputs, sampleFrames,
                            [](double& left, double& right, int32) { shape(left, right); });
    }

    FilterStage filterStage = {};
};
} // namespace taviromnivar
