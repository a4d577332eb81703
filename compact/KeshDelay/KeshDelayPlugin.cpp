#include "KeshDelayPlugin.hpp"

#include <algorithm>
#include <iterator>

START_NAMESPACE_DISTRHO

KeshDelayPlugin::KeshDelayPlugin()
    : Plugin(kParameterCount, 1, 0),
      fRing(static_cast<size_t>(ringFrames(static_cast<float>(getSampleRate()))), 0.0f)
{
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    loadProgram(0);
}

void KeshDelayPlugin::sampleRateChanged(double newSampleRate)
{
    fRing.assign(static_cast<size_t>(ringFrames(static_cast<float>(newSampleRate))), 0.0f);
    activate();
}

void KeshDelayPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Zero";
}

float KeshDelayPlugin::getParameterValue(uint32_t index) const
{
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshDelayPlugin::setParameterValue(uint32_t index, float value)
{
    if (index < kParameterCount) fParams[index] = value;
}

void KeshDelayPlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    activate();
}

void KeshDelayPlugin::activate()
{
    std::fill(fRing.begin(), fRing.end(), 0.0f);
    fWrite = 0;
    fTapLength[0] = fTapLength[1] = 0;
    fActiveTap = 0;
    fNextTap = 1;
    fWetPrev = 0.0f;
    fLowPass = LowPass{};
    fCorner = fCornerTarget = 0.0f;
    fCornerStep = 1.0f;
    fGlideLeft = 0;
    std::fill(std::begin(fLast), std::end(fLast), 0.0f);
}

void KeshDelayPlugin::LowPass::design(float f, float fs) noexcept
{
    const float w = 2.0f * static_cast<float>(M_PI) * f / fs;
    const float s = std::sin(w) * 0.7072135613293842f;
    const float c = std::cos(w);
    b0 = b2 = (1.0f - c) / 2.0f;
    b1 = 1.0f - c;
    a0 = 1.0f + s;
    a1 = -2.0f * c;
    a2 = 1.0f - s;
}

