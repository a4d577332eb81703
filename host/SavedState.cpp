/*
 * Writes the processor's state as one XML element in a binary block and reads it back. The effect
 * is stored by name, not by registry position, beside ten control values, two levels and the mono
 * setting. Reading selects the effect first and then sets the parameters, because selecting one
 * resets them.
 */
#include "TQOmnivarAudioProcessor.h"

#include "TavirRegistry.h"
#include "framework/StateBlob.h"

#include <cmath>

namespace taviromnivar
{
namespace
{
// A stored number that is not finite is treated as absent.
double finiteAttribute(const juce::XmlElement& xml, const juce::String& name, double absent)
{
    // An absent attribute and an infinity or NaN both end up as the caller's default.
    const double value = xml.getDoubleAttribute(name, absent);
    return std::isfinite(value) ? value : absent;
}
} // namespace

void TQOmnivarAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    juce::XmlElement xml("tqomnivar");
    xml.setAttribute("streamingVersion", 8524);
    const auto& records = TavirRegistry::registry().registry;
    const int32 index = currentEffectIndex.load();
    // With no valid effect selected, for instance at index -1, the name is stored empty.
    const bool known = index >= 0 && index < static_cast<int32>(records.size());
    xml.setAttribute("currentProcessorName",
                     known ? juce::String::fromUTF8(records[static_cast<std::size_t>(index)].name.c_str())
                           : juce::String());
    // Slots the effect does not use are written as 0, so all ten attributes are present: with 3
    // active, tqp_3 to tqp_9 hold 0.
    const int32 active = activeParamCount.load();
    for (int i = 0; i < 10; ++i)
        xml.setAttribute("tqp_" + juce::String(i),
                         i < active ? static_cast<double>(fxParams[static_cast<std::size_t>(i)]->get())
                                    : 0.0);
    xml.setAttribute("inlev", static_cast<double>(inLevel->get()));
    xml.setAttribute("outlev", static_cast<double>(outLevel->get()));
    xml.setAttribute("monoBehaviour", monoBehaviourParam->get());
    copyXmlToBinary(xml, destination);
}

void TQOmnivarAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const std::unique_ptr<juce::XmlElement> xml = tavirro::readStateXml(data, sizeInBytes);
    // Data that yields no XML leaves the current state untouched.
    if (xml == nullptr) return;

    if (xml->hasTagName("tqomnivar"))
    {
        const juce::String name = xml->getStringAttribute("currentProcessorName");
        // An unknown name keeps the current effect, and the values below are then applied to that
        // one. The false leaves out the display update to the host.
        if (auto index = TavirRegistry::registry().find(name.toStdString())) setEffectFromUI(*index, false);
        for (int i = 0; i < 10; ++i)
            fxParams[static_cast<std::size_t>(i)]->setValueNotifyingHost(
                static_cast<float>(finiteAttribute(*xml, "tqp_" + juce::String(i), 0.0)));
        // A missing level falls back to unity, not to 0, which would silence the signal.
        inLevel->setValueNotifyingHost(static_cast<float>(finiteAttribute(*xml, "inlev", kUnityLevel)));
        outLevel->setValueNotifyingHost(static_cast<float>(finiteAttribute(*xml, "outlev", kUnityLevel)));
        *monoBehaviourParam = xml->getIntAttribute("monoBehaviour", 0);
    }

    paramsChanged = true;
    if (juce::PluginHostType().isAbletonLive())
        juce::Timer::callAfterDelay(1,
                                    [this, guard = alive]
                                    {
                                        // The lambda holds its own copy of alive, so the flag can
                                        // be read after the processor is gone; the destructor sets
                                        // it to false.
                                        if (guard->load()) applyLiveParameterFix();
                                    });
}
} // namespace taviromnivar
