#include "KeshCompPlugin.hpp"

START_NAMESPACE_DISTRHO

KeshCompPlugin::KeshCompPlugin() : TablePlugin(3)
{
    loadProgram(0);
}

void KeshCompPlugin::initAudioPort(bool input, uint32_t index, AudioPort& port)
{
    Plugin::initAudioPort(input, index, port);
    kesh::markSidechainPort(input, index, 1, port);
}

void KeshCompPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index < 3) programName = kesh::kCompStripPrograms[index].name;
}

void KeshCompPlugin::loadProgram(uint32_t index)
{
    if (index >= 3) return;
    const kesh::CompStripProgram& p = kesh::kCompStripPrograms[index];
    fParams[kAttack] = p.attack;
    fParams[kRelease] = p.release;
    fParams[kKnee] = p.knee;
    fParams[kRatio] = p.ratio;
    fParams[kThreshold] = p.threshold;
    fParams[kMakeup] = p.makeup;
    fParams[kSlew] = p.slew;
    fParams[kSidechain] = p.sidechain;
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
    activate();
}

void KeshCompPlugin::activate()
{
    fParams[kGainReduction] = 0.0f;
    fParams[kOutputLevel] = -45.0f;
    fState.reset();
}

void KeshCompPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const kesh::CompStripSettings s{fParams[kAttack], fParams[kRelease],           fParams[kKnee],
                                    fParams[kRatio],  fParams[kThreshold],         fParams[kMakeup],
                                    fParams[kSlew],   fParams[kSidechain] >= 0.5f, false};
    const kesh::CompStripMeters m =
        kesh::compStripRun<1>(fState, s, static_cast<float>(getSampleRate()), inputs, inputs[1], outputs,
                              frames, fParams[kGainReduction]);
    fParams[kGainReduction] = kesh::meterValue(kParams, kGainReduction, m.gainReduction);
    fParams[kOutputLevel] =
        kesh::meterValue(kParams, kOutputLevel, m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak));
}

END_NAMESPACE_DISTRHO
