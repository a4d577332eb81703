// A sine wavefolder: the scaled input is the angle of a sine, from 0 up to a limit of one
// to four half turns, with the input's sign restored; past the limit the output holds at
// the sine of the limit.
#pragma once

#include "CreativeFrame.h"

namespace taviromnivar::Rudwoal
{
double driveDisplay(double v);
double driveFromText(double x);
void foldDisplay(float value, char* text);
double foldFromText(double number);
void levelDisplay(float value, char* text);

constexpr EffectParam foldParam()
{
    EffectParam p = customParam("Rudwoal", " ", 0.5f, foldDisplay);
    p.typeable = true;
    p.fromText = foldFromText;
    return p;
}

inline constexpr EffectParam kParams[] = {numberParam("Drive", " ", 0.25f, driveDisplay, driveFromText),
                                          foldParam(), decibelGainParam("Out Lvl", "dB", 1.0f, levelDisplay),
                                          numberParam("Dry/Wet", " ", 1.0f)};

class Rudwoal : public EffectFrame<Rudwoal, kParams>
{
public:
    static constexpr const char* effectName = "Rudwoal";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDrive,
        kRudwoal,
        kOutLvl,
        kDryWet,
        kParamCount
    };
    static_assert(std::size(kParams) == kParamCount);
};
} // namespace taviromnivar::Rudwoal
