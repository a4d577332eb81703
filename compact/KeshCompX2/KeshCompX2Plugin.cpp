/*
 * Feeds the shared stereo compressor core from the parameter array. Each run packs the current
 * values into settings, passes them on with the lasting state, and writes the two meters back into
 * the same array. Loading a program replaces the controls and ends in activate, which resets
 * meters and state, so compression starts afresh.
 */
#include "KeshCompX2Plugin.hpp"

START_NAMESPACE_DISTRHO

KeshCompX2Plugin::KeshCompX2Plugin() : TablePlugin(3)
{
    loadProgram(0);
}

void KeshCompX2Plugin::initAudioPort(bool input, uint32_t index, AudioPort& port)
{
    Plugin::initAudioPort(input, index, port);
    // Must follow the base call, which fills in the port first. Index 2 comes after the two audio
    // inputs.
    kesh::markSidechainPort(input, index, 2, port);
}

void KeshCompX2Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index < 3) programName = kesh::kCompStripPrograms[index].name;
}

void KeshCompX2Plugin::loadProgram(uint32_t index)
{
    // An unknown index leaves controls, meters and state as they are.
    if (index >= 3) return;
    const kesh::CompStripProgram& p = kesh::kCompStripPrograms[index];
    fParams[kAttack] = p.attack;
    fParams[kRelease] = p.release;
    fParams[kKnee] = p.knee;
    fParams[kRatio] = p.ratio;
    fParams[kThreshold] = p.threshold;
    fParams[kMakeup] = p.makeup;
    fParams[kSlew] = p.slew;
    fParams[kStereoDetection] = p.stereoDetection;
    fParams[kSidechain] = p.sidechain;
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
    activate();
}

void KeshCompX2Plugin::activate()
{
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
    fState.reset();
}

void KeshCompX2Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const kesh::CompStripSettings s{
        fParams[kAttack], fParams[kRelease],           fParams[kKnee],
        fParams[kRatio],  fParams[kThreshold],         fParams[kMakeup],
        fParams[kSlew],   fParams[kSidechain] >= 0.5f, fParams[kStereoDetection] >= 0.5f};
    // The previous block's gain reduction goes in and is replaced by the new one below.
    const kesh::CompStripMeters m =
        kesh::compStripRun<2>(fState, s, static_cast<float>(getSampleRate()), inputs, inputs[2], outputs,
                              frames, fParams[kGainReduction]);
    fParams[kGainReduction] = kesh::meterValue(kParams, kGainReduction, m.gainReduction);
    // The logarithm of 0 is not finite, so a silent block reads -45 dB; a peak of 0.5 reads about
    // -6 dB.
    fParams[kOutputLevel] =
        kesh::meterValue(kParams, kOutputLevel, m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak));
}

END_NAMESPACE_DISTRHO
