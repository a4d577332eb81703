#include "ZhosZhak.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::ZhosZhak
{
TAVIR_REGISTER_EFFECT(ZhosZhak, stereobass::kBassCategory, 46, false,
                      "ZhosZhak is centered bass reinforcement with subs fill. Clean and controllable.",
                      "2022-11-21", {"Latest"})

template <typename T> void ZhosZhak::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double f = (static_cast<double>(param[kVoicing]) * 0.1 + 0.02) / overallScale(sampleRate);
    const double g = 1.0 - f;
    const double m = f / 44.1;
    const double o = 1.0 - m;
    const double driveGain = static_cast<double>(param[kDrive]) * 0.1;
    const double b = 2.0 * static_cast<double>(param[kBassOut]) - 1.0;
    const double bassGain = std::fabs(b) * b;
    const double s = 2.0 * static_cast<double>(param[kSubOut]) - 1.0;
    const double subGain = std::fabs(s) * s * 4.0;

    stereobass::processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            State& st = state;
            st.monoLow[0] = ((right + left) * 0.5) * f + g * st.monoLow[0];
            st.monoLow[1] = g * st.monoLow[1] + st.monoLow[0] * f;
            const double lows = st.monoLow[1];
            const double bleed = stereobass::followLevel(st.lowLevel, std::fabs(lows * 10.0));
            st.octave.step(lows);
            const stereobass::RandomShares shares(ditherSeedL);
            double z = lows;
            for (int i = 0; i < 22; ++i)
            {
                st.filter[i] = o * st.filter[i] + z * m;
                z = z - st.filter[i];
            }
            const double bassIn = z * driveGain;
            double bass = 0.0;
            if (stereobass::isGeneratorSlot(st.slot))
                bass = stereobass::generatorStep(st.bassSlot, st.slot, bassIn, f, shares, bleed);
            st.filter[22] = o * st.filter[22] + m * bass;
            st.filter[23] = o * st.filter[23] + (bass - st.filter[22]) * m;
            const double trimmedBass = bass - st.filter[22] - st.filter[23];
            st.filter[24] = o * st.filter[24] + m * trimmedBass;
            st.subLow[0] = (trimmedBass - st.filter[24]) * f + g * st.subLow[0];
            st.subLow[1] = g * st.subLow[1] + st.subLow[0] * f;
            double rect = std::fabs(st.subLow[1]);
            if (!st.octave.positive) rect = -rect;
            double sub = rect;
            if (stereobass::isGeneratorSlot(st.slot))
                sub = stereobass::generatorStep(st.subSlot, st.slot, rect, f, shares, bleed);
            st.slot = stereobass::nextGeneratorSlot(st.slot);
            st.filter[25] = g * st.filter[25] + sub * f;
            st.subOutLow[0] = o * st.subOutLow[0] + st.filter[25] * m;
            st.subOutLow[1] = o * st.subOutLow[1] + st.subOutLow[0] * m;
            const double subTerm = st.subOutLow[1] * subGain;
            left = bassGain * trimmedBass + left + subTerm;
            right = bassGain * trimmedBass + right + subTerm;
            // An undefined sample would stay in the filters and generators for ever.
            if (!std::isfinite(trimmedBass) || !std::isfinite(st.subOutLow[1])) st = State{};
        });
}

template void ZhosZhak::processSamples<float>(float**, float**, int32);
template void ZhosZhak::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::ZhosZhak
