// Stereo three-band compressor with per-band thresholds, solo switches and meters.
#pragma once

#include "KeshMultibandMember.hpp"

START_NAMESPACE_DISTRHO

struct KeshMultiCompX2Parameters
{
    // Per-band parameters are named by their first band and take three consecutive indexes:
    // kRatio1 + 2 is 11, the ratio of band 3. The next name therefore starts three higher, and
    // inserting a parameter means renumbering those after it and moving the table rows to match.
    enum Parameters : uint32_t
    {
        kAttack1 = 0,
        kRelease1 = 3,
        kKnee1 = 6,
        kRatio1 = 9,
        kThreshold1 = 12,
        kMakeup1 = 15,
        kCrossover1 = 18,
        kCrossover2 = 19,
        kBandOn1 = 20,
        kListen1 = 23,
        kDetection = 26,
        kTrim = 27,
        // Left and right are neighbours, in channel order, followed by three band levels and three
        // gain reductions, which end at index 35.
        kOutputLeft = 28,
        kOutputRight = 29,
        kBandLevel1 = 30,
        kGainReduction1 = 33,
        kParameterCount = 36
    };
    // Also the second template argument of the base class, so the table and the processing agree
    // on the channel count.
    static constexpr int kChannels = 2;

    // A row's place is its parameter index, so the order must follow the enum. One row too many
    // fails to compile, but a missing one leaves an empty row at the end without an error. The
    // columns are flags, name, symbol, unit, minimum, maximum and default. The crossover ranges
    // meet at 1400 Hz: within them the first frequency can equal the second but not pass it, so
    // the middle band cannot turn inside out. The band switches default to 0, so the bands start
    // switched off unless a program turns them on.
    static constexpr kesh::ParamSpec kParams[kParameterCount] = {
        {kesh::kA, "Attack1", "att1", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Attack2", "att2", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Attack3", "att3", "ms", 0.1f, 100.0f, 10.0f},
        {kesh::kA, "Release1", "rel1", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Release2", "rel2", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Release3", "rel3", "ms", 1.0f, 500.0f, 80.0f},
        {kesh::kA, "Knee1", "kn1", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA, "Knee2", "kn2", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA, "Knee3", "kn3", "dB", 0.0f, 8.0f, 0.0f},
        {kesh::kA | kesh::kL, "Ratio1", "rat1", " ", 1.0f, 20.0f, 4.0f},
        {kesh::kA | kesh::kL, "Ratio2", "rat2", " ", 1.0f, 20.0f, 4.0f},
        {kesh::kA | kesh::kL, "Ratio3", "rat3", " ", 1.0f, 20.0f, 4.0f},
        {kesh::kA, "Threshold 1", "thr1", "dB", -60.0f, 0.0f, -20.0f},
        {kesh::kA, "Threshold 2", "thr2", "dB", -60.0f, 0.0f, -18.0f},
        {kesh::kA, "Threshold 3", "thr3", "dB", -60.0f, 0.0f, -16.0f},
        {kesh::kA, "Makeup 1", "mak1", "dB", 0.0f, 30.0f, 0.0f},
        {kesh::kA, "Makeup 2", "mak2", "dB", 0.0f, 30.0f, 0.0f},
        {kesh::kA, "Makeup 3", "mak3", "dB", 0.0f, 30.0f, 0.0f},
        {kesh::kA | kesh::kL, "Crossover freq 1", "xover1", "Hz", 20.0f, 1400.0f, 160.0f},
        {kesh::kA | kesh::kL, "Crossover freq 2", "xover2", "Hz", 1400.0f, 14000.0f, 1400.0f},
        {kesh::kA | kesh::kB, "KeshComp 1 ON", "toggle1", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "KeshComp 2 ON", "toggle2", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "KeshComp 3 ON", "toggle3", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Listen 1", "listen1", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Listen 2", "listen2", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Listen 3", "listen3", " ", 0.0f, 1.0f, 0.0f},
        {kesh::kA | kesh::kB, "Detection (MAX/avg)", "stereodet", " ", 0.0f, 1.0f, 1.0f},
        {kesh::kA, "Master Trim", "globalgain", "dB", -12.0f, 12.0f, 0.0f},
        {kesh::kO, "Output Left", "outl", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kO, "Output Right", "outr", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kO, "Output low", "outlo", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kO, "Output medium", "outmed", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kO, "Output high", "outhi", "dB", -45.0f, 20.0f, -45.0f},
        {kesh::kA | kesh::kO, "Gain Reduction 1", "gr1", "dB", 0.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kO, "Gain Reduction 2", "gr2", "dB", 0.0f, 20.0f, 0.0f},
        {kesh::kA | kesh::kO, "Gain Reduction 3", "gr3", "dB", 0.0f, 20.0f, 0.0f},
    };
};

// Adds no state or processing of its own: the base class takes the parameter table and channel
// count as template arguments, and what remains here is the identity shown to the host.
class KeshMultiCompX2Plugin
    : public kesh::MultibandPlugin<KeshMultiCompX2Parameters, KeshMultiCompX2Parameters::kChannels>
{
public:
    KeshMultiCompX2Plugin() = default;

protected:
    const char* getLabel() const override { return "KeshMultiCompX2"; }
    const char* getDescription() const override
    {
        // Adjacent literals join into one string, so the spaces at the ends of the pieces are
        // needed to keep the words apart.
        return "Flagship of kesh-plugins:\nStereo version of KeshMultiComp, with individual threshold "
               "controls for "
               "each band and real-time visualisation of comp curves.";
    }
    // Hosts can tell plug-ins apart by this number, so it must differ from the other members'
    // codes, such as KMX2, and stay the same for saved sessions to find the plug-in again.
    int64_t getUniqueId() const override { return kesh::fourCharCode("KMM2"); }

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshMultiCompX2Plugin)
};

END_NAMESPACE_DISTRHO
