// Twelve console curves in one effect, six for channels and six for busses, so that the
// halves of different console systems can be mixed: a console type, an input trim
// before the curve and an output trim after it. No audio state besides the seeds.
#pragma once

#include "ConsoleCurves.h"

namespace taviromnivar::PlozezzGriasox
{
enum
{
    kConType,
    kInTrim,
    kOutTrim,
    kParamCount
};

inline const char* const kConsoleTypes[] = {"Retro Ch",  "Retro Bs",  "Sin() Ch",   "aSin() Bs",
                                            "Gri6 Ch",   "Gri6 Bs",   "Gri7 Ch",    "Gri7 Bs",
                                            "SDroar Ch", "SDroar Bs", "GriZero Ch", "GriZero Bs"};

inline constexpr int kConsoleTypeCount = 12;

inline double trimGain(double value)
{
    return value * 2.0;
}
inline double trimFromText(double number)
{
    return number * 0.5;
}

inline constexpr EffectParam kParams[] = {
    modeParam("ConType", 0.0f, kConsoleTypes),
    numberParam("InTrim", "", 0.5f, trimGain, trimFromText),
    numberParam("OutTrim", "", 0.5f, trimGain, trimFromText),
};

// The curve of console type `mode` (0 to 11) on one sample.
double consoleCurve(int mode, double x);

class PlozezzGriasox : public ConsoleEffect<PlozezzGriasox, kParams>
{
public:
    static constexpr const char* effectName = "PlozezzGriasox";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        // The same expression as the display, so the curve that runs is the one shown.
        const int mode = modeIndex(param[kConType], kConsoleTypeCount);
        const bool known = mode >= 0 && mode < kConsoleTypeCount;
        const double inGain = trimGain(static_cast<double>(param[kInTrim]));
        const double outGain = trimGain(static_cast<double>(param[kOutTrim]));
        runFrames(inputs, outputs, sampleFrames,
                  [&](double& left, double& right, int32)
                  {
                      if (inGain != 1.0)
                      {
                          left *= inGain;
                          right *= inGain;
                      }
                      if (known)
                      {
                          left = consoleCurve(mode, left);
                          right = consoleCurve(mode, right);
                      }
                      if (outGain != 1.0)
                      {
                          left *= outGain;
                          right *= outGain;
                      }
                  });
    }
};
} // namespace taviromnivar::PlozezzGriasox
