// A simple linked compressor with attack and release coefficients, and a gate that
// holds open after each loud frame.
#pragma once

#include "DynamicsFrame.h"
#include "GainComputer.h"

namespace taviromnivar::Nelm3
{
inline constexpr EffectParam kParams[] = {
    numberParam("Thresld", "", 1.0f), numberParam("C Ratio", "", 0.5f), numberParam("C Atk", "", 0.5f),
    numberParam("C Rls", "", 0.5f),   numberParam("Thresld", "", 0.0f), numberParam("G Ratio", "", 0.5f),
    numberParam("G Sust", "", 0.5f),  numberParam("G Rls", "", 0.5f),
};

class Nelm3 : public EffectFrame<Nelm3, kParams>
{
public:
    static constexpr const char* effectName = "Nelm3";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kCThresld,
        kCRatio,
        kCAtk,
        kCRls,
        kGThresld,
        kGRatio,
        kGSust,
        kGRls,
        kParamCount
    };

    double compGainL = 1.0;
    double compGainR = 1.0;
    double gateLevel = 1.0;
};
} // namespace taviromnivar::Nelm3
