#include "Brouduvim.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/StoppedMemory.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Brouduvim
{
TAVIR_REGISTER_EFFECT(Brouduvim, creative::kEffectsCategory, 220, true, "Brouduvim is Gobasvylm on steroids.",
                      "2025-01-26", {"Latest"})

namespace
{

struct Settings
{
    double t;
    int32 n;
    int32 h;
    double g;
    double f;
    double w;
    double wet;
    // At Filter 1 the output low-pass takes nothing in: it lets go of what it holds.
    StoppedMemoryRelease release;
};

double layered(LayerChannel& ch, double x, const Settings& s)
{
    double u = x * s.t;
    for (int i = 0; i < s.n; ++i)
    {
        const double v = std::clamp(u * s.g, -kCeiling, kCeiling);
        ch.lines[ch.write[i]][i] = v;
        ch.delay[i] = s.f * ch.level[i] + s.w * ch.delay[i];
        ch.level[i] = std::fabs((v * 0.25 - 0.5) * v * s.f) + s.w * ch.level[i];
        const double p = static_cast<double>(s.h) * ch.delay[i];
        const double whole = std::floor(p);
        const double r = p - whole;
        const int32 depth = truncateToInt(whole) % s.h;
        int32 j1 = ch.write[i] - depth;
        if (j1 < 0) j1 += s.h;
        int32 j2 = ch.write[i] - depth - 1;
        if (j2 < 0) j2 += s.h;
        u = (1.0 - r) * ch.lines[j1][i] + r * ch.lines[j2][i];
        ++ch.write[i];
        if (ch.write[i] < 0 || ch.write[i] >= s.h) ch.write[i] = 0;
    }
    if (s.release.releases())
        s.release.apply(ch.outState);
    else
        ch.outState = s.f * ch.outState + s.w * u;
    return ch.outState / s.t * s.wet + (1.0 - s.wet) * x;
}
} // namespace

template <typename T> void Brouduvim::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    Settings s{};
    s.t = std::pow(10.0, (static_cast<double>(param[kTopDb]) * 80.0 + 60.0) / 20.0) * 6.4e-8 *
          overallScale(sampleRate);
    // Values typed past the range would ask for more layers or rows than are held.
    s.n = std::clamp(truncateToInt(static_cast<double>(param[kLayers]) * 20.0), 0, kMostLayers);
    s.h = std::clamp(truncateToInt(static_cast<double>(param[kBufSize]) * 179.0 + 1.0), 1, kLongestLine);
    const double e = std::pow(static_cast<double>(param[kFilter]), 2.0);
    s.g = e / (static_cast<double>(s.n) + 1.0) + 1.0;
    s.f = e == 0.0 ? 0.000001 : e;
    s.w = 1.0 - s.f;
    s.wet = static_cast<double>(param[kDryWet]);
    // Held at Filter 1 from the start the low-pass never leaves 0; moved there, it would
    // hold its last value as an offset for ever.
    s.release = StoppedMemoryRelease::forCoefficient(s.w, sampleRate);
    // A new "Top dB" scales what comes in from here on; what the layers hold leaves at the
    // level it came in at.
    const double ratio = inputScale.ratioTo(s.t);
    if (ratio != 1.0)
    {
        channelL.carry(ratio);
        channelR.carry(ratio);
    }

    // The level followers would keep an undefined sample for ever: it enters as silence.
    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            left = layered(channelL, left, s);
            right = layered(channelR, right, s);
        },
        kSilencingFrame);
}

template void Brouduvim::processSamples<float>(float**, float**, int32);
template void Brouduvim::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Brouduvim
