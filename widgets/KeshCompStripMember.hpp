// The compressor-strip members' plug-in side, mono and stereo alike: the three strip programs, the
// sidechain input after the main inputs, and the run that hands the strip its settings and the
// host its meters. Params is the member's parameter table; the stereo table adds
// kStereoDetection.
#pragma once

#include "KeshCompStrip.hpp"
#include "KeshPlugin.hpp"

#include <cmath>

namespace kesh
{

template <class Params, int Channels> class CompStripPlugin : public TablePlugin<Params>
{
protected:
    static constexpr uint32_t kPrograms = 3;

    CompStripPlugin() : TablePlugin<Params>(kPrograms) { loadProgram(0); }

    void initAudioPort(bool input, uint32_t index, DISTRHO::AudioPort& port) override
    {
        DISTRHO::Plugin::initAudioPort(input, index, port);
        markSidechainPort(input, index, Channels, port);
    }
    void initProgramName(uint32_t index, DISTRHO::String& programName) override
    {
        if (index < kPrograms) programName = kCompStripPrograms[index].name;
    }
    void loadProgram(uint32_t index) override
    {
        if (index >= kPrograms) return;
        const CompStripProgram& p = kCompStripPrograms[index];
        float* v = this->fParams;
        v[Params::kAttack] = p.attack;
        v[Params::kRelease] = p.release;
        v[Params::kKnee] = p.knee;
        v[Params::kRatio] = p.ratio;
        v[Params::kThreshold] = p.threshold;
        v[Params::kMakeup] = p.makeup;
        v[Params::kSlew] = p.slew;
        if constexpr (Channels == 2) v[Params::kStereoDetection] = p.stereoDetection;
        v[Params::kSidechain] = p.sidechain;
        v[Params::kGainReduction] = 0.0f;
        v[Params::kOutputLevel] = -45.0f;
        activate();
    }
    void activate() override
    {
        this->fParams[Params::kGainReduction] = 0.0f;
        this->fParams[Params::kOutputLevel] = -45.0f;
        fState.reset();
    }
    void run(const float** inputs, float** outputs, uint32_t frames) override
    {
        float* v = this->fParams;
        bool stereoDetection = false;
        if constexpr (Channels == 2) stereoDetection = v[Params::kStereoDetection] >= 0.5f;
        const CompStripSettings s{v[Params::kAttack], v[Params::kRelease],           v[Params::kKnee],
                                  v[Params::kRatio],  v[Params::kThreshold],         v[Params::kMakeup],
                                  v[Params::kSlew],   v[Params::kSidechain] >= 0.5f, stereoDetection};
        const CompStripMeters m =
            compStripRun<Channels>(fState, s, static_cast<float>(this->getSampleRate()), inputs,
                                   inputs[Channels], outputs, frames, v[Params::kGainReduction]);
        // The meters as they are: the framework hands the host each inside its range, the editor
        // draws them whole (its reduction bar reaches 40 dB).
        v[Params::kGainReduction] = m.gainReduction;
        v[Params::kOutputLevel] = m.peak == 0.0f ? -45.0f : 20.0f * std::log10(m.peak);
    }

private:
    CompStripState<Channels> fState;
};

} // namespace kesh
