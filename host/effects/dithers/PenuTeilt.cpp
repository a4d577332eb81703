#include "PenuTeilt.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace taviromnivar::PenuTeilt
{
TAVIR_REGISTER_EFFECT(
    PenuTeilt, dithers::kNoiseCategory, 322, true,
    "PenuTeilt is a hi-hat tone generator that uses the original sound as a control voltage.", "2022-11-21",
    {"Latest"})

namespace
{
struct Voice
{
    int type;
    double trim;
    double bright;
};

int32 wrappingProduct(int32 a, int32 b)
{
    return static_cast<int32>(static_cast<uint32>(a) * static_cast<uint32>(b));
}
} // namespace

template <typename T> void PenuTeilt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const bool highRate = sampleRate > 64000.0f;
    const double trim = static_cast<double>(param[kTrim]);
    const double bright = static_cast<double>(param[kBright]);
    Voice voice{1, trim, bright};
    switch (modeIndex(param[kHiHat], 5.999))
    {
    case 1:
        voice = {2, trim, bright};
        break;
    case 2:
        voice = {3, trim, bright};
        break;
    case 3:
        voice = {1, 0.411, 0.87};
        break;
    case 4:
        voice = {2, 0.111, 1.0};
        break;
    case 5:
        voice = {2, 0.299, 0.359};
        break;
    default:
        break;
    }
    const double h = voice.trim * 0.98 + 0.01 + static_cast<double>(voice.type + 1);
    double power = h;
    int32 p[7] = {};
    for (int n = 1; n <= 6; ++n)
    {
        // A typed trim far outside 0..1 could make a modulus 0; it stays at least 1.
        p[n] = std::max(truncateToInt(power), 1);
        power *= h;
    }
    int32 period =
        wrappingProduct(wrappingProduct(wrappingProduct(wrappingProduct(p[6], p[5]), p[4]), p[3]), p[2]);
    // A product that wraps to 0 (or -1) would leave the counter no period to run in.
    if (period == 0 || period == -1) period = 1;
    const double output = static_cast<double>(param[kOutput]);
    const double dryWet = static_cast<double>(param[kDryWet]);

    // The pattern runs with no guard; the seeds only feed the dither to float.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& sampleL, double& sampleR)
        {
            double stageL = heldL;
            double stageR = heldR;
            if (tick)
            {
                position = static_cast<int32>(static_cast<uint32>(position) + 1u) % period;
                int32 x = position;
                for (int n = 6; n >= 1; --n) x = wrappingProduct(x, x) % p[n];
                const int64_t a = std::llabs(static_cast<int64_t>(lastStep) - x);
                const int64_t b = std::llabs(static_cast<int64_t>(lastStep) + x);
                double pulseL = std::fabs(sampleL) * output * static_cast<double>(x);
                double pulseR = std::fabs(sampleR) * output * static_cast<double>(x);
                if (a < b && (voice.type == 1 || voice.type == 3))
                {
                    pulseL *= -static_cast<double>(x);
                    pulseR *= -static_cast<double>(x);
                }
                lastStep = x;
                stageL = pulseL - voice.bright * heldL;
                heldL = pulseL;
                stageR = pulseR - voice.bright * heldR;
                heldR = pulseR;
            }
            tick = highRate ? !tick : true;
            double outL = stageL + lastOutL;
            lastOutL = stageL;
            double outR = stageR + lastOutR;
            lastOutR = stageR;
            if (dryWet != 1.0)
            {
                outL = outL * dryWet + (1.0 - dryWet) * sampleL;
                outR = outR * dryWet + (1.0 - dryWet) * sampleR;
            }
            sampleL = outL;
            sampleR = outR;
        },
        kUnguardedFrame);
}

template void PenuTeilt::processSamples<float>(float**, float**, int32);
template void PenuTeilt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PenuTeilt
