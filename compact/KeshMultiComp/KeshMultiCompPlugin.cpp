/*
 * Connects a flat parameter array to the shared three-band compressor. loadProgram fills the array
 * and activate resets the filter state from it. For each block, run copies the array into a
 * settings struct, lets multibandRun process the audio, and writes the meters back into the same
 * array.
 */
#include "KeshMultiCompPlugin.hpp"

START_NAMESPACE_DISTRHO

KeshMultiCompPlugin::KeshMultiCompPlugin() : TablePlugin(2)
{
    loadProgram(0);
}

void KeshMultiCompPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index < 2) programName = kesh::kMultibandPrograms[index].name;
}

void KeshMultiCompPlugin::setParameterValue(uint32_t index, float value)
{
    if (index >= kParameterCount) return;
    fParams[index] = value;
    // A band switched off or unsoloed shows no reduction.
    if (value < 0.5f && index >= kBandOn1 && index < kBandOn1 + 3)
        fParams[kGainReduction1 + index - kBandOn1] = 0.0f;
    if (value < 0.5f && index >= kListen1 && index < kListen1 + 3)
        fParams[kGainReduction1 + index - kListen1] = 0.0f;
}

// An index of 2 or more changes no parameter but still resets the processing state.
void KeshMultiCompPlugin::loadProgram(uint32_t index)
{
    if (index < 2)
    {
        const kesh::MultibandProgram& p = kesh::kMultibandPrograms[index];
        for (uint32_t b = 0; b < 3; ++b)
        {
            // Parameters of one kind lie in a row, band after band, so adding b picks the band.
            // Release, knee and ratio are shared by the bands of a program; makeup and threshold
            // differ per band.
            fParams[kAttack1 + b] = 10.0f;
            fParams[kRelease1 + b] = p.release;
            fParams[kKnee1 + b] = p.knee;
            fParams[kRatio1 + b] = p.ratio;
            fParams[kThreshold1 + b] = kesh::kMultibandThresholds[b];
            fParams[kMakeup1 + b] = p.makeup[b];
            fParams[kBandOn1 + b] = p.bandOn;
            fParams[kListen1 + b] = 0.0f;
            fParams[kBandLevel1 + b] = -45.0f;
            fParams[kGainReduction1 + b] = 0.0f;
        }
        fParams[kTrim] = 0.0f;
        fParams[kCrossover1] = 160.0f;
        fParams[kCrossover2] = 1400.0f;
        fParams[kOutputLeft] = -45.0f;
    }
    // Comes last because the reset reads the crossover frequencies set above.
    activate();
}

void KeshMultiCompPlugin::activate()
{
    const float crossover[2] = {fParams[kCrossover1], fParams[kCrossover2]};
    fState.reset(getSampleRate(), crossover);
}

void KeshMultiCompPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    kesh::MultibandSettings s;
    for (uint32_t b = 0; b < 3; ++b)
    {
        s.attack[b] = fParams[kAttack1 + b];
        s.release[b] = fParams[kRelease1 + b];
        s.knee[b] = fParams[kKnee1 + b];
        s.ratio[b] = fParams[kRatio1 + b];
        s.threshold[b] = fParams[kThreshold1 + b];
        s.makeup[b] = fParams[kMakeup1 + b];
        // A value of exactly 0.5 counts as off.
        s.bandOn[b] = fParams[kBandOn1 + b] > 0.5f;
        s.listen[b] = fParams[kListen1 + b] > 0.5f;
    }
    // Fixed here, while the stereo member's table has a Detection (MAX/avg) switch; for a single
    // channel the maximum and the average are the same.
    s.maxDetect = true;
    s.trim = fParams[kTrim];
    s.crossover[0] = fParams[kCrossover1];
    s.crossover[1] = fParams[kCrossover2];

    kesh::MultibandMeters m;
    // The meters start from the values last shown, so a zero written by setParameterValue is what
    // the next block begins with.
    for (uint32_t b = 0; b < 3; ++b)
    {
        m.bandLevel[b] = fParams[kBandLevel1 + b];
        m.gainReduction[b] = fParams[kGainReduction1 + b];
    }
    kesh::multibandRun<kChannels>(fState, s, getSampleRate(), inputs, outputs, frames, m);

    for (uint32_t b = 0; b < 3; ++b)
    {
        fParams[kBandLevel1 + b] = kesh::meterValue(kParams, kBandLevel1 + b, m.bandLevel[b]);
        fParams[kGainReduction1 + b] = kesh::meterValue(kParams, kGainReduction1 + b, m.gainReduction[b]);
    }
    // Needs one entry per channel, since the loop below runs to kChannels.
    const uint32_t outputs_[1] = {kOutputLeft};
    // A zero peak has no level in dB and is shown as -45, the value loadProgram also sets.
    for (int c = 0; c < kChannels; ++c)
        fParams[outputs_[c]] =
            kesh::meterValue(kParams, outputs_[c], m.peak[c] == 0.0f ? -45.0f : kesh::toDb(m.peak[c]));
}

END_NAMESPACE_DISTRHO