float KeshDelayPlugin::LowPass::run(float x) noexcept
{
    x = kesh::sanitizeDenormal(x);
    const float y =
        (b2 / a0) * x2 + (b1 / a0) * x1 - (a1 / a0) * y1 - (a2 / a0) * y2 + (b0 / a0) * x + 1e-12f;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

float KeshDelayPlugin::delayTimeMs(float timeMs, bool sync, bool tempoValid, double beatsPerMinute,
                                   double beatType, float divisor) noexcept
{
    float ms = timeMs;
    if (sync && tempoValid && beatsPerMinute > 0.0 && std::isfinite(beatsPerMinute) && beatType > 0.0 &&
        std::isfinite(beatType))
        ms = static_cast<float>(beatType * 60000.0 / (beatsPerMinute * std::exp2(divisor - 1.0f)));
    return kesh::clampToRange(ms, kParams[kDelaytime].min, kParams[kDelaytime].max);
}

namespace
{
// trunc(time * fs) / 1000 samples, 0 for what is not a length.
int64_t framesFor(float timeMs, float fs) noexcept
{
    const double samples = std::trunc(static_cast<double>(timeMs) * fs);
    if (!(samples >= 0.0)) return 0;
    return static_cast<int64_t>(std::min(samples, 1e12)) / 1000;
}
} // namespace

int32_t KeshDelayPlugin::ringFrames(float fs) noexcept
{
    const int64_t longest = framesFor(kParams[kTime].max, fs);
    return static_cast<int32_t>(std::clamp<int64_t>(longest, kRingSize, kLargestRing));
}

int32_t KeshDelayPlugin::tapLength(float timeMs, float fs, int32_t ringFrames) noexcept
{
    // Longer taps than the ring holds read the oldest sample it keeps.
    return static_cast<int32_t>(std::min<int64_t>(framesFor(timeMs, fs), std::max(ringFrames, 1) - 1));
}

float KeshDelayPlugin::lowPassCorner(float lpf, float fs) noexcept
{
    return std::min(lpf, 0.49f * fs);
}

void KeshDelayPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const float fs = static_cast<float>(getSampleRate());

    // 1. The block's delay time.
    const TimePosition& pos = getTimePosition();
    fParams[kDelaytime] = delayTimeMs(fParams[kTime], fParams[kSync] > 0.5f, pos.bbt.valid,
                                      pos.bbt.beatsPerMinute, pos.bbt.beatType, fParams[kDivisor]);

    // 2.-3. Low-pass and tap length. The first block after activate starts at the corner; a later
    // change glides there from where the corner is, by the same factor every sample.
    if (fParams[kLpf] != fLast[kLpf])
    {
        const float target = lowPassCorner(fParams[kLpf], fs);
        if (fCorner == 0.0f)
        {
            fCorner = target;
            fLowPass.design(fCorner, fs);
        }
        else if (target != fCornerTarget)
        {
            fGlideLeft = std::max<int32_t>(1, static_cast<int32_t>(kCornerGlideSeconds * fs));
            fCornerStep = std::pow(target / fCorner, 1.0f / static_cast<float>(fGlideLeft));
        }
        fCornerTarget = target;
    }
    const auto ringSize = static_cast<int32_t>(fRing.size());
    const int32_t n = tapLength(fParams[kDelaytime], fs, ringSize);

    // 4. Controls that may jump are faded in over this block.
    bool crossfade = false;
    for (uint32_t k : {kOutputGain, kDivisor, kInvert, kTime, kSync, kDelaytime})
        if (fParams[k] != fLast[k]) crossfade = true;
    if (crossfade) fTapLength[fNextTap] = n;

    const float feedback = fParams[kFeedback];
    const float dryWet = fParams[kDryWet];
    const float sign = fParams[kInvert] >= 0.5f ? -1.0f : 1.0f;
    const float gain = std::pow(10.0f, fParams[kOutputGain] / 20.0f);
    const int32_t activeLength = fTapLength[fActiveTap];
    const int32_t nextLength = fTapLength[fNextTap];
    const float step = frames > 0 ? 1.0f / static_cast<float>(frames) : 0.0f;
    float f = 0.0f;
    // A tap of no length (the first block after activate) reads the input alone: the ring's sample
    // just written also holds the feedback, and a loop of no delay would add the input up.
    float* const ring = fRing.data();
    const auto tap = [ring, ringSize](int32_t w, int32_t length, float x)
    {
        if (length == 0) return x;
        int32_t r = w - length;
        if (r < 0) r += ringSize;
        return ring[r];
    };

    for (uint32_t i = 0; i < frames; ++i)
    {
        // A non-finite sample would circulate in the ring: it enters as silence.
        const float x = std::isfinite(inputs[0][i]) ? inputs[0][i] : 0.0f;
        ring[fWrite] = feedback * fWetPrev + x;
        float wet = tap(fWrite, activeLength, x);
        if (crossfade)
        {
            f += step;
            wet = tap(fWrite, nextLength, x) * f + (1.0f - f) * wet;
        }
        if (fGlideLeft > 0)
        {
            fCorner = --fGlideLeft == 0 ? fCornerTarget : fCorner * fCornerStep;
            fLowPass.design(fCorner, fs);
        }
        const float y = fLowPass.run(wet);
        outputs[0][i] = (sign * y * dryWet + (1.0f - dryWet) * x) * gain;
        fWetPrev = wet;
        if (++fWrite >= ringSize) fWrite = 0;
    }

    // 6. Remember this block's controls; after a crossfade the new tap is the active one.
    std::copy(std::begin(fParams), std::end(fParams), std::begin(fLast));
    if (crossfade) std::swap(fActiveTap, fNextTap);
    fCrossfaded = crossfade;
}

END_NAMESPACE_DISTRHO
