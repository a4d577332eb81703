// Adds harmonics by waveshaping: each sample goes through the Chebyshev polynomials of
// orders 2 to 13 (the even ones without their constant term, so that every one is 0 at
// 0), each with its own signed amount, and the sum is added to the dry sample with a
// signed wet amount. Nothing is limited and nothing is remembered.
#pragma once

#include "host/StereoPair.h"
#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::Fopeix
{

enum
{
    kSecond,
    kThird,
    kFourth,
    kFifth,
    kSixth,
    kSeventh,
    kEighth,
    kNinth,
    kTenth,
    kElevnth,
    kTwelvth,
    kThirtnh,
    kInvWet,
    kParamCount
};

inline double bipolar(double v)
{
    return v * 2.0 - 1.0;
}
inline double fromBipolar(double x)
{
    return (x + 1.0) * 0.5;
}

constexpr EffectParam harmonic(const char* name, float defaultValue = 0.5f)
{
    return numberParam(name, "", defaultValue, bipolar, fromBipolar);
}

inline constexpr EffectParam kParams[] = {
    harmonic("Second"),        harmonic("Third"),   harmonic("Fourth"),  harmonic("Fifth"),
    harmonic("Sixth"),         harmonic("Seventh"), harmonic("Eighth"),  harmonic("Ninth"),
    harmonic("Tenth"),         harmonic("Elevnth"), harmonic("Twelvth"), harmonic("Thirtnh"),
    harmonic("Inv/Wet", 1.0f),
};

inline constexpr int kOrders = 12; // orders 2 to 13

// Scale and sign of each order's amount, from order 2 up.
inline constexpr double kScale[kOrders] = {1.0,  0.6,  0.6,  0.45, 0.45, 0.38,
                                           0.38, 0.35, 0.35, 0.32, 0.32, 0.3};
inline constexpr double kSign[kOrders] = {1.0, -1.0, -1.0, 1.0, 1.0, -1.0, -1.0, 1.0, 1.0, -1.0, -1.0, 1.0};

// P_n(x) from the powers x^0 .. x^13, highest power first.
double shapingPolynomial(int order, const double* p);

class Fopeix : public EffectFrame<Fopeix, kParams>
{
public:
    static constexpr const char* effectName = "Fopeix";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    // Every label is empty, for any index.
    void getParameterLabel(int32 /*index*/, char* text) override { copyText(text, "", 32); }

private:
    // One channel, or both side by side in the lanes of a pair (the same operations in
    // each lane).
    template <class V> static V shape(V x, const double* amount, double wet);
};
} // namespace taviromnivar::Fopeix
