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
        // Both channels side by side, one lane each, from the guard to the dither; the
        // curve's calls one after the other.
        processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                                        [](StereoPair& frame)
                                        { frame = pairOf(Curve(frame[0]), Curve(frame[1])); });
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
    static StereoPair shape(StereoPair frame)
    {
        if constexpr (Limit > 0.0) frame = clampSamplePair(frame, -Limit, Limit);
        return pairOf(Curve(frame[0]), Curve(frame[1]));
    }

public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        setFilterStage(filterStage, Corner / static_cast<double>(this->sampleRate), Q);
        // The choice is the block's: each frame loop knows whether it filters. Both run
        // the channels side by side, one lane each, from the guard to the dither.
        if (filterStage[0] < 0.49999)
            processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, this->ditherSeedL,
                                            this->ditherSeedR,
                                            [this](StereoPair& frame)
                                            {
                                                double left = frame[0];
                                                double right = frame[1];
                                                runFilterStage(filterStage, left, right);
                                                frame = shape(pairOf(left, right));
                                            });
        else
            processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, this->ditherSeedL,
                                            this->ditherSeedR,
                                            [](StereoPair& frame) { frame = shape(frame); });
    }

    FilterStage filterStage = {};
};
} // namespace taviromnivar
