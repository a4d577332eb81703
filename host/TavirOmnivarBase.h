// The abstract effect interface of Tavirro Omnivar, with the two text-to-number
// helpers that the effects' typed-text conversions share.
#pragma once

#include <atomic>
#include <cstdint>

namespace taviromnivar
{
using int32 = std::int32_t;
using uint32 = std::uint32_t;

// The rate a newly constructed effect starts with; the processor writes it. Shared by
// every processor instance of the module, which may prepare on different threads.
extern std::atomic<float> globalSampleRate;

class TavirOmnivarBase
{
public:
    TavirOmnivarBase() : sampleRate(globalSampleRate.load()) {}
    virtual ~TavirOmnivarBase() = default;

    virtual bool getEffectName(char* /*name*/) { return false; }
    virtual void reservedHook1() {}
    virtual void reservedHook2() {}
    virtual void reservedHook3() {}
    virtual bool reservedTrueHook() { return true; }
    virtual bool reservedFalseHook() { return false; }
    virtual void reservedHook4() {}
    virtual void processReplacing(float** inputs, float** outputs, int32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32 sampleFrames) = 0;
    virtual float getParameter(int32 index) = 0;
    virtual void setParameter(int32 index, float value) = 0;
    virtual void getParameterLabel(int32 index, char* text) = 0;
    virtual void getParameterName(int32 index, char* text) = 0;
    virtual void getParameterDisplay(int32 index, char* text) = 0;
    virtual bool parameterTextToValue(int32 /*index*/, const char* /*text*/, float* /*value*/)
    {
        return false;
    }
    virtual bool canConvertParameterTextToValue(int32 /*index*/) { return false; }

    // The rate the effect runs at, set by the processor through setSampleRate whenever a
    // rate is set, away from the audio thread where it can be: an effect that prepares
    // something for each rate prepares it there. Effects read it when they process. Tools
    // and tests that write it directly get the same output; such an effect then prepares
    // at its next block.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    float sampleRate;
};

// Parses the longest numeric prefix of the text in the "C" locale. False, with the
// value untouched, when there is no number, it is out of float range, or it is not
// finite (an infinite or NaN typed value must never become a parameter value).
bool parseFloatText(const char* text, float* value);

// A level in decibels to a linear gain; any text of 4+ characters containing
// "-inf" gives 0.
bool parseDecibelText(const char* text, float* gain);

// The number parser behind both helpers; allowNonFinite lets "inf" and "nan" through
// for callers that turn them into a finite result themselves.
bool parseNumberText(const char* text, float* value, bool allowNonFinite);

// Fixed-point printing in the "C" locale, as printf's "%W.Pf" would, always
// zero-terminated within bufferSize bytes.
void printFixed(char* buffer, int bufferSize, double value, int width, int precision);

// A bounded copy that always terminates the text.
void copyText(char* destination, const char* source, int bufferSize);
} // namespace taviromnivar
