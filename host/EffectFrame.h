// The template every effect class follows: the program name and capability words,
// one float per parameter, the two dither seeds, and the parameter text operations
// answered from one table of parameter descriptions declared beside each effect.
//
// An effect declares
//     inline constexpr EffectParam kParams[] = { ... };   (or std::array<EffectParam, 0>{})
//     class Foo : public EffectFrame<Foo, kParams> { ...
//         static constexpr const char* effectName = "Foo";
//         template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);
//     };
// and registers itself with TAVIR_REGISTER_EFFECT (TavirRegistry.h) in its source file.
#pragma once

#include "EffectConventions.h"
#include "TavirOmnivarBase.h"

#include <array>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

namespace taviromnivar
{
// How one parameter is named, labelled, shown and typed.
struct EffectParam
{
    const char* name = "";
    const char* label = "";
    float defaultValue = 0.0f;
    // Number display: the scaled value, printed with "%8.4f". Empty means the value itself.
    double (*display)(double value) = nullptr;
    // Typed text: the inverse of the display scaling. Only used when typeable is set;
    // empty means the typed number is stored as it is.
    double (*fromText)(double number) = nullptr;
    bool typeable = true;
    // Mode display: the word chosen by modeIndex(value, modeMultiplier).
    const char* const* modes = nullptr;
    int modeCount = 0;
    double modeMultiplier = 0.0;
    // Fully custom display text, written into the 32-byte buffer.
    void (*customDisplay)(float value, char* text) = nullptr;
    // Typed text read as decibels (parseDecibelText): the stored value is the linear gain.
    bool decibelText = false;
};

// The displays of the commonest scaled controls, with the inverses typed text goes
// through: -12 to +12 dB, and -1 to 1.
inline double trimDbShown(double v)
{
    return v * 24.0 - 12.0;
}
inline double trimDbTyped(double n)
{
    return (n + 12.0) / 24.0;
}
inline double bipolarShown(double v)
{
    return v * 2.0 - 1.0;
}
inline double bipolarTyped(double n)
{
    return (n + 1.0) * 0.5;
}

// A parameter shown as a plain number: display(v) printed, typed text mapped back.
constexpr EffectParam numberParam(const char* name, const char* label, float defaultValue,
                                  double (*display)(double) = nullptr, double (*fromText)(double) = nullptr)
{
    EffectParam p;
    p.name = name;
    p.label = label;
    p.defaultValue = defaultValue;
    p.display = display;
    p.fromText = fromText;
    return p;
}

// A number display that takes no typed text.
constexpr EffectParam shownParam(const char* name, const char* label, float defaultValue,
                                 double (*display)(double) = nullptr)
{
    EffectParam p = numberParam(name, label, defaultValue, display);
    p.typeable = false;
    return p;
}

template <std::size_t N>
constexpr EffectParam modeParam(const char* name, float defaultValue, const char* const (&modes)[N],
                                double multiplier = static_cast<double>(N) - 0.001, const char* label = "")
{
    EffectParam p;
    p.name = name;
    p.label = label;
    p.defaultValue = defaultValue;
    p.typeable = false;
    p.modes = modes;
    p.modeCount = static_cast<int>(N);
    p.modeMultiplier = multiplier;
    return p;
}

constexpr EffectParam customParam(const char* name, const char* label, float defaultValue,
                                  void (*customDisplay)(float, char*))
{
    EffectParam p;
    p.name = name;
    p.label = label;
    p.defaultValue = defaultValue;
    p.typeable = false;
    p.customDisplay = customDisplay;
    return p;
}

// A linear gain with its own display text, typed in decibels.
constexpr EffectParam decibelGainParam(const char* name, const char* label, float defaultValue,
                                       void (*customDisplay)(float, char*))
{
    EffectParam p = customParam(name, label, defaultValue, customDisplay);
    p.typeable = true;
    p.decibelText = true;
    return p;
}

// The text operations over one table, shared by every effect.
void paramDisplayText(const EffectParam& param, float value, char* text);
bool paramTextToValue(const EffectParam& param, const char* text, float* value);

template <class Derived, const auto& Params> class EffectFrame : public TavirOmnivarBase
{
public:
    static constexpr int32 numParams = static_cast<int32>(std::size(Params));

    EffectFrame()
    {
        copyText(programName, "Default", 64);
        canDoSet.insert("plugAsChannelInsert");
        canDoSet.insert("plugAsSend");
        canDoSet.insert("x2in2out");
        for (std::size_t i = 0; i < std::size(Params); ++i) param[i] = Params[i].defaultValue;
        ditherSeedL = initDitherSeed();
        ditherSeedR = initDitherSeed();
    }

    bool getEffectName(char* name) override
    {
        copyText(name, Derived::effectName, 32);
        return true;
    }

    void processReplacing(float** inputs, float** outputs, int32 sampleFrames) override
    {
        static_cast<Derived*>(this)->template processSamples<float>(inputs, outputs, sampleFrames);
    }
    void processDoubleReplacing(double** inputs, double** outputs, int32 sampleFrames) override
    {
        static_cast<Derived*>(this)->template processSamples<double>(inputs, outputs, sampleFrames);
    }

    float getParameter(int32 index) override { return inRange(index) ? param[slot(index)] : 0.0f; }
    void setParameter(int32 index, float value) override
    {
        if (inRange(index)) param[slot(index)] = value;
    }
    void getParameterLabel(int32 index, char* text) override
    {
        if (inRange(index)) copyText(text, table(index).label, 32);
    }
    void getParameterName(int32 index, char* text) override
    {
        if (inRange(index)) copyText(text, table(index).name, 32);
    }
    void getParameterDisplay(int32 index, char* text) override
    {
        if (inRange(index)) paramDisplayText(table(index), param[slot(index)], text);
    }
    bool parameterTextToValue(int32 index, const char* text, float* value) override
    {
        return inRange(index) && paramTextToValue(table(index), text, value);
    }
    bool canConvertParameterTextToValue(int32 index) override
    {
        return inRange(index) && table(index).typeable;
    }

    // The template operations every effect carries; nothing on the host side calls them.
    virtual int32 getPlugCategory() { return 1; }
    virtual bool getProductString(char* text)
    {
        const std::string product = std::string("tavirro ") + Derived::effectName;
        copyText(text, product.c_str(), 32);
        return true;
    }
    virtual bool getVendorString(char* text)
    {
        copyText(text, "tavirro", 32);
        return true;
    }
    virtual int32 getVendorVersion() { return 1000; }
    virtual void getProgramName(char* name) { copyText(name, programName, 64); }
    virtual void setProgramName(char* name) { copyText(programName, name, 64); }
    virtual int32 canDo(char* text) { return text != nullptr && canDoSet.count(text) > 0 ? 1 : -1; }

    char programName[64] = {};
    std::set<std::string> canDoSet;

protected:
    static bool inRange(int32 index) { return index >= 0 && index < numParams; }
    static std::size_t slot(int32 index) { return static_cast<std::size_t>(index); }
    static const EffectParam& table(int32 index) { return Params[slot(index)]; }

    // One float per parameter, in index order, exactly as last set.
    float param[std::size(Params) > 0 ? std::size(Params) : 1] = {};
    uint32 ditherSeedL = 1;
    uint32 ditherSeedR = 1;
};
} // namespace taviromnivar
