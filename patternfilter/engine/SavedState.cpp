#include "engine/PluginProcessor.h"

#include "engine/FactoryPatterns.h"
#include "framework/StateBlob.h"

#include <cmath>

namespace vorla
{

namespace
{
const juce::Identifier kRoot("ZezavaRtate");

// A whole number the state stores as it was set: `missing` when absent, `bad` when the
// stored number lies outside lo..hi (or is not finite). Text that is no number reads as 0.
int readInt(const juce::ValueTree& t, const char* key, int missing, int lo, int hi, int bad)
{
    if (!t.hasProperty(key)) return missing;
    const double d = static_cast<double>(t.getProperty(key));
    if (!std::isfinite(d) || d < lo || d >= hi + 1.0) return bad;
    return static_cast<int>(d);
}

// A channel setting: Off, channels 1 to 16 or any; anything else matches no note, as Off does.
int readChannel(const juce::ValueTree& t, const char* key)
{
    return readInt(t, key, 0, kMidiChannelOff, kMaxMidiChannelSetting, kMidiChannelOff);
}

bool readBool(const juce::ValueTree& t, const char* key, bool def)
{
    return static_cast<bool>(t.getProperty(key, def));
}

// Drops parameter entries whose value is not a finite number, so that the parameter
// keeps its default instead of turning into NaN.
juce::ValueTree sanitisedParameters(const juce::ValueTree& child)
{
    juce::ValueTree copy = child.createCopy();
    for (int i = copy.getNumChildren(); --i >= 0;)
    {
        const juce::ValueTree c = copy.getChild(i);
        if (!c.hasProperty("value")) continue;
        const juce::var v = c.getProperty("value");
        const double d = static_cast<double>(v);
        if (!std::isfinite(d)) copy.removeChild(i, nullptr);
    }
    return copy;
}
} // namespace

void VORLAAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    // The knob levels the audio thread has taken in belong in the saved patterns.
    if (juce::MessageManager::existsAndIsCurrentThread())
        finishAudioThreadWork();
    else
        foldKnobLevels();
    juce::ValueTree root(kRoot);
    root.appendChild(params.copyState(), nullptr);

    root.setProperty("version", "1.3.0", nullptr);
    root.setProperty("currentProgram", currentProgram.load(), nullptr);
    root.setProperty("alwaysPlaying", alwaysPlaying.load(), nullptr);
    root.setProperty("dualSmooth", dualSmooth.load(), nullptr);
    root.setProperty("dualTension", dualTension.load(), nullptr);
    root.setProperty("midiTriggerChn", midiTriggerChn.load(), nullptr);
    root.setProperty("triggerChn", triggerChn.load(), nullptr);
    root.setProperty("triggerResChn", triggerResChn.load(), nullptr);
    root.setProperty("useSidechain", useSidechain.load(), nullptr);
    root.setProperty("outputCC", outputCC.load(), nullptr);
    root.setProperty("outputCCChan", outputCCChan.load(), nullptr);
    root.setProperty("outputCV", outputCV.load(), nullptr);
    root.setProperty("outputATMIDI", outputATMIDI.load(), nullptr);
    root.setProperty("bipolarCC", bipolarCC.load(), nullptr);
    root.setProperty("paintTool", paintTool.load(), nullptr);
    root.setProperty("paintPage", paintPage.load(), nullptr);
    root.setProperty("pointMode", pointMode.load(), nullptr);
    root.setProperty("audioIgnoreHitsWhilePlaying", audioIgnoreHitsWhilePlaying.load(), nullptr);
    root.setProperty("cutenvSidechain", cutenvSidechain.load(), nullptr);
    root.setProperty("cutenvAutoRel", cutenvAutoRel.load(), nullptr);
    root.setProperty("resenvSidechain", resenvSidechain.load(), nullptr);
    root.setProperty("resenvAutoRel", resenvAutoRel.load(), nullptr);
    root.setProperty("linkSeqToGrid", linkSeqToGrid.load(), nullptr);
    root.setProperty("currpattern", currentPattern.load()->getIndex() + 1, nullptr);
    root.setProperty("currrespattern", currentResPattern.load()->getIndex() - 11, nullptr);

    const bool seqOpen = sequencer->isOpenNow();
    for (int n = 0; n < 12; ++n)
    {
        for (int idx : {n, n + 12})
        {
            const PointList pts = seqOpen && sequencer->targetIndex == idx
                                      ? sequencer->backup
                                      : patterns[static_cast<std::size_t>(idx)]->getPoints();
            const juce::String key = (idx < 12 ? "pattern" : "respattern") + juce::String(n);
            root.setProperty(key, juce::String(writePointText(pts)), nullptr);
        }
    }
    root.setProperty("seqcells", juce::String(writeCellsText(sequencer->cells)), nullptr);

    if (auto xml = root.createXml()) copyXmlToBinary(*xml, destData);
}

void VORLAAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // What the audio thread set going before the restore is finished first: a sequencer it
    // closed, knob levels it took in.
    if (juce::MessageManager::existsAndIsCurrentThread()) finishAudioThreadWork();
    if (sequencer->isOpenNow()) sequencer->close();
    foldKnobLevels();
    const std::lock_guard<std::recursive_mutex> restoring(knownMutex);

    std::unique_ptr<juce::XmlElement> xml = tavirro::readStateXml(data, sizeInBytes);
    if (xml == nullptr) return;
    const juce::ValueTree tree = juce::ValueTree::fromXml(*xml);
    if (!tree.isValid()) return;

    // A root without a parameter tree keeps the parameters as they are.
    knobsFollowState.store(true);
    const juce::ValueTree child = tree.getChild(0);
    if (child.isValid() && child.hasType(params.state.getType()))
        params.replaceState(sanitisedParameters(child));

    if (tree.hasProperty("version"))
    {
        // Each setting comes back as it was saved; a value no menu or control could have
        // set gets the setting's safe default.
        currentProgram.store(readInt(tree, "currentProgram", 0, -1, kNumPrograms - 1, 0));
        alwaysPlaying.store(readBool(tree, "alwaysPlaying", false));
        dualSmooth.store(readBool(tree, "dualSmooth", false));
        dualTension.store(readBool(tree, "dualTension", false));
        triggerChn.store(readChannel(tree, "triggerChn"));
        triggerResChn.store(readChannel(tree, "triggerResChn"));
        useSidechain.store(readBool(tree, "useSidechain", false));
        outputCC.store(readInt(tree, "outputCC", 0, 0, 128, 0));
        outputCCChan.store(readInt(tree, "outputCCChan", 0, 0, 15, 0));
        bipolarCC.store(readBool(tree, "bipolarCC", false));
        outputCV.store(readBool(tree, "outputCV", false));
        outputATMIDI.store(readInt(tree, "outputATMIDI", 0, 0, 128, 0));
        paintTool.store(readInt(tree, "paintTool", 0, 0, 31, 0));
        paintPage.store(readInt(tree, "paintPage", 0, 0, 3, 0));
        pointMode.store(readInt(tree, "pointMode", 1, 0, 8, 1));
        audioIgnoreHitsWhilePlaying.store(readBool(tree, "audioIgnoreHitsWhilePlaying", false));
        cutenvSidechain.store(readBool(tree, "cutenvSidechain", false));
        cutenvAutoRel.store(readBool(tree, "cutenvAutoRel", false));
        resenvSidechain.store(readBool(tree, "resenvSidechain", false));
        resenvAutoRel.store(readBool(tree, "resenvAutoRel", false));
        midiTriggerChn.store(readChannel(tree, "midiTriggerChn"));
        linkSeqToGrid.store(readBool(tree, "linkSeqToGrid", true) ? 1 : 0);

        // A pattern number outside 1 to 12 is read as no number: the parameter's stands.
        const int n = readInt(tree, "currpattern", static_cast<int>(param("pattern")), 1, 12,
                              static_cast<int>(param("pattern")));
        queuePattern(n);
        setParameterNotifying("pattern", static_cast<float>(n));
        if (param("linkpats") < 0.5f)
        {
            const int rn = readInt(tree, "currrespattern", static_cast<int>(param("respattern")), 1, 12,
                                   static_cast<int>(param("respattern")));
            queueResPattern(rn);
            setParameterNotifying("respattern", static_cast<float>(rn));
        }

        const double t = param("tension"), ta = param("tensionatk"), tr = param("tensionrel");
        for (int i = 0; i < 12; ++i)
        {
            Pattern& cut = *patterns[static_cast<std::size_t>(i)];
            Pattern& res = *patterns[static_cast<std::size_t>(i + 12)];
            for (Pattern* pat : {&cut, &res})
            {
                pat->clear();
                pat->clearUndo();
            }
            for (auto [pat, key] : {std::pair{&cut, "pattern"}, std::pair{&res, "respattern"}})
            {
                const juce::String text = tree.getProperty(juce::String(key) + juce::String(i)).toString();
                if (text.isNotEmpty())
                    for (const auto& pt : parsePatternPoints(text.toStdString()))
                        pat->insertPoint(pt.x, pt.y, pt.tension, pt.type, true);
            }
            for (Pattern* pat : {&cut, &res})
            {
                pat->setTension(t, ta, tr, dualTension.load());
                pat->buildSegments();
            }
        }

        // The knobs belong to the patterns this state makes current, not to the ones that
        // happen to be current until the queued switch is carried out; a level that already
        // matches its knob to the precision of the point text is left as it was read.
        Pattern* cutNow = patterns[static_cast<std::size_t>(n - 1)].get();
        Pattern* resNow =
            patterns[static_cast<std::size_t>(11 + static_cast<int>(param("respattern")))].get();
        if (param("linkpats") >= 0.5f) resNow = patterns[static_cast<std::size_t>(11 + n)].get();
        for (auto [pat, id] : {std::pair{resNow, "res"}, std::pair{cutNow, "cutoff"}})
        {
            const double knob = static_cast<double>(static_cast<float>(params.getParameter(id)->getValue()));
            if (std::abs(pat->getAverage() - knob) > kKnobLevelTolerance) pat->setAverage(knob);
        }
        knobsFollowState.store(true);

        if (tree.hasProperty("seqcells"))
            sequencer->cells = parseCellsText(tree.getProperty("seqcells").toString().toStdString());
    }

    setEditMode(0);
    // The host asked for this state: it is not a change to tell it of.
    takeSavedBaseline();
    stateDirty.store(false);
}

} // namespace vorla
