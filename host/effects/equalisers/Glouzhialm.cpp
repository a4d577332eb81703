#include "Glouzhialm.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::Glouzhialm
{
using namespace equalisers;

namespace
{
double stepFor(double control, double scale)
{
    const double slow = 1.0 - control;
    return std::min(1.0, std::max(0.00001, slow * slow * slow * slow * slow * slow / scale));
}

// The envelope's curve value for one input sample.
double follow(EnvelopeCurve& e, double x, double attackStep, double releaseStep)
{
    e.envelope = std::max(e.envelope - releaseStep, std::fabs(x));
    e.phase += attackStep;
    e.sum += e.envelope * attackStep;
    if (e.phase > 1.0)
    {
        e.oldest = e.middle;
        e.middle = e.newest;
        e.newest = e.sum;
        e.phase -= 1.0;
        e.sum = 0.0;
    }
    const double t = e.phase;
    return 0.5 * (((1.0 - t) * e.oldest + t * e.middle) * (1.0 - t) + e.middle +
                  ((1.0 - t) * e.middle + t * e.newest) * t);
}
} // namespace

template <typename T> void Glouzhialm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    settings.retarget(param[kBaseFrq], param[kBaseRes], param[kOutput], scale);
    const ResonantSettings& s = settings;
    const double attackStep = stepFor(param[kAttack], scale);
    const double releaseStep = stepFor(param[kRelease], scale);
    const double moveFreqAmount = 2.0 * static_cast<double>(param[kMoveFrq]) - 1.0;
    const double moveResAmount = 1.0 - 2.0 * static_cast<double>(param[kMoveRes]);
    const double freqFloor = 0.004 / scale;

    auto channel =
        [&](double in, EnvelopeCurve& env, ResonantState& filter, double freq, double reso, double gain)
    {
        const double curve = follow(env, in, attackStep, releaseStep);
        const double f = std::min(1.225, std::max(freqFloor, curve * moveFreqAmount + freq));
        const double q = std::min(1.0, std::max(0.001, curve * moveResAmount + reso));
        return filter.run(in, f, q, gain);
    };

    processFrames(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& inL, double& inR, int32 framesLeft)
        {
            const double t = glidePosition(framesLeft, sampleFrames);
            const double freq = glide(s.freqFrom, s.freqTo, t);
            const double reso = glide(s.resoFrom, s.resoTo, t);
            const double gain = glide(s.outputFrom, s.outputTo, t);
            inL = channel(inL, envL, filterL, freq, reso, gain);
            inR = channel(inR, envR, filterR, freq, reso, gain);
        },
        kStandardFrame);
}

template void Glouzhialm::processSamples<float>(float**, float**, int32);
template void Glouzhialm::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glouzhialm, kFilterCategory, 255, true,
                      "Glouzhialm is in loving memory of a dear friend.", "2026-03-14", {"Latest"})
} // namespace taviromnivar::Glouzhialm
