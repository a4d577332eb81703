// The plainest biquad filter: one second-order section per channel inside a sine/arcsine
// wrap, with frequency, Q and a mix that can also invert the filtered signal. The
// coefficients are set afresh at every block start, without glide.
#pragma once

#include "SineWrapCascade.h"

namespace taviromnivar::Jesoult
{
using namespace passfilters;

enum
{
    kType,
    kFreq,
    kQ,
    kInvWet,
    kParamCount
};

inline constexpr auto kParams = standardControls(1.0f, 0.5f, 0.5f, 1.0f);

class Jesoult : public SineWrapCascade<Jesoult, kParams, 1>
{
public:
    static constexpr const char* effectName = "Jesoult";
};
} // namespace taviromnivar::Jesoult
