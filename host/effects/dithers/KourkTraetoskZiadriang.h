// Truncation to 24 bits with a sparse, deterministic pattern of whole steps added or
// taken away before it: a chain of squares and remainders of a sample counter.
#pragma once

#include "DithersCommon.h"

namespace taviromnivar::KourkTraetoskZiadriang
{
class KourkTraetoskZiadriang : public EffectFrame<KourkTraetoskZiadriang, dithers::kNoParams>
{
public:
    static constexpr const char* effectName = "KourkTraetoskZiadriang";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    int32 patternCounter = 99999999;
    bool flip = false;
};
} // namespace taviromnivar::KourkTraetoskZiadriang
