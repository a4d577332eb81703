/*
 * Defines the parameters a host sees, with their ids, ranges, steps and defaults, and the item
 * texts of the longer choice lists. createParameterLayout fills one layout from top to bottom
 * through the small add helpers, which wrap the framework's parameter classes or the two
 * subclasses here that report cleaner values to the host. skewed and cutoffRange supply the
 * mappings between the host's 0 to 1 position and the real value. Ids, item orders and mappings
 * together decide what a saved position means, so changing one of them changes how stored states
 * and automation read back.
 */
#include "engine/PluginProcessor.h"

#include <cmath>

namespace vorla
{

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using juce::AudioParameterChoice;
using juce::AudioParameterFloat;
using juce::NormalisableRange;
using juce::ParameterID;

// A toggle that reports exactly 0 or 1. The framework's toggle keeps whatever in-between
// value a host set (0.57 reads as on) and reports it back as it came; a state restore that
// finds the toggle already on leaves it alone, and the host goes on seeing 0.57 instead of
// the restored 1. The same values still mean on and off as before: 0.5 and above is on.
class ExactBool final : public juce::AudioParameterBool
{
public:
    using AudioParameterBool::AudioParameterBool;
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};

// A whole-number parameter that tells the host it has steps, so that the host offers its
// whole numbers instead of a continuous control (the framework's VST3 layer gives a step
// count only to parameters that call themselves discrete). Positions map to numbers as
// before: the nearest whole number.
class SteppedInt final : public juce::AudioParameterInt
{
public:
    using AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }
};

// Each parameter here is made with 0 as the second member of its ParameterID, the framework's
// version hint; the string is what identifies it in a saved state.
void addFloat(Layout& l, const char* id, const char* name, NormalisableRange<float> range, float def)
{
    l.add(std::make_unique<AudioParameterFloat>(ParameterID{id, 0}, name, range, def));
}

// The short form: start and end, a step of 0.01, no skew.
void addShort(Layout& l, const char* id, const char* name, float lo, float hi, float def)
{
    // This constructor rounds values to the 0.01 step, so 0.337 becomes 0.34. Parameters that need
    // finer steps go through addFloat with a step of their own.
    l.add(std::make_unique<AudioParameterFloat>(ParameterID{id, 0}, name, lo, hi, def));
}

void addInt(Layout& l, const char* id, const char* name, int lo, int hi, int def)
{
    l.add(std::make_unique<SteppedInt>(ParameterID{id, 0}, name, lo, hi, def));
}

void addBool(Layout& l, const char* id, const char* name, bool def)
{
    l.add(std::make_unique<ExactBool>(ParameterID{id, 0}, name, def));
}

// The default is a zero-based index into the items, not a value or a text.
void addChoice(Layout& l, const char* id, const char* name, const juce::StringArray& items, int def)
{
    l.add(std::make_unique<AudioParameterChoice>(ParameterID{id, 0}, name, items, def));
}

// A skew below 1 gives the low end more of the travel: position p reads as lo + (hi - lo) * p^(1 /
// skew). With 20 to 20000 and a skew of 0.35, the middle position gives about 2778 instead of
// 10010. The symmetric form applies the same bend outwards from the centre on both sides. A step
// of 0 leaves values unrounded.
NormalisableRange<float> skewed(float lo, float hi, float step, float skew, bool symmetric = false)
{
    return NormalisableRange<float>(lo, hi, step, skew, symmetric);
}

NormalisableRange<float> cutoffRange()
{
    // Equal travel gives equal frequency ratios: position p reads as 20 * exp(p * span), so the
    // middle is 20 * sqrt(1102.5), about 664 Hz. No snapping function is passed, so the range has
    // no step.
    const double span = std::log(22050.0 / 20.0);
    NormalisableRange<float> r(
        20.0f, 22050.0f,
        [span](float, float, float p)
        {
            const double q = p >= 0.0f ? (p <= 1.0f ? static_cast<double>(p) : 1.0) : 0.0; // NaN reads as 0
            return static_cast<float>(20.0 * std::exp(q * span));
        },
        [span](float, float, float v)
        {
            // The inverse clamps in the same way. The test is written so that NaN fails it and
            // lands on 20 Hz, which keeps the logarithm finite and the position within 0 to 1.
            const double hz = v >= 20.0f ? (v <= 22050.0f ? static_cast<double>(v) : 22050.0) : 20.0;
            return static_cast<float>(std::log(hz / 20.0) / span);
        });
    return r;
}
} // namespace

