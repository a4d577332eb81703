// The three-band members' plug-in side, mono and stereo alike: the two programs, the parameter
// handling that clears a silenced band's meter, activation and the run. Params is the member's
// parameter table; the stereo table adds kDetection and kOutputRight.
#pragma once

#include "KeshMultiband.hpp"
#include "KeshPlugin.hpp"

namespace kesh
{

template <class Params, int Channels> class MultibandPlugin : public TablePlugin<Params>
{
protected:
    static constexpr uint32_t kPrograms = 2;
    using P = Params;

    MultibandPlugin() : TablePlugin<Params>(kPrograms) { loadProgram(0); }

    void initProgramName(uint32_t index, DISTRHO::String& programName) override
    {
        if (index < kPrograms) programName = kMultibandPrograms[index].name;
    }

    void setParameterValue(uint32_t index, float value) override
    {
        if (index >= P::kParameterCount) return;
        float* v = this->fParams;
        v[index] = value;
        // A band switched off or unsoloed shows no reduction.
        if (value < 0.5f && index >= P::kBandOn1 && index < P::kBandOn1 + 3)
            v[P::kGainReduction1 + index - P::kBandOn1] = 0.0f;
        if (value < 0.5f && index >= P::kListen1 && index < P::kListen1 + 3)
            v[P::kGainReduction1 + index - P::kListen1] = 0.0f;
    }

    void loadProgram(uint32_t index) override
    {
        float* v = this->fParams;
        if (index < kPrograms)
        {
            const MultibandProgram& p = kMultibandPrograms[index];
            for (uint32_t b = 0; b < 3; ++b)
            {
                v[P::kAttack1 + b] = 10.0f;
                v[P::kRelease1 + b] = p.release;
                v[P::kKnee1 + b] = p.knee;
                v[P::kRatio1 + b] = p.ratio;
                v[P::kThreshold1 + b] = kMultibandThresholds[b];
                v[P::kMakeup1 + b] = p.makeup[b];
                v[P::kBandOn1 + b] = p.bandOn;
                v[P::kListen1 + b] = 0.0f;
                v[P::kBandLevel1 + b] = -45.0f;
                v[P::kGainReduction1 + b] = 0.0f;
            }
            if constexpr (Channels == 2) v[P::kDetection] = 1.0f;
            v[P::kTrim] = 0.0f;
            v[P::kCrossover1] = 160.0f;
            v[P::kCrossover2] = 1400.0f;
            for (int c = 0; c < Channels; ++c) v[outputMeter(c)] = -45.0f;
        }
        activate();
    }

    void activate() override
    {
        const float crossover[2] = {this->fParams[P::kCrossover1], this->fParams[P::kCrossover2]};
        fState.reset(this->getSampleRate(), crossover);
    }

    void run(const float** inputs, float** outputs, uint32_t frames) override
    {
        float* v = this->fParams;
        MultibandSettings s;
        for (uint32_t b = 0; b < 3; ++b)
        {
            s.attack[b] = v[P::kAttack1 + b];
            s.release[b] = v[P::kRelease1 + b];
            s.knee[b] = v[P::kKnee1 + b];
            s.ratio[b] = v[P::kRatio1 + b];
            s.threshold[b] = v[P::kThreshold1 + b];
            s.makeup[b] = v[P::kMakeup1 + b];
            s.bandOn[b] = v[P::kBandOn1 + b] > 0.5f;
            s.listen[b] = v[P::kListen1 + b] > 0.5f;
        }
        if constexpr (Channels == 2)
            s.maxDetect = v[P::kDetection] > 0.5f;
        else
            s.maxDetect = true;
        s.trim = v[P::kTrim];
        s.crossover[0] = v[P::kCrossover1];
        s.crossover[1] = v[P::kCrossover2];

        MultibandMeters m;
        for (uint32_t b = 0; b < 3; ++b)
        {
            m.bandLevel[b] = v[P::kBandLevel1 + b];
            m.gainReduction[b] = v[P::kGainReduction1 + b];
        }
        multibandRun<Channels>(fState, s, this->getSampleRate(), inputs, outputs, frames, m);

        // The meters as they are: the framework hands the host each inside its range, the editor
        // draws them whole (its reduction bars reach 40 dB; a silent output reads -160).
        for (uint32_t b = 0; b < 3; ++b)
        {
            v[P::kBandLevel1 + b] = m.bandLevel[b];
            v[P::kGainReduction1 + b] = m.gainReduction[b];
        }
        for (int c = 0; c < Channels; ++c) v[outputMeter(c)] = m.peak[c] == 0.0f ? -160.0f : toDb(m.peak[c]);
    }

private:
    // The output level meter of a channel.
    static constexpr uint32_t outputMeter(int channel) noexcept
    {
        if constexpr (Channels == 2)
            return channel == 0 ? uint32_t(P::kOutputLeft) : uint32_t(P::kOutputRight);
        else
            return P::kOutputLeft;
    }

    MultibandState<Channels> fState;
};

} // namespace kesh
