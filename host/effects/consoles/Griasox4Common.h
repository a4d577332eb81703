// The Griasox4 console: the channel bends each track with x - x^3, the buss bends the
// sum back with x + x^3. Both put a trim in front whose smoothing slows down each time
// the trim moves. The pair answers the capability query with 0 for an unknown word and
// gives its bare name as product string, and takes no typed values.
#pragma once

#include "host/effects/shared/ConsoleTemplate.h"
#include "InertiaGain.h"

#include <cstring>
#include <string>

namespace taviromnivar
{
enum
{
    kGriasox4Trim,
    kGriasox4ParamCount
};

inline constexpr EffectParam kGriasox4Params[] = {shownParam("Trim", " ", 1.0f)};

// The cube of x with its sign, as |x| x |x|.
inline double signedCube(double x)
{
    return std::fabs(x) * x * std::fabs(x);
}

template <class Derived> class Griasox4Effect : public ConsoleEffect<Derived, kGriasox4Params>
{
public:
    bool getProductString(char* text) override
    {
        copyText(text, Derived::effectName, 32);
        return true;
    }
    int32 canDo(char* text) override { return text != nullptr && this->canDoSet.count(text) > 0 ? 1 : 0; }

    InertiaGain trimChase; // the smoothed trim, the trim seen last block and the inertia
};
} // namespace taviromnivar
