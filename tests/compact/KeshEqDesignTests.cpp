/*
 * Checks the functions that turn gain, frequency and width into second-order filter coefficients,
 * without running a plugin. Most tests design a section and read its gain back with magnitudeAt,
 * at frequencies in radians per sample where 0 is DC and pi is Nyquist. Degenerate inputs are also
 * tried in the time domain, where tailOf feeds an impulse through the section and measures what
 * remains. The tests share no state, only the two helpers below.
 */
#include "KeshEqDesigns.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

// Takes a linear gain, not a power: 2 gives about 6.02 dB. A gain of 0 gives minus infinity, which
// fails a near-comparison.
double db(double g)
{
    return 20.0 * std::log10(g);
}

// Peak magnitude of the impulse response's tail against its largest value: a stable section
// dies away.
double tailOf(const kesh::Biquad& c, int n = 48000)
{
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, tail = 0, peak = 0;
    for (int i = 0; i < n; ++i)
    {
        const double x = i == 0 ? 1.0 : 0.0;
        // The a coefficients are subtracted, so the denominator is 1 + a1 z^-1 + a2 z^-2. a0 is
        // not applied, so the section must already be normalised to a0 = 1.
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        peak = std::max(peak, std::fabs(y));
        if (i > n - 1000) tail = std::max(tail, std::fabs(y));
        // std::max keeps its first argument when the second is NaN, so without this exit a NaN
        // would leave peak and tail looking normal.
        if (!std::isfinite(y)) return std::numeric_limits<double>::infinity();
    }
    // A section that gives no output at all yields 0/0, a NaN, which fails the caller's less-than
    // check.
    return tail / peak;
}

