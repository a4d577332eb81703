/*
 * Turns parameter positions into text and back, and refits ten fixed parameter slots to the effect
 * currently in use. resetParamsFromEffect fills the slots' names, defaults and values from
 * uiEffect. After that, paramValueToText and paramTextToValue put their questions to that same
 * effect object, so uiEffectMutex covers both the effect and the name changes made here. The level
 * parameter needs no effect: its cubic curve is computed in place.
 */
#include "TQOmnivarAudioProcessor.h"

#include "TavirRegistry.h"

#include <cmath>
#include <cstdlib>

namespace taviromnivar
{
TQOmnivarAudioProcessor::TQParam::TQParam(const juce::ParameterID& id, const juce::String& frameworkName)
    : APFPublicDefault(id, frameworkName, juce::NormalisableRange<float>(0.0f, 1.0f), 0.0f)
{
}

float TQOmnivarAudioProcessor::TQParam::getDefaultValue() const
{
    return getDefaultFn ? getDefaultFn() : 0.0f;
}

// The name can change at run time, in resetParamsFromEffect and applyLiveParameterFix, so where a
// mutex is attached the copy is made while holding it.
juce::String TQOmnivarAudioProcessor::TQParam::getName(int maximumLength) const
{
    if (nameGuard == nullptr) return name.substring(0, maximumLength);
    std::lock_guard<std::mutex> lock(*nameGuard);
    return name.substring(0, maximumLength);
}

juce::String TQOmnivarAudioProcessor::TQParam::getText(float normalised, int maximumLength) const
{
    return getTextFn ? getTextFn(normalised, maximumLength) : juce::String();
}

float TQOmnivarAudioProcessor::TQParam::getValueForText(const juce::String& text) const
{
    return getValueFn ? getValueFn(text) : get();
}

float TQOmnivarAudioProcessor::CubicDBParam::getDefaultValue() const
{
    return 0.5011872f;
}

juce::String TQOmnivarAudioProcessor::CubicDBParam::getText(float normalised, int) const
{
    if (normalised <= 0.0f) return "-inf";
    const double v = static_cast<double>(normalised);
    // The cube makes halving the position cost about 18.06 dB (60 * log10(0.5)). The 1e-6 keeps
    // the logarithm finite and stops very small positions near -120 dB.
    const double db = 20.0 * std::log10(v * v * v * kLevelTop + 1e-6);
    char text[64];
    printFixed(text, 64, db, 0, 2);
    return juce::String(text) + " dB";
}

float TQOmnivarAudioProcessor::CubicDBParam::getValueForText(const juce::String& text) const
{
    if (text == "-inf") return 0.0f;
    float x = 0.0f;
    // An infinite level is meaningful ("-inf dB" is silence); not-a-number is not.
    if (!parseNumberText(text.toRawUTF8(), &x, true) || std::isnan(x)) return get();
    // Minus infinity passes through as a gain of 0 and a position of 0. A level above the top,
    // plus infinity included, gives a position over 1 and so returns the default rather than being
    // clamped to 1.
    const float g = std::pow(10.0f, x / 20.0f);
    const double v = std::cbrt(static_cast<double>(g) / kLevelTop);
    if (v < 0.0 || v > 1.0) return 0.5011872f;
    return static_cast<float>(v);
}

// The effect for this index must already be in uiEffect, since the count comes from the record but
// the names and values from the effect. With a count of 3, slots 0 to 2 are filled and 3 to 9
// become inactive "-" slots at 0. An index out of range changes nothing.
void TQOmnivarAudioProcessor::resetParamsFromEffect(int32 index)
{
    const auto& records = TavirRegistry::registry().registry;
    if (index < 0 || index >= static_cast<int32>(records.size())) return;
    std::array<float, 10> newValues{};
    {
        std::lock_guard<std::mutex> lock(uiEffectMutex);
        const int32 n = records[static_cast<std::size_t>(index)].paramCount;
        activeParamCount = n;
        for (int32 i = 0; i < 10; ++i)
        {
            const auto slot = static_cast<std::size_t>(i);
            if (i < n && uiEffect)
            {
                char text[32] = {};
                uiEffect->getParameterName(i, text);
                text[31] = 0;
                fxParams[slot]->name = juce::String::fromUTF8(text);
                newValues[slot] = uiEffect->getParameter(i);
                paramDefaults[slot] = newValues[slot];
                paramActive[slot] = true;
            }
            else
            {
                newValues[slot] = 0.0f;
                paramDefaults[slot] = 0.0f;
                fxParams[slot]->name = "-";
                paramActive[slot] = false;
            }
        }
    }
    // Done after the lock is released: a listener that asks for text through paramValueToText
    // would otherwise lock the same non-recursive mutex twice.
    for (std::size_t i = 0; i < 10; ++i) fxParams[i]->setValueNotifyingHost(newValues[i]);
    updateHostDisplay(juce::AudioProcessor::ChangeDetails().withParameterInfoChanged(true));
    editorRefresh = true;
}

juce::String TQOmnivarAudioProcessor::paramValueToText(int32 i, float value)
{
    std::lock_guard<std::mutex> lock(uiEffectMutex);
    const int32 active = activeParamCount.load();
    if (!uiEffect || i < 0 || i >= active || i >= 10) return "-";
    // The effect's display may depend on its other parameters, so it first gets the current ones.
    // The asked-for value must follow, or the loop would overwrite it.
    for (int32 j = 0; j < active && j < 10; ++j)
        uiEffect->setParameter(j, fxParams[static_cast<std::size_t>(j)]->get());
    uiEffect->setParameter(i, value);
    char display[32] = {};
    char label[32] = {};
    uiEffect->getParameterDisplay(i, display);
    uiEffect->getParameterLabel(i, label);
    display[31] = 0;
    label[31] = 0;
    juce::String result = juce::String::fromUTF8(display);
    if (label[0] != 0) result << " " << juce::String::fromUTF8(label);
    return result;
}

float TQOmnivarAudioProcessor::paramTextToValue(int32 i, const juce::String& text)
{
    std::lock_guard<std::mutex> lock(uiEffectMutex);
    if (i < 0 || i >= 10) return 0.0f;
    if (uiEffect && i < activeParamCount.load())
    {
        float result = 0.0f;
        if (uiEffect->parameterTextToValue(i, text.toRawUTF8(), &result) && std::isfinite(result))
            return result;
    }
    // Text the effect can't convert, or converts to a non-finite number, leaves the parameter at
    // its current value.
    return fxParams[static_cast<std::size_t>(i)]->get();
}

void TQOmnivarAudioProcessor::parameterValueChanged(int, float)
{
    paramsChanged = true;
}

void TQOmnivarAudioProcessor::applyLiveParameterFix()
{
    TQParam* tenth = fxParams[9];
    juce::String remembered;
    {
        std::lock_guard<std::mutex> lock(uiEffectMutex);
        remembered = tenth->name;
        tenth->name = "live_fix_" + juce::String(std::rand());
    }
    updateHostDisplay(juce::AudioProcessor::ChangeDetails().withParameterInfoChanged(true));
    juce::Timer::callAfterDelay(1,
                                [this, guard = alive, remembered]
                                {
                                    // The callback may run after the processor is gone, so the
                                    // captured flag is checked before any member is touched.
                                    if (!guard->load()) return;
                                    {
                                        std::lock_guard<std::mutex> lock(uiEffectMutex);
                                        fxParams[9]->name = remembered;
                                    }
                                    updateHostDisplay(
                                        juce::AudioProcessor::ChangeDetails().withParameterInfoChanged(true));
                                });
}
} // namespace taviromnivar
