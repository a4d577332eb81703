// Mono compressor strip with knee slew control and a sidechain input (input 1).
#pragma once

#include "KeshCompStripMember.hpp"

START_NAMESPACE_DISTRHO

struct KeshCompParameters
{
    // The values index both fParams and kParams, so a new entry needs its table row at the same
    // position.
    enum Parameters : uint32_t
    {
        kAttack,
        kRelease,
        kKnee,
        kRatio,
        kThreshold,
        kMakeup,
        kSlew,
        kSidechain,
        kGainReduction,
        kOutputLevel,
        kParameterCount
    };

    // Each row ends with minimum, maximum and default: Attack runs from 0.1 to 100 ms and starts
    // at 10. A forgotten last row would still compile, as a zero-filled entry. The kO rows are
    // meters that the plug-in writes; Output Level starts at its minimum, -45 dB.
    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Attack", "att", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Release", "rel", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Knee", "kn", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA | kesh::kL, "Ratio", "rat", " ", 1.0f, 20.0f, 4.0f},
        {kesh::kA, "Threshold", "thr", "dB", -80.0f, 0.0f, 0.0f},
        {kesh::kA, "Makeup", "mak", "dB", 0.0f, 30.0f, 0.0f},
        {kesh::kA, "Slew", "slew", " ", 1.0f, 150.0f, 1.0f},
        {kesh::kA | kesh::kB, "Sidechain", "sidech", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Gain Reduction", "gr", "dB", 0.0f, 20.0f, 0.0f},
        {kesh::kO, "Output Level", "outlevel", "dB", -45.0f, 20.0f, -45.0f},
    };
};

// The base takes its indices and ranges from KeshCompParameters; the 1 is the channel count, which
// puts the sidechain at input 1.
class KeshCompPlugin : public kesh::CompStripPlugin<KeshCompParameters, 1>
{
public:
    KeshCompPlugin() = default;

protected:
    const char* getLabel() const override { return "KeshComp"; }
    const char* getDescription() const override
    {
        return "A powerful mono compressor strip. Adds real beef to a kick or snare drum with the right "
               "settings.";
    }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KCMP"); }

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshCompPlugin)
};

END_NAMESPACE_DISTRHO
