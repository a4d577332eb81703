// Raetweing with the sine and cosine replaced by fixed power series: a blend from the
// highpassed signal towards the sine series above 1, towards the 1 - cos series below.
#pragma once

#include "Raetweing.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/OnePole.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Raetweing3
{
inline constexpr EffectParam kParams[] = {
    numberParam("Raetweing", "", 0.0f, Raetweing::shownAmount, Raetweing::storedAmount),
    numberParam("Highpas", "", 0.0f),
    numberParam("Output", "", 1.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

class Raetweing3 : public EffectFrame<Raetweing3, kParams>
{
public:
    static constexpr const char* effectName = "Raetweing3";

    // The whole block in the AVX forms where the processor has them (the same operations
    // in the three-operand forms), so that its settings and memories are the compiled
    // loop's own locals and stay in registers.
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        inWideLanesWherePresent([&] { runBlock(inputs, outputs, sampleFrames); });
    }

    template <typename T> void runBlock(T** inputs, T** outputs, int32 sampleFrames)
    {
        using namespace saturation;
        const double d = static_cast<double>(param[kRaetweing]) * 5.0;
        const double iirAmount =
            highpassAmount(static_cast<double>(param[kHighpas]), overallScale(sampleRate));
        if (iirAmount == 0.0)
        {
            lowpassL = 0.0;
            lowpassR = 0.0;
        }
        const double blend = std::fabs(d - 1.0);
        const double output = static_cast<double>(param[kOutput]);
        const double dryWet = static_cast<double>(param[kDryWet]);

        // Both channels side by side, one lane each, from the guard to the dither, their
        // memories in a pair for the block: lane by lane the steps of a channel's own shape.
        StereoPair lowpass = pairOf(lowpassL, lowpassR);
        processFramePairs<T>(
            inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
            [&](StereoPair& frame) {
                frame = shape(frame, lowpass, d, blend, iirAmount) * output * dryWet + frame * (1.0 - dryWet);
            },
            kSpreadFineFrame);
        lowpassL = lowpass[0];
        lowpassR = lowpass[1];
    }

    // sin(y) by its series up to y^11, for |y| <= pi/2 (for a double or both lanes of a pair).
    template <class V> static V sineSeries(V y)
    {
        const V y2 = y * y;
        const V y3 = y2 * y, y5 = y3 * y2, y7 = y5 * y2, y9 = y7 * y2, y11 = y9 * y2;
        V m = y - y3 / 6.0 + y5 / 120.0 - y7 / 5040.0;
        m += y9 / 362880.0;
        m -= y11 / 39916800.0;
        return m;
    }
    // 1 - cos(sqrt(r)) by its series up to r^5.
    template <class V> static V cosineSeries(V r)
    {
        const V r2 = r * r, r3 = r2 * r, r4 = r3 * r, r5 = r4 * r;
        return r * 0.5 - r2 / 24.0 + r3 / 720.0 - r4 / 40320.0 + r5 / 3628800.0;
    }

protected:
    enum
    {
        kRaetweing,
        kHighpas,
        kOutput,
        kDryWet,
        kParamCount
    };

    template <class V> static V shape(V x, V& lowpass, double d, double blend, double iirAmount)
    {
        onePoleToward(lowpass, x, iirAmount);
        const V h = x - lowpass;
        V m = h;
        if (d > 1.0)
        {
            const V y = inlineFmax(inlineFmin(h * d * kHalfPi, splat<V>(kHalfPi)), splat<V>(-kHalfPi));
            m = sineSeries(y);
        }
        if (d < 1.0)
        {
            const V c = inlineFmax(inlineFmin(h, splat<V>(1.0)), splat<V>(-1.0));
            m = cosineSeries(c * h) * (c < 0.0 ? splat<V>(-1.0) : splat<V>(1.0));
        }
        return d > 2.0 ? m : (1.0 - blend) * h + blend * m;
    }

    double lowpassL = 0.0;
    double lowpassR = 0.0;
};
} // namespace taviromnivar::Raetweing3