// The host sees a choice as its index divided by the last index: the default 9, "1/1", of these 22
// items is position 9/21. Adding an item, even at the end, therefore moves the positions of the
// others.
juce::StringArray syncItems()
{
    return {"Rate Hz", "1/256", "1/128", "1/64", "1/32", "1/16", "1/8",   "1/4",  "1/2",  "1/1",  "2/1",
            "4/1",     "1/16t", "1/8t",  "1/4t", "1/2t", "1/1t", "1/16.", "1/8.", "1/4.", "1/2.", "1/1."};
}

// Code that reads this parameter must go by index: one text stands both at index 6 and at index
// 17, so the text alone does not tell the two entries apart.
juce::StringArray filterTypeItems()
{
    return {"Linear 12", "Linear 24",    "Analog 12", "Analog 24",   "Moog 12",   "Moog 24",    "MS-20",
            "303",       "Phaser+",      "Phaser-",   "SVF",         "Ladder",    "Diode",      "SEM",
            "Bitcrush",  "Formant",      "Comb",      "MS-20",       "AP Phaser", "Wavefolder", "Reverb",
            "Kilo AP",   "CEM3320",      "SSM 2040",  "CS-80",       "Jupiter",   "EDP Wasp",   "Butterworth",
            "Chebyshev", "Bessel",       "Elliptic",  "Vactrol LPG", "Resonator", "Waveguides", "FShifter",
            "2D Morph",  "Phased Array", "Nyquist AA"};
}

