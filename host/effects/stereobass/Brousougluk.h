// A very steep fixed subsonic filter: a tenth-order high-pass with its corner at 20 Hz,
// five cascaded second-order sections per channel. No controls.
#pragma once

#include "StereoBassFrame.h"

namespace taviromnivar::Brousougluk
{
inline constexpr const auto& kParams = stereobass::kNoParams;

class Brousougluk : public EffectFrame<Brousougluk, kParams>
{
public:
    static constexpr const char* effectName = "Brousougluk";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    // One section in direct form I: its coefficients (b1 and b2 subtracted) and, per
    // channel, its two previous inputs and two previous outputs.
    struct Section
    {
        double corner = 0.0;
        double q = 0.0;
        double a0 = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
        double b1 = 0.0;
        double b2 = 0.0;
        double history[2][4] = {};

        double pass(double x, int channel)
        {
            double* h = history[channel];
            const double out = a0 * x + a1 * h[0] + a2 * h[1] - b1 * h[2] - b2 * h[3];
            h[1] = h[0];
            h[0] = x;
            h[3] = h[2];
            h[2] = out;
            return out;
        }
    };

    Section sections[5];
};
} // namespace taviromnivar::Brousougluk
