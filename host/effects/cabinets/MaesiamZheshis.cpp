#include "MaesiamZheshis.h"

#include "host/TavirRegistry.h"

namespace taviromnivar::MaesiamZheshis
{
inline constexpr double kGolden = 0.618033988749894;

MaesiamZheshis::BlockValues MaesiamZheshis::blockStart()
{
    const double scale = overallScale(sampleRate);
    const auto p = [this](int index) { return static_cast<double>(param[index]); };
    BlockValues v;
    v.passes = cabinets::heldPassCount(std::pow(p(kCompres), 2.0) * 20.0, kPassRoom);
    v.d0 = 0.9 / scale;
    cabinets::toneStackGains(bandGain, p(kPresnce), p(kHigh), p(kMid), p(kLow), p(kSub));
    v.speaker.begin(p(kHSpeakr), p(kLSpeakr), scale);
    double speedTo = (std::pow(p(kSpeed), 4.0) * 0.5 + 0.0002) / scale;
    if (speedTo > 1.0) speedTo = 1.0;
    speed.shift(speedTo);
    v.output = p(kOutput);
    return v;
}

double MaesiamZheshis::channelSteps(const BlockValues& v, CompressorChannel& c, double x, double sp) const
{
    double envTotal = 0.0;
    for (int p = 0; p < v.passes; ++p)
    {
        double sum = 0.0;
        double d = v.d0;
        double y = x;
        for (int s = 0; s < kStages; ++s)
        {
            y = cabinets::splitStage(x, d, c.splitOut[p][s], c.splitMem[p][s]);
            d = d * kGolden;
            sum = sum + (x - y) * bandGain[s];
            c.envPhase[s] += sp;
            c.envSum[s] += std::fabs(sum) * sp;
            if (c.envPhase[s] > 1.0)
            {
                c.envOld[s] = c.envMid[s];
                c.envMid[s] = c.envNew[s];
                c.envNew[s] = c.envSum[s];
                c.envPhase[s] = c.envPhase[s] - 1.0;
                c.envSum[s] = 0.0;
            }
            envTotal = envTotal +
                       cabinets::envelopeCurve(c.envOld[s], c.envMid[s], c.envNew[s], c.envPhase[s]) * 0.5;
            sum = sum * (1.0 - std::fmin(envTotal * 0.01, 1.0));
            x = y;
        }
        x = sum + y * bandGain[9];
    }
    x = std::sin(x);
    x = v.speaker.run(x, c.speaker);
    cabinets::restartIfNotFinite(x, c);
    return x * v.output;
}

TAVIR_REGISTER_EFFECT(MaesiamZheshis, cabinets::kAmpSimsCategory, 30, true,
                      "MaesiamZheshis is a supremely compressible instrument amp.", "2025-05-10",
                      {"Basic", "Recommended"})
} // namespace taviromnivar::MaesiamZheshis