juce::AudioProcessorValueTreeState::ParameterLayout VORLAAudioProcessor::createParameterLayout()
{
    Layout l;
    addShort(l, "mix", "Mix", 0.0f, 1.0f, 1.0f);
    addInt(l, "pattern", "Cutoff Pattern", 1, 12, 1);
    addInt(l, "respattern", "Res Pattern", 1, 12, 1);
    addBool(l, "linkpats", "Link Patterns", true);
    addFloat(l, "stereo", "Stereo Offset", skewed(-180.0f, 180.0f, 1.0f, 1.0f), 0.0f);
    addFloat(l, "split_low", "Split Low", skewed(20.0f, 20000.0f, 1.0f, 0.35f), 20.0f);
    addFloat(l, "split_high", "Split High", skewed(20.0f, 20000.0f, 1.0f, 0.35f), 20000.0f);
    addChoice(l, "split_slope", "Split Slope", {"6dB", "12dB", "24dB"}, 0);
    addChoice(l, "patsync", "Pattern Sync", {"Off", "1/4 Beat", "1/2 Beat", "1 Beat", "2 Beats", "4 Beats"},
              0);
    addChoice(l, "trigger", "Trigger", {"Sync", "MIDI", "Audio"}, 0);
    addChoice(l, "sync", "Sync", syncItems(), 9);
    // With this skew the middle of the travel is 5000 / 32, about 156 Hz, and the lower half
    // covers everything below that.
    addFloat(l, "rate", "Rate Hz", skewed(0.01f, 5000.0f, 0.01f, 0.2f), 1.0f);
    addFloat(l, "phase", "Phase", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addShort(l, "min", "Min", 0.0f, 1.0f, 0.0f);
    addShort(l, "max", "Max", 0.0f, 1.0f, 1.0f);
    addFloat(l, "smooth", "Smooth", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addFloat(l, "attack", "Attack", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addFloat(l, "release", "Release", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addShort(l, "tension", "Tension", -1.0f, 1.0f, 0.0f);
    addShort(l, "tensionatk", "Attack Tension", -1.0f, 1.0f, 0.0f);
    addShort(l, "tensionrel", "Release Tension", -1.0f, 1.0f, 0.0f);
    addBool(l, "snap", "Snap", false);
    addInt(l, "grid", "Grid", 0, 8, 2);
    addInt(l, "seqstep", "Sequencer Step", 0, 8, 2);
    addFloat(l, "gain", "GainDb", skewed(0.0f, 10.0f, 0.001f, 0.5f), 1.0f);
    addChoice(l, "ftype", "Filter Type", filterTypeItems(), 0);
    addChoice(l, "fmode", "Filter Mode", {"Low Pass", "Band Pass", "High Pass", "Band Stop", "Peak"}, 0);
    addInt(l, "fslope", "Filter Slope", 0, 3, 0);
    addFloat(l, "flerp", "Filter Lerp", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.5f);
    addFloat(l, "fdrive", "Filter Drive", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addFloat(l, "fmorph", "Filter Morph", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    addFloat(l, "cutoff", "Cutoff", cutoffRange(), 22050.0f);
    addFloat(l, "res", "Resonance", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f);
    // The symmetric skew keeps 0 at the exact middle of the travel. Position 0.75 gives about 0.4
    // rather than 0.5, so small offsets are easier to set in both directions.
    addFloat(l, "cutoffset", "Cutoff Offset", skewed(-1.0f, 1.0f, 0.01f, 0.75f, true), 0.0f);
    addFloat(l, "resoffset", "Resonance Offset", skewed(-1.0f, 1.0f, 0.01f, 0.75f, true), 0.0f);
    addChoice(l, "algo", "Audio Algorithm", {"Simple", "Drums"}, 0);
    addFloat(l, "threshold", "Audio Threshold", skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.5f);
    addShort(l, "sense", "Audio Sensitivity", 0.0f, 1.0f, 0.5f);
    addFloat(l, "lowcut", "Audio LowCut", skewed(20.0f, 20000.0f, 1.0f, 0.3f), 20.0f);
    addFloat(l, "highcut", "Audio HighCut", skewed(20.0f, 20000.0f, 1.0f, 0.3f), 20000.0f);
    addShort(l, "offset", "Audio Offset", -1.0f, 1.0f, 0.0f);
    // Makes two sets of the same seven envelope parameters, with ids such as "cutenvon" and
    // "resenvon". The ids are joined at run time as framework strings, while the add helpers take
    // plain character pointers, so the parameters are constructed directly here.
    for (const char* prefix : {"cut", "res"})
    {
        const juce::String pre(prefix);
        const juce::String label = pre == "cut" ? "Cut Env " : "Res Env ";
        l.add(std::make_unique<ExactBool>(ParameterID{pre + "envon", 0}, label + "ON", false));
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envthresh", 0}, label + "Thresh",
                                                    skewed(0.0f, 1.0f, 0.0f, 1.0f), 0.0f));
        // Symmetric about 0 with a skew of 0.5: position 0.75 is half way from the centre to the
        // end and gives 0.25 * 5 = 1.25.
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envamt", 0}, label + "Amount",
                                                    skewed(-5.0f, 5.0f, 0.01f, 0.5f, true), 0.0f));
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envatk", 0}, label + "Attack",
                                                    skewed(0.0f, 1.0f, 0.0001f, 0.75f), 0.0f));
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envrel", 0}, label + "Release",
                                                    skewed(0.0f, 1.0f, 0.0001f, 0.5f), 0.05f));
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envlowcut", 0}, label + "LowCut",
                                                    skewed(20.0f, 20000.0f, 1.0f, 0.3f), 20.0f));
        l.add(std::make_unique<AudioParameterFloat>(ParameterID{pre + "envhighcut", 0}, label + "HighCut",
                                                    skewed(20.0f, 20000.0f, 1.0f, 0.3f), 20000.0f));
    }
    return l;
}

} // namespace vorla
