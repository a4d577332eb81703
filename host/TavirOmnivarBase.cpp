/*
 * Converts between numbers and text for the effects and holds the sample rate that new effects
 * start with. parseFloatText and parseDecibelText both go through parseNumberText, which reads in
 * the "C" locale whatever the process has set; on failure the caller's value stays as it was.
 * printFixed and copyText write into the caller's buffer and cut the text to fit.
 */
#include "TavirOmnivarBase.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace taviromnivar
{
std::atomic<float> globalSampleRate{0.0f};

namespace
{
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
} // namespace

bool parseNumberText(const char* text, float* value, bool allowNonFinite)
{
    if (text == nullptr || value == nullptr) return false;
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof_l(text, &end, cLocale());
    // strtof_l reports a number outside float range, such as 1e50, only through errno, which it
    // never clears itself; hence the reset before the call.
    if (end == text || errno == ERANGE) return false;
    if (!allowNonFinite && !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

bool parseFloatText(const char* text, float* value)
{
    return parseNumberText(text, value, false);
}

bool parseDecibelText(const char* text, float* gain)
{
    if (text == nullptr || gain == nullptr) return false;
    // Tested before the number parser, which would refuse an infinite value.
    if (std::strlen(text) >= 4 && std::strstr(text, "-inf") != nullptr)
    {
        *gain = 0.0f;
        return true;
    }
    // The gain is 10^(x/20): 20 gives 10 and -20 gives 0.1.
    float x = 0.0f;
    if (!parseFloatText(text, &x)) return false;
    *gain = static_cast<float>(std::pow(10.0, static_cast<double>(x / 20.0f)));
    return true;
}

void printFixed(char* buffer, int bufferSize, double value, int width, int precision)
{
    if (buffer == nullptr || bufferSize <= 0) return;
    char digits[400];
    int length = 0;
    if (std::isnan(value))
        length = std::snprintf(digits, sizeof digits, "%s", std::signbit(value) ? "-nan" : "nan");
    else if (std::isinf(value))
        length = std::snprintf(digits, sizeof digits, "%s", value < 0 ? "-inf" : "inf");
    else
    {
        const auto result =
            std::to_chars(digits, digits + sizeof digits - 1, value, std::chars_format::fixed, precision);
        length = static_cast<int>(result.ptr - digits);
    }
    digits[length] = 0;
    // For 3.14159 with width 8 and precision 2 the digits are "3.14" and the pad is 4. With a
    // bufferSize of 6 the result is four spaces and "3".
    const int pad = width > length ? width - length : 0;
    int out = 0;
    for (; out < pad && out < bufferSize - 1; ++out) buffer[out] = ' ';
    for (int i = 0; i < length && out < bufferSize - 1; ++i, ++out) buffer[out] = digits[i];
    buffer[out] = 0;
}

void copyText(char* destination, const char* source, int bufferSize)
{
    if (destination == nullptr || bufferSize <= 0) return;
    std::strncpy(destination, source != nullptr ? source : "", static_cast<std::size_t>(bufferSize));
    // strncpy leaves no terminator when the source fills the buffer.
    destination[bufferSize - 1] = 0;
}
} // namespace taviromnivar