TEST(KeshEqDesigns, DoubleSanitiser)
{
    struct Case
    {
        double in, out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The kept values include the limits themselves: the smallest normal double and the largest
    // finite one pass unchanged, while subnormals and infinities become 0.
    const Case cases[] = {{1e-310, 0.0},
                          {-1e-320, 0.0},
                          {0.0, 0.0},
                          {inf, 0.0},
                          {-inf, 0.0},
                          {-2.2250738585072014e-308, -2.2250738585072014e-308},
                          {1.7976931348623157e308, 1.7976931348623157e308},
                          {0.5, 0.5}};
    for (const Case& c : cases) EXPECT_EQ(kesh::sanitizeDenormal(c.in), c.out) << c.in;
    EXPECT_EQ(kesh::sanitizeDenormal(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

TEST(KeshEqDesigns, PeakAtZeroDecibelsPassesThrough)
{
    const kesh::PeakBiquad c = kesh::peakCoefficients(1.0, 1.0, 1.0, 0.3, 0.05);
    EXPECT_EQ(c.b0, 1.0);
    EXPECT_EQ(c.a0, 1.0);
    // A flat peak is the bare identity section. G1 is 0 here too, although PeakResponse finds the
    // Nyquist gain in it, so it can't be read that way for a flat band.
    for (double v : {c.b1, c.b2, c.a1, c.a2, c.G1}) EXPECT_EQ(v, 0.0);
}

TEST(KeshEqDesigns, ShelvesAtZeroDecibelsAreFlat)
{
    for (double w0 : {0.01, 0.5, 2.5})
        for (const kesh::Biquad& c : {kesh::lowShelfCoefficients(0.0, w0, kesh::kShelfSlope),
                                      kesh::highShelfCoefficients(0.0, w0, kesh::kShelfSlope)})
        {
            EXPECT_DOUBLE_EQ(c.b0, 1.0);
            // A flat shelf may keep its poles, unlike the flat peak; the numerator equals the
            // denominator and the two cancel.
            EXPECT_DOUBLE_EQ(c.b1, c.a1);
            EXPECT_DOUBLE_EQ(c.b2, c.a2);
            for (double w : {0.0, 0.7, 3.1}) EXPECT_NEAR(kesh::magnitudeAt(c, w), 1.0, 1e-12);
        }
}

TEST(KeshEqDesigns, ShelfEnds)
{
    struct Case
    {
        double gain;
        bool low;
        double dcDb, nyquistDb;
    };
    const Case cases[] = {{12, true, 12, 0}, {12, false, 0, 12}, {-9, true, -9, 0}, {-9, false, 0, -9}};
    for (const Case& c : cases)
    {
        const double w0 = 2.0 * M_PI * 1000.0 / 48000.0;
        const kesh::Biquad s = c.low ? kesh::lowShelfCoefficients(c.gain, w0, kesh::kShelfSlope)
                                     : kesh::highShelfCoefficients(c.gain, w0, kesh::kShelfSlope);
        SCOPED_TRACE(std::to_string(c.gain) + (c.low ? " low" : " high"));
        EXPECT_NEAR(db(kesh::magnitudeAt(s, 0.0)), c.dcDb, 1e-5);
        EXPECT_NEAR(db(kesh::magnitudeAt(s, M_PI)), c.nyquistDb, 1e-5);
        // Half the gain in dB at the corner.
        EXPECT_NEAR(db(kesh::magnitudeAt(s, w0)), c.gain / 2.0, 1e-4);
    }
}

// The peaking band has its gain at the centre, the bandwidth gain (half the dB) at the band edges
// and G1 at Nyquist, for a cut as for a boost.
TEST(KeshEqDesigns, PeakResponse)
{
    struct Case
    {
        double gain, f, octaves, fs;
    };
    const Case cases[] = {
        {12, 1000, 1, 48000}, {-8, 3000, 1.5, 44100}, {6, 200, 2.5, 96000}, {-20, 7000, 0.7, 48000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.gain) + " dB at " + std::to_string(c.f));
        const double w0 = 2.0 * M_PI * c.f / c.fs;
        const double Dw = kesh::peakBandwidth(c.f, c.fs, c.octaves);
        // Gains go in as linear factors: the reference 1, the peak, and the gain that defines the
        // width. For 12 dB these are 1, 3.98 and 1.995.
        const kesh::PeakBiquad p =
            kesh::peakCoefficients(1.0, kesh::dbToGain(c.gain), kesh::dbToGain(0.5 * c.gain), w0, Dw);
        EXPECT_NEAR(db(kesh::magnitudeAt(p, w0)), c.gain, 1e-6);
        EXPECT_NEAR(kesh::magnitudeAt(p, M_PI), p.G1, 1e-9);
        EXPECT_NEAR(db(kesh::magnitudeAt(p, 1e-6)), 0.0, 1e-3);
        EXPECT_TRUE(kesh::isStableSection(p));
        // A smaller gain off the centre, on both sides.
        EXPECT_LT(std::fabs(db(kesh::magnitudeAt(p, w0 * 0.5))), std::fabs(c.gain));
        // The cap at 3.0 holds the probe below pi for a high centre; the highest here, 7000 Hz at
        // 48 kHz, gives only 1.83.
        EXPECT_LT(std::fabs(db(kesh::magnitudeAt(p, std::min(w0 * 2.0, 3.0)))), std::fabs(c.gain));
    }
    // The gain and width conventions.
    EXPECT_NEAR(kesh::dbToGain(20.0), 10.0, 1e-12);
    EXPECT_NEAR(kesh::dbToGain(0.5 * 6.0), std::sqrt(kesh::dbToGain(6.0)), 1e-12);
    EXPECT_NEAR(kesh::peakBandwidth(1000, 48000, 1), (1000.0 / 48000.0) * 0.5, 1e-15);
}

// Degenerate designs: every one gives a finite, stable section whose impulse response dies away.
// Without the final check, a band of no width puts both poles on the unit circle and a centre at
// or beyond Nyquist gives coefficients that grow without bound.
TEST(KeshEqDesigns, DegenerateDesignsStayStable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        double gainDb, w0, Dw;
    };
    const Case cases[] = {
        {"zero gain", 0.0, 0.5, 0.05},
        {"tiny gain", 1e-9, 0.5, 0.05},
        {"zero bandwidth", 6.0, 0.5, 0.0},
        {"negative bandwidth", 6.0, 0.5, -0.1},
        {"NaN bandwidth", 6.0, 0.5, nan},
        {"bandwidth of pi", 6.0, 0.5, M_PI},
        {"bandwidth beyond pi", -6.0, 2.9, 9.8},
        {"centre at Nyquist", 6.0, M_PI, 0.05},
        {"centre beyond Nyquist", -6.0, 1.5 * M_PI, 0.05},
        {"centre at twice Nyquist", 6.0, 2.0 * M_PI, 0.05},
        {"centre at 0", 6.0, 0.0, 0.05},
        {"negative centre", 6.0, -0.3, 0.05},
        {"NaN centre", 6.0, nan, 0.05},
        {"NaN gain", nan, 0.5, 0.05},
        {"large gain", 60.0, 0.5, 0.05},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const kesh::PeakBiquad p =
            kesh::peakCoefficients(1.0, kesh::dbToGain(c.gainDb), kesh::dbToGain(0.5 * c.gainDb), c.w0, c.Dw);
        const kesh::PeakBiquad ps = kesh::peakCoefficients(1.0, kesh::dbToGain(c.gainDb),
                                                           kesh::dbToGain(0.5 * c.gainDb), c.w0, c.Dw, true);
        const kesh::Biquad lo = kesh::lowShelfCoefficients(c.gainDb, c.w0, kesh::kShelfSlope);
        const kesh::Biquad hi = kesh::highShelfCoefficients(c.gainDb, c.w0, kesh::kShelfSlope);
        // The casts give the braced list a single element type, which the compiler needs to deduce
        // it; pointers avoid copying the sections.
        for (const kesh::Biquad* s :
             {static_cast<const kesh::Biquad*>(&p), static_cast<const kesh::Biquad*>(&ps), &lo, &hi})
        {
            EXPECT_TRUE(kesh::isStableSection(*s));
            EXPECT_EQ(s->a0, 1.0);
            EXPECT_LT(tailOf(*s), 1e-3);
            for (double w : {0.0, 1.0, M_PI}) EXPECT_TRUE(std::isfinite(kesh::magnitudeAt(*s, w)));
        }
        EXPECT_TRUE(std::isfinite(p.G1));
    }
    // A band of no width touches nothing.
    const kesh::PeakBiquad none = kesh::peakCoefficients(1.0, 2.0, std::sqrt(2.0), 0.5, 0.0);
    // A gain of 2 is asked for at 0.5, yet with zero width the response at that very frequency
    // stays 1.
    EXPECT_NEAR(kesh::magnitudeAt(none, 0.5), 1.0, 1e-12);
}

// Near Nyquist (but below it) a design is kept as the formulas give it.
TEST(KeshEqDesigns, DesignsJustBelowNyquistAreKept)
{
    // w0 is about 3.1345, only 0.007 short of pi, so a stability check that rejected too much
    // would show up here as a lost shelf.
    const double w0 = 2.0 * M_PI * 22000.0 / 44100.0;
    const kesh::Biquad hi = kesh::highShelfCoefficients(6.0, w0, kesh::kShelfSlope);
    EXPECT_NEAR(db(kesh::magnitudeAt(hi, M_PI)), 6.0, 1e-4);
    EXPECT_NEAR(db(kesh::magnitudeAt(hi, 0.0)), 0.0, 1e-4);
    const kesh::Biquad lo = kesh::lowShelfCoefficients(6.0, w0, kesh::kShelfSlope);
    EXPECT_NEAR(db(kesh::magnitudeAt(lo, 0.0)), 6.0, 1e-4);
}

TEST(KeshEqDesigns, StabilityCheck)
{
    struct Case
    {
        double a1, a2;
        bool stable;
    };
    // A section is stable when |a2| < 1 and |a1| < 1 + a2. So -1.9 with 0.95 passes (1.9 < 1.95),
    // 2.0 with 0.99 fails (2.0 > 1.99), and 0 with an a2 of 1 or -1 puts the poles on the unit
    // circle.
    const Case cases[] = {{0, 0, true},       {-1.9, 0.95, true}, {0, 1, false},    {0, -1, false},
                          {2.0, 0.99, false}, {-1.3, 0.4, true},  {1.5, 0.6, true}, {-1.5, 0.4, false}};
    for (const Case& c : cases)
    {
        kesh::Biquad b;
        b.a1 = c.a1;
        b.a2 = c.a2;
        EXPECT_EQ(kesh::isStableSection(b), c.stable) << c.a1 << " " << c.a2;
    }
}

} // namespace
