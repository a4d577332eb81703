/*
 * Renders a fixed stereo input through the plugin for a given filter type and reduces the output
 * to one hash per case. A name from typeNames is turned back into its type number by
 * digestsOfName, and digestsOfType then runs the cases in kCases order in float or double. Each
 * render builds its own processor, so no state carries over between cases. IsolatedHome points the
 * process at a temporary home directory and removes it afterwards.
 */
#include "VorlaDigest.h"

#include "engine/Filter.h"
#include "engine/PluginProcessor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace vorla::digest
{
namespace
{
constexpr int kLargestBlock = 1024;

// Takes the value in the parameter's own units and normalises it. The id must name an existing
// parameter, since the pointer is used unchecked.
void set(VORLAAudioProcessor& proc, const char* id, float plain)
{
    auto* p = proc.params.getParameter(id);
    p->setValueNotifyingHost(p->convertTo0to1(plain));
}

// The filter's controls away from their defaults, a stereo offset between the two
// patterns' reads and a factory pattern that moves the cutoff.
void moveControls(VORLAAudioProcessor& proc)
{
    // Comes before the individual settings, so they override whatever the program loads.
    proc.loadProgram(37);
    set(proc, "fslope", 3.0f);
    set(proc, "fmode", 1.0f);
    set(proc, "fdrive", 0.6f);
    set(proc, "fmorph", 0.3f);
    set(proc, "flerp", 0.8f);
    set(proc, "res", 0.7f);
    set(proc, "stereo", 90.0f);
    set(proc, "smooth", 0.2f);
    set(proc, "mix", 0.8f);
}

template <typename Sample> std::uint64_t render(int ftype, const DigestCase& run)
{
    VORLAAudioProcessor proc;
    proc.setRateAndBufferSizeDetails(run.rate, kLargestBlock);
    proc.prepareToPlay(run.rate, kLargestBlock);
    set(proc, "ftype", static_cast<float>(ftype));

    const std::vector<double> inputL = inputChannel(0);
    const std::vector<double> inputR = inputChannel(1);
    std::vector<Sample> outputL, outputR;
    juce::AudioBuffer<Sample> buffer(proc.getTotalNumInputChannels(), kLargestBlock);
    juce::MidiBuffer midi;
    int done = 0;
    for (int block = 0; done < kInputFrames; ++block)
    {
        // Applied after the first block, so the change reaches a processor that is already
        // running.
        if (block == 1 && run.setting == Setting::Moved) moveControls(proc);
        // The last term shortens the final block so that exactly kInputFrames frames are rendered.
        const int length = std::min({blockLength(block), kLargestBlock, kInputFrames - done});
        // The final true reuses the memory allocated for the largest block. Old samples may
        // remain, hence the clear that follows.
        buffer.setSize(buffer.getNumChannels(), length, false, false, true);
        buffer.clear();
        for (int i = 0; i < length; ++i)
        {
            buffer.setSample(0, i, static_cast<Sample>(inputL[static_cast<std::size_t>(done + i)]));
            buffer.setSample(1, i, static_cast<Sample>(inputR[static_cast<std::size_t>(done + i)]));
        }
        proc.processBlock(buffer, midi);
        // Keeps events left by one block from entering the next.
        midi.clear();
        for (int i = 0; i < length; ++i)
        {
            outputL.push_back(buffer.getSample(0, i));
            outputR.push_back(buffer.getSample(1, i));
        }
        done += length;
    }
    OutputHash hash;
    // Hashes left and right alternately in frame order, so swapped channels change the digest.
    for (std::size_t i = 0; i < outputL.size(); ++i)
    {
        hash.add(outputL[i]);
        hash.add(outputR[i]);
    }
    return hash.value();
}
} // namespace

std::vector<std::string> typeNames()
{
    std::vector<std::string> names;
    for (int t = 0; t < kNumFilterTypes; ++t)
    {
        char name[16];
        // Type 7 becomes ftype07. Position in the list equals the type number, which digestsOfName
        // depends on.
        std::snprintf(name, sizeof name, "ftype%02d", t);
        names.push_back(name);
    }
    return names;
}

Digests digestsOfType(int ftype)
{
    Digests digests{};
    for (std::size_t i = 0; i < kCases.size(); ++i)
        digests[i] = kCases[i].precision == Precision::Float ? render<float>(ftype, kCases[i])
                                                             : render<double>(ftype, kCases[i]);
    return digests;
}

// The name must be one that typeNames returns.
Digests digestsOfName(const std::string& name)
{
    const std::vector<std::string> names = typeNames();
    const auto found = std::find(names.begin(), names.end(), name);
    return digestsOfType(static_cast<int>(found - names.begin()));
}

IsolatedHome::IsolatedHome()
{
    const juce::File home = juce::File::createTempFile("vorla-digest-home");
    home.createDirectory();
    path = home.getFullPathName().toStdString();
    // Changes the whole process's environment, so this object must exist before anything looks up
    // the home directory.
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
}

IsolatedHome::~IsolatedHome()
{
    juce::File(path).deleteRecursively();
}
} // namespace vorla::digest
