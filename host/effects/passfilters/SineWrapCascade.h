// The biquad filters that run one or more identical second-order sections in series
// inside a sine/arcsine wrap: each input passes sin() before the first section, the last
// section's output is limited to -1..1 and passed through asin(), and a mix that can
// also invert blends it with the guarded input. The first section's coefficients are set
// at every block start and copied into the others.
#pragma once

#include "PassFilterFrame.h"

namespace taviromnivar::passfilters
{
// The working quantities of the four standard controls at a block start.
struct StandardSettings
{
    int type = 0;
    double frequency = 0.0; // fraction of the sample rate, 0.0001 to 0.499
    double q = 0.0;
    double wet = 0.0; // -1 to 1
};

inline StandardSettings standardSettings(const float* param)
{
    StandardSettings s;
    s.type = filterTypeOf(param[kType]);
    s.frequency = (floatCube(param[kFreq]) * 0.9999 + 0.0001) * 0.499;
    if (s.frequency < 0.0001) s.frequency = 0.0001;
    s.q = floatCube(param[kQ]) * 29.99 + 0.01;
    if (s.q < 0.0001) s.q = 0.0001;
    s.wet = static_cast<double>(param[kInvWet]) * 2.0 - 1.0;
    return s;
}

// The end of the wrap: the filtered value limited and through asin(), then mixed with
// the guarded input (inverted while wet is below 0).
inline double unwrapAndMix(double filtered, double dry, double wet)
{
    const double w = std::asin(std::clamp(filtered, -1.0, 1.0));
    if (wet < 1.0) return (1.0 - std::fabs(wet)) * dry + w * wet;
    return w;
}

template <class Derived, const auto& Params, int Sections>
class SineWrapCascade : public EffectFrame<Derived, Params>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const StandardSettings s = standardSettings(this->param);
        setSection(sections[0], s.type, s.frequency, s.q);
        for (int i = 1; i < Sections; ++i) copySectionSettings(sections[0], sections[i]);

        processFrames<T>(
            inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
            [&](double& sampleL, double& sampleR)
            {
                double yL = std::sin(sampleL);
                double yR = std::sin(sampleR);
                for (BiquadStage& section : sections) runStage(section, yL, yR);
                sampleL = unwrapAndMix(yL, sampleL, s.wet);
                sampleR = unwrapAndMix(yR, sampleR, s.wet);
            },
            kSilencingFrame);
    }

protected:
    // The sections in signal order; the first one's settings are the ones computed.
    BiquadStage sections[Sections] = {};
};
} // namespace taviromnivar::passfilters
