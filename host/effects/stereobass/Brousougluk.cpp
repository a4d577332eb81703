#include "Brousougluk.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::Brousougluk
{
TAVIR_REGISTER_EFFECT(Brousougluk, stereobass::kBassCategory, 50, true,
                      "Brousougluk is a very steep subsonic filter, built like Goaliriat.", "2022-11-21", {})

namespace
{
// The pole-pair Q values of a tenth-order Butterworth response, in signal order.
constexpr double kSectionQ[5] = {0.50623256, 0.56116312, 0.70710678, 1.10134463, 3.19622661};
} // namespace

template <typename T> void Brousougluk::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double corner = 20.0 / static_cast<double>(sampleRate);
    const double k = bilinearK(corner);
    for (int i = 0; i < 5; ++i) sections[i].set(corner, kSectionQ[i], bilinearHighpass(k, kSectionQ[i]));

    stereobass::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& left, double& right)
                                 {
                                     for (BiquadStageDF1& s : sections) left = s.step(0, left);
                                     for (BiquadStageDF1& s : sections) right = s.step(1, right);
                                     // An undefined sample would stay in the histories for ever.
                                     for (int channel = 0; channel < 2; ++channel)
                                         if (!std::isfinite(channel == 0 ? left : right))
                                             for (BiquadStageDF1& s : sections)
                                                 for (double& h : s.history[channel]) h = 0.0;
                                 });
}

template void Brousougluk::processSamples<float>(float**, float**, int32);
template void Brousougluk::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Brousougluk
