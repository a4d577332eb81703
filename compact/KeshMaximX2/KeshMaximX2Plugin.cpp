/*
 * Limits stereo peaks with one gain for both channels, worked out sample by sample while the audio
 * waits in a delay line. In run, the input feeds a peak ring, its maximum drives the envelope, and
 * the mean of recent envelope values sets the gain for the delayed sample. The rings, their
 * positions and the two previous values carry over from block to block. activate clears them all
 * and has to run before the first block; the constructor gets there through loadProgram.
 */
#include "KeshMaximX2Plugin.hpp"

#include <algorithm>
#include <iterator>

START_NAMESPACE_DISTRHO

KeshMaximX2Plugin::KeshMaximX2Plugin() : TablePlugin(1)
{
    loadProgram(0);
}

// Averages 120 exponentials whose exponents count down from 481 to 362 steps, giving about
// 0.00039. It does not depend on the sample rate, so run computes it once and keeps it.
double KeshMaximX2Plugin::lookAheadWeight() noexcept
{
    double sum = 0.0;
    for (int n = 0; n < 120; ++n) sum += std::exp((481.0 - n) * -0.019148524671469047);
    return sum / 120.0;
}

void KeshMaximX2Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Zero";
}

void KeshMaximX2Plugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    fParams[kRelease] = 25.0f;
    fParams[kInputGain] = 0.0f;
    fParams[kThreshold] = 0.0f;
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
    // Loading the program also empties the delay lines, so audio still waiting in them is dropped.
    activate();
}

void KeshMaximX2Plugin::activate()
{
    setLatency(kLookAhead);
    std::fill(std::begin(fPeakRing), std::end(fPeakRing), 0.0);
    std::fill(std::begin(fMeanRing), std::end(fMeanRing), 0.0);
    std::fill(std::begin(fDelayL), std::end(fDelayL), 0.0);
    std::fill(std::begin(fDelayR), std::end(fDelayR), 0.0);
    fPeakPos = fMeanPos = fDelayPosL = fDelayPosR = 0;
    fEnvPrev = 0.0;
    fAvgPrev = 0.0;
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
}

void KeshMaximX2Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    using kesh::sanitizeDenormal;
    const double fs = getSampleRate();
    static const double t = lookAheadWeight();
    static const double q = 1.0 / (1.0 - t);
    const double kAttack = attackCoefficient(fs);
    // Share of the gap closed per sample: 25 ms at 48000 Hz gives 1000 / (25 * 48000), about
    // 0.00083.
    const double releaseCoeff = 1000.0 / (static_cast<double>(fParams[kRelease]) * fs);
    const float inputGain = std::exp(0.115129254758358f * fParams[kInputGain]);
    const float threshold =
        static_cast<float>(std::pow(10.0, static_cast<double>(fParams[kThreshold]) / 20.0));

    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    // Starts from the last shown value so that a block of zero frames keeps it; otherwise the last
    // sample of the block decides.
    float gainReduction = fParams[kGainReduction];
    double peak = 0.0;

    for (uint32_t i = 0; i < frames; ++i)
    {
        // 1.-2. Input gain and the look-ahead-corrected linked peak.
        const float xL = inL[i] * inputGain;
        const float xR = inR[i] * inputGain;
        const float p = std::max(std::fabs(xL), std::fabs(xR));
        // The corrected value exceeds p only while p is above the previous mean: with p = 1 and a
        // mean of 0 it is about 1.0004. Otherwise p itself is taken.
        const float u = std::max(static_cast<float>((p - fAvgPrev * t) * q), p);

        // 3. The held peak of the last 480 samples.
        double held = 0.0;
        for (double v : fPeakRing) held = std::max(held, std::fabs(v));

        // 4. Attack/release envelope.
        const double k = held > fEnvPrev ? kAttack : releaseCoeff;
        const double env = (1.0 - k) * fEnvPrev + k * held;

        // 5. Moving mean of the envelope, with the oldest value weighted in once more.
        double sum = 0.0;
        for (double v : fMeanRing) sum += v;
        const double mean = sum * 0.008333333333333333;
        // The second factor is 1/121, so a steady envelope reads about 0.8 % high. A steady peak
        // of 2 with the threshold at 0 dB gives w = 2.0165, a gain of 0.496 and an output peak
        // near 0.992.
        const double w = mean + fMeanRing[(fMeanPos + 1) % kMeanLength] * 0.008264462809917356;

        // 6.-7. Gain and reduction.
        const float gain =
            w == 0.0
                ? 1.0f
                : sanitizeDenormal(static_cast<float>(std::min(static_cast<double>(threshold) / w, 1.0)));
        gainReduction = -20.0f * std::log10(gain);

        // 8. The delayed input through the gain.
        const float yL = static_cast<float>(fDelayL[(fDelayPosL + 1) % kLookAhead] * gain);
        const float yR = static_cast<float>(fDelayR[(fDelayPosR + 1) % kLookAhead] * gain);
        outL[i] = yL;
        outR[i] = yR;
        peak = std::max(peak, static_cast<double>(std::max(std::fabs(yL), std::fabs(yR))));

        // 9.-10. Rings and memory.
        pushSample(fMeanRing, fMeanPos, sanitizeDenormal(static_cast<float>(env)));
        pushSample(fPeakRing, fPeakPos, sanitizeDenormal(u));
        pushSample(fDelayL, fDelayPosL, sanitizeDenormal(xL));
        pushSample(fDelayR, fDelayPosR, sanitizeDenormal(xR));
        fEnvPrev = sanitizeDenormal(static_cast<float>(env));
        fAvgPrev = sanitizeDenormal(static_cast<float>(w));
    }

    // The meters as they are: the framework hands the host each inside its range, the editor draws
    // them whole (a silent block reads -160, a loud one more than 0 dB).
    fParams[kGainReduction] = gainReduction;
    // Digital silence has no logarithm, hence the fixed floor; a peak of 0.5 reads about -6 dB.
    fParams[kOutputLevel] = peak == 0.0 ? -160.0f : static_cast<float>(20.0 * std::log10(peak));
}

END_NAMESPACE_DISTRHO
