// A slightly dark distortion with five curves to choose from, between input and output
// gains, inside chains of two-point averages that grow with the sample rate.
#pragma once

#include "SaturationCurves.h"
#include "host/StereoPair.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Skysnelym
{
// The stored 0 to 1 covers −12 to +12 dB with 0 dB in the middle: 0.75 gives (0.75 − 0.5) · 24 = 6
// dB.
inline double shownDb(double v)
{
    return (v - 0.5) * 24.0;
}
// Undoes shownDb, so 6 dB becomes 0.25 + 0.5 = 0.75; a change to one needs the matching change in
// the other.
inline double storedDb(double x)
{
    return x / 24.0 + 0.5;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Input", "dB", 0.5f, shownDb, storedDb),
    modeParam("Mode", 0.5f, saturation::kShapeModes, saturation::kShapeModeMultiplier),
    numberParam("Output", "dB", 0.5f, shownDb, storedDb),
    numberParam("Dry/Wet", "", 1.0f),
};

class Skysnelym : public EffectFrame<Skysnelym, kParams>
{
public:
    static constexpr const char* effectName = "Skysnelym";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        // At 96 kHz, 96000 / 25000 = 3.84 gives 3 averages before the curve. The upper clamp keeps
        // the loops inside the arrays at very high rates.
        const int stages = clampedIndex(static_cast<double>(sampleRate) / 25000.0, 0, kAverageSlots - 1);
        // Fewer averages follow the curve: 3 stages give 3 / 2 = 1 and so none, while 7 stages at
        // 192 kHz give 7 / 2 − 1 = 2.
        const int postStages = stages / 2 > 1 ? stages / 2 - 1 : 0;
        const double inGain = dbToGain(shownDb(static_cast<double>(param[kInput])));
        const double outGain = dbToGain(shownDb(static_cast<double>(param[kOutput])));
        const int mode = modeIndex(param[kMode], kShapeModeMultiplier);
        const double wet = static_cast<double>(param[kDryWet]);

        // Both channels side by side, one in each lane, the averages' memories held in
        // locals for the block and the curve chosen once for it: each lane takes its
        // channel's operations, the curve lane by lane. At the rates below 50 kHz there is
        // one average before the curve and none after it: its memory is held in a pair of
        // its own, where the stage counts of the rate leave it in a register.
        StereoPair preAverage[kAverageSlots];
        StereoPair postAverage[kAverageSlots];
        for (int i = 0; i < kAverageSlots; ++i)
        {
            preAverage[i] = pairOf(preAverageL[i], preAverageR[i]);
            postAverage[i] = pairOf(postAverageL[i], postAverageR[i]);
        }
        StereoPair firstAverage = preAverage[0];
        // A rate under 25 kHz gives 0 stages and takes the general path, whose loops then do
        // nothing.
        const bool oneAverage = stages == 1 && postStages == 0;
        // Mode and OneAverage are template arguments, so the choices made on them inside are
        // settled at compile time and cost the frame loop no branch.
        const auto frames = [&]<int Mode, bool OneAverage>()
        {
            processFramePairsInWideLanes<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                            [&](StereoPair& frame)
                                            {
                                                // Taken before the input gain, so the mix at the end
                                                // blends with the unscaled input.
                                                const StereoPair dry = frame;
                                                StereoPair x = frame * inGain;
                                                if constexpr (OneAverage)
                                                {
                                                    // The memory holds the average's previous input, not
                                                    // its output, so it must be read before x replaces
                                                    // it: a 1 after a 0 gives 0.5, and a second 1 gives
                                                    // 1.
                                                    const StereoPair old = firstAverage;
                                                    firstAverage = x;
                                                    x = (x + old) * 0.5;
                                                }
                                                else
                                                    for (int i = 0; i < stages; ++i)
                                                    {
                                                        // Each average feeds the next and needs a slot of
                                                        // its own. A signal that flips sign every frame
                                                        // cancels, 1 and −1 giving 0, so more stages take
                                                        // off more treble.
                                                        const StereoPair old = preAverage[i];
                                                        preAverage[i] = x;
                                                        x = (x + old) * 0.5;
                                                    }
                                                if constexpr (Mode == 2)
                                                    x = limitedSquareSine(x); // both lanes at once
                                                else
                                                    x = pairOf(shapeByMode(x[0], Mode, 1.5),
                                                               shapeByMode(x[1], Mode, 1.5));
                                                // The slots used here start at 1 and end at 3 at
                                                // most, since 8 stages give 8 / 2 − 1 = 3.
                                                if constexpr (!OneAverage)
                                                    for (int i = 1; i <= postStages; ++i)
                                                    {
                                                        const StereoPair old = postAverage[i];
                                                        postAverage[i] = x;
                                                        x = (x + old) * 0.5;
                                                    }
                                                if (outGain != 1.0) x *= outGain;
                                                // A wet of 0.25 gives 0.75 of the input plus 0.25 of
                                                // the result.
                                                if (wet != 1.0) x = dry * (1.0 - wet) + x * wet;
                                                frame = x;
                                            });
        };
        const auto framesOfMode = [&]<bool OneAverage>()
        {
            switch (mode)
            {
            case 0:
                frames.template operator()<0, OneAverage>();
                break;
            case 1:
                frames.template operator()<1, OneAverage>();
                break;
            case 2:
                frames.template operator()<2, OneAverage>();
                break;
            case 3:
                frames.template operator()<3, OneAverage>();
                break;
            case 4:
                frames.template operator()<4, OneAverage>();
                break;
            // An index outside 0 to 4 reaches the curve function as −1.
            default:
                frames.template operator()<-1, OneAverage>();
                break;
            }
        };
        if (oneAverage)
        {
            framesOfMode.template operator()<true>();
            // Only firstAverage moved on in this path. Without this copy the loop below would
            // store the slot's value from the start of the block.
            preAverage[0] = firstAverage;
        }
        else
            framesOfMode.template operator()<false>();
        // The members carry the memories to the next block, which would otherwise start from stale
        // values and could jump at the boundary.
        for (int i = 0; i < kAverageSlots; ++i)
        {
            preAverageL[i] = preAverage[i][0];
            preAverageR[i] = preAverage[i][1];
            postAverageL[i] = postAverage[i][0];
            postAverageR[i] = postAverage[i][1];
        }
    }

protected:
    // These values index param, so their order has to match kParams.
    enum
    {
        kInput,
        kMode,
        kOutput,
        kDryWet,
        kParamCount
    };
    static constexpr int kAverageSlots = 9;

    // The last input of each average, zero at the start and kept between blocks.
    double preAverageL[kAverageSlots] = {};
    double postAverageL[kAverageSlots] = {};
    double preAverageR[kAverageSlots] = {};
    double postAverageR[kAverageSlots] = {};
};
} // namespace taviromnivar::Skysnelym
