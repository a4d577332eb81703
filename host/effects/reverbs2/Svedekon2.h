// More of the most low-CPU matrix reverb: the matrix network of sixteen plain-delay and
// matrix lines on the 48 kHz tick clock, behind a pre-delay chain of one delay and
// three all-pass diffusers whose prime lengths follow the pre-delay control, with the
// wall filters on as many feedback values as their steps say. The whole network runs in
// single precision and neither operation adds a dither.
#pragma once

#include "SvedekonCommon.h"

#include <array>

namespace taviromnivar::Svedekon2
{
inline constexpr EffectParam kParams[] = {
    reverbs2::stepParam<9.99>("Damping", 0.65f),
    reverbs2::stepParam<4.99>("UnSolid", 0.75f),
    reverbs2::stepParam<4.99>("UnReflc", 0.75f),
    reverbs2::stepParam<998.0>("Predlay", 0.54f),
    numberParam("Dry/Wet", "", 0.5f),
    numberParam("Distnce", "", 0.0f),
};

// Ring lengths of lines A to P in ticks.
inline constexpr int32 kRingLengths[16] = {1318, 41,  72,  75,  2140, 66,   351, 2026,
                                           655,  687, 385, 258, 1744, 1765, 218, 1752};

// The 999 odd primes from 3 to 7919, ascending.
inline constexpr int kPrimeCount = 999;
constexpr std::array<int32, kPrimeCount> makePrimes()
{
    std::array<int32, kPrimeCount> primes{};
    int found = 0;
    for (int32 n = 3; found < kPrimeCount; n += 2)
    {
        bool prime = true;
        for (int32 d = 3; d * d <= n; d += 2)
            if (n % d == 0)
            {
                prime = false;
                break;
            }
        if (prime) primes[static_cast<std::size_t>(found++)] = n;
    }
    return primes;
}
inline constexpr std::array<int32, kPrimeCount> kPrimes = makePrimes();
static_assert(kPrimes[0] == 3 && kPrimes[kPrimeCount - 1] == 7919);

// The last positions of the pre-delay lines, each a prime from the table: p0 of the
// plain delay D, then p1 of A, p2 of B and p3 of C, from a chain of square roots.
struct PreLengths
{
    int32 p0 = 0;
    int32 p1 = 0;
    int32 p2 = 0;
    int32 p3 = 0;
};
PreLengths preLengthsOf(float predlay);

// Declared cells of the pre-delay lines D (plain), C, B and A (all-passes).
inline constexpr int32 kPreSizeD = 7925;
inline constexpr int32 kPreSizeC = 625;
inline constexpr int32 kPreSizeB = 915;
inline constexpr int32 kPreSizeA = 1885;

class Svedekon2 : public EffectFrame<Svedekon2, kParams>
{
public:
    static constexpr const char* effectName = "Svedekon2";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kDamping,
        kUnSolid,
        kUnReflc,
        kPredlay,
        kDryWet,
        kDistnce,
        kParamCount
    };

    struct Block
    {
        PreLengths pre;
        int32 predelayStep = 0;
        int32 dampStep = 0;
        float regen = 0.0f;
        int32 solidCount = 0;
        int32 reflcCount = 0;
        float wet = 0.0f;
        reverbs2::DistanceSetting distance;
    };

    void tick(const Block& b, float dryL, float dryR);

    reverbs2::MatrixLines<kRingLengths> lines;
    float preAL[kPreSizeA] = {};
    float preBL[kPreSizeB] = {};
    float preCL[kPreSizeC] = {};
    float preDL[kPreSizeD] = {};
    float preAR[kPreSizeA] = {};
    float preBR[kPreSizeB] = {};
    float preCR[kPreSizeC] = {};
    float preDR[kPreSizeD] = {};
    int32 prePosA = 1;
    int32 prePosB = 1;
    int32 prePosC = 1;
    int32 prePosD = 1;
    float preStageL[4] = {};
    float feedbackL[4] = {};
    float solidL[4] = {};
    float reflcL[4] = {};
    float tapL[4] = {};
    float matrixTermL = 0.0f;
    float preStageR[4] = {};
    float feedbackR[4] = {};
    float solidR[4] = {};
    float reflcR[4] = {};
    float tapR[4] = {};
    float matrixTermR = 0.0f;
    reverbs2::DistanceFilter distance;
    reverbs2::TickOutputs ticks;
};
} // namespace taviromnivar::Svedekon2
