/*
 * Runs a two-channel gate on the stored parameters. Each block packs them into a settings object,
 * hands the audio to the shared gate routine and stores the returned meters as parameters. Loading
 * program 0 restores the defaults and clears the running state through activate().
 */
#include "KeshGateX2Plugin.hpp"

START_NAMESPACE_DISTRHO

KeshGateX2Plugin::KeshGateX2Plugin() : TablePlugin(1)
{
    loadProgram(0);
}

void KeshGateX2Plugin::initAudioPort(bool input, uint32_t index, AudioPort& port)
{
    Plugin::initAudioPort(input, index, port);
    // The base class fills in the port first, then the sidechain mark is put on top. Index 2
    // follows the two audio inputs, 0 and 1.
    kesh::markSidechainPort(input, index, 2, port);
}

void KeshGateX2Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

void KeshGateX2Plugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    activate();
}

void KeshGateX2Plugin::activate()
{
    fGain = 0.0f;
    for (auto& r : fRms) r.reset();
}

void KeshGateX2Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // Switches are stored as floats and count as on from 0.5.
    const kesh::GateSettings s{fParams[kAttack],      fParams[kRelease], fParams[kThreshold],
                               fParams[kMakeup],      fParams[kClose],   fParams[kSidechain] >= 0.5f,
                               fParams[kMode] >= 0.5f};
    const kesh::GateMeters m = kesh::gateRun<2>(fRms, fGain, s, static_cast<float>(getSampleRate()), inputs,
                                                inputs[2], outputs, frames, fParams[kGainReduction]);
    fParams[kGainReduction] = kesh::meterValue(kParams, kGainReduction, m.gainReduction);
    // A silent block reports -45, since the logarithm of 0 is minus infinity. A peak of 0.5 gives
    // about -6 dB.
    fParams[kOutputLevel] =
        kesh::meterValue(kParams, kOutputLevel, m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak));
}

END_NAMESPACE_DISTRHO
