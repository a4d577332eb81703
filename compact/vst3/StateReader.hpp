// Reads the state a compact plug-in saved: pairs of zero-terminated texts, the program first
// ("__dpf_program__", its number), then the plug-in's own states between "__dpf_state_begin__" and
// "__dpf_state_end__", then the parameters by symbol between "__dpf_parameters_begin__" and
// "__dpf_parameters_end__", and a byte 0xfe at the end. The bytes come in pieces as the host's
// stream hands them over; nothing reaches the plug-in until the caller has read the whole state.
//
// A marker out of place, or a program named anywhere but first, ends the state as damaged; the
// entries read before it still count. A stream that ends before the end marker is cut short, except
// one that held nothing but zero bytes: a plug-in with nothing to save once wrote a single zero byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kesh::vst3
{

class StateReader
{
public:
    struct Entry
    {
        enum Kind
        {
            program,
            state,
            parameter
        };
        Kind kind;
        std::string key;
        std::string value;
    };

    enum class Outcome
    {
        reading,
        complete,
        cutShort,
        damaged
    };

    // The next bytes of the stream. False once the state is over (its end marker, or damage): the
    // rest of the stream is not the state's.
    bool take(const char* bytes, size_t count);
    // The stream has nothing more (it read nothing), or failed.
    void streamEnded();
    void streamFailed();

    Outcome outcome() const { return fOutcome; }
    const std::vector<Entry>& entries() const { return fEntries; }
    // What went wrong, for the standard error stream (empty when nothing did).
    const char* problem() const { return fProblem; }

private:
    enum class Section
    {
        start, // the program may come
        none,
        states,
        parameters,
        done
    };

    void endOfText();
    void damage(const char* why);

    Section fSection = Section::start;
    std::string fKey;
    std::string fValue;
    bool fFillingKey = true;
    bool fHasValue = false;
    bool fAtTextStart = true;
    bool fOnlyZeros = true;
    Outcome fOutcome = Outcome::reading;
    const char* fProblem = "";
    std::vector<Entry> fEntries;
};

// A saved parameter value as the plug-in can take it: the text read in the C locale; a text that is
// not a number, or a value that is not finite, gives the parameter's default; an integer parameter
// drops the fraction; a value outside the range is held to it, unless it is the very value the
// state's program writes there (programsValue, or null: programs may hold such values on purpose).
float savedParameterValue(const char* text, float minimum, float maximum, float fallback, bool integer,
                          const float* programsValue);

} // namespace kesh::vst3
