// Stereo compressor strip with knee slew control and a sidechain input (input 2).
#pragma once

#include "KeshCompStripMember.hpp"

START_NAMESPACE_DISTRHO

struct KeshCompX2Parameters
{
    // Stereo detection sits before the sidechain, so the sidechain is 8 here but 7 in the mono
    // strip. Use the names, not numbers carried over from there.
    enum Parameters : uint32_t
    {
        kAttack,
        kRelease,
        kKnee,
        kRatio,
        kThreshold,
        kMakeup,
        kSlew,
        kStereoDetection,
        kSidechain,
        kGainReduction,
        kOutputLevel,
        kParameterCount
    };

    // Rows follow the enum order, since a parameter's index selects its row. Some symbols differ
    // from the mono strip's ("sidechain" here, "sidech" there), so settings stored by symbol do
    // not carry across unchanged.
    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Attack", "att", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Release", "rel", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Knee", "kn", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA | kesh::kL, "Ratio", "rat", " ", 1.0f, 20.0f, 4.0f},
        {kesh::kA, "Threshold", "thr", "dB", -80.0f, 0.0f, 0.0f},
        {kesh::kA, "Makeup", "mak", "dB", 0.0f, 30.0f, 0.0f},
        {kesh::kA, "Slew", "slew", " ", 1.0f, 150.0f, 1.0f},
        {kesh::kA | kesh::kB, "Stereo Detection", "stereodet", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Sidechain", "sidechain", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kO, "Gain Reduction", "gr", "dB", 0.0f, 20.0f, 0.0f},
        {kesh::kO, "Output Level", "outlevel", "dB", -45.0f, 20.0f, -45.0f},
    };
};

// Two channels, so the sidechain is input 2, after left and right.
class KeshCompX2Plugin : public kesh::CompStripPlugin<KeshCompX2Parameters, 2>
{
public:
    KeshCompX2Plugin() = default;

protected:
    const char* getLabel() const override { return "KeshCompX2"; }
    const char* getDescription() const override
    {
        return "Stereo version of KeshComp with knee slew control.";
    }
    // Differs from the mono strip's code, so that a host can tell the two apart.
    int64_t getUniqueId() const override { return kesh::fourCharCode("KCP2"); }

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshCompX2Plugin)
};

END_NAMESPACE_DISTRHO
