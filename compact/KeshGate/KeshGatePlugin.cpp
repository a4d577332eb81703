#include "KeshGatePlugin.hpp"

START_NAMESPACE_DISTRHO

KeshGatePlugin::KeshGatePlugin() : TablePlugin(1)
{
    loadProgram(0);
}

void KeshGatePlugin::initAudioPort(bool input, uint32_t index, AudioPort& port)
{
    Plugin::initAudioPort(input, index, port);
    kesh::markSidechainPort(input, index, 1, port);
}

void KeshGatePlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

void KeshGatePlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    activate();
}

void KeshGatePlugin::activate()
{
    fGain = 0.0f;
    for (auto& r : fRms) r.reset();
}

void KeshGatePlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const kesh::GateSettings s{fParams[kAttack],      fParams[kRelease], fParams[kThreshold],
                               fParams[kMakeup],      fParams[kClose],   fParams[kSidechain] >= 0.5f,
                               fParams[kMode] >= 0.5f};
    const kesh::GateMeters m = kesh::gateRun<1>(fRms, fGain, s, static_cast<float>(getSampleRate()), inputs,
                                                inputs[1], outputs, frames, fParams[kGainReduction]);
    fParams[kGainReduction] = kesh::meterValue(kParams, kGainReduction, m.gainReduction);
    fParams[kOutputLevel] =
        kesh::meterValue(kParams, kOutputLevel, m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak));
}

END_NAMESPACE_DISTRHO
