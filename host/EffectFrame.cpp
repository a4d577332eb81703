/*
 * Turns a stored parameter value into display text and typed text back into a value, both steered
 * by one EffectParam entry.
 */
#include "EffectFrame.h"

namespace taviromnivar
{
void paramDisplayText(const EffectParam& param, float value, char* text)
{
    if (param.customDisplay != nullptr)
    {
        param.customDisplay(value, text);
        return;
    }
    if (param.modes != nullptr)
    {
        // With four modes and modeParam's default multiplier of 3.999, a value of 1.0 truncates to
        // 3, the last word; an index outside the table leaves text untouched.
        const int mode = modeIndex(value, param.modeMultiplier);
        if (mode >= 0 && mode < param.modeCount) copyText(text, param.modes[mode], 32);
        return;
    }
    const double scaled =
        param.display != nullptr ? param.display(static_cast<double>(value)) : static_cast<double>(value);
    printFixed(text, 32, static_cast<double>(static_cast<float>(scaled)), 8, 4);
}

bool paramTextToValue(const EffectParam& param, const char* text, float* value)
{
    if (!param.typeable) return false;
    if (param.decibelText)
    {
        float gain = 0.0f;
        if (!parseDecibelText(text, &gain) || !std::isfinite(gain)) return false;
        *value = gain;
        return true;
    }
    float number = 0.0f;
    if (!parseFloatText(text, &number)) return false;
    // Typing 0 with trimDbTyped stores (0 + 12) / 24 = 0.5; a result that is not finite is refused
    // before *value is written.
    const double stored =
        param.fromText != nullptr ? param.fromText(static_cast<double>(number)) : static_cast<double>(number);
    if (!std::isfinite(stored)) return false;
    *value = static_cast<float>(stored);
    return true;
}
} // namespace taviromnivar
