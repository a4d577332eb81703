/*
 * Splits a byte stream into texts, pairs them as key and value, and turns saved number texts into
 * parameter values. take() gathers bytes and calls endOfText() at each zero, which moves between
 * sections and stores the entries. The text under way lives in members, so a piece may end
 * anywhere. The first outcome other than reading is final: take() then consumes nothing more, and
 * streamEnded() and streamFailed() change nothing.
 */
#include "StateReader.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace kesh::vst3
{

bool StateReader::take(const char* const bytes, const size_t count)
{
    for (size_t i = 0; i < count && fOutcome == Outcome::reading; ++i)
    {
        const char c = bytes[i];
        if (c != '\0') fOnlyZeros = false;
        // Only at the start of a text does 0xfe end the state; within one it is an ordinary byte.
        if (fAtTextStart && c == '\xfe')
        {
            fOutcome = Outcome::complete;
            break;
        }
        if (c == '\0')
        {
            endOfText();
            fAtTextStart = true;
            continue;
        }
        fAtTextStart = false;
        if (fFillingKey)
        {
            fKey += c;
        }
        else
        {
            fValue += c;
            fHasValue = true;
        }
    }
    return fOutcome == Outcome::reading;
}

void StateReader::streamEnded()
{
    if (fOutcome != Outcome::reading) return;
    // An empty stream passes here too, as fOnlyZeros starts out true.
    if (fOnlyZeros)
    {
        fOutcome = Outcome::complete;
        return;
    }
    fOutcome = Outcome::cutShort;
    fProblem = "the saved state ends before its end marker; the values read so far are kept";
}

void StateReader::streamFailed()
{
    if (fOutcome == Outcome::reading) fOutcome = Outcome::damaged;
}

void StateReader::damage(const char* const why)
{
    fOutcome = Outcome::damaged;
    fProblem = why;
}

void StateReader::endOfText()
{
    // A value may be empty: its text ends at once.
    if (!fFillingKey) fHasValue = true;

    const bool stateBegin = fKey == "__dpf_state_begin__";
    const bool stateEnd = fKey == "__dpf_state_end__";
    const bool parametersBegin = fKey == "__dpf_parameters_begin__";
    const bool parametersEnd = fKey == "__dpf_parameters_end__";
    if (stateBegin || stateEnd || parametersBegin || parametersEnd)
    {
        // A begin marker fits only outside the sections, an end marker only in its own. Once the
        // parameters have ended, no marker fits.
        const bool inPlace = stateBegin || parametersBegin
                                 ? fSection == Section::start || fSection == Section::none
                                 : fSection == (stateEnd ? Section::states : Section::parameters);
        if (!inPlace)
        {
            damage("the saved state has a marker out of place; the values before it are kept");
            return;
        }
        fSection = stateBegin        ? Section::states
                   : stateEnd        ? Section::none
                   : parametersBegin ? Section::parameters
                                     : Section::done;
        // A marker has no value: fFillingKey is still true here, so the next text is a key again.
        fKey.clear();
        fValue.clear();
        fHasValue = false;
        return;
    }

    fFillingKey = !fFillingKey;
    // For "gain" then "0.5", the first zero byte stops here and keeps the key; the second goes on
    // to store the pair.
    if (!fHasValue) return;

    if (fKey == "__dpf_program__")
    {
        if (fSection != Section::start)
        {
            damage("the saved state names its program out of place; the values before it are kept");
            return;
        }
        fSection = Section::none;
        fEntries.push_back({Entry::program, fKey, fValue});
    }
    else if (fSection == Section::states)
    {
        fEntries.push_back({Entry::state, fKey, fValue});
    }
    else if (fSection == Section::parameters)
    {
        fEntries.push_back({Entry::parameter, fKey, fValue});
    }
    // A pair outside both sections that is not the program is dropped.
    fKey.clear();
    fValue.clear();
    fHasValue = false;
}

float savedParameterValue(const char* const text, const float minimum, const float maximum,
                          const float fallback, const bool integer, const float* const programsValue)
{
    // The C locale's decimal point, whatever the host's locale is.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    double number = strtod_l(text, &end, cLocale);
    while (end != nullptr && end != text && *end == ' ') ++end;
    // Overflow gives infinity, so "1e999" takes the fallback, as do "" and "0.5x".
    if (end == nullptr || end == text || *end != '\0' || !std::isfinite(number)) return fallback;

    if (integer) number = std::trunc(number);
    if (number >= minimum && number <= maximum) return static_cast<float>(number);
    // Compared as floats, as the program's value is one: with a maximum of 1 and a program writing
    // 1.2, "1.2" stays 1.2 while "1.3" gives 1.
    if (programsValue != nullptr &&
        static_cast<double>(*programsValue) == static_cast<double>(static_cast<float>(number)))
        return *programsValue;
    return number < minimum ? minimum : maximum;
}

} // namespace kesh::vst3
