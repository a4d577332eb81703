// Marks where the MIDI events of each call to run() fall: the output is silent except at an
// event's frame, which holds the event's note number divided by 128. An event whose frame lies
// outside the frames it came with is marked -1 at the last of them.
#include "DistrhoPlugin.hpp"

#include <algorithm>

START_NAMESPACE_DISTRHO

class MidiProbePlugin : public Plugin
{
public:
    MidiProbePlugin() : Plugin(0, 0, 0) {}

protected:
    const char* getLabel() const override { return "MidiProbe"; }
    const char* getDescription() const override { return "Marks the frames of its MIDI events"; }
    const char* getMaker() const override { return "Tavirro"; }
    const char* getLicense() const override { return "GPL-3.0-or-later"; }
    uint32_t getVersion() const override { return d_version(1, 0, 0); }
    int64_t getUniqueId() const override { return d_cconst('T', 'm', 'i', 'p'); }

    void run(const float**, float** outputs, uint32_t frames, const MidiEvent* events,
             uint32_t count) override
    {
        std::fill(outputs[0], outputs[0] + frames, 0.0f);
        for (uint32_t i = 0; i < count && frames > 0; ++i)
        {
            if (events[i].frame < frames && events[i].size >= 2)
                outputs[0][events[i].frame] += static_cast<float>(events[i].data[1]) / 128.0f;
            else
                outputs[0][frames - 1] -= 1.0f;
        }
    }

private:
    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiProbePlugin)
};

Plugin* createPlugin()
{
    return new MidiProbePlugin();
}

END_NAMESPACE_DISTRHO
