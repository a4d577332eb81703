// Mid/side space control: "Width" bends the side and "Center" the mid, towards a sine
// law above the middle of their range and a one-minus-cosine law below it, and their
// difference delays the side against the mid by a few samples.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::Grypiax
{
inline double bendDisplay(double v)
{
    return v * 2.0 - 1.0;
}
inline double bendFromText(double x)
{
    return (x + 1.0) * 0.5;
}

inline constexpr EffectParam kParams[] = {numberParam("Width", "", 0.5f, bendDisplay, bendFromText),
                                          numberParam("Center", "", 0.5f, bendDisplay, bendFromText),
                                          numberParam("Dry/Wet", "", 1.0f)};

class Grypiax : public EffectFrame<Grypiax, kParams>
{
public:
    static constexpr const char* effectName = "Grypiax";
    static constexpr int32 kLineLength = 2048;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kWidth,
        kCenter,
        kDryWet
    };

    // Positions 1 to 2048 and a second copy of each 2048 further on, so a read a few
    // positions past the write position never wraps.
    double offsetLine[2 * kLineLength + 2] = {};
    int32 offsetCount = 0;
};
} // namespace taviromnivar::Grypiax
