#include "Jaekreind.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/RatesAbove48k.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::Jaekreind
{
TAVIR_REGISTER_EFFECT(Jaekreind, dynamics::kDynamicsCategory, 200, false,
                      "Jaekreind is a compressor that retains or exaggerates subsonic bass when you push it.",
                      "2022-11-21", {"Latest"})

void trimText(float value, char* text)
{
    if (value <= 0.00001f)
    {
        copyText(text, "-inf", 32);
        return;
    }
    const float db = 20.0f * std::log10(value);
    printFixed(text, 32, static_cast<double>(db), 8, 4);
}

namespace
{
// A saturating one-pole bass filter held within the envelope's magnitude, both channels
// side by side, one lane each.
void bassStep(StereoPair x, StereoPair& envelope, StereoPair& filter, StereoPair& smooth, double a, double h,
              double l, double m, double o)
{
    envelope = pairMagnitude(x) > envelope ? x : envelope - l;
    filter = x * h * a + filter;
    filter -= filter * filter * filter * h;
    filter = filter > envelope ? filter - l : filter;
    filter = -envelope > filter ? filter + l : filter;
    smooth = filter * m * h + o * smooth;
}
} // namespace

template <typename T> void Jaekreind::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double a = static_cast<double>(param[kJaekreind]) * 0.4;
    const double b = std::max(0.01, 1.0 - a * 2.0);
    const double c = 1.0 / b;
    const double f = std::pow(1.28 - a, 5) * 32768.0 / overallScale(sampleRate);
    const double g = std::sqrt(f);
    const double h = 0.0275 / static_cast<double>(sampleRate) * 32000.0;
    const double l = h / 300.0;
    // The smoothers take h of each sample, and m lifts what they take by 0.01 / h on top:
    // a gain of 1 + 0.01 / h that grows with the rate (1.5 at 48 kHz, 5.4 at 384 kHz),
    // and the bass it adds back, the product of two such smoothers, with its square, so
    // that from 176.4 kHz up the effect ran 12 dB hotter than at 48 kHz. From 48 kHz up
    // that share is spread over the samples of one 48 kHz sample, holding the smoothers'
    // gain where 48 kHz puts it; up to 48 kHz nothing changes.
    const double m = 0.01 / samplesPer48kSample(overallScale(sampleRate)) / h + 1.0;
    const double o = 1.0 - h;
    const double trim = static_cast<double>(param[kOutputTrim]);

    // The input is driven by c before the gain computer hears it, so a move of Jaekreind up
    // reached it as a step in level with the gain still where the lighter drive held it: a
    // jump from 0 to 1 (a drive of 1 to 5) let full-scale noise through 13 dB above what
    // either end held gives until the gain had come down. The gain is brought down with
    // the drive instead (its square, the gain applied, by the same ratio), as if the input
    // had come in at that drive; a move down leaves it lower for a moment, which is never
    // louder. At a setting held from the start nothing changes.
    if (drivenBy != c)
    {
        if (drivenBy > 0.0 && c > drivenBy) gainValue *= std::sqrt(drivenBy / c);
        drivenBy = c;
    }

    // Both channels' bass filters side by side, held for the block with the shared gain.
    StereoPair envelope = pairOf(envelopeL, envelopeR);
    StereoPair bassFilter = pairOf(bassFilterL, bassFilterR);
    StereoPair bassSmooth = pairOf(bassSmoothL, bassSmoothR);
    double speed = gainSpeed;
    double value = gainValue;
    double midFilter = bassFilterMid;
    double smooth1 = midSmooth1;
    double smooth2 = midSmooth2;

    processFramePairs<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](StereoPair& x)
        {
            x *= c;
            bassStep(x, envelope, bassFilter, bassSmooth, a, h, l, m, o);
            double mid = (x[1] + x[0]) * h * a + midFilter;
            mid -= mid * mid * mid * h;
            midFilter = mid;
            smooth1 = mid * m * h + o * smooth1;
            smooth2 = smooth1 * h + o * smooth2;
            const double bass = std::fabs(smooth2);
            x -= bassSmooth * a;
            const StereoPair magnitude = pairMagnitude(x);
            const double peak = std::max(magnitude[1], magnitude[0]);
            if (peak > b)
            {
                const double n = std::sqrt(std::fabs(speed));
                value = ((n - 1.0) * value + std::max(b, b / peak)) / n;
            }
            else
            {
                const double n = speed * speed;
                value = ((n - 1.0) * value + 1.0) / n;
            }
            speed = (std::fabs(peak * f) + (speed - 1.0) * speed + g) / speed;
            const double gain = value * value;
            x = gain * x + bassSmooth * bass;
            // A trim of 1 gives each sample as it is (x times 1 is x), so no branch is needed.
            x *= trim;
        },
        kSilencingFrame);

    envelopeL = envelope[0];
    envelopeR = envelope[1];
    bassFilterL = bassFilter[0];
    bassFilterR = bassFilter[1];
    bassSmoothL = bassSmooth[0];
    bassSmoothR = bassSmooth[1];
    gainSpeed = speed;
    gainValue = value;
    bassFilterMid = midFilter;
    midSmooth1 = smooth1;
    midSmooth2 = smooth2;
}

template void Jaekreind::processSamples<float>(float**, float**, int32);
template void Jaekreind::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Jaekreind
