// A compact tape colour: a broad band around 1.4 kHz is taken out through a sine and
// arcsine shaper, pushed against the sign of the channel's highs, saturated and added
// back, while a low feedback loop near 320 Hz builds a resonant bump. A soft clip that
// eases into 0.99 against the previous output and a hard clamp finish each channel.
// Every filter exists twice per channel, the two copies taking alternate samples.
#pragma once

#include "host/effects/shared/TapeFrame.h"

namespace taviromnivar::Giask
{
inline constexpr EffectParam kParams[] = {
    numberParam("Slam", "dB", 0.5f, plusMinus12Db, plusMinus12DbFromText), numberParam("Bump", "", 0.5f)};

class Giask : public EffectFrame<Giask, kParams>
{
public:
    static constexpr const char* effectName = "Giask";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kSlam,
        kBump,
        kParamCount
    };

    // A band-pass record: frequency (fraction of the rate), Q, a0, a1, a2, b1, b2 and
    // the two states of its transposed direct form II.
    using Filter = double[9];

    // One of the two alternating copies of a channel's state.
    struct Copy
    {
        double lag = 0.0;
        double bump = 0.0;
        Filter bumpFilter = {};
        Filter toneFilter = {};
    };

    Copy copyAL, copyBL, copyAR, copyBR;
    bool phaseFlip = false;
    double lastOutputL = 0.0;
    double lastOutputR = 0.0;
};
} // namespace taviromnivar::Giask
