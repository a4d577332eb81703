#include "Moanousk.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Moanousk
{
using namespace equalisers;

template <typename T> void Moanousk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    settings.retarget(param[kFreq], param[kReso], param[kOutput], overallScale(sampleRate));
    const ResonantSettings& s = settings;

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR, int32 framesLeft)
        {
            const double t = glidePosition(framesLeft, sampleFrames);
            const double f = glide(s.freqFrom, s.freqTo, t);
            const double q = glide(s.resoFrom, s.resoTo, t);
            const double g = glide(s.outputFrom, s.outputTo, t);
            inL = filterL.run(inL, f, q, g);
            inR = filterR.run(inR, f, q, g);
        },
        kStandardFrame);
}

template void Moanousk::processSamples<float>(float**, float**, int32);
template void Moanousk::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Moanousk, kFilterCategory, 254, true,
                      "Moanousk is the resonant lowpass filter out of Glouzhialm.", "2026-03-07",
                      {"Recommended", "Latest"})
} // namespace taviromnivar::Moanousk
