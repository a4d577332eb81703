#include "engine/Oversampler.h"

#include "host/StereoPair.h"

#include <algorithm>
#include <cstring>

namespace vorla
{

namespace
{
std::vector<double> halfBand(float transitionWidth, float stopbandDb)
{
    auto c = juce::dsp::FilterDesign<double>::designFIRLowpassHalfBandEquirippleMethod(
        static_cast<double>(transitionWidth), static_cast<double>(stopbandDb));
    const double* raw = c->getRawCoefficients();
    return std::vector<double>(raw, raw + c->getFilterOrder() + 1);
}

typedef double Lanes __attribute__((vector_size(16)));

Lanes load(const double* p)
{
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

using taviromnivar::WidePair;

[[gnu::target("avx"), gnu::always_inline]] inline WidePair loadFour(const double* p)
{
    WidePair v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

// convolve's sums for the whole groups of thirty-two, then of sixteen, four to a wide
// register, each lane with its sum's operations in order (AVX alone, no fused multiply-add):
// the wider groups find each tap's positions and coefficient once for more sums. Returns
// how many it made.
[[gnu::target("avx")]] std::size_t convolveWide(double* __restrict sums, const double* __restrict h,
                                                const std::vector<HalfBandTap>& taps, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
    {
        WidePair s0 = {0.0, 0.0, 0.0, 0.0}, s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
        const double* hi = h + i;
        for (const HalfBandTap& t : taps)
        {
            const double* a = hi + t.older;
            const double* b = hi + t.newer;
            const WidePair c = {t.c, t.c, t.c, t.c};
            s0 += (loadFour(a) + loadFour(b)) * c;
            s1 += (loadFour(a + 4) + loadFour(b + 4)) * c;
            s2 += (loadFour(a + 8) + loadFour(b + 8)) * c;
            s3 += (loadFour(a + 12) + loadFour(b + 12)) * c;
            s4 += (loadFour(a + 16) + loadFour(b + 16)) * c;
            s5 += (loadFour(a + 20) + loadFour(b + 20)) * c;
            s6 += (loadFour(a + 24) + loadFour(b + 24)) * c;
            s7 += (loadFour(a + 28) + loadFour(b + 28)) * c;
        }
        __builtin_memcpy(sums + i, &s0, sizeof s0);
        __builtin_memcpy(sums + i + 4, &s1, sizeof s1);
        __builtin_memcpy(sums + i + 8, &s2, sizeof s2);
        __builtin_memcpy(sums + i + 12, &s3, sizeof s3);
        __builtin_memcpy(sums + i + 16, &s4, sizeof s4);
        __builtin_memcpy(sums + i + 20, &s5, sizeof s5);
        __builtin_memcpy(sums + i + 24, &s6, sizeof s6);
        __builtin_memcpy(sums + i + 28, &s7, sizeof s7);
    }
    for (; i + 16 <= n; i += 16)
    {
        WidePair s0 = {0.0, 0.0, 0.0, 0.0}, s1 = s0, s2 = s0, s3 = s0;
        for (const HalfBandTap& t : taps)
        {
            const double* a = h + t.older + i;
            const double* b = h + t.newer + i;
            const WidePair c = {t.c, t.c, t.c, t.c};
            s0 += (loadFour(a) + loadFour(b)) * c;
            s1 += (loadFour(a + 4) + loadFour(b + 4)) * c;
            s2 += (loadFour(a + 8) + loadFour(b + 8)) * c;
            s3 += (loadFour(a + 12) + loadFour(b + 12)) * c;
        }
        __builtin_memcpy(sums + i, &s0, sizeof s0);
        __builtin_memcpy(sums + i + 4, &s1, sizeof s1);
        __builtin_memcpy(sums + i + 8, &s2, sizeof s2);
        __builtin_memcpy(sums + i + 12, &s3, sizeof s3);
    }
    return i;
}

// sums[i] = 0 + (h[older_0 + i] + h[newer_0 + i]) * c_0 + ... in the order of the taps:
// eight sums at a time (sixteen where the processor has the wide lanes), each in its own
// lane, the taps running over all of them together.
void convolve(double* __restrict sums, const double* __restrict h, const std::vector<HalfBandTap>& taps,
              std::size_t n)
{
    std::size_t i = taviromnivar::wideLanes() ? convolveWide(sums, h, taps, n) : 0;
    for (; i + 8 <= n; i += 8)
    {
        Lanes s0 = {0.0, 0.0}, s1 = s0, s2 = s0, s3 = s0;
        for (const HalfBandTap& t : taps)
        {
            const double* a = h + t.older + i;
            const double* b = h + t.newer + i;
            const Lanes c = {t.c, t.c};
            s0 += (load(a) + load(b)) * c;
            s1 += (load(a + 2) + load(b + 2)) * c;
            s2 += (load(a + 4) + load(b + 4)) * c;
            s3 += (load(a + 6) + load(b + 6)) * c;
        }
        std::memcpy(sums + i, &s0, sizeof s0);
        std::memcpy(sums + i + 2, &s1, sizeof s1);
        std::memcpy(sums + i + 4, &s2, sizeof s2);
        std::memcpy(sums + i + 6, &s3, sizeof s3);
    }
    for (; i < n; ++i)
    {
        double s = 0.0;
        for (const HalfBandTap& t : taps) s += (h[t.older + i] + h[t.newer + i]) * t.c;
        sums[i] = s;
    }
}

// Keeps the newest `delay` samples of a history at its front for the next block.
void keepTail(std::vector<double>& history, std::size_t delay, std::size_t n)
{
    if (delay > 0) std::memmove(history.data(), history.data() + n, delay * sizeof(double));
}
} // namespace

TwoTimesOversampler::TwoTimesOversampler(std::size_t numChannels)
    : channels(numChannels),
      // Maximum quality, first and only stage: half the transition widths of a later stage.
      firUp(halfBand(0.10f * 0.5f, -90.0f + 10.0f * 0.0f)),
      firDown(halfBand(0.12f * 0.5f, -75.0f + 10.0f * 0.0f)), lengthUp(firUp.size()),
      lengthDown(firDown.size()), state(numChannels)
{
    // The filters have odd lengths; the newest input sits at the last, even, tap position.
    jassert(lengthUp % 2 == 1 && lengthDown % 2 == 1);
    upDelay = (lengthUp - 1) / 2;
    downDelay = (lengthDown - 1) / 2;
    oddDelay = lengthDown / 2 / 2 + 1;
    // Each even output reads tap k (every other one in the first half) at its two mirror
    // positions: the older sample (N - 1 - k) / 2 and the newer k / 2 samples back.
    for (std::size_t k = 0; k < lengthUp / 2; k += 2)
        tapsUp.push_back({upDelay - (lengthUp - 1 - k) / 2, upDelay - k / 2, firUp[k]});
    for (std::size_t k = 0; k < lengthDown / 2; k += 2)
        tapsDown.push_back({downDelay - (lengthDown - 1 - k) / 2, downDelay - k / 2, firDown[k]});
    const double stageLatency = static_cast<double>(lengthUp - 1 + lengthDown - 1) * 0.5f;
    latency = 0.0 + stageLatency / 2.0;
}

void TwoTimesOversampler::initProcessing(std::size_t maximumHostSamples)
{
    capacity = maximumHostSamples;
    buffer.setSize(static_cast<int>(channels), static_cast<int>(2 * capacity), false, false, true);
    sums.assign(capacity, 0.0);
    for (auto& ch : state)
    {
        ch.upHistory.assign(upDelay + capacity, 0.0);
        ch.evenHistory.assign(downDelay + capacity, 0.0);
        ch.oddHistory.assign(oddDelay + capacity, 0.0);
    }
    reset();
}

void TwoTimesOversampler::reset()
{
    buffer.clear();
    for (auto& ch : state)
    {
        std::fill(ch.upHistory.begin(), ch.upHistory.end(), 0.0);
        std::fill(ch.evenHistory.begin(), ch.evenHistory.end(), 0.0);
        std::fill(ch.oddHistory.begin(), ch.oddHistory.end(), 0.0);
    }
}

juce::dsp::AudioBlock<double>
TwoTimesOversampler::processSamplesUp(const juce::dsp::AudioBlock<const double>& input)
{
    const std::size_t n = input.getNumSamples();
    jassert(input.getNumChannels() <= channels && n <= capacity);
    const std::size_t N = lengthUp;
    const std::size_t half = N / 2;
    // The odd outputs read one tap position; an odd one never holds a sample.
    const bool centreHoldsInput = (half + 1) % 2 == 0;
    const std::size_t centreDelay = centreHoldsInput ? (N - 2 - half) / 2 : 0;
    const double centre = firUp[half];
    double* s = sums.data();
    for (std::size_t channel = 0; channel < input.getNumChannels(); ++channel)
    {
        Channel& ch = state[channel];
        double* h = ch.upHistory.data();
        const double* in = input.getChannelPointer(channel);
        for (std::size_t i = 0; i < n; ++i) h[upDelay + i] = 2 * in[i];

        convolve(s, h, tapsUp, n);

        double* out = buffer.getWritePointer(static_cast<int>(channel));
        const double* c = h + upDelay - centreDelay;
        for (std::size_t i = 0; i < n; ++i)
        {
            out[i << 1] = s[i];
            out[(i << 1) + 1] = (centreHoldsInput ? c[i] : 0.0) * centre;
        }
        keepTail(ch.upHistory, upDelay, n);
    }
    return juce::dsp::AudioBlock<double>(buffer).getSubBlock(0, 2 * n);
}

void TwoTimesOversampler::processSamplesDown(juce::dsp::AudioBlock<double>& output)
{
    const std::size_t n = output.getNumSamples();
    jassert(output.getNumChannels() <= channels && n <= capacity);
    const std::size_t N = lengthDown;
    const std::size_t half = N / 2;
    const double centre = firDown[half];
    double* s = sums.data();
    for (std::size_t channel = 0; channel < output.getNumChannels(); ++channel)
    {
        Channel& ch = state[channel];
        double* e = ch.evenHistory.data();
        double* o = ch.oddHistory.data();
        const double* up = buffer.getReadPointer(static_cast<int>(channel));
        for (std::size_t i = 0; i < n; ++i)
        {
            e[downDelay + i] = up[i << 1];
            o[oddDelay + i] = up[(i << 1) + 1];
        }

        convolve(s, e, tapsDown, n);

        double* out = output.getChannelPointer(channel);
        for (std::size_t i = 0; i < n; ++i) out[i] = s[i] + o[i] * centre;
        keepTail(ch.evenHistory, downDelay, n);
        keepTail(ch.oddHistory, oddDelay, n);
    }
}

} // namespace vorla
